#include "model/Symbol.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "model/Geometry.h"
#include "model/PlacedSymbol.h"
#include "model/Services.h"
#include "platform/core/Archive.h"
#include "platform/core/FileIO.h"
#include "platform/core/Paths.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

constexpr const char* kSymbolTags[] = {"KOVWinSymbol1", "KOVWinSymbol2", "KOVWinSymbol3", "KOVWinSymbol4"};
constexpr int kNewestVersion = 4;
// Versions 1 to 3 have no entry for the height between base and top.
constexpr int kOldDimensionCount = 6;
constexpr int kDimensionCount = 7;
// More decimals than a double holds only make a damaged setting write enormous texts.
constexpr int kMaxPrecision = 20;
// Window coordinates far beyond any screen; keeps a wild scale from overflowing an int.

const Pen kStockBlackPen{PenStyle::solid, 1, Color{0, 0, 0}};
const Pen kStockWhitePen{PenStyle::solid, 1, Color{255, 255, 255}};
const Brush kStockNullBrush{BrushStyle::hollow, Color{}, 0};

// Pen and brush numbers of the view's tables used for the grips.
constexpr int kHighlightPen = 20;
constexpr int kCornerGripPen = 0, kCornerGripBrush = 0;
constexpr int kMidGripPen = 5, kMidGripBrush = 5;
constexpr int kReferenceGripPen = 3, kReferenceGripBrush = 4;
constexpr int kSelectedGripPen = 10, kSelectedGripBrush = 7;

Pen PenAt(const PenTable& pens, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < pens.size() ? pens[static_cast<std::size_t>(index)] : Pen{};
}

Brush BrushAt(const BrushTable& brushes, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < brushes.size() ? brushes[static_cast<std::size_t>(index)]
                                                                        : Brush{};
}

// A local point scaled and turned about the origin: the offset from the origin, screen sense
// (y grows with the angle).
struct Offset {
  double dx = 0.0, dy = 0.0;
};

// Below this |y| SafeAtan2 gives one of its fixed angles instead of the arc tangent; from it on
// it gives the arc tangent itself.
constexpr double kDeadZone = 1e-5;
// Bound, relative to the size of the numbers involved, on how far the rotation-matrix form of
// a turn can lie from the arc-tangent form (a few units in the last place, times a wide
// margin): a pixel is taken from the matrix form only when no pixel border lies that close.
constexpr double kSlack = 1e-9;
// Beyond this the slack spans whole pixels; such points always take the exact form.
constexpr double kMaxSlack = 0.25;

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct CosSin {
  double c = 1.0, s = 0.0;
};

// Cosine and sine of a turn. The corners, the layout and the drawing of one placed symbol all
// turn by the same angle, so the last one is kept (per thread: drawings may run on several).
CosSin CosSinOf(double theta) {
  thread_local double last = 0.0;
  thread_local CosSin lastValues;
  if (!SameBits(theta, last)) {
    lastValues = {std::cos(theta), std::sin(theta)};
    last = theta;
  }
  return lastValues;
}

// True when no integer lies within the slack of the value, so that every value that close
// gives it the same pixel (ToPixel cuts at integers, its limits included). False for a value
// that is not a number.
bool ClearOfBorder(double value, double slack) {
  const double above = value - std::floor(value);
  return above > slack && above < 1.0 - slack;
}

// One turn (scales and angle) with the sines and cosines it needs worked out once, so that a
// drawing pays for them once instead of at every point.
class Turner {
 public:
  Turner(double scaleX, double scaleY, double angle)
      : m_scaleX(scaleX),
        m_scaleY(scaleY),
        m_angle(angle),
        // The very sum Exact forms with SafeAtan2's angle 0, so the same bits.
        m_turn(CosSinOf(0.0 + angle)),
        m_angleWeight(1.0 + std::fabs(angle)) {}

  double ScaledX(double x) const { return x * m_scaleX; }
  double ScaledY(double y) const { return y * m_scaleY; }

  // The turn of the scaled point (X, Y) as the drawings have always computed it: the point's
  // own angle plus the turn. Every stored corner and every pixel is defined by this form; the
  // fast form in Pixel gives the same pixels or is not used.
  Offset Exact(double X, double Y) const {
    const double r = std::sqrt(X * X + Y * Y);
    const double base = SafeAtan2(Y, X);
    // In SafeAtan2's dead zone the angle is mostly its fixed 0, and the turn is then at hand.
    if (base == 0.0 && std::fabs(Y) < kDeadZone) return {r * m_turn.c, r * m_turn.s};
    const double theta = base + m_angle;
    return {r * std::cos(theta), r * std::sin(theta)};
  }

