// Starting rooms (at a point, from a station, from a beam, from a tile grid), continuing them,
// and walkthrough paths: the key handlers of the adding-room and adding-path modes.

#include <cstdlib>
#include <memory>

#include "model/GridManager.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/CommandRegistry.h"
#include "platform/gui/ProgramText.h"
#include "ui/Units.h"
#include "view/KOVView.h"
#include "view/LaserMeterLink.h"
#include "view/ModalDialogs.h"

namespace {

// Shown where the state or the input does not fit the step asked for: no room in the list to
// extend, a first vertex that is refused, a beam whose layer the drawing lacks.
constexpr char kSystemFailed[] =
    "The system has failed.  Try saving your work with a *different* filename, then restarting the program";
// How long a measurement on the path waits for the reader thread to let go of the meter.
constexpr int kReaderStopTimeoutMs = 1000;

// A height typed in the room properties box: its leading number, unset when the text is empty.
double HeightFromText(const std::string& text) {
  // An empty text and a typed zero differ: "" gives kUnsetHeight and so no marker in StartRoom,
  // while "0" gives a real height of 0.0 that gets one. strtod stops at the first character that
  // is not part of the number, so "2.5 m" gives 2.5.
  if (text.empty()) return kUnsetHeight;
  return std::strtod(text.c_str(), nullptr);
}

// A height marker made when a room starts: only its height is known, its label goes later.
std::unique_ptr<CPrecisionPoint> HeightMarker(double height) {
  return std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, height);
}

// Both room starters ask this before adding a floor, which keeps a second floor of the same name
// out of m_floors.
bool HasFloor(const CKOVDoc& doc, const std::string& name) {
  for (const CFloor* floor : doc.m_floors)
    if (floor->m_strName == name) return true;
  return false;
}

std::string FloorQuestion(const std::string& name) {
  return FormatC("The floor '%s' does not exist.  Do you want to add it?", name.c_str());
}

// Every room's outline loses its selection and its symbols their grips.
void UnselectFirstRegions(CKOVDoc& doc) {
  // Rooms made by OnKeyDown_PathStart hold a path and no region, so a null first region is an
  // ordinary case here and the room is passed over.
  for (CRoom* room : doc.m_rooms) {
    CRegion* region = room->FirstRegion();
    if (region == nullptr) continue;
    region->m_nSelectedItem = -1;
    region->m_nCurrent = 0;
    region->m_nSecondIndex = -1;
    region->m_nState = kRegionStateNone;
    for (CPlacedSymbol* symbol : region->m_placedSymbols) symbol->m_nSelectedGrip = -1;
  }
}

}  // namespace

// --- Starting a room ------------------------------------------------------------------------

