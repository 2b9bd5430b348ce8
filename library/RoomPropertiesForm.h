#pragma once
// The form of the room attribute editor: the room whose attributes it edits.

#include "model/PaneForm.h"

class CRoom;

class RoomPropertiesForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  int inUse = 0;
  CRoom* room = nullptr;
  // The editor is for the current region's room (none without one).
  void TakeCurrentRoom();
  void OnDrawingChange(const DrawingChange& change) override;
};
