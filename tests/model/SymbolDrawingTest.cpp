// Symbol drawings pixel for pixel: the points, corners and world corners of library symbols at
// a table of scales and angles, and of placed symbols and cameras laid out on walls, against
// the values the drawing has always produced (tests/data/symbol-drawing-points.txt). The
// table's cases are chosen where a turn computed another way (a rotation matrix instead of the
// point's own angle) lands a point on another pixel, so a drawing that takes such a shortcut
// without care fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeViewHost.h"
#include "PlanBuilder.h"
#include "RecordingDrawingContext.h"
#include "SymbolShapes.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Symbol.h"

namespace {

void SetBox(CSymbol& s, double x1, double y1, double x2, double y2, double refX, double refY) {
  s.m_dX1 = x1;
  s.m_dY1 = y1;
  s.m_dX2 = x2;
  s.m_dY2 = y2;
  s.m_referencePoint = CPrecisionPoint(refX, refY);
}

// The symbols of the table, by number: 0 lines on round steps with a wide arc, 1 lines,
// circles and arcs off the origin (one arc with a negative end angle), 2 a door with its
// frame, swing and handle.
std::unique_ptr<CSymbol> MakeSymbol(int number) {
  auto s = std::make_unique<CSymbol>();
  s->m_strName = "S" + std::to_string(number);
  s->m_dNativeLength = 0.9;
  s->m_dNativeWidth = 0.1;
  switch (number) {
    case 0:
      for (int k = 0; k < 6; ++k) AddLine(*s, 0, k * 0.1, 0.9, k * 0.1);
      AddArc(*s, 0, 0, 0, 1.5, 0.9);
      SetBox(*s, 0, 0, 0.9, 0.5, 0.45, 0.25);
      break;
    case 1:
      AddLine(*s, 0, 0, 1, 0);
      AddLine(*s, 1, 2, 3, 2);
      AddLine(*s, 0.5, -0.25, -0.75, 0.125);
      AddCircle(*s, 0, 0, 1);
      AddCircle(*s, 2, 2, 1);
      AddCircle(*s, 0.5, 0.5, 0.25);
      AddArc(*s, 0, 0, 5.0, -1.0, 1.0);
      AddArc(*s, 0.5, 0, 0, 1.5, 0.5);
      SetBox(*s, 0, 0, 2, 1, 1, 1);
      break;
    default:
      AddLine(*s, 0, 0, 0, 0.9);
      AddLine(*s, 0, 0.9, 0.9, 0.9);
      AddLine(*s, -0.05, 0, -0.05, 0.9);
      AddArc(*s, 0, 0, kPi / 2, 0, 0.9);
      AddArc(*s, 0.5, 0.5, kPi, kPi / 2, 0.5);
      AddCircle(*s, 0.45, 0.45, 0.05);
      SetBox(*s, -0.05, 0, 0.95, 0.9, 0, 0);
      break;
  }
  return s;
}

constexpr int kSymbolCount = 3;

PenTable Pens() {
  PenTable pens(21);
  for (int i = 0; i < 21; ++i) pens[static_cast<std::size_t>(i)].color = Color{static_cast<std::uint8_t>(i), 0, 0};
  return pens;
}

std::string Hex(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// The points of the recorded calls ("M x y", "L x y", "E l t r b"), pens and brushes left out.
std::string Points(const RecordingDrawingContext& dc) {
  std::string out;
  for (const std::string& call : dc.calls) {
    if (call.rfind("MoveTo ", 0) == 0 || call.rfind("LineTo ", 0) == 0 || call.rfind("Ellipse ", 0) == 0)
      out += call.substr(0, 1) + call.substr(call.find(' ')) + ' ';
  }
  return out;
}

std::string WorldValues(const double (&corners)[4][2], const double (&reference)[2]) {
  std::string out;
  for (const auto& corner : corners) out += Hex(corner[0]) + ' ' + Hex(corner[1]) + ' ';
  return out + Hex(reference[0]) + ' ' + Hex(reference[1]);
}

// One case of the table: a symbol drawn at an origin with two scales and an angle.
struct Case {
  int symbol = 0;
  double scaleX = 1.0, scaleY = 1.0, angle = 0.0;
  int originX = 0, originY = 0;
};

// Everything the drawing of a case produces: the outline's points, the reference point's grip,
// the screen corners, and the world corners and reference for the same turn at a tenth of the
// scales about a world origin.
std::string Record(const Case& c) {
  std::unique_ptr<CSymbol> s = MakeSymbol(c.symbol);
  const PenTable pens = Pens();
  const BrushTable brushes(8);
  RecordingDrawingContext outline;
  s->DrawPreview(outline, 1, pens, c.originX, c.originY, c.scaleX, c.scaleY, c.angle, 0);
  std::string out = Points(outline) + "| ";

  s->ComputeScreenCorners(c.originX, c.originY, c.scaleX, c.scaleY, c.angle);
  CPlacedSymbol placed;
  for (int i = 0; i < 4; ++i) {
    placed.m_screenCorners[i] = s->m_screenCorners[i];
    out += std::to_string(s->m_screenCorners[i].x) + ' ' + std::to_string(s->m_screenCorners[i].y) + ' ';
  }
  RecordingDrawingContext grips;
  s->Draw(grips, placed, 1, pens, brushes, c.originX, c.originY, c.scaleX, c.scaleY, c.angle, 0, true);
  const std::vector<std::string> ellipses = grips.CallsStartingWith("Ellipse");
  out += "| " + (ellipses.empty() ? std::string("none") : ellipses.back().substr(8)) + " | ";

  s->ComputeWorldCorners(c.originX * 0.37, c.originY * 1.1, c.scaleX / 10.0, c.scaleY / 10.0, c.angle);
  return out + WorldValues(s->m_worldCorners, s->m_worldReference);
}

// A line of the table: "symbol scaleX scaleY angle originX originY | record", numbers of the
// case in hexadecimal floating point so that they are read back to the bit.
bool ParseCase(const std::string& line, Case& c, std::string& expected) {
  const std::size_t bar = line.find(" | ");
  if (bar == std::string::npos) return false;
  std::istringstream head(line.substr(0, bar));
  std::string sx, sy, angle;
  if (!(head >> c.symbol >> sx >> sy >> angle >> c.originX >> c.originY)) return false;
  c.scaleX = std::strtod(sx.c_str(), nullptr);
  c.scaleY = std::strtod(sy.c_str(), nullptr);
  c.angle = std::strtod(angle.c_str(), nullptr);
  expected = line.substr(bar + 3);
  return true;
}

std::string CaseLine(const Case& c, const std::string& record) {
  return std::to_string(c.symbol) + ' ' + Hex(c.scaleX) + ' ' + Hex(c.scaleY) + ' ' + Hex(c.angle) + ' ' +
         std::to_string(c.originX) + ' ' + std::to_string(c.originY) + " | " + record;
}

// The lines of the table that start with the tag ("case" or "plan"), tag removed.
std::vector<std::string> TableLines(const std::string& tag) {
  std::ifstream in(std::string(KOV_TEST_DATA_DIR) + "/symbol-drawing-points.txt");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(tag + ' ', 0) == 0) lines.push_back(line.substr(tag.size() + 1));
  return lines;
}

// A drawing with two rooms, one square and one with slanting walls, each with placed symbols
// on several walls from either end and a camera looking along a wall or askew.
class PlacedSymbols {
 public:
  PlacedSymbols() : m_host(&m_doc) {
    for (int i = 0; i < kSymbolCount; ++i) m_doc.m_symbols.Add(MakeSymbol(i));
    m_regions.push_back(AddRectangularRoom(m_doc, 0, 0, 4, 4, Turn::clockwise));
    m_regions.push_back(AddRoom(m_doc, {{10, -3}, {13, 1}, {9, 4}, {6, 0.5}, {10, -3}}));
    const double viewAngles[] = {0.0, kPi / 2, 1.234, -2.0};
    int n = 0;
    for (CRegion* region : m_regions) {
      for (int wall = 1; wall < region->m_vertices.GetSize(); ++wall, ++n) {
        const int reference = n % 2 == 0 ? wall - 1 : wall;
        region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("S" + std::to_string(n % kSymbolCount), reference,
                                                                    wall, 0.25 * n, 0.9, 0.1 * (1 + n % 3),
                                                                    0.05 * (n % 3) - 0.05, 0.0, 2.1));
        auto camera = std::make_unique<CCamera>();
        camera->m_strName = "S" + std::to_string((n + 1) % kSymbolCount);
        camera->m_nReferenceVertex = reference;
        camera->m_nWall = wall;
        camera->m_dPlacement = 0.5;
        camera->m_dLength = 0.9;
        camera->m_dWidth = 0.1;
        camera->m_dViewAngle = viewAngles[n % 4];
        region->m_cameras.Add(std::move(camera));
      }
    }
  }