void CKOVView::StartRoom(double x, double y, double z, int reuse) {
  // With reuse 1 the new region goes into the last room of the list and no box is shown; any other
  // value makes a new room from the properties box. Either way the region starts with the one
  // vertex (x, y, z) and becomes the current one, ready for walls.
  if (m_pDoc == nullptr) return;
  CKOVDoc& doc = *m_pDoc;
  std::unique_ptr<CRoom> made;
  CRoom* room = nullptr;
  if (reuse == 1) {
    if (doc.m_rooms.IsEmpty()) {
      ShowMessage(kSystemFailed);
      return;
    }
    room = doc.m_rooms.GetLast();
  } else {
    // The new room belongs to this function until it is added to the document further down. Each
    // return before that point drops it, so a cancelled box or a missing floor name leaves the
    // room list as it was.
    made = std::make_unique<CRoom>(&doc);
    RoomPropertiesEntry entry;
    entry.exclude = made->m_bExcludeFromStatistics;
    entry.floor = "AUTO";
    // With the box switched off, the entry keeps the values set above: the floor is "AUTO", and if
    // the document lacks it, it is added below without a question.
    const bool skipDialog = AppSettings().m_NoRoomDialog != 0;
    if (!skipDialog && !Shell().Dialogs().EditRoomProperties(entry)) return;
    made->m_bExcludeFromStatistics = entry.exclude;
    if (entry.floor.empty()) {
      ShowMessage("You need to specify a floor name");
      return;
    }
    if (!HasFloor(doc, entry.floor)) {
      if (!skipDialog &&
          ShowMessage(FloorQuestion(entry.floor), PromptButtons::yesNo, PromptResult::yes) != PromptResult::yes)
        return;
      doc.m_floors.Add(std::make_unique<CFloor>(entry.floor));
    }
    made->m_strFloor = entry.floor;
    made->m_strName = entry.roomName;
    made->m_strFloorCovering = entry.floorCover;
    made->m_strNotes = entry.notes;
    made->m_dFloorLevel = HeightFromText(entry.floorLevel);
    made->m_dCeilingHeight = HeightFromText(entry.structuralCeiling);
    made->m_dFalseCeilingHeight = HeightFromText(entry.falseCeiling);
    m_capture.captureIndex = -1;
    room = made.get();
  }

  // The region is built apart and handed over after its first vertex is accepted, so a refused
  // point leaves no empty region in the room. It keeps a pointer to the room, which stays good
  // when the room moves into the document's list, since moving a unique_ptr does not move the
  // object.
  auto region = std::make_unique<CRegion>(room);
  if (room->m_dFloorLevel != kUnsetHeight) region->m_floorLevelMarkers.Add(HeightMarker(room->m_dFloorLevel));
  if (room->m_dCeilingHeight != kUnsetHeight) region->m_ceilingMarkers.Add(HeightMarker(room->m_dCeilingHeight));
  if (room->m_dFalseCeilingHeight != kUnsetHeight)
    region->m_falseCeilingMarkers.Add(HeightMarker(room->m_dFalseCeilingHeight));
  // A point that is not a number would make a room no one can draw or close.
  if (!region->AddVertex(x, y, z)) {
    ShowMessage(kSystemFailed);
    return;
  }
  // The returned pointer is kept because the local one is empty after the move.
  CRegion* added = room->m_regions.AddRegion(std::move(region));
  // A reused room is in the list already; adding it here is for the new one alone.
  if (made) doc.m_rooms.Add(std::move(made));
  m_capture.continuedRegionId = -1;  // a new walk: abandoning it takes the new room

  room->m_labelPoint = CPrecisionPoint(x, y, z);
  doc.SetModifiedFlag();
  SetMode(kModeAddingRoom);
  // The old current region must be saved before it is replaced. The order of these two lines is
  // what lets the view still reach the region the user was on before.
  m_regions.previous = m_regions.current;
  m_regions.current = added;
  // The room being drawn is last in the list whether it was made or reused, so its place is the
  // size less one: with four rooms, 3. DeleteRoom resets this place to -1, because a deletion
  // shifts the list.
  doc.m_nExcludedRooms[0] = doc.m_rooms.GetSize() - 1;
  ShowSelectionAndRedrawRegion();
}

void CKOVView::OnAddNewArbitrary() {
  CPrecisionPoint point;
  ScreenToWorld(m_nav.cursor, point);
  // The snap is applied before the box opens, so the user sees the snapped point and can still
  // type one that lies off the grid.
  if (m_pDoc != nullptr && m_pDoc->m_bGridSnap != 0) {
    point.x = SnapToSpacing(point.x, m_pDoc->m_dMajorGrid);
    point.y = SnapToSpacing(point.y, m_pDoc->m_dMajorGrid);
  }
  CoordinateEntry entry;
  entry.x = point.x;
  entry.y = point.y;
  entry.measure = [this](double& x, double& y) { return MeasureControlPoint(x, y); };
  // The offsets are added after the snap and the box, so the room may start off the grid: a point
  // at x 10 with an offset of 0.25 starts at 10.25.
  if (Shell().Dialogs().EnterCoordinate(entry)) StartRoom(entry.x + entry.offsetX, entry.y + entry.offsetY, 0.0, 0);
  Shell().SetLayerSelection(ToProgram(AppSettings().m_WallLayer));
  ShowSelectionAndRepaint();
}

