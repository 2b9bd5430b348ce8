// Starting rooms (at a typed point, at the control station, from a beam, from a tile), going on
// with an existing room from either end, and walkthrough paths.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "model/Station.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"
#include "view/StartRoomDialogs.h"

namespace {

constexpr char kSystemFailed[] =
    "The system has failed.  Try saving your work with a *different* filename, then restarting the program";

// Scripted boxes and prompts stand in for the user, and the shell records what each box opened
// with. The view is declared last because it points to the document and the shell, which must
// outlive it.
class StartRoom : public ::testing::Test {
 protected:
  StartRoom() {
    view.resize(400, 300);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
  }

  // The window point of a plan point (scale 10, no pan, window 400 x 300).
  void CursorAt(double x, double y) {
    CPrecisionPoint p(x, y, 0);
    ScreenPoint s;
    view.WorldToScreen(p, s);
    // The cursor is written straight into the view's navigation state, so no mouse event runs and
    // nothing else in the view changes.
    view.m_nav.cursor = s;
  }

  void Key(int key) { view.OnKeyDown(key, 1, 0); }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

// Checks what each way of starting a room must leave behind: one vertex at the start point, a
// current region owned by the last room, and that room's index in the first excluded slot. The
// ASSERT lines leave only this helper, so the calling test goes on after a failure here.
void ExpectCapturingAt(const CKOVView& view, const CKOVDoc& doc, double x, double y) {
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(view.PromptStep(), kStepPlaceWalls);
  const CRegion* region = view.m_regions.current;
  // The checks below follow this pointer, so a null region has to end the helper here.
  ASSERT_NE(region, nullptr);
  ASSERT_EQ(region->m_vertices.GetSize(), 1);
  EXPECT_DOUBLE_EQ(region->m_vertices.GetAt(0)->x, x);
  EXPECT_DOUBLE_EQ(region->m_vertices.GetAt(0)->y, y);
  ASSERT_FALSE(doc.m_rooms.IsEmpty());
  EXPECT_EQ(region->m_pOwner, doc.m_rooms.GetLast());
  EXPECT_EQ(doc.m_nExcludedRooms[0], doc.m_rooms.GetSize() - 1);
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace

TEST_F(StartRoom, ATypedPointSnapsToTheGridAndAddsTheOffsets) {
  doc.m_bGridSnap = 1;
  doc.m_dMajorGrid = 5.0;
  // With a grid of 5, 7.4 is 1.48 steps and snaps to 5, while -7.6 is -1.52 steps and snaps to
  // -10.
  CursorAt(7.4, -7.6);
  RoomPropertiesEntry properties;
  properties.roomName = "Hall";
  properties.floorCover = "Carpet";
  properties.floor = "Level 1";
  // The level is typed with its unit; the room must store the plain number 12.5.
  properties.floorLevel = "12.5m";
  properties.falseCeiling = "2.4";
  // The box answers with the snapped point and offsets of 1 and 2, so the room starts at (5 + 1,
  // -10 + 2) = (6, -8).
  shell.dialogs.ExpectCoordinate({5.0, -10.0, 1.0, 2.0, {}}).ExpectRoomProperties(properties);
  // The drawing has no floors yet, so "Level 1" brings up the question, and the yes is what adds
  // it to the floor list.
  prompts.Expect("The floor 'Level 1' does not exist.  Do you want to add it?", PromptResult::yes);

  view.OnAddNewArbitrary();

  ASSERT_EQ(shell.dialogs.coordinateBoxes.size(), 1u);
  // The box must open with the snapped point, not with the raw cursor position.
  EXPECT_DOUBLE_EQ(shell.dialogs.coordinateBoxes[0].x, 5.0);
  EXPECT_DOUBLE_EQ(shell.dialogs.coordinateBoxes[0].y, -10.0);
  // The box opens on the floor "AUTO".
  ASSERT_EQ(shell.dialogs.roomPropertiesBoxes.size(), 1u);
  EXPECT_EQ(shell.dialogs.roomPropertiesBoxes[0].floor, "AUTO");
  ExpectCapturingAt(view, doc, 6.0, -8.0);
  EXPECT_EQ(shell.promptText, "Place walls\r\n<CTRL X> to END\r\n<ESC> to abandon");
  const CRoom* room = doc.m_rooms.GetLast();
  EXPECT_EQ(room->m_strName, "Hall");
  EXPECT_EQ(room->m_strFloorCovering, "Carpet");
  EXPECT_EQ(room->m_strFloor, "Level 1");
  ASSERT_EQ(doc.m_floors.GetSize(), 1);
  EXPECT_EQ(doc.m_floors.GetAt(0)->m_strName, "Level 1");
  EXPECT_DOUBLE_EQ(room->m_dFloorLevel, 12.5);
  // No ceiling height was typed, so it stays unset and the region gets no ceiling marker. The
  // floor level and the false ceiling were typed, and each gives one marker.
  EXPECT_DOUBLE_EQ(room->m_dCeilingHeight, kUnsetHeight);
  EXPECT_DOUBLE_EQ(room->m_dFalseCeilingHeight, 2.4);
  const CRegion* region = room->FirstRegion();
  ASSERT_EQ(region->m_floorLevelMarkers.GetSize(), 1);
  EXPECT_DOUBLE_EQ(region->m_floorLevelMarkers.GetAt(0)->z, 12.5);
  EXPECT_TRUE(region->m_ceilingMarkers.IsEmpty());
  EXPECT_EQ(region->m_falseCeilingMarkers.GetSize(), 1);
  EXPECT_DOUBLE_EQ(room->m_labelPoint.x, 6.0);
  // The wall layer is chosen again, whatever the box's answer.
  EXPECT_EQ(shell.layerSelections.back(), "WALLS");
}

// Each case stops the command one stage later than the one before: at the first box, at the second
// box, at the floor check and at the question about a new floor.
TEST_F(StartRoom, NoRoomIsMadeWhenABoxOrAQuestionSaysNo) {
  struct Case {
    const char* what;
    bool coordinateOk;
    bool propertiesOk;
    std::string floor;
    const char* message;  // null: none
    PromptResult answer;
  };
  const Case cases[] = {
      {"coordinate box cancelled", false, true, "AUTO", nullptr, PromptResult::ok},
      {"properties cancelled", true, false, "AUTO", nullptr, PromptResult::ok},
      {"no floor", true, true, "", "You need to specify a floor name", PromptResult::ok},
      {"new floor refused", true, true, "Roof", "The floor 'Roof' does not exist.  Do you want to add it?",
       PromptResult::no},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoomPropertiesEntry properties;
    properties.floor = c.floor;
    shell.dialogs.ExpectCoordinate({1, 1, 0, 0, {}}, c.coordinateOk);
    // A cancelled coordinate box ends the command, so the properties box is scripted only when the
    // first box is accepted.
    if (c.coordinateOk) shell.dialogs.ExpectRoomProperties(properties, c.propertiesOk);
    if (c.message != nullptr) prompts.Expect(c.message, c.answer);
    view.OnAddNewArbitrary();
    EXPECT_TRUE(doc.m_rooms.IsEmpty());
    // A refused floor must not stay in the list either; otherwise the drawing would keep a floor
    // that no room uses.
    EXPECT_TRUE(doc.m_floors.IsEmpty());
    EXPECT_EQ(view.Mode(), kModeReady);
    EXPECT_EQ(view.m_regions.current, nullptr);
  }
}

TEST_F(StartRoom, WithoutTheRoomDialogTheRoomGoesOnFloorAuto) {
  // With the room dialog switched off, the missing floor "AUTO" is added without a question, so no
  // prompt is scripted.
  shell.settings.m_NoRoomDialog = 1;
  shell.dialogs.ExpectCoordinate({2, 3, 0, 0, {}});
  view.OnAddNewArbitrary();
  ExpectCapturingAt(view, doc, 2.0, 3.0);
  EXPECT_EQ(doc.m_rooms.GetLast()->m_strFloor, "AUTO");
  ASSERT_EQ(doc.m_floors.GetSize(), 1);
  EXPECT_EQ(doc.m_floors.GetAt(0)->m_strName, "AUTO");
  EXPECT_TRUE(shell.dialogs.roomPropertiesBoxes.empty());
}

TEST_F(StartRoom, AtTheActiveStationOrAtTheOrigin) {
  shell.settings.m_NoRoomDialog = 1;
  prompts.Expect("There is currently no active control point, defaulting to origin.");
  // Without an active station the box still opens, at the origin. Cancelling it shows that the
  // message alone makes no room.
  shell.dialogs.ExpectCoordinate({0, 0, 0, 0, {}}, false);
  view.OnRoomFromControlStation();
  ASSERT_EQ(shell.dialogs.coordinateBoxes.size(), 1u);
  EXPECT_DOUBLE_EQ(shell.dialogs.coordinateBoxes[0].x, 0.0);
  EXPECT_TRUE(doc.m_rooms.IsEmpty());

  auto station = std::make_unique<CStation>();
  station->m_strName = "STN1";
  station->m_position = CPrecisionPoint(3, 4, 1);
  doc.m_stations.Add(std::move(station));
  // The active station is found by its name, so this text must equal the m_strName given above.
  doc.m_strSetupStation = "STN1";
  // The box's offsets belong to a typed point: a station start leaves them out.
  shell.dialogs.ExpectCoordinate({3, 4, 10, 10, {}});
  view.OnRoomFromControlStation();
  // The shell keeps adding to its list of boxes, so this second command's box is at index 1.
  EXPECT_DOUBLE_EQ(shell.dialogs.coordinateBoxes[1].x, 3.0);
  EXPECT_DOUBLE_EQ(shell.dialogs.coordinateBoxes[1].y, 4.0);
  ExpectCapturingAt(view, doc, 3.0, 4.0);
}

// The last argument of 1 asks for the last room to be used again. With no room in the drawing
// there is nothing to reuse, and the call is refused without changing the mode.
TEST_F(StartRoom, ReusingTheLastRoomAddsARegionWithoutAsking) {
  prompts.Expect(kSystemFailed);
  view.StartRoom(1, 1, 0, 1);
  EXPECT_TRUE(doc.m_rooms.IsEmpty());
  EXPECT_EQ(view.Mode(), kModeReady);

  CRoom* path = AddEmptyRoom(doc, "AUTO");
  // The new region takes its height from the room: this 2.6 is why it gets one ceiling marker
  // below.
  path->m_dCeilingHeight = 2.6;
  view.StartRoom(4, 5, 0, 1);
  ASSERT_EQ(doc.m_rooms.GetSize(), 1);
  ASSERT_EQ(path->m_regions.GetSize(), 1);
  EXPECT_EQ(view.m_regions.current, path->FirstRegion());
  EXPECT_EQ(path->FirstRegion()->m_ceilingMarkers.GetSize(), 1);
  ExpectCapturingAt(view, doc, 4.0, 5.0);
}

TEST_F(StartRoom, ABeamOutlineBecomesAClosedRoom) {
  // A beam's layer has to exist in the drawing, as the refusal at the end of this test shows, so
  // layer 0 is added first.
  doc.m_layers.Add(std::make_unique<CCategory>(0, "0", 7));
  CRegion* owner = AddRoom(doc, {{0, 0}, {0, 3}, {4, 3}, {4, 0}, {0, 0}});
  auto made = std::make_unique<CBeam>(owner);
  made->m_nStartVertex = 4;
  made->m_nStartWall = 4;
  made->m_dStartDistance = 1.0;
  made->m_dWidth = 0.5;
  auto end = std::make_unique<CBeamEnd>();
  end->m_pRegion = owner;
  end->m_nEndVertex = 1;
  end->m_nEndWall = 2;
  end->m_dEndDistance = 1.0;
  // The region takes over the beam and hands back a plain pointer, which the test uses from here
  // on. The same goes for the beam end below.
  CBeam* beam = owner->m_beams.AddBeam(std::move(made));
  CBeamEnd* e = owner->m_beamEnds.AddBeamEnd(std::move(end));
  // The beam and its end point to each other, so both links are set once both have their owner.
  beam->SetBeamEnd(e);
  e->SetBeam(beam);

  view.RoomFromBeam(*beam);

  ASSERT_EQ(doc.m_rooms.GetSize(), 2);
  const CRoom* room = doc.m_rooms.GetLast();
  const CRegion* region = room->FirstRegion();
  // The four corners of the beam plus the first one repeated make five vertices, which is why
  // vertex 0 must equal vertex 4.
  ASSERT_EQ(region->m_vertices.GetSize(), 5);
  EXPECT_TRUE(region->m_vertices.GetAt(0)->IsEqual(*region->m_vertices.GetAt(4)));
  EXPECT_EQ(region->m_nState, 7);
  EXPECT_EQ(region->m_nBeamLink, 1);
  EXPECT_EQ(region->m_strNote, beam->m_strLabel);
  // The label is the owner's id followed directly by the beam's number: id 12 and number 3 would
  // give "123". The new region carries the same text as its note, which ties the two together.
  EXPECT_EQ(beam->m_strLabel, std::to_string(owner->m_nId) + std::to_string(beam->m_nNumber));
  EXPECT_EQ(beam->m_pLinkedRoom, room);
  EXPECT_EQ(beam->m_nLinked, 1);
  EXPECT_EQ(beam->m_nLinkEndVertex, 3);
  // Built whole and not made current.
  EXPECT_EQ(view.m_regions.current, nullptr);

  // A beam on a layer the drawing lacks is refused before anything is made.
  beam->m_nLayerId = 42;
  prompts.Expect(kSystemFailed);
  view.RoomFromBeam(*beam);
  EXPECT_EQ(doc.m_rooms.GetSize(), 2);
}

TEST_F(StartRoom, ATileBecomesARoomHangingOnTheGridRoom) {
  // The id 6 is the layer the tile below is made on.
  doc.m_layers.Add(std::make_unique<CCategory>(6, "GRID", 4));
  CRegion* source = AddRoom(doc, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
  CPrecisionPointArray outline;
  for (const auto& [x, y] : Outline{{0, 0}, {0, 2}, {2, 2}, {2, 0}})
    outline.Add(std::make_unique<CPrecisionPoint>(x, y, 0));
  Tile tile(outline, 6, &doc.m_layers);
  // The returned number is the id of the new region, not the index of its room.
  const int id = view.RoomFromGrid(tile, *source);
  ASSERT_EQ(doc.m_rooms.GetSize(), 2);
  const CRegion* made = doc.m_rooms.GetLast()->FirstRegion();
  EXPECT_EQ(made->m_nId, id);
  EXPECT_EQ(made->m_nGridRegion, 1);
  EXPECT_EQ(made->m_nSourceRegionId, source->m_nId);
  // The source room is the first in the drawing, so the link holds its index, 0, while
  // m_nSourceRegionId holds a region id.
  EXPECT_EQ(doc.m_rooms.GetLast()->m_nLinkIndex, 0);
  // The tile's outline does not repeat its first point, and the region keeps it that way with four
  // vertices.
  EXPECT_EQ(made->m_vertices.GetSize(), 4);
  EXPECT_EQ(view.m_regions.current, nullptr);
}

TEST_F(StartRoom, ContinuingARoomFromEitherEnd) {
  // An open outline of six vertices, so its ends are 0 and 5 and the vertices 1 to 4 are not valid
  // places to go on from.
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 3}, {2, 3}, {4, 3}, {4, 1}, {4, 0}});
  view.SetCurrentRegion(region);
  view.SetMode(kModeAddingRoom);
  view.SetPrompt(kStepContinueRoom);
  region->m_nSelectedItem = 0;

