// Looking up and deleting rooms: a room's place in the document's list, a region by its id, the
// deletion of a room with the renumbering of the links that hang on the list's order.

#include <algorithm>
#include <vector>

#include "platform/core/Prompt.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

int CKOVView::GetRoomIndex(const CRegion* region) const {
  if (region == nullptr || m_pDoc == nullptr || region->m_pOwner == nullptr) return -1;
  return m_pDoc->m_rooms.IndexOf(region->m_pOwner);
}

int CKOVView::GetRoomIndex(const CRoom& room) const {
  if (m_pDoc != nullptr) {
    const CRegion* first = room.FirstRegion();
    for (int i = 0; i < m_pDoc->m_rooms.GetSize(); ++i) {
      const CRoom* candidate = m_pDoc->m_rooms.GetAt(i);
      if (first == nullptr) {
        if (candidate == &room) return i;
      } else if (const CRegion* other = candidate->FirstRegion(); other != nullptr && other->m_nId == first->m_nId) {
        return i;
      }
    }
  }
  ShowMessage(kSystemFailedMessage);
  return -1;
}

CRegion* CKOVView::FindRegionById(int id) {
  CRegion* examined = nullptr;
  if (m_pDoc == nullptr) return nullptr;
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions) {
      examined = region;
      if (region->m_nId == id) return region;
    }
  return examined;
}

bool CKOVView::IsRegionInDocument(const CRegion* region) const {
  if (region == nullptr || m_pDoc == nullptr) return false;
  for (const CRoom* room : m_pDoc->m_rooms)
    for (const CRegion* r : room->m_regions)
      if (r == region) return true;
  return false;
}

void CKOVView::DeleteRoom(CRoom& room, bool recursive) {
  if (m_pDoc == nullptr) return;
  const int index = GetRoomIndex(room);
  // A room that is not in the document leaves the room list as it is.
  if (index < 0) return;
  CRoom& going = *m_pDoc->m_rooms.GetAt(index);
  m_regions.current = nullptr;
  // Nothing the view keeps may point into a room that goes: the regions it works on, the room
  // sets (its own and the select-rooms pane's), the point being moved and what the panes hold.
  const std::vector<const CRoom*> deleted = m_pDoc->RoomsDeletedWith(going, recursive);
  auto goes = [&deleted](const CRoom* r) { return std::find(deleted.begin(), deleted.end(), r) != deleted.end(); };
  for (CRegion** slot : {&m_regions.previous, &m_regions.second, &m_regions.transform, &m_regions.beamReturn})
    if (*slot != nullptr && goes((*slot)->m_pOwner)) *slot = nullptr;
  for (const CRoom* r : deleted) m_selectedRooms.Remove(r);
  m_capture.movedPoint = nullptr;
  m_paneRegistry.Notify(
      DrawingChange::RegionsDeleted([&goes](const CRegion* region) { return goes(region->m_pOwner); }));
  if (CSelectRoomsDlg* pane = m_panes.selectRooms.data())
    for (const CRoom* r : deleted) pane->m_rooms.Remove(r);
  // The rooms left out of the static layer are known by their place in the list, which the
  // deletion changes: they are chosen again at the next paint.
  m_pDoc->m_nExcludedRooms[0] = m_pDoc->m_nExcludedRooms[1] = -1;
  m_paint.twoRegionsShown = false;
  m_pDoc->DeleteRoom(going, recursive);
  InvalidateAll();
}
