/*
 * Places symbols against a wall of a vertex list, measures points relative to that wall and finds
 * the symbol under a screen point. Wall i runs from vertex i-1 to vertex i, and the reference
 * vertex tells from which end the placement counts. Layout settles the indices, has the CSymbol
 * work out plan and screen corners, and copies both back into the placed symbol. IsOnScreen reads
 * the screen corners and sets the flag that the hit test filters on, so the order is Layout,
 * IsOnScreen, then FindSymbolAtPoint.
 */
#include "model/PlacedSymbol.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/Geometry.h"
#include "model/Line.h"
#include "model/Symbol.h"
#include "platform/core/Archive.h"

namespace {

// The measuring segment of a wall reference: from the reference vertex to the wall's other
// end, extended by 1000 at both ends so that points beyond either end still have a foot.
struct WallReference {
  CLine wall;      // reference vertex to the far end
  CLine extended;  // the same, 1000 longer at both ends
};

// False when the symbol has no usable wall in the vertex list.
bool MakeWallReference(int referenceVertex, int wallIndex, const CPrecisionPointArray& vertices, WallReference& out) {
  const int n = vertices.GetSize();
  // Wall 0 is refused because a wall needs the vertex before its own index.
  if (referenceVertex < 0 || wallIndex <= 0) return false;
  if (referenceVertex >= n || wallIndex >= n) return false;
  const CPrecisionPoint& reference = *vertices.GetAt(referenceVertex);
  // With wall 3, reference 3 gives the segment from vertex 3 to vertex 2, and reference 2 gives
  // vertex 2 to vertex 3, so the segment starts at the reference either way.
  const CPrecisionPoint& farEnd =
      referenceVertex == wallIndex ? *vertices.GetAt(wallIndex - 1) : *vertices.GetAt(wallIndex);
  out.wall = CLine(reference, farEnd);
  out.extended.ExtendFrom(out.wall, 1000.0, 0);
  return true;
}

// The outline of a laid-out symbol as a ring: the layout keeps the corners of the local
// points (x1, y2), (x2, y2), (x1, y1), (x2, y1), so the second pair is walked backwards.
ScreenRing SymbolRing(const CPlacedSymbol& symbol) {
  const ScreenPoint* c = symbol.m_screenCorners;
  return {c[0], c[1], c[3], c[2]};
}

}  // namespace

// --- CPlacedSymbol ------------------------------------------------------------------

CPlacedSymbol::CPlacedSymbol(const std::string& name, int referenceVertex, int wall, double placement, double length,
                             double width, double offset, double baseHeight, double topHeight)
    : m_strName(name),
      m_nReferenceVertex(referenceVertex),
      m_nWall(wall),
      m_dPlacement(placement),
      m_dLength(length),
      m_dWidth(width),
      m_dOffset(offset),
      m_dBaseHeight(baseHeight),
      m_dTopHeight(topHeight) {}

// The corners, the origin, the on-screen flag and the selected grip are not taken over; a copy
// needs its own Layout and IsOnScreen before a hit test can rely on it.
void CPlacedSymbol::Copy(const CPlacedSymbol& other) {
  if (&other == this) return;
  m_strFloorLevel = other.m_strFloorLevel;
  m_strName = other.m_strName;
  m_nReferenceVertex = other.m_nReferenceVertex;
  m_nWall = other.m_nWall;
  m_dPlacement = other.m_dPlacement;
  m_dLength = other.m_dLength;
  m_dWidth = other.m_dWidth;
  m_dOffset = other.m_dOffset;
  m_dBaseHeight = other.m_dBaseHeight;
  m_dTopHeight = other.m_dTopHeight;
  m_bHighlight = other.m_bHighlight;
}

// Base and top heights, floor level and highlight do not count here: two symbols that differ just
// in those are equal.
bool CPlacedSymbol::IsEqual(const CPlacedSymbol& other) const {
  auto close = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
  return close(m_dPlacement, other.m_dPlacement) && close(m_dLength, other.m_dLength) &&
         close(m_dWidth, other.m_dWidth) && close(m_dOffset, other.m_dOffset) && m_nWall == other.m_nWall &&
         m_nReferenceVertex == other.m_nReferenceVertex && m_strName == other.m_strName;
}

