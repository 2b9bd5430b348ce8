/*
 * Turns the sides of a walk and spreads its closing gap over the vertices, working in plan and
 * leaving z alone. The functions that take a vertex list work on a copy of the positions and write
 * it back only when every coordinate is finite, so a failed call leaves the list untouched. Both
 * spreading functions turn the walk until a chosen side runs along -x, measure the gap in that
 * frame, share it out per axis and turn back.
 */
#include "model/Adjust.h"

#include <cmath>
#include <vector>

#include "model/Geometry.h"

namespace {

// Sums of less than this along an axis mean the walk hardly moved that way: the axis gets no share.
constexpr double kMinimumAxisSum = 0.00001;

using Points = std::vector<CPrecisionPoint>;

Points CopyOf(const CPrecisionPointArray& vertices) {
  Points points;
  points.reserve(static_cast<std::size_t>(vertices.GetSize()));
  for (const CPrecisionPoint* p : vertices) points.push_back(*p);
  return points;
}

bool AllFinite(const Points& points) {
  for (const CPrecisionPoint& p : points)
    if (!p.IsFinite()) return false;
  return true;
}

// Only coordinates are assigned, so the vertex objects and pointers to them stay. points needs at
// least as many entries as vertices, in the same order.
void WriteBack(const Points& points, CPrecisionPointArray& vertices) {
  for (int i = 0; i < vertices.GetSize(); ++i) {
    CPrecisionPoint& p = *vertices.GetAt(i);
    const CPrecisionPoint& q = points[static_cast<std::size_t>(i)];
    p.x = q.x;
    p.y = q.y;
    p.z = q.z;
  }
}

// Lengths and directions come from the untouched copy, while each vertex is built on the one
// already placed before it. With from 0 and a quarter turn, (0,0), (1,0), (1,1) becomes (0,0),
// (0,1), (-1,1): the whole walk turns rigidly about its first point.
void TurnSides(Points& points, double angle, int from) {
  const int n = static_cast<int>(points.size());
  if (n < 2 || from < 0) return;
  const Points before = points;
  for (int i = from + 1; i < n; ++i) {
    const CPrecisionPoint& a = before[static_cast<std::size_t>(i - 1)];
    const CPrecisionPoint& b = before[static_cast<std::size_t>(i)];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The plain length: a short side must keep its length, however short.
    const double d = std::sqrt(dx * dx + dy * dy);
    const double phi = SafeAtan2(dy, dx) + angle;
    const CPrecisionPoint& previous = points[static_cast<std::size_t>(i - 1)];
    CPrecisionPoint& next = points[static_cast<std::size_t>(i)];
    next.x = previous.x + d * std::cos(phi);
    next.y = previous.y + d * std::sin(phi);
    next.z = b.z;
  }
}

// Moves vertices 1..last by their share of the gap: the distance walked along each axis up to the
// vertex over the distance walked along it in all, taken before anything moves.
void SpreadGap(Points& points, int last, double gapX, double gapY) {
  std::vector<double> walkedX(static_cast<std::size_t>(last + 1), 0.0);
  std::vector<double> walkedY(static_cast<std::size_t>(last + 1), 0.0);
  for (int i = 1; i <= last; ++i) {
    const CPrecisionPoint& a = points[static_cast<std::size_t>(i - 1)];
    const CPrecisionPoint& b = points[static_cast<std::size_t>(i)];
    walkedX[static_cast<std::size_t>(i)] = walkedX[static_cast<std::size_t>(i - 1)] + std::fabs(a.x - b.x);
    walkedY[static_cast<std::size_t>(i)] = walkedY[static_cast<std::size_t>(i - 1)] + std::fabs(a.y - b.y);
  }
  const double sumX = walkedX[static_cast<std::size_t>(last)];
  const double sumY = walkedY[static_cast<std::size_t>(last)];
  for (int j = 1; j <= last; ++j) {
    CPrecisionPoint& p = points[static_cast<std::size_t>(j)];
    // With x at 0, 3 and 4 and a gap of 0.4, vertex 1 moves by 3/4 of it, 0.3, and the last by all
    // 0.4. The test avoids dividing by a sum near zero; that axis then keeps its gap.
    if (std::fabs(sumX) > kMinimumAxisSum) p.x += walkedX[static_cast<std::size_t>(j)] / sumX * gapX;
    if (std::fabs(sumY) > kMinimumAxisSum) p.y += walkedY[static_cast<std::size_t>(j)] / sumY * gapY;
  }
}

}  // namespace

