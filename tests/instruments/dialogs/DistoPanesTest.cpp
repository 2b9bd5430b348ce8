// The laser meter's boxes: the wait box, the memory download dialog against a scripted meter, and
// the buffer pane whose selection is the next reading taken.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>

#include "ScriptedPrompts.h"
#include "TableDisto.h"
#include "instruments/DeviceConnect.h"
#include "instruments/dialogs/BufferView.h"
#include "instruments/dialogs/DistoWait.h"
#include "instruments/dialogs/DloadDistoDlg.h"
#include "model/DistoBuffer.h"
#include "ui/BaseDialog.h"

namespace {

void Click(QWidget* dialog, int id) {
  QTest::mouseClick(static_cast<QPushButton*>(FindControl(dialog, id)), Qt::LeftButton);
}

// Reads the text from the control itself, so the tests check what the user sees and not only the
// member behind it.
std::string StatusText(QWidget* dialog) {
  return static_cast<QLineEdit*>(FindControl(dialog, CDloadDistoDlg::IDC_STATUS))->text().toStdString();
}

}  // namespace

TEST(DistoWait, AsksForTheReadingAtTheViewsCorner) {
  QWidget view;
  view.setGeometry(100, 80, 400, 300);
  view.show();
  CDistoWait wait(&view);
  ASSERT_TRUE(wait.CreateModeless());
  EXPECT_TRUE(wait.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(wait.isModal());
  // The box is a window of its own, so its position is in screen coordinates and the view's inner
  // point (2, 2) has to be converted before comparing.
  EXPECT_EQ(wait.pos(), view.mapToGlobal(QPoint(2, 2)));
  QStringList texts;
  // The labels are collected by type, so the test depends on their texts but not on their order or
  // ids.
  for (const QLabel* label : wait.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Take Disto measurement now"));
  EXPECT_TRUE(texts.contains("Waiting for measurement..."));
}

TEST(DloadDistoDlg, DownloadFillsTheBufferAndClearEmptiesIt) {
  TableDisto disto;
  disto.m_nDistoType = 1;
  disto.answers["a\r"] = "?";  // not woken: no wait before the download
  // Each line ended by a carriage return is one reading in millimetres, so 1500 becomes 1.5. The
  // second word on the middle line carries the label code, and 2 gives "L". The question mark ends
  // the data, so the 9999 after it must not arrive.
  disto.answers["GETALLDATA\r"] =
      "31..00+00001500 \r31..00+00002345 73....+00000002\r31..00+00000750 \r?31..00+00009999 \r";
  CDistoBufferArray buffer;
  // A reading from before the download, which must be replaced and not added to.
  buffer.AddReading(9.0, "old");
  int changes = 0;
  CDloadDistoDlg dialog(&disto, buffer, nullptr);
  dialog.m_onBufferChanged = [&changes] { ++changes; };
  dialog.show();

  Click(&dialog, CDloadDistoDlg::IDC_DOWNLOAD);
  ASSERT_EQ(buffer.GetSize(), 3);  // nothing after the end mark, nothing of before
  const struct {
    double value;
    const char* label;
  } expected[] = {{1.5, ""}, {2.345, "L"}, {0.75, ""}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(buffer[i]->m_dValue, expected[i].value) << i;
    EXPECT_EQ(buffer[i]->m_strLabel, expected[i].label) << i;
  }
  EXPECT_EQ(buffer.m_nCursor, 0);
  EXPECT_EQ(StatusText(&dialog), "Download Complete!");
  EXPECT_EQ(dialog.m_strStatus, "Download Complete!");
  // One notice for the whole download, not one for each of the three readings.
  EXPECT_EQ(changes, 1);

  // Once the buffer is empty, a cursor of 2 would point at nothing, so Clear has to reset it as
  // well.
  buffer.m_nCursor = 2;
  Click(&dialog, CDloadDistoDlg::IDC_CLEAR);
  EXPECT_EQ(buffer.GetSize(), 0);
  EXPECT_EQ(buffer.m_nCursor, 0);
  EXPECT_EQ(StatusText(&dialog), "Buffer cleared.....");
  EXPECT_EQ(changes, 2);
}

TEST(DloadDistoDlg, WithoutAMeterOnlyItsButtonsComplain) {
  ScriptedPrompts prompts;
  // One message for each of the two clicks that need the meter.
  prompts.Expect("Disto object is not instantiated.").Expect("Disto object is not instantiated.");
  CDistoBufferArray buffer;
  buffer.AddReading(1.0, "R");
  CDloadDistoDlg dialog(nullptr, buffer, nullptr);
  dialog.show();
  Click(&dialog, CDloadDistoDlg::IDC_DOWNLOAD);
  Click(&dialog, CDloadDistoDlg::IDC_DELETE_MEMORY);
  // The failed download must not have emptied the buffer first.
  EXPECT_EQ(buffer.GetSize(), 1);
  Click(&dialog, CDloadDistoDlg::IDC_CLEAR);  // the buffer is the drawing's, not the meter's
  EXPECT_EQ(buffer.GetSize(), 0);
}

TEST(DloadDistoDlg, ViewBufferOpensThePaneAndCloses) {
  CDistoBufferArray buffer;
  int opened = 0;
  CDloadDistoDlg dialog(nullptr, buffer, [&opened] { ++opened; });
  // The button must close the dialog as well as open the pane: nothing else in this script ends
  // the modal loop.
  QTimer::singleShot(0, &dialog, [&dialog] { Click(&dialog, CDloadDistoDlg::ID_VIEW_BUFFER); });
  EXPECT_TRUE(dialog.DoModal());
  EXPECT_EQ(opened, 1);
}

TEST(BufferView, ListsTheReadingsAndTheSelectionIsTheCursor) {
  CDistoBufferArray buffer;
  buffer.AddReading(1.5, "");
  buffer.AddReading(12.345, "L");
  buffer.AddReading(0.25, "R");
  buffer.m_nCursor = 1;
  int selected = 0;
  CBufferView pane(buffer);
  pane.m_onSelected = [&selected] { ++selected; };
  ASSERT_TRUE(pane.CreateModeless());
  QListWidget* list = pane.List();
  ASSERT_EQ(list->count(), 3);
  // The value has three decimals, padded to six characters so that the decimal points line up,
  // then two blanks and the label. An empty label leaves the two blanks at the end.
  EXPECT_EQ(list->item(0)->text().toStdString(), " 1.500  ");
  EXPECT_EQ(list->item(1)->text().toStdString(), "12.345  L");
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(selected, 0);  // the pane's own selection is not the user's

  // A click on a line makes it the next reading.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
  // The user's click writes the cursor and gives one notice, unlike the selection made when the
  // pane was filled.
  EXPECT_EQ(buffer.m_nCursor, 2);
  EXPECT_EQ(selected, 1);

  // The view steps the selection as it takes readings; past the end nothing is selected, and the
  // cursor is the view's to move.
  buffer.m_nCursor = 0;
  // The cursor was changed behind the pane's back, and Refill brings the selection in line with
  // it.
  pane.Refill();
  pane.MoveSelection(1);
  EXPECT_EQ(list->currentRow(), 1);
  // The argument is a step from the selected row, not a row number: 1 + 2 = 3 lies past the last
  // row, 2, so the selection is cleared.
  pane.MoveSelection(2);
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_EQ(buffer.m_nCursor, 0);

  // A cursor past the end selects no line.
  buffer.m_nCursor = 3;
  // Three readings have the positions 0 to 2, so a cursor of 3 means that all of them have been
  // taken.
  pane.Refill();
  EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST(BufferView, ButtonsHandTheirKeyAndCloseTellsTheView) {
  CDistoBufferArray buffer;
  std::vector<int> keys;
  int closed = 0;
  CBufferView pane(buffer);
  pane.m_onKey = [&keys](int key) { keys.push_back(key); };
  pane.m_onClosed = [&closed] { ++closed; };
  ASSERT_TRUE(pane.CreateModeless());
  Click(&pane, CBufferView::IDC_ONLY_DIMENSION);
  Click(&pane, CBufferView::IDC_DIM_DIRECTION);
  // The keys arrive in the order of the clicks, one for each button.
  EXPECT_EQ(keys, (std::vector<int>{'O', 'R'}));
  Click(&pane, CBufferView::IDC_CLOSE);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(pane.isVisible());
  // Closing only hides the pane, so the same object can be shown again. Escape then has to take
  // the same way out as the button, notice included.
  ASSERT_TRUE(pane.CreateModeless());
  QTest::keyClick(&pane, Qt::Key_Escape);
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(pane.isVisible());
}

TEST(BufferView, SitsAtTheViewsTopRightCorner) {
  QWidget view;
  view.setGeometry(50, 60, 640, 480);
  view.show();
  CDistoBufferArray buffer;
  CBufferView pane(buffer);
  pane.resize(200, 300);
  pane.CreateModeless();
  // Taken after the pane is shown, because its layout may not allow the requested 200 by 300.
  // Placing it must then move it without resizing it.
  const QSize size = pane.size();
  pane.PlaceBeside(&view);
  const QPoint topRight = view.mapToGlobal(QPoint(view.width(), 0));
  // QRect::right() is the last pixel inside the rectangle, one less than the edge, hence the + 1.
  // With the view's right edge at 690, the pane's edge would be at 688.
  EXPECT_EQ(pane.frameGeometry().right() + 1, topRight.x() - 2);
  EXPECT_EQ(pane.frameGeometry().top(), topRight.y() + 2);
  EXPECT_EQ(pane.size(), size);
}
