#pragma once
// The rooms' attribute tables as CAD block attributes: one block per room with an attribute
// definition per field, and per room an insert of that block at the label point carrying the
// room's values. The export writes the values the rooms hold; it computes none.

#include <string>

class CKOVDoc;
class CRoom;

// The name the drawing gives the attribute block of the room at this position of the room list:
// the prefix alone when one block serves every room, otherwise the prefix followed by the room's
// number (numbering start plus position) padded with zeros to the digit count. The file names
// the block by it unless it is empty or taken (DxfBlockNames).
std::string DxfAttributeBlockName(const CKOVDoc& doc, int roomIndex);

// Whether a room takes part in the attribute blocks and inserts: not an external reference, with
// a first region that is not a beam outline.
bool DxfAttributeRoomEligible(const CRoom& room);
