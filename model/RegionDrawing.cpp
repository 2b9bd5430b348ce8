// Drawing a region: walls, braces, freezes and vertex marks in the pens of the pass, then
// everything placed in it. Works in window pixels: a plan point (x, y) lies at
// (x * scale + ox, oy - y * scale) with ox = half width - pan x and oy = half height - pan y.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "model/Category.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Symbol.h"
#include "platform/core/Text.h"

namespace {

// Prompt steps in which braces and freezes are not shown (picking symbols, texts, stairs,
// choosing where to continue a room and the like).
constexpr int kStepsWithoutBraces[] = {15, 16, 30, 31, 33, 35, 39, 40, 48, 60, 62, 64, 81};
// Prompt steps in which the symbol-pick flag hides the vertex marks.
constexpr int kSymbolPickSteps[] = {30, 31, 33, 35, 39, 60};

constexpr double kMarkRadius = 5.0;
constexpr double kMaxMarkScale = 20.0;
constexpr int kMissingLayerPen = 11;
constexpr int kMissingLayerTextEntry = 0;
constexpr int kMarkedTextEntry = 3;
constexpr int kBackgroundEntry = 15;
const Brush kHollowBrush{BrushStyle::hollow, Color{}, 0};

template <std::size_t N>
bool OneOf(int value, const int (&list)[N]) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

Pen PenAt(const PenTable& pens, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < pens.size() ? pens[static_cast<std::size_t>(index)] : Pen{};
}

Brush BrushAt(const BrushTable& brushes, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < brushes.size() ? brushes[static_cast<std::size_t>(index)]
                                                                        : Brush{};
}

Color EntryOf(const ColourTable* colours, int entry) {
  if (colours == nullptr || entry < 0 || entry >= static_cast<int>(colours->size())) return Color{};
  return (*colours)[static_cast<std::size_t>(entry)];
}

const PenTable& PensOf(const RegionDrawing& how) {
  static const PenTable none;
  return how.pens != nullptr ? *how.pens : none;
}

const BrushTable& BrushesOf(const RegionDrawing& how) {
  static const BrushTable none;
  return how.brushes != nullptr ? *how.brushes : none;
}

// The layer with the id among the document's layers; none when the document has no such layer.
const CCategory* FindLayer(const CKOVDoc* doc, int id) {
  if (doc == nullptr) return nullptr;
  for (const CCategory* layer : doc->m_layers)
    if (layer->m_nId == id) return layer;
  return nullptr;
}

int LayerPen(const CKOVDoc* doc, int layerId) {
  const CCategory* layer = FindLayer(doc, layerId);
  return layer != nullptr ? LayerPenIndex(layer->m_nColour) : kMissingLayerPen;
}

int LayerEntry(const CKOVDoc* doc, int layerId) {
  const CCategory* layer = FindLayer(doc, layerId);
  return layer != nullptr ? LayerTextEntry(layer->m_nColour) : kMissingLayerTextEntry;
}

// Selects pens, brushes and fonts, remembering what the device context had before the first
// of each, and selects those back on Restore.
class KeptSelection {
 public:
  explicit KeptSelection(DrawingContext& dc) : m_dc(dc) {}
  KeptSelection(const KeptSelection&) = delete;
  KeptSelection& operator=(const KeptSelection&) = delete;

  void UsePen(const Pen& pen) {
    const Pen previous = m_dc.SelectPen(pen);
    if (!m_pen) m_pen = previous;
  }
  void UseBrush(const Brush& brush) {
    const Brush previous = m_dc.SelectBrush(brush);
    if (!m_brush) m_brush = previous;
  }
  void UseFont(const Font& font) {
    const Font previous = m_dc.SelectFont(font);
    if (!m_font) m_font = previous;
  }
  void Restore() {
    if (m_brush) m_dc.SelectBrush(*std::exchange(m_brush, std::nullopt));
    if (m_pen) m_dc.SelectPen(*std::exchange(m_pen, std::nullopt));
    if (m_font) m_dc.SelectFont(*std::exchange(m_font, std::nullopt));
  }

