// Height markers: adding ceiling and floor markers (and clearing a preset height first), the
// marker pane's height, editing and deleting markers in the marker box, picking the nearest
// marker or station, and the bulk update of the floor markers of chosen rooms.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "ViewFixture.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

namespace {

// One question for each kind of marker; the first test picks the text by its case and scripts it
// together with the answer to give.
constexpr char kClearCeiling[] =
    "Adding a ceiling marker to a room requires that there is no preset ceiling height.\n"
    "Do you want to clear this ceiling height now?";
constexpr char kClearFloor[] =
    "Adding a floor marker to a room requires that there is no preset floor height.\n"
    "Do you want to clear this floor height now?";

// A 400 x 300 view: plan (x, y) is at window pixel (200 + 10x, 150 - 10y).
class Markers : public ViewFixture {
 protected:
  // Room() puts its rooms on floor "F1", so the floor is in the document before a test builds a
  // room.
  Markers() { doc.m_floors.Add(std::make_unique<CFloor>("F1")); }

  // Builds a 4 x 2 rectangle with its lower left corner at (x0, 0). Room(0) therefore has its
  // centre at (2, 1), where most tests put the cursor, which is window pixel (220, 140). The
  // window ends at plan x = 20, so Room(100) starts at pixel 1200 and lies outside it.
  CRegion* Room(double x0, const std::string& name = "Hall") {
    CRegion* region = AddRectangularRoom(doc, x0, 0, x0 + 4, 2, Turn::clockwise, "F1");
    // The name belongs to the owning room, not to the region that is returned; heights are
    // likewise kept on the owner, while markers are kept on the region.
    region->m_pOwner->m_strName = name;
    return region;
  }
};

// Runs both kinds of marker with both answers. "No" has to leave height, marker and mode alone;
// "yes" has to clear the height and the old marker and go on to the placing mode.
TEST_F(Markers, AddingAMarkerAtAVertexFirstOffersToClearThePresetHeight) {
  struct Case {
    bool floor;
    PromptResult answer;
  };
  for (const Case& c : {Case{false, PromptResult::no}, Case{false, PromptResult::yes}, Case{true, PromptResult::no},
                        Case{true, PromptResult::yes}}) {
    SCOPED_TRACE(std::string(c.floor ? "floor " : "ceiling ") + (c.answer == PromptResult::yes ? "yes" : "no"));
    // All four cases share one document and view. The old rooms go first, then the view drops what
    // it held of them, and the return to ready undoes the mode that a "yes" left behind.
    doc.ClearRooms();
    view.ForgetDocumentObjects();
    view.SetMode(kModeReady);
    CRegion* region = Room(0);
    CRoom& room = *region->m_pOwner;
    // Both references point into the room just built, so they are taken anew in each pass, and the
    // checks below read what the view stored and not a copy.
    double& preset = c.floor ? room.m_dFloorLevel : room.m_dCeilingHeight;
    CPrecisionPointArray& markers = c.floor ? region->m_floorLevelMarkers : region->m_ceilingMarkers;
    // A preset height and an old marker are both present, so that a "yes" can be seen to remove
    // the two together.
    preset = 2.5;
    markers.Add(1, 1, 2.5);
    CursorAt(2, 1);
    prompts.Expect(c.floor ? kClearFloor : kClearCeiling, c.answer);
    // The vertex variant is argument 0 for the floor but 1 for the ceiling, so the two calls can't
    // be made alike.
    if (c.floor)
      view.AddFloorMarker(0);
    else
      view.AddCeilingMarker(1);
    if (c.answer == PromptResult::no) {
      EXPECT_DOUBLE_EQ(preset, 2.5);
      EXPECT_EQ(markers.GetSize(), 1);
      EXPECT_EQ(view.Mode(), kModeReady);
      continue;
    }
    // The unset height is a marker value that is stored as it is, hence the exact comparison.
    EXPECT_EQ(preset, kUnsetHeight);
    EXPECT_TRUE(markers.IsEmpty());
    EXPECT_EQ(view.Mode(), kModeAddHeightMarker);
    // Entering this mode by itself gives step 76. Finding 18 or 19 shows that the command puts its
    // own step in place of the mode's first one.
    EXPECT_EQ(view.PromptStep(), c.floor ? 19 : 18);
    EXPECT_EQ(region->m_nState, 3);
    EXPECT_EQ(region->m_nSelectedItem, 1);
  }
}

TEST_F(Markers, ThreeMarkersOfAKindAreTheMost) {
  CRegion* region = Room(0);
  // The markers go straight into the arrays, which take them without asking. The limit of three is
  // kept by the view's two commands, which are called only once the arrays are full.
  for (int i = 0; i < 3; ++i) {
    region->m_ceilingMarkers.Add(1, 1, 2.5);
    region->m_floorLevelMarkers.Add(1, 1, 0.0);
  }
  CursorAt(2, 1);
  prompts.Expect("There is a maximum of three ceiling markers in a region")
      .Expect("There is a maximum of three floor markers in a region");
  view.AddCeilingMarker(0);
  view.AddFloorMarker(1);
  // The refusal comes before any change of mode, so the user is not left in a placing mode with
  // nothing to place.
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_EQ(region->m_ceilingMarkers.GetSize(), 3);
}

TEST_F(Markers, RefusalsWithoutARoomOrOutsideOne) {
  // The texts differ in the closing full stop, and they are scripted in the order of the two calls
  // below.
  prompts.Expect("File must contain a room").Expect("File must contain a room.");
  view.OnAddHeightMarker();
  view.OnAddFloorMarker();

  // A room off the window is not at the cursor.
  Room(100);
  prompts.Expect("Ceiling marker must be placed in a region")
      .Expect("Floor marker must be placed in a region")
      .Expect("The system has failed.  Try saving your work with a *different* filename, then restarting the program");
  view.AddCeilingMarker(0);
  view.AddFloorMarker(0);
  // The other calls pass 0 or 1. A value outside these ends in the general failure message, the
  // third one scripted above, and the mode stays ready.
  view.AddCeilingMarker(2);
  EXPECT_EQ(view.Mode(), kModeReady);
}

// Follows one marker through the pane: opening at the cursor, OK storing the height on both room
// and region, and reopening to edit what was stored.
TEST_F(Markers, TheMarkerPaneStoresTheCeilingHeightAsAMarker) {
  CRegion* region = Room(0);
  CursorAt(2, 1);
  view.OnAddHeightMarker();
  EXPECT_EQ(view.Mode(), kModeAddHeightMarker);
  // A fatal check, because the next line dereferences the pane.
  ASSERT_TRUE(view.m_panes.marker);
  MarkerPane& pane = *view.m_panes.marker;
  // Kind 3 is the pane adding a ceiling marker; the same pane shows kind 4 further down, when it
  // edits one.
  EXPECT_EQ(pane.kind, 3);
  EXPECT_EQ(pane.Caption(), "Ceiling Height");
  EXPECT_EQ(pane.region, region);
  // Mode 5 starts at step 76, where the cursor gives the marker's place.
  EXPECT_NEAR(pane.x, 2.0, 0.2);
  EXPECT_NEAR(pane.y, 1.0, 0.2);

  // With heightKind 0 the height typed is the ceiling height itself: 2.7 reaches the room and the
  // marker's z unchanged.
  pane.heightKind = 0;
  pane.height = 2.7;
  pane.OnOK();
  EXPECT_DOUBLE_EQ(region->m_pOwner->m_dCeilingHeight, 2.7);
  ASSERT_EQ(region->m_ceilingMarkers.GetSize(), 1);
  EXPECT_DOUBLE_EQ(region->m_ceilingMarkers.GetAt(0)->z, 2.7);
  EXPECT_TRUE(doc.IsModified());

  // Editing: the pane opens on the last marker with the room's height.
  view.SetMode(kModeReady);
  // The reference taken above is read again after this call, so the view has to reuse the pane
  // object; a new pane for each command would leave the reference dangling.
  view.OnRoomObjectsModifyCeilingMarker();
  EXPECT_EQ(pane.kind, 4);
  EXPECT_DOUBLE_EQ(pane.height, 2.7);
  EXPECT_DOUBLE_EQ(pane.x, region->m_ceilingMarkers.GetAt(0)->x);
}

TEST_F(Markers, TheMarkerPaneOfADeletedRoomChangesNothing) {
  CRegion* region = Room(0);
  region->m_pOwner->m_dCeilingHeight = 2.5;
  CursorAt(2, 1);
  view.OnAddHeightMarker();
  ASSERT_TRUE(view.m_panes.marker);
  // The pane still holds the region it was opened on when the room is deleted, so the view has to
  // break that tie or check it before it applies anything.
  view.DeleteRoom(*region->m_pOwner, false);
  // The region is gone: applying must not touch it (ASan would catch it).
  view.ApplyMarkerDialog(0);
  EXPECT_TRUE(doc.m_rooms.IsEmpty());
}

// Three edits in a row on one region: new values, then a delete, then an attempt with no marker
// left. Each starts from the state the one before it left.
TEST_F(Markers, EditFloorMarkerWithDeleteRemovesItAndTheFloorLevel) {
  CRegion* region = Room(0);
  CRoom& room = *region->m_pOwner;
  room.m_dFloorLevel = 0.5;
  region->m_floorLevelMarkers.Add(1, 1, 0.5);
  CursorAt(2, 1);

  // OK with new values: the marker takes them and the room its height.
  MarkerEntry moved;
  moved.x = 1.5;
  moved.y = 1.2;
  moved.z = 0.6;
  // The reply is queued before the command runs, because the command shows the box and acts on the
  // answer within the same call.
  shell.dialogs.ExpectMarker(moved);
  view.OnEditFloorMarkerAtCursor();
  ASSERT_EQ(shell.dialogs.markerBoxes.size(), 1u);
  EXPECT_EQ(shell.dialogs.markerBoxes[0].caption, "Marker");
  // The fake records what the box was opened with, so this is the old level 0.5 and not the 0.6 of
  // the reply.
  EXPECT_DOUBLE_EQ(shell.dialogs.markerBoxes[0].z, 0.5);
  ASSERT_EQ(region->m_floorLevelMarkers.GetSize(), 1);
  EXPECT_DOUBLE_EQ(region->m_floorLevelMarkers.GetAt(0)->z, 0.6);
  EXPECT_DOUBLE_EQ(room.m_dFloorLevel, 0.6);
  // The highlight set while the marker was picked is off again once the edit is done.
  EXPECT_EQ(region->m_floorLevelMarkers.GetAt(0)->mark, 0);

  // Delete: the marker goes and the room has no floor level.
  MarkerEntry remove;
  remove.deleteRequested = true;
  shell.dialogs.ExpectMarker(remove);
  // The first edit may have left the flag set; without this reset the check at the end would pass
  // even if the delete did not mark the document.
  doc.SetModifiedFlag(false);
  view.OnEditFloorMarkerAtCursor();
  EXPECT_TRUE(region->m_floorLevelMarkers.IsEmpty());
  EXPECT_EQ(room.m_dFloorLevel, kUnsetHeight);
  EXPECT_TRUE(doc.IsModified());

  // With the last floor marker gone the command gives this message, so no reply for the marker box
  // is queued.
  prompts.Expect("No marker of that type found to edit");
  view.OnEditFloorMarkerAtCursor();
}

TEST_F(Markers, TheQuoteKeyMakesTheNearestStationTheATStationAndOnlyHighlightsAMarker) {
  CRegion* region = Room(0);
  region->m_ceilingMarkers.Add(1, 1, 2.5);
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(10, 10, 0), "S7", 1.5));
  // This is the word "NULL" as a station name, not a null pointer. It is put back before the
  // second key press, so that finding it unchanged shows that the marker did not become the setup
  // station.
  doc.m_strSetupStation = "NULL";

  // The cursor is 0.1 from the station and nearly 13 from the marker; for the second press below
  // the distances are the other way round.
  CursorAt(10.1, 10);
  view.OnKeyDown(VK_OEM_7, 1, 0);
  EXPECT_EQ(doc.m_strSetupStation, "S7");
  EXPECT_EQ(doc.m_stations.GetAt(0)->m_bHighlight, 1);

  doc.m_strSetupStation = "NULL";
  CursorAt(1, 1.1);
  view.OnKeyDown(VK_OEM_7, 1, 0);
  EXPECT_EQ(doc.m_strSetupStation, "NULL");
  EXPECT_EQ(region->m_ceilingMarkers.GetAt(0)->mark, 1);
  // Only one thing is highlighted at a time: picking the marker takes the highlight off the
  // station.
  EXPECT_EQ(doc.m_stations.GetAt(0)->m_bHighlight, 0);

  // Editing a station with Delete removes it.
  MarkerEntry remove;
  remove.deleteRequested = true;
  shell.dialogs.ExpectMarker(remove);
  CursorAt(10, 10);
  // The station goes through the same marker box as the markers do, and a delete there removes it
  // from the document.
  view.NearestMarker(1, 1);
  EXPECT_TRUE(doc.m_stations.IsEmpty());

  view.ClearMarkerHighlights();
  EXPECT_EQ(region->m_ceilingMarkers.GetAt(0)->mark, 0);
}