  // The pixel of origin + turned (X, Y) + half, cut to an integer with ToPixel. The rotation
  // matrix differs from the exact form only in the last bits, so its pixel is taken when no
  // pixel border lies within the slack of it; otherwise, and in SafeAtan2's dead zone where the
  // exact form is no plain rotation, the exact form decides.
  ScreenPoint Pixel(double originX, double originY, double X, double Y, double half) const {
    if (std::fabs(Y) >= kDeadZone) {
      const double vx = originX + (X * m_turn.c - Y * m_turn.s) + half;
      const double vy = originY + (X * m_turn.s + Y * m_turn.c) + half;
      const double slack =
          kSlack * ((std::fabs(X) + std::fabs(Y)) * m_angleWeight + std::fabs(vx) + std::fabs(vy) + 1.0);
      if (slack < kMaxSlack && ClearOfBorder(vx, slack) && ClearOfBorder(vy, slack)) return {ToPixel(vx), ToPixel(vy)};
    }
    const Offset o = Exact(X, Y);
    return {ToPixel(originX + o.dx + half), ToPixel(originY + o.dy + half)};
  }

 private:
  double m_scaleX, m_scaleY, m_angle;
  CosSin m_turn;
  double m_angleWeight;
};

// The local unit points of the twenty-sided circle, at local angles k * pi / 10: the same
// values the drawing would compute at every point.
struct CirclePoints {
  static constexpr int kSides = 20;
  double cosines[kSides];
  double sines[kSides];
  CirclePoints() {
    for (int k = 0; k < kSides; ++k) {
      const double phi = k * kPi / 10.0;
      cosines[k] = std::cos(phi);
      sines[k] = std::sin(phi);
    }
  }
};

const CirclePoints& UnitCircle() {
  static const CirclePoints points;
  return points;
}

// Where the symbol's local units go on the screen for one drawing.
class Placement {
 public:
  Placement(double originX, double originY, double scaleX, double scaleY, double angle)
      : m_originX(originX), m_originY(originY), m_turn(scaleX, scaleY, angle) {}

  // Line ends and grips are rounded.
  ScreenPoint Rounded(double x, double y) const {
    return m_turn.Pixel(m_originX, m_originY, m_turn.ScaledX(x), m_turn.ScaledY(y), 0.5);
  }
  // The point (radius cos phi, radius sin phi) of a curve about a centre already on the
  // screen; curve points are truncated.
  ScreenPoint OnCurve(double centreX, double centreY, double radiusCos, double radiusSin) const {
    return m_turn.Pixel(centreX, centreY, m_turn.ScaledX(radiusCos), m_turn.ScaledY(radiusSin), 0.0);
  }
  void Centre(const CPrecisionPoint& p, double& x, double& y) const {
    const Offset o = m_turn.Exact(m_turn.ScaledX(p.x), m_turn.ScaledY(p.y));
    x = m_originX + o.dx;
    y = m_originY + o.dy;
  }

 private:
  double m_originX, m_originY;
  Turner m_turn;
};

void DrawLines(DrawingContext& dc, const CLineArray& lines, const Placement& at) {
  for (const CLine* line : lines) {
    const ScreenPoint a = at.Rounded(line->m_start.x, line->m_start.y);
    const ScreenPoint b = at.Rounded(line->m_end.x, line->m_end.y);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
  }
}

// A circle as a polygon of twenty sides, from local angle 0 round to 0 again.
void DrawCircles(DrawingContext& dc, const OwningArray<CCircle>& circles, const Placement& at) {
  const CirclePoints& unit = UnitCircle();
  for (const CCircle* circle : circles) {
    if (circle->m_points.GetSize() < 1) continue;
    double cx = 0.0, cy = 0.0;
    at.Centre(*circle->m_points.GetAt(0), cx, cy);
    const double radius = circle->m_dRadius;
    const ScreenPoint start = at.OnCurve(cx, cy, radius * unit.cosines[0], radius * unit.sines[0]);
    dc.MoveTo(start.x, start.y);
    for (int k = CirclePoints::kSides - 1; k >= 0; --k) {
      const ScreenPoint p = at.OnCurve(cx, cy, radius * unit.cosines[k], radius * unit.sines[k]);
      dc.LineTo(p.x, p.y);
    }
  }
}

