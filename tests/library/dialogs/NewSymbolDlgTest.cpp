// The symbol placement pane as the surveyor has it in the program: a door placed on a wall of a
// room with one field typed and one measured by the laser meter, a placed door edited from the
// Edit Symbol command, and the pane's height kept in the settings file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppUnderTest.h"
#include "LaserMeterSim.h"
#include "PlanBuilder.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "instruments/DeviceConnect.h"
#include "instruments/dialogs/FocusEditCtrl.h"
#include "library/SymbolPaneForms.h"
#include "library/dialogs/NewSymbolDlg.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Symbol.h"
#include "platform/gui/Settings.h"
#include "ui/BaseDialog.h"
#include "view/CommandIds.h"
#include "view/KOVView.h"
#include "view/ModeTables.h"

namespace {

using namespace SymbolPaneId;

#define WAIT_FOR(condition) ASSERT_TRUE(QTest::qWaitFor([&] { return (condition); }, 10000)) << #condition

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class NewSymbolPaneTest : public ::testing::Test, public AppUnderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    view = frame->View();
    frame->showNormal();
    frame->setGeometry(0, 0, 1400, 900);
    doc = app->Document();
    doc->m_symbols.DeleteAllElements();
    auto door = std::make_unique<CSymbol>();
    door->m_strName = "DOOR";
    door->m_dNativeLength = 1.0;
    door->m_dNativeWidth = 0.1;
    doc->m_symbols.Add(std::move(door));
    // A 6 x 4 room drawn clockwise from the origin: its last wall runs from (4, 0)... back to the
    // start, and the pane opens on it.
    room = AddRectangularRoom(*doc, 0, 0, 6, 4, Turn::clockwise);
    view->m_regions.current = room;
    Settle();
  }
  void TearDown() override {
    if (meter) {
      app->m_pDisto->Close();
      SetDevicePause(nullptr);
    }
  }
  // The laser meter that sends its readings by itself, on a pseudo-terminal.
  void ConnectMeter(int type = 2) {
    SetDevicePause([](int) {});
    ASSERT_TRUE(meter.emplace(type).Start());
    app->m_pDisto = std::make_unique<CSerialDisto>();
    app->m_pDisto->m_strPortPath = meter->SlavePath();
    app->m_pDisto->m_nDistoType = type;
    app->m_pDisto->m_bAssumeCarrier = 1;
    ASSERT_NE(app->m_pDisto->Open(), 0);
  }
  CNewSymbolDlg& Pane() { return dynamic_cast<CNewSymbolDlg&>(*view->m_panes.newSymbol); }
  template <class T = QWidget>
  T* Control(int id) {
    return qobject_cast<T*>(FindControl(Pane().Window(), id));
  }
  void Run(int command) {
    frame->Commands().Execute(command);
    Settle();
  }
  void TypeInto(int id, const QString& text) {
    auto* field = Control<QLineEdit>(id);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  void Click(int id) {
    auto* button = Control<QPushButton>(id);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    Settle();
  }

  CSplitterFrame* frame = nullptr;
  CKOVView* view = nullptr;
  CKOVDoc* doc = nullptr;
  CRegion* room = nullptr;
  std::optional<sim::LaserMeterSim> meter;
};

