// The room on the plan through what a new user does around a pane: open one from the ribbon,
// press the middle button on the plan, leave the pane with the left pane's Escape, click in the
// room and open a drop-down of the ribbon. The room is on the painted plan after each of them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "AppUnderTest.h"
#include "PlanBuilder.h"
#include "app/HelpView.h"
#include "app/RibbonLayout.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/gui/Ribbon.h"
#include "view/KOVView.h"

namespace {

class RoomStaysPainted : public ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ribbon = frame->Ribbon();
    AddRectangularRoom(*view->GetDocument(), -4, -4, 4, 4, Turn::clockwise);
    view->OnInitialUpdate();
    view->InvalidateAll();
    QCoreApplication::processEvents();
  }

  QPoint At(double x, double y) const {
    ScreenPoint s;
    view->WorldToScreen(CPrecisionPoint(x, y), s);
    return QPoint(s.x, s.y);
  }

  // The plan as the window shows it: the room's west wall differs from the empty plan beside it.
  void ExpectRoomPainted(const std::string& after) {
    QCoreApplication::processEvents();
    const QImage shown = view->grab().toImage();
    const QPoint wall = At(-4, 0);
    bool found = false;
    const QColor empty = shown.pixelColor(At(-6, 0));
    for (int dx = -1; dx <= 1 && !found; ++dx) found = shown.pixelColor(wall + QPoint(dx, 0)) != empty;
    EXPECT_TRUE(found) << "The room is not on the plan after " << after;
  }

  // Opens the drop-down of the element on its arrow and closes it with Escape.
  void OpenDropDown(int category, int panel, int element) {
    ASSERT_TRUE(ribbon->SetActiveCategory(category) || ribbon->GetActiveCategoryIndex() == category);
    QCoreApplication::processEvents();
    QWidget* split = ribbon->GetElementWidget(category, panel, element);
    ASSERT_NE(split, nullptr);
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
      QWidget* menu = QApplication::activePopupWidget();
      opened = menu != nullptr;
      if (opened) QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(split, Qt::LeftButton, {}, QPoint(split->width() - 3, split->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(opened);
  }

  CRibbonManager* ribbon = nullptr;
};

}  // namespace

TEST_F(RoomStaysPainted, AroundTheAddTextPane) {
  ExpectRoomPainted("the start");

  ASSERT_TRUE(ribbon->SetActiveCategory(kRibbonSymbolCategory));
  QCoreApplication::processEvents();
  ASSERT_EQ(ribbon->GetElementText(kRibbonSymbolCategory, 1, 3), "Add Text");
  QWidget* addText = ribbon->GetElementWidget(kRibbonSymbolCategory, 1, 3);
  QTest::mouseClick(addText, Qt::LeftButton, {}, QPoint(5, addText->height() / 2));
  QCoreApplication::processEvents();
  ASSERT_TRUE(IsPaneOpen(view->m_panes.addText));
  ExpectRoomPainted("Add Text");

  QTest::mouseClick(view, Qt::MiddleButton, {}, At(1, 1));
  ExpectRoomPainted("a middle click");

  QPushButton* escape = left->Button(1076);  // the keypad's Escape
  ASSERT_NE(escape, nullptr);
  QTest::mouseClick(escape, Qt::LeftButton);
  ExpectRoomPainted("the left pane's Escape");

  QTest::mouseClick(view, Qt::LeftButton, {}, At(1, 1));
  ExpectRoomPainted("a click in the room");

  for (const int element : {0, 3}) {
    OpenDropDown(kRibbonSymbolCategory, 1, element);
    ExpectRoomPainted("a drop-down of the ribbon");
  }
}
