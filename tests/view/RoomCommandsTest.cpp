// The room and wall editing commands on the real view: deleting the rooms chosen in the
// select-rooms pane, adding a vertex on a wall shared by two regions, splitting a region,
// matching heights, the crossing selection and the walks along room links.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "model/ViewHost.h"
#include "platform/core/Prompt.h"
#include "platform/gui/CommandRegistry.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

namespace {

// Command ids as the registry knows them; the tests start commands by id through Run, so the
// binding made in DefineCommands is tested along with the handler.
constexpr int kDeleteRoom = 32840;
constexpr int kRoomProperties = 32963;
constexpr int kMisclosures = 32983;
constexpr int kAddVertex = 32808;
constexpr int kSplitRegion = 33002;
constexpr int kMatchCeiling = 32810;
constexpr int kMatchFloor = 32811;
constexpr int kRoomLinks = 32964;
constexpr int kClearSelection = 32965;
constexpr char kMatchQuestion[] =
    "Matching heights will cause the height information in the selected region to be lost.\n\nContinue?";

// Drives the real view with scripted prompts and a fake shell. A test builds rooms, places the
// cursor in plan coordinates, runs a command by id and then sends keys or clicks to the view or
// its select-rooms pane. The view keeps pointers to the document and the shell, so it is declared
// last and destroyed first.
class RoomCommands : public ::testing::Test {
 protected:
  RoomCommands() {
    view.resize(400, 300);
    // LookAway writes through this pointer, so it has to exist before a test moves the plan.
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    SetViewHost(&view);
    view.DefineCommands(commands);
    shell.registry = &commands;
  }
  // The host is a plain pointer to this fixture's view; it is cleared here, while the view still
  // exists, so that nothing can reach it through the host afterwards.
  ~RoomCommands() override { SetViewHost(nullptr); }

  // Rooms in a row, each a closed 2 x 2 square of its own, and the view zoomed to show them.
  std::vector<CRoom*> AddSquares(int n) {
    std::vector<CRoom*> rooms;
    // Room i spans x from 10i to 10i + 2, so room 2 covers 20 to 22 and there is a gap of 8
    // between neighbours. The tests pick a room with a point such as (21, 1).
    for (int i = 0; i < n; ++i)
      rooms.push_back(AddRectangularRoom(doc, i * 10.0, 0, i * 10.0 + 2, 2, Turn::clockwise)->m_pOwner);
    view.ZoomTo(1);
    return rooms;
  }
  // Converts with the zoom and pan in force at the time of the call, so call it after ZoomTo; a
  // later change of view leaves the cursor on the same pixel but over another plan point.
  void CursorAt(double x, double y) {
    ScreenPoint s;
    view.WorldToScreen(CPrecisionPoint(x, y, 0), s);
    view.m_nav.cursor = s;
  }
  // The plan moves far away: no region is on the window, so none is under the cursor.
  void LookAway() { doc.m_pPanPoint->x += 1e7; }
  // Also fails the test if the registry does not execute the id, so a command that is not bound
  // cannot pass unnoticed.
  void Run(int id) { EXPECT_TRUE(commands.Execute(id)) << id; }
  void Key(int key) { view.OnKeyDown(key, 1, 0); }
  // Link indexes in document order. An index is a position in m_rooms, which is why deleting a
  // room forces the others to be renumbered.
  std::vector<int> Links() const {
    std::vector<int> links;
    for (const CRoom* room : doc.m_rooms) links.push_back(room->m_nLinkIndex);
    return links;
  }
  // The pane object is there even while it is hidden, so a test may fill its room set without
  // opening it.
  CSelectRoomsDlg& Pane() { return *view.m_panes.selectRooms; }
  void Click(int id) { qobject_cast<QAbstractButton*>(FindControl(&Pane(), id))->click(); }

