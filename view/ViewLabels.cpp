// The default placement of a room's labels (name, floor covering, ceiling heights, floor level)
// and the height markers placed by clicks.
//
// Not built yet: placing a label or a marker changes nothing until the label and marker tools
// fill these in.

#include "view/KOVView.h"

void CKOVView::PlaceRoomNameLabel(CRegion&, int) {}

void CKOVView::PlaceFloorCoveringLabel(CRegion&, int) {}

void CKOVView::PlaceCeilingHeightLabels(CRegion&, int) {}

void CKOVView::PlaceFloorLevelLabel(CRegion&, int) {}

void CKOVView::PlaceMarkerAtCursor() {}

void CKOVView::PickMarkerRegion() {}

void CKOVView::SelectRoomAndLinked(CRoom*, int) {}
