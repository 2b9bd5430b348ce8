#include "model/RoomReach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/AttributeData.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Symbol.h"

namespace {

// Pixels around everything a room draws: pens and grips are far narrower, and a text whose font
// height comes out as 0 pixels is written in the 16-pixel default font (a stair's "DOWN" at
// small scales, some 60 pixels wide at most).
constexpr double kMarginPixels = 128.0;
// A letter is never wider than this many times its font's height (the widest letters of Arial
// are about one height wide, a little more when narrowed fonts are stretched to half a height
// on average), nor a line taller.
constexpr double kLetterWidth = 1.5;
constexpr double kLineHeight = 1.5;
// The font heights, in plan units, of what a room writes.
constexpr double kLabelFontFactor = 1.333;  // times the text's height
constexpr double kMarkerFontHeight = 0.15;
constexpr double kSmallFontHeight = 0.19995;  // stair directions and attribute values
constexpr std::size_t kStairWordLength = 4;   // "DOWN"

class Box {
 public:
  void Add(double x, double y) {
    m_finite = m_finite && std::isfinite(x) && std::isfinite(y);
    m_minX = std::min(m_minX, x);
    m_maxX = std::max(m_maxX, x);
    m_minY = std::min(m_minY, y);
    m_maxY = std::max(m_maxY, y);
  }
  void AddAround(double x, double y, double reachX, double reachY) {
    Add(x - reachX, y - reachY);
    Add(x + reachX, y + reachY);
  }
  void Fail() { m_finite = false; }
  bool Finite() const { return m_finite; }
  PlanBox Result() const { return {m_minX, m_minY, m_maxX, m_maxY}; }