 private:
  DrawingContext& m_dc;
  std::optional<Pen> m_pen;
  std::optional<Brush> m_brush;
  std::optional<Font> m_font;
};

// The window transform of one drawing.
struct Transform {
  explicit Transform(const RegionDrawing& how)
      : scale(how.scale), ox(how.halfWidth - how.panX), oy(how.halfHeight - how.panY) {}

  double X(double x) const { return x * scale + ox; }
  double Y(double y) const { return oy - y * scale; }
  // The window point as walls and braces use it: the integer part after adding 0.5.
  ScreenPoint Rounded(const CPrecisionPoint& p) const { return {ToPixel(X(p.x) + 0.5), ToPixel(Y(p.y) + 0.5)}; }
  // The window point truncated.
  ScreenPoint Truncated(const CPrecisionPoint& p) const { return {ToPixel(X(p.x)), ToPixel(Y(p.y))}; }

  double scale;
  double ox;
  double oy;
};

// A mark of radius 5 pixels about a window point.
void DrawMark(DrawingContext& dc, KeptSelection& keep, const RegionDrawing& how, int pen, int brush, double x,
              double y) {
  keep.UsePen(PenAt(PensOf(how), pen));
  keep.UseBrush(BrushAt(BrushesOf(how), brush));
  dc.Ellipse(ToPixel(x + 0.5 - kMarkRadius), ToPixel(y + 0.5 + kMarkRadius), ToPixel(x + kMarkRadius),
             ToPixel(y - kMarkRadius));
}

// A small square of the half-size about a window point.
void DrawSquare(DrawingContext& dc, double x, double y, double half) {
  dc.Rectangle(ToPixel(x + 0.5 - half), ToPixel(y + 0.5 + half), ToPixel(x + half), ToPixel(y - half));
}

// Whether a freeze can be read at all: unset, or both ends vertices of the region and not a run
// that ends where it starts. The frozen-vertex test reports anything else as a failure, which
// must not happen for every vertex on every repaint.
bool FreezeReadable(const CBrace& freeze, int vertexCount) {
  const int from = freeze.m_nFrom;
  const int to = freeze.m_nTo;
  if (from == kUnsetIndex || to == kUnsetIndex) return true;
  if (from < 0 || from >= vertexCount || to < 0 || to >= vertexCount) return false;
  const int end = to > 0 ? to : to + vertexCount - 1;
  return from < end || (from != end && from != to);
}

// Moves a library symbol's drawing so that its reference point is at the origin, and puts
// every coordinate back exactly as it was when it goes out of scope.
class ReferenceAtOrigin {
 public:
  explicit ReferenceAtOrigin(CSymbol& symbol) {
    const double dx = symbol.m_referencePoint.x;
    const double dy = symbol.m_referencePoint.y;
    auto move = [&](CPrecisionPoint& p) {
      m_saved.emplace_back(&p, std::pair{p.x, p.y});
      p.x -= dx;
      p.y -= dy;
    };
    for (CLine* line : symbol.m_lines) {
      move(line->m_start);
      move(line->m_end);
    }
    // An arc's second point holds its angles and radius, not a position.
    for (CArc* arc : symbol.m_arcs)
      if (!arc->m_points.IsEmpty()) move(*arc->m_points.GetAt(0));
    for (CCircle* circle : symbol.m_circles)
      if (!circle->m_points.IsEmpty()) move(*circle->m_points.GetAt(0));
    move(symbol.m_referencePoint);
  }
  ~ReferenceAtOrigin() {
    for (auto& [point, xy] : m_saved) {
      point->x = xy.first;
      point->y = xy.second;
    }
  }
  ReferenceAtOrigin(const ReferenceAtOrigin&) = delete;
  ReferenceAtOrigin& operator=(const ReferenceAtOrigin&) = delete;

