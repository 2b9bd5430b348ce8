/*
 * Takes the room owning the current region, and lets go of it when the drawing is replaced or the
 * room's first region dropped.
 */
#include "library/RoomPropertiesForm.h"

#include "model/Region.h"
#include "model/Room.h"

void RoomPropertiesForm::TakeCurrentRoom() {
  CRegion* region = CurrentRegion();
  room = region != nullptr ? region->m_pOwner : nullptr;
}

void RoomPropertiesForm::OnDrawingChange(const DrawingChange& change) {
  if (room != nullptr && (change.kind == DrawingChange::Kind::replaced || change.Drops(room->FirstRegion())))
    room = nullptr;
}
