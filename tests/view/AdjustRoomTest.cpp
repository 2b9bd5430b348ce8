// The adjust-room mode: spreading a misclosure through the view, entering the mode with an undo
// snapshot, its keys by prompt step, restoring the snapshot, and the edit-wall pane's result.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "model/Brace.h"
#include "model/Line.h"
#include "platform/core/Clipboard.h"
#include "view/KOVView.h"

namespace {

constexpr char kAdjustPrompt[] = "Select function from the menu\r\n<ESC> to end";
constexpr char kAccept[] = "Accept changes to room?";
constexpr double kShare = 5.0 / 9.9 * 0.1;

// A 400 x 300 view: plan (x, y) is at window pixel (200 + 10x, 150 - 10y).
class AdjustRoom : public ::testing::Test {
 protected:
  AdjustRoom() {
    SetClipboard(&clipboard);
    doc.OnNewDocument();
    view.resize(400, 300);
    SetViewHost(&view);
  }
  ~AdjustRoom() override {
    SetViewHost(nullptr);
    SetClipboard(nullptr);
  }

  void CursorAt(double x, double y) {
    ScreenPoint s;
    view.WorldToScreen(CPrecisionPoint(x, y), s);
    view.m_nav.cursor = s;
  }
  // Whether the region is one of the drawing's regions now.
  bool InDrawing(const CRegion* region) const {
    for (const CRoom* room : doc.m_rooms)
      for (const CRegion* r : room->m_regions)
        if (r == region) return true;
    return false;
  }
  // Every region the view holds is one of the drawing's (touching it under ASan proves it alive).
  void ExpectViewHoldsOnlyLiveRegions() {
    for (CRegion* r : {view.m_regions.current, view.m_regions.previous, view.m_regions.second, view.m_regions.transform,
                       view.m_regions.beamReturn}) {
      if (r == nullptr) continue;
      EXPECT_TRUE(InDrawing(r));
      EXPECT_GE(r->m_vertices.GetSize(), 0);
    }
  }
  // Adjust Room with the cursor inside the room.
  void EnterAdjustMode(double x, double y) {
    CursorAt(x, y);
    view.OnRoomAdjustRoom();
    ASSERT_EQ(view.Mode(), kModeAdjustingRoom);
    ASSERT_EQ(view.PromptStep(), kStepAdjustMenu);
  }