double CPlacedSymbol::OffsetAlongWall(const CPrecisionPoint& point, const CPrecisionPointArray& vertices) const {
  WallReference ref;
  if (!MakeWallReference(m_nReferenceVertex, m_nWall, vertices, ref)) return -1.0;
  const CPrecisionPoint foot = ref.extended.PerpendicularFootOnSegment(point);
  const CPrecisionPoint& start = ref.wall.m_start;
  double d = start.Distance(foot);
  // A foot behind the reference vertex lies in the opposite direction from the wall.
  const double turn = std::fabs(CLine(start, foot).GetBearing() - ref.wall.GetBearing());
  // Bearings wrap at 360, so the same direction can show as a difference near 0 or near 360, while
  // a foot behind the vertex gives about 180. Wall 90 and foot 270 make 180, and d turns negative.
  // A foot on the vertex itself has d = 0, where the sign does not matter.
  if (turn > 10.0 && turn < 350.0) d = -d;
  return d;
}

double CPlacedSymbol::OffsetFromWall(const CPrecisionPoint& point, const CPrecisionPointArray& vertices) const {
  WallReference ref;
  if (!MakeWallReference(m_nReferenceVertex, m_nWall, vertices, ref)) return -1.0;
  double d = ref.extended.DistanceToPoint(point);
  double delta = CLine(ref.wall.m_start, point).GetBearing() - ref.wall.GetBearing();
  // Brings the difference back to the shorter turn: point bearing 350 against wall bearing 10
  // gives 340, which becomes -20, a point on the left.
  if (delta > 180.0)
    delta -= 360.0;
  else if (delta < -180.0)
    delta += 360.0;
  // Positive on the right of the direction from the wall's start to its end: measured from
  // the wall's end the sense turns round.
  const bool fromStart = m_nReferenceVertex != m_nWall;
  // Take a wall running east and a point south of it. From the start the bearings are 180 and 90,
  // delta is 90 and d stays positive; from the end they are 180 and 270, delta is -90 and d stays
  // positive again. The sign thus names the same side of the wall from both ends.
  if (fromStart ? delta < 0.0 : delta > 0.0) d = -d;
  return d;
}

