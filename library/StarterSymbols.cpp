#include "library/StarterSymbols.h"

#include <utility>

#include "model/Geometry.h"
#include "platform/core/FileIO.h"

namespace {

// A symbol's drawing in its own units. Local x runs across the wall, away from it into the
// room; local y runs along it, against the direction the placement is measured in. The
// insertion point is (0, length): the point the placement and the offset are measured to,
// so the symbol covers the wall from the placement on for its length.
class SymbolDrawing {
 public:
  SymbolDrawing(std::string name, double length, double width, double topHeight, bool quick)
      : m_symbol(std::make_unique<CSymbol>()) {
    CSymbol& s = *m_symbol;
    s.m_strName = std::move(name);
    s.m_strLayerName = "0";
    s.m_nLayerId = 0;
    s.m_dX1 = 0.0;
    s.m_dY1 = 0.0;
    s.m_dX2 = width;
    s.m_dY2 = length;
    s.m_dNativeLength = length;
    s.m_dNativeWidth = width;
    s.m_referencePoint = CPrecisionPoint(0.0, length);
    // What the placement pane offers until the user has placed one of his own.
    s.m_dLastValues[0] = length;
    s.m_dLastValues[1] = width;
    s.m_dLastValues[2] = 0.0;
    s.m_dLastValues[3] = 0.0;
    s.m_dLastValues[4] = topHeight;
    s.m_bQuick = quick ? 1 : 0;
  }

  SymbolDrawing& Insertion(double x, double y) {
    m_symbol->m_referencePoint = CPrecisionPoint(x, y);
    return *this;
  }
  SymbolDrawing& Line(double x1, double y1, double x2, double y2) {
    m_symbol->m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(x1, y1), CPrecisionPoint(x2, y2)));
    return *this;
  }
  SymbolDrawing& Box(double x1, double y1, double x2, double y2) {
    return Line(x1, y1, x2, y1).Line(x2, y1, x2, y2).Line(x2, y2, x1, y2).Line(x1, y2, x1, y1);
  }
  // An arc about (cx, cy) drawn from the start angle down to the end angle, in degrees.
  SymbolDrawing& Arc(double cx, double cy, double radius, double startDegrees, double endDegrees) {
    auto arc = std::make_unique<CArc>();
    arc->m_points.Add(cx, cy);
    arc->m_points.Add(startDegrees * kPi / 180.0, endDegrees * kPi / 180.0, radius);
    m_symbol->m_arcs.Add(std::move(arc));
    return *this;
  }
  SymbolDrawing& Circle(double cx, double cy, double radius) {
    auto circle = std::make_unique<CCircle>();
    circle->m_points.Add(cx, cy);
    circle->m_dRadius = radius;
    m_symbol->m_circles.Add(std::move(circle));
    return *this;
  }

  std::unique_ptr<CSymbol> Take() { return std::move(m_symbol); }

 private:
  std::unique_ptr<CSymbol> m_symbol;
};

// A door leaf hinged at the far jamb (0, 0), open square to the wall, with its swing down to
// the near jamb. As wide as it is long, so that the swing stays a quarter circle while the
// width follows the length.
std::unique_ptr<CSymbol> SingleDoor() {
  constexpr double l = 0.9;
  return SymbolDrawing("DOOR", l, l, 2.1, true).Line(0, 0, l, 0).Arc(0, 0, l, 90, 0).Line(0, 0, 0, l).Take();
}

// Two leaves hinged at both jambs, meeting in the middle.
std::unique_ptr<CSymbol> DoubleDoor() {
  constexpr double l = 1.6, h = l / 2.0;
  return SymbolDrawing("DOUBLEDOOR", l, h, 2.1, true)
      .Line(0, 0, h, 0)
      .Arc(0, 0, h, 90, 0)
      .Line(0, l, h, l)
      .Arc(0, l, h, 0, 270)
      .Line(0, 0, 0, l)
      .Take();
}

// Two panels in the wall's thickness, overlapping in the middle.
std::unique_ptr<CSymbol> SlidingDoor() {
  constexpr double l = 1.8, w = 0.2;
  return SymbolDrawing("SLIDINGDOOR", l, w, 2.1, true)
      .Line(0, 0, w, 0)
      .Line(0, l, w, l)
      .Box(0.05, 0.0, 0.1, 1.0)
      .Box(0.1, 0.8, 0.15, l)
      .Take();
}

