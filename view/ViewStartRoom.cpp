// Starting rooms (at a point, from a station, from a beam, from a tile grid), continuing them,
// and walkthrough paths: the key handlers of the adding-room and adding-path modes.

#include "view/KOVView.h"

void CKOVView::StartRoom(double, double, double, int) {}

bool CKOVView::OnKeyDown_AddRoom(int, int, int) {
  return false;
}

bool CKOVView::OnKeyDown_AddPath(int, int, int) {
  return false;
}