// An arc in ten segments from its start angle down to its end angle. Negative angles are
// brought into [0, 2pi) and kept so in the arc. The segments' local points depend on the arc
// alone and are kept in the points cache (one entry per arc) until its angles or radius change.
void DrawArcs(DrawingContext& dc, const OwningArray<CArc>& arcs, const Placement& at,
              std::vector<SymbolArcPoints>& cache) {
  constexpr int kSegments = 10;
  cache.resize(static_cast<std::size_t>(arcs.GetSize()));
  for (int i = 0; i < arcs.GetSize(); ++i) {
    CArc* arc = arcs.GetAt(i);
    if (arc->m_points.GetSize() < 2) continue;
    CPrecisionPoint& angles = *arc->m_points.GetAt(1);
    if (angles.x < 0.0) angles.x += 2.0 * kPi;
    if (angles.y < 0.0) angles.y += 2.0 * kPi;
    const double start = angles.x;
    double sweep = start - angles.y;
    if (sweep < 0.0) sweep += 2.0 * kPi;
    if (!(sweep > 0.0)) continue;
    const double radius = angles.z;
    SymbolArcPoints& local = cache[static_cast<std::size_t>(i)];
    if (!local.valid || !SameBits(local.start, angles.x) || !SameBits(local.end, angles.y) ||
        !SameBits(local.radius, radius)) {
      local.x[0] = radius * std::cos(start);
      local.y[0] = radius * std::sin(start);
      for (int k = 1; k <= kSegments; ++k) {
        const double phi = start - k * (sweep / kSegments);
        local.x[k] = radius * std::cos(phi);
        local.y[k] = radius * std::sin(phi);
      }
      local.start = angles.x;
      local.end = angles.y;
      local.radius = radius;
      local.valid = true;
    }
    double cx = 0.0, cy = 0.0;
    at.Centre(*arc->m_points.GetAt(0), cx, cy);
    const ScreenPoint first = at.OnCurve(cx, cy, local.x[0], local.y[0]);
    dc.MoveTo(first.x, first.y);
    for (int k = 1; k <= kSegments; ++k) {
      const ScreenPoint p = at.OnCurve(cx, cy, local.x[k], local.y[k]);
      dc.LineTo(p.x, p.y);
    }
  }
}

// Lines, circles and arcs with the symbol's pen (the highlight pen when highlighted) and the
// null brush; gives back what was selected before.
void DrawBody(DrawingContext& dc, CSymbol& symbol, const PenTable& pens, int penIndex, bool highlight,
              const Placement& at, Pen& previousPen, Brush& previousBrush) {
  if (highlight) {
    dc.SetBackgroundMode(BackgroundMode::transparent);
    previousPen = dc.SelectPen(PenAt(pens, kHighlightPen));
  } else {
    previousPen = dc.SelectPen(PenAt(pens, penIndex));
  }
  DrawLines(dc, symbol.m_lines, at);
  previousBrush = dc.SelectBrush(kStockNullBrush);
  DrawCircles(dc, symbol.m_circles, at);
  DrawArcs(dc, symbol.m_arcs, at, symbol.m_arcPoints);
}

ScreenPoint MidPoint(const ScreenPoint& a, const ScreenPoint& b) {
  return {ToPixel(a.x + (static_cast<double>(b.x) - a.x) * 0.5), ToPixel(a.y + (static_cast<double>(b.y) - a.y) * 0.5)};
}

void DrawGrip(DrawingContext& dc, const PenTable& pens, const BrushTable& brushes, int number, int selected,
              const ScreenPoint& at, int half, int pen, int brush) {
  if (number == selected) {
    pen = kSelectedGripPen;
    brush = kSelectedGripBrush;
  }
  dc.SelectPen(PenAt(pens, pen));
  dc.SelectBrush(BrushAt(brushes, brush));
  dc.Ellipse(at.x - half, at.y - half, at.x + half, at.y + half);
}

// The number at the start of a text, as the settings hold it; 0 when there is none.
double LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0.0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  if (std::from_chars(first, last, value).ec != std::errc{}) return 0.0;
  return std::isfinite(value) ? value : 0.0;
}

