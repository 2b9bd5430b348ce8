// Ceiling and floor height markers: adding, editing, picking and the bulk update of floor
// markers.
//
// A room keeps its heights either as preset values (structural ceiling, false ceiling, floor
// level) or as up to three markers of each kind in its first region: a marker's x and y place its
// label, its z is the height measured there. The two ways exclude each other, so adding a marker
// first offers to clear the preset value.

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/Prompt.h"
#include "platform/gui/CommandRegistry.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"
#include "view/SelectRoomsDlg.h"

namespace {

constexpr char kNeedRoomDot[] = "File must contain a room.";
constexpr char kCeilingNeedsRegion[] = "Ceiling marker must be placed in a region";
constexpr char kFloorNeedsRegion[] = "Floor marker must be placed in a region";
constexpr char kNoMarkerToEdit[] = "No marker of that type found to edit";
constexpr char kMaxCeilingMarkers[] = "There is a maximum of three ceiling markers in a region";
constexpr char kMaxFloorMarkers[] = "There is a maximum of three floor markers in a region";
constexpr char kClearCeiling[] =
    "Adding a ceiling marker to a room requires that there is no preset ceiling height.\n"
    "Do you want to clear this ceiling height now?";
constexpr char kClearFloor[] =
    "Adding a floor marker to a room requires that there is no preset floor height.\n"
    "Do you want to clear this floor height now?";

// The limit holds per kind and per region: each marker list is counted on its own, so a region may
// have three ceiling and three floor markers at once.
constexpr int kMaxMarkers = 3;

// Exact comparison is enough because the unset value is assigned, not computed. Arithmetic on an
// unset height would turn it into something that passes for a real one, so relative changes must
// test this first.
bool IsSet(double height) {
  return height != kUnsetHeight;
}

// Whether the room's floor is listed and shown (the first floor of its name decides).
bool FloorShown(const CKOVDoc& doc, const CRoom& room) {
  for (const CFloor* floor : doc.m_floors)
    if (floor->m_strName == room.m_strFloor) return floor->m_nFlag == 1;
  // A room whose floor name matches no listed floor counts as hidden.
  return false;
}

}  // namespace

// --- Shared checks -------------------------------------------------------------------------------

bool CKOVView::RequireMarkerRoom() {
  // Callers rely on true meaning that the document exists: they use m_pDoc afterwards without
  // testing it again.
  if (m_pDoc != nullptr && m_pDoc->HasNonXrefRoom()) return true;
  ShowMessage(StringTableText(203));
  return false;
}

// --- Adding markers at a vertex ------------------------------------------------------------------

void CKOVView::AddHeightMarkerAtVertex(bool floor, int kind) {
  // The kind picks the prompt at the end and nothing else, so a wrong one is refused here before
  // the region or the preset is touched.
  if (kind != 0 && kind != 1) {
    ShowMessage(kSystemFailedMessage);
    SetMode(kModeReady);
    return;
  }
  if (!RequireMarkerRoom()) return;
  CRegion* region = FindRoomAtCursorRegion();
  if (region == nullptr || region->m_pOwner == nullptr) {
    ShowMessage(floor ? kFloorNeedsRegion : kCeilingNeedsRegion);
    return;
  }
  CRoom& room = *region->m_pOwner;
  // Both are references, so the steps below serve floor and ceiling alike, and clearing the preset
  // writes straight into the room. The pair must match: floor level with floor markers, structural
  // ceiling with ceiling markers.
  double& preset = floor ? room.m_dFloorLevel : room.m_dCeilingHeight;
  CPrecisionPointArray& markers = floor ? region->m_floorLevelMarkers : region->m_ceilingMarkers;
  // No is the default answer, and any answer but yes leaves the preset and the markers as they
  // were.
  if (IsSet(preset)) {
    if (ShowMessage(floor ? kClearFloor : kClearCeiling, PromptButtons::yesNo, PromptResult::no) != PromptResult::yes)
      return;
    preset = kUnsetHeight;
    // The captured moved point may be one of these markers, so it is dropped while the list can
    // still be walked; after the deletion it would point at a marker that is gone.
    ForgetMovedMarkers(markers);
    markers.DeleteAllElements();
    RedrawNewCurrentRegion();
  }
  // With two markers the command goes on, with three it stops here. After a preset was cleared
  // above the list is empty, so the test passes.
  if (markers.GetSize() >= kMaxMarkers) {
    ShowMessage(floor ? kMaxFloorMarkers : kMaxCeilingMarkers);
    if (!floor) RedrawNewCurrentRegion();
    return;
  }
  // A selection that already exists is kept; a negative index is replaced by 1.
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 1;
  region->m_nState = kRegionStateVertex;
  region->m_nCurrent = 1;
  SetMode(kModeAddHeightMarker);
  // Floor markers use prompts 19 and 20, ceiling markers 17 and 18, the second of each pair for
  // kind 1. For example, a floor marker of kind 1 gets prompt 20.
  SetPrompt(floor ? (kind == 0 ? 19 : 20) : (kind == 0 ? 17 : 18));
  RedrawNewCurrentRegion();
}