  // The arrow keys jump between the two ends and wrap round: right from 0 gives 5, right again
  // gives 0, and left from 0 gives 5.
  Key(VK_RIGHT);
  EXPECT_EQ(region->m_nSelectedItem, 5);
  Key(VK_RIGHT);
  EXPECT_EQ(region->m_nSelectedItem, 0);
  Key(VK_LEFT);
  EXPECT_EQ(region->m_nSelectedItem, 5);

  // Any other vertex is not an end: the step stays.
  region->m_nSelectedItem = 2;
  prompts.Expect(kSystemFailed);
  Key(VK_RETURN);
  EXPECT_EQ(view.PromptStep(), kStepContinueRoom);

  struct Case {
    int selected;
    int step;
  };
  // From vertex 5 the new walls go after the last vertex; from vertex 0 they go before the first.
  // The end picked therefore decides the capture step.
  for (const Case& c : {Case{5, kStepPlaceWalls}, Case{0, kStepPlaceWallsBefore}}) {
    SCOPED_TRACE(c.selected);
    // The Return of the previous case has moved the step on, so it is set back before the next end
    // is tried.
    view.SetPrompt(kStepContinueRoom);
    region->m_nSelectedItem = c.selected;
    Key(VK_RETURN);
    EXPECT_EQ(view.Mode(), kModeAddingRoom);
    EXPECT_EQ(view.PromptStep(), c.step);
    EXPECT_EQ(view.m_regions.current, region);
    // The picked vertex is used up when capture starts, so the selection goes back to -1.
    EXPECT_EQ(region->m_nSelectedItem, -1);
    EXPECT_EQ(region->m_nCurrent, 0);
  }