// Covers the four outcomes of the update box in turn: OK with nothing typed, one level for all, a
// shift of the existing levels, and cancel. The Loft room is never chosen and shows that the
// others are left out.
TEST_F(Markers, UpdateFloorMarkerSetsOrShiftsTheChosenRooms) {
  CRegion* withMarkers = Room(0, "Hall");
  CRegion* without = Room(10, "Store");
  CRegion* notChosen = Room(20, "Loft");
  withMarkers->m_floorLevelMarkers.Add(1, 1, 0.1);
  withMarkers->m_floorLevelMarkers.Add(2, 1, 0.2);
  notChosen->m_floorLevelMarkers.Add(21, 1, 0.3);
  // State 6 marks a room as chosen. An update that is carried out sets it back to 0, so the rooms
  // are chosen again before the later runs.
  auto choose = [&] {
    withMarkers->m_nState = 6;
    without->m_nState = 6;
  };

  // Nothing typed: nothing changes and the rooms stay chosen.
  choose();
  shell.dialogs.ExpectFloorMarkerUpdate(FloorMarkerUpdate{});
  view.UpdateFloorMarkersOfSelectedRooms();
  EXPECT_EQ(withMarkers->m_nState, 6);
  EXPECT_DOUBLE_EQ(withMarkers->m_floorLevelMarkers.GetAt(0)->z, 0.1);

  FloorMarkerUpdate set;
  // Choice 0 stores z as the new level; choice 1, used further down, adds zDiff to the level
  // already there.
  set.choice = 0;
  set.z = 1.25;
  shell.dialogs.ExpectFloorMarkerUpdate(set);
  view.UpdateFloorMarkersOfSelectedRooms();
  for (const CPrecisionPoint* marker : withMarkers->m_floorLevelMarkers) EXPECT_DOUBLE_EQ(marker->z, 1.25);
  EXPECT_DOUBLE_EQ(withMarkers->m_pOwner->m_dFloorLevel, 1.25);
  EXPECT_DOUBLE_EQ(without->m_pOwner->m_dFloorLevel, 1.25);
  // This room had no floor marker, so one is made for it. The room spans x 10 to 14 and y 0 to 2,
  // which puts the marker at (12, 1).
  ASSERT_EQ(without->m_floorLevelMarkers.GetSize(), 1);
  EXPECT_DOUBLE_EQ(without->m_floorLevelMarkers.GetAt(0)->z, 1.25);
  // The new floor-level label stands at the room's centre.
  EXPECT_NEAR(without->m_floorLevelMarkers.GetAt(0)->x, 12.0, 1e-9);
  EXPECT_NEAR(without->m_floorLevelMarkers.GetAt(0)->y, 1.0, 1e-9);
  EXPECT_DOUBLE_EQ(notChosen->m_floorLevelMarkers.GetAt(0)->z, 0.3);
  EXPECT_EQ(withMarkers->m_nState, 0);
  EXPECT_EQ(without->m_nState, 0);

  FloorMarkerUpdate shift;
  shift.choice = 1;
  // The level set before was 1.25, so the shift gives 1.25 - 0.25 = 1.0 for the markers and for
  // the room's own floor level.
  shift.zDiff = -0.25;
  choose();
  shell.dialogs.ExpectFloorMarkerUpdate(shift);
  view.UpdateFloorMarkersOfSelectedRooms();
  EXPECT_DOUBLE_EQ(withMarkers->m_floorLevelMarkers.GetAt(1)->z, 1.0);
  EXPECT_DOUBLE_EQ(without->m_floorLevelMarkers.GetAt(0)->z, 1.0);
  EXPECT_DOUBLE_EQ(withMarkers->m_pOwner->m_dFloorLevel, 1.0);

  // Cancel clears the choice.
  choose();
  // False stands for cancel. The entry still carries z = 1.25, so an update applied by mistake
  // would show as 1.25 instead of 1.0. Unlike OK with nothing typed, cancel also gives up the
  // choice of rooms.
  shell.dialogs.ExpectFloorMarkerUpdate(set, false);
  view.UpdateFloorMarkersOfSelectedRooms();
  EXPECT_EQ(without->m_nState, 0);
  EXPECT_DOUBLE_EQ(without->m_floorLevelMarkers.GetAt(0)->z, 1.0);
}