 private:
  bool m_finite = true;
  double m_minX = HUGE_VAL, m_minY = HUGE_VAL, m_maxX = -HUGE_VAL, m_maxY = -HUGE_VAL;
};

double Length(double x, double y) {
  return std::sqrt(x * x + y * y);
}

// The reach of a text of the given font height (plan units) about a point: its widest line can
// be no wider than the whole text, and it has one line more than it has line feeds.
void AddText(Box& box, double x, double y, std::string_view text, double fontHeight) {
  const double h = std::fabs(fontHeight);
  const double lines = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
  box.AddAround(x, y, static_cast<double>(text.size()) * kLetterWidth * h, lines * kLineHeight * h);
}

bool Unset(const CPrecisionPoint& p) {
  return p.x == kUnsetCoordinate && p.y == kUnsetCoordinate;
}

void AddMarkers(Box& box, const CPrecisionPointArray& markers, std::size_t prefixLength) {
  for (const CPrecisionPoint* marker : markers) {
    if (Unset(*marker)) continue;
    char digits[64];
    const int n = std::snprintf(digits, sizeof digits, "%.3f", marker->z);
    const std::size_t length = prefixLength + 1 + (n > 0 ? static_cast<std::size_t>(n) : sizeof digits);
    box.AddAround(marker->x, marker->y, static_cast<double>(length) * kLetterWidth * kMarkerFontHeight,
                  kLineHeight * kMarkerFontHeight);
  }
}

// A placed symbol (or camera) is drawn about an origin within its placement, offset and
// reference terms of its reference vertex, and reaches no farther from it than its library
// drawing's radius at the larger of its two stretches. A camera's drawing is moved so that its
// reference point is the origin, which its radius allows for.
bool AddSymbols(Box& box, const CPlacedSymbolArray& list, const CPrecisionPointArray& vertices,
                const SymbolReaches& symbols) {
  const int count = vertices.GetSize();
  for (const CPlacedSymbol* placed : list) {
    const SymbolReaches::Reach* reach = symbols.Find(placed->m_strName);
    if (reach == nullptr) continue;  // not in the library: nothing is drawn
    if (placed->m_nWall >= count || placed->m_nReferenceVertex >= count) continue;  // laid out, not drawn
    if (placed->m_nWall < 1 || placed->m_nReferenceVertex < 0) return false;
    const double along =
        std::fabs(reach->nativeLength) < 1e-6 ? 1.0 : std::fabs(placed->m_dLength / reach->nativeLength);
    const double across = std::fabs(reach->nativeWidth) < 1e-6 ? 1.0 : std::fabs(placed->m_dWidth / reach->nativeWidth);
    const double stretch = std::max(along, across);
    const double r = std::fabs(placed->m_dPlacement) + std::fabs(placed->m_dOffset) +
                     (std::fabs(reach->referenceX) + std::fabs(reach->referenceY)) * stretch +
                     (reach->radius + Length(reach->referenceX, reach->referenceY)) * stretch;
    const CPrecisionPoint& v = *vertices.GetAt(placed->m_nReferenceVertex);
    box.AddAround(v.x, v.y, r, r);
  }
  return true;
}

// A flight is drawn from a point within its placement and offset of its reference vertex and
// reaches its length and width from there, with its direction word beside it.
void AddStairs(Box& box, const CPlacedStairsArray& stairs, const CPrecisionPointArray& vertices) {
  const int count = vertices.GetSize();
  for (const CStair* stair : stairs) {
    const int s = stair->m_nReferenceVertex;
    const int w = stair->m_nWall;
    if (s < 0 || s >= count || w < 1 || w >= count) continue;  // not drawn
    const CPrecisionPoint& v = *vertices.GetAt(s);
    const double r = std::fabs(stair->m_dPlacement) + std::fabs(stair->m_dOffset) + std::fabs(stair->m_dLength) +
                     std::fabs(stair->m_dWidth) +
                     static_cast<double>(kStairWordLength) * kLetterWidth * kSmallFontHeight +
                     kLineHeight * kSmallFontHeight;
    box.AddAround(v.x, v.y, r, r);
  }
}

void AddTexts(Box& box, const CTextMessageArray& texts, bool fromSecondPoint) {
  for (const CTextMessage* text : texts) {
    const CPrecisionPoint& at = fromSecondPoint ? text->m_second : text->m_anchor;
    AddText(box, at.x, at.y, text->m_strText, text->m_dHeight * kLabelFontFactor);
  }
}

// A beam is drawn between points laid out from its own region's walls and its end region's
// (which may be another room's), with circles about its measured points.
void AddBeams(Box& box, const CBeamArray& beams) {
  for (const CBeam* beam : beams) {
    if (beam->m_pOwner == nullptr || beam->m_pEnd == nullptr) continue;  // not drawn
    beam->ForEachDrawnPoint([&box](const CPrecisionPoint& p, double r) { box.AddAround(p.x, p.y, r, r); });
  }
}

bool AddRegion(Box& box, const CRegion& region, bool showContents, const SymbolReaches& symbols) {
  // Off the window by the margin, the stored extents are off it whichever corner is which.
  box.Add(region.m_pTopLeft->x, region.m_pTopLeft->y);
  box.Add(region.m_pBottomRight->x, region.m_pBottomRight->y);
  for (const CPrecisionPoint* v : region.m_vertices) box.Add(v->x, v->y);
  if (!showContents) return true;
  if (!AddSymbols(box, region.m_placedSymbols, region.m_vertices, symbols)) return false;
  if (!AddSymbols(box, region.m_cameras, region.m_vertices, symbols)) return false;
  AddBeams(box, region.m_beams);
  AddStairs(box, region.m_stairs, region.m_vertices);
  AddMarkers(box, region.m_ceilingMarkers, 3);       // "SCH"
  AddMarkers(box, region.m_falseCeilingMarkers, 3);  // "FCH"
  AddMarkers(box, region.m_floorLevelMarkers, 2);    // "FL"
  AddTexts(box, region.m_texts, false);
  AddTexts(box, region.m_roomLabels, true);
  AddTexts(box, region.m_floorCoveringLabels, true);
  return true;
}

double FarthestPoint(const CSymbol& symbol) {
  double r = 0.0;
  auto add = [&r](double x, double y, double extra) { r = std::max(r, Length(x, y) + std::fabs(extra)); };
  for (const CLine* line : symbol.m_lines) {
    add(line->m_start.x, line->m_start.y, 0.0);
    add(line->m_end.x, line->m_end.y, 0.0);
  }
  for (const CCircle* circle : symbol.m_circles)
    if (!circle->m_points.IsEmpty()) add(circle->m_points.GetAt(0)->x, circle->m_points.GetAt(0)->y, circle->m_dRadius);
  for (const CArc* arc : symbol.m_arcs)
    if (arc->m_points.GetSize() >= 2)
      add(arc->m_points.GetAt(0)->x, arc->m_points.GetAt(0)->y, arc->m_points.GetAt(1)->z);
  add(symbol.m_dX1, symbol.m_dY1, 0.0);
  add(symbol.m_dX1, symbol.m_dY2, 0.0);
  add(symbol.m_dX2, symbol.m_dY1, 0.0);
  add(symbol.m_dX2, symbol.m_dY2, 0.0);
  add(symbol.m_referencePoint.x, symbol.m_referencePoint.y, 0.0);
  return r;
}

}  // namespace

SymbolReaches::SymbolReaches(const CSymbolArray& symbols) {
  m_byName.reserve(static_cast<std::size_t>(symbols.GetSize()));
  for (const CSymbol* symbol : symbols) {
    Reach reach;
    reach.nativeLength = symbol->m_dNativeLength;
    reach.nativeWidth = symbol->m_dNativeWidth;
    reach.referenceX = symbol->m_referencePoint.x;
    reach.referenceY = symbol->m_referencePoint.y;
    reach.radius = FarthestPoint(*symbol);
    m_byName.emplace(symbol->m_strName, reach);  // the first of a name stays
  }
}

const SymbolReaches::Reach* SymbolReaches::Find(std::string_view name) const {
  const auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : &it->second;
}