void CKOVView::OnRoomFromControlStation() {
  CoordinateEntry entry;
  // Without a document the index is -1, which leads to the same message as a station that is not
  // found. The box opens in that case too, with the entry's own starting values.
  const int index = m_pDoc != nullptr ? m_pDoc->m_stations.FindByName(m_pDoc->m_strSetupStation) : -1;
  if (index >= 0) {
    const CPrecisionPoint& at = m_pDoc->m_stations.GetAt(index)->m_position;
    entry.x = at.x;
    entry.y = at.y;
  } else {
    ShowMessage("There is currently no active control point, defaulting to origin.");
  }
  entry.measure = [this](double& x, double& y) { return MeasureControlPoint(x, y); };
  // The offsets belong to a typed point; a station is taken as it stands.
  if (Shell().Dialogs().EnterCoordinate(entry)) StartRoom(entry.x, entry.y, 0.0, 0);
}

// The commands' actions capture this view, so the registry must not run them once the view is
// gone. The control station command has no shortcut, which is why its action is not added to the
// window below.
void CKOVView::DefineStartRoomCommands(CommandRegistry& commands) {
  commands.Define(
      ID_ADDNEWARBITRARY, "From &Arbitrary Point...", [this] { OnAddNewArbitrary(); },
      UpdateRuleFor(ID_ADDNEWARBITRARY), QKeySequence(Qt::SHIFT | Qt::Key_U));
  commands.Define(
      ID_ROOM_FROM_CONTROL_STATION, "Room from Control Station", [this] { OnRoomFromControlStation(); },
      UpdateRuleFor(ID_ROOM_FROM_CONTROL_STATION));
  commands.Define(
      ID_CONTINUE_EXISTING_ROOM, "Continue Room", [this] { OnContinueExistingRoom(); },
      UpdateRuleFor(ID_CONTINUE_EXISTING_ROOM), QKeySequence(Qt::SHIFT | Qt::Key_R));
  // Shift+U and Shift+R work wherever the main window is active, as the menu's accelerators do.
  addAction(commands.ActionFor(ID_ADDNEWARBITRARY));
  addAction(commands.ActionFor(ID_CONTINUE_EXISTING_ROOM));
}

void CKOVView::OnContinueExistingRoom() {
  CRegion* region = FindRoomAtCursorRegion();
  if (region == nullptr) {
    ShowMessage("You need to place the cursor in the region that you want to continue from");
    return;
  }
  // The closed state is read before the region is opened, as AbandonCapturedRoom puts it back if
  // the walk is given up.
  const int closed = region->m_nClosed;
  if (region->m_nClosed != 0) {
    if (ShowMessage("This region is closed.  It must be opened in order to continue from it.  Do this now?",
                    PromptButtons::yesNo, PromptResult::no, PromptIcon::question) != PromptResult::yes)
      return;
    region->m_nClosed = 0;
  }
  // These three values are the whole record of the region before the walk: which one it is, how
  // many vertices it had and whether it was closed. AbandonCapturedRoom relies on them to tell a
  // continued room from a new one.
  m_capture.continuedRegionId = region->m_nId;
  m_capture.continuedVertexCount = region->m_vertices.GetSize();
  m_capture.continuedClosed = closed;
  // With no vertex chosen, the last one is offered: in a region of five vertices, index 4. A
  // chosen vertex in the middle is kept, but Return refuses it in OnKeyDown_ContinueRoom until an
  // arrow key moves to an end.
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = region->m_vertices.GetSize() - 1;
  region->m_nState = kRegionStateVertex;
  region->m_nCurrent = 1;
  SetMode(kModeAddingRoom);
  SetPrompt(kStepContinueRoom);
  RedrawNewCurrentRegion();
}

