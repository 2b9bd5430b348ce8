// Wall capture: each length (typed, from the keypad, the calculator or a reading) becomes the
// next wall at the current bearing; the bearing keys, the wall letters and the click that turns
// the bearing.

#include "view/KOVView.h"

bool CKOVView::OnKeyDown_PlaceWalls(int, int, int) {
  return false;
}

bool CKOVView::BearingKey(int) {
  return false;
}

bool CKOVView::DeletePreviousWall() {
  return true;
}

bool CKOVView::ClickBearing(const ScreenPoint&) {
  return false;
}
