#include "model/GridManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Services.h"
#include "model/ViewHost.h"
#include "platform/core/Archive.h"
#include "platform/core/Prompt.h"

namespace {

// The name of the layer whose pen the tiles are drawn with.
constexpr const char* kGridLayerName = "GRID";
// The placed symbols marking the grid's origin and the direction of the tile length.
constexpr const char* kOriginSymbol = "GRIDP";
constexpr const char* kLengthSymbol = "GRIDL";

constexpr const char* kTooManyTilesMessage = "The tile grid would need more than 20000 tiles. Make the tiles larger.";

// Pen code of highlighted tiles, and the pen and brush numbers of the corner marks.
constexpr int kHighlightPenCode = 20;
constexpr std::size_t kCornerPen = 6;
constexpr std::size_t kNearestCornerPen = 2;
constexpr int kCornerMarkHalf = 5;  // the marks are 10 x 10 pixels

// Half-length of the side lines through the extent corners that bound a rotated grid.
constexpr double kSideLineReach = 99999.0;
// Start of the nearest-corner search.
constexpr double kCornerSearchStart = 999999.9;
// A measured height that differs from the corner's by this much replaces it.
constexpr double kHeightChange = 1e-4;
// How far a point on a wall is moved towards the tile's centre to tell on which side of the
// wall the tile lies, as a part of the way.
constexpr double kInwardStep = 0.01;

// Clears a flag when the scope ends, however it ends.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~FlagGuard() { m_flag = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& m_flag;
};

