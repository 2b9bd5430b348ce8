// Closing a room: on its own first vertex (Ctrl+X) or on a vertex of another room (Ctrl+P), with
// its misclosure.

#include "view/KOVView.h"

bool CKOVView::CloseRoomAtStart(int& continueAsDisplayed) {
  continueAsDisplayed = 0;
  return true;
}

bool CKOVView::CloseRoomOnVertex(CRegion*, const CPrecisionPoint&, int) {
  return true;
}