std::optional<PlanBox> RoomReach(const CRoom& room, bool showContents, const SymbolReaches& symbols) {
  Box box;
  for (const CRegion* region : room.m_regions)
    if (!AddRegion(box, *region, showContents, symbols)) return std::nullopt;
  for (const CPrecisionPoint* p : room.m_path) box.Add(p->x, p->y);
  // Attribute values are written down and to the right of the label point, a line each.
  std::string_view longest;
  double lines = 0.0;
  for (const CRoomTable* table : room.m_tables)
    for (const CRoomDataField* field : table->m_fields) {
      if (field->m_strValue.size() > longest.size()) longest = field->m_strValue;
      lines += 1.0;
    }
  if (lines > 0.0)
    box.AddAround(room.m_labelPoint.x, room.m_labelPoint.y,
                  static_cast<double>(longest.size()) * kLetterWidth * kSmallFontHeight,
                  lines * kLineHeight * kSmallFontHeight);
  if (!box.Finite()) return std::nullopt;
  return box.Result();
}

bool OutOfSight(const PlanBox& reach, const RegionDrawing& how) {
  if (!(how.scale > 0.0) || !std::isfinite(how.scale)) return false;
  // The window in plan units, widened by the margin.
  const double ox = how.halfWidth - how.panX;
  const double oy = how.halfHeight - how.panY;
  const double minX = (-kMarginPixels - ox) / how.scale;
  const double maxX = (2.0 * how.halfWidth + kMarginPixels - ox) / how.scale;
  const double minY = (oy - 2.0 * how.halfHeight - kMarginPixels) / how.scale;
  const double maxY = (oy + kMarginPixels) / how.scale;
  const bool meets = reach.minX <= maxX && reach.maxX >= minX && reach.minY <= maxY && reach.maxY >= minY;
  return !meets;
}

// --- RoomReachCache ---------------------------------------------------------------------------

RoomReachCache::Key RoomReachCache::KeyOf(const CKOVDoc& doc, bool showContents) {
  Key key;
  key.doc = &doc;
  key.changes = doc.Changes();
  key.rooms = OwningArray<CRoom>::Generation();
  key.regions = OwningArray<CRegion>::Generation();
  key.points = OwningArray<CPrecisionPoint>::Generation();
  key.beams = OwningArray<CBeam>::Generation();
  key.beamEnds = OwningArray<CBeamEnd>::Generation();
  key.symbols = OwningArray<CSymbol>::Generation();
  key.placed = OwningArray<CPlacedSymbol>::Generation();
  key.stairs = OwningArray<CStair>::Generation();
  key.texts = OwningArray<CTextMessage>::Generation();
  key.extents = CRegion::ExtentsGeneration();
  key.showContents = showContents;
  return key;
}

std::vector<std::optional<PlanBox>> RoomReachCache::Work(const CKOVDoc& doc, bool showContents) {
  const SymbolReaches symbols(doc.m_symbols);
  std::vector<std::optional<PlanBox>> reaches;
  reaches.reserve(static_cast<std::size_t>(doc.m_rooms.GetSize()));
  for (const CRoom* room : doc.m_rooms) reaches.push_back(RoomReach(*room, showContents, symbols));
  return reaches;
}

const std::vector<std::optional<PlanBox>>& RoomReachCache::For(const CKOVDoc& doc, bool showContents) {
  const Key key = KeyOf(doc, showContents);
  if (m_valid && key == m_key) {
#ifndef NDEBUG
    if (Work(doc, showContents) != m_reaches) {
      std::fprintf(stderr, "a room's reach changed without the drawing counting a change\n");
      std::abort();
    }
    m_key = KeyOf(doc, showContents);
#endif
    return m_reaches;
  }
  m_reaches = Work(doc, showContents);
  m_key = KeyOf(doc, showContents);  // laying beams out makes lists of points
  m_valid = true;
  return m_reaches;
}

void RoomReachCache::Settle(const CKOVDoc& doc) {
  if (m_valid && m_key.doc == &doc) m_key = KeyOf(doc, m_key.showContents);
}

void RoomReachCache::Absorb(const CKOVDoc& doc, int roomIndex, std::uint64_t changesBefore) {
  // Only the edit that makes the call may lie between: its own marks of the drawing as
  // modified, with new points and extents, and no list of rooms, regions or contents changed.
  Key now = KeyOf(doc, m_key.showContents);
  if (!m_valid || changesBefore != m_key.changes || roomIndex < 0 || roomIndex >= doc.m_rooms.GetSize() ||
      doc.m_rooms.GetSize() != static_cast<int>(m_reaches.size()))
    return;
  now.changes = m_key.changes;
  now.points = m_key.points;
  now.extents = m_key.extents;
  if (!(now == m_key)) return;
  // A beam of another room may end on this room's walls: its reach moves with them.
  const CRoom& room = *doc.m_rooms.GetAt(roomIndex);
  for (const CRegion* region : room.m_regions)
    if (!region->m_beamEnds.IsEmpty()) return;
  const SymbolReaches symbols(doc.m_symbols);
  m_reaches[static_cast<std::size_t>(roomIndex)] = RoomReach(room, m_key.showContents, symbols);
  m_key = KeyOf(doc, m_key.showContents);
}
