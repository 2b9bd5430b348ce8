#include "exchange/DxfExport.h"

#include "exchange/DxfPieces.h"
#include "exchange/DxfRooms.h"
#include "exchange/DxfTables.h"
#include "exchange/DxfWriter.h"
#include "model/KOVDoc.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIO.h"
#include "platform/core/Paths.h"
#include "platform/core/Prompt.h"

namespace {

// Ends BLOCKS and begins ENTITIES; these group codes carry three blanks.
void SwitchToEntities(DxfWriter& out) {
  out.Line("   0");
  out.Value("ENDSEC");
  out.Line("   0");
  out.Value("SECTION");
  out.Line("   2");
  out.Value("ENTITIES");
}

// The whole file into out; false when a piece stopped the export.
bool BuildDxf(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings) {
  WriteDxfHeader(out);
  WriteDxfTables(out, doc, settings);

  out.Group(0, "SECTION");
  out.Group(2, "BLOCKS");
  WriteSymbolBlocks(out, doc, settings);
  if (settings.exportAttributes == 1) WriteAttributeBlocks(out, doc, settings);

  // Without "Room as Block" the rooms' entities go straight into ENTITIES; with it each room is
  // a block and only its insert lands in ENTITIES.
  if (!settings.roomAsBlock) SwitchToEntities(out);
  if (!WriteDxfRooms(out, doc, settings)) return false;
  if (settings.roomAsBlock) SwitchToEntities(out);

  WriteDxfStations(out, doc);
  WriteDxfRoomInserts(out, doc, settings);

  out.Line("   0");
  out.Value("ENDSEC");
  out.Line("   0");
  out.Value("EOF");
  return true;
}

}  // namespace

std::string DxfExportErrorMessage(const std::string& path) {
  return "Error Exporting File:\n\n\"" + ProgramTextFromPath(path) + "\"";
}

std::string DxfText(const CKOVDoc& doc, const DxfExportSettings& settings) {
  DxfWriter out;
  BuildDxf(out, doc, settings);
  return out.Take();
}

bool WriteDxf(const CKOVDoc& doc, const DxfExportSettings& settings, const std::string& path) {
  DxfWriter out;
  try {
    if (!BuildDxf(out, doc, settings)) return false;
  } catch (const InvalidArgumentException&) {
    // An object of the plan names something its region does not hold: no half-written file.
    ShowMessage(DxfExportErrorMessage(path));
    return false;
  }
  try {
    WriteFileAtomically(path, out.Text());
  } catch (const FileException&) {
    ShowMessage(DxfExportErrorMessage(path));
    return false;
  }
  return true;
}
