// The adjust-room mode and the room and wall editing commands: spreading a misclosure, the adjust
// keys, adding a vertex, matching heights, and making a region current for adjusting.

#include "view/KOVView.h"

void CKOVView::AdjustRoomError(CRegion&) {}

void CKOVView::AdjustRoomErrorToPoint(CRegion&, CRegion*, const CPrecisionPoint&, int) {}

void CKOVView::StartAdjustRoom() {}

int CKOVView::SetCurrentRoom(CRegion*) {
  return 0;
}

bool CKOVView::OnKeyDown_AdjustRegion(int, int, int) {
  return false;
}

bool CKOVView::OnKeyDown_AddVertex(int, int, int) {
  return false;
}

bool CKOVView::OnKeyDown_MatchHeights(int, int, int) {
  return false;
}
