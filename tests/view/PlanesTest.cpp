// Planes and elevation sections: choosing the plane, planes parallel to it, moving the plane's
// room, lines drawn between plane points and the projection into the section lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "ViewFixture.h"
#include "model/Line.h"
#include "view/KOVView.h"

namespace {

constexpr char kNoPlane[] = "There is no selected plane";
constexpr char kZeroOffset[] = "An offset of zero will have no effect on the plane.  Add a new identical plane anyway?";
constexpr char kSystemFailed[] =
    "The system has failed.  Try saving your work with a *different* filename, then restarting the program";

// A 400 x 300 view: plan (x, y) is at window pixel (200 + 10x, 150 - 10y).
class Planes : public ViewFixture {
 protected:
  void SetPlane(double x1, double y1, double x2, double y2) {
    if (!doc.m_pPlaneLine) doc.m_pPlaneLine = std::make_unique<CLine>();
    doc.m_pPlaneLine->m_start = CPrecisionPoint(x1, y1);
    doc.m_pPlaneLine->m_end = CPrecisionPoint(x2, y2);
  }
  // A room on a shown floor whose region carries the plane lines.
  CRegion* PlaneRoom() {
    doc.m_floors.Add(std::make_unique<CFloor>("F1"));
    CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 5, Turn::counterClockwise, "F1");
    doc.m_pPlaneRegion = region;
    return region;
  }
  CLine* AddPlaneLine(CRegion& region, CPrecisionPoint a, CPrecisionPoint b) {
    return region.m_planeLines.Add(std::make_unique<CLine>(a, b));
  }
  void Enter() { view.OnKeyDown(VK_RETURN, 1, 0); }
};

TEST_F(Planes, SectionProjectsAlongThePlaneFromTheReferencePoint) {
  CRegion* region = PlaneRoom();
  SetPlane(0, 5, 10, 5);
  AddPlaneLine(*region, CPrecisionPoint(3, 5, 2.4), CPrecisionPoint(7, 5, 1.0));
  region->m_extraLines.Add(std::make_unique<CLine>(CPrecisionPoint(1, 5, 0.5), CPrecisionPoint::Unset(), 4));

  // No AT station: the origin is the reference, so w = 0 and x' is the plan x.
  view.BuildPlaneSection();
  ASSERT_EQ(doc.m_sectionLines.GetSize(), 1);
  const CLine& plane = *doc.m_sectionLines.GetAt(0);
  EXPECT_NEAR(plane.m_start.x, 3.0, 1e-9);
  EXPECT_NEAR(plane.m_start.y, 2.4, 1e-9);
  EXPECT_NEAR(plane.m_start.z, 2.4, 1e-9);
  EXPECT_NEAR(plane.m_end.x, 7.0, 1e-9);
  EXPECT_NEAR(plane.m_end.y, 1.0, 1e-9);
  ASSERT_EQ(doc.m_secondSectionLines.GetSize(), 1);
  EXPECT_EQ(doc.m_secondSectionLines.GetAt(0)->m_nStyle, 4);
  EXPECT_TRUE(doc.m_secondSectionLines.GetAt(0)->m_end.IsUnset());

  // With the AT station at (3, 1, 0.5) the positions are taken from it; rebuilding replaces.
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(3, 1, 0.5), "S1", 0.0));
  doc.m_strSetupStation = "S1";
  view.BuildPlaneSection();
  ASSERT_EQ(doc.m_sectionLines.GetSize(), 1);
  EXPECT_NEAR(doc.m_sectionLines.GetAt(0)->m_start.x, 0.0, 1e-9);
  EXPECT_NEAR(doc.m_sectionLines.GetAt(0)->m_start.y, 1.9, 1e-9);
  EXPECT_NEAR(doc.m_sectionLines.GetAt(0)->m_end.x, 4.0, 1e-9);
}

TEST_F(Planes, WithoutAPlaneTheToolsSaySo) {
  prompts.Expect(kNoPlane).Expect(kNoPlane).Expect(kNoPlane).Expect(kNoPlane);
  view.BuildPlaneSection();
  view.OnAddPlane();
  view.OnOffsetPlane();
  view.OnAddPlaneLines();
  EXPECT_TRUE(doc.m_rooms.IsEmpty());
}