TEST_F(NewSymbolPaneTest, ADoorIsPlacedWithOneFieldTypedAndOneMeasuredByTheMeter) {
  ConnectMeter();
  std::vector<std::string> added;
  const int key =
      view->m_callbacks.RegisterSymbolAdded(nullptr, [&added](const std::string& name, int) { added.push_back(name); });
  Run(ID_ADDSYMBOL);
  ASSERT_TRUE(IsPaneOpen(view->m_panes.newSymbol));
  EXPECT_EQ(view->Mode(), kModeAddSymbol);
  EXPECT_EQ(Control<QComboBox>(kSymbolBox)->currentText(), "DOOR");
  EXPECT_FALSE(Control<QPushButton>(kDelete)->isVisibleTo(Pane().Window()));
  // Every button shows its name.
  for (const int id : {kAdd, kOk, 2})
    EXPECT_FALSE(Control<QPushButton>(id)->text().isEmpty()) << "button " << id << " shows no name";
  // The preview stands on the chosen wall at once.
  ASSERT_EQ(room->m_placedSymbols.GetSize(), 1);
  const int wall = room->m_nSecondIndex;
  EXPECT_EQ(room->m_placedSymbols.GetLast()->m_nWall, wall);

  // The placement typed, the length measured at the meter; the width follows the length.
  TypeInto(kPlacement, "1.5");
  EXPECT_EQ(room->m_placedSymbols.GetLast()->m_dPlacement, 1.5);
  auto* length = Control<CFocusEditCtrl>(kLength);
  length->setFocus();
  WAIT_FOR(length->hasFocus() && length->IsReading());
  ASSERT_TRUE(length->WaitUntilListening(10000));
  meter->SendDistance(0.9);
  WAIT_FOR(length->text() == "0.900");
  ASSERT_EQ(room->m_placedSymbols.GetSize(), 1);
  const CPlacedSymbol* preview = room->m_placedSymbols.GetLast();
  EXPECT_EQ(preview->m_dPlacement, 1.5);
  EXPECT_NEAR(preview->m_dLength, 0.9, 1e-9);
  EXPECT_NEAR(preview->m_dWidth, 0.09, 1e-9);

  // Add commits it; a second door at 3 m; OK keeps it.
  Click(kAdd);
  TypeInto(kPlacement, "3");
  Click(kOk);
  EXPECT_FALSE(IsPaneOpen(view->m_panes.newSymbol));
  EXPECT_NE(view->Mode(), kModeAddSymbol);
  ASSERT_EQ(room->m_placedSymbols.GetSize(), 2);
  EXPECT_EQ(room->m_placedSymbols.GetAt(0)->m_dPlacement, 1.5);
  EXPECT_EQ(room->m_placedSymbols.GetAt(1)->m_dPlacement, 3.0);
  // The listeners heard of the door added and of the one kept by OK.
  EXPECT_EQ(added, (std::vector<std::string>{"DOOR", "DOOR"}));
  view->m_callbacks.UnregisterSymbolAdded(key);
  for (const CPlacedSymbol* door : room->m_placedSymbols) {
    EXPECT_EQ(door->m_strName, "DOOR");
    EXPECT_EQ(door->m_nWall, wall);
    EXPECT_NEAR(door->m_dLength, 0.9, 1e-9);
    EXPECT_EQ(door->m_bHighlight, 0);
  }
}

TEST_F(NewSymbolPaneTest, FieldLettersTakeDownloadedReadingsAndMeasure) {
  // A meter that measures when asked, and two readings downloaded before.
  ConnectMeter(1);
  doc->m_distoBuffer.AddReading(2.4, "A");
  doc->m_distoBuffer.AddReading(0.3, "B");
  Run(ID_ADDSYMBOL);
  ASSERT_TRUE(IsPaneOpen(view->m_panes.newSymbol));

  // 'd' measures the length; 'o' takes the next downloaded reading and moves on.
  ASSERT_TRUE(meter->QueueDistance(1.234));
  TypeInto(kLength, "d");
  EXPECT_EQ(Control<QLineEdit>(kLength)->text().trimmed(), "1.234");
  TypeInto(kOffset, "o");
  EXPECT_EQ(Control<QLineEdit>(kOffset)->text().trimmed(), "2.400");
  Settle();
  EXPECT_FALSE(Control<QLineEdit>(kOffset)->hasFocus());
  TypeInto(kTop, "O");
  EXPECT_EQ(Control<QLineEdit>(kTop)->text().trimmed(), "0.300");
  // None left: the field shows 0.
  TypeInto(kBase, "o");
  EXPECT_EQ(Control<QLineEdit>(kBase)->text(), "0.0");
  ASSERT_EQ(room->m_placedSymbols.GetSize(), 1);
  const CPlacedSymbol& preview = *room->m_placedSymbols.GetLast();
  EXPECT_NEAR(preview.m_dLength, 1.234, 1e-9);
  EXPECT_NEAR(preview.m_dOffset, 2.4, 1e-9);
  EXPECT_NEAR(preview.m_dTopHeight, 0.3, 1e-9);
  EXPECT_EQ(preview.m_dBaseHeight, 0.0);

  // '>' and '<' typed in a field step the wall and leave the field's text alone.
  const int wall = room->m_nSecondIndex;
  TypeInto(kPlacement, "0.5>");
  EXPECT_EQ(Control<QLineEdit>(kPlacement)->text(), "0.5");
  EXPECT_NE(room->m_nSecondIndex, wall);
  EXPECT_EQ(room->m_placedSymbols.GetLast()->m_nWall, room->m_nSecondIndex);
  QTest::keyClicks(Control<QLineEdit>(kPlacement), "<");
  EXPECT_EQ(room->m_nSecondIndex, wall);
  ASSERT_EQ(room->m_placedSymbols.GetSize(), 1);
  EXPECT_EQ(room->m_placedSymbols.GetLast()->m_dPlacement, 0.5);
}