// Call this while the prompt step of the walk still holds: the step tells at which end the walls
// were added, and so which vertices go. A new room is deleted whole, a continued one goes back to
// its recorded vertex count.
void CKOVView::AbandonCapturedRoom() {
  CRegion* region = m_regions.current;
  // The test for an id of 0 or more keeps a region whose id is -1 from matching the -1 that stands
  // for "nothing continued".
  const bool continued = region != nullptr && region->m_nId >= 0 && region->m_nId == m_capture.continuedRegionId;
  m_capture.continuedRegionId = -1;
  if (region == nullptr || region->m_pOwner == nullptr) return;
  if (!continued) {
    DeleteRoom(*region->m_pOwner, false);
    return;
  }
  // The walls captured before the room was taken up again stay: only the vertices added since
  // go, from the end the walls were added at.
  const bool before = m_state.promptStep == kStepPlaceWallsBefore;
  // Taken up with 5 vertices and now holding 8, the region loses three: index 0 three times when
  // walls were added before the start, otherwise indices 7, 6 and 5. The second test keeps at
  // least one vertex.
  while (region->m_vertices.GetSize() > m_capture.continuedVertexCount && region->m_vertices.GetSize() > 1)
    region->DeleteVertex(before ? 0 : region->m_vertices.GetSize() - 1);
  region->m_nClosed = m_capture.continuedClosed;
  region->m_nSelectedItem = -1;
  region->m_nCurrent = 0;
  region->m_nSecondIndex = -1;
  region->m_nState = kRegionStateNone;
  if (region->m_pOwner != nullptr) region->m_pOwner->UpdateBeams();
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
}

void CKOVView::RedrawNewCurrentRegion() {
  // When the current region has not changed, its selection must survive, so the clearing below is
  // for a different previous region.
  if (m_regions.current == m_regions.previous) {
    ShowSelectionAndRepaint();
    return;
  }
  if (CRegion* previous = m_regions.previous) {
    previous->m_nSelectedItem = -1;
    previous->m_nSecondIndex = -1;
    previous->m_nCurrent = 0;
    previous->m_nState = kRegionStateNone;
  }
  ShowSelectionAndRedrawRegion();
}

// --- Keys of the adding-room mode -----------------------------------------------------------

bool CKOVView::OnKeyDown_AddRoom(int key, int repeatCount, int keyFlags) {
  // The prompt step alone decides who gets the key; a step not named here leaves the key
  // unhandled.
  switch (m_state.promptStep) {
    case kStepContinueRoom:
      return OnKeyDown_ContinueRoom(key);
    case kStepPlaceWalls:
    case kStepPlaceWallsBefore:
      return OnKeyDown_PlaceWalls(key, repeatCount, keyFlags);
    case kStepPlaceText:
      return OnKeyDown_PlaceText(key, repeatCount, keyFlags);
    case kStepPlaceCeilingMarker:
      return OnKeyDown_PlaceCeilingMarker(key, repeatCount, keyFlags);
    case kStepPlaceFloorMarker:
      return OnKeyDown_PlaceFloorMarker(key, repeatCount, keyFlags);
    default:
      return false;
  }
}

bool CKOVView::OnKeyDown_ContinueRoom(int key) {
  CRegion* region = m_regions.current;
  if (region == nullptr) return false;
  const int n = region->m_vertices.GetSize();
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      // Walls go on from one end of the room or the other.
      region->m_nSelectedItem = region->m_nSelectedItem != 0 ? 0 : n - 1;
      ShowSelectionAndRepaint();
      return true;
    case VK_RETURN: {
      const int selected = region->m_nSelectedItem;
      // In a region with a single vertex, index 0 is also the last one, and the walls then go on
      // after it. The prompt for walls before the start is set after SetMode, so that it is the
      // step left in force.
      if (selected == n - 1 || selected == 0) {
        SetMode(kModeAddingRoom);
        if (selected != n - 1) SetPrompt(kStepPlaceWallsBefore);
        region->m_nSelectedItem = -1;
        region->m_nCurrent = 0;
        region->m_nSecondIndex = -1;
      } else {
        ShowMessage(kSystemFailed);
      }
      setFocus();
      InvalidateAll();
      return true;
    }
    case VK_ESCAPE:
      SetMode(kModeReady);
      InvalidateAll();
      return true;
    default:
      return false;
  }
}