std::string TrimRight(std::string text) {
  const std::size_t end = text.find_last_not_of(" \t");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// A folder's name and a file's name as one path.
std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + '/' + name;
}

// A file name as it compares on a file system that ignores case: the user may have copied
// "door.sml" from such a disk, and the next load takes both.
std::string CaseFolded(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Every name in the folder, case-folded; empty when the folder cannot be read.
std::set<std::string> FoldedNamesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(CaseFolded(it->path().filename().string()));
  return names;
}

// A file name for a symbol that has none yet: its name, numbered when that is taken.
std::string NewSymbolFileName(const std::string& folder, const std::string& name) {
  const std::set<std::string> taken = FoldedNamesIn(folder);
  const std::string stem = PathFromProgramText(name);
  std::string candidate = stem + ".SML";
  for (int n = 2; taken.count(CaseFolded(candidate)) != 0; ++n) candidate = stem + "_" + std::to_string(n) + ".SML";
  return candidate;
}

std::mutex g_starterMutex;
std::vector<std::string> g_starterFolders;

void ExchangeDimension(Archive& ar, SymbolDimensionText& d) {
  ar.Exchange(d.enabled);
  ar.Exchange(d.prefix);
  ar.Exchange(d.suffix);
  ar.Exchange(d.precision);
}

}  // namespace

// --- CSymbol: record ------------------------------------------------------------------

void CSymbol::Serialize(Archive& ar) {
  int version = kNewestVersion;
  if (ar.IsStoring()) {
    ar << std::string(kSymbolTags[kNewestVersion - 1]);
  } else {
    const std::string tag = ar.ReadString();
    version = 0;
    for (int v = 1; v <= kNewestVersion; ++v)
      if (tag == kSymbolTags[v - 1]) version = v;
    if (version == 0) {
      // The file's name is not known here; the message names it generically.
      ShowMessage("Error: Symbol \"Filename\" is not compatible with this version of KOV");
      return;
    }
  }

  ar.Exchange(m_strName);
  ar.Exchange(m_strLayerName);
  ar.Exchange(m_nLayerId);
  m_lines.Serialize(ar, this);
  m_arcs.SerializeElements(ar, this);
  m_circles.SerializeElements(ar, this);
  ar.Exchange(m_dX1);
  ar.Exchange(m_dY1);
  ar.Exchange(m_dX2);
  ar.Exchange(m_dY2);
  // The length comes before the width in the record.
  ar.Exchange(m_dNativeLength);
  ar.Exchange(m_dNativeWidth);
  ar.Exchange(m_strFieldCode);
  ar.Exchange(m_bUseSettings);
  const int dimensions = version >= 4 ? kDimensionCount : kOldDimensionCount;
  for (int i = 0; i < dimensions; ++i) ExchangeDimension(ar, m_dimensions[i]);
  if (dimensions < kDimensionCount) m_dimensions[kDimensionCount - 1] = SymbolDimensionText{};
  ar.Exchange(m_bSymbolText);
  ar.Exchange(m_strSymbolText);
  ar.Exchange(m_strJustification);
  ar.Exchange(m_dTextHeight);
  ar.Exchange(m_bHeightsAsLevels);
  ar.Exchange(m_strTextOffsetX);
  ar.Exchange(m_strTextOffsetY);
  for (double& value : m_dLastValues) ar.Exchange(value);
  m_referencePoint.Serialize(ar);

  if (version >= 2) {
    ar.Exchange(m_strDistoCode);
    for (std::string& text : m_strDefaults) ar.Exchange(text);
    ar.Exchange(m_bLengthAsWall);
  } else {
    m_strDistoCode = "Same";
    for (std::string& text : m_strDefaults) text.clear();
    m_bLengthAsWall = 0;
  }
  if (version >= 3)
    ar.Exchange(m_bQuick);
  else
    m_bQuick = 0;
}

// --- CSymbol: layers and layout ---------------------------------------------------------

std::optional<double> CSymbol::WidthForLength(double length) const {
  // A length of a few micrometres is no proportion; its quotient could overflow.
  if (!std::isfinite(m_dNativeLength) || std::fabs(m_dNativeLength) < 1e-6) return std::nullopt;
  const double width = length / m_dNativeLength * m_dNativeWidth;
  if (!std::isfinite(width)) return std::nullopt;
  return width;
}