  // The layout of every placed symbol and camera after the regions are drawn at the scale and
  // pan (plan units): screen corners, on-screen flag, world corners and reference.
  std::string Record(double scale, double panX, double panY) {
    const PenTable pens = Pens();
    const BrushTable brushes(8);
    const ColourTable colours{};
    RegionDrawing how;
    how.pens = &pens;
    how.brushes = &brushes;
    how.colours = &colours;
    how.doc = &m_doc;
    how.scale = scale;
    how.panX = panX * scale;
    how.panY = panY * scale;
    how.halfWidth = 400;
    how.halfHeight = 300;
    std::string out;
    for (CRegion* region : m_regions) {
      RecordingDrawingContext dc;
      region->Draw(dc, how);
      for (const CPlacedSymbolArray* list : {&region->m_placedSymbols, &region->m_cameras}) {
        for (const CPlacedSymbol* placed : *list) {
          for (const ScreenPoint& corner : placed->m_screenCorners)
            out += std::to_string(corner.x) + ' ' + std::to_string(corner.y) + ' ';
          out += std::to_string(placed->m_bOnScreen) + ' ' +
                 WorldValues(placed->m_worldCorners, placed->m_worldReference) + "; ";
        }
      }
    }
    return out;
  }

 private:
  CKOVDoc m_doc;
  FakeViewHost m_host;
  std::vector<CRegion*> m_regions;
};

