#pragma once
// The DXF export: the whole drawing as an AutoCAD Release 12 drawing exchange file, HEADER,
// TABLES, BLOCKS and ENTITIES, in the order of the two layouts "Room as Block" chooses.

#include <string>

#include "exchange/DxfSettings.h"

class CKOVDoc;

// The text of the whole file (CR LF line ends). When a piece stopped the export it holds what
// was written up to the stop.
std::string DxfText(const CKOVDoc& doc, const DxfExportSettings& settings);

// Writes the file at path, replacing it only once the whole file is written: a failed export
// leaves any previous file as it was. False after the user has been told why there is no file
// ("Error Exporting File:" with the path, or the reason a piece stopped the export).
bool WriteDxf(const CKOVDoc& doc, const DxfExportSettings& settings, const std::string& path);

// The message a failed export shows (the program's text; the path is the file system's).
std::string DxfExportErrorMessage(const std::string& path);
