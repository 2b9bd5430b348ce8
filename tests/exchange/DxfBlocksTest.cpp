// The blocks of the DXF file: the two fixed marker blocks and one block per library symbol.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DxfLines.h"
#include "exchange/DxfBlocks.h"
#include "exchange/DxfPieces.h"
#include "exchange/DxfWriter.h"
#include "model/KOVDoc.h"
#include "model/Shapes.h"
#include "model/Symbol.h"

namespace {

// A line lies flat: both z groups are zero. Its eight groups make sixteen elements, a number the
// layer test below counts on.
Lines Line(const std::string& layer, const std::string& x1, const std::string& y1, const std::string& x2,
           const std::string& y2) {
  return {"  0", "LINE",     "  8", layer, " 10", x1, " 20", y1,
          " 30", "0.000000", " 11", x2,    " 21", y2, " 31", "0.000000"};
}

Lines Blocks(const CKOVDoc& doc) {
  DxfWriter out;
  WriteSymbolBlocks(out, doc, DxfExportSettings{});
  return SplitLines(out.Text());
}

// These come first in the output, before any symbol block. The floor marker is a triangle around
// the origin with a cross 0.1 wide at its centre; the station is a triangle half that wide with a
// line from each corner to the origin.
const Lines kFixedBlocks = Concat({
    {"  0", "BLOCK", "  8", "FLOOR_LEVELS", "  2", "FLOOR_MARKER", " 70", "64", " 10", "0.000000", " 20", "0.000000",
     " 30", "0.000000"},
    Line("FLOOR_LEVELS", "-0.250000", "-0.144400", "0.000000", "0.288600"),
    Line("FLOOR_LEVELS", "0.000000", "0.288600", "0.250000", "-0.144400"),
    Line("FLOOR_LEVELS", "0.250000", "-0.144400", "-0.250000", "-0.144400"),
    Line("FLOOR_LEVELS", "-0.050000", "0.000000", "0.050000", "0.000000"),
    Line("FLOOR_LEVELS", "0.000000", "-0.050000", "0.000000", "0.050000"),
    {"  0", "ENDBLK"},
    {"  0", "BLOCK", "  8", "STATIONS", "  2", "STATION", " 70", "64", " 10", "0.000000", " 20", "0.000000", " 30",
     "0.000000"},
    Line("STATIONS", "-0.125000", "-0.072200", "0.000000", "0.144300"),
    Line("STATIONS", "0.000000", "0.144300", "0.125000", "-0.072200"),
    Line("STATIONS", "0.125000", "-0.072200", "-0.125000", "-0.072200"),
    Line("STATIONS", "-0.125000", "-0.072200", "0.000000", "0.000000"),
    Line("STATIONS", "0.000000", "0.144300", "0.000000", "0.000000"),
    Line("STATIONS", "0.125000", "-0.072200", "0.000000", "0.000000"),
    {"  0", "ENDBLK"},
});

// The z matters for arcs, whose second point is no position: it holds the two angles in radians as
// x and y, and the radius as z.
std::unique_ptr<CPrecisionPoint> Point(double x, double y, double z = 0.0) {
  return std::make_unique<CPrecisionPoint>(x, y, z);
}

TEST(DxfSymbolBlocks, AnEmptyLibraryWritesTheTwoFixedBlocks) {
  CKOVDoc doc;
  EXPECT_EQ(Blocks(doc), kFixedBlocks);
}

TEST(DxfSymbolBlocks, ASymbolBlockNegatesItsYsAndWritesLinesCirclesThenArcs) {
  CKOVDoc doc;
  auto symbol = std::make_unique<CSymbol>();
  symbol->m_strName = "door";
  symbol->m_nLayerId = 42;  // no layer has it
  symbol->m_referencePoint = CPrecisionPoint(0.5, 1.0, 0.0);
  // Only the signs of the y values change: 2 becomes -2 and -4 becomes 4, while x and z stay. The
  // reference point, which becomes the block's base point, is treated alike.
  symbol->m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(1, 2, 0), CPrecisionPoint(3, -4, 0)));
  // Arcs and circles are added before the line is written: the order in the file is fixed.
  auto arc = std::make_unique<CArc>();
  arc->m_points.Add(Point(1, 1));
  // Negating y turns an angle a into 360 - a. The angles 0 and 90 degrees therefore come out as
  // 360 and 270, in groups 50 and 51, with the radius 0.5 in group 40.
  arc->m_points.Add(Point(0.0, 3.141592653589793 / 2.0, 0.5));
  symbol->m_arcs.Add(std::move(arc));
  symbol->m_arcs.Add(std::make_unique<CArc>());  // no centre: nothing to draw
  auto circle = std::make_unique<CCircle>();
  circle->m_points.Add(Point(2, -3));
  circle->m_dRadius = 0.25;
  symbol->m_circles.Add(std::move(circle));
  // A circle without a centre point leaves no entity, just like the empty arc.
  symbol->m_circles.Add(std::make_unique<CCircle>());
  doc.m_symbols.Add(std::move(symbol));

  // The symbol's name is written in capitals, so "door" gives the block DOOR.
  const Lines expected = Concat({
      kFixedBlocks,
      {"  0", "BLOCK", "  8", "0", "  2", "DOOR", " 70", "64", " 10", "0.500000", " 20", "-1.000000", " 30",
       "0.000000"},
      Line("0", "1.000000", "-2.000000", "3.000000", "4.000000"),
      {"  0", "CIRCLE", "  8", "0", " 10", "2.000000", " 20", "3.000000", " 30", "0.000000", " 40", "0.250000"},
      {"  0", "ARC", "  8", "0", " 10", "1.000000", " 20", "-1.000000", " 30", "0.000000", " 40", "0.500000", " 50",
       "360.000000", " 51", "270.000000"},
      {"  0", "ENDBLK"},
  });
  EXPECT_EQ(Blocks(doc), expected);
}

TEST(DxfSymbolBlocks, TheSymbolLayerIsSpelledAsInTheLayerTable) {
  struct Case {
    const char* layerName;  // null: no layer with the symbol's id
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "0"},
      {"", "UNKNOWNSYMBOLTYPE"},
      {"inner doors", "INNER_DOORS"},
  };
  for (const Case& c : cases) {
    CKOVDoc doc;
    // This layer is present in every case, which shows that a symbol with an unknown layer id gets
    // "0" and does not fall back to the first layer, as DxfLayerName does for other entities.
    doc.m_layers.Add(std::make_unique<CCategory>(1, "WALLS", 7));
    if (c.layerName != nullptr) doc.m_layers.Add(std::make_unique<CCategory>(5, c.layerName, 3));
    auto symbol = std::make_unique<CSymbol>();
    symbol->m_strName = "Sink";
    symbol->m_nLayerId = 5;
    symbol->m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 1, 0), CPrecisionPoint(1, 1, 0)));
    // This has to come before the move below, which leaves the symbol pointer null.
    EXPECT_EQ(DxfSymbolLayerName(doc.m_layers, *symbol), c.expected);
    doc.m_symbols.Add(std::move(symbol));
    const Lines lines = Blocks(doc);
    // The output ends with the two elements of ENDBLK, and the sixteen before them are the
    // symbol's one line. Another entity in the symbol would shift this window.
    const Lines symbolLine(lines.end() - 18, lines.end() - 2);
    EXPECT_EQ(symbolLine, Line(c.expected, "0.000000", "-1.000000", "1.000000", "-1.000000"))
        << (c.layerName ? c.layerName : "(none)");
  }
}

}  // namespace
