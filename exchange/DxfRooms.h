#pragma once
// The rooms of the DXF file: each room's walls as polylines split by layer, its walk path, texts
// and labels, height markers, area, tile outlines and grid, cross braces and 3D wall faces,
// either inside a block of its own ("Room as Block") or straight in ENTITIES; the control
// stations; and the inserts of the room blocks.

#include <string>
#include <string_view>
#include <vector>

#include "exchange/DxfSettings.h"
#include "exchange/DxfWriter.h"

class CKOVDoc;
class CRegion;
class CRoom;

// The room pass: every room not on the floor "XREF", in document order. False when a piece
// stopped the export (it has told the user).
bool WriteDxfRooms(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings);
// One room; index is its position in the document's room list (its block is named by it).
bool WriteDxfRoom(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRoom& room, int index);

// The name the settings give a room's block: the room block name followed by the room's index.
// The file names the block by it unless another block has it already (DxfBlockNames).
std::string DxfRoomBlockName(const DxfExportSettings& settings, int index);

// The steps of one region's pass, in the order the pass writes them.
void WriteDxfRegionTexts(DxfWriter& out, const CKOVDoc& doc, const CRegion& region);
void WriteDxfHeightMarkers(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings,
                           const CRegion& region);
void WriteDxfRoomArea(DxfWriter& out, const DxfExportSettings& settings, const CRoom& room);
void WriteDxfWalls(DxfWriter& out, const CKOVDoc& doc, const CRegion& region);
void WriteDxfGrid(DxfWriter& out, const CKOVDoc& doc, const CRegion& region);
void WriteDxfBraces(DxfWriter& out, const CRegion& region);
void WriteDxf3DWalls(DxfWriter& out, const DxfExportSettings& settings, const CRegion& region);

// The lines a plan text is written as: split at every line break (CR LF, LF or CR alone), each
// trimmed; a line ending in '^' gets a blank after it.
std::vector<std::string> DxfTextLines(std::string_view text);
// The rotation (degrees) of a brace's length text, readable from below or from the right.
double DxfBraceRotation(double dx, double dy);

// The control stations: an insert of the block "STATION" with the name and the level beneath.
void WriteDxfStations(DxfWriter& out, const CKOVDoc& doc);
// The insert pass: for every room not on "XREF" and not made from a beam, its block insert
// ("Room as Block") and, when attributes are exported, its attribute insert.
void WriteDxfRoomInserts(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings);
