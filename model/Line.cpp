#include "model/Line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model/Geometry.h"
#include "model/Room.h"
#include "platform/core/Archive.h"

namespace {

// Tolerances of the segment geometry.
constexpr double kBoxWidening = 1e-5;              // each segment's box is widened by this on every side
constexpr double kParallel = 1e-5;                 // a smaller determinant counts as parallel lines
constexpr double kOnLine = 1e-6;                   // largest cross product of a point on the line
constexpr double kAxisParallel = 1e-4;             // a smaller dx or dy counts as none
constexpr double kPerpendicularHalf = 10000000.0;  // half-length of the perpendicular through a point
constexpr double kExtension = 10000.0;             // what an extended copy of a line gains at each end
constexpr double kFarAway = 99999999.0;            // start of the nearest-crossing search
constexpr double kAngleSlack = 1e-5;

// Device coordinates are kept inside the 28-bit range drawing devices accept, so that a point
// far off screen (or a broken coordinate) never overflows the conversion to int.

// The box of a segment, widened as the line's GetMinX .. GetMaxY are.
struct Box {
  double minX, maxX, minY, maxY;
};

Box BoxOf(const CPrecisionPoint& a, const CPrecisionPoint& b) {
  return Box{std::min(a.x, b.x) - kBoxWidening, std::max(a.x, b.x) + kBoxWidening, std::min(a.y, b.y) - kBoxWidening,
             std::max(a.y, b.y) + kBoxWidening};
}

bool Inside(const Box& box, double x, double y) {
  return x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY;
}

// Crossing of the segment p1-p2 with the segment q1-q2. The candidate is computed on q1-q2 and
// must lie inside both widened boxes. Collinear segments count as parallel and never cross.
bool SegmentCrossing(const CPrecisionPoint& p1, const CPrecisionPoint& p2, const CPrecisionPoint& q1,
                     const CPrecisionPoint& q2, CPrecisionPoint* out) {
  const Box p = BoxOf(p1, p2);
  const Box q = BoxOf(q1, q2);
  if (p.minX > q.maxX || p.maxX < q.minX || p.maxY < q.minY || p.minY > q.maxY) return false;

  const double d = (q2.y - q1.y) * (p1.x - p2.x) + (q2.x - q1.x) * (p2.y - p1.y);
  if (!(d <= -kParallel || d >= kParallel)) return false;  // parallel, or not a number

  const double t = ((p1.y - q1.y) * (p1.x - p2.x) + (p1.x - q1.x) * (p2.y - p1.y)) / d;
  const double x = q1.x + t * (q2.x - q1.x);
  const double y = q1.y + t * (q2.y - q1.y);
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (!Inside(p, x, y) || !Inside(q, x, y)) return false;
  if (out != nullptr) out->Copy(CPrecisionPoint(x, y, 0.0));
  return true;
}

// Appends the crossings of the segment with every side of the polyline.
void AppendPolylineCrossings(const CLine& line, const CPrecisionPointArray& polyline, CPrecisionPointArray& out) {
  CPrecisionPoint crossing;
  for (int i = 1; i < polyline.GetSize(); ++i) {
    if (SegmentCrossing(line.m_start, line.m_end, *polyline.GetAt(i - 1), *polyline.GetAt(i), &crossing))
      out.Add(crossing);
  }
}

// The ends of the perpendicular to the line (dx, dy) through p, long enough to cross any plan.
void PerpendicularEnds(double dx, double dy, const CPrecisionPoint& p, CPrecisionPoint& from, CPrecisionPoint& to) {
  if (std::fabs(dy) < kAxisParallel) {
    from = CPrecisionPoint(p.x, p.y - kPerpendicularHalf);
    to = CPrecisionPoint(p.x, p.y + kPerpendicularHalf);
    return;
  }
  const double run = std::fabs(dx) < kAxisParallel ? 0.0 : dx;
  const double k = -run / dy * kPerpendicularHalf;
  from = CPrecisionPoint(p.x - kPerpendicularHalf, p.y - k);
  to = CPrecisionPoint(p.x + kPerpendicularHalf, p.y + k);
}

CLine PerpendicularThrough(double dx, double dy, const CPrecisionPoint& p) {
  CPrecisionPoint from, to;
  PerpendicularEnds(dx, dy, p, from, to);
  return CLine(from, to);
}

// The crossing of the ray with a side of the polyline nearest to the origin, if any.
bool NearestPolylineCrossing(const CLine& ray, const CPrecisionPointArray& polyline, const CPrecisionPoint& origin,
                             CPrecisionPoint& nearest) {
  if (polyline.GetSize() < 2) return false;
  double best = kFarAway;
  bool found = false;
  CPrecisionPoint crossing;
  for (int i = 1; i < polyline.GetSize(); ++i) {
    if (!SegmentCrossing(ray.m_start, ray.m_end, *polyline.GetAt(i - 1), *polyline.GetAt(i), &crossing)) continue;
    const double d = origin.Distance(crossing);
    if (d < best) {
      best = d;
      nearest.Copy(crossing);
      found = true;
    }
  }
  return found;
}

}  // namespace