 private:
  std::vector<std::pair<CPrecisionPoint*, std::pair<double, double>>> m_saved;
};

// Lays a placed symbol (or camera) out on its wall and draws it. The screen origin is taken
// from the reference vertex's window point; the world layout is the placed symbol's own.
void DrawPlacedSymbol(DrawingContext& dc, const RegionDrawing& how, const CRegion& region, CPlacedSymbol& placed,
                      CSymbol& symbol, bool camera) {
  const std::optional<WallTurn> wall = placed.TurnOn(region.m_vertices, region.m_nOrientation);
  if (!wall) return;
  const WallTurn& turn = *wall;
  const CPrecisionPoint& reference = *region.m_vertices.GetAt(placed.m_nReferenceVertex);
  const double along = placed.AlongScale(symbol);
  const double across = placed.AcrossScale(symbol);

  double angle = turn.rotation;
  if (camera)
    if (const auto* c = dynamic_cast<const CCamera*>(&placed)) angle = c->m_dViewAngle;
  // The world layout, its corners turned as the symbol is drawn.
  placed.LayoutWorld(symbol, reference, turn, angle);

  // The screen origin is taken from the reference vertex's window point.
  const Transform at(how);
  const ScreenPoint v = at.Truncated(reference);
  const double refX = symbol.m_referencePoint.x;
  const double refY = symbol.m_referencePoint.y;
  const double shift = placed.m_dOffset - refX * across;
  const int x = ToPixel(v.x + 0.5 +
                        how.scale * (placed.m_dPlacement * turn.cosMeasuring + shift * turn.cosRotation +
                                     refY * along * turn.sinRotation));
  const int y = ToPixel(v.y + 0.5 -
                        how.scale * (placed.m_dPlacement * turn.sinMeasuring - shift * turn.sinRotation +
                                     refY * along * turn.cosRotation));

  symbol.ComputeScreenCorners(x, y, how.scale * across, how.scale * along, angle);
  for (int i = 0; i < 4; ++i) placed.m_screenCorners[i] = symbol.m_screenCorners[i];

  if (!placed.IsOnScreen(how.halfWidth, how.halfHeight)) return;
  const int pen = LayerPen(how.doc, symbol.m_nLayerId);
  symbol.Draw(dc, placed, pen, PensOf(how), BrushesOf(how), x, y, how.scale * across, how.scale * along, angle,
              placed.m_bHighlight, how.symbolGrips);
}

void DrawSymbolList(DrawingContext& dc, const RegionDrawing& how, const CRegion& region, const CPlacedSymbolArray& list,
                    bool cameras) {
  if (how.doc == nullptr) return;
  for (CPlacedSymbol* placed : list) {
    const int index = how.doc->m_symbols.FindByName(placed->m_strName);
    if (index < 0) continue;  // not in the library: nothing to draw
    CSymbol& symbol = *how.doc->m_symbols.GetAt(index);
    if (cameras) {
      const ReferenceAtOrigin moved(symbol);
      DrawPlacedSymbol(dc, how, region, *placed, symbol, true);
    } else {
      DrawPlacedSymbol(dc, how, region, *placed, symbol, false);
    }
  }
}

// The height labels of one marker list: the prefix and the height, centred on each set marker.
void DrawHeightLabels(DrawingContext& dc, const RegionDrawing& how, const CPrecisionPointArray& markers,
                      const char* prefix, Color colour, int pen) {
  KeptSelection keep(dc);
  keep.UseBrush(kHollowBrush);
  dc.SetBackgroundMode(BackgroundMode::transparent);
  const Transform at(how);
  const double height = 0.15 * how.scale;
  for (const CPrecisionPoint* marker : markers) {
    if (marker->x == kUnsetCoordinate && marker->y == kUnsetCoordinate) continue;
    dc.SetTextColor(colour);
    keep.UsePen(PenAt(PensOf(how), pen));
    // Below a pixel the label could not be read; nothing is written.
    if (!(height >= 1.0)) continue;
    const std::string text = FormatC("%s %.3f", prefix, marker->z);
    Font font;
    font.face = "Arial";
    font.height = ToPixel(height);
    font.width = 0;
    font.weight = 100;
    keep.UseFont(font);
    const ScreenSize extent = dc.GetTextExtent(text);
    const int left = ToPixel(at.X(marker->x) - extent.cx / 2.0);
    const int top = ToPixel(at.Y(marker->y) - extent.cy / 2.0);
    dc.TextOutClipped(left, top, ScreenRect{left, top, left + extent.cx, top + extent.cy}, text);
  }
  keep.Restore();
}

// The colour a text is written in.
Color TextColour(const RegionDrawing& how, const CTextMessage& text) {
  if (text.m_bMarked != 0) return EntryOf(how.colours, kMarkedTextEntry);
  if (how.textsInBackground) return EntryOf(how.colours, kBackgroundEntry);
  return EntryOf(how.colours, LayerEntry(how.doc, text.m_nLayerId));
}

// Room labels and floor-covering labels: centred on their second point, and anchored afterwards
// at the top-left corner of what was written.
void DrawLabels(DrawingContext& dc, const RegionDrawing& how, CTextMessageArray& labels) {
  KeptSelection keep(dc);
  dc.SetBackgroundMode(BackgroundMode::transparent);
  const Transform at(how);
  for (CTextMessage* text : labels) {
    if (text->m_dHeight * 1.333 * how.scale > 1.0) {
      keep.UseFont(text->MakeFont(how.scale));
      dc.SetTextColor(TextColour(how, *text));
      const std::vector<std::string> lines = text->Lines();
      std::vector<ScreenSize> extents;
      long long width = 0;
      long long height = 0;
      for (const std::string& line : lines) {
        extents.push_back(dc.GetTextExtent(line));
        width = std::max<long long>(width, extents.back().cx);
        height += extents.back().cy;
      }
      const int left = ToPixel(at.X(text->m_second.x) - static_cast<double>(width) / 2.0);
      const int top = ToPixel(at.Y(text->m_second.y) - static_cast<double>(height) / 2.0);
      int y = top;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        dc.TextOut(left, y, lines[i]);
        y = ToPixel(static_cast<double>(y) + extents[i].cy);
      }
      if (std::isfinite(how.scale) && how.scale != 0.0) {
        text->m_anchor.x = (left - at.ox) / how.scale;
        text->m_anchor.y = (at.oy - top) / how.scale;
      }
      text->m_nScreenX = left;
      text->m_nScreenY = top;
    }
    text->Draw(dc, at.ox, at.oy, how.scale);
  }
  keep.Restore();
}

}  // namespace