  MemoryClipboard clipboard;
  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

}  // namespace

TEST_F(AdjustRoom, TheErrorIsSpreadOverTheRoomAndKeptWithTheRegion) {
  // Up 10, Right 5, Down 10, Left 4.9 from (0, 0): X difference 0.1, Y difference 0.
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 10}, {5, 10}, {5, 0}, {0.1, 0}});
  doc.SetModifiedFlag(false);
  view.AdjustRoomError(*region);
  const std::vector<std::pair<double, double>> expected{{0, 0}, {0, 10}, {5 - kShare, 10}, {5 - kShare, 0}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(region->m_vertices.GetAt(i)->x, expected[static_cast<std::size_t>(i)].first, 1e-9) << i;
    EXPECT_NEAR(region->m_vertices.GetAt(i)->y, expected[static_cast<std::size_t>(i)].second, 1e-9) << i;
  }
  EXPECT_NEAR(region->m_referencePoint.x, 0.0, 1e-9);
  EXPECT_NEAR(region->m_referencePoint.y, -0.1, 1e-9);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(AdjustRoom, ClosingABackwardWalkOnAnotherRoomMovesTheRoomWithItsPath) {
  CRegion* other = AddRoom(doc, {{-4, -4}, {0, 0}, {-4, 0}, {-4, -4}});
  other->m_nCurrent = 1;
  other->m_nSelectedItem = 1;
  other->m_nState = 3;
  CRegion* region = AddRoom(doc, {{0.1, 0}, {5, 0}, {5, 10}, {0, 10}});
  // The walkthrough path that led to the room's first vertex.
  region->m_pOwner->m_path.Add(2, 2);
  region->m_pOwner->m_path.Add(0.1, 0);
  view.AdjustRoomErrorToPoint(*region, other, CPrecisionPoint(0, 0), 0);
  // The first vertex lands on the target, the far end stays where it was.
  const std::vector<std::pair<double, double>> expected{{0, 0}, {5 - kShare, 0}, {5 - kShare, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(region->m_vertices.GetAt(i)->x, expected[static_cast<std::size_t>(i)].first, 1e-9) << i;
    EXPECT_NEAR(region->m_vertices.GetAt(i)->y, expected[static_cast<std::size_t>(i)].second, 1e-9) << i;
  }
  // The path moves as the first vertex did, by target - (0.1, 0), and still ends on the room.
  EXPECT_NEAR(region->m_pOwner->m_path.GetAt(0)->x, 1.9, 1e-9);
  EXPECT_NEAR(region->m_pOwner->m_path.GetAt(1)->x, 0.0, 1e-9);
  EXPECT_NEAR(region->m_pOwner->m_path.GetAt(1)->y, 0.0, 1e-9);
  EXPECT_NEAR(region->m_referencePoint.x, -0.1, 1e-9);
  EXPECT_EQ(other->m_nCurrent, 0);
  EXPECT_EQ(other->m_nSelectedItem, -1);
  EXPECT_EQ(other->m_nState, 0);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(AdjustRoom, AdjustRoomTakesASnapshotAndEscNoBringsBackTheWholeDrawing) {
  CRegion* first = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise);
  CRegion* second = AddRectangularRoom(doc, 10, 0, 14, 4, Turn::clockwise);
  const int secondId = second->m_nId;
  view.m_regions.previous = first;
  view.m_regions.current = first;
  EnterAdjustMode(12, 2);
  EXPECT_EQ(view.m_regions.current, second);
  EXPECT_EQ(view.m_regions.second, second);
  EXPECT_EQ(second->m_nCurrent, 1);
  EXPECT_EQ(second->m_nSelectedItem, -1);
  EXPECT_EQ(shell.promptText, kAdjustPrompt);
  EXPECT_EQ(shell.modeText, "Adjusting room");
  EXPECT_TRUE(doc.HasUndoSnapshot());
  // The region adjusted before loses its selection.
  EXPECT_EQ(first->m_nCurrent, 0);
  EXPECT_EQ(first->m_nSelectedItem, -1);

  // Changes to this room and to another one.
  second->m_vertices.GetAt(1)->x = 99.0;
  first->m_vertices.GetAt(2)->y = -50.0;
  prompts.Expect(kAccept, PromptResult::no);
  EXPECT_TRUE(view.DispatchModeKey(VK_ESCAPE, 1, 0));
  EXPECT_EQ(view.Mode(), kModeReady);
  ASSERT_EQ(doc.m_rooms.GetSize(), 2);
  CRegion* restored = doc.m_rooms.GetAt(1)->FirstRegion();
  EXPECT_EQ(restored->m_nId, secondId);
  EXPECT_EQ(restored->m_vertices.GetAt(1)->x, 10.0);
  EXPECT_EQ(doc.m_rooms.GetAt(0)->FirstRegion()->m_vertices.GetAt(2)->y, 4.0);
  // The view found its region again in the restored drawing and holds nothing of the old one.
  EXPECT_EQ(view.m_regions.current, restored);
  EXPECT_EQ(view.m_regions.previous, restored);
  ExpectViewHoldsOnlyLiveRegions();
  // Drawing after the restore touches only live regions.
  view.InvalidateAll();
  view.OnDraw();
}

TEST_F(AdjustRoom, EscYesKeepsTheChangesAndCancelStaysInTheMenu) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise);
  EnterAdjustMode(2, 2);
  region->m_vertices.GetAt(1)->x = 1.0;

  prompts.Expect(kAccept, PromptResult::cancel);
  EXPECT_FALSE(view.DispatchModeKey(VK_ESCAPE, 1, 0));
  EXPECT_EQ(view.Mode(), kModeAdjustingRoom);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  prompts.Expect(kAccept, PromptResult::yes);
  EXPECT_TRUE(view.DispatchModeKey(VK_ESCAPE, 1, 0));
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_EQ(view.m_regions.current, region);
  EXPECT_EQ(region->m_vertices.GetAt(1)->x, 1.0);

  // Other keys at the menu are not the adjust mode's.
  EnterAdjustMode(2, 2);
  EXPECT_FALSE(view.DispatchModeKey('Q', 1, 0));
  EXPECT_FALSE(view.DispatchModeKey(VK_RETURN, 1, 0));
}

TEST_F(AdjustRoom, AdjustRoomIsRefusedWithTheProgramsMessages) {
  // No room at all.
  prompts.Expect("You need to place the cursor in the room that you want to modify.");
  view.OnRoomAdjustRoom();
  prompts.Expect("File must contain a room");
  view.StartAdjustRoom();
  EXPECT_EQ(view.Mode(), kModeReady);

  // A room of two regions.
  CRegion* region = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise);
  AddRegion(*region->m_pOwner, {{1, 1}, {1, 2}, {2, 2}, {1, 1}});
  view.m_regions.current = region;
  prompts.Expect("This room is made up of more than one region.  Unable to continue.");
  view.StartAdjustRoom();
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_FALSE(doc.HasUndoSnapshot());

  // A region without vertices cannot be adjusted.
  CRoom* empty = AddEmptyRoom(doc);
  CRegion* none = empty->m_regions.AddRegion(std::make_unique<CRegion>(empty));
  prompts.Expect("There are no verticies left");
  EXPECT_EQ(view.SetCurrentRoom(none), 0);
  EXPECT_EQ(view.Mode(), kModeReady);
}