TEST_F(Markers, PlacingCommandsEnterTheEditModeAtTheirSteps) {
  Room(0);
  CursorAt(2, 1);
  struct Case {
    // The commands are held as member pointers so that one loop can run them all. Edit mode keeps
    // whatever step it finds, so each command has to set its own.
    void (CKOVView::*command)();
    int step;
  };
  for (const Case& c : {Case{&CKOVView::OnPlaceCeilingMarkers, kStepPlaceCeilingMarkers},
                        Case{&CKOVView::OnPlaceFloorMarkers, kStepPlaceFloorMarkers},
                        Case{&CKOVView::OnRoomMoveAttributes, kStepPlaceAttributes},
                        Case{&CKOVView::OnRoomMoveDetails, kStepPickMarkerRegion}}) {
    SCOPED_TRACE(c.step);
    (view.*c.command)();
    EXPECT_EQ(view.Mode(), kModeEdit);
    EXPECT_EQ(view.PromptStep(), c.step);
    // Escape ends the step, so the next case starts without the step of this one.
    view.OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_EQ(view.PromptStep(), kStepNone);
  }
}

TEST_F(Markers, PickMarkerRegionPutsTheLabelsAtTheCursor) {
  CRegion* region = Room(0);
  region->m_pOwner->m_dFloorLevel = 0.0;
  CursorAt(3, 1.5);
  view.OnRoomMoveDetails();
  view.PickMarkerRegion();
  EXPECT_EQ(region->m_nState, 6);
  ASSERT_FALSE(region->m_roomLabels.IsEmpty());
  // One pixel is 0.1 of a plan unit and the cursor is a window position, so the place is only good
  // to a pixel or two.
  EXPECT_NEAR(region->m_roomLabels.GetLast()->m_second.x, 3.0, 0.2);
  EXPECT_NEAR(region->m_roomLabels.GetLast()->m_second.y, 1.5, 0.2);
  ASSERT_EQ(region->m_floorLevelMarkers.GetSize(), 1);
  EXPECT_NEAR(region->m_floorLevelMarkers.GetAt(0)->y, 1.4, 0.2);
}

