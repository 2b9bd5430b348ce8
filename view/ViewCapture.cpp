// Starting and continuing rooms, walkthrough paths and wall capture: the key handlers of the
// adding-room and adding-path modes and the click that turns the capture bearing.
//
// Not built yet: each handler below reports the key or click as not handled, so that the view's
// dispatch goes on as it would for a key no tool takes. The capture tools fill them in.

#include "view/KOVView.h"

bool CKOVView::OnKeyDown_AddRoom(int, int, int) {
  return false;
}

bool CKOVView::OnKeyDown_AddPath(int, int, int) {
  return false;
}

bool CKOVView::ClickBearing(const ScreenPoint&) {
  return false;
}