  ScriptedPrompts prompts;
  CommandRegistry commands;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

}  // namespace

// --- The select-rooms pane's commands and the deletion of the rooms chosen ----------------

TEST_F(RoomCommands, ThePaneCommandsNeedARoomAndOpenThePaneForTheirPurpose) {
  // The prompts are not uniform: the text for deleting has no full stop, while those of the other
  // two commands have one.
  prompts.Expect("File must contain a room");
  Run(kDeleteRoom);
  prompts.Expect("File must contain a room.");
  Run(kMisclosures);
  prompts.Expect("File must contain a room.");
  Run(kRoomProperties);
  EXPECT_FALSE(view.SelectRoomsPaneVisible());

  AddSquares(2);
  struct Case {
    int command;
    int mode;
    int step;
    const char* caption;
  };
  const Case cases[] = {
      {kDeleteRoom, kModeDeleteRooms, kStepDeleteRooms, "Delete"},
      {kMisclosures, kModeMisclosures, kStepMisclosures, "Misclosures"},
      {kRoomProperties, kModeRoomProperties, 83, "Update Floor Marker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Run(c.command);
    EXPECT_TRUE(view.SelectRoomsPaneVisible());
    EXPECT_EQ(view.Mode(), c.mode);
    EXPECT_EQ(Pane().m_nStartingStep, c.step);
    EXPECT_EQ(Pane().windowTitle().toStdString(), c.caption);
    // A second start while the pane is open changes nothing.
    view.OnDeleteRoom();
    EXPECT_EQ(view.Mode(), c.mode);
    Pane().reject();
    // The pane's closing is completed by posted events; without this call the next case could
    // start with the pane still open.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(view.SelectRoomsPaneVisible());
  }
}

// With yes, rooms 1 and 3 go and the old rooms 0, 2 and 4 become 0, 1 and 2. Room 0's link 4 turns
// into 2, room 2 loses its link because room 1 is gone and gets -1, and room 4's link 2 turns into
// 1: {2, -1, 1}. With no, the links stay as they were, but the rooms are still deselected.
TEST_F(RoomCommands, DeletingTheChosenRoomsRenumbersTheLinksOrDeselectsThemOnNo) {
  struct Case {
    const char* name;
    PromptResult answer;
    std::vector<int> linksAfter;
    int roomsAfter;
  };
  // Rooms 1 and 3 of five are chosen; room 0 hangs on room 4, room 2 on room 1, room 4 on room 2.
  const Case cases[] = {
      {"yes", PromptResult::yes, {2, -1, 1}, 3},
      {"no", PromptResult::no, {4, -1, 1, -1, 2}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before the content is deleted, because the view keeps pointers to regions that are
    // about to be destroyed.
    view.ForgetDocumentObjects();
    doc.DeleteAllContent();
    std::vector<CRoom*> rooms = AddSquares(5);
    const std::vector<int> links{4, -1, 1, -1, 2};
    for (std::size_t i = 0; i < rooms.size(); ++i) rooms[i]->m_nLinkIndex = links[i];
    CursorAt(1, 1);

    // Room 4 is drawn with the current region, left out of the static layer.
    doc.m_nExcludedRooms[0] = 4;
    Run(kDeleteRoom);
    // Marks the rooms directly, in place of clicking them in the plan.
    rooms[1]->FirstRegion()->m_nState = CSelectRoomsDlg::kMarkedState;
    rooms[3]->FirstRegion()->m_nState = CSelectRoomsDlg::kMarkedState;
    Pane().accept();
    // Scripted after accept() on purpose: the question is asked only when the posted events run,
    // so the deletion does not happen inside the pane's own call.
    prompts.Expect("Are you sure you want to delete this room?", c.answer);
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(doc.m_rooms.GetSize(), c.roomsAfter);
    EXPECT_EQ(Links(), c.linksAfter);
    // The pane's set has to be emptied after either answer; after yes it would otherwise hold
    // pointers to deleted rooms.
    EXPECT_TRUE(Pane().m_rooms.IsEmpty());
    EXPECT_FALSE(view.SelectRoomsPaneVisible());
    EXPECT_EQ(view.Mode(), kModeReady);
    for (const CRoom* room : doc.m_rooms) EXPECT_EQ(room->FirstRegion()->m_nState, 0);
    if (c.answer == PromptResult::yes) {
      // The room under the cursor is current again, and no room is left out of the static layer
      // by a place in the list that now belongs to another room.
      EXPECT_EQ(view.GetCurrentRegion(), rooms[0]->FirstRegion());
      EXPECT_NE(doc.m_nExcludedRooms[0], 4);
    }
  }
}

TEST_F(RoomCommands, ARecursiveDeletionLeavesNothingOfItsRoomsInThePanesSet) {
  std::vector<CRoom*> rooms = AddSquares(4);
  rooms[2]->m_nLinkIndex = 1;
  rooms[3]->m_nLinkIndex = 2;
  rooms[1]->m_nLinkIndex = 3;  // a cycle: 1 -> 3 -> 2 -> 1
  // All four rooms are put in the set, so each one deleted has to take itself out, not just the
  // room that was passed in.
  for (CRoom* room : rooms) Pane().m_rooms.Add(room);
  // Recursion follows the rooms that hang on the deleted one: room 3 links to 2, room 1 links to
  // 3, and room 2 links to 1 again. The walk has to end there without deleting room 2 twice,
  // leaving only room 0.
  view.DeleteRoom(*rooms[2], true);
  ASSERT_EQ(doc.m_rooms.GetSize(), 1);
  ASSERT_EQ(Pane().m_rooms.GetSize(), 1);
  EXPECT_EQ(Pane().m_rooms.GetAt(0), rooms[0]);
}

// --- Add Vertex ----------------------------------------------------------------------------------

TEST_F(RoomCommands, AddVertexSplitsTheWallInHalfInEveryRegionAlongIt) {
  // Wall i runs from vertex i - 1 to vertex i, so wall 1 is the side from (0,0) to (4,0).
  CRegion* room = AddRegion(*AddEmptyRoom(doc), {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
  // A region of the same room on the other side of the wall from (0,0) to (4,0), run the other way.
  CRegion* below = AddRegion(*room->m_pOwner, {{4, 0}, {0, 0}, {0, -2}, {4, -2}, {4, 0}});
  // Length and bearing are given by hand so that the split has values to work on: 4.0 becomes 2.0
  // for each half, and the new wall takes over the bearing.
  room->m_walls.GetAt(1)->m_dLength = 4.0;
  room->m_walls.GetAt(1)->m_dBearing = 90.0;
  view.ZoomTo(1);
  CursorAt(2, 2);

  Run(kAddVertex);
  ASSERT_EQ(view.GetCurrentRegion(), room);
  EXPECT_EQ(view.Mode(), kModeAddVertex);
  EXPECT_EQ(view.PromptStep(), 21);
  // The command starts on wall 1, since index 0 names no wall.
  EXPECT_EQ(room->m_nSelectedItem, 1);
  // The arrows walk the walls; back to wall 1.
  Key(VK_RIGHT);
  EXPECT_EQ(room->m_nSelectedItem, 2);
  Key(VK_LEFT);
  Key(VK_RETURN);

  ExpectVertices(*room, {{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
  // The shared side is wall 1 here too, though its ends are swapped. The midpoint (2,0) goes
  // between them in this region's own order, so the two outlines still meet at every vertex.
  ExpectVertices(*below, {{4, 0}, {2, 0}, {0, 0}, {0, -2}, {4, -2}, {4, 0}});
  EXPECT_DOUBLE_EQ(room->m_walls.GetAt(1)->m_dLength, 2.0);
  EXPECT_DOUBLE_EQ(room->m_walls.GetAt(2)->m_dLength, 2.0);
  EXPECT_DOUBLE_EQ(room->m_walls.GetAt(2)->m_dBearing, room->m_walls.GetAt(1)->m_dBearing);
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(RoomCommands, AddVertexRefusesWithoutARoomOrAWallAndEscLeaves) {
  prompts.Expect("File must contain a room");
  Run(kAddVertex);

  CRegion* region = AddRegion(*AddEmptyRoom(doc), {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
  LookAway();
  prompts.Expect(
      "You need to place the cursor in the region that contains the wall that you want to add the vertex to");
  Run(kAddVertex);
  EXPECT_EQ(view.Mode(), kModeReady);

  view.ZoomTo(1);
  CursorAt(2, 2);
  Run(kAddVertex);
  // Forces an index that the arrows are not meant to give, to show that Enter then reports the
  // failure and leaves all five vertices as they were.
  region->m_nSelectedItem = 0;  // no wall ends at vertex 0
  prompts.Expect(kSystemFailedMessage);
  Key(VK_RETURN);
  EXPECT_EQ(region->m_vertices.GetSize(), 5);
  Key(VK_ESCAPE);
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_EQ(region->m_vertices.GetSize(), 5);
}

// --- Split region -------------------------------------------------------------------------------

TEST_F(RoomCommands, SplitRegionStartsAChordAndTheKeysSplitAlongIt) {
  // There is no room at all yet, and the command gives the same refusal as for a cursor outside
  // every region.
  prompts.Expect("You need to place the cursor in the region that you want to split");
  Run(kSplitRegion);

  CRegion* region = AddRegion(*AddEmptyRoom(doc), {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  CRoom* room = region->m_pOwner;
  view.ZoomTo(1);
  CursorAt(2, 2);
  Run(kSplitRegion);
  EXPECT_EQ(view.PromptStep(), kStepSplitRegion);
  EXPECT_EQ(region->m_nState, 3);
  EXPECT_EQ(region->m_nCurrent, 1);
  // The chord is a brace that exists from the start of the command, with both ends unset until
  // Enter fixes them one after the other.
  ASSERT_EQ(region->m_braces.GetSize(), 1);
  EXPECT_EQ(region->m_braces.GetAt(0)->m_nFrom, kUnsetIndex);
  EXPECT_EQ(region->m_braces.GetAt(0)->m_nTo, kUnsetIndex);

  // From vertex 1 across to vertex 3.
  Key(VK_RETURN);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_RETURN);
  ASSERT_EQ(room->m_regions.GetSize(), 2);
  // The view must let go of its current region after the split, as the outline it was working on
  // has been divided.
  EXPECT_EQ(view.GetCurrentRegion(), nullptr);
}

// --- Matching heights ---------------------------------------------------------------------------

TEST_F(RoomCommands, MatchingHeightsRefusesWithoutAnAdjacentRegion) {
  CRegion* region = AddRegion(*AddEmptyRoom(doc), {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
  view.ZoomTo(1);
  CursorAt(2, 2);
  // The question comes first, and only after a yes is the room searched for another region. The
  // prompts are listed in the order in which they must appear.
  prompts.Expect(kMatchQuestion, PromptResult::yes).Expect("There are no other regions in this room to match");
  Run(kMatchCeiling);

  // A second region that touches none of the first one's sides.
  AddRegion(*region->m_pOwner, {{10, 0}, {12, 0}, {12, 2}, {10, 0}});
  prompts.Expect(kMatchQuestion, PromptResult::yes).Expect("No Adjacent").Expect(kSystemFailedMessage);
  Run(kMatchFloor);
  // After the failed search the command has to undo what it set up: no step, the region's state
  // back to 0 and no picked region, so that later keys do not act on a half-started match.
  EXPECT_EQ(view.PromptStep(), kStepNone);
  EXPECT_EQ(region->m_nState, 0);
  EXPECT_EQ(region->m_pOwner->m_nPickedRegion, -1);

  // No to the question changes nothing.
  prompts.Expect(kMatchQuestion, PromptResult::no);
  Run(kMatchFloor);
  EXPECT_EQ(view.PromptStep(), kStepNone);

  LookAway();
  // No question is expected here: the cursor is checked before the user is asked to give up the
  // heights.
  prompts.Expect("You need to place the cursor in the region that you want to have its ceiling height modified");
  Run(kMatchCeiling);
}

// The room's regions are 0, the one to change; 1, which touches nothing; and 2, on the other side
// of the wall from (0,0) to (4,0). Only region 2 may be offered as a source.
TEST_F(RoomCommands, MatchingTheFloorLevelTakesTheAdjacentRegionsHeightsAlongTheSharedSide) {
  CRegion* region = AddRegion(*AddEmptyRoom(doc), {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
  CRoom* room = region->m_pOwner;
  AddRegion(*room, {{20, 20}, {21, 20}, {21, 21}, {20, 20}});  // not adjacent
  CRegion* below = AddRegion(*room, {{4, 0}, {0, 0}, {0, -2}, {4, -2}, {4, 0}});
  for (const auto& [x, y] : Outline{{0, 0}, {4, 0}, {0, -2}, {4, -2}}) below->m_floorLevelMarkers.Add(x, y, 0.25);
  // A height of the region's own, different from 0.25, so that the result shows whether it was
  // replaced.
  region->m_floorLevelMarkers.Add(2, 2, 1.0);
  view.ZoomTo(1);
  CursorAt(2, 2);

  prompts.Expect(kMatchQuestion, PromptResult::yes);
  Run(kMatchFloor);
  // The step is compared with a character constant, which stands for the number 58.
  EXPECT_EQ(view.PromptStep(), ':');
  // Holds the indexes of the adjacent regions. Region 1 is left out, so the list has the one entry
  // that the arrows can walk.
  EXPECT_EQ(region->m_integers, std::vector<int>{2});
  EXPECT_EQ(room->m_nPickedRegion, 2);
  // One adjacent region: the arrows stay on it.
  Key(VK_RIGHT);
  EXPECT_EQ(room->m_nPickedRegion, 2);
  Key(VK_RETURN);

  // The marker at 1.0 is gone: the two that remain both have the neighbour's 0.25.
  ASSERT_EQ(region->m_floorLevelMarkers.GetSize(), 2);
  for (const CPrecisionPoint* marker : region->m_floorLevelMarkers) EXPECT_NEAR(marker->z, 0.25, 1e-9);
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_EQ(room->m_nPickedRegion, -1);
  // The candidate list and the picked region are valid only during the command; indexes left
  // behind would go wrong as soon as the room's regions change.
  EXPECT_TRUE(region->m_integers.empty());
  EXPECT_EQ(region->m_nState, 0);
  EXPECT_TRUE(doc.IsModified());
}

// --- The crossing selection ---------------------------------------------------------------------

TEST_F(RoomCommands, TheCrossingWindowMarksOrUnmarksTheRoomsItCrosses) {
  struct Case {
    const char* name;
    int step;         // the pane's purpose
    int addOrRemove;  // 0 add, 1 remove
    int before;
    std::vector<int> after;  // plain, XREF, tile grid, outside the window
  };
  const Case cases[] = {
      {"add for a transform", kStepTransformMenu, 0, 0, {6, 0, 0, 0}},
      {"add for deleting takes tile rooms", kStepDeleteRooms, 0, 0, {6, 0, 6, 0}},
      {"remove", kStepTransformMenu, 1, 6, {0, 6, 6, 6}},
      {"remove for deleting", kStepDeleteRooms, 1, 6, {0, 6, 0, 6}},
  };
  std::vector<CRoom*> rooms = AddSquares(4);
  rooms[1]->m_strFloor = kXrefFloor;
  rooms[2]->FirstRegion()->m_nGridRegion = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts every room from the same state, so that a room which the window skips is seen to keep
    // it.
    for (CRoom* room : rooms) room->FirstRegion()->m_nState = c.before;
    // The pane takes its purpose from the view's step, so the step is stored before the pane is
    // shown.
    view.StorePromptDirectly(c.step);
    Pane().Show();
    Click(c.addOrRemove == 0 ? CSelectRoomsDlg::kAddRadio : CSelectRoomsDlg::kRemoveRadio);
    Click(CSelectRoomsDlg::kCrossingRadio);
    ASSERT_EQ(view.Mode(), kModeZoomToWindow);
    ASSERT_EQ(view.PromptStep(), kStepZoomWindow);

    // The window from below the first room to above the third crosses three rooms.
    for (const auto& [x, y] : Outline{{-1, -1}, {23, 3}}) {
      CursorAt(x, y);
      view.OnLButtonUp(0, view.m_nav.cursor);
    }
    std::vector<int> states;
    for (const CRoom* room : rooms) states.push_back(room->FirstRegion()->m_nState);
    EXPECT_EQ(states, c.after);
    // An anchor of -1 means that no window is being drawn, so the next case starts with a fresh
    // first corner.
    EXPECT_EQ(view.m_nav.anchor.x, -1);
    Pane().hide();
  }
}

// The corners are passed on as they are, without sorting: the anchor's x of 30 stays first
// although the other corner's is 10. Code that needs left before right has to order them itself.
TEST_F(RoomCommands, TheSelectionRectangleIsTheRubberBandOfTheZoomWindow) {
  view.m_nav.anchor = ScreenPoint{30, 40};
  view.m_nav.zoomCorner2 = ScreenPoint{10, 90};
  EXPECT_EQ(view.GetSelectionRect(), (ScreenRect{30, 40, 10, 90}));
}

// --- Links and selections -----------------------------------------------------------------------

TEST_F(RoomCommands, RoomLinksSelectsTheLinkedRoomsAndEndsOnACycle) {
  // Room 0 links to 2 and room 2 back to 0. Room 1 also links to 2 but nothing links to it, so it
  // is found only by looking for rooms that hang on one already selected. Room 3 is in no link and
  // stays at 0.
  std::vector<CRoom*> rooms = AddSquares(4);
  rooms[0]->m_nLinkIndex = 2;
  rooms[2]->m_nLinkIndex = 0;  // a cycle of links
  rooms[1]->m_nLinkIndex = 2;
  CursorAt(1, 1);
  Run(kRoomLinks);
  std::vector<int> states;
  for (const CRoom* room : rooms) states.push_back(room->FirstRegion()->m_nState);
  EXPECT_EQ(states, (std::vector<int>{6, 6, 6, 0}));

  Run(kClearSelection);
  for (const CRoom* room : rooms) EXPECT_EQ(room->FirstRegion()->m_nState, 0);

  LookAway();
  prompts.Expect("You need to place the cursor in the room that you want to modify.");
  Run(kRoomLinks);
}

// --- Paths from another room or a symbol, and the symbol-pick toggle ---------------------------

TEST_F(RoomCommands, APathStartsFromTheRoomUnderTheCursorWithVerticesOrSymbolPoints) {
  // The two commands take the same path and differ only in what is picked: vertices for the first,
  // symbol points for the second.
  constexpr int kFromRoom = 32783;
  constexpr int kFromSymbol = 33053;
  prompts.Expect("You need to place the cursor in the region that you want to measure from");
  Run(kFromRoom);
  EXPECT_EQ(view.Mode(), kModeReady);

  std::vector<CRoom*> rooms = AddSquares(3);
  struct Case {
    int command;
    bool symbolPick;
  };
  for (const Case& c : {Case{kFromRoom, false}, Case{kFromSymbol, true}}) {
    SCOPED_TRACE(c.command);
    // Leaves the path mode of the previous case, so that the mode checked below was set by this
    // command.
    view.SetMode(kModeReady);
    CursorAt(21, 1);
    Run(c.command);
    EXPECT_EQ(view.Mode(), kModeAddingPath);
    EXPECT_EQ(view.PromptStep(), kStepPathCorner);
    EXPECT_EQ(view.GetCurrentRegion(), rooms[2]->FirstRegion());
    EXPECT_EQ(rooms[2]->FirstRegion()->m_nState, 3);
    EXPECT_EQ(rooms[2]->FirstRegion()->m_nSelectedItem, 1);
    EXPECT_EQ(view.m_capture.captureIndex, 2);
    EXPECT_EQ(view.m_paint.symbolPick, c.symbolPick);
  }
}

TEST_F(RoomCommands, AltSWhilePickingTogglesSymbolPointsAndTurningItOffClearsTheFirstRegions) {
  std::vector<CRoom*> rooms = AddSquares(2);
  auto altS = [this] {
    // Sent as a real Qt key event, since the Key helper calls OnKeyDown directly and cannot carry
    // the Alt modifier.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, QString());
    QCoreApplication::sendEvent(&view, &press);
  };
  CursorAt(11, 1);
  Run(33053);  // From a Symbol: picking symbol points
  ASSERT_TRUE(view.m_paint.symbolPick);
  CRegion* current = rooms[1]->FirstRegion();
  ASSERT_EQ(view.GetCurrentRegion(), current);
  // Room 0 is not the current one. It is given a mark and a selected item by hand to show that
  // turning symbol points off also clears regions other than the current one.
  rooms[0]->FirstRegion()->m_nState = 6;
  rooms[0]->FirstRegion()->m_nSelectedItem = 2;

  altS();
  EXPECT_FALSE(view.m_paint.symbolPick);
  EXPECT_EQ(rooms[0]->FirstRegion()->m_nState, 0);
  EXPECT_EQ(rooms[0]->FirstRegion()->m_nSelectedItem, -1);
  // The current region is set up for picking vertices again rather than just cleared: its selected
  // item becomes 0, whereas the other region's becomes -1.
  EXPECT_EQ(current->m_nSelectedItem, 0);
  EXPECT_EQ(current->m_nSideFlag, 1);
  EXPECT_EQ(current->m_nSecondIndex, 1);
  EXPECT_EQ(current->m_nState, 0);
  altS();
  EXPECT_TRUE(view.m_paint.symbolPick);
}

// --- Add Attributes and the symbol manager ------------------------------------------------------

TEST_F(RoomCommands, AddAttributesOpensTheAttributeEditorForTheCurrentRoom) {
  std::vector<CRoom*> rooms = AddSquares(2);
  CRegion* current = rooms[1]->FirstRegion();
  // Set directly, without the cursor: the command works on the view's current region, here in room
  // 1, and has to drop the previous one.
  view.m_regions.current = current;
  view.m_regions.previous = rooms[0]->FirstRegion();
  Run(32809);
  EXPECT_EQ(view.Mode(), kModeRoomProperties);
  EXPECT_EQ(view.PromptStep(), kStepRoomProperties);
  EXPECT_EQ(current->m_nState, CSelectRoomsDlg::kMarkedState);
  EXPECT_EQ(view.m_regions.previous, nullptr);
  ASSERT_TRUE(IsPaneOpen(view.m_panes.roomProperties));
  // The editor must be given the room that owns the current region, not the first room of the
  // document.
  EXPECT_EQ(view.m_panes.roomProperties->room, rooms[1]);
  EXPECT_EQ(view.m_nav.anchor.x, -1);

  // Announces the symbol manager to the fake shell before the command asks for it; the mode is
  // reset first so that the attribute editor's mode does not carry over.
  shell.dialogs.ExpectSymbolManager();
  view.SetMode(kModeReady);
  Run(32795);
}