bool CPlacedSymbol::IsOnScreen(int centreX, int centreY) {
  int minX = m_screenCorners[0].x, maxX = minX;
  int minY = m_screenCorners[0].y, maxY = minY;
  for (const ScreenPoint& c : m_screenCorners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  // Tests the bounding box against a window of twice the centre coordinates, edges included, so a
  // slanted outline may pass while lying just outside a corner. The 2LL keeps the doubling from
  // overflowing int.
  const bool on = maxY >= 0 && minY <= 2LL * centreY && minX <= 2LL * centreX && maxX >= 0;
  m_bOnScreen = on ? 1 : 0;
  return on;
}

// The measuring angle points from the reference vertex into the wall, hence the half turn when the
// reference is not the start. The rotation sets the side on which positive offsets lie: left of
// the wall's direction for winding 1, right otherwise. Members initialise in declaration order, so
// the struct must declare wall first, then measuring and rotation, then the cosines and sines.
WallTurn::WallTurn(const CPrecisionPoint& start, const CPrecisionPoint& end, const CPrecisionPoint& reference,
                   int winding)
    : wall(SafeAtan2(end.y - start.y, end.x - start.x)),
      measuring(reference.IsEqual(start) ? wall : wall + kPi),
      rotation((winding == 1 ? 3.0 * kPi / 2.0 : kPi / 2.0) - wall),
      cosWall(std::cos(wall)),
      sinWall(std::sin(wall)),
      cosMeasuring(std::cos(measuring)),
      sinMeasuring(std::sin(measuring)),
      cosRotation(std::cos(rotation)),
      sinRotation(std::sin(rotation)) {}

// A native length near zero would blow up the quotient, so such a symbol keeps scale 1. The
// absolute value keeps a negative length from mirroring the symbol.
double CPlacedSymbol::AlongScale(const CSymbol& symbol) const {
  return std::fabs(symbol.m_dNativeLength) < 1e-6 ? 1.0 : std::fabs(m_dLength / symbol.m_dNativeLength);
}

double CPlacedSymbol::AcrossScale(const CSymbol& symbol) const {
  return std::fabs(symbol.m_dNativeWidth) < 1e-6 ? 1.0 : std::fabs(m_dWidth / symbol.m_dNativeWidth);
}

void CPlacedSymbol::Layout(CSymbol& symbol, const CPrecisionPointArray& vertices, int winding, double originX,
                           double originY, double scale, int centreX, int centreY) {
  const std::optional<WallTurn> turn = TurnOn(vertices, winding);
  // Without a usable wall the corners of the previous layout stay as they were.
  if (!turn) return;
  LayoutWorld(symbol, *vertices.GetAt(m_nReferenceVertex), *turn, turn->rotation);
  const ScreenPoint screen = PlanToScreen(m_dOriginX, m_dOriginY, originX, originY, scale, centreX, centreY);
  // Uses the origin LayoutWorld has just stored, so it has to follow that call. The symbol's x
  // axis lies across the wall and its y axis along it, which fixes the order of the two scales.
  symbol.ComputeScreenCorners(screen.x, screen.y, scale * AcrossScale(symbol), scale * AlongScale(symbol),
                              turn->rotation);
  for (int i = 0; i < 4; ++i) m_screenCorners[i] = symbol.m_screenCorners[i];
}

// Low indices are corrected in the symbol itself and stay corrected, while indices past the end
// yield nullopt: with 5 vertices the last usable wall is 4. The wall's direction is taken from
// vertex i-1 to i whichever end is the reference.
std::optional<WallTurn> CPlacedSymbol::TurnOn(const CPrecisionPointArray& vertices, int winding) {
  if (m_nReferenceVertex < 0) m_nReferenceVertex = 0;
  if (m_nWall <= 0) m_nWall = 1;
  const int n = vertices.GetSize();
  if (m_nWall >= n || m_nReferenceVertex >= n) return std::nullopt;
  return WallTurn(*vertices.GetAt(m_nWall - 1), *vertices.GetAt(m_nWall), *vertices.GetAt(m_nReferenceVertex), winding);
}

void CPlacedSymbol::LayoutWorld(CSymbol& symbol, const CPrecisionPoint& reference, const WallTurn& turn,
                                double cornerAngle) {
  const double along = AlongScale(symbol);
  const double across = AcrossScale(symbol);
  const double refX = symbol.m_referencePoint.x;
  const double refY = symbol.m_referencePoint.y;
  // Shifts the symbol so that its reference point, not its local origin, lands at the offset:
  // offset 0.5, refX 0.1 and scale 2 leave 0.3.
  const double acrossShift = m_dOffset - refX * across;
  // For an eastward wall from (0, 0) with winding 1, placement 2, shift 0.3 and refY 0, the
  // rotation is 270 degrees and the result is (2, 0.3). Measured from the far end at (5, 0), x
  // becomes 5 - 2 = 3. The refY term follows the wall's own direction from either end.
  const double worldX =
      reference.x + m_dPlacement * turn.cosMeasuring + acrossShift * turn.cosRotation + refY * along * turn.cosWall;
  const double worldY =
      reference.y + m_dPlacement * turn.sinMeasuring - acrossShift * turn.sinRotation + refY * along * turn.sinWall;

  symbol.ComputeWorldCorners(worldX, worldY, across, along, cornerAngle);
  m_dOriginX = symbol.m_dOriginX = worldX;
  m_dOriginY = symbol.m_dOriginY = worldY;
  // Copied out because the next layout with the same CSymbol overwrites its corners.
  for (int i = 0; i < 4; ++i) {
    m_worldCorners[i][0] = symbol.m_worldCorners[i][0];
    m_worldCorners[i][1] = symbol.m_worldCorners[i][1];
  }
  m_worldReference[0] = symbol.m_worldReference[0];
  m_worldReference[1] = symbol.m_worldReference[1];
}

std::unique_ptr<CPlacedSymbol> CPlacedSymbol::Clone() const {
  auto copy = std::make_unique<CPlacedSymbol>();
  copy->Copy(*this);
  return copy;
}

// The order of these calls is the stored format; moving one would make existing data load into the
// wrong fields.
void CPlacedSymbol::Serialize(Archive& ar) {
  ar.Exchange(m_dPlacement);
  ar.Exchange(m_nWall);
  ar.Exchange(m_dLength);
  ar.Exchange(m_nReferenceVertex);
  ar.Exchange(m_strName);
  ar.Exchange(m_dWidth);
  ar.Exchange(m_dOffset);
  ar.Exchange(m_dBaseHeight);
  ar.Exchange(m_dTopHeight);
  ar.Exchange(m_strFloorLevel);
  if (ar.IsLoading()) m_nSelectedGrip = -1;
}

// --- CCamera ------------------------------------------------------------------------

CCamera::CCamera() = default;

void CCamera::CopyFrom(const CCamera& other) {
  if (&other == this) return;
  Copy(other);
  m_dViewAngle = other.m_dViewAngle;
  m_strPhotoPath = other.m_strPhotoPath;
  m_position.Copy(other.m_position);
}

// Makes a CCamera behind the base pointer, so the view angle, photo path and position survive,
// which the base Clone would drop.
std::unique_ptr<CPlacedSymbol> CCamera::Clone() const {
  auto copy = std::make_unique<CCamera>();
  copy->CopyFrom(*this);
  return copy;
}

// The base fields come first in the record. The position is copied by CopyFrom but is not part of
// what is stored.
void CCamera::Serialize(Archive& ar) {
  CPlacedSymbol::Serialize(ar);
  ar.Exchange(m_dViewAngle);
  ar.Exchange(m_strPhotoPath);
}

// --- CPlacedSymbolArray -------------------------------------------------------------

void CPlacedSymbolArray::AppendCopies(const CPlacedSymbolArray& other) {
  // Counted first, so that appending a list to itself copies each symbol once.
  const int n = other.GetSize();
  for (int i = 0; i < n; ++i) Add(other.GetAt(i)->Clone());
}

int CPlacedSymbolArray::FindSymbolAtPoint(const ScreenPoint& point, CPlacedSymbol*& result, double& best) {
  return FindOutlineAtPoint(
      *this, point, result, best, [](const CPlacedSymbol& symbol) { return symbol.m_bOnScreen == 1; }, SymbolRing);
}

bool RingHolds(const ScreenRing& ring, const ScreenPoint& point) {
  int xs[4];
  int ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = ring[static_cast<std::size_t>(i)].x;
    ys[i] = ring[static_cast<std::size_t>(i)].y;
  }
  return PointInPolygon(4, xs, ys, point.x, point.y) == 1;
}