bool IsBelowHundredThousandth(double d) {
  return std::fabs(d) * 100000.0 < 1.0;
}

bool TurnSidesAfter(CPrecisionPointArray& vertices, double angle, int from) {
  if (vertices.GetSize() < 2) return true;
  Points points = CopyOf(vertices);
  TurnSides(points, angle, from);
  if (!AllFinite(points)) return false;
  WriteBack(points, vertices);
  return true;
}

bool SpreadMisclosure(CPrecisionPointArray& vertices, CPrecisionPoint& misclosure) {
  const int n = vertices.GetSize() - 1;
  if (n <= 0) return false;
  Points points = CopyOf(vertices);
  const double g = SafeAtan2(points[1].y - points[0].y, points[1].x - points[0].x);
  // Adding t brings the first side's direction to pi, along -x: a side along +y has g = pi/2, so t
  // is pi/2 as well.
  const double t = kPi - g;
  TurnSides(points, t, 0);
  const double gapX = points[0].x - points[static_cast<std::size_t>(n)].x;
  const double gapY = points[0].y - points[static_cast<std::size_t>(n)].y;
  SpreadGap(points, n, gapX, gapY);
  TurnSides(points, -t, 0);
  if (!std::isfinite(gapX) || !std::isfinite(gapY) || !AllFinite(points)) return false;
  WriteBack(points, vertices);
  misclosure.x = gapX;
  misclosure.y = gapY;
  return true;
}

bool SpreadMisclosureToPoint(CPrecisionPointArray& vertices, const CPrecisionPoint& target, int end,
                             CPrecisionPoint& gap) {
  const int b = vertices.GetSize();
  if (b < 2) return false;
  Points points = CopyOf(vertices);
  const std::size_t last = static_cast<std::size_t>(b - 1);
  const CPrecisionPoint& from = end == 1 ? points[last] : points[0];
  const CPrecisionPoint& to = end == 1 ? points[last - 1] : points[1];
  // This must be worked out before the target is added: from and to refer into points, and growing
  // the vector can invalidate them.
  const double t = kPi - SafeAtan2(to.y - from.y, to.x - from.x);

  // The target joins the walk for the turn, at the end that closes on it.
  const CPrecisionPoint temporary(target.x, target.y, 0.0);
  if (end == 1)
    points.push_back(temporary);
  else
    points.insert(points.begin(), temporary);
  TurnSides(points, t, 0);
  double gapX = 0.0;
  double gapY = 0.0;
  if (end == 1) {
    gapX = points[last + 1].x - points[last].x;
    gapY = points[last + 1].y - points[last].y;
    points.pop_back();
  } else {
    // Here the target was the pivot of the turn, so the gap runs from it to vertex 0, the reverse
    // of the other branch.
    gapX = points[1].x - points[0].x;
    gapY = points[1].y - points[0].y;
    points.erase(points.begin());
  }
  SpreadGap(points, b - 1, gapX, gapY);
  // The pivot is now vertex 0. For end 1 it never moved; otherwise it stays where the turn about
  // the target put it, so the caller's shift must be taken from its new position.
  TurnSides(points, -t, 0);
  if (!std::isfinite(gapX) || !std::isfinite(gapY) || !AllFinite(points)) return false;
  WriteBack(points, vertices);
  gap.x = gapX;
  gap.y = gapY;
  return true;
}
