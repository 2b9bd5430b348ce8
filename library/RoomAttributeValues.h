#pragma once
// The automatic values of the rooms' attributes: fields of the attribute template whose value
// type is a ceiling height, an area, a perimeter, a running number or a fixed text get their
// values from the room and the drawing. The document calls this before every write, so the
// stored drawing, and every export that reads it, holds current values.

#include <string>

#include "model/Services.h"

class CField;

// The value text of an automatic field for a room: roomIndex is the room's place in the
// drawing's room list (every room counts), start and digits the drawing's numbering start and
// digit count. Empty for a field whose value type is not automatic.
std::string AutomaticValueText(const CField& field, const CRoom& room, int roomIndex, int start, int digits);

// A room's number (the numbering start plus its place in the room list) padded with zeros to the
// digit count, as automatic numbers and attribute block names write it. The count comes from the
// drawing file as well as from the settings: padding stops at 32 digits and a negative count pads
// nothing.
std::string RoomNumberText(int start, int roomIndex, int digits);

class RoomAttributeValues : public AttributeService {
 public:
  // Empties every room's string list, then writes the automatic values of every room.
  void FillRoomDataFields(CKOVDoc& doc) override;
  // Writes the automatic values of one room of the drawing; a room that is not in the
  // drawing's room list has no number and is left as it is.
  void UpdateRoomDataFields(CKOVDoc& doc, CRoom& room) override;
};
