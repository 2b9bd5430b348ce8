// The keyboard after a command of the ribbon, clicked as the user clicks it in the running
// program: the drawing has the keys again, so that Escape, Enter, the arrows, '+' and the
// capture letters do what they do there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "AppUnderTest.h"
#include "PlanBuilder.h"
#include "app/RibbonLayout.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/gui/Ribbon.h"
#include "view/KOVView.h"

namespace {

class RibbonKeyboard : public ProgramTest {
 protected:
  RibbonKeyboard() { ribbon = frame->Ribbon(); }
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowActive(frame)); }

  // Clicks the element of the ribbon that shows the text, as the mouse does; the boxes the command
  // opens are accepted as they open.
  void Click(int category, int panel, int element, const QString& text, bool acceptBox = false) {
    ASSERT_TRUE(ribbon->SetActiveCategory(category) || ribbon->GetActiveCategoryIndex() == category);
    QCoreApplication::processEvents();
    ASSERT_EQ(ribbon->GetElementText(category, panel, element), text);
    QWidget* button = ribbon->GetElementWidget(category, panel, element);
    ASSERT_NE(button, nullptr);
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->accept();
    });
    if (acceptBox) boxes.start(0);
    QTest::mouseClick(button, Qt::LeftButton);
    boxes.stop();
    QCoreApplication::processEvents();
  }

  // The key as the keyboard delivers it: to the widget that has the focus.
  void Type(Qt::Key key) {
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_EQ(keyboard, view) << "The keyboard is at "
                              << (keyboard != nullptr ? keyboard->metaObject()->className() : "no widget");
    QTest::keyClick(keyboard, key);
    QCoreApplication::processEvents();
  }

  CRibbonManager* ribbon = nullptr;
};

}  // namespace

TEST_F(RibbonKeyboard, EscapeEndsFromAnotherRoomStartedOnTheRibbon) {
  CKOVDoc* doc = view->GetDocument();
  AddRectangularRoom(*doc, -4, -4, 4, 4, Turn::clockwise);
  ScreenPoint centre;
  view->WorldToScreen(CPrecisionPoint(0, 0), centre);
  view->m_nav.cursor = centre;

  Click(kRibbonRoomCategory, 0, 0, "From Another Room");
  ASSERT_NE(view->Mode(), kModeReady);
  Type(Qt::Key_Escape);
  EXPECT_EQ(view->Mode(), kModeReady);
}

TEST_F(RibbonKeyboard, PlusZoomsAfterClearSelection) {
  Click(kRibbonViewCategory, 3, 2, "Clear Selection");
  const double before = view->ViewScale();
  Type(Qt::Key_Plus);
  EXPECT_NE(view->ViewScale(), before);
}

TEST_F(RibbonKeyboard, TheArrowsAndMReachTheRoomStartedFromAnArbitraryPoint) {
  // The Coordinate box had the keyboard while it was open.
  Click(kRibbonRoomCategory, 0, 1, "From Arbitrary Point", true);
  ASSERT_EQ(view->Mode(), kModeAddingRoom);

  // An arrow gives the next wall's bearing.
  view->m_capture.bearing = view->m_capture.baseBearing;
  Type(Qt::Key_Down);
  EXPECT_DOUBLE_EQ(view->m_capture.bearing, view->m_capture.baseBearing + 180.0);
  // M measures from the set-up station, of which the drawing has none.
  prompts.Expect("You must have at least one station to perform that operation");
  Type(Qt::Key_M);
}

TEST_F(RibbonKeyboard, AClickOnTheRibbonThatRunsNothingLeavesTheKeyboardWithThePlan) {
  ASSERT_EQ(QApplication::focusWidget(), view);
  // Between the buttons of a panel.
  auto* page = ribbon->findChild<QScrollArea*>("ribbonPage");
  ASSERT_NE(page, nullptr);
  QTest::mouseClick(page->widget(), Qt::LeftButton, {}, QPoint(page->widget()->width() - 4, 4));
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), view);

  // A drop-down opened on its arrow and closed with Escape.
  ASSERT_TRUE(ribbon->SetActiveCategory(kRibbonSymbolCategory));
  QCoreApplication::processEvents();
  ASSERT_EQ(ribbon->GetElementText(kRibbonSymbolCategory, 1, 3), "Add Text");
  QWidget* split = ribbon->GetElementWidget(kRibbonSymbolCategory, 1, 3);
  ASSERT_NE(split, nullptr);
  bool opened = false;
  QTimer::singleShot(0, [&opened] {
    QWidget* menu = QApplication::activePopupWidget();
    opened = menu != nullptr;
    if (opened) QTest::keyClick(menu, Qt::Key_Escape);
  });
  QTest::mouseClick(split, Qt::LeftButton, {}, QPoint(split->width() - 3, split->height() / 2));
  QCoreApplication::processEvents();
  EXPECT_TRUE(opened);
  // The window's keyboard, which it has whenever it is the active window.
  EXPECT_EQ(frame->focusWidget(), view);
}