// The opening across the wall with the frame, the glass and a middle post; the sashes swing in.
std::unique_ptr<CSymbol> CasementWindow() {
  constexpr double l = 1.2, w = 0.3, h = l / 2.0;
  return SymbolDrawing("WINDOW", l, w, 2.1, true)
      .Box(0, 0, w, l)
      .Line(0.13, 0, 0.13, l)
      .Line(0.17, 0, 0.17, l)
      .Line(0, h, w, h)
      .Take();
}

// Two sashes side by side in the wall's thickness, overlapping in the middle.
std::unique_ptr<CSymbol> SlidingWindow() {
  constexpr double l = 1.2, w = 0.3;
  return SymbolDrawing("SLIDINGWINDOW", l, w, 2.1, true)
      .Box(0, 0, w, l)
      .Line(0.12, 0.0, 0.12, 0.7)
      .Line(0.18, 0.5, 0.18, l)
      .Take();
}

// The cistern against the wall and the bowl in front of it.
std::unique_ptr<CSymbol> Wc() {
  constexpr double l = 0.4, w = 0.7;
  return SymbolDrawing("WC", l, w, 0.8, true).Box(0, 0, 0.2, l).Circle(0.45, l / 2.0, 0.2).Take();
}

// The basin's outline against the wall, its bowl and the tap.
std::unique_ptr<CSymbol> Basin() {
  constexpr double l = 0.6, w = 0.45;
  return SymbolDrawing("BASIN", l, w, 0.9, true)
      .Box(0, 0, w, l)
      .Circle(0.25, l / 2.0, 0.16)
      .Circle(0.05, l / 2.0, 0.02)
      .Take();
}

// A panel radiator with its sections.
std::unique_ptr<CSymbol> Radiator() {
  constexpr double l = 1.0, w = 0.1;
  SymbolDrawing radiator("RADIATOR", l, w, 0.7, true);
  radiator.Box(0.02, 0, w, l);
  for (int i = 1; i < 10; ++i) radiator.Line(0.02, i * 0.1, w, i * 0.1);
  return radiator.Take();
}

// The tile grid's markers: a cross whose centre is the marked point, told apart by what is
// drawn round it. They are placed on a wall like any symbol; the grid takes their centres.
std::unique_ptr<CSymbol> GridMarker(const char* name, int kind) {
  constexpr double l = 0.2, w = 0.2, c = 0.1;
  SymbolDrawing marker(name, l, w, 0.0, false);
  marker.Insertion(c, c).Line(0, c, w, c).Line(c, 0, c, l);
  switch (kind) {
    case 0:  // the start point: a circle
      marker.Circle(c, c, c);
      break;
    case 1:  // the length direction: a square
      marker.Box(0, 0, w, l);
      break;
    case 2:  // the width direction: a diamond
      marker.Line(c, 0, w, c).Line(w, c, c, l).Line(c, l, 0, c).Line(0, c, c, 0);
      break;
    default:  // the optional point: a small circle
      marker.Circle(c, c, c / 2.0);
      break;
  }
  return marker.Take();
}

}  // namespace

std::vector<std::unique_ptr<CSymbol>> MakeStarterSymbols() {
  std::vector<std::unique_ptr<CSymbol>> symbols;
  symbols.push_back(SingleDoor());
  symbols.push_back(DoubleDoor());
  symbols.push_back(SlidingDoor());
  symbols.push_back(CasementWindow());
  symbols.push_back(SlidingWindow());
  symbols.push_back(Wc());
  symbols.push_back(Basin());
  symbols.push_back(Radiator());
  symbols.push_back(GridMarker("GRIDP", 0));
  symbols.push_back(GridMarker("GRIDL", 1));
  symbols.push_back(GridMarker("GRIDW", 2));
  symbols.push_back(GridMarker("GRIDO", 3));
  return symbols;
}

void WriteStarterSymbols(const std::string& folder) {
  if (!DirectoryExists(folder) && !MakeDirectories(folder)) throw FileException(folder, "the folder cannot be made");
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (const std::unique_ptr<CSymbol>& symbol : MakeStarterSymbols())
    WriteFileAtomically(prefix + symbol->m_strName + ".SML", SymbolFileBytes(*symbol));
}
