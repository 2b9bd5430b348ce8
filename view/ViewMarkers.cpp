// Ceiling and floor height markers: adding, editing, picking and the bulk update of floor
// markers.

#include "view/KOVView.h"

void CKOVView::ApplyMarkerDialog(int) {}

void CKOVView::UpdateFloorMarkersOfSelectedRooms() {}

void CKOVView::DefineMarkerCommands(CommandRegistry&) {}