TEST_F(NewSymbolPaneTest, EditSymbolOpensThePaneForEditingAPickedDoor) {
  CPlacedSymbol* door =
      room->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 1.0, 1.0, 0.1, 0.0, 0.0, 2.0));
  // The ribbon's and the menu's symbol commands are there between tasks.
  for (int command : {ID_ADDSYMBOL, ID_ROOM_MODIFYSYMBOLS, ID_VIEW_QUICKSYMBOLDIALOG})
    EXPECT_TRUE(frame->Commands().StateOf(command).enabled) << command;
  Run(ID_ROOM_MODIFYSYMBOLS);
  ASSERT_TRUE(IsPaneOpen(view->m_panes.newSymbol));
  CNewSymbolDlg& pane = Pane();
  EXPECT_EQ(pane.editFlag, 1);
  EXPECT_EQ(pane.Caption(), "Edit Symbol");
  EXPECT_EQ(Control<QPushButton>(kAdd)->text(), "Edit");
  EXPECT_FALSE(Control<QLineEdit>(kPlacement)->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(kDelete)->isVisibleTo(pane.Window()));
  EXPECT_FALSE(Control<QPushButton>(kUndo)->isVisibleTo(pane.Window()));
  // Nothing is placed while the pane waits for the pick.
  ASSERT_EQ(room->m_placedSymbols.GetSize(), 1);
  EXPECT_TRUE(view->CurrentCommandContext().symbolPaneWaitsForPick);

  // The pick (as the view hands it over), "Edit", a new placement typed, "Apply".
  room->m_nSelectedItem = 0;
  room->m_nSecondIndex = 1;
  pane.placedSymbol = door;
  pane.followFlag = 1;
  pane.BeginEditSymbol();
  pane.EnableControl(kAdd, true);
  EXPECT_EQ(Control<QLineEdit>(kPlacement)->text().trimmed(), "1.000");
  Click(kAdd);
  EXPECT_EQ(Control<QPushButton>(kAdd)->text(), "Apply");
  TypeInto(kPlacement, "2.25");
  ASSERT_EQ(room->m_placedSymbols.GetSize(), 1);
  EXPECT_EQ(room->m_placedSymbols.GetLast()->m_dPlacement, 2.25);
  Click(kAdd);
  EXPECT_EQ(Control<QPushButton>(kAdd)->text(), "Edit");
  EXPECT_EQ(room->m_placedSymbols.GetSize(), 1);

  // A notch of the wheel over the pane zooms the view by 40 %.
  const double scale = doc->m_dScale;
  QWheelEvent wheel(QPointF(5, 5), pane.Window()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(pane.Window(), &wheel);
  EXPECT_NEAR(doc->m_dScale, scale * 1.4, 1e-9);

  // Edit Symbol again while the pane is open changes nothing.
  Run(ID_ROOM_MODIFYSYMBOLS);
  EXPECT_EQ(&Pane(), &pane);
  EXPECT_EQ(pane.editFlag, 1);
}

TEST_F(NewSymbolPaneTest, ThePaneHeightIsKeptInTheSettingsFile) {
  Settings::Instance().WriteRawInt("Workspace/BasePane-105", "Height", 420);
  Run(ID_ADDSYMBOL);
  ASSERT_TRUE(IsPaneOpen(view->m_panes.newSymbol));
  // The surveyor makes the pane taller.
  QWidget* window = Pane().Window();
  window->resize(window->width(), window->height() + 37);
  Settle();
  const int height = Pane().WindowHeight();
  ASSERT_GT(height, 0);
  ASSERT_NE(height, 420);
  // Cancel takes the preview back and closes the pane; its height stays for the next time.
  Click(2);
  EXPECT_FALSE(IsPaneOpen(view->m_panes.newSymbol));
  EXPECT_TRUE(room->m_placedSymbols.IsEmpty());
  EXPECT_EQ(Settings::Instance().GetRawInt("Workspace/BasePane-105", "Height", -1), height);
}

}  // namespace