  view.SetPrompt(kStepContinueRoom);
  Key(VK_ESCAPE);
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_EQ(view.PromptStep(), kStepNone);
}

TEST_F(StartRoom, APathFromTheMiddleOfASideIsMeasuredAndAbandoned) {
  CRegion* region = AddRoom(doc, {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}, "AUTO");
  doc.m_floors.Add(std::make_unique<CFloor>("AUTO"));
  view.m_capture.captureIndex = 0;  // measured from the first room
  view.SetCurrentRegion(region);
  view.SetMode(kModeAddingPath);
  EXPECT_EQ(view.PromptStep(), kStepPathCorner);
  // Item 2 is the corner (4, 2), and the spare flag of 1 moves the start to the middle of the side
  // from there to (0, 2), which is (2, 2).
  region->m_nSelectedItem = 2;
  region->m_nSpare = 1;

  Key(VK_RETURN);

  EXPECT_EQ(view.Mode(), kModeAddingPath);
  EXPECT_EQ(view.PromptStep(), kStepPlacePath);
  ASSERT_EQ(doc.m_rooms.GetSize(), 2);
  CRoom* path = doc.m_rooms.GetLast();
  EXPECT_EQ(path->m_nLinkIndex, 0);
  EXPECT_EQ(path->m_strFloor, "AUTO");
  // The capture index is used up by the start and reset to -1; the path room keeps the link to
  // room 0.
  EXPECT_EQ(view.m_capture.captureIndex, -1);
  ASSERT_EQ(path->m_path.GetSize(), 1);
  EXPECT_DOUBLE_EQ(path->m_path.GetAt(0)->x, 2.0);
  EXPECT_DOUBLE_EQ(path->m_path.GetAt(0)->y, 2.0);
  EXPECT_EQ(region->m_nSpare, 0);

  // A typed length goes along the current bearing from the last path point.
  view.m_capture.bearing = 90.0;
  shell.entryText = "3";
  Key(VK_RETURN);
  ASSERT_EQ(path->m_path.GetSize(), 2);
  EXPECT_DOUBLE_EQ(path->m_path.GetAt(1)->x, 5.0);
  EXPECT_DOUBLE_EQ(path->m_path.GetAt(1)->y, 2.0);
  // The capture point moves along with the path, ready for the next length to be measured from it.
  EXPECT_DOUBLE_EQ(view.m_capture.capturePoint->x, 5.0);
  // Nothing typed: no length, no point.
  shell.entryText = "";
  Key(VK_RETURN);
  EXPECT_EQ(path->m_path.GetSize(), 2);

  // Esc abandons the path room without a question.
  Key(VK_ESCAPE);
  // Only the path room goes; the room it started from stays.
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(view.Mode(), kModeReady);
}

TEST_F(StartRoom, APathStartAsksForANewFloorAndStopsWhenRefused) {
  CRegion* region = AddRoom(doc, {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}});
  // With this setting at 0 the properties box opens when the path starts, before any point is
  // placed.
  shell.settings.m_PathThenRoomDlg = 0;
  view.SetCurrentRegion(region);
  view.SetMode(kModeAddingPath);
  region->m_nSelectedItem = 1;
  RoomPropertiesEntry properties;
  properties.floor = "Basement";
  shell.dialogs.ExpectRoomProperties(properties);
  prompts.Expect("The floor 'Basement' does not exist.  Do you want to add it?", PromptResult::no);
  Key(VK_RETURN);
  // The refusal comes before the path room is made, so the drawing still has its one room, and the
  // view leaves the path mode.
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(view.Mode(), kModeReady);
  // The box opens with no floor chosen for a path.
  ASSERT_EQ(shell.dialogs.roomPropertiesBoxes.size(), 1u);
  EXPECT_EQ(shell.dialogs.roomPropertiesBoxes[0].floor, "");
}

