// Matching the capture bearing to a wall of another room: the bearing's fold towards north, the
// rounding for the change-length pane, and the two steps of the match-angle mode.

#include <gtest/gtest.h>

#include <cmath>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "view/KOVView.h"
#include "view/MatchBearing.h"

namespace {

// The wall from the origin along the bearing (degrees clockwise from north).
CPrecisionPoint AlongBearing(double bearing, double length = 5.0) {
  // Bearings turn clockwise from north, so x takes the sine and y the cosine: 0 gives (0, 5) and
  // 90 gives (5, 0) at the default length.
  const double r = bearing * kPi / 180.0;
  return CPrecisionPoint(length * std::sin(r), length * std::cos(r), 0);
}

}  // namespace

TEST(MatchBearing, AWallsDirectionFoldsToWithinFortyFiveDegreesOfNorth) {
  struct Case {
    double wallBearing;
    double base;
  };
  // The fold takes off quarter turns until the bearing is within 45 degrees of north, written as 0
  // to 45 or as just over 315 to 360. So 50 becomes -40, which is 320, and 271.5 becomes 1.5.
  // Exactly 45 stays on the low side: 135, 225 and 315 all give 45, while 45.0001 gives 315.0001.
  const Case cases[] = {
      {90.0, 0.0},   {50.0, 320.0}, {44.0, 44.0}, {315.0, 45.0}, {45.0001, 315.0001},
      {225.0, 45.0}, {0.0, 0.0},    {180.0, 0.0}, {135.0, 45.0}, {271.5, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wallBearing);
    // The bearing is worked out from the end points, so the comparison allows for rounding. At
    // 135, 225 and 315 the result lies on the edge of the jump, where an error upwards would give
    // about 315, far beyond the tolerance.
    const double bearing = WallBearingForMatch(CPrecisionPoint(0, 0, 0), AlongBearing(c.wallBearing));
    EXPECT_NEAR(FoldBearingToNorth(bearing), c.base, 1e-6);
  }
  // Out of range and not a number.
  EXPECT_DOUBLE_EQ(FoldBearingToNorth(-90.0), 0.0);
  EXPECT_DOUBLE_EQ(FoldBearingToNorth(720.0), 0.0);
  EXPECT_DOUBLE_EQ(FoldBearingToNorth(std::nan("")), 0.0);
}

TEST(MatchBearing, RoundingAndThePanesBearing) {
  EXPECT_DOUBLE_EQ(RoundToDecimals(123.456, 2), 123.46);
  // Halves are rounded away from zero on both sides: 123.455 goes up, -0.005 goes to -0.01, and
  // 2.5 gives 3 where rounding to even would give 2.
  EXPECT_DOUBLE_EQ(RoundToDecimals(123.455, 2), 123.46);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-0.005, 2), -0.01);
  EXPECT_DOUBLE_EQ(RoundToDecimals(2.5, 0), 3.0);
  // A wall picked against the match line gives its reverse bearing.
  const CLine match(CPrecisionPoint(0, 0, 0), AlongBearing(10.0));
  // Bearing 30.1234 runs the same way as the match line at 10, so it is only rounded to two
  // decimals. Bearing 200 is 190 degrees from the line and is turned round to 20.
  EXPECT_DOUBLE_EQ(PaneBearingForWall(CLine(CPrecisionPoint(0, 0, 0), AlongBearing(30.1234)), match), 30.12);
  EXPECT_DOUBLE_EQ(PaneBearingForWall(CLine(CPrecisionPoint(0, 0, 0), AlongBearing(200.0)), match), 20.0);
}

namespace {

// Puts the view where a capture has just begun a match: one room still being captured, a second
// room offering walls, and the view waiting for the region to be picked.
class MatchAngle : public ::testing::Test {
 protected:
  MatchAngle() {
    view.resize(400, 300);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    // The captured room is a single open wall far to the left, so a cursor near x = 1 to 5 finds
    // the other room.
    captured = AddRoom(doc, {{-15, 0}, {-15, 4}});
    // The other room's first wall runs at bearing 30: (0, 0) to (2.5, 4.33).
    target = AddRoom(doc, {{0, 0}, {2.5, 4.330127018922193}, {6, 4}, {0, 0}});
    view.SetCurrentRegion(captured);
    view.SetMode(kModeAddingRoom);
    // What the capture's 'A' key does before the match starts.
    view.SaveMode2();
    // The slots are filled while the mode is still kModeAddingRoom. Saved after the switch to
    // kModeMatchAngle, they would bring the match back instead of the capture.
    view.SaveMode();
    view.m_regions.previous = captured;
    view.m_regions.second = captured;
    view.SetMode(kModeMatchAngle);
  }

