#pragma once
// The pieces of the DXF file written apart from the rooms' own geometry: the marker, station and
// symbol blocks, the room attribute blocks and their inserts, and what the room pass writes for
// a region's stairs, beams, placed symbols and cameras. The export calls each at its place in
// the file; every piece writes through the writer only.
//
// A piece that returns bool returns false after it has told the user that the export must stop
// (a region it cannot place its objects in); the export then writes no file.

#include "exchange/DxfSettings.h"
#include "exchange/DxfWriter.h"

class CKOVDoc;
class CRegion;
class CRoom;

// Inside BLOCKS, right after the section is opened: the blocks "FLOOR_MARKER" and "STATION"
// (the stations are inserts of "STATION") and one block per library symbol.
void WriteSymbolBlocks(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings);

// Inside BLOCKS, after the symbol blocks; called only when settings.exportAttributes is 1.
void WriteAttributeBlocks(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings);

// The room pass, for each region of a written room: its stairs first, then its beams, and, last
// of the region's entities, its placed symbols followed by its cameras.
bool WriteStairs(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRegion& region);
void WriteBeams(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRegion& region);
bool WritePlacedSymbols(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRegion& region);

// The insert pass, in ENTITIES, after the room's own block insert: the room's attribute block
// insert with its attributes. Called only when settings.exportAttributes is 1, for every room
// that is neither on the floor "XREF" nor made from a beam; roomIndex is the room's position in
// the document's room list.
void WriteAttributeInsert(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRoom& room,
                          int roomIndex);