TEST_F(Markers, SelectRoomAndLinkedEndsOnLinksThatFormACycle) {
  CRegion* a = Room(0, "A");
  CRegion* b = Room(10, "B");
  CRegion* c = Room(20, "C");
  // The links are indexes into the document's rooms, in the order they were added: A leads to C, C
  // to B, and B back to A. A walk that did not notice rooms already visited would never end.
  a->m_pOwner->m_nLinkIndex = 2;
  b->m_pOwner->m_nLinkIndex = 0;
  c->m_pOwner->m_nLinkIndex = 1;
  view.SelectRoomAndLinked(a->m_pOwner, 1);
  for (const CRegion* r : {a, b, c}) {
    EXPECT_EQ(r->m_nState, 6);
    EXPECT_EQ(r->m_nSelected, 1);
  }
  // Starting from another room and with 0 instead of 1 clears all three, so the start within the
  // cycle makes no difference.
  view.SelectRoomAndLinked(b->m_pOwner, 0);
  for (const CRegion* r : {a, b, c}) EXPECT_EQ(r->m_nState, 0);
}

TEST_F(Markers, AddFloorMarkerOpensTheSelectRoomsPaneOnce) {
  Room(0);
  view.OnAddFloorMarker();
  EXPECT_EQ(view.Mode(), kModeFloorMarker);
  ASSERT_TRUE(view.SelectRoomsPaneVisible());
  EXPECT_EQ(view.m_panes.selectRooms->windowTitle().toStdString(), "Update Floor Marker");
  EXPECT_EQ(view.m_panes.selectRooms->m_nStartingStep, kStepFloorMarkerPick);
  // The mode is changed under the open pane. If the second command ran in full, it would put
  // kModeFloorMarker back, and the check below would see it.
  view.SetMode(kModeReady);
  // While the pane is open the command leaves everything as it is.
  view.OnAddFloorMarker();
  EXPECT_EQ(view.Mode(), kModeReady);
  view.m_panes.selectRooms->hide();
}

