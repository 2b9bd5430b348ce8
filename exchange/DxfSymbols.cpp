/*
 * Writes a region's placed symbols and cameras as block inserts and works out where objects
 * against a wall stand. For each object WriteInsert looks up the library symbol, asks
 * DxfPlaceOnWall for position and angles, then writes the insert, a camera's photo link and, if
 * the settings ask for them, the dimension texts. A missing symbol or stale vertex index drops
 * just that object, while a failed placement ends the pass.
 */
#include "exchange/DxfSymbols.h"

#include <cmath>

#include "exchange/DxfBlockNames.h"
#include "exchange/DxfBlocks.h"
#include "exchange/DxfPieces.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Services.h"
#include "model/Symbol.h"
#include "platform/core/Paths.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

constexpr double kPiLiteral = 3.141592653589793;

// Both names go through DxfUpper before they are compared, and the first match in library order
// wins.
const CSymbol* FindLibrarySymbol(const CKOVDoc& doc, const std::string& name) {
  const std::string wanted = DxfUpper(name);
  for (const CSymbol* symbol : doc.m_symbols)
    if (DxfUpper(symbol->m_strName) == wanted) return symbol;
  return nullptr;
}

// A library drawing without extent in a direction gives no scale to work from: its placed size
// cannot change it, so it is written unscaled rather than as an infinite scale.
double Scale(double placed, double native) {
  // The absolute value keeps the scale from turning negative, which would mirror the block. A
  // placed size of 2 over a native size of 0.5 gives 4.
  return native == 0.0 ? 1.0 : std::fabs(placed / native);
}

// The dimension texts go on the layer the symbol's insert is on, as the LAYER table spells it.
class SymbolLayerText : public DxfTextOutput {
 public:
  // Keeps references to the writer and the layer name, so both must outlive this object.
  SymbolLayerText(DxfWriter& out, const std::string& layer) : m_out(out), m_layer(layer) {}
  void WriteDxfText(double x, double y, double rotation, int horizontal, int vertical, double height,
                    const std::string& text, const std::string&) override {
    // The layer the caller passes is dropped in favour of m_layer.
    m_out.WriteDxfText(x, y, rotation, horizontal, vertical, height, text, m_layer);
  }

 private:
  DxfWriter& m_out;
  const std::string& m_layer;
};

double LevelOf(const CSymbol& symbol, const CPlacedSymbol& placed, const CRegion& region) {
  // Also guards GetAt(0) below: a region without markers yields 0 even when the symbol names a
  // level of its own.
  if (!symbol.m_bHeightsAsLevels || region.m_floorLevelMarkers.IsEmpty()) return 0.0;
  if (placed.m_strFloorLevel.empty() || placed.m_strFloorLevel == "ROOM") return region.m_floorLevelMarkers.GetAt(0)->z;
  return CStringToDouble(placed.m_strFloorLevel);
}

void WritePhotoLink(DxfWriter& out, const std::string& link) {
  // Group 1001 opens the extended data of the entity just written, so this must directly follow
  // the insert's own groups. The 1002 braces have to stay paired.
  out.Line("1001");
  out.Value("PE_URL");
  out.Line("1000");
  out.Value(link);
  out.Line("1002");
  out.Value("{");
  out.Line("1000");
  out.Value(link);
  out.Line("1002");
  out.Value("{");
  out.Line("1071");
  out.Value("        1");
  out.Line("1002");
  out.Value("}");
  out.Line("1002");
  out.Value("}");
}

// False when the export must stop.
bool WriteInsert(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRegion& region,
                 const CPlacedSymbol& placed) {
  const int useSymbolSettings = settings.useSymbolDxfSettings;
  const CSymbol* symbol = FindLibrarySymbol(doc, placed.m_strName);
  // True here means carry on: the object is left out and the export continues.
  if (symbol == nullptr) return true;

  DxfWallPlacement at;
  switch (
      DxfPlaceOnWall(region, placed.m_nReferenceVertex, placed.m_nWall, placed.m_dPlacement, placed.m_dOffset, at)) {
    case DxfPlaceResult::failed:
      return false;
    case DxfPlaceResult::skipped:
      return true;
    case DxfPlaceResult::placed:
      break;
  }

  // Null for an ordinary symbol; a camera turns by its own view angle instead of by the wall.
  const auto* camera = dynamic_cast<const CCamera*>(&placed);
  const std::string layer = DxfSymbolLayerName(doc.m_layers, *symbol);
  const double rotation =
      camera != nullptr ? -camera->m_dViewAngle * 180.0 / kPiLiteral : -at.offsetAngle * 180.0 / kPiLiteral;
  out.Group(0, "INSERT");
  out.Group(8, layer);
  // An insert finds its block by name, so the name comes from the file's block names, not from
  // m_strName.
  out.Group(2, BlockNamesOf(out, doc, settings).Symbol(*symbol));
  out.Group(10, at.x);
  out.Group(20, at.y);
  out.Group(30, "0");
  out.Group(41, Scale(placed.m_dWidth, symbol->m_dNativeWidth));
  out.Group(42, Scale(placed.m_dLength, symbol->m_dNativeLength));
  out.Group(50, rotation);

  if (camera != nullptr)
    WritePhotoLink(out, DxfPhotoLink(DxfImagesFolderName(doc), region.m_nId, camera->m_strPhotoPath));

  // Has to come after the photo link: texts are entities of their own, and extended data written
  // behind them would attach to the last text instead of the insert.
  if (useSymbolSettings == 1) {
    SymbolLayerText texts(out, layer);
    symbol->GetDimensionText(texts, placed, at.placementAngle, at.offsetAngle, at.reference,
                             LevelOf(*symbol, placed, region), region.m_nOrientation, doc.m_layers);
  }
  return true;
}

}  // namespace