void CKOVView::AddCeilingMarker(int kind) {
  AddHeightMarkerAtVertex(false, kind);
}

void CKOVView::AddFloorMarker(int kind) {
  AddHeightMarkerAtVertex(true, kind);
}

// --- The marker pane -----------------------------------------------------------------------------

MarkerPane& CKOVView::PrepareMarkerPane(int kind) {
  // The pane is made on first use and then reused. Kind, caption and region are therefore set on
  // each call, while position, height and elevation keep their earlier values unless the caller
  // sets them.
  if (!m_panes.marker) m_panes.marker = Shell().PaneMaker().MakeMarker(this);
  MarkerPane& pane = *m_panes.marker;
  pane.kind = kind;
  pane.SetCaption("Ceiling Height");
  pane.region = m_regions.current;
  return pane;
}

void CKOVView::OnAddHeightMarker() {
  if (!RequireMarkerRoom()) return;
  if (FindRegionAtCursor(0) == nullptr) {
    ShowMessage(kCeilingNeedsRegion);
    return;
  }
  SetMode(kModeAddHeightMarker);
  // Kind 3 opens the pane for a new marker; the edit command below uses kind 4.
  MarkerPane& pane = PrepareMarkerPane(3);
  // The elevation is reset first because the pane is reused: without a setup station of the stored
  // name it stays 0.0 instead of keeping the one from the last opening.
  pane.instrumentElevation = 0.0;
  const int at = m_pDoc->m_stations.FindByName(m_pDoc->m_strSetupStation);
  if (at >= 0) {
    const CPrecisionPoint& station = m_pDoc->m_stations.GetAt(at)->m_position;
    pane.instrumentElevation = station.z;
    pane.x -= station.x;
    pane.y -= station.y;
  }
  ShowToolPane(pane);
  // This fills in the cursor position and region only while the prompt step is
  // kStepPlaceCeilingMarkers; at another step the pane is left as it is.
  PlaceMarkerAtCursor();
}

void CKOVView::OnRoomObjectsModifyCeilingMarker() {
  if (!RequireMarkerRoom()) return;
  CRegion* region = FindRegionAtCursor(0);
  if (region == nullptr || region->m_pOwner == nullptr) {
    ShowMessage(kCeilingNeedsRegion);
    return;
  }
  // One marker of either ceiling kind is enough to go on; floor markers do not count here.
  if (region->m_ceilingMarkers.IsEmpty() && region->m_falseCeilingMarkers.IsEmpty()) {
    ShowMessage(kNoMarkerToEdit);
    return;
  }
  SetMode(kModeAddHeightMarker);
  MarkerPane& pane = PrepareMarkerPane(4);
  const CRoom& room = *region->m_pOwner;
  if (!region->m_falseCeilingMarkers.IsEmpty()) {
    const CPrecisionPoint& last = *region->m_falseCeilingMarkers.GetLast();
    pane.x = last.x;
    pane.y = last.y;
    pane.height = room.m_dFalseCeilingHeight;
  }
  // This block comes second so that the structural ceiling wins: when both kinds exist, it
  // overwrites the position and height taken from the false ceiling.
  if (!region->m_ceilingMarkers.IsEmpty()) {
    const CPrecisionPoint& last = *region->m_ceilingMarkers.GetLast();
    pane.x = last.x;
    pane.y = last.y;
    pane.height = room.m_dCeilingHeight;
  }
  ShowToolPane(pane);
}

