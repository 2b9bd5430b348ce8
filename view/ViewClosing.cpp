// Closing a room: on its own first vertex (Ctrl+X) or on a vertex of another room (Ctrl+P), with
// its misclosure.
//
// Not built yet: closing on a vertex changes nothing until the closing tool fills it in.

#include "view/KOVView.h"

void CKOVView::CloseRoomOnVertex(CRegion*, int, int) {}