TEST(StartRoomDialogs, TheCoordinateBoxShowsMillimetresAndKeepsFullPrecisionUnlessAValueChanges) {
  CControlPoint box;
  box.m_dX = 12.34567;
  box.m_dY = -1.2345;
  // Passing true fills the fields from the members and false reads them back. The fields show
  // three decimals, so 12.34567 appears as 12.345, where rounding would give 12.346.
  box.DoDataExchange(true);
  // Cut toward zero, not rounded.
  EXPECT_EQ(box.Field(CControlPoint::IDC_X)->text(), "12.345");
  EXPECT_EQ(box.Field(CControlPoint::IDC_Y)->text(), "-1.234");
  box.Field(CControlPoint::IDC_Y_OFFSET)->setText("2");
  // Only the Y offset was edited. X and Y still hold the text that was shown, so their members
  // keep the digits the fields cut off.
  box.DoDataExchange(false);
  EXPECT_DOUBLE_EQ(box.m_dX, 12.34567);
  EXPECT_DOUBLE_EQ(box.m_dY, -1.2345);
  EXPECT_DOUBLE_EQ(box.m_dYOffset, 2.0);
  // Typing the value as shown is no change; another value is.
  box.Field(CControlPoint::IDC_X)->setText("12.345");
  box.Field(CControlPoint::IDC_Y)->setText("-1.235");
  box.DoDataExchange(false);
  EXPECT_DOUBLE_EQ(box.m_dX, 12.34567);
  EXPECT_DOUBLE_EQ(box.m_dY, -1.235);

  // "&Measure" and the key M fill X and Y; when nothing is measured the key is typed.
  int measured = 0;
  // The first call succeeds and the second reports that nothing was measured, so one callback
  // covers both outcomes.
  box.m_measure = [&measured](double& x, double& y) {
    if (++measured == 2) return false;
    x = 101.23456;
    y = 7.0;
    return true;
  };
  box.Field(CControlPoint::IDC_X)->setText("");
  QTest::mouseClick(FindControl(&box, CControlPoint::IDC_MEASURE), Qt::LeftButton);
  EXPECT_EQ(box.Field(CControlPoint::IDC_X)->text(), "101.234");
  box.Field(CControlPoint::IDC_Y)->setFocus();
  box.Field(CControlPoint::IDC_Y)->clear();
  // This is the second measurement, the one that fails, and it must leave X alone.
  QTest::keyClick(&box, Qt::Key_M);
  EXPECT_EQ(measured, 2);
  box.DoDataExchange(false);
  // A measured value also keeps its full precision: the field shows 101.234, but the member gets
  // 101.23456.
  EXPECT_DOUBLE_EQ(box.m_dX, 101.23456);

  CRoomProperties1Dlg properties;
  properties.m_values.roomName = "Hall";
  properties.m_values.floor = "AUTO";
  properties.DoDataExchange(true);
  // The name is typed into the box's edit line, so it does not have to be one of the names on
  // offer.
  properties.RoomNameBox()->setEditText("Kitchen");
  properties.DoDataExchange(false);
  EXPECT_EQ(properties.m_values.roomName, "Kitchen");
  // The floor is carried for room capture though never shown.
  EXPECT_EQ(properties.m_values.floor, "AUTO");
}