// Kind 0 works on the structural ceiling and kind 1 on the false ceiling. Unlike the vertex
// command, this clears a preset height without asking.
void CKOVView::ApplyMarkerDialog(int heightKind) {
  if (heightKind != 0 && heightKind != 1) return;
  // The pane's region may be stale, so the test below looks it up in the document before reading
  // its owner; that order must stay.
  CRegion* region = m_panes.marker ? m_panes.marker->region : m_regions.current;
  // The pane may have outlived the room it was opened on.
  if (region == nullptr || !IsRegionInDocument(region) || region->m_pOwner == nullptr) return;
  CRoom& room = *region->m_pOwner;
  double& preset = heightKind == 0 ? room.m_dCeilingHeight : room.m_dFalseCeilingHeight;
  CPrecisionPointArray& markers = heightKind == 0 ? region->m_ceilingMarkers : region->m_falseCeilingMarkers;
  if (IsSet(preset)) {
    preset = kUnsetHeight;
    ForgetMovedMarkers(markers);
    markers.DeleteAllElements();
    RedrawNewCurrentRegion();
  }
  // Clearing a preset empties the list, so this message can appear only when no preset was set and
  // three markers were already there.
  if (markers.GetSize() == kMaxMarkers) ShowMessage(kMaxCeilingMarkers);
}

// --- Placing by clicks ---------------------------------------------------------------------------

void CKOVView::StartMarkerPlacement(int step) {
  // The mode is saved before SetMode replaces it, so what is saved is the mode the command
  // interrupts.
  SaveMode2();
  // No window position is (-1, -1), so an anchor left by an earlier command does not carry over.
  m_nav.anchor = ScreenPoint{-1, -1};
  SetMode(kModeEdit);
  // The step decides which click handler acts: PlaceMarkerAtCursor and PickMarkerRegion each
  // return early unless the prompt is at their own step.
  SetPrompt(step);
  RepaintOverlay();
  ShowSelectionAndRepaint();
}

void CKOVView::OnPlaceCeilingMarkers() {
  StartMarkerPlacement(kStepPlaceCeilingMarkers);
}

void CKOVView::OnPlaceFloorMarkers() {
  StartMarkerPlacement(kStepPlaceFloorMarkers);
}

void CKOVView::OnRoomMoveAttributes() {
  StartMarkerPlacement(kStepPlaceAttributes);
}

void CKOVView::OnRoomMoveDetails() {
  // The region is required when the command starts, and PickMarkerRegion checks again at the
  // click, since the cursor may have moved by then.
  if (FindRegionAtCursor(0) == nullptr) {
    ShowMessage(kCeilingNeedsRegion);
    return;
  }
  StartMarkerPlacement(kStepPickMarkerRegion);
}

// --- Picking the nearest marker or station -------------------------------------------------------

void CKOVView::ClearMarkerHighlights() {
  if (m_pDoc == nullptr) return;
  // The lists visited here are the ones NearestMarker searches: stations, ceiling markers and
  // floor markers. A list added to one of the two must be added to the other, or its highlight
  // would stay on.
  for (CStation* station : m_pDoc->m_stations) station->m_bHighlight = 0;
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions)
      for (CPrecisionPointArray* markers : {&region->m_ceilingMarkers, &region->m_floorLevelMarkers})
        for (CPrecisionPoint* marker : *markers) marker->mark = 0;
}