TEST_F(Planes, AddPlaneMakesAParallelPlaneOnItsOwnFloor) {
  struct Case {
    double distance;
    bool ok;
    PromptResult zeroAnswer;  // asked only for 0
    bool made;
    double y;
  };
  // Reference at the origin, below the plane (0,5)-(10,5): the offset goes towards it.
  for (const Case& c : {Case{0.0, true, PromptResult::yes, true, 5.0}, Case{0.0, true, PromptResult::no, false, 5.0},
                        Case{2.0, false, PromptResult::yes, false, 5.0}, Case{2.0, true, PromptResult::yes, true, 3.0},
                        Case{-2.0, true, PromptResult::yes, true, 7.0}}) {
    SCOPED_TRACE(c.distance);
    doc.ClearRooms();
    doc.ClearFloors();
    SetPlane(0, 5, 10, 5);
    shell.dialogs.ExpectLength(c.distance, c.ok);
    if (c.ok && c.distance == 0.0) prompts.Expect(kZeroOffset, c.zeroAnswer);
    view.OnAddPlane();
    ASSERT_EQ(doc.m_rooms.GetSize(), c.made ? 1 : 0);
    if (!c.made) continue;
    const CRoom& room = *doc.m_rooms.GetAt(0);
    EXPECT_EQ(room.m_strName, "Plane");
    EXPECT_EQ(room.m_strFloor, "Plane Virtual Floor");
    ASSERT_EQ(doc.m_floors.GetSize(), 1);
    EXPECT_EQ(doc.m_floors.GetAt(0)->m_strName, "Plane Virtual Floor");
    EXPECT_EQ(doc.m_pPlaneRegion, room.FirstRegion());
    ExpectVertices(*room.FirstRegion(), {{0, c.y}, {10, c.y}});
    EXPECT_NEAR(doc.m_pPlaneLine->m_start.y, c.y, 1e-9);
    EXPECT_NEAR(doc.m_pPlaneLine->m_end.x, 10.0, 1e-9);
  }
  // A second plane keeps the one floor.
  shell.dialogs.ExpectLength(1.0);
  view.OnAddPlane();
  EXPECT_EQ(doc.m_rooms.GetSize(), 2);
  EXPECT_EQ(doc.m_floors.GetSize(), 1);
}

TEST_F(Planes, OffsetPlaneMovesOnlyTheRoomWithThePlaneAsASideInTheSameDirection) {
  // The room's side (10,5) -> (0,5) runs against the plane (0,5) -> (10,5).
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 5, Turn::clockwise);
  ExpectVertices(*region, {{0, 0}, {0, 5}, {10, 5}, {10, 0}, {0, 0}});
  SetPlane(10, 5, 0, 5);
  shell.dialogs.ExpectLength(1.0);
  view.OnOffsetPlane();
  ExpectVertices(*region, {{0, 0}, {0, 5}, {10, 5}, {10, 0}, {0, 0}});
  EXPECT_NEAR(doc.m_pPlaneLine->m_start.y, 5.0, 1e-9);

  // In the side's direction the whole room moves, towards the origin's side, and the plane too.
  SetPlane(0, 5, 10, 5);
  doc.SetModifiedFlag(false);
  shell.dialogs.ExpectLength(1.0);
  view.OnOffsetPlane();
  ExpectVertices(*region, {{0, -1}, {0, 4}, {10, 4}, {10, -1}, {0, -1}});
  EXPECT_NEAR(doc.m_pPlaneLine->m_start.y, 4.0, 1e-9);
  EXPECT_NEAR(doc.m_pPlaneLine->m_end.y, 4.0, 1e-9);
  EXPECT_TRUE(doc.IsModified());

  // 0 or Cancel: nothing.
  shell.dialogs.ExpectLength(0.0).ExpectLength(3.0, false);
  view.OnOffsetPlane();
  view.OnOffsetPlane();
  EXPECT_NEAR(doc.m_pPlaneLine->m_start.y, 4.0, 1e-9);
}

TEST_F(Planes, SelectPlaneTakesTheAreaUnderTheCursorOrWalksFromTheFirstRegion) {
  CRoom* empty = AddEmptyRoom(doc, "F1");
  AddRegion(*empty, {});
  doc.m_floors.Add(std::make_unique<CFloor>("F1"));
  CRegion* first = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise, "F1");
  CRegion* second = AddRectangularRoom(doc, 10, 0, 14, 4, Turn::clockwise, "F1");

  // Outside every area: the first region with vertices, step 68.
  CursorAt(-10, -10);
  view.OnSelectPlane();
  EXPECT_EQ(view.PromptStep(), 68);
  EXPECT_EQ(view.GetCurrentRegion(), first);
  EXPECT_EQ(first->m_nSelectedItem, 1);
  EXPECT_EQ(first->m_nState, 1);
  view.OnKeyDown(VK_ESCAPE, 1, 0);

  // Inside the second room: step 67, where the arrows choose the side and Enter takes it.
  CursorAt(12.3, 1.1);
  view.OnSelectPlane();
  EXPECT_EQ(view.PromptStep(), 67);
  ASSERT_EQ(view.GetCurrentRegion(), second);
  view.OnKeyDown(VK_RIGHT, 1, 0);
  EXPECT_EQ(second->m_nSelectedItem, 2);
  Enter();
  EXPECT_EQ(view.PromptStep(), 0);
  EXPECT_NEAR(doc.m_pPlaneLine->m_start.x, 10.0, 1e-9);
  EXPECT_NEAR(doc.m_pPlaneLine->m_start.y, 4.0, 1e-9);
  EXPECT_NEAR(doc.m_pPlaneLine->m_end.x, 14.0, 1e-9);
  EXPECT_EQ(doc.m_pPlaneRegion, second);
  EXPECT_EQ(second->m_nSelectedItem, -1);
  EXPECT_EQ(second->m_nCurrent, 0);

  // Nothing with vertices at all.
  doc.ClearRooms();
  view.ForgetDocumentObjects();
  prompts.Expect("There are no planes to select");
  view.OnSelectPlane();
}