// --- Construction ------------------------------------------------------------------

CLine::CLine(const CPrecisionPoint& start, const CPrecisionPoint& end, int style)
    : m_start(start), m_end(end), m_nStyle(style) {}

CLine::CLine(const CLine& other) : Persistent(), m_start(other.m_start), m_end(other.m_end), m_nStyle(other.m_nStyle) {}

CLine& CLine::operator=(const CLine& other) {
  return Copy(other);
}

CLine::~CLine() {
  if (m_pExtra) m_pExtra->DeleteAllElements();
  m_points.DeleteAllElements();
}

CLine& CLine::Copy(const CLine& source) {
  m_start.Copy(source.m_start);
  m_end.Copy(source.m_end);
  m_nStyle = source.m_nStyle;
  return *this;
}

// --- Measures ----------------------------------------------------------------------

bool CLine::IsSameLine(const CLine& other) const {
  return (m_start.IsEqual(other.m_start) && m_end.IsEqual(other.m_end)) ||
         (m_start.IsEqual(other.m_end) && m_end.IsEqual(other.m_start));
}

double CLine::GetBearing() const {
  const double a = SafeAtan2(m_end.y - m_start.y, m_end.x - m_start.x);
  double b = (kPi / 2 - a) * kRadToDeg;
  if (b < -1e-6) b += 360.0;
  return b;
}

double CLine::GetReverseBearing() const {
  const double a = SafeAtan2(m_end.y - m_start.y, m_end.x - m_start.x);
  double b = (kPi / 2 - a) * kRadToDeg;
  if (b < 0) b += 360.0;
  b -= 180.0;
  if (b < 0) b += 360.0;
  return b;
}

double CLine::GetBearingRadians() const {
  const double a = SafeAtan2(m_end.y - m_start.y, m_end.x - m_start.x);
  double r = kPi / 2 - a;
  if (r < 0) r += 2 * kPi;
  return r;
}

double CLine::GetLength() const {
  const double dx = m_end.x - m_start.x;
  const double dy = m_end.y - m_start.y;
  return std::sqrt(dx * dx + dy * dy);
}

CPrecisionPoint CLine::GetMidPoint() const {
  // Halving each end first cannot overflow and rounds exactly as halving the sum does.
  return CPrecisionPoint(m_start.x / 2 + m_end.x / 2, m_start.y / 2 + m_end.y / 2, 0.0);
}

double CLine::GetSlope() const {
  const double dx = m_end.x - m_start.x;
  const double dy = m_end.y - m_start.y;
  // A line without length has no direction; it is answered like a vertical line rather than
  // with 0/0, which would spread a NaN into whatever uses the slope.
  if (dx == 0.0 && dy == 0.0) return std::numeric_limits<double>::infinity();
  return dy / dx;
}

double CLine::GetMinX() const {
  return std::min(m_start.x, m_end.x) - kBoxWidening;
}
double CLine::GetMaxX() const {
  return std::max(m_start.x, m_end.x) + kBoxWidening;
}
double CLine::GetMinY() const {
  return std::min(m_start.y, m_end.y) - kBoxWidening;
}
double CLine::GetMaxY() const {
  return std::max(m_start.y, m_end.y) + kBoxWidening;
}

// --- Changes -----------------------------------------------------------------------

void CLine::Reverse() {
  std::swap(m_start.x, m_end.x);
  std::swap(m_start.y, m_end.y);
  std::swap(m_start.z, m_end.z);
}

void CLine::Move(const CPrecisionPoint& from, const CPrecisionPoint& to) {
  const CPrecisionPoint v(to.x - from.x, to.y - from.y, to.z - from.z);
  CPrecisionPoint start(m_start.x + v.x, m_start.y + v.y, m_start.z + v.z);
  CPrecisionPoint end(m_end.x + v.x, m_end.y + v.y, m_end.z + v.z);
  // A move that would overflow (or carries a broken vector) leaves the line where it is.
  if (!start.IsFinite() || !end.IsFinite()) return;
  m_start.Copy(start);
  m_end.Copy(end);
}