TEST_F(Markers, TheRoomsChosenForUpdateFloorMarkerGetTheLevel) {
  CRegion* region = Room(0);
  region->m_floorLevelMarkers.Add(1, 1, 0.0);
  view.OnAddFloorMarker();
  CSelectRoomsDlg* pane = view.m_panes.selectRooms.data();
  ASSERT_NE(pane, nullptr);
  pane->OnSelectAll();
  // The choice is left at its default, which the view takes as setting the level to z.
  FloorMarkerUpdate set;
  set.z = 1.25;
  shell.dialogs.ExpectFloorMarkerUpdate(set);
  pane->accept();
  // No event loop runs in the test, so work that accept() has posted would stay in the queue; it
  // is delivered here, before the results are checked.
  QCoreApplication::sendPostedEvents();
  EXPECT_DOUBLE_EQ(region->m_floorLevelMarkers.GetAt(0)->z, 1.25);
  EXPECT_DOUBLE_EQ(region->m_pOwner->m_dFloorLevel, 1.25);
  EXPECT_EQ(region->m_nState, 0);
  EXPECT_EQ(view.Mode(), kModeReady);
}

TEST_F(Markers, TheFloorsCommandRunsTheFloorsDialog) {
  // The scripted dialog is the only check made here: the command has nothing else to show for
  // itself.
  shell.dialogs.ExpectFloors();
  view.OnFloors();
}

}  // namespace