TEST_F(AdjustRoom, RestoringTheSnapshotFindsTheCurrentRegionAgainAndDropsTheRest) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise);
  CRegion* other = AddRectangularRoom(doc, 10, 0, 14, 4, Turn::clockwise);
  view.m_regions.current = region;
  view.m_regions.second = other;
  view.m_regions.transform = other;
  view.m_regions.undo = std::make_unique<CRegion>(region->m_pOwner);
  doc.SaveUndoState();
  region->m_vertices.GetAt(2)->x = 77.0;
  view.RestoreUndoSnapshot();
  CRegion* restored = doc.m_rooms.GetAt(0)->FirstRegion();
  EXPECT_EQ(restored->m_vertices.GetAt(2)->x, 4.0);
  EXPECT_EQ(view.m_regions.current, restored);
  EXPECT_EQ(view.m_regions.previous, restored);
  EXPECT_EQ(view.m_regions.undo, nullptr);
  ExpectViewHoldsOnlyLiveRegions();
}

TEST_F(AdjustRoom, KeysOfTheAdjustStepsDoWhatTheirStepSays) {
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
  EnterAdjustMode(2, 2);

  // Delete vertex: the arrows step, Enter deletes and the step stays, Esc goes back to the menu.
  view.OnKillVertex();
  ASSERT_EQ(view.PromptStep(), kStepDeleteVertex);
  EXPECT_EQ(region->m_nSelectedItem, 0);
  struct KeyCase {
    int key;
    int selected;  // afterwards
    int vertices;
    int step;
  };
  const KeyCase deleting[] = {
      {VK_RIGHT, 1, 5, kStepDeleteVertex},  {VK_RIGHT, 2, 5, kStepDeleteVertex}, {VK_LEFT, 1, 5, kStepDeleteVertex},
      {VK_RETURN, 1, 4, kStepDeleteVertex}, {VK_ESCAPE, -1, 4, kStepAdjustMenu},
  };
  for (const KeyCase& c : deleting) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(view.DispatchModeKey(c.key, 1, 0));
    EXPECT_EQ(region->m_nSelectedItem, c.selected);
    EXPECT_EQ(region->m_vertices.GetSize(), c.vertices);
    EXPECT_EQ(view.PromptStep(), c.step);
    EXPECT_EQ(view.Mode(), kModeAdjustingRoom);
  }
  EXPECT_EQ(region->m_vertices.GetAt(1)->x, 4.0);  // (0, 4) went

  // Enter on a selection past the end (the last vertex went before it) does not touch the lists.
  view.OnKillVertex();
  region->m_nSelectedItem = region->m_vertices.GetSize();
  prompts.Expect(kSystemFailedMessage);
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_EQ(region->m_vertices.GetSize(), 4);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  // With two vertices left Enter refuses and goes back to the menu.
  view.OnKillVertex();
  region->m_nSelectedItem = 0;
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  ASSERT_EQ(region->m_vertices.GetSize(), 2);
  view.StorePromptDirectly(kStepDeleteVertex);
  prompts.Expect("Three or more verticies are required to delete a vertex");
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_EQ(region->m_vertices.GetSize(), 2);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);
}

TEST_F(AdjustRoom, ThawStepsThroughTheFreezesAndDeletesTheChosenOne) {
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
  EnterAdjustMode(2, 2);
  prompts.Expect("There are no frozen walls to thaw");
  view.OnThaw();
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  region->m_freezes.Add(std::make_unique<CBrace>(0, 2, -2.0));
  region->m_freezes.Add(std::make_unique<CBrace>(2, 4, -2.0));
  view.OnThaw();
  ASSERT_EQ(view.PromptStep(), kStepSelectFreeze);
  EXPECT_EQ(region->m_nState, 5);
  EXPECT_EQ(region->m_nSelectedItem, 0);
  const std::pair<int, int> steps[] = {{VK_LEFT, 1}, {VK_LEFT, 0}, {VK_RIGHT, 1}, {VK_RIGHT, 0}, {VK_RIGHT, 1}};
  for (const auto& [key, selected] : steps) {
    EXPECT_TRUE(view.DispatchModeKey(key, 1, 0));
    EXPECT_EQ(region->m_nSelectedItem, selected);
  }
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  ASSERT_EQ(region->m_freezes.GetSize(), 1);
  EXPECT_EQ(region->m_freezes.GetAt(0)->m_nFrom, 0);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  // Esc leaves the freezes as they are.
  view.OnThaw();
  EXPECT_TRUE(view.DispatchModeKey(VK_ESCAPE, 1, 0));
  EXPECT_EQ(region->m_freezes.GetSize(), 1);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);
}