TEST(SymbolDrawingTest, PointsAndCornersAreThoseRecordedForEveryScaleAndAngle) {
  const std::vector<std::string> lines = TableLines("case");
  ASSERT_FALSE(lines.empty()) << "the table of recorded drawings is missing";
  for (const std::string& line : lines) {
    Case c;
    std::string expected;
    ASSERT_TRUE(ParseCase(line, c, expected)) << line;
    ASSERT_LT(c.symbol, kSymbolCount) << line;
    EXPECT_EQ(Record(c), expected) << CaseLine(c, "");
  }
}

TEST(SymbolDrawingTest, PlacedSymbolsAndCamerasKeepTheirRecordedLayout) {
  const std::vector<std::string> lines = TableLines("plan");
  ASSERT_FALSE(lines.empty()) << "the table of recorded drawings is missing";
  PlacedSymbols drawing;
  for (const std::string& line : lines) {
    std::istringstream head(line.substr(0, line.find(" | ")));
    std::string scale, panX, panY;
    ASSERT_TRUE(static_cast<bool>(head >> scale >> panX >> panY)) << line;
    const std::string expected = line.substr(line.find(" | ") + 3);
    EXPECT_EQ(drawing.Record(std::strtod(scale.c_str(), nullptr), std::strtod(panX.c_str(), nullptr),
                             std::strtod(panY.c_str(), nullptr)),
              expected)
        << "scale " << scale << " pan " << panX << " " << panY;
  }
}

}  // namespace
