#pragma once
// The opening of every DXF file: the fixed HEADER section and the TABLES section with the line
// types, the application id of photo links and the layers.

#include <string>

#include "exchange/DxfSettings.h"
#include "exchange/DxfWriter.h"

class CKOVDoc;
class CCategoryArray;

void WriteDxfHeader(DxfWriter& out);
// The layer table holds "WALLS", "3DWALLS" when 3D walls are written, and every document layer
// under its table name (DxfTableLayerName).
void WriteDxfTables(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings);

// The layer an entity on the document layer with this id refers to, spelled as the LAYER table
// spells it. An id no layer has falls back to the first layer; without any layer it is "0".
std::string DxfLayerName(const CCategoryArray& layers, int id);

// The export renames the drawing's own layers: every blank of a layer name becomes '_', and the
// drawing keeps the new names. The export command calls this before it writes the file (the
// file carries the same names either way).
void ReplaceBlanksInLayerNames(CKOVDoc& doc);