namespace {

std::atomic<std::uint64_t> g_pendingLayoutChanges{0};

void CountPendingLayoutChange() {
  g_pendingLayoutChanges.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

std::uint64_t CRegion::PendingLayoutChanges() {
  return g_pendingLayoutChanges.load(std::memory_order_relaxed);
}

void CRegion::DeferLayout(std::shared_ptr<RegionLayout> layout) {
  m_pendingLayout = std::move(layout);
  CountPendingLayoutChange();
}

void CRegion::EnsureLaidOut() const {
  // Taken first: the layout draws the region, which must not ask for it again.
  if (std::shared_ptr<RegionLayout> layout = std::move(m_pendingLayout)) {
    CountPendingLayoutChange();
    layout->LayOut(const_cast<CRegion&>(*this));  // only what a drawing leaves behind changes
  }
}

void CRegion::PrefetchLists(PrefetchPurpose purpose) const {
  PrefetchObject(m_pTopLeft.get());
  PrefetchObject(m_pBottomRight.get());
  m_vertices.PrefetchElements();
  m_walls.PrefetchElements();
  m_placedSymbols.PrefetchElements();
  m_cameras.PrefetchElements();
  m_stairs.PrefetchElements();
  m_beams.PrefetchElements();
  m_texts.PrefetchElements();
  m_roomLabels.PrefetchElements();
  m_floorCoveringLabels.PrefetchElements();
  m_ceilingMarkers.PrefetchElements();
  m_falseCeilingMarkers.PrefetchElements();
  m_floorLevelMarkers.PrefetchElements();
  if (purpose == PrefetchPurpose::drawing) return;
  m_braces.PrefetchElements();
  m_freezes.PrefetchElements();
  m_planeLines.PrefetchElements();
  m_gridLines.PrefetchElements();
  m_extraLines.PrefetchElements();
  m_extraPoints.PrefetchElements();
  m_beamEnds.PrefetchElements();
  m_ownSourceOutline.PrefetchElements();
}

bool CRegion::Draw(DrawingContext& dc, const RegionDrawing& how) {
  // This drawing leaves behind all that a pending layout would; without the contents it leaves
  // the symbols and texts as they are, so a pending layout is still owed.
  if (how.showContents && m_pendingLayout) {
    m_pendingLayout.reset();
    CountPendingLayoutChange();
  }
  KeptSelection keep(dc);
  const PenTable& pens = PensOf(how);
  const Transform at(how);
  const int vertexCount = m_vertices.GetSize();
  const int n = vertexCount - 1;  // a closed region repeats its first vertex last
  const double markScale = std::min(how.scale, kMaxMarkScale);
  auto vertexAt = [&](int i) -> const CPrecisionPoint& { return *m_vertices.GetAt(i); };
  auto isVertex = [&](int i) { return i >= 0 && i <= n; };

  m_nPick = 0;
  if (!IsOffScreen(how.panX, how.panY, how.scale, how.halfWidth, how.halfHeight) && !(m_nBeamLink == 1 && m_nTile == 0))
    m_nPick = 1;
  m_nScreen1 = 2 * how.halfWidth;
  m_nScreen2 = 2 * how.halfHeight;

  bool clipped = false;
  if (m_nGridRegion == 1) {
    const CPrecisionPointArray& outline = SourceOutline();
    std::vector<ScreenPoint> polygon;
    for (int i = 0; i + 1 < outline.GetSize(); ++i) polygon.push_back(at.Rounded(*outline.GetAt(i)));
    if (polygon.size() >= 3) {
      dc.SetClipPolygon(polygon);
      clipped = true;
    } else {
      dc.ClearClip();
    }
  } else {
    dc.ClearClip();
  }

  if (m_nPick == 1) {
    const bool bracesShown = m_nCurrent != 0 && !OneOf(how.promptStep, kStepsWithoutBraces);

    // Braces: a line between their vertices, or a square on a vertex fixed in place.
    if (bracesShown) {
      for (int b = 0; b < m_braces.GetSize(); ++b) {
        const CBrace& brace = *m_braces.GetAt(b);
        if (isVertex(brace.m_nFrom) && isVertex(brace.m_nTo)) {
          keep.UsePen(PenAt(pens, b == m_nSelectedItem && m_nState == kRegionStateBrace ? 24 : 2));
          const ScreenPoint from = at.Rounded(vertexAt(brace.m_nFrom));
          const ScreenPoint to = at.Rounded(vertexAt(brace.m_nTo));
          dc.MoveTo(from.x, from.y);
          dc.LineTo(to.x, to.y);
        } else if (isVertex(brace.m_nFrom) && brace.m_nTo == kUnsetIndex) {
          keep.UsePen(PenAt(pens, 6));
          const CPrecisionPoint& p = vertexAt(brace.m_nFrom);
          DrawSquare(dc, at.X(p.x), at.Y(p.y), 0.3 * markScale);
        }
      }
    }

    // Walls.
    const CRoom* owner = m_pOwner;
    const int picked = owner != nullptr ? owner->m_nPickedRegion : -1;
    const bool isPickedRegion = owner != nullptr && picked >= 0 && picked < owner->m_regions.GetSize() &&
                                owner->m_regions.GetAt(picked) == this;
    const bool highlightComplete = how.doc != nullptr && how.doc->m_bHighlightCompleteRooms != 0;
    const int completeness = owner != nullptr ? owner->m_nAttributeCompleteness : 0;
    auto wallPen = [&](int i) {
      if (m_nState == kRegionStateMarked) return 22;
      if (m_nState == kRegionStateTileGrid) return 25;
      if ((i == m_nSelectedItem && m_nState == kRegionStateWall) || isPickedRegion ||
          (i == m_nSecondIndex && (m_nState == kRegionStateWallSpan || m_nState == kRegionStateOutline)))
        return 25;
      if ((i == m_nSelectedItem && m_nState == kRegionStateWallDotted) || m_nState == kRegionStateOutline) return 21;
      if (!highlightComplete)
        return i < m_walls.GetSize() ? LayerPen(how.doc, m_walls.GetAt(i)->m_nLayerId) : kMissingLayerPen;
      if (m_nClosed != 0) return completeness == 1 ? 20 : completeness == 2 ? 4 : 6;
      return completeness == 1 ? 15 : completeness == 2 ? 5 : 2;
    };
    if (n >= 0) {
      const int width = 2 * how.halfWidth;
      const int height = 2 * how.halfHeight;
      ScreenPoint previous = at.Rounded(vertexAt(0));
      dc.MoveTo(previous.x, previous.y);
      for (int i = 1; i <= n; ++i) {
        const ScreenPoint p = at.Rounded(vertexAt(i));
        const bool offScreen = (previous.x < 0 && p.x < 0) || (previous.x > width && p.x > width) ||
                               (previous.y < 0 && p.y < 0) || (previous.y > height && p.y > height);
        if (offScreen) {
          dc.MoveTo(p.x, p.y);
        } else {
          keep.UsePen(PenAt(pens, wallPen(i)));
          dc.LineTo(p.x, p.y);
        }
        previous = p;
      }
    }

    // Vertex marks: what can be picked in this prompt step.
    if (m_nCurrent != 0) {
      bool freezesReadable = true;
      for (const CBrace* freeze : m_freezes) freezesReadable = freezesReadable && FreezeReadable(*freeze, vertexCount);
      auto frozen = [&](int v) { return freezesReadable && IsVertexFrozen(v, how.promptStep); };
      auto markVertex = [&](int v, int pen, int brush) {
        if (!isVertex(v)) return;
        const CPrecisionPoint& p = vertexAt(v);
        DrawMark(dc, keep, how, pen, brush, at.X(p.x), at.Y(p.y));
      };
      auto markMidpoint = [&](int a, int b, int pen, int brush) {
        if (!isVertex(a) || !isVertex(b)) return;
        const CPrecisionPoint& p = vertexAt(a);
        const CPrecisionPoint& q = vertexAt(b);
        DrawMark(dc, keep, how, pen, brush, at.X((p.x + q.x) / 2.0), at.Y((p.y + q.y) / 2.0));
      };
      const int step = how.promptStep;
      if (m_nState == kRegionStateWallSpan || m_nState == kRegionStateOutline) {
        markVertex(m_nSelectedItem, 2, 2);
        markVertex(m_nSecondIndex == m_nSelectedItem ? m_nSecondIndex - 1 : m_nSecondIndex, 0, 0);
      } else if (step == 48) {
        markVertex(0, m_nSelectedItem == 0 ? 2 : 0, m_nSelectedItem == 0 ? 2 : 0);
        markVertex(n, m_nSelectedItem == n ? 2 : 0, m_nSelectedItem == n ? 2 : 0);
      } else if ((step == 60 || step == 31 || step == 33 || how.savedPromptStep == 60) && !how.symbolPick) {
        int drawnBefore = -1;
        for (int v = n; v >= 0; --v) {
          if (step != 10 && frozen(v)) continue;
          if (how.showMidPoints && drawnBefore >= 0) markMidpoint(v, drawnBefore, 5, 5);
          if (v == m_nSelectedItem && m_nState == kRegionStateVertex) {
            if (m_nSideFlag == 1) {
              markVertex(v, 0, 0);
              markMidpoint(v, v + 1 <= n ? v + 1 : 0, 10, 7);
            } else {
              markVertex(v, 10, 7);
            }
          } else {
            markVertex(v, 0, 0);
          }
          drawnBefore = v;
        }
      } else if (!(how.symbolPick && OneOf(step, kSymbolPickSteps))) {
        const int last = step == 12 || step == 13 ? n - 1 : n;
        for (int v = last; v >= 0; --v) {
          if (step != 10 && frozen(v)) continue;
          const bool selected = v == m_nSelectedItem && m_nState == kRegionStateVertex;
          markVertex(v, selected ? 10 : 0, selected ? 7 : 0);
        }
      }
    }

    keep.UseBrush(kHollowBrush);

    // Freezes: the run of sides they hold, or a square on a vertex fixed in place.
    if (bracesShown) {
      for (int f = 0; f < m_freezes.GetSize(); ++f) {
        const CBrace& freeze = *m_freezes.GetAt(f);
        const int from = freeze.m_nFrom;
        const int to = freeze.m_nTo;
        if (from >= 0 && to == kUnsetIndex) {
          if (!isVertex(from)) continue;
          keep.UsePen(PenAt(pens, 6));
          const CPrecisionPoint& p = vertexAt(from);
          DrawSquare(dc, at.X(p.x), at.Y(p.y), 0.2 * markScale);
        } else if (isVertex(from) && isVertex(to)) {
          keep.UsePen(PenAt(pens, f == m_nSelectedItem && m_nState == kRegionStateFreeze ? 23 : 1));
          const ScreenPoint start = at.Rounded(vertexAt(from));
          dc.MoveTo(start.x, start.y);
          // Vertex 0 and vertex n are the same corner; the run wraps from n to 1.
          const int target = to == 0 ? n : to;
          int k = from;
          for (int guard = 0; k != target && guard <= n; ++guard) {
            k = k + 1 > n ? 1 : k + 1;
            const ScreenPoint p = at.Rounded(vertexAt(k));
            dc.LineTo(p.x, p.y);
          }
        }
      }
    }
  }

  if (how.showContents) {
    dc.SetBackgroundMode(BackgroundMode::transparent);
    keep.UsePen(PenAt(pens, 0));
    if (how.doc != nullptr)
      m_beams.Draw(dc, *how.doc, pens, BrushesOf(how), how.panX, how.panY, how.scale, how.halfWidth, how.halfHeight);
    dc.ClearClip();
    clipped = false;

    DrawSymbols(dc, how);
    DrawStairs(dc, how);
    DrawSecondSymbols(dc, how);
    DrawCeilingHeightLabels(dc, how, how.ceilingColour, 1);
    DrawFalseCeilingLabels(dc, how, how.falseCeilingColour, 4);
    DrawFloorLevelLabels(dc, how, how.floorLevelColour, 2);
    DrawTexts(dc, how);
    DrawSecondTexts(dc, how);
    DrawThirdTexts(dc, how);

    if (m_nPick == 1 && m_pGrid != nullptr && how.doc != nullptr) {
      if (m_pGrid->m_bSelect == 1)
        m_pGrid->DrawForSelection(*how.doc, dc, pens, BrushesOf(how), how.panX, how.panY, how.scale, how.halfWidth,
                                  how.halfHeight);
      else if (m_pGrid->m_bShow == 1)
        m_pGrid->UpdateTiles(*how.doc, dc, pens, how.panX, how.panY, how.scale, how.halfWidth, how.halfHeight);
    }
  }
  // A grid region's clip must not reach what is drawn after the region.
  if (clipped) dc.ClearClip();

  dc.SetBackgroundMode(BackgroundMode::opaque);
  keep.Restore();
  return true;
}

void CRegion::DrawSymbols(DrawingContext& dc, const RegionDrawing& how) {
  DrawSymbolList(dc, how, *this, m_placedSymbols, false);
}

void CRegion::DrawSecondSymbols(DrawingContext& dc, const RegionDrawing& how) {
  DrawSymbolList(dc, how, *this, m_cameras, true);
}

void CRegion::DrawStairs(DrawingContext& dc, const RegionDrawing& how) {
  const Transform at(how);
  const int count = m_vertices.GetSize();
  std::vector<Color> colours;
  if (how.colours != nullptr) colours.assign(how.colours->begin(), how.colours->end());
  for (CStair* stair : m_stairs) {
    const int s = stair->m_nReferenceVertex;
    const int w = stair->m_nWall;
    if (s < 0 || s >= count || w < 1 || w >= count) continue;
    const CPrecisionPoint& reference = *m_vertices.GetAt(s);
    const WallTurn a(*m_vertices.GetAt(w - 1), *m_vertices.GetAt(w), reference, m_nOrientation);
    const ScreenPoint v = at.Truncated(reference);
    const double along = stair->m_dPlacement;
    const double offset = stair->m_dOffset;
    const int x = ToPixel(v.x + how.scale * (along * a.cosMeasuring + offset * a.cosRotation));
    const int y = ToPixel(v.y - how.scale * (along * a.sinMeasuring - offset * a.sinRotation));
    stair->Draw(dc, PensOf(how), colours, how.scale, x, y, a.rotation, stair->m_bHighlight, how.stairsColour);
  }
}

void CRegion::DrawCeilingHeightLabels(DrawingContext& dc, const RegionDrawing& how, Color colour, int pen) {
  DrawHeightLabels(dc, how, m_ceilingMarkers, "SCH", colour, pen);
}

void CRegion::DrawFalseCeilingLabels(DrawingContext& dc, const RegionDrawing& how, Color colour, int pen) {
  DrawHeightLabels(dc, how, m_falseCeilingMarkers, "FCH", colour, pen);
}

void CRegion::DrawFloorLevelLabels(DrawingContext& dc, const RegionDrawing& how, Color colour, int pen) {
  DrawHeightLabels(dc, how, m_floorLevelMarkers, "FL", colour, pen);
}

void CRegion::DrawTexts(DrawingContext& dc, const RegionDrawing& how) {
  KeptSelection keep(dc);
  dc.SetBackgroundMode(BackgroundMode::transparent);
  const Transform at(how);
  for (CTextMessage* text : m_texts) {
    text->Draw(dc, at.ox, at.oy, how.scale);
    if (!text->GetExtent(at.ox, at.oy, how.scale, how.halfWidth, how.halfHeight)) continue;
    if (!(text->m_dHeight * 1.333 * how.scale > 1.0)) continue;
    keep.UseFont(text->MakeFont(how.scale));
    dc.SetTextColor(TextColour(how, *text));
    const int x = text->m_box[0].x;
    int y = text->m_box[0].y;
    for (const std::string& line : text->Lines()) {
      dc.TextOut(x, y, line);
      y = ToPixel(static_cast<double>(y) + dc.GetTextExtent(line).cy);
    }
    text->m_nScreenX = x;
    text->m_nScreenY = y;
  }
  keep.Restore();
}

void CRegion::DrawSecondTexts(DrawingContext& dc, const RegionDrawing& how) {
  DrawLabels(dc, how, m_roomLabels);
}

void CRegion::DrawThirdTexts(DrawingContext& dc, const RegionDrawing& how) {
  DrawLabels(dc, how, m_floorCoveringLabels);
}