void CSymbol::GetLayerName(const CCategoryArray& layers, std::string& name) const {
  name = "Not_Found";
  if (m_nLayerId > layers.GetSize() - 1) return;
  for (const CCategory* layer : layers) {
    if (layer->m_nId == m_nLayerId) {
      name = layer->m_strName;
      return;
    }
  }
}

void CSymbol::ComputeScreenCorners(int originX, int originY, double scaleX, double scaleY, double angle) {
  const Placement at(static_cast<double>(originX), static_cast<double>(originY), scaleX, scaleY, angle);
  const double corners[4][2] = {{m_dX1, m_dY2}, {m_dX2, m_dY2}, {m_dX1, m_dY1}, {m_dX2, m_dY1}};
  for (int i = 0; i < 4; ++i) m_screenCorners[i] = at.Rounded(corners[i][0], corners[i][1]);
}

void CSymbol::ComputeWorldCorners(double originX, double originY, double scaleX, double scaleY, double angle) {
  // The world's y axis points up, the screen's down.
  const Turner turn(scaleX, scaleY, angle);
  auto place = [&](double x, double y, double(&out)[2]) {
    const Offset o = turn.Exact(turn.ScaledX(x), turn.ScaledY(y));
    out[0] = originX + o.dx;
    out[1] = originY - o.dy;
  };
  const double corners[4][2] = {{m_dX1, m_dY2}, {m_dX2, m_dY2}, {m_dX1, m_dY1}, {m_dX2, m_dY1}};
  for (int i = 0; i < 4; ++i) place(corners[i][0], corners[i][1], m_worldCorners[i]);
  place(m_referencePoint.x, m_referencePoint.y, m_worldReference);
}

// --- CSymbol: drawing -------------------------------------------------------------------

void CSymbol::Draw(DrawingContext& dc, const CPlacedSymbol& placed, int penIndex, const PenTable& pens,
                   const BrushTable& brushes, int originX, int originY, double scaleX, double scaleY, double angle,
                   int highlight, bool drawGrips) {
  if (scaleY < 0.0) scaleY = scaleX;
  const Placement at(static_cast<double>(originX), static_cast<double>(originY), scaleX, scaleY, angle);
  Pen previousPen;
  Brush previousBrush;
  DrawBody(dc, *this, pens, penIndex, highlight != 0 || placed.m_nSelectedGrip >= 0, at, previousPen, previousBrush);

  if (drawGrips) {
    // Grip 1 is box corner 1 (x1, y1), 2 is (x1, y2), 3 corner 2 (x2, y2), 4 is (x2, y1).
    const ScreenPoint corner[4] = {placed.m_screenCorners[2], placed.m_screenCorners[0], placed.m_screenCorners[1],
                                   placed.m_screenCorners[3]};
    const int selected = placed.m_nSelectedGrip;
    for (int i = 0; i < 4; ++i)
      DrawGrip(dc, pens, brushes, i + 1, selected, corner[i], 5, kCornerGripPen, kCornerGripBrush);
    const int sides[4] = {12, 23, 34, 41};
    for (int i = 0; i < 4; ++i)
      DrawGrip(dc, pens, brushes, sides[i], selected, MidPoint(corner[i], corner[(i + 1) % 4]), 5, kMidGripPen,
               kMidGripBrush);
    DrawGrip(dc, pens, brushes, 0, selected, at.Rounded(m_referencePoint.x, m_referencePoint.y), 6, kReferenceGripPen,
             kReferenceGripBrush);
  }

  // The font was never changed; pen and brush go back to what the caller had.
  dc.SelectPen(previousPen);
  dc.SelectBrush(previousBrush);
}

void CSymbol::DrawPreview(DrawingContext& dc, int penIndex, const PenTable& pens, int originX, int originY,
                          double scaleX, double scaleY, double angle, int highlight) {
  if (scaleY < 0.0) scaleY = scaleX;
  const Placement at(static_cast<double>(originX), static_cast<double>(originY), scaleX, scaleY, angle);
  Pen previousPen;
  Brush previousBrush;
  DrawBody(dc, *this, pens, penIndex, highlight != 0, at, previousPen, previousBrush);
  dc.SelectPen(previousPen);
  dc.SelectBrush(previousBrush);
}