TEST_F(Planes, LinesBetweenPointsAreAddedAndDeletedInEitherOrder) {
  CRegion* region = PlaneRoom();
  SetPlane(0, 5, 10, 5);
  const CPrecisionPoint a(2, 5, 1), b(6, 5, 2);
  // Drawn from B to A.
  AddPlaneLine(*region, b, a);

  view.OnDeleteLinesBetweenPoints();
  ASSERT_EQ(view.PromptStep(), 70);
  CursorAt(2, 5);
  Enter();
  CursorAt(6, 5);
  Enter();
  EXPECT_TRUE(region->m_planeLines.IsEmpty());
  EXPECT_EQ(doc.m_sectionLines.GetSize(), 0);

  // Adding: A, then B, then back to A gives two lines; the section follows.
  region->m_extraPoints.Add(a);
  region->m_extraPoints.Add(b);
  view.OnAddLinesBetweenPoints();
  ASSERT_EQ(view.PromptStep(), 69);
  CursorAt(2, 5);
  Enter();
  EXPECT_TRUE(region->m_planeLines.IsEmpty());
  CursorAt(6, 5);
  Enter();
  CursorAt(2, 5);
  Enter();
  ASSERT_EQ(region->m_planeLines.GetSize(), 2);
  EXPECT_TRUE(region->m_planeLines.GetAt(0)->m_start.IsEqual(a));
  EXPECT_TRUE(region->m_planeLines.GetAt(0)->m_end.IsEqual(b));
  EXPECT_EQ(doc.m_sectionLines.GetSize(), 2);
  view.OnKeyDown(VK_ESCAPE, 1, 0);
  EXPECT_EQ(view.PreviousPlanePoint(), nullptr);
}

TEST_F(Planes, ThePickedPlanePointIsDroppedWithItsRoom) {
  CRegion* region = PlaneRoom();
  SetPlane(0, 5, 10, 5);
  AddPlaneLine(*region, CPrecisionPoint(2, 5, 1), CPrecisionPoint(6, 5, 2));
  view.OnAddLinesBetweenPoints();
  CursorAt(2, 5);
  Enter();
  ASSERT_NE(view.PreviousPlanePoint(), nullptr);

  view.DeleteRoom(*region->m_pOwner, false);
  EXPECT_EQ(doc.m_pPlaneRegion, nullptr);
  EXPECT_EQ(view.PreviousPlanePoint(), nullptr);
  // The plane line stays, its region is gone: the line tools refuse instead of writing to it.
  prompts.Expect(kSystemFailed);
  view.OnAddPlanePoints();
}

TEST_F(Planes, PlaneLinesStartUnsetWithTheStyleFlagAndEscDropsAnUnfinishedOne) {
  CRegion* region = PlaneRoom();
  SetPlane(0, 5, 10, 5);
  view.OnPlaneLineStyleOn();
  view.OnAddPlaneLines();
  EXPECT_EQ(view.PromptStep(), 65);
  ASSERT_EQ(region->m_planeLines.GetSize(), 1);
  EXPECT_TRUE(region->m_planeLines.GetAt(0)->m_start.IsUnset());
  EXPECT_EQ(region->m_planeLines.GetAt(0)->m_nStyle, 1);
  view.OnKeyDown(VK_ESCAPE, 1, 0);
  EXPECT_TRUE(region->m_planeLines.IsEmpty());
  EXPECT_EQ(view.Mode(), kModeReady);

  view.OnPlaneLineStyleOff();
  view.OnAddPlanePoints();
  EXPECT_EQ(view.PromptStep(), 66);
  ASSERT_EQ(region->m_extraLines.GetSize(), 1);
  EXPECT_EQ(region->m_extraLines.GetAt(0)->m_nStyle, 0);
}

TEST_F(Planes, TargetHeightIsAskedWithItsValue) {
  doc.m_dTargetHeight = 1.5;
  shell.dialogs.ExpectLength(1.75).ExpectLength(9.0, false);
  view.OnTargetHeight();
  EXPECT_DOUBLE_EQ(doc.m_dTargetHeight, 1.75);
  ASSERT_FALSE(shell.dialogs.lengthBoxes.empty());
  EXPECT_EQ(shell.dialogs.lengthBoxes[0].caption, "Target Height");
  EXPECT_EQ(shell.dialogs.lengthBoxes[0].prompt, "Height:");
  EXPECT_DOUBLE_EQ(shell.dialogs.lengthBoxes[0].value, 1.5);
  view.OnTargetHeight();
  EXPECT_DOUBLE_EQ(doc.m_dTargetHeight, 1.75);
}

TEST_F(Planes, TheElevationDisplayBuildsTheSection) {
  CRegion* region = PlaneRoom();
  SetPlane(0, 5, 10, 5);
  AddPlaneLine(*region, CPrecisionPoint(3, 5, 2.4), CPrecisionPoint(7, 5, 1.0));
  view.OnViewElevation();
  EXPECT_EQ(doc.m_nDisplayMode, 2);
  EXPECT_EQ(doc.m_sectionLines.GetSize(), 1);
}

}  // namespace
