// The adjust-room mode and the room and wall editing commands: the adjust keys, adding a vertex,
// matching heights, and making a region current for adjusting.
//
// Not built yet: the key handlers report keys as not handled and SetCurrentRoom does nothing
// until the adjusting and editing tools fill them in.

#include "view/KOVView.h"

bool CKOVView::OnKeyDown_AdjustRegion(int, int, int) {
  return false;
}

bool CKOVView::OnKeyDown_AddVertex(int, int, int) {
  return false;
}

bool CKOVView::OnKeyDown_MatchHeights(int, int, int) {
  return false;
}

void CKOVView::SetCurrentRoom(CRegion*) {}