TEST_F(AdjustRoom, TheEditWallResultStretchesAndTurnsTheWallAndTheRestOfTheWalk) {
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
  EnterAdjustMode(2, 2);

  // A length too small to be a wall: nothing changes, the menu returns.
  region->m_nSelectedItem = 2;
  CKOVView::EditWallValues tiny{0.00005, 90.0, 90.0};
  prompts.Expect("The dimension entered is not valid");
  view.ApplyPaneResult(1, tiny);
  EXPECT_EQ(region->m_vertices.GetAt(2)->x, 4.0);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  // Wall 2 (north side, bearing 90) becomes 5 long at bearing 80 30' (dd.mmss 80.3000).
  region->m_nSelectedItem = 2;
  CKOVView::EditWallValues values{5.0, 90.0, 80.3};
  view.ApplyPaneResult(1, values);
  EXPECT_DOUBLE_EQ(values.currentBearing, 80.5);
  EXPECT_DOUBLE_EQ(values.measuredBearing, 80.5);
  const CPrecisionPoint& a = *region->m_vertices.GetAt(1);
  const CPrecisionPoint& b = *region->m_vertices.GetAt(2);
  EXPECT_EQ(a.x, 0.0);
  EXPECT_EQ(a.y, 4.0);
  EXPECT_NEAR(PlanDistance(a.x, a.y, b.x, b.y), 5.0, 1e-9);
  EXPECT_NEAR(BearingDegrees(a.x, a.y, b.x, b.y), 80.5, 1e-9);
  EXPECT_EQ(region->m_walls.GetAt(2)->m_dLength, 5.0);
  EXPECT_EQ(region->m_walls.GetAt(2)->m_dBearing, 80.5);
  // The walk after the wall keeps its shape.
  const CPrecisionPoint& c = *region->m_vertices.GetAt(3);
  EXPECT_NEAR(PlanDistance(b.x, b.y, c.x, c.y), 4.0, 1e-9);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  // A selection outside the walls is an inconsistency: reported, nothing changes.
  region->m_nSelectedItem = 0;
  CKOVView::EditWallValues again{3.0, 90.0, 90.0};
  prompts.Expect(kSystemFailedMessage);
  view.ApplyPaneResult(1, again);
  EXPECT_NEAR(PlanDistance(a.x, a.y, b.x, b.y), 5.0, 1e-9);
}

TEST_F(AdjustRoom, EditWallOnASideOfNoLengthIsRefused) {
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 4}, {0, 4}, {4, 0}, {0, 0}});
  EnterAdjustMode(1, 1);
  region->m_nSelectedItem = 2;
  CKOVView::EditWallValues values{3.0, 90.0, 90.0};
  prompts.Expect("The dimension entered is not valid");
  view.ApplyPaneResult(1, values);
  for (const CPrecisionPoint* p : region->m_vertices) EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
  EXPECT_EQ(region->m_vertices.GetAt(3)->x, 4.0);
}

