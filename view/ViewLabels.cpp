// The default placement of a room's labels (name, floor covering, ceiling heights, floor level)
// and the height markers placed by clicks.
//
// The labels live in the room's region and stack below the room's centre at fixed spacings in
// plan units: the name, 0.2 lower the floor covering, 0.3 lower the structural ceiling, 0.2
// lower again the false ceiling, and 0.2 lower the floor level.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Prompt.h"
#include "view/KOVView.h"

namespace {

bool HasText(const CTextMessageArray& texts, const std::string& text) {
  for (const CTextMessage* t : texts)
    if (t->m_strText == text) return true;
  return false;
}

// The id of the first layer of the name; 0 when the drawing has none of that name.
int LayerIdByName(const CKOVDoc* doc, const std::string& name) {
  if (doc == nullptr) return 0;
  for (const CCategory* layer : doc->m_layers)
    if (layer->m_strName == name) return layer->m_nId;
  return 0;
}

bool IsSet(double height) {
  return height != kUnsetHeight;
}

// The last point of a marker list becomes the point, or the point is appended.
void PlaceMarker(CPrecisionPointArray& markers, double x, double y, double height) {
  if (markers.IsEmpty()) {
    markers.Add(x, y, height);
  } else {
    CPrecisionPoint* last = markers.GetAt(markers.GetSize() - 1);
    last->x = x;
    last->y = y;
    last->z = height;
  }
}

}  // namespace

// The room's centre, shown as the cursor's window point; the room keeps it as its label point
// when asked to place anew or when it has none, else its own label point is the answer.
static CPrecisionPoint TakeLabelPoint(CKOVView& view, CRoom& room, int place) {
  CPrecisionPoint min, max;
  view.GetRoomExtents(room, min, max);
  CPrecisionPoint centre((min.x + max.x) / 2.0, (min.y + max.y) / 2.0, 0.0);
  view.WorldToScreen(centre, view.m_nav.cursor);
  if (place == 1 || room.m_nameLabelPosition.IsSamePosition(CPrecisionPoint::Unset()))
    room.m_nameLabelPosition = centre;
  else
    centre = room.m_nameLabelPosition;
  return centre;
}

void CKOVView::PlaceRoomNameLabel(CRegion& region, int place) {
  CRoom* room = region.m_pOwner;
  if (room == nullptr || room->m_strName.empty()) return;
  const bool exists = HasText(region.m_roomLabels, room->m_strName);
  const CPrecisionPoint centre = TakeLabelPoint(*this, *room, place);
  if (exists) {
    // A second run moves the label instead of adding another.
    if (!room->m_nameLabelPosition.IsSamePosition(CPrecisionPoint::Unset()) && !region.m_roomLabels.IsEmpty())
      region.m_roomLabels.GetAt(region.m_roomLabels.GetSize() - 1)->m_second = room->m_nameLabelPosition;
    return;
  }
  CTextMessage* text =
      region.m_roomLabels.Add(std::make_unique<CTextMessage>(centre.x, centre.y, room->m_strName, 0.15));
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  ShowSelectionAndRepaint();
  text->m_nScreenX = m_nav.cursor.x;
  text->m_nScreenY = m_nav.cursor.y;
  text->m_nLayerId = LayerIdByName(m_pDoc, "ROOM_NAME");
}

void CKOVView::PlaceFloorCoveringLabel(CRegion& region, int place) {
  CRoom* room = region.m_pOwner;
  if (room == nullptr || room->m_strFloorCovering.empty()) return;
  CPrecisionPoint at;
  if (room->m_strName.empty() || region.m_roomLabels.IsEmpty()) {
    at = TakeLabelPoint(*this, *room, place);
  } else {
    at = region.m_roomLabels.GetAt(region.m_roomLabels.GetSize() - 1)->m_second;
    at.y -= 0.2;
  }
  if (HasText(region.m_floorCoveringLabels, room->m_strFloorCovering)) {
    CTextMessage* last = region.m_floorCoveringLabels.GetAt(region.m_floorCoveringLabels.GetSize() - 1);
    last->m_second = at;
    last->m_nScreenX = m_nav.cursor.x;
    last->m_nScreenY = m_nav.cursor.y;
    return;
  }
  WorldToScreen(at, m_nav.cursor);
  CTextMessage* text =
      region.m_floorCoveringLabels.Add(std::make_unique<CTextMessage>(at.x, at.y, room->m_strFloorCovering, 0.15));
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  ShowSelectionAndRepaint();
  text->m_nScreenX = m_nav.cursor.x;
  text->m_nScreenY = m_nav.cursor.y;
  text->m_nLayerId = LayerIdByName(m_pDoc, "FLOOR_COVERING");
}