TEST_F(StartRoom, ContinueRoomOpensAClosedRoomOnlyWhenAskedAndPicksItsLastVertex) {
  struct Case {
    const char* name;
    int closed;
    PromptResult answer;  // to "This region is closed..." (asked only of a closed region)
    bool continues;
  };
  const Case cases[] = {
      {"open room", 0, PromptResult::ok, true},
      {"closed room opened", 1, PromptResult::yes, true},
      {"closed room kept closed", 1, PromptResult::no, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.m_rooms.DeleteAllElements();
    // The rooms of the previous case are gone, so the view's pointers into them must be cleared
    // before it is used again.
    view.m_regions = {};
    view.StoreModeDirectly(kModeReady);
    view.StorePromptDirectly(0);
    CRegion* region = AddRoom(doc, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
    region->m_nClosed = c.closed;
    // (2, 2) is inside the 4 by 4 square, so the command finds this region under the cursor.
    CursorAt(2, 2);
    if (c.closed != 0)
      prompts.Expect("This region is closed.  It must be opened in order to continue from it.  Do this now?", c.answer);
    view.OnContinueExistingRoom();
    // The region becomes current even when the user declines to open it; only the mode and the
    // closed flag show the refusal.
    EXPECT_EQ(view.m_regions.current, region);
    if (!c.continues) {
      EXPECT_EQ(view.Mode(), kModeReady);
      EXPECT_EQ(region->m_nClosed, 1);
      continue;
    }
    EXPECT_EQ(view.Mode(), kModeAddingRoom);
    EXPECT_EQ(view.PromptStep(), kStepContinueRoom);
    EXPECT_EQ(region->m_nClosed, 0);
    // The outline has five vertices, so the last one, index 4, is offered first as the place to go
    // on from.
    EXPECT_EQ(region->m_nSelectedItem, 4);
    EXPECT_EQ(region->m_nState, 3);
  }
}

// Each case adds two walls to four captured vertices, giving six, and then abandons. The outline,
// the wall count and the closed flag must all be as they were before the room was continued.
TEST_F(StartRoom, AbandoningAContinuedRoomTakesAwayOnlyTheWallsAddedSinceItWasContinued) {
  struct Case {
    const char* name;
    int closed;    // the room before it was continued (a closed room is opened first)
    int endKey;    // VK_RIGHT picks the first vertex to go on before, none the last
    int lastStep;  // the capture step the walls were added at
  };
  const Case cases[] = {
      {"after the last vertex", 0, 0, kStepPlaceWalls},
      {"before the first vertex", 0, VK_RIGHT, kStepPlaceWallsBefore},
      {"a closed room opened to continue it", 1, 0, kStepPlaceWalls},
  };
  const Outline captured{{0, 0}, {0, 4}, {4, 4}, {4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.m_rooms.DeleteAllElements();
    view.m_regions = {};
    view.SetMode(kModeReady);
    CRegion* region = AddRoom(doc, captured);
    region->m_nClosed = c.closed;
    CursorAt(2, 2);
    if (c.closed != 0)
      prompts.Expect("This region is closed.  It must be opened in order to continue from it.  Do this now?",
                     PromptResult::yes);
    view.OnContinueExistingRoom();
    if (c.endKey != 0) Key(c.endKey);
    Key(VK_RETURN);
    ASSERT_EQ(view.PromptStep(), c.lastStep);
    for (int wall = 0; wall < 2; ++wall) {
      // The length is typed again before each Return, so both walls have one.
      shell.entryText = "2";
      Key(VK_RETURN);
    }
    ASSERT_EQ(region->m_vertices.GetSize(), 6);

    prompts.Expect("Abandon room?", PromptResult::yes);
    Key(VK_ESCAPE);

    EXPECT_EQ(view.Mode(), kModeReady);
    ASSERT_EQ(doc.m_rooms.GetSize(), 1);
    // The region must be the same object as before, not a rebuilt copy, so pointers held elsewhere
    // stay good.
    ASSERT_EQ(doc.m_rooms.GetAt(0)->FirstRegion(), region);
    ExpectVertices(*region, captured);
    EXPECT_EQ(region->m_walls.GetSize(), 4);
    EXPECT_EQ(region->m_nClosed, c.closed);
  }

  // A room started anew is abandoned whole.
  shell.settings.m_NoRoomDialog = 1;
  // The last argument of 0 asks for a new room, so abandoning it takes the count from 2 back to 1
  // instead of trimming walls.
  view.StartRoom(10, 10, 0, 0);
  ASSERT_EQ(doc.m_rooms.GetSize(), 2);
  shell.entryText = "2";
  Key(VK_RETURN);
  prompts.Expect("Abandon room?", PromptResult::yes);
  Key(VK_ESCAPE);
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
}

TEST_F(StartRoom, CtrlXStartsTheRoomWhereThePathEndsWhereverTheMouseIs) {
  AddRoom(doc, {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}, "AUTO");
  auto room = std::make_unique<CRoom>(&doc);
  room->m_strFloor = "AUTO";
  for (const auto& [x, y] : Outline{{2, 2}, {2, 5}, {7, 5}}) room->m_path.Add(x, y);
  // The pointer is taken before the room is moved into the document, because `room` is empty after
  // the move.
  CRoom* pathRoom = room.get();
  doc.m_rooms.Add(std::move(room));
  view.SetMode(kModeAddingPath);
  // The step is set after the mode because entering the path mode puts the view at the corner
  // step.
  view.SetPrompt(kStepPlacePath);
  shell.settings.m_NoRoomDialog = 1;
  // The cursor is far from the path's last point (7, 5), so a start at the mouse would show up at
  // once.
  CursorAt(-12, 9);

  view.OnEndRoomAtStartOfRoom();

  // The region goes into the path's own room, so no further room is made for it.
  ASSERT_EQ(pathRoom->m_regions.GetSize(), 1);
  EXPECT_EQ(view.m_regions.current, pathRoom->FirstRegion());
  ExpectCapturingAt(view, doc, 7.0, 5.0);
}