bool CKOVView::OnKeyDown_PlaceCeilingMarker(int key, int repeatCount, int keyFlags) {
  if (MoveCursorByKey(key, repeatCount, keyFlags)) return true;
  if (MoveMarkerByKey(key)) return true;
  // Return and Escape both end this step and lead on to the floor marker; the difference is that
  // Return marks the document as modified.
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  InvalidateAll();
  if (key == VK_RETURN && m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  CRegion* region = m_regions.current;
  CRoom* room = region != nullptr ? region->m_pOwner : nullptr;
  // Without a known floor level there is no floor label to place, so the second marker step is
  // skipped and the mode ends here.
  if (room == nullptr || room->m_dFloorLevel == kUnsetHeight) {
    SetMode(kModeReady);
    return true;
  }
  // The old markers, such as the one StartRoom makes without a position, go before the label is
  // placed, so that the region does not show the level twice.
  region->DeleteFloorLevelMarkers();
  PlaceFloorLevelLabel(*region, 1);
  SetPrompt(kStepPlaceFloorMarker);
  return true;
}

bool CKOVView::OnKeyDown_PlaceFloorMarker(int key, int repeatCount, int keyFlags) {
  if (MoveCursorByKey(key, repeatCount, keyFlags)) return true;
  if (MoveMarkerByKey(key)) return true;
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  InvalidateAll();
  SetMode(kModeReady);
  return true;
}

// --- Walkthrough paths ----------------------------------------------------------------------

bool CKOVView::OnKeyDown_AddPath(int key, int, int keyFlags) {
  switch (m_state.promptStep) {
    case kStepPathCorner:
      return OnKeyDown_PathStart(key, keyFlags);
    case kStepPlacePath:
      return OnKeyDown_PlacePath(key);
    default:
      return false;
  }
}

bool CKOVView::OnKeyDown_PathStart(int key, int keyFlags) {
  if (SelectVertexByArrowKey(key, keyFlags)) return true;
  if (m_pDoc == nullptr) return false;
  CKOVDoc& doc = *m_pDoc;
  CRegion* region = m_regions.current;
  if (key == VK_ESCAPE) {
    if (region != nullptr) region->m_nSpare = 0;
    SetMode(kModeReady);
    UnselectFirstRegions(doc);
    ShowSelectionAndRepaint();
    return false;
  }
  if (key != VK_RETURN) return false;

  CPrecisionPoint start;
  // A picked symbol gives the start directly from its grip point, so this branch needs no current
  // region.
  if (m_paint.symbolPick) {
    start = m_capture.gripPoint;
    UnselectFirstRegions(doc);
  } else {
    if (region == nullptr) return false;
    const CPrecisionPointArray& v = region->m_vertices;
    const int n = v.GetSize();
    const int i = region->m_nSelectedItem;
    // Without a chosen corner there is nothing to start from; the step waits.
    if (i < 0 || i >= n) return false;
    // m_nSpare at 1 asks for the middle of the side that follows the chosen corner. For corners
    // (0, 0) and (4, 2) the start is (2, 1). The flag is cleared once used, so the next path
    // starts at a corner again.
    if (region->m_nSpare != 1) {
      start = *v.GetAt(i);
    } else if (i < n - 1) {
      const CPrecisionPoint& a = *v.GetAt(i);
      const CPrecisionPoint& b = *v.GetAt(i + 1);
      start = CPrecisionPoint((a.x - b.x) * 0.5 + b.x, (a.y - b.y) * 0.5 + b.y, 0.0);
      region->m_nSpare = 0;
    } else {
      // The last vertex has no following side: the path starts at the vertex itself.
      start = *v.GetAt(i);
      region->m_nSpare = 0;
    }
  }
  if (!m_capture.capturePoint) m_capture.capturePoint = std::make_unique<CPrecisionPoint>();
  *m_capture.capturePoint = start;

  const int fromIndex = m_capture.captureIndex;
  // The index may be -1 or out of range, so the source room can be null; each later use of it
  // tests for that.
  CRoom* from = fromIndex >= 0 && fromIndex < doc.m_rooms.GetSize() ? doc.m_rooms.GetAt(fromIndex) : nullptr;
  RoomPropertiesEntry entry;
  entry.exclude = from != nullptr ? from->m_bExcludeFromStatistics : 0;
  if (AppSettings().m_NoRoomDialog != 0 || AppSettings().m_PathThenRoomDlg != 0) {
    entry.exclude = 0;
    entry.floor = "AUTO";
  } else if (!Shell().Dialogs().EditRoomProperties(entry)) {
    SetMode(kModeReady);
    ShowSelectionAndRepaint();
    return true;
  }
  if (from != nullptr) from->m_bExcludeFromStatistics = entry.exclude;
  if (entry.floor.empty()) {
    ShowMessage("You need to specify a floor name");
    SetMode(kModeReady);
    ShowSelectionAndRepaint();
    return true;
  }
  if (!HasFloor(doc, entry.floor)) {
    if (ShowMessage(FloorQuestion(entry.floor), PromptButtons::yesNo, PromptResult::yes) != PromptResult::yes) {
      SetMode(kModeReady);
      ShowSelectionAndRepaint();
      return true;
    }
    doc.m_floors.Add(std::make_unique<CFloor>(entry.floor));
  }

  auto room = std::make_unique<CRoom>(&doc);
  room->m_strFloor = "AUTO";
  room->m_strName = entry.roomName;
  room->m_strNotes = entry.notes;
  // The link is a place in m_rooms, not an id, so it depends on the order of the list.
  room->m_nLinkIndex = fromIndex;
  // The path's first point equals capturePoint, from which OnKeyDown_PlacePath measures the next
  // leg. The two must start out the same, or the drawn path would jump.
  room->m_path.Add(std::make_unique<CPrecisionPoint>(start));
  room->m_dFloorLevel = HeightFromText(entry.floorLevel);
  room->m_dCeilingHeight = HeightFromText(entry.structuralCeiling);
  m_capture.captureIndex = -1;
  // The path room must be last in the list while its legs are placed: OnKeyDown_PlacePath adds
  // points to the last room and deletes that room on Escape.
  doc.m_rooms.Add(std::move(room));
  doc.SetModifiedFlag();
  SetPrompt(kStepPlacePath);
  InvalidateAll();
  return true;
}

bool CKOVView::OnKeyDown_PlacePath(int key) {
  if (BearingKey(key) || OnKeyDown_WallLetters(key)) return true;
  if (key == VK_BACK) {
    DeletePreviousWall();
    return true;
  }
  if (key == VK_ESCAPE) {
    if (m_pDoc == nullptr || m_pDoc->m_rooms.IsEmpty())
      ShowMessage(kSystemFailed);
    else
      DeleteRoom(*m_pDoc->m_rooms.GetLast(), false);
    SetMode(kModeReady);
    ShowSelectionAndRepaint();
    return true;
  }

  // Readings on a path never name symbols; "R" and "L" still turn the bearing.
  double length = LengthFromKey(key);
  if (key == 'D' || key == VK_SPACE) {
    LaserMeterLink* meter = Shell().LaserMeter();
    if (meter == nullptr) return false;
    const bool selfSending = SendsReadingsItself(meter->MeterType());
    // A meter that sends readings by itself has a reader running that holds it; the reader is
    // stopped for the measurement and started again below, before the result is tested, so a
    // failed reading also brings it back.
    if (selfSending && meter->IsReading()) meter->StopReader(kReaderStopTimeoutMs);
    length = meter->MeasureDistance();
    if (selfSending && !meter->IsReading()) StartBluetoothHandler();
    if (length < 0.0) return false;
  }
  // Zero covers a key that gives no length and a reading of nothing: the key is left unhandled and
  // no point is added.
  if (length <= 0.0) return false;

  if (m_pDoc == nullptr || m_pDoc->m_rooms.IsEmpty()) {
    ShowMessage(kSystemFailed);
    SetMode(kModeReady);
    return true;
  }
  if (!m_capture.capturePoint) m_capture.capturePoint = std::make_unique<CPrecisionPoint>();
  CPrecisionPoint& at = *m_capture.capturePoint;
  const double b = m_capture.bearing;
  // The bearing runs clockwise from the y axis, hence sine for x and cosine for y. From (10, 10),
  // a length of 5 at bearing 90 leads to (15, 10), and at bearing 0 to (10, 15).
  at = CPrecisionPoint(at.x + length * SinDegrees(b), at.y + length * CosDegrees(b), 0.0);
  m_pDoc->m_rooms.GetLast()->m_path.Add(std::make_unique<CPrecisionPoint>(at));
  m_pDoc->SetModifiedFlag();
  if (m_pDoc->m_bAutomaticZoom != 0) {
    CenterOnCapturePoint();
    InvalidateAll();
  }
  ShowSelectionAndRepaint();
  return true;
}

// --- Rooms from other objects ---------------------------------------------------------------

void CKOVView::RoomFromBeam(CBeam& beam) {
  if (m_pDoc == nullptr) return;
  auto room = std::make_unique<CRoom>(m_pDoc);
  auto region = std::make_unique<CRegion>(room.get());
  CPrecisionPoint c1, c2, c3, c4;
  CPrecisionPointArray edge1, edge2;
  beam.ComputeOutline(c1, c2, c3, c4, edge1, edge2);
  // A beam on a layer the drawing does not have is refused before anything is made; the
  // caller is a pane's button, where an error raised would end the program.
  bool layerKnown = false;
  for (const CCategory* layer : m_pDoc->m_layers)
    if (layer->m_nId == beam.m_nLayerId) layerKnown = true;
  if (!layerKnown) {
    ShowMessage(kSystemFailed);
    return;
  }

  const CPrecisionPoint unset = CPrecisionPoint::Unset();
  // Each end of the beam needs at least one known corner: c1 and c4 make one end, c2 and c3 the
  // other. If both corners of an end are unset, no outline is made.
  const bool usable = !(c1.IsEqual(unset) && c4.IsEqual(unset)) && !(c2.IsEqual(unset) && c3.IsEqual(unset));
  if (usable) {
    for (const CPrecisionPoint* corner : {&c1, &c2, &c3, &c4, &c1})
      region->AddVertex(std::make_unique<CPrecisionPoint>(*corner));
    beam.m_nLinkStartVertex = 0;
    beam.m_nLinkStartWall = 1;
    beam.m_nLinkEndVertex = 3;
    beam.m_nLinkEndWall = 3;
  }
  // A full outline has five vertices, the four corners and the first one again to close it. With
  // fewer, the room and region made above are dropped and the document gets no room.
  if (region->m_vertices.GetSize() <= 4) return;
  region->m_nState = kRegionStateWallSpan;
  region->m_nSelectedItem = 0;
  region->m_nCurrent = 1;
  region->m_nSecondIndex = 1;
  region->m_nBeamLink = 1;
  region->m_nTile = 0;
  // A beam without an owner falls back on the region id it stores. Owner 12 and number 3 give the
  // label "123", which the region's note repeats.
  const int ownerId = beam.m_pOwner != nullptr ? beam.m_pOwner->m_nId : beam.m_nRegionId;
  beam.m_strLabel = FormatC("%d%d", ownerId, beam.m_nNumber);
  region->m_strNote = beam.m_strLabel;
  room->m_regions.AddRegion(std::move(region));
  // The beam's pointer is taken before the room is moved into the list, as room is null
  // afterwards. From then on the document's list owns the room.
  beam.m_pLinkedRoom = room.get();
  beam.m_nLinked = 1;
  m_pDoc->m_rooms.Add(std::move(room));
}

int CKOVView::RoomFromGrid(const Tile& tile, CRegion& source) {
  // The tile grid builds its rooms itself (model/GridManager.cpp); the view's entry is the same.
  if (m_pDoc == nullptr) return -1;
  // The leading :: is needed: inside the class the plain name finds this member, which hides the
  // free function.
  return ::RoomFromGrid(*m_pDoc, tile, source);
}