void CSymbol::DrawTracking(DrawingContext& dc, double scale, int originX, int originY, int black, double angle) {
  const double ox = originX;
  const double oy = originY;
  dc.SelectPen(black != 0 ? kStockBlackPen : kStockWhitePen);
  for (const CLine* line : m_lines) {
    dc.MoveTo(ToPixel(ox + line->m_start.x * scale), ToPixel(oy + line->m_start.y * scale));
    dc.LineTo(ToPixel(ox + line->m_end.x * scale), ToPixel(oy + line->m_end.y * scale));
  }
  const Brush previousBrush = dc.SelectBrush(kStockNullBrush);
  for (const CCircle* circle : m_circles) {
    if (circle->m_points.GetSize() < 1) continue;
    const CPrecisionPoint& c = *circle->m_points.GetAt(0);
    const double r = circle->m_dRadius;
    dc.Ellipse(ToPixel(ox + (c.x - r) * scale), ToPixel(oy + (c.y - r) * scale), ToPixel(ox + (c.x + r) * scale),
               ToPixel(oy + (c.y + r) * scale));
  }
  DrawArcs(dc, m_arcs, Placement(ox, oy, scale, scale, angle), m_arcPoints);
  dc.SelectPen(kStockBlackPen);
  // The thumbnail's owner fills its background after this; it gets its brush back.
  dc.SelectBrush(previousBrush);
}

// --- CSymbol: DXF dimension texts ---------------------------------------------------------

void CSymbol::GetDimensionText(DxfTextOutput& out, const CPlacedSymbol& placed, double placementAngle,
                               double offsetAngle, const CPrecisionPoint& origin, double floorLevel, int winding,
                               const CCategoryArray& layers) const {
  if (m_bUseSettings == 0) return;

  std::string layer;
  GetLayerName(layers, layer);
  const double h = m_dTextHeight;

  double ox = m_strTextOffsetX == "MIDDLE" ? placed.m_dLength / 2.0 : LeadingNumber(m_strTextOffsetX);
  const double oy = LeadingNumber(m_strTextOffsetY);

  // Measured from the wall's end the placement runs the other way round the region.
  const bool fromEnd = placed.m_nReferenceVertex == placed.m_nWall;
  const bool mirrored = fromEnd ? winding != 1 : winding == 1;
  if (mirrored) ox = ox > 0.0 ? -ox : std::fabs(ox);

  const double px = placed.m_dPlacement + ox;
  const double py = placed.m_dOffset + oy;
  const double x = origin.x + std::cos(placementAngle) * px + std::cos(offsetAngle) * py;
  double y = origin.y + std::sin(placementAngle) * px - std::sin(offsetAngle) * py + 4.0 * h / 3.0;

  int horizontal = 1;
  int vertical = 2;
  if (m_strJustification == "AA") {
    double d = (kPi / 2.0 - placementAngle) * 180.0 / kPi;
    if (d < 0.0) d += 360.0;
    if (mirrored) {
      d -= 180.0;
      if (d < 0.0) d += 360.0;
    }
    if (d >= 45.0 && d < 135.0) {
      horizontal = 1;
      vertical = 1;
    } else if (d >= 135.0 && d < 225.0) {
      horizontal = 0;
      vertical = 2;
    } else if (d >= 225.0 && d < 315.0) {
      horizontal = 1;
      vertical = 3;
    } else if ((d >= 315.0 && d < 360.0) || (d >= 0.0 && d < 45.0)) {
      horizontal = 2;
      vertical = 2;
    }
  } else {
    struct Fixed {
      const char* name;
      int horizontal, vertical;
    };
    static constexpr Fixed kFixed[] = {{"TL", 0, 3}, {"ML", 0, 2}, {"BL", 0, 1}, {"TC", 1, 3}, {"MC", 1, 2},
                                       {"BC", 1, 1}, {"TR", 2, 3}, {"MR", 2, 2}, {"BR", 2, 1}};
    for (const Fixed& f : kFixed) {
      if (m_strJustification == f.name) {
        horizontal = f.horizontal;
        vertical = f.vertical;
      }
    }
  }

  auto writeLine = [&](const std::string& text) {
    y -= 4.0 * h / 3.0;
    out.WriteDxfText(x, y, 0.0, horizontal, vertical, h, text, layer);
  };

  if (m_bSymbolText != 0) writeLine(m_strSymbolText);
  const double values[kDimensionCount] = {placed.m_dPlacement,
                                          placed.m_dLength,
                                          placed.m_dWidth,
                                          placed.m_dOffset,
                                          placed.m_dBaseHeight + floorLevel,
                                          placed.m_dTopHeight + floorLevel,
                                          placed.m_dTopHeight - placed.m_dBaseHeight};
  for (int i = 0; i < kDimensionCount; ++i) {
    const SymbolDimensionText& d = m_dimensions[i];
    if (d.enabled == 0) continue;
    const int precision = std::min(d.precision, kMaxPrecision);
    writeLine(TrimRight(FormatC("%s%-10.*lf", d.prefix.c_str(), precision, values[i])) + d.suffix);
  }
}