bool SameValue(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// A tile size the layout can use: a size of 0 or less (or none at all) lays 2.0 tiles.
double UsableSize(double size) {
  return std::isfinite(size) && size > 0.0 ? size : 2.0;
}

// The rotation brought into [0, ...) by whole turns.
double NonNegativeRotation(double rotation) {
  if (rotation >= 0.0) return rotation;
  double r = std::fmod(rotation, 360.0);
  if (r < 0.0) r += 360.0;
  return r;
}

bool Between(double v, double low, double high) {
  return v > low && v < high;
}

bool IsPlanFinite(const CPrecisionPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Extent box of the vertices: (min x, max y) and (max x, min y); all 0 without vertices.
void VertexExtents(const CPrecisionPointArray& vertices, double& x1, double& y1, double& x2, double& y2) {
  if (vertices.IsEmpty()) {
    x1 = y1 = x2 = y2 = 0.0;
    return;
  }
  double minX = kExtentStart, maxX = -kExtentStart, minY = kExtentStart, maxY = -kExtentStart;
  for (const CPrecisionPoint* v : vertices) {
    minX = std::min(minX, v->x);
    maxX = std::max(maxX, v->x);
    minY = std::min(minY, v->y);
    maxY = std::max(maxY, v->y);
  }
  x1 = minX;
  y1 = maxY;
  x2 = maxX;
  y2 = minY;
}

// A line through the point with the slope, long enough to cross any plan.
CLine SideLine(double x, double y, double slope) {
  return CLine(CPrecisionPoint(-kSideLineReach, y + slope * (-kSideLineReach - x)),
               CPrecisionPoint(kSideLineReach, y + slope * (kSideLineReach - x)));
}

// Number of distinct corners of an outline: a closed outline repeats its first point.
int CornerCount(const CPrecisionPointArray& outline) {
  const int n = outline.GetSize();
  if (n >= 2 && outline.GetAt(n - 1)->IsEqual(*outline.GetAt(0))) return n - 1;
  return n;
}

bool IsOnAnyLine(const CLineArray& lines, const CPrecisionPoint& p) {
  for (const CLine* line : lines)
    if (line->IsPointOnLine(p)) return true;
  return false;
}

// A part of a tile side lies in the room when its middle does. A part that lies on a wall is
// in the room only when the tile lies on the room's side of that wall: a tile outside the room
// that merely shares a wall with it is not a tile of the room.
bool PieceInRoom(const CLine& piece, const CRegion& region, const CPrecisionPoint& tileCentre) {
  const CPrecisionPoint mid = piece.GetMidPoint();
  if (!region.ContainsPoint(mid)) return false;
  if (!IsOnAnyLine(region.m_planeLines, mid)) return true;
  const CPrecisionPoint inward(mid.x + (tileCentre.x - mid.x) * kInwardStep,
                               mid.y + (tileCentre.y - mid.y) * kInwardStep);
  return region.ContainsPoint(inward);
}

// Selects a pen and a brush from the tables when both exist; remembers what was selected.
class CornerMarker {
 public:
  CornerMarker(DrawingContext& dc, const PenTable& pens, const BrushTable& brushes)
      : m_dc(dc), m_pens(pens), m_brushes(brushes) {}
  ~CornerMarker() {
    if (!m_selected) return;
    m_dc.SelectPen(m_previousPen);
    m_dc.SelectBrush(m_previousBrush);
  }
  CornerMarker(const CornerMarker&) = delete;
  CornerMarker& operator=(const CornerMarker&) = delete;

  // False when the view has no such pen or brush; nothing is selected then.
  bool Select(std::size_t index) {
    if (index >= m_pens.size() || index >= m_brushes.size()) return false;
    const Pen pen = m_dc.SelectPen(m_pens[index]);
    const Brush brush = m_dc.SelectBrush(m_brushes[index]);
    if (!m_selected) {
      m_previousPen = pen;
      m_previousBrush = brush;
      m_selected = true;
    }
    return true;
  }

  void Mark(const ScreenPoint& p) {
    m_dc.Ellipse(p.x - kCornerMarkHalf, p.y - kCornerMarkHalf, p.x + kCornerMarkHalf, p.y + kCornerMarkHalf);
  }

 private:
  DrawingContext& m_dc;
  const PenTable& m_pens;
  const BrushTable& m_brushes;
  bool m_selected = false;
  Pen m_previousPen;
  Brush m_previousBrush;
};

// Twice the signed area of a closed outline; positive when it turns counter-clockwise.
double SignedArea2(const CPrecisionPointArray& outline) {
  double sum = 0.0;
  for (int i = 0; i + 1 < outline.GetSize(); ++i) {
    const CPrecisionPoint& a = *outline.GetAt(i);
    const CPrecisionPoint& b = *outline.GetAt(i + 1);
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

}  // namespace

CGridManager::CGridManager() {
  // The smallest normal double marks a quadrant without a limit.
  std::fill(std::begin(m_limits), std::end(m_limits), std::numeric_limits<double>::min());
}

CGridManager::CGridManager(CRegion* owner) : CGridManager() {
  m_pOwner = owner;
  GetGridLayerIndex();
}

void CGridManager::CopyFrom(const CGridManager& other) {
  if (&other == this) return;
  std::copy(std::begin(other.m_limits), std::end(other.m_limits), std::begin(m_limits));
  m_bConverted = other.m_bConverted;
  m_bShow = other.m_bShow;
  m_dTileLength = other.m_dTileLength;
  m_dTileWidth = other.m_dTileWidth;
  m_dGap = other.m_dGap;
  m_dWidthDistance = other.m_dWidthDistance;
  m_dLengthDistance = other.m_dLengthDistance;
  m_dWidthCount = other.m_dWidthCount;
  m_dLengthCount = other.m_dLengthCount;
  m_dRotation = other.m_dRotation;
  m_nFullTiles = other.m_nFullTiles;
  m_nBrokenTiles = other.m_nBrokenTiles;
  m_dCachedWidth = other.m_dCachedWidth;
  m_dCachedLength = other.m_dCachedLength;
  m_dCachedGap = other.m_dCachedGap;
  m_dCachedRotation = other.m_dCachedRotation;
  m_dCachedScale = other.m_dCachedScale;
  m_bSelect = other.m_bSelect;
  m_cachedOrigin.Copy(other.m_cachedOrigin);
  m_bHighlight = other.m_bHighlight;
  m_nState = other.m_nState;
  m_tileRoomIds.insert(m_tileRoomIds.end(), other.m_tileRoomIds.begin(), other.m_tileRoomIds.end());
}

int CGridManager::GetGridLayerIndex() {
  if (m_nGridLayerId != -1) return m_nGridLayerId;
  const CKOVDoc* doc = m_pOwner != nullptr ? m_pOwner->Document() : nullptr;
  // Without a document there is nothing to look up yet; the grid asks again once it has one.
  if (doc == nullptr) return 0;
  int id = 0;
  for (const CCategory* layer : doc->m_layers) {
    if (layer->m_strName == kGridLayerName) {
      id = layer->m_nId;
      break;
    }
  }
  m_nGridLayerId = id;
  return id;
}

CRoom* CGridManager::FindTileRoom(int regionId) const {
  CKOVDoc* doc = m_pOwner != nullptr ? m_pOwner->Document() : nullptr;
  if (doc == nullptr) return nullptr;
  for (CRoom* room : doc->m_rooms) {
    const CRegion* first = room->FirstRegion();
    if (first == nullptr || first->m_nId != regionId) continue;
    // The grid's own room moves by itself; moving it again from here would move it twice.
    return room == m_pOwner->m_pOwner ? nullptr : room;
  }
  return nullptr;
}

void CGridManager::RotateTileRooms(const CPrecisionPoint& centre, double angle) {
  if (m_bMovingTileRooms) return;
  FlagGuard busy(m_bMovingTileRooms);
  // A copy: moving a room must not change the list being walked.
  const std::vector<int> ids = m_tileRoomIds;
  for (int id : ids) {
    try {
      if (CRoom* room = FindTileRoom(id)) room->Rotate(centre, angle, false);
    } catch (const std::exception&) {
      // One room that cannot be moved does not stop the others.
    }
  }
}

void CGridManager::OffsetTileRooms(const CPrecisionPoint& vector) {
  if (m_bMovingTileRooms) return;
  FlagGuard busy(m_bMovingTileRooms);
  const std::vector<int> ids = m_tileRoomIds;
  for (int id : ids) {
    try {
      if (CRoom* room = FindTileRoom(id)) room->Offset(vector, false);
    } catch (const std::exception&) {
      // One room that cannot be moved does not stop the others.
    }
  }
}

void CGridManager::Serialize(Archive& ar) {
  ar.Exchange(m_bShow);
  ar.Exchange(m_dTileLength);
  ar.Exchange(m_dTileWidth);
  ar.Exchange(m_dGap);
  ar.Exchange(m_dRotation);
  ar.Exchange(m_dLengthCount);
  ar.Exchange(m_dWidthCount);
  ar.Exchange(m_strNames[2]);
  ar.Exchange(m_strNames[3]);
  ar.Exchange(m_strNames[0]);
  ar.Exchange(m_strNames[1]);
  ar.Exchange(m_bConverted);
  ar.Exchange(m_bHighlight);
  ar.Exchange(m_nState);
  ar.Exchange(m_bSelect);
  if (ar.IsStoring()) {
    ar.WriteCount(m_tileRoomIds.size());
    for (int id : m_tileRoomIds) ar << static_cast<std::int32_t>(id);
    return;
  }
  const std::size_t count = ar.ReadCount(4);
  std::vector<int> ids(count);
  for (int& id : ids) {
    std::int32_t v = 0;
    ar >> v;
    id = v;
  }
  m_tileRoomIds = std::move(ids);
}

// --- Tiles -----------------------------------------------------------------------------

Tile::Tile(const CPrecisionPointArray& outline, int gridLayerId, const CCategoryArray* layers) {
  m_outline.CopyFrom(outline);
  m_nLayerId = gridLayerId;
  if (layers != nullptr && !layers->IsEmpty()) {
    const int index = gridLayerId < 0 ? 0 : layers->FindIndexById(gridLayerId);
    m_nPenCode = layers->GetAt(index)->m_nColour;
  }
}

int Tile::SetOutline(CLineArray& lines, const CPrecisionPointArray& points) {
  for (int i = 0; i + 1 < points.GetSize(); ++i)
    lines.Add(std::make_unique<CLine>(*points.GetAt(i), *points.GetAt(i + 1)));
  return lines.GetSize();
}

void Tile::Rotate(const CPrecisionPoint& centre, double angle) {
  m_outline.RotateAbout(centre, angle);
}

bool Tile::IsFinite() const {
  for (const CPrecisionPoint* p : m_outline)
    if (!p->IsFinite()) return false;
  return true;
}

void Tile::ClipToRoom(const CRegion& region) {
  if (region.m_planeLines.IsEmpty()) return;
  CPrecisionPoint crossing;
  for (CLine* line : m_lines) {
    line->m_points.DeleteAllElements();
    for (const CLine* wall : region.m_planeLines) {
      if (!line->Intersect(*wall, &crossing)) continue;
      if (crossing.IsNear(line->m_start) || crossing.IsNear(line->m_end)) continue;
      line->m_points.Add(crossing);
    }
    line->SortPointsByDistance(line->m_points);
  }
}

void Tile::CutToRoom(const CRegion& region) {
  m_pieces.DeleteAllElements();
  m_bInRoom = 0;
  m_bBroken = 0;

  CPrecisionPoint centre;
  const int corners = CornerCount(m_outline);
  for (int i = 0; i < corners; ++i) {
    centre.x += m_outline.GetAt(i)->x / corners;
    centre.y += m_outline.GetAt(i)->y / corners;
  }

  for (CLine* line : m_lines) {
    line->m_nInt1 = 0;  // set when the room's walls cut the side
    std::vector<const CPrecisionPoint*> stops;
    stops.push_back(&line->m_start);
    for (const CPrecisionPoint* p : line->m_points) stops.push_back(p);
    stops.push_back(&line->m_end);

    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
      const CPrecisionPoint& a = *stops[k];
      const CPrecisionPoint& b = *stops[k + 1];
      // Two walls meeting on the side give the same crossing twice; nothing lies between them.
      if (a.IsNear(b)) continue;
      auto piece = std::make_unique<CLine>(a, b, m_nPenCode);
      if (!PieceInRoom(*piece, region, centre)) continue;
      m_bInRoom = 1;
      if (!a.IsNear(line->m_start) || !b.IsNear(line->m_end)) {
        line->m_nInt1 = 1;
        m_bBroken = 1;
      }
      m_pieces.Add(std::move(piece));
    }
  }
}

void Tile::Draw(DrawingContext& dc, const PenTable& pens, const CRegion& region, double originX, double originY,
                double scale, int centreX, int centreY, int highlight) {
  CutToRoom(region);
  DrawAll(m_pieces, dc, pens, originX, originY, scale, centreX, centreY, highlight);
}

void DrawAll(const CLineArray& lines, DrawingContext& dc, const PenTable& pens, double originX, double originY,
             double scale, int centreX, int centreY, int highlight) {
  for (const CLine* line : lines)
    line->Draw(dc, pens, originX, originY, scale, centreX, centreY,
               highlight != 0 ? kHighlightPenCode : line->m_nStyle);
}

bool Tile::ContainsPoint(const CPrecisionPoint& q) const {
  const int corners = CornerCount(m_outline);
  if (corners < 2 || !IsPlanFinite(q)) return false;

  CLineArray built;
  const CLineArray* sides = &m_lines;
  if (m_lines.IsEmpty()) {
    SetOutline(built, m_outline);
    sides = &built;
  }
  if (IsOnAnyLine(*sides, q)) return true;

  double minX = kExtentStart, maxX = -kExtentStart, minY = kExtentStart, maxY = -kExtentStart;
  for (const CPrecisionPoint* p : m_outline) {
    minX = std::min(minX, p->x);
    maxX = std::max(maxX, p->x);
    minY = std::min(minY, p->y);
    maxY = std::max(maxY, p->y);
  }

  // The test segment comes from the lower-left corner of the view's window. The count is only
  // right when that point lies outside the tile, so a tile reaching over the window's corner
  // (or a view without a window) counts from a point beside the tile instead.
  CPrecisionPoint start(minX - 1.0, minY - 1.0);
  if (ViewHost* host = GetViewHost()) {
    const ScreenRect rect = host->GetClientRect();
    double x = 0.0, y = 0.0;
    host->ScreenToWorld(ScreenPoint{rect.left, rect.bottom}, x, y);
    const CPrecisionPoint corner(x, y);
    if (IsPlanFinite(corner) && !corner.IsWithinBox(CPrecisionPoint(minX, minY), CPrecisionPoint(maxX, maxY)))
      start = corner;
  }

  const CLine test(start, q);
  CPrecisionPointArray crossings;
  test.IntersectPolyline(m_outline, crossings);

  // Side of the test line a point lies on: +1, -1, or 0 within the near distance of it.
  const double dx = q.x - start.x;
  const double dy = q.y - start.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  auto sideOf = [&](const CPrecisionPoint& p) {
    const double cross = dx * (p.y - start.y) - dy * (p.x - start.x);
    if (!(std::fabs(cross) >= 2e-4 * length)) return 0;
    return cross > 0 ? 1 : -1;
  };

  // A crossing away from the corners counts 1. At a corner the segment meets two sides at
  // once (and the crossing is reported for each): it passes through the outline there when
  // the sides' other ends lie on opposite sides of it, and only touches it when they lie on
  // the same side. Counting the sides whose other end lies on one chosen side gives 1 for the
  // first case and 0 or 2 for the second; a side along the segment counts in neither.
  std::vector<bool> cornerCounted(static_cast<std::size_t>(corners), false);
  int count = 0;
  for (const CPrecisionPoint* crossing : crossings) {
    int at = -1;
    for (int i = 0; i < corners; ++i) {
      if (m_outline.GetAt(i)->IsNear(*crossing)) {
        at = i;
        break;
      }
    }
    if (at < 0) {
      ++count;
      continue;
    }
    if (cornerCounted[static_cast<std::size_t>(at)]) continue;
    cornerCounted[static_cast<std::size_t>(at)] = true;
    const CPrecisionPoint& previous = *m_outline.GetAt((at + corners - 1) % corners);
    const CPrecisionPoint& next = *m_outline.GetAt((at + 1) % corners);
    if (sideOf(previous) > 0) ++count;
    if (sideOf(next) > 0) ++count;
  }
  return count % 2 == 1;
}

bool Tile::NearestCornerInRoom(const CRegion& region, const CPrecisionPoint& point, CPrecisionPoint& nearest) const {
  double best = kCornerSearchStart;
  const CPrecisionPoint* found = nullptr;
  const int corners = CornerCount(m_outline);
  for (int i = 0; i < corners; ++i) {
    const CPrecisionPoint& corner = *m_outline.GetAt(i);
    if (!region.ContainsPoint(corner)) continue;
    const double d = point.Distance(corner);
    if (d < best) {  // the first of equally near corners wins
      best = d;
      found = &corner;
    }
  }
  if (found == nullptr) return false;
  nearest.Copy(*found);
  return true;
}

bool Tile::DrawCorners(DrawingContext& dc, const PenTable& pens, const BrushTable& brushes, const CRegion& region,
                       const CPrecisionPoint& point, CPrecisionPoint& nearest, double originX, double originY,
                       double scale, int centreX, int centreY) const {
  CornerMarker marker(dc, pens, brushes);
  if (marker.Select(kCornerPen)) {
    const int corners = CornerCount(m_outline);
    for (int i = 0; i < corners; ++i) {
      const CPrecisionPoint& corner = *m_outline.GetAt(i);
      if (region.ContainsPoint(corner))
        marker.Mark(PlanToScreen(corner.x, corner.y, originX, originY, scale, centreX, centreY));
    }
  }
  if (!NearestCornerInRoom(region, point, nearest)) return false;
  if (marker.Select(kNearestCornerPen))
    marker.Mark(PlanToScreen(nearest.x, nearest.y, originX, originY, scale, centreX, centreY));
  return true;
}

void Tile::AimInstrument(const CPrecisionPoint& target, const CPrecisionPoint& station) {
  if (target.IsUnset()) return;
  InstrumentService* instrument = GetInstrumentService();
  if (instrument == nullptr) return;
  const double horizontal = CLine(station, target).GetBearing();
  const double vertical = SafeAtan2(target.z - station.z, station.Distance(target)) * 180.0 / kPi + 90.0;
  if (!std::isfinite(horizontal) || !std::isfinite(vertical)) return;
  instrument->PointInstrumentAt(horizontal, vertical);
}

// --- Layout ----------------------------------------------------------------------------

void CGridManager::ApplySymbolRotation() {
  if (m_bRotationFromSymbols != 1 || m_pOwner == nullptr) return;
  m_pOwner->EnsureLaidOut();
  const CPlacedSymbol* origin = nullptr;
  const CPlacedSymbol* length = nullptr;
  for (const CPlacedSymbol* symbol : m_pOwner->m_placedSymbols) {
    if (origin == nullptr && symbol->m_strName == kOriginSymbol) origin = symbol;
    if (length == nullptr && symbol->m_strName == kLengthSymbol) length = symbol;
  }
  if (origin == nullptr || length == nullptr) {
    m_dRotation = 0.0;
    return;
  }
  const double dy = length->m_worldReference[1] - origin->m_worldReference[1];
  const double dx = length->m_worldReference[0] - origin->m_worldReference[0];
  m_dRotation = 90.0 - SafeAtan2(dy, dx) * 180.0 / kPi;
}

CPrecisionPoint CGridManager::OriginCandidate() const {
  m_pOwner->EnsureLaidOut();
  for (const CPlacedSymbol* symbol : m_pOwner->m_placedSymbols)
    if (symbol->m_strName == kOriginSymbol)
      return CPrecisionPoint(symbol->m_worldReference[0], symbol->m_worldReference[1]);
  double x1, y1, x2, y2;
  VertexExtents(m_pOwner->m_vertices, x1, y1, x2, y2);
  return CPrecisionPoint((x1 + x2) / 2, (y1 + y2) / 2);
}

void CGridManager::BuildWallLines() {
  if (m_pOwner->m_planeLines.IsEmpty()) Tile::SetOutline(m_pOwner->m_planeLines, m_pOwner->m_vertices);
}

void CGridManager::ComputeBoundingRect(double rotation) {
  m_boundingRect.DeleteAllElements();
  double x1, y1, x2, y2;
  VertexExtents(m_pOwner->m_vertices, x1, y1, x2, y2);

  const double r = NonNegativeRotation(rotation);
  for (double axis : {0.0, 90.0, 180.0, 270.0}) {
    if (std::fabs(r - axis) <= 1e-7) {
      m_boundingRect.Add(x2, y1);
      m_boundingRect.Add(x2, y2);
      m_boundingRect.Add(x1, y2);
      m_boundingRect.Add(x1, y1);
      return;
    }
  }

  // Four sides along and across the tiles, each through a corner of the extent box.
  const double t = std::tan((360.0 - r) * kPi / 180.0);
  double s1 = 0.0, s2 = 0.0;
  if (Between(r, -90.0, 0.0) || Between(r, 90.0, 180.0)) {
    s1 = -1.0 / t;
    s2 = t;
  } else if (Between(r, 0.0, 90.0) || Between(r, 180.0, 270.0)) {
    s1 = t;
    s2 = -1.0 / t;
  }
  const CLine first = SideLine(x2, y1, s1);
  const CLine second = SideLine(x1, y1, s2);
  const CLine third = SideLine(x2, y2, s2);
  const CLine fourth = SideLine(x1, y2, s1);
  CPrecisionPoint corner;
  if (first.Intersect(second, &corner)) m_boundingRect.Add(corner);
  if (first.Intersect(third, &corner)) m_boundingRect.Add(corner);
  if (third.Intersect(fourth, &corner)) m_boundingRect.Add(corner);
  if (fourth.Intersect(second, &corner)) m_boundingRect.Add(corner);
}

void CGridManager::ComputeLimits(double rotation) {
  if (m_boundingRect.GetSize() != 4) return;
  const double r = NonNegativeRotation(rotation);
  int k = -1;
  if (r >= -90.000001 && r <= 1e-6)
    k = 0;
  else if (r > 0.0 && r <= 90.000001)
    k = 1;
  else if (r > 90.0 && r <= 180.000001)
    k = 2;
  else if (r > 180.0 && r <= 270.000001)
    k = 3;
  if (k < 0) return;

  double d[4];
  for (int i = 0; i < 4; ++i) {
    const CLine side(*m_boundingRect.GetAt(i), *m_boundingRect.GetAt((i + 1) % 4));
    d[i] = m_origin.Distance(side.PerpendicularFootOnSegment(m_origin));
  }
  const double a = d[k], b = d[(k + 3) % 4], c = d[(k + 2) % 4], rr = d[(k + 1) % 4];
  const double limits[8] = {a, b, c, b, c, rr, a, rr};
  std::copy(std::begin(limits), std::end(limits), std::begin(m_limits));
}

CGridManager::LayoutResult CGridManager::LayOut(const CCategoryArray* layers) {
  DeleteTiles();
  m_nTouching = 0;
  m_nBrokenInProgress = 0;

  // The layout works on copies: the grid keeps the values it was given.
  const double width = UsableSize(m_dTileWidth);
  const double length = UsableSize(m_dTileLength);
  const double gap = std::isfinite(m_dGap) && m_dGap > 0.0 ? m_dGap : 0.0;
  const double rotation = std::isfinite(m_dRotation) ? m_dRotation : 0.0;
  const CPrecisionPoint origin(m_origin);
  if (!IsPlanFinite(origin)) return LayoutResult::refused;

  if (m_bHasRefused && SameValue(m_refused.width, m_dTileWidth) && SameValue(m_refused.length, m_dTileLength) &&
      SameValue(m_refused.gap, m_dGap) && SameValue(m_refused.rotation, m_dRotation) && m_refused.origin.IsNear(origin))
    return LayoutResult::refusedAgain;

  ComputeBoundingRect(rotation);
  ComputeLimits(rotation);

  const CRegion& region = *m_pOwner;
  const double u = rotation * kPi / 180.0;
  constexpr double unset = std::numeric_limits<double>::min();

  struct Quadrant {
    double startX, startY;  // offset of the start from the origin, before rotation
    double f, g;            // tile size with its direction
    double m, n;            // direction of the gap
  };
  const Quadrant quadrants[4] = {
      {0.0, 0.0, width, length, 1, 1},
      {-gap, 0.0, -width, length, -1, 1},
      {-gap, -gap, -width, -length, -1, -1},
      {0.0, -gap, width, -length, 1, -1},
  };

  int tileSteps = 0;
  int rowSteps = 0;
  bool tooMany = false;
  for (int q = 0; q < 4 && !tooMany; ++q) {
    const Quadrant& quad = quadrants[q];
    const double columnLimit = m_limits[2 * q];
    const double rowLimit = m_limits[2 * q + 1];
    CPrecisionPoint start(origin.x + quad.startX, origin.y + quad.startY);
    start.RotateAbout(origin, u);

    CPrecisionPoint rowStart(start);
    while ((rowLimit == unset && region.ContainsPoint(rowStart)) || origin.Distance(rowStart) <= rowLimit) {
      CPrecisionPoint corner(rowStart);
      while ((columnLimit == unset && region.ContainsPoint(corner)) || corner.Distance(rowStart) <= columnLimit) {
        if (++tileSteps > kMaxTiles) {
          tooMany = true;
          break;
        }
        CPrecisionPointArray outline;
        outline.Add(corner.x, corner.y);
        outline.Add(corner.x, corner.y + quad.g);
        outline.Add(corner.x + quad.f, corner.y + quad.g);
        outline.Add(corner.x + quad.f, corner.y);
        outline.Add(corner.x, corner.y);
        auto tile = std::make_unique<Tile>(outline, m_nGridLayerId, layers);
        tile->Rotate(corner, u);
        if (tile->IsFinite()) {
          Tile::SetOutline(tile->m_lines, tile->m_outline);
          tile->ClipToRoom(region);
          tile->CutToRoom(region);
          tile->m_nQuadrant = q + 1;
          if (tile->m_bInRoom) ++m_nTouching;
          if (tile->m_bBroken) ++m_nBrokenInProgress;
          m_tiles.Add(std::move(tile));
        }
        CPrecisionPoint next(corner.x + quad.m * gap + quad.f, corner.y);
        next.RotateAbout(corner, u);
        corner = next;
      }
      if (tooMany) break;
      // Rows are counted too, so that no settings can keep the layout going without tiles.
      if (++rowSteps > kMaxTiles) {
        tooMany = true;
        break;
      }
      CPrecisionPoint next(rowStart.x, rowStart.y + quad.n * gap + quad.g);
      next.RotateAbout(rowStart, u);
      rowStart = next;
    }
  }

  if (!tooMany) {
    m_bHasRefused = false;
    return LayoutResult::laidOut;
  }
  DeleteTiles();
  m_nTouching = 0;
  m_nBrokenInProgress = 0;
  m_bHasRefused = true;
  m_refused = RefusedLayout{m_dTileWidth, m_dTileLength, m_dGap, m_dRotation, origin};
  ShowMessage(kTooManyTilesMessage);
  return LayoutResult::refused;
}

// --- Drawing and selection -------------------------------------------------------------

void CGridManager::UpdateTiles(CKOVDoc& doc, DrawingContext& dc, const PenTable& pens, double originX, double originY,
                               double scale, int centreX, int centreY) {
  if (m_pOwner == nullptr || m_bBusy) return;
  FlagGuard busy(m_bBusy);
  GetGridLayerIndex();
  ApplySymbolRotation();
  const CPrecisionPoint candidate = OriginCandidate();

  if (SameValue(m_dTileWidth, m_dCachedWidth) && SameValue(m_dTileLength, m_dCachedLength) &&
      SameValue(m_dRotation, m_dCachedRotation) && SameValue(m_dGap, m_dCachedGap) &&
      candidate.IsNear(m_cachedOrigin) && !m_tiles.IsEmpty()) {
    for (const Tile* tile : m_tiles)
      DrawAll(tile->m_pieces, dc, pens, originX, originY, scale, centreX, centreY, m_bHighlight);
    return;
  }

  DeleteTiles();
  BuildWallLines();
  m_origin.Copy(candidate);
  const LayoutResult result = LayOut(&doc.m_layers);
  for (const Tile* tile : m_tiles)
    DrawAll(tile->m_pieces, dc, pens, originX, originY, scale, centreX, centreY, m_bHighlight);

  m_nFullTiles = m_nTouching - m_nBrokenInProgress;
  m_nBrokenTiles = m_nBrokenInProgress;
  m_dCachedWidth = m_dTileWidth;
  m_dCachedLength = m_dTileLength;
  m_dCachedGap = m_dGap;
  m_dCachedRotation = m_dRotation;
  m_dCachedScale = scale;
  m_cachedOrigin.Copy(m_origin);

  if (result == LayoutResult::refusedAgain) return;
  if (ViewHost* host = GetViewHost()) host->PostGridUpdated();
}

int CGridManager::FindTileContaining(const CPrecisionPoint& point) const {
  for (int i = 0; i < m_tiles.GetSize(); ++i)
    if (m_tiles.GetAt(i)->ContainsPoint(point)) return i;
  return -1;
}

void CGridManager::DrawForSelection(CKOVDoc& doc, DrawingContext& dc, const PenTable& pens, const BrushTable& brushes,
                                    double originX, double originY, double scale, int centreX, int centreY) {
  if (m_pOwner == nullptr || m_bBusy) return;
  FlagGuard busy(m_bBusy);
  GetGridLayerIndex();
  m_selectedCorner.Copy(CPrecisionPoint::Unset());
  DeleteTiles();
  BuildWallLines();
  EnsureOrigin();
  if (LayOut(&doc.m_layers) == LayoutResult::laidOut) {
    for (const Tile* tile : m_tiles)
      DrawAll(tile->m_pieces, dc, pens, originX, originY, scale, centreX, centreY, m_bHighlight);
    const int index = FindTileContaining(doc.m_lastClick);
    CPrecisionPoint corner;
    if (index >= 0 && m_tiles.GetAt(index)->DrawCorners(dc, pens, brushes, *m_pOwner, doc.m_lastClick, corner, originX,
                                                        originY, scale, centreX, centreY))
      m_selectedCorner.Copy(corner);
  }
  DeleteTiles();
}

void CGridManager::EnsureOrigin() {
  // The origin is not stored: a grid opened in selection mode has not been laid out yet and
  // starts where its layout would.
  if (m_cachedOrigin.IsUnset()) m_origin.Copy(OriginCandidate());
}

bool CGridManager::FindSelectedCorner(const CKOVDoc& doc, CPrecisionPoint& corner) {
  DeleteTiles();
  BuildWallLines();
  EnsureOrigin();
  bool found = false;
  if (LayOut(&doc.m_layers) == LayoutResult::laidOut) {
    const int index = FindTileContaining(doc.m_lastClick);
    found = index >= 0 && m_tiles.GetAt(index)->NearestCornerInRoom(*m_pOwner, doc.m_lastClick, corner);
  }
  DeleteTiles();
  return found;
}

bool CGridManager::MeasureSelectedCorner(CKOVDoc& doc) {
  if (m_pOwner == nullptr || m_bBusy) return false;
  FlagGuard busy(m_bBusy);
  GetGridLayerIndex();
  // The corner is found again here rather than taken from the last painting, which may not
  // have seen the click yet.
  CPrecisionPoint corner;
  if (!FindSelectedCorner(doc, corner)) {
    m_selectedCorner.Copy(CPrecisionPoint::Unset());
    return false;
  }
  m_selectedCorner.Copy(corner);
  const int index = doc.m_stations.FindByName(doc.m_strSetupStation);
  if (index < 0) return false;
  // Copies: measuring may let the view repaint, and the station list may change meanwhile.
  const CPrecisionPoint station(doc.m_stations.GetAt(index)->m_position);
  const double stationHeight = doc.m_stations.GetAt(index)->m_dHeight;

  Tile::AimInstrument(corner, station);
  InstrumentService* instrument = GetInstrumentService();
  if (instrument == nullptr) return false;
  double x = 0.0, y = 0.0, z = 0.0;
  if (!instrument->MeasurePoint(x, y, z, 0)) return false;
  const double height = stationHeight + z;
  if (!std::isfinite(height)) return false;
  if (std::fabs(height - corner.z) >= kHeightChange) {
    corner.z = height;
    m_selectedCorner.Copy(corner);
    Tile::AimInstrument(corner, station);
  }
  return true;
}

// --- Rooms from tiles ------------------------------------------------------------------

int RoomFromGrid(CKOVDoc& doc, const Tile& tile, CRegion& source) {
  auto room = std::make_unique<CRoom>(&doc);
  auto region = std::make_unique<CRegion>(room.get());
  // Every tile room turns the same way: the tiles of two of the quadrants are laid the other way round.
  const bool reverse = SignedArea2(tile.m_outline) > 0.0;
  const int n = tile.m_outline.GetSize();
  for (int i = 0; i < n; ++i) {
    const CPrecisionPoint& p = *tile.m_outline.GetAt(reverse ? n - 1 - i : i);
    region->AddVertex(p.x, p.y, p.z);
  }

  int layer = tile.m_nLayerId;
  if (layer < 0) layer = source.m_pGrid ? source.m_pGrid->GetGridLayerIndex() : 0;
  for (CWall* wall : region->m_walls) wall->m_nLayerId = layer;

  for (const CLine* piece : tile.m_pieces) region->m_gridLines.Add(std::make_unique<CLine>(*piece));
  region->m_nGridRegion = 1;
  region->m_nSourceRegionId = source.m_nId;
  region->FollowSourceOutline(source);

  CRegion* added = room->m_regions.AddRegion(std::move(region));
  room->m_nLinkIndex = doc.GetRoomIndex(source.m_pOwner);
  doc.m_rooms.Add(std::move(room));
  return added->m_nId;
}

bool CGridManager::TilesToRooms() {
  if (m_bConverted == 1 || m_tiles.IsEmpty() || m_pOwner == nullptr || m_bBusy) return false;
  CKOVDoc* doc = m_pOwner->Document();
  if (doc == nullptr) return false;
  FlagGuard busy(m_bBusy);
  try {
    for (const Tile* tile : m_tiles) {
      // A tile that does not touch the room is not part of its floor.
      if (tile->m_bInRoom == 0 || !tile->IsFinite()) continue;
      m_tileRoomIds.push_back(RoomFromGrid(*doc, *tile, *m_pOwner));
    }
    m_bConverted = 1;
    return true;
  } catch (const std::exception&) {
    // Half a conversion is worse than none: the rooms made so far go again.
    m_bConverted = 1;
    DeleteTileRooms();
    m_bConverted = 0;
    return false;
  }
}

int CGridManager::RemoveTileRooms() {
  if (m_bConverted == 0 || m_bBusy) return 0;
  FlagGuard busy(m_bBusy);
  return DeleteTileRooms();
}

int CGridManager::DeleteTileRooms() {
  if (m_bConverted == 0) return 0;
  CKOVDoc* doc = m_pOwner != nullptr ? m_pOwner->Document() : nullptr;
  try {
    // One id at a time, each taken off the list once its room is gone: a failure leaves the
    // list naming exactly the rooms that still exist.
    while (!m_tileRoomIds.empty()) {
      if (CRoom* room = FindTileRoom(m_tileRoomIds.front())) {
        if (ViewHost* host = GetViewHost())
          host->DeleteRoom(*room, false);
        else if (doc != nullptr)
          doc->DeleteRoom(*room, false);
      }
      m_tileRoomIds.erase(m_tileRoomIds.begin());
    }
    m_bConverted = 0;
    return 1;
  } catch (const std::exception&) {
    m_bConverted = 0;
    return 0;
  }
}

void CGridManager::ImportTileRooms(const CRoomArray& rooms, const CCategoryArray& layers) {
  if (m_bConverted != 1 || m_pOwner == nullptr || m_bBusy) return;
  CKOVDoc* doc = m_pOwner->Document();
  if (doc == nullptr) return;
  FlagGuard busy(m_bBusy);

  std::vector<int> ids;
  for (int id : m_tileRoomIds) {
    const CRoom* source = nullptr;
    for (const CRoom* room : rooms) {
      const CRegion* first = room->FirstRegion();
      if (first != nullptr && first->m_nId == id) {
        source = room;
        break;
      }
    }
    if (source == nullptr) continue;
    try {
      auto room = std::make_unique<CRoom>(doc);
      CRoom* added = room.get();
      doc->AddXrefRoom(std::move(room), *source, layers);
      if (!doc->m_rooms.Contains(added)) continue;
      CRegion* first = added->FirstRegion();
      if (first == nullptr) continue;
      first->m_nTile = 1;
      first->m_nGridRegion = 1;
      first->m_nSourceRegionId = m_pOwner->m_nId;
      first->FollowSourceOutline(*m_pOwner);
      ids.push_back(first->m_nId);
    } catch (const std::exception&) {
      // A reference room that cannot be copied is left out; the others still come.
    }
  }
  m_tileRoomIds = std::move(ids);
}