void CKOVView::PlaceCeilingHeightLabels(CRegion& region, int place) {
  CRoom* room = region.m_pOwner;
  if (room == nullptr) return;
  const bool structural = IsSet(room->m_dCeilingHeight);
  const bool falseCeiling = IsSet(room->m_dFalseCeilingHeight);
  if (!structural && !falseCeiling) return;
  CPrecisionPoint at;
  if (!room->m_strFloorCovering.empty() && !region.m_floorCoveringLabels.IsEmpty()) {
    at = region.m_floorCoveringLabels.GetAt(region.m_floorCoveringLabels.GetSize() - 1)->m_second;
    at.y -= 0.3;
  } else if (room->m_strName.empty() || region.m_roomLabels.IsEmpty()) {
    at = TakeLabelPoint(*this, *room, place);
  } else {
    at = region.m_roomLabels.GetAt(region.m_roomLabels.GetSize() - 1)->m_second;
    at.y -= 0.2;
  }
  if (structural) {
    PlaceMarker(region.m_ceilingMarkers, at.x, at.y, room->m_dCeilingHeight);
    at.y -= 0.2;
  }
  if (falseCeiling) {
    PlaceMarker(region.m_falseCeilingMarkers, at.x, at.y, room->m_dFalseCeilingHeight);
    at.y -= 0.2;
  }
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  ShowSelectionAndRepaint();
}

void CKOVView::PlaceFloorLevelLabel(CRegion& region, int place) {
  CRoom* room = region.m_pOwner;
  if (room == nullptr || !IsSet(room->m_dFloorLevel)) return;
  CPrecisionPoint at;
  if (IsSet(room->m_dCeilingHeight) || IsSet(room->m_dFalseCeilingHeight)) {
    const CPrecisionPointArray& markers =
        !region.m_falseCeilingMarkers.IsEmpty() ? region.m_falseCeilingMarkers : region.m_ceilingMarkers;
    if (!markers.IsEmpty()) at = *markers.GetAt(markers.GetSize() - 1);
    at.y -= 0.2;
  } else if (!room->m_strFloorCovering.empty() && !region.m_floorCoveringLabels.IsEmpty()) {
    at = region.m_floorCoveringLabels.GetAt(region.m_floorCoveringLabels.GetSize() - 1)->m_second;
    at.y -= 0.2;
  } else if (room->m_strName.empty() || region.m_roomLabels.IsEmpty()) {
    at = TakeLabelPoint(*this, *room, place);
  } else {
    at = region.m_roomLabels.GetAt(region.m_roomLabels.GetSize() - 1)->m_second;
    at.y -= 0.1;
  }
  PlaceMarker(region.m_floorLevelMarkers, at.x, at.y, room->m_dFloorLevel);
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  ShowSelectionAndRepaint();
}

// --- Markers and labels placed by clicks -------------------------------------------------------

void CKOVView::PlaceMarkerAtCursor() {
  if (!RequireMarkerRoom()) return;
  if (FindRegionAtCursor(0) == nullptr) {
    ShowMessage("Ceiling marker must be placed in a region");
    return;
  }
  if (m_state.promptStep != kStepPlaceCeilingMarkers) return;
  // Without the marker pane there is no marker being placed.
  if (MarkerPane* pane = m_panes.marker.get()) {
    CPrecisionPoint at;
    ScreenToWorld(m_nav.cursor, at);
    pane->x = at.x;
    pane->y = at.y;
    pane->region = m_regions.current;
    pane->OnSelchangeHeightType();
  }
  InvalidateAll();
}

void CKOVView::PickMarkerRegion() {
  if (!RequireMarkerRoom()) return;
  if (FindRegionAtCursor(0) == nullptr) {
    ShowMessage("Ceiling marker must be placed in a region");
    return;
  }
  if (m_state.promptStep != kStepPickMarkerRegion) return;
  SetAllRoomsSelected(0);
  CRegion* region = m_regions.current;
  // A room made from a tile of another room's grid takes its labels with the grid's room.
  if (region->m_nGridRegion == 1 && region->m_nSourceRegionId != -1)
    if (CRegion* source = FindRegionById(region->m_nSourceRegionId)) region = m_regions.current = source;
  region->m_nState = kRegionStateMarked;
  if (CRoom* room = region->m_pOwner) {
    CPrecisionPoint at;
    ScreenToWorld(m_nav.cursor, at);
    room->m_nameLabelPosition.x = at.x;
    room->m_nameLabelPosition.y = at.y;
    room->PlaceLabels(0);
  }
  InvalidateAll();
}

void CKOVView::SelectRoomAndLinked(CRoom* room, int select) {
  if (room == nullptr || m_pDoc == nullptr) return;
  // Stored links may run in a circle: each room is visited once.
  std::vector<CRoom*> pending{room};
  std::vector<const CRoom*> done;
  while (!pending.empty()) {
    CRoom* next = pending.back();
    pending.pop_back();
    if (std::find(done.begin(), done.end(), next) != done.end()) continue;
    done.push_back(next);
    if (CRegion* first = next->FirstRegion()) {
      m_regions.current = first;
      first->m_nState = select != 0 ? kRegionStateMarked : kRegionStateNone;
      first->m_nSelected = 1;
    }
    const int index = m_pDoc->m_rooms.IndexOf(next);
    if (index < 0) continue;
    for (CRoom* other : m_pDoc->m_rooms)
      if (other->m_nLinkIndex == index) pending.push_back(other);
  }
}