// Finds the station or marker nearest to a point and highlights it. Source 2 measures from the
// mouse, any other value from the cursor. Action 1 opens the edit box, action 2 makes a station
// the setup station, and other values just highlight.
void CKOVView::NearestMarker(int source, int action) {
  m_capture.markerPick = false;
  if (m_pDoc == nullptr) return;
  CPrecisionPoint at;
  ScreenToWorld(source == 2 ? m_nav.mouse : m_nav.cursor, at);
  // Stations and markers compete for this one distance. It is also the limit: something that far
  // away or farther is not picked.
  double best = 9999999.0;
  int stationIndex = -1;
  CPrecisionPointArray* markerList = nullptr;
  int markerIndex = -1;
  for (int i = 0; i < m_pDoc->m_stations.GetSize(); ++i) {
    const double d = at.Distance(m_pDoc->m_stations.GetAt(i)->m_position);
    if (d < best) {
      best = d;
      stationIndex = i;
    }
  }
  for (CRoom* room : m_pDoc->m_rooms) {
    if (!FloorShown(*m_pDoc, *room)) continue;
    for (CRegion* region : room->m_regions)
      for (CPrecisionPointArray* markers : {&region->m_ceilingMarkers, &region->m_floorLevelMarkers})
        for (int i = 0; i < markers->GetSize(); ++i) {
          const double d = at.Distance(*markers->GetAt(i));
          // The strict comparison lets the earlier find win a tie. With a station at distance 2.0,
          // a marker at 2.0 changes nothing, while one at 1.5 takes over and sets the station
          // index back to -1, so at most one of the two results is valid.
          if (d < best) {
            best = d;
            stationIndex = -1;
            markerList = markers;
            markerIndex = i;
          }
        }
  }
  // Old highlights go before the new one is set, so that a single item ends up marked.
  ClearMarkerHighlights();
  if (markerList != nullptr) {
    CPrecisionPoint& marker = *markerList->GetAt(markerIndex);
    marker.mark = 1;
    // True from the box means that deletion was asked for. The box leaves the list alone, so the
    // marker is removed here, after the moved point has let go of it.
    if (action == 1 && EditMarker(marker)) {
      ForgetMovedPoint(&marker);
      markerList->DeleteAt(markerIndex);
      m_pDoc->SetModifiedFlag();
    }
  } else if (stationIndex >= 0) {
    CStation& station = *m_pDoc->m_stations.GetAt(stationIndex);
    station.m_bHighlight = 1;
    if (action == 1) {
      if (EditStationMarker(station)) {
        m_pDoc->m_stations.DeleteAt(stationIndex);
        m_pDoc->SetModifiedFlag();
      }
    } else if (action == 2) {
      // The station is remembered by name, and OnAddHeightMarker looks it up by that name.
      m_pDoc->m_strSetupStation = station.m_strName;
      m_pDoc->SetModifiedFlag();
    }
  }
  m_capture.markerPick = false;
  InvalidateAll();
}

// --- The modal marker box ------------------------------------------------------------------------

bool CKOVView::EditPointInMarkerBox(CPrecisionPoint& point, bool fullRedraw) {
  // The box works on a copy, so cancelling leaves the point untouched.
  MarkerEntry entry;
  entry.kind = 1;
  entry.caption = "Marker";
  entry.x = point.x;
  entry.y = point.y;
  entry.z = point.z;
  const bool ok = Shell().Dialogs().EditMarker(entry);
  auto repaint = [this, fullRedraw] { fullRedraw ? InvalidateAll() : ShowSelectionAndRepaint(); };
  if (ok) {
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    // The point is neither changed nor removed here; returning true tells the caller, who knows
    // the list it belongs to, to delete it.
    if (entry.deleteRequested) {
      repaint();
      return true;
    }
    // A value that is not a number is not taken: the point keeps what it had.
    if (std::isfinite(entry.x) && std::isfinite(entry.y) && std::isfinite(entry.z)) {
      point.x = entry.x;
      point.y = entry.y;
      point.z = entry.z;
    }
  }
  // Reached after a cancel and after an accepted change, so the highlight ends with the box. It
  // must come before the repaint, or the old highlight would be drawn once more.
  ClearMarkerHighlights();
  repaint();
  return false;
}

bool CKOVView::EditMarker(CPrecisionPoint& marker) {
  return EditPointInMarkerBox(marker, false);
}

bool CKOVView::EditStationMarker(CStation& station) {
  return EditPointInMarkerBox(station.m_position, true);
}