DxfPlaceResult DxfPlaceOnWall(const CRegion& region, int referenceVertex, int wall, double placement, double offset,
                              DxfWallPlacement& result) {
  const int winding = region.m_nOrientation;
  if (winding != 0 && winding != 1 && winding != 2) {
    ShowMessage(kSystemFailedMessage);
    return DxfPlaceResult::failed;
  }
  // An object naming a vertex its region no longer has is left out rather than failing the
  // export.
  const int n = region.m_vertices.GetSize();
  // Wall w joins vertices w-1 and w, so valid walls run from 1 to n-1; no wall leads from the last
  // vertex back to the first.
  if (referenceVertex < 0 || referenceVertex >= n || wall < 1 || wall >= n) return DxfPlaceResult::skipped;

  const CPrecisionPoint& a = *region.m_vertices.GetAt(referenceVertex);
  const CPrecisionPoint& p = *region.m_vertices.GetAt(wall - 1);
  const CPrecisionPoint& b = *region.m_vertices.GetAt(wall);
  result.wallAngle = SafeAtan2(b.y - p.y, b.x - p.x);
  result.baseAngle = winding == 1 ? 3.0 * kPi / 2.0 : kPi / 2.0;
  result.offsetAngle = result.baseAngle - result.wallAngle;
  // Measured from the wall's end, the placement runs back towards its start.
  result.placementAngle = a.IsEqual(p) ? result.wallAngle : result.wallAngle + kPi;
  // The sine of the offset is subtracted because offsetAngle is measured from wall to base. For a
  // wall from (0,0) to (4,0) with winding 0, placement 1 and offset 0.5, the point is (1, -0.5)
  // measured from the start and (3, -0.5) from the end.
  result.x = a.x + std::cos(result.placementAngle) * placement + std::cos(result.offsetAngle) * offset;
  result.y = a.y + std::sin(result.placementAngle) * placement - std::sin(result.offsetAngle) * offset;
  result.reference = a;
  return DxfPlaceResult::placed;
}

std::string DxfImagesFolderName(const CKOVDoc& doc) {
  std::string folder;
  const std::string& path = doc.GetPathName();
  if (!path.empty()) {
    // Cuts the last four characters as the extension: "House.abc" gives "House_Images". A path
    // shorter than four characters leaves just "_Images".
    folder = path.substr(0, path.size() >= 4 ? path.size() - 4 : 0) + "_Images";
  } else if (PhotoService* photos = GetPhotoService()) {
    folder = photos->GetTempPhotoFolder(false);
  }
  const std::size_t slash = folder.find_last_of("\\/");
  // A folder of the file system; the link in the file is the drawing's text.
  return ProgramTextFromPath(slash == std::string::npos ? folder : folder.substr(slash + 1));
}

std::string DxfPhotoLink(const std::string& folderName, int regionId, const std::string& label) {
  // Folder "House_Images", region 7 and label "a" give ".\House_Images\7_a.jpg".
  return ".\\" + folderName + "\\" + std::to_string(regionId) + "_" + label + ".jpg";
}

bool WritePlacedSymbols(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRegion& region) {
  // Symbols come before cameras, and the first failure skips whatever is left of both lists.
  for (const CPlacedSymbol* placed : region.m_placedSymbols)
    if (!WriteInsert(out, doc, settings, region, *placed)) return false;
  for (const CPlacedSymbol* camera : region.m_cameras)
    if (!WriteInsert(out, doc, settings, region, *camera)) return false;
  return true;
}