  // Sets the cursor directly, without a mouse event, so nothing else in the view reacts to the
  // move.
  void CursorAt(double x, double y) {
    ScreenPoint s;
    view.WorldToScreen(CPrecisionPoint(x, y, 0), s);
    view.m_nav.cursor = s;
  }
  void Key(int key) { view.OnKeyDown(key, 1, 0); }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  // The view is given pointers to the document and the shell, so it is declared after them: it is
  // built last of the three and destroyed first.
  CKOVView view{&doc, &shell};
  CRegion* captured = nullptr;
  CRegion* target = nullptr;
};

}  // namespace

TEST_F(MatchAngle, EnterOnAWallSetsTheBearingAndCaptureGoesOn) {
  EXPECT_EQ(view.PromptStep(), kStepMatchRegion);
  // At y = 2 the first wall is at x = 1.15, so the cursor is just inside the triangle and beside
  // that wall.
  CursorAt(1.3, 2.0);
  Key(VK_RETURN);
  EXPECT_EQ(view.PromptStep(), kStepMatchWall);
  EXPECT_EQ(view.m_regions.current, target);
  // A wall is named by the vertex it ends at: item 1 is the wall from vertex 0 to vertex 1.
  EXPECT_EQ(target->m_nSelectedItem, 1);
  EXPECT_EQ(target->m_nState, 1);

  Key(VK_RETURN);
  // The wall's bearing of 30 is already within 45 degrees of north, so the bearing and its folded
  // base are the same.
  EXPECT_NEAR(view.m_capture.bearing, 30.0, 1e-9);
  EXPECT_NEAR(view.m_capture.baseBearing, 30.0, 1e-9);
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(view.PromptStep(), kStepPlaceWalls);
  EXPECT_EQ(view.m_regions.current, captured);
  // The target was only borrowed for the match: its selection is taken back when the captured room
  // becomes current again.
  EXPECT_EQ(target->m_nSelectedItem, -1);
  EXPECT_EQ(target->m_nCurrent, 0);
}

TEST_F(MatchAngle, TheArrowsChooseAnotherWall) {
  CursorAt(1.3, 2.0);
  Key(VK_RETURN);
  Key(VK_RIGHT);  // the wall (2.5, 4.33) -> (6, 4), bearing about 95.4
  EXPECT_EQ(target->m_nSelectedItem, 2);
  Key(VK_RETURN);
  // atan2 measures anticlockwise from east, so the bearing is 90 minus it: about 90 + 5.4 = 95.4.
  // One quarter turn off leaves a base of about 5.4.
  const double wall = 90.0 - std::atan2(4.0 - 4.330127018922193, 3.5) * 180.0 / kPi;
  EXPECT_NEAR(view.m_capture.baseBearing, wall - 90.0, 1e-9);
  EXPECT_EQ(view.m_regions.current, captured);
}

TEST_F(MatchAngle, EscapeAtEitherStepReturnsToCaptureUnchanged) {
  // A value that no wall here has, so a bearing changed by the cancelled match would be noticed.
  view.m_capture.bearing = 12.0;
  Key(VK_ESCAPE);
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(view.PromptStep(), kStepPlaceWalls);
  EXPECT_EQ(view.m_regions.current, captured);

  // The first Escape used the saved mode up by returning to capture, so it is saved again before
  // the second match is entered.
  view.SaveMode();
  view.SetMode(kModeMatchAngle);
  CursorAt(1.3, 2.0);
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(view.PromptStep(), kStepPlaceWalls);
  EXPECT_EQ(view.m_regions.current, captured);
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 12.0);
}

TEST_F(MatchAngle, NoRoomUnderTheCursorKeepsTheStep) {
  // The higher index goes first, since deleting room 0 would move the other one down.
  doc.m_rooms.DeleteAt(1);
  doc.m_rooms.DeleteAt(0);
  // The view still has both deleted regions as its current, previous or second one; it has to let
  // go of them before the next key.
  view.ForgetDocumentObjects();
  prompts.Expect("You need to place the cursor in the region that contains the wall you want to match to.");
  Key(VK_RETURN);
  EXPECT_EQ(view.Mode(), kModeMatchAngle);
  EXPECT_EQ(view.PromptStep(), kStepMatchRegion);
}