// --- Floor markers of chosen rooms --------------------------------------------------------------

void CKOVView::OnEditFloorMarkerAtCursor() {
  if (!RequireMarkerRoom()) return;
  const auto [roomIndex, regionIndex] = FindAreaAtCursor(m_nav.cursor);
  // The region index is used only when a room was found; a negative room index gives no region.
  CRegion* region = roomIndex >= 0 ? m_pDoc->m_rooms.GetAt(roomIndex)->m_regions.GetAt(regionIndex) : nullptr;
  if (region == nullptr || region->m_floorLevelMarkers.IsEmpty()) {
    ShowMessage(kNoMarkerToEdit);
    return;
  }
  m_regions.previous = m_regions.current;
  m_regions.current = region;
  CRoom& room = *m_pDoc->m_rooms.GetAt(roomIndex);
  // The first floor marker is the one edited, whichever of them is closest to the cursor.
  CPrecisionPoint& marker = *region->m_floorLevelMarkers.GetAt(0);
  marker.mark = 1;
  if (EditMarker(marker)) {
    ForgetMovedPoint(&marker);
    region->m_floorLevelMarkers.DeleteAt(0);
    room.m_dFloorLevel = kUnsetHeight;
    m_pDoc->SetModifiedFlag();
  } else {
    // The room's level follows the marker's z, the mirror of PlaceFloorLevelLabel, which copies
    // the level into a marker.
    room.m_dFloorLevel = marker.z;
  }
}

void CKOVView::OnAddFloorMarker() {
  if (m_pDoc == nullptr || m_pDoc->m_rooms.IsEmpty()) {
    ShowMessage(kNeedRoomDot);
    return;
  }
  // With the pane already open the command does nothing, so a choice of rooms in progress is not
  // restarted.
  if (SelectRoomsPaneVisible()) return;
  SetMode(kModeFloorMarker);
  // The pane remembers the step it was opened at: its report then goes to the floor markers.
  SetPrompt(kStepFloorMarkerPick);
  if (CSelectRoomsDlg* pane = m_panes.selectRooms.data()) {
    pane->Show();
    pane->setWindowTitle("Update Floor Marker");
  }
  // Showing the pane can take the keyboard focus; the view takes it back so that keys keep
  // reaching it.
  setFocus();
}

void CKOVView::UpdateFloorMarkersOfSelectedRooms() {
  if (!RequireMarkerRoom()) return;
  FloorMarkerUpdate entry;
  // Cancelling skips the update but still falls through to the loop that unmarks the rooms.
  if (Shell().Dialogs().UpdateFloorMarker(entry)) {
    SetMode(kModeReady);
    // Choice 0 sets one absolute height for the chosen rooms; any other choice adds a difference
    // to what each has.
    const bool set = entry.choice == 0;
    const double value = set ? entry.z : entry.zDiff;
    // Nothing typed (or nothing that is a number): the rooms stay chosen for another try.
    if (value == kUnsetHeight || !std::isfinite(value)) return;
    for (CRoom* room : m_pDoc->m_rooms) {
      CRegion* region = room->FirstRegion();
      // A room counts as chosen when its first region is marked; regions with a nonzero tile value
      // are passed over.
      if (region == nullptr || region->m_nState != kRegionStateMarked || region->m_nTile != 0) continue;
      CPrecisionPointArray& markers = region->m_floorLevelMarkers;
      if (set) {
        // The level must be stored before the label is placed: PlaceFloorLevelLabel returns at
        // once on an unset level and takes the new marker's height from it.
        room->m_dFloorLevel = value;
        if (markers.IsEmpty())
          PlaceFloorLevelLabel(*region, 1);
        else
          for (CPrecisionPoint* marker : markers) marker->z = value;
      } else {
        // With a difference of 0.05, markers at 0.10 and 0.15 go to 0.15 and 0.20, and a room
        // level of 0.10 goes to 0.15. A room without markers still has its level moved if it is
        // set.
        for (CPrecisionPoint* marker : markers) marker->z += value;
        // The room's own level moves with its markers, so the two keep telling the same height.
        if (IsSet(room->m_dFloorLevel)) room->m_dFloorLevel += value;
      }
    }
    m_pDoc->SetModifiedFlag();
  }
  // Unmarking ends the choice, so a later run does not change the same rooms again by accident.
  for (CRoom* room : m_pDoc->m_rooms)
    if (CRegion* region = room->FirstRegion()) region->m_nState = kRegionStateNone;
  InvalidateAll();
}

