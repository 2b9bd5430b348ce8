/*
 * Writes the block definitions for the two markers and for each symbol of the drawing's library.
 * WriteSymbolBlocks writes the markers from fixed line tables under fixed names, then takes each
 * symbol's name from the names kept with the writer and hands it to WriteSymbolBlock. Every block
 * opens through BlockHeader, gets its base point from the caller and ends with ENDBLK.
 */
#include "exchange/DxfBlocks.h"

#include <cctype>

#include "exchange/DxfBlockNames.h"
#include "exchange/DxfPieces.h"
#include "exchange/DxfTables.h"
#include "model/KOVDoc.h"
#include "model/Shapes.h"
#include "model/Symbol.h"

namespace {

constexpr double kPiLiteral = 3.141592653589793;

// The ends of one line, relative to the block's base point, which WriteMarkerBlock puts at the
// origin.
struct MarkerLine {
  double x1, y1, x2, y2;
};

// A triangle of side 0.5 about the base point with a small cross at its centre.
constexpr MarkerLine kFloorMarker[] = {
    {-0.25, -0.1444, 0.0, 0.2886}, {0.0, 0.2886, 0.25, -0.1444}, {0.25, -0.1444, -0.25, -0.1444},
    {-0.05, 0.0, 0.05, 0.0},       {0.0, -0.05, 0.0, 0.05},
};

// A triangle of side 0.25 with lines from its corners to the base point.
constexpr MarkerLine kStationMarker[] = {
    {-0.125, -0.0722, 0.0, 0.1443}, {0.0, 0.1443, 0.125, -0.0722}, {0.125, -0.0722, -0.125, -0.0722},
    {-0.125, -0.0722, 0.0, 0.0},    {0.0, 0.1443, 0.0, 0.0},       {0.125, -0.0722, 0.0, 0.0},
};

void BlockHeader(DxfWriter& out, const char* layer, std::string_view name) {
  out.Group(0, "BLOCK");
  out.Group(8, layer);
  out.Group(2, name);
  out.Group(70, "64");
}

// N comes from the table, so a marker may gain or lose lines without a change here. The name is
// written as given, without a lookup; DxfBlockNames claims both marker names before any symbol's.
template <std::size_t N>
void WriteMarkerBlock(DxfWriter& out, const char* layer, const char* name, const MarkerLine (&lines)[N]) {
  BlockHeader(out, layer, name);
  out.Group(10, "0.000000");
  out.Group(20, "0.000000");
  out.Group(30, "0.000000");
  for (const MarkerLine& l : lines) out.WriteDxfLine(l.x1, l.y1, 0.0, l.x2, l.y2, 0.0, layer, "");
  out.Group(0, "ENDBLK");
}

// Symbol drawings keep their y axis the other way from the plan's: every y is negated.
void WriteSymbolBlock(DxfWriter& out, const CKOVDoc& doc, const std::string& name, const CSymbol& symbol) {
  BlockHeader(out, "0", name);
  const CPrecisionPoint& base = symbol.m_referencePoint;
  out.Group(10, base.x);
  // The base point is negated like the entities; otherwise the symbol would be inserted off its
  // place by twice base.y.
  out.Group(20, -base.y);
  out.Group(30, base.z);

  const std::string layer = DxfSymbolLayerName(doc.m_layers, symbol);
  for (const CLine* line : symbol.m_lines) {
    out.Group(0, "LINE");
    out.Group(8, layer);
    out.Group(10, line->m_start.x);
    out.Group(20, -line->m_start.y);
    out.Group(30, line->m_start.z);
    out.Group(11, line->m_end.x);
    out.Group(21, -line->m_end.y);
    out.Group(31, line->m_end.z);
  }
  // A circle without its centre, or an arc without centre and angles, has nothing to draw.
  for (const CCircle* circle : symbol.m_circles) {
    if (circle->m_points.IsEmpty()) continue;
    const CPrecisionPoint& c = *circle->m_points.GetAt(0);
    out.Group(0, "CIRCLE");
    out.Group(8, layer);
    out.Group(10, c.x);
    out.Group(20, -c.y);
    out.Group(30, c.z);
    out.Group(40, circle->m_dRadius);
  }
  for (const CArc* arc : symbol.m_arcs) {
    if (arc->m_points.GetSize() < 2) continue;
    const CPrecisionPoint& c = *arc->m_points.GetAt(0);
    // The second point is no position: its x and y are the arc's angles in radians and its z is
    // the radius.
    const CPrecisionPoint& p = *arc->m_points.GetAt(1);
    out.Group(0, "ARC");
    out.Group(8, layer);
    out.Group(10, c.x);
    out.Group(20, -c.y);
    out.Group(30, c.z);
    out.Group(40, p.z);
    // Negating y turns an angle a into -a, written as 360 - a: a stored pi / 2 comes out as 270,
    // and 0 as 360.
    out.Group(50, 360.0 - p.x * 180.0 / kPiLiteral);
    out.Group(51, 360.0 - p.y * 180.0 / kPiLiteral);
  }
  out.Group(0, "ENDBLK");
}

}  // namespace

std::string DxfUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string DxfSymbolLayerName(const CCategoryArray& layers, const CSymbol& symbol) {
  for (const CCategory* layer : layers)
    if (layer->m_nId == symbol.m_nLayerId)
      return layer->m_strName.empty() ? "UNKNOWNSYMBOLTYPE" : DxfTableLayerName(layer->m_strName);
  return "0";
}

void WriteSymbolBlocks(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings) {
  WriteMarkerBlock(out, "FLOOR_LEVELS", "FLOOR_MARKER", kFloorMarker);
  WriteMarkerBlock(out, "STATIONS", "STATION", kStationMarker);
  // Symbols are looked up by address, so the names must have been made from this same document.
  const DxfBlockNames& names = BlockNamesOf(out, doc, settings);
  for (const CSymbol* symbol : doc.m_symbols) WriteSymbolBlock(out, doc, names.Symbol(*symbol), *symbol);
}