TEST_F(AdjustRoom, FreezingARunTakesTwoVerticesAndRefusesAnOverlap) {
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
  EnterAdjustMode(2, 2);

  // 0 -> Enter moves on to 1, Right to 2, Enter: the run 0..2 freezes vertex 1.
  view.OnFreeze();
  ASSERT_EQ(view.PromptStep(), kStepFreezeFirstVertex);
  EXPECT_EQ(region->m_nState, 3);
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_EQ(view.PromptStep(), kStepFreezeSecondVertex);
  EXPECT_EQ(region->m_nSelectedItem, 1);
  EXPECT_TRUE(view.DispatchModeKey(VK_RIGHT, 1, 0));
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  ASSERT_EQ(region->m_freezes.GetSize(), 1);
  EXPECT_EQ(region->m_freezes.GetAt(0)->m_nFrom, 0);
  EXPECT_EQ(region->m_freezes.GetAt(0)->m_nTo, 2);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  // A second run from 3 back to 0: Left skips the first vertex of the run (3) and the frozen
  // vertex 1. The run 0..3 overlaps 0..2: refused, step 8 stays and vertex 3 is still chosen.
  view.OnFreeze();
  region->m_nSelectedItem = 3;
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_EQ(region->m_nSelectedItem, 4);
  const int lefts[] = {2, 0};
  for (int expected : lefts) {
    EXPECT_TRUE(view.DispatchModeKey(VK_LEFT, 1, 0));
    EXPECT_EQ(region->m_nSelectedItem, expected);
  }
  prompts.Expect("Frozen section overlaps an existing section\nSelect a different vertex or ESC to quit");
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_EQ(view.PromptStep(), kStepFreezeSecondVertex);
  ASSERT_EQ(region->m_freezes.GetSize(), 2);
  EXPECT_EQ(region->m_freezes.GetAt(1)->m_nFrom, 3);
  EXPECT_EQ(region->m_freezes.GetAt(1)->m_nTo, kUnsetIndex);

  // Esc drops the run being built.
  EXPECT_TRUE(view.DispatchModeKey(VK_ESCAPE, 1, 0));
  EXPECT_EQ(region->m_freezes.GetSize(), 1);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  // Too few vertices to freeze.
  CRegion* small = AddRoom(doc, {{20, 0}, {20, 4}, {24, 4}, {20, 0}});
  view.m_regions.current = small;
  prompts.Expect("You need at least 4 verticies to freeze");
  view.OnFreeze();
  EXPECT_TRUE(small->m_freezes.IsEmpty());
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);
}

TEST_F(AdjustRoom, ACrossBraceJoinsTwoVerticesThatAreNotNeighbours) {
  // A pentagon: corners 0..4, the closing vertex 5 is corner 0 again.
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 4}, {2, 6}, {4, 4}, {4, 0}, {0, 0}});
  EnterAdjustMode(2, 2);

  view.OnAddBrace();
  ASSERT_EQ(view.PromptStep(), kStepBraceFirstVertex);
  EXPECT_EQ(region->m_nState, 3);
  ASSERT_EQ(region->m_braces.GetSize(), 1);
  // From corner 0 the selection steps back past its neighbour 4 to corner 3.
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_EQ(view.PromptStep(), kStepBraceSecondVertex);
  EXPECT_EQ(region->m_nSelectedItem, 3);
  // Right skips the neighbours 4 and 1 and the first end itself: on to 2.
  EXPECT_TRUE(view.DispatchModeKey(VK_RIGHT, 1, 0));
  EXPECT_EQ(region->m_nSelectedItem, 2);
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  const CBrace* brace = region->m_braces.GetAt(0);
  EXPECT_EQ(brace->m_nFrom, 0);
  EXPECT_EQ(brace->m_nTo, 2);
  EXPECT_DOUBLE_EQ(brace->m_dLength, -1.0);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);
  EXPECT_EQ(region->m_nState, 4);
  EXPECT_EQ(region->m_nSelectedItem, 0);

  // A second brace from 0 can only go to 3 (2 is braced already); Esc drops it.
  view.OnAddBrace();
  region->m_nSelectedItem = 0;
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_EQ(region->m_nSelectedItem, 3);
  EXPECT_TRUE(view.DispatchModeKey(VK_LEFT, 1, 0));
  EXPECT_EQ(region->m_nSelectedItem, 3);
  EXPECT_TRUE(view.DispatchModeKey(VK_ESCAPE, 1, 0));
  EXPECT_EQ(region->m_braces.GetSize(), 1);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  // A room of four corners, whose every pair but the diagonals is a wall: the diagonal 0-2 taken,
  // 1-3 is the only brace left; from 1 it is found, then nothing more from 0.
  CRegion* square = AddRoom(doc, {{20, 0}, {20, 4}, {24, 4}, {24, 0}, {20, 0}});
  view.m_regions.current = square;
  view.OnAddBrace();
  square->m_nSelectedItem = 0;
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_EQ(square->m_nSelectedItem, 2);
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  view.OnAddBrace();
  square->m_nSelectedItem = 0;
  prompts.Expect("Unable to brace from selected vertex");
  EXPECT_TRUE(view.DispatchModeKey(VK_RETURN, 1, 0));
  EXPECT_EQ(square->m_braces.GetSize(), 1);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  // Too few vertices for a brace.
  CRegion* small = AddRoom(doc, {{40, 0}, {40, 4}, {44, 4}, {40, 0}});
  view.m_regions.current = small;
  prompts.Expect("Three or more verticies are required to delete a vertex");
  view.OnAddBrace();
  EXPECT_TRUE(small->m_braces.IsEmpty());
}