// --- CSymbolArray ---------------------------------------------------------------------------

int CSymbolArray::FindByName(const std::string& name) const {
  // Every placed symbol of every drawing looks its symbol up here. A library's names mostly
  // differ in their last letters (numbered doors and windows), so the length and the last
  // letter set most of them aside before the whole names are compared.
  const std::size_t length = name.size();
  const char last = length == 0 ? '\0' : name.back();
  for (int i = 0; i < GetSize(); ++i) {
    const std::string& candidate = GetAt(i)->m_strName;
    if (candidate.size() != length || (length != 0 && candidate.back() != last)) continue;
    if (candidate == name) return i;
  }
  return -1;
}

// --- The .SML file --------------------------------------------------------------------------

std::string SymbolFileBytes(CSymbol& symbol) {
  Archive ar;
  symbol.Serialize(ar);
  return ar.TakeBuffer();
}

void ReadSymbolFileBytes(std::string_view bytes, CSymbol& symbol) {
  Archive ar(bytes);
  symbol.Serialize(ar);
  ar.Close();
}

bool IsSafeSymbolFileName(const std::string& name) {
  if (name.empty() || name == "..") return false;
  // Separators of either system, a drive colon, and a NUL that would cut the path short.
  return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

bool SaveSymbolFile(const std::string& folder, CSymbol& symbol) {
  // The one guard on symbol names: a name that could not name a file in the folder is never
  // written, whichever file the symbol has.
  if (!IsSafeSymbolFileName(symbol.m_strName)) {
    ShowMessage("Error Writing File:\n\n\"" + symbol.m_strName + ".SML\"");
    return false;
  }
  // The symbol's own file keeps its name, whatever name the symbol stores now; a symbol
  // without one gets a file named after it (in the file system's bytes) that takes no other's.
  const std::string file = symbol.m_strFilePath.empty()
                               ? NewSymbolFileName(folder, symbol.m_strName)
                               : std::filesystem::path(symbol.m_strFilePath).filename().string();
  const std::string path =
      folder.empty() && !symbol.m_strFilePath.empty() ? symbol.m_strFilePath : InFolder(folder, file);
  try {
    WriteFileAtomically(path, SymbolFileBytes(symbol));
  } catch (const FileException&) {
    ShowMessage("Error Writing File:\n\n\"" + ProgramTextFromPath(file) + "\"");
    return false;
  }
  symbol.m_strFilePath = path;
  return true;
}

// --- The starter library ------------------------------------------------------------------

void SetStarterSymbolFolders(std::vector<std::string> folders) {
  const std::lock_guard<std::mutex> lock(g_starterMutex);
  g_starterFolders = std::move(folders);
}

std::vector<std::string> StarterSymbolFolders() {
  {
    const std::lock_guard<std::mutex> lock(g_starterMutex);
    if (!g_starterFolders.empty()) return g_starterFolders;
  }
  // Beside the program (a build), or installed beside its "bin" folder.
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path dir = program.parent_path();
  return {(dir / "symbols").string(), (dir / ".." / "share" / "kov" / "symbols").string()};
}

int CopyStarterSymbols(const std::string& folder) {
  if (!ListFiles(folder, ".SML").empty()) return 0;
  for (const std::string& from : StarterSymbolFolders()) {
    const std::vector<std::string> names = ListFiles(from, ".SML");
    if (names.empty()) continue;
    int copied = 0;
    for (const std::string& name : names) {
      // Looked at again for each file: whatever appeared meanwhile is the user's and stays.
      if (FoldedNamesIn(folder).count(CaseFolded(name)) != 0) continue;
      try {
        WriteFileAtomically(InFolder(folder, name), ReadWholeFile(InFolder(from, name), std::size_t{64} << 20));
        ++copied;
      } catch (const FileException&) {
        // A starter file that cannot be copied leaves the library without it, nothing more.
      }
    }
    return copied;
  }
  return 0;
}