// Enter without a usable wall is not taken as a cancel: the mode, the step and the bearing stay,
// and the user can choose again.
TEST_F(MatchAngle, NoChosenWallWaitsForOne) {
  CursorAt(1.3, 2.0);
  Key(VK_RETURN);
  target->m_nSelectedItem = 0;  // no wall ends at vertex 0
  Key(VK_RETURN);
  EXPECT_EQ(view.Mode(), kModeMatchAngle);
  EXPECT_EQ(view.PromptStep(), kStepMatchWall);
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 0.0);
}

TEST_F(MatchAngle, AClickPicksTheWallNearestTheCursor) {
  CursorAt(1.3, 2.0);
  Key(VK_RETURN);
  // At x = 4.5 the second wall is at y = 4.14, only 0.06 below the cursor, while the closing wall
  // is at y = 3.
  CursorAt(4.5, 4.2);
  EXPECT_TRUE(view.PickWallForMode(0));
  EXPECT_EQ(view.m_regions.current, target);
  EXPECT_EQ(target->m_nSelectedItem, 2);
  EXPECT_EQ(target->m_nState, 1);
}

TEST(MatchAngleFromCapture, TheCaptureKeyPicksTheWallAndEnterMatchesIt) {
  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
  view.resize(400, 300);
  doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
  CRegion* captured = AddRoom(doc, {{-15, 0}, {-15, 4}});
  CRegion* target = AddRoom(doc, {{0, 0}, {2.5, 4.330127018922193}, {6, 4}, {0, 0}});
  view.SetCurrentRegion(captured);
  view.SetMode(kModeAddingRoom);
  ScreenPoint s;
  view.WorldToScreen(CPrecisionPoint(4.5, 4.2, 0), s);
  view.m_nav.cursor = s;

  // The mode is saved by the key itself here, not by the fixture. With a wall near the cursor the
  // region step is skipped and the match opens on the wall step.
  view.OnKeyDown('A', 1, 0);
  EXPECT_EQ(view.Mode(), kModeMatchAngle);
  EXPECT_EQ(view.PromptStep(), kStepMatchWall);
  EXPECT_EQ(view.m_regions.current, target);
  EXPECT_EQ(target->m_nSelectedItem, 2);

  view.OnKeyDown(VK_LEFT, 1, 0);  // back to the wall at bearing 30
  view.OnKeyDown(VK_RETURN, 1, 0);
  EXPECT_NEAR(view.m_capture.baseBearing, 30.0, 1e-9);
  EXPECT_NEAR(view.m_capture.bearing, 30.0, 1e-9);
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(view.PromptStep(), kStepPlaceWalls);
  EXPECT_EQ(view.m_regions.current, captured);
}

TEST_F(MatchAngle, TheWallNearestTheCursorForTheSymbolPane) {
  view.SetCurrentRegion(target);
  CursorAt(4.5, 4.2);
  // The region is made current directly, without the Enter that usually picks it, so only the
  // choice of wall is tested.
  view.NearestItemByMode(1);
  EXPECT_EQ(target->m_nSelectedItem, 2);
  EXPECT_EQ(target->m_nState, 1);
}

TEST_F(MatchAngle, TheChangeLengthPanesMatchStartsFromTheSelectedWall) {
  // Back in capture, with the target's second wall selected as the pane would have it.
  Key(VK_ESCAPE);
  view.SetCurrentRegion(target);
  target->m_nSelectedItem = 2;
  ASSERT_TRUE(view.StartMatchAngle());
  EXPECT_EQ(view.Mode(), kModeMatchAngle);
  EXPECT_EQ(view.PromptStep(), kStepMatchWall);
  EXPECT_EQ(view.MatchedWall(), 2);
  EXPECT_NEAR(view.MatchLine().m_start.x, 2.5, 1e-12);
  EXPECT_NEAR(view.MatchLine().m_end.x, 6.0, 1e-12);
  // StartMatchAngle saves the mode on its own, which lets the Escape below return to the capture.
  EXPECT_EQ(view.SavedSlot().mode, kModeAddingRoom);

  // A selection that names no wall is refused and changes nothing.
  Key(VK_ESCAPE);
  // -1 is no selection, 0 is the start vertex at which no wall ends, and 4 is one past the last of
  // the target's vertices 0 to 3.
  for (int selected : {-1, 0, 4}) {
    target->m_nSelectedItem = selected;
    EXPECT_FALSE(view.StartMatchAngle()) << selected;
    EXPECT_EQ(view.Mode(), kModeAddingRoom);
  }
}
