// The view's buttons: the distance query's two clicks and its result line, the long press into
// the realtime zoom, the pick of the nearer end when continuing a room, the select-rooms clicks.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"
#include "view/QueryDlg.h"
#include "view/SelectRoomsDlg.h"

namespace {

using Clock = std::chrono::steady_clock;

class ViewMouse : public ::testing::Test {
 protected:
  ViewMouse() {
    Settings::UseFolder(QString::fromStdString(temp.Path("config")));
    view.resize(400, 300);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
  }
  ~ViewMouse() override { Settings::UseFolder({}); }

  // Window pixels of a plan point at scale 10 with no pan.
  static QPoint At(double x, double y) {
    return QPoint(static_cast<int>(200 + 10 * x), static_cast<int>(150 - 10 * y));
  }

  TempFolder temp;
  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

}  // namespace

TEST_F(ViewMouse, TwoClicksOfTheDistanceQueryPutTheirDistanceAndBearingInThePane) {
  view.OnQueryDistance();
  ASSERT_EQ(view.Mode(), kModeQueryDistance);
  CQueryDlg* pane = view.m_panes.query.data();
  ASSERT_NE(pane, nullptr);
  pane->OnNone();

  // Real clicks on the window: 3 m due east.
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(1, 2));
  EXPECT_EQ(pane->ResultList()->count(), 0);
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(4, 2));
  ASSERT_EQ(pane->ResultList()->count(), 1);
  // 18 - 7 - 5 = 6: seven underscores between "3.000" and "90.0000".
  EXPECT_EQ(pane->ResultList()->item(0)->text(), "3.000_______90.0000");
  EXPECT_TRUE(view.m_capture.queryLineShown);
  EXPECT_TRUE(IsUnsetPoint(*view.m_capture.queryFirstPoint));

  // The next pair measures afresh: 5 north.
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(0, 0));
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(0, 5));
  ASSERT_EQ(pane->ResultList()->count(), 2);
  EXPECT_EQ(pane->ResultList()->item(1)->text(), "5.000________0.0000");
  EXPECT_EQ(view.Mode(), kModeQueryDistance);
}

TEST_F(ViewMouse, APerpendicularQueryEndsOnTheWallNearestTheSecondClick) {
  AddRoom(doc, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  view.OnQueryDistance();
  view.m_panes.query->OnNone();
  view.m_capture.snapMode = 2;
  view.OnLButtonDown(MK_LBUTTON, {At(3, 4).x(), At(3, 4).y()}, Clock::now());
  view.OnLButtonUp(0, {At(3, 4).x(), At(3, 4).y()});
  // The first point snaps to the nearest wall too, (0, 4) on the west wall; released near the
  // east wall, the second is the foot of the perpendicular from it, (10, 4).
  view.OnLButtonDown(MK_LBUTTON, {At(9.5, 7).x(), At(9.5, 7).y()}, Clock::now());
  view.OnLButtonUp(0, {At(9.5, 7).x(), At(9.5, 7).y()});
  ASSERT_EQ(view.m_panes.query->ResultList()->count(), 1);
  EXPECT_EQ(view.m_panes.query->ResultList()->item(0)->text(), "10.000______90.0000");
}

TEST_F(ViewMouse, ASecondPressHeldLongInTheSameSpotEntersTheRealtimeZoom) {
  struct Case {
    const char* name;
    int afterMs;
    int dx;
    bool zooms;
  };
  const Case cases[] = {
      {"long and still", 300, 10, true},
      {"too soon", 100, 10, false},
      {"moved away", 300, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.StoreModeDirectly(kModeAdjustingRoom);
    view.StorePromptDirectly(78);
    view.m_nav.panFlag = false;
    const Clock::time_point start = Clock::now();
    view.OnLButtonDown(MK_LBUTTON, {100, 100}, start);
    // The pan flag is still down (no release seen): the press time of the first press counts.
    view.OnLButtonDown(MK_LBUTTON, {100 + c.dx, 100}, start + std::chrono::milliseconds(c.afterMs));
    EXPECT_EQ(view.Mode(), c.zooms ? kModeZoom : kModeAdjustingRoom);
    if (c.zooms) {
      EXPECT_EQ(view.SavedSlot2().mode, kModeAdjustingRoom);
      EXPECT_EQ(view.SavedSlot2().promptStep, 78);
    }
    view.OnLButtonUp(0, {100, 100});
    EXPECT_FALSE(view.m_nav.panFlag);
  }
}

TEST_F(ViewMouse, ContinuingARoomPicksTheNearerEndOfTheRegion) {
  Outline nine;
  for (int i = 0; i < 9; ++i) nine.push_back({i * 2.0, (i % 2) * 1.0});
  CRegion* region = AddRoom(doc, nine);
  view.m_regions.current = region;
  view.StoreModeDirectly(kModeAddingRoom);
  view.StorePromptDirectly(kStepContinueRoom);
  for (auto [vertex, end] : {std::pair{2, 0}, {6, 8}}) {
    SCOPED_TRACE(vertex);
    const QPoint p = At(nine[static_cast<std::size_t>(vertex)].first, nine[static_cast<std::size_t>(vertex)].second);
    view.OnLButtonDown(MK_LBUTTON, {p.x(), p.y()}, Clock::now());
    view.OnLButtonUp(0, {p.x(), p.y()});
    EXPECT_EQ(region->m_nSelectedItem, end);
  }
}

TEST_F(ViewMouse, AClickAtNoStepShowsTheCursorCoordinates) {
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(1.5, -2));
  EXPECT_EQ(shell.coordinates, "1.500 , -2.000");
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{215, 170}));
}

TEST_F(ViewMouse, TheSelectRoomsPaneMarksOrUnmarksTheRoomClicked) {
  CRegion* room = AddRoom(doc, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  CSelectRoomsDlg* pane = view.m_panes.selectRooms.data();
  pane->Show();
  view.StoreModeDirectly(kModeDeleteRooms);
  view.StorePromptDirectly(kStepDeleteRooms);
  view.OnLButtonDown(MK_LBUTTON, {At(2, 2).x(), At(2, 2).y()}, Clock::now());
  view.OnLButtonUp(0, {At(2, 2).x(), At(2, 2).y()});
  EXPECT_EQ(room->m_nState, 6);
  EXPECT_EQ(view.m_regions.current, room);
  pane->m_nAddOrRemove = 1;
  view.OnLButtonDown(MK_LBUTTON, {At(2, 2).x(), At(2, 2).y()}, Clock::now());
  view.OnLButtonUp(0, {At(2, 2).x(), At(2, 2).y()});
  EXPECT_EQ(room->m_nState, 0);
  pane->hide();
}

TEST_F(ViewMouse, ADragPanMovesTheViewWithoutChangingTheDrawing) {
  AddRoom(doc, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  doc.SetModifiedFlag(false);
  // Held, dragged and let go by the left button, then by the middle one.
  QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, At(1, 1));
  QTest::mouseMove(&view, At(3, 2));
  QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, At(3, 2));
  EXPECT_NE(doc.m_pPanPoint->x, 0.0);
  QTest::mousePress(&view, Qt::MiddleButton, Qt::NoModifier, At(3, 2));
  QTest::mouseMove(&view, At(5, 5));
  QTest::mouseRelease(&view, Qt::MiddleButton, Qt::NoModifier, At(5, 5));
  EXPECT_EQ(view.m_paint.compositeOffset, (ScreenPoint{}));
  EXPECT_FALSE(doc.IsModified());
}