void CLine::ExtendFrom(const CLine& source, double length, int mode) {
  if (mode < 0 || mode > 2) return;
  const double bearing = source.GetBearing();
  double reverse = bearing - 180.0;
  if (reverse < 0) reverse += 360.0;

  // Both ends are worked out before either is written: the source may be this line.
  const double startX = source.m_start.x + length * SinDegrees(reverse);
  const double startY = source.m_start.y + length * CosDegrees(reverse);
  const double endX = source.m_end.x + length * SinDegrees(bearing);
  const double endY = source.m_end.y + length * CosDegrees(bearing);

  const bool moveStart = mode == 0 || mode == 1;
  const bool moveEnd = mode == 0 || mode == 2;
  if (moveStart && !(std::isfinite(startX) && std::isfinite(startY))) return;
  if (moveEnd && !(std::isfinite(endX) && std::isfinite(endY))) return;
  if (moveStart) {
    m_start.x = startX;
    m_start.y = startY;
  }
  if (moveEnd) {
    m_end.x = endX;
    m_end.y = endY;
  }
}

// --- Crossings ---------------------------------------------------------------------

bool CLine::Intersect(const CLine& other, CPrecisionPoint* out) const {
  return SegmentCrossing(m_start, m_end, other.m_start, other.m_end, out);
}

bool CLine::IntersectExtended(const CLine& other, int mode, CPrecisionPoint* out) const {
  CLine self(*this);
  CLine that(other);
  if (mode == 0 || mode == 1) self.ExtendFrom(*this, kExtension, 0);
  if (mode == 0 || mode == 2) that.ExtendFrom(other, kExtension, 0);
  return self.Intersect(that, out);
}

bool CLine::IsPointOnLine(const CPrecisionPoint& p) const {
  const double cross = (m_end.x - m_start.x) * (p.y - m_start.y) - (m_end.y - m_start.y) * (p.x - m_start.x);
  return std::fabs(cross) <= kOnLine && p.IsWithinBox(m_start, m_end);
}

double CLine::DistanceToPoint(const CPrecisionPoint& p) const {
  return SegmentDistance(m_start, m_end, p);
}

double SegmentDistance(const CPrecisionPoint& start, const CPrecisionPoint& end, const CPrecisionPoint& p) {
  // The perpendicular through p, without a line object.
  CPrecisionPoint from, to;
  PerpendicularEnds(end.x - start.x, end.y - start.y, p, from, to);
  CPrecisionPoint foot;
  if (SegmentCrossing(start, end, from, to, &foot)) return p.Distance(foot);
  return std::min(p.Distance(start), p.Distance(end));
}

CPrecisionPoint CLine::PerpendicularFootOnSegment(const CPrecisionPoint& p) const {
  const CLine perpendicular = PerpendicularThrough(m_end.x - m_start.x, m_end.y - m_start.y, p);
  CPrecisionPoint foot;
  Intersect(perpendicular, &foot);
  return foot;
}

CPrecisionPoint CLine::PerpendicularFoot(const CPrecisionPoint& p) const {
  const CLine perpendicular = PerpendicularThrough(m_end.x - m_start.x, m_end.y - m_start.y, p);
  CPrecisionPoint foot;
  IntersectExtended(perpendicular, 0, &foot);
  return foot;
}

double CLine::AngleTo(const CLine& other, int mode) const {
  const double alpha = SafeAtan2(m_end.y - m_start.y, m_end.x - m_start.x);
  double beta = SafeAtan2(other.m_end.y - other.m_start.y, other.m_end.x - other.m_start.x);
  switch (mode) {
    case 1: {
      double turn = alpha > -kAngleSlack ? 2 * kPi - alpha : std::fabs(alpha);
      if (beta < -kAngleSlack) beta += 2 * kPi;
      turn += std::fabs(beta);
      while (turn - kAngleSlack > 2 * kPi) turn -= 2 * kPi;
      return turn;
    }
    case 2:
    case 3: {
      double angle = std::fabs(alpha - beta);
      if (angle > kPi + kAngleSlack) angle = 2 * kPi - angle;
      return angle;
    }
    default:
      return 0.0;
  }
}