// Measures to the outline, not the area: the centre of a 10 by 10 ring is 5 away, not 0. The
// modulo joins the last corner to the first, and a side whose corners share a pixel is measured as
// a point.
double DistanceToRing(const ScreenRing& ring, const ScreenPoint& point) {
  const CPrecisionPoint q(point.x, point.y);
  double nearest = 9999999.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const ScreenPoint& a = ring[i];
    const ScreenPoint& b = ring[(i + 1) % ring.size()];
    const CLine side(CPrecisionPoint(a.x, a.y), CPrecisionPoint(b.x, b.y));
    nearest = std::min(nearest, side.DistanceToPoint(q));
  }
  return nearest;
}

// Even-odd rule: counts the sides crossed by a ray towards larger x, with j starting at the last
// vertex to close the polygon. For the square 0..10 and point (5, 5), the side at x = 10 toggles
// and the one at x = 0 does not, giving 1.
int PointInPolygon(int n, const int* xs, const int* ys, int x, int y) {
  if (n < 3 || xs == nullptr || ys == nullptr) return 0;
  int inside = 0;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const std::int64_t xi = xs[i], yi = ys[i];
    const std::int64_t xj = xs[j], yj = ys[j];
    // Half-open in y, so a vertex shared by two sides the ray passes through counts once and
    // horizontal sides are skipped.
    if ((yi <= y && y < yj) || (yj <= y && y < yi)) {
      // The condition keeps yj - yi away from zero; 64 bits keep the product exact.
      const std::int64_t crossing = xi + (xj - xi) * (y - yi) / (yj - yi);
      // Strict, so in that square a point at x = 0 is inside and one at x = 10 is outside.
      if (x < crossing) inside = !inside;
    }
  }
  return inside;
}
