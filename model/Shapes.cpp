#include "model/Shapes.h"

#include <cmath>

#include "platform/core/Archive.h"

void CArea::SetPoints(const CPrecisionPointArray& points, int tag) {
  m_points.DeleteAllElements();
  m_dMaxX = -99999999.0;
  m_dMinX = 99999999.0;
  m_dMaxY = -99999999.0;
  m_dMinY = 99999999.0;
  for (const CPrecisionPoint* p : points) {
    m_points.Add(*p);
    if (p->x > m_dMaxX) m_dMaxX = p->x;
    if (p->x < m_dMinX) m_dMinX = p->x;
    if (p->y > m_dMaxY) m_dMaxY = p->y;
    if (p->y < m_dMinY) m_dMinY = p->y;
  }
  if (m_points.GetSize() >= 3 && !m_points.GetLast()->IsEqual(*m_points.GetAt(0))) m_points.Add(*m_points.GetAt(0));
  m_nTag = tag;
}

bool CArea::ContainsPoint(const CPrecisionPoint& p) const {
  if (p.x > m_dMaxX || p.x < m_dMinX || p.y > m_dMaxY || p.y < m_dMinY) return false;
  // Sides crossed by a ray from the point: each side counts with one end only (its lower end in
  // y is included, its upper end not), so a ray through a corner counts that corner once. A ray
  // counted as two crossings where it passes a corner would put points on a room's diagonal
  // outside the room.
  bool inside = false;
  for (int i = 0; i + 1 < m_points.GetSize(); ++i) {
    const CPrecisionPoint& a = *m_points.GetAt(i);
    const CPrecisionPoint& b = *m_points.GetAt(i + 1);
    if ((a.y > p.y) == (b.y > p.y)) continue;
    const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (p.x < x) inside = !inside;
  }
  return inside;
}

void CArc::Serialize(Archive& ar) {
  m_points.Serialize(ar, this);
}

void CCircle::Serialize(Archive& ar) {
  ar.Exchange(m_dRadius);
  m_points.Serialize(ar, this);
}

void CSimpleLine::Serialize(Archive& ar) {
  // Two raw blocks of two little-endian integers each.
  if (ar.IsStoring()) {
    ar << static_cast<std::int32_t>(x1) << static_cast<std::int32_t>(y1);
    ar << static_cast<std::int32_t>(x2) << static_cast<std::int32_t>(y2);
  } else {
    std::int32_t a, b, c, d;
    ar >> a >> b >> c >> d;
    x1 = a;
    y1 = b;
    x2 = c;
    y2 = d;
  }
}

double HeightAtPoint(const CPrecisionPointArray& spots, double x, double y) {
  const int n = spots.GetSize();
  if (n == 0) return 0.0;
  if (n == 1) return spots.GetAt(0)->z;

  CPrecisionPoint p1 = *spots.GetAt(0);
  CPrecisionPoint p2 = *spots.GetAt(1);
  CPrecisionPoint p3;
  if (n == 2) {
    // The plane is level across the line from the first to the second spot height: the third
    // point lies on the perpendicular through the first, at the first's height.
    if (p1.x == p2.x && p1.y == p2.y) return p1.z;  // one place in plan: nothing to slope between
    if (p2.y != p1.y)
      p3 = CPrecisionPoint(p1.x + 10.0, p1.y + 10.0 * (p1.x - p2.x) / (p2.y - p1.y), p1.z);
    else  // a line along x: the perpendicular through the first point, the limit of the above
      p3 = CPrecisionPoint(p1.x, p1.y - (p2.x - p1.x), p1.z);
  } else {
    p3 = *spots.GetAt(2);
  }

  if (p2.x == p1.x) p2.x += 1e-7;
  if ((p1.y - p2.y) * (p3.x - p1.x) == (p2.x - p1.x) * (p3.y - p1.y)) p3.x += 1e-7;

  const double dx = p2.x - p1.x;
  const double dy = p1.y - p2.y;
  const double dz = p1.z - p2.z;
  const double denomX = (p3.y - p1.y) * dx + (p3.x - p1.x) * dy;
  const double denomY = (p1.y - p2.y) * (p3.x - p1.x) + (p3.y - p1.y) * (p2.x - p1.x);
  if (denomX == 0.0 || denomY == 0.0 || dx == 0.0) return p1.z;
  const double gx = (((p1.z - p3.z) * dx * dy + (p1.x - p3.x) * dy * dz) / denomX + dz) / dx;
  const double gy = ((p1.z - p2.z) * (p1.x - p3.x) + (p1.z - p3.z) * (p2.x - p1.x)) / denomY;
  const double h = p1.z - gx * (x - p1.x) - gy * (y - p1.y);
  return std::isfinite(h) ? h : p1.z;
}
