/*
 * Applies one operation to a whole group of rooms: marking, picking the nearest wall, turning,
 * moving and deleting. Region 0 stands for its room throughout, carrying the mark and becoming the
 * view's current region before the room turns or moves. The view host may be absent; the geometry
 * still changes, without selection or repaint.
 */
#include "model/RoomSet.h"

#include "model/KOVDoc.h"
#include "model/ViewHost.h"

namespace {

// Rooms passed here must already have a region, as the result is dereferenced unchecked.
CRegion& RegionZero(const CRoom& room) {
  return *room.m_regions.GetAt(0);
}

}  // namespace

CRoomSet::~CRoomSet() = default;

void CRoomSet::SelectAll() {
  for (CRoom* room : *this) RegionZero(*room).m_nState = kRegionStateMarked;
}

void CRoomSet::DeselectAll() {
  for (CRoom* room : *this) RegionZero(*room).m_nState = kRegionStateNone;
}

bool CRoomSet::ContainsRegion(const CRegion* region) const {
  for (CRoom* room : *this)
    if (&RegionZero(*room) == region) return true;
  return false;
}

// Distances must beat kNearestStart, so false means no wall came closer than that; on a tie the
// earlier wall stays.
bool CRoomSet::SelectNearestWall(const CPrecisionPoint& point) {
  ViewHost* host = GetViewHost();
  double best = kNearestStart;
  CRegion* nearest = nullptr;
  for (CRoom* room : *this) {
    const CKOVDoc* doc = room->Document();
    const double scale = doc != nullptr ? doc->m_dScale : 10.0;
    const double panX = doc != nullptr && doc->m_pPanPoint ? doc->m_pPanPoint->x : 0.0;
    const double panY = doc != nullptr && doc->m_pPanPoint ? doc->m_pPanPoint->y : 0.0;
    const ScreenSize window = host != nullptr ? host->GetWindowSize() : ScreenSize{};
    for (CRegion* region : room->m_regions) {
      if (region->IsOffScreen(panX, panY, scale, window.cx / 2, window.cy / 2)) continue;
      // Sides join consecutive vertices: 4 vertices give 3 sides, and fewer than 2 give none.
      for (int i = 0; i + 1 < region->m_vertices.GetSize(); ++i) {
        const CLine side(*region->m_vertices.GetAt(i), *region->m_vertices.GetAt(i + 1));
        const double d = side.DistanceToPoint(point);
        if (d < best) {
          best = d;
          nearest = region;
        }
      }
    }
  }
  if (nearest == nullptr) return false;
  if (host != nullptr) host->SetCurrentRegion(nearest);
  nearest->m_nSelectedItem = -1;
  return true;
}

void CRoomSet::Rotate(const CPrecisionPoint& centre, double angle) {
  ViewHost* host = GetViewHost();
  for (CRoom* room : *this) {
    CRegion& first = RegionZero(*room);
    if (host != nullptr) host->SetCurrentRegion(&first);
    // A path whose last point is the centre of rotation stays where it is.
    const bool withPath = !room->m_path.IsEmpty() && !room->m_path.GetLast()->IsSamePosition(centre);
    room->Rotate(centre, angle, withPath);
  }
  if (host != nullptr) host->ShowSelectionAndRepaint();
}

void CRoomSet::Offset(const CPrecisionPoint& vector) {
  ViewHost* host = GetViewHost();
  for (CRoom* room : *this) {
    CRegion& first = RegionZero(*room);
    if (host != nullptr) host->SetCurrentRegion(&first);
    // The path stays behind when the host's second region is this room's region 0.
    const bool withPath = host == nullptr || host->GetSecondRegion() != &first;
    room->Offset(vector, withPath);
  }
  if (host != nullptr) host->ShowSelectionAndRepaint();
}

void CRoomSet::DeleteRooms() {
  while (!m_ownedRooms.IsEmpty()) {
    std::unique_ptr<CRoom> room = m_ownedRooms.Detach(0);
    if (CRegion* first = room->FirstRegion()) first->m_nBeamLink = 0;
    room->DeleteRegions(true);
  }
  // Relinking waits until the owned rooms are gone, so it works on what remains.
  for (CRoom* room : *this) {
    CRegion& first = RegionZero(*room);
    const CKOVDoc* doc = room->Document();
    if (doc != nullptr) first.RelinkBeamRooms(doc->m_rooms);
  }
  m_regionPairs.DeleteAllElements();
}

// Each set runs DeleteRooms before it is freed, since its own destructor does not.
CRoomSetArray::~CRoomSetArray() {
  while (!IsEmpty()) {
    std::unique_ptr<CRoomSet> set = Detach(0);
    set->DeleteRooms();
  }
}