bool CLine::IntersectRoomWalls(const CRoomArray& rooms, CPrecisionPointArray& out) const {
  for (const CRoom* room : rooms)
    for (const CRegion* region : room->m_regions) AppendPolylineCrossings(*this, region->m_vertices, out);
  return out.GetSize() >= 2;
}

bool CLine::IntersectPolyline(const CPrecisionPointArray& polyline, CPrecisionPointArray& out) const {
  AppendPolylineCrossings(*this, polyline, out);
  return out.GetSize() >= 2;
}

void CLine::SortPointsByDistance(CPrecisionPointArray& points) const {
  const int n = points.GetSize();
  std::vector<double> distances(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) distances[static_cast<std::size_t>(i)] = m_start.Distance(*points.GetAt(i));

  // Exchange sort of neighbours; equal distances keep their order. The point objects stay in
  // place (others may hold them), only their coordinates change places.
  for (int pass = n - 1; pass > 0; --pass) {
    bool exchanged = false;
    for (int i = 0; i < pass; ++i) {
      const auto a = static_cast<std::size_t>(i);
      if (!(distances[a] > distances[a + 1])) continue;
      std::swap(distances[a], distances[a + 1]);
      CPrecisionPoint* p = points.GetAt(i);
      CPrecisionPoint* q = points.GetAt(i + 1);
      std::swap(p->x, q->x);
      std::swap(p->y, q->y);
      std::swap(p->z, q->z);
      exchanged = true;
    }
    if (!exchanged) break;
  }
}

bool CLine::ClipBetweenLines(const CLine& startLimit, const CLine& endLimit, const CPrecisionPointArray& startPolyline,
                             const CPrecisionPointArray& endPolyline, CPrecisionPoint& outStart,
                             CPrecisionPoint& outEnd) const {
  // The ray behind the start: this line moved back by its own length, reaching far beyond.
  CLine behind(*this);
  behind.Move(m_end, m_start);
  behind.ExtendFrom(behind, kExtension, 1);
  CPrecisionPoint crossing;
  if (behind.Intersect(startLimit, &crossing))
    outStart.Copy(crossing);
  else if (NearestPolylineCrossing(behind, startPolyline, m_start, crossing))
    outStart.Copy(crossing);
  else
    outStart.Copy(m_start);

  // The ray beyond the end.
  CLine beyond(*this);
  beyond.Move(m_start, m_end);
  beyond.ExtendFrom(beyond, kExtension, 2);
  if (beyond.Intersect(endLimit, &crossing))
    outEnd.Copy(crossing);
  else if (NearestPolylineCrossing(beyond, endPolyline, m_end, crossing))
    outEnd.Copy(crossing);
  else
    outEnd.Copy(m_end);

  return !outStart.IsEqual(outEnd);
}

// --- Drawing and storage -----------------------------------------------------------

void CLine::Draw(DrawingContext& dc, const PenTable& pens, double originX, double originY, double scale, int centreX,
                 int centreY, int colourCode) const {
  std::size_t penIndex = 6;
  if (colourCode == 3)
    penIndex = 2;
  else if (colourCode == 4)
    penIndex = 4;
  else if (colourCode == 20)
    penIndex = 20;
  if (penIndex >= pens.size()) return;  // a view without that pen draws nothing

  const Pen previous = dc.SelectPen(pens[penIndex]);
  if (colourCode == 20) dc.SetBackgroundMode(BackgroundMode::transparent);
  const ScreenPoint a = PlanToScreen(m_start.x, m_start.y, originX, originY, scale, centreX, centreY);
  const ScreenPoint b = PlanToScreen(m_end.x, m_end.y, originX, originY, scale, centreX, centreY);
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
  dc.SelectPen(previous);
}

void CLine::Serialize(Archive& ar) {
  ar.Exchange(m_nStyle);
  m_start.Serialize(ar);
  m_end.Serialize(ar);
}

void CLineArray::AppendCopies(const CLineArray& other) {
  // Counted first: appending a list to itself copies each line once.
  const int n = other.GetSize();
  for (int i = 0; i < n; ++i) Add(std::make_unique<CLine>(*other.GetAt(i)));
}

ScreenPoint PlanToScreen(double x, double y, double originX, double originY, double scale, int centreX, int centreY) {
  const double sx = x * scale + (centreX - originX) + 0.5;
  const double sy = (centreY - originY) + 0.5 - y * scale;
  return ScreenPoint{ToPixel(sx), ToPixel(sy)};
}