void CKOVView::ShowFloorsDialog() {
  Shell().Dialogs().ShowFloors();
}

// --- References to markers that go --------------------------------------------------------------

void CKOVView::ForgetMovedPoint(const CPrecisionPoint* point) {
  // Compares addresses without reading the point. Call it before the deletion, since a new marker
  // could later get the same address.
  if (m_capture.movedPoint == point) m_capture.movedPoint = nullptr;
}

void CKOVView::ForgetMovedMarkers(const CPrecisionPointArray& markers) {
  for (const CPrecisionPoint* marker : markers) ForgetMovedPoint(marker);
}

// --- Commands ------------------------------------------------------------------------------------

void CKOVView::DefineMarkerCommands(CommandRegistry& commands) {
  // The actions given to the registry capture the view itself, so they must not run after the view
  // is gone.
  auto define = [this, &commands](int id, const QString& text, CommandRegistry::Action action,
                                  const QKeySequence& shortcut = {}) {
    commands.Define(id, text, std::move(action), UpdateRuleFor(id), shortcut);
  };
  define(
      ID_ADDHEIGHTMARKER, "Add Ceiling Marker", [this] { OnAddHeightMarker(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
  // The argument is the marker kind: 0 for "at vertex", 1 for "from vertex", in the ceiling and
  // floor pairs alike.
  define(ID_ADD_CEILING_MARKER_AT_VERTEX, "Add Ceiling Marker at Vertex", [this] { AddCeilingMarker(0); });
  define(ID_ADD_CEILING_MARKER_FROM_VERTEX, "Add Ceiling Marker from Vertex", [this] { AddCeilingMarker(1); });
  define(ID_ADD_FLOOR_MARKER_AT_VERTEX, "Add Floor Marker at Vertex", [this] { AddFloorMarker(0); });
  define(ID_ADD_FLOOR_MARKER_FROM_VERTEX, "Add Floor Marker from Vertex", [this] { AddFloorMarker(1); });
  define(
      ID_ADDFLOORMARKER, "Add Floor Marker", [this] { OnAddFloorMarker(); }, QKeySequence(Qt::CTRL | Qt::Key_F));
  // Same handler as the command above but without its shortcut, because in Qt a key sequence
  // shared by two active actions is ambiguous and triggers neither.
  define(ID_ADD_FLOOR_MARKER_2, "Add Floor Marker", [this] { OnAddFloorMarker(); });
  define(
      ID_EDIT_FLOOR, "Edit Floor Marker", [this] { OnAddFloorMarker(); }, QKeySequence(Qt::SHIFT | Qt::Key_F));
  define(
      ID_ROOM_OBJECTS_MODIFY_MODIFYCEILINGMARKER, "Edit Ceiling Marker", [this] { OnRoomObjectsModifyCeilingMarker(); },
      QKeySequence(Qt::SHIFT | Qt::Key_C));
  define(ID_EDIT_FLOOR_MARKER_AT_CURSOR, "Edit &Floor Marker...", [this] { OnEditFloorMarkerAtCursor(); });
  define(
      ID_PLACE_CEILING_MARKERS, "Place Ceiling Markers", [this] { OnPlaceCeilingMarkers(); },
      QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
  define(
      ID_PLACE_FLOOR_MARKERS, "Place Floor Markers", [this] { OnPlaceFloorMarkers(); },
      QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
  define(
      ID_ROOM_MOVEATTRIBUTES, "Move Attributes", [this] { OnRoomMoveAttributes(); },
      QKeySequence(Qt::SHIFT | Qt::Key_K));
  define(ID_ROOM_MOVEDETAILS, "Move Properties", [this] { OnRoomMoveDetails(); });
}
