#include "model/Brace.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/Line.h"
#include "platform/core/Archive.h"
#include "platform/core/Prompt.h"

namespace {

// The nearest searches start here; only a strictly nearer candidate replaces the best.
constexpr double kNearestBraceStart = 9999999.0;

bool IsVertexIndex(int index, const CPrecisionPointArray& vertices) {
  return index >= 0 && index < vertices.GetSize();
}

// Distance from the point to the segment between two vertices.
double SegmentDistance(const CPrecisionPointArray& vertices, int from, int to, const CPrecisionPoint& point) {
  const CLine segment(*vertices.GetAt(from), *vertices.GetAt(to));
  return segment.DistanceToPoint(point);
}

bool Touches(const CBrace& brace, int vertex) {
  return brace.m_nFrom == vertex || brace.m_nTo == vertex;
}

int OtherEnd(const CBrace& brace, int vertex) {
  return brace.m_nFrom == vertex ? brace.m_nTo : brace.m_nFrom;
}

int PositiveModulo(int value, int count) {
  const int r = value % count;
  return r < 0 ? r + count : r;
}

}  // namespace

// --- CBrace -------------------------------------------------------------------------------

void CBrace::Serialize(Archive& ar) {
  ar.Exchange(m_dLength);
  ar.Exchange(m_nFrom);
  ar.Exchange(m_nTo);
}

// --- Lists --------------------------------------------------------------------------------

void CBraceArray::AppendCopies(const CBraceArray& other) {
  if (&other == this) {
    // Copying a list onto its own end: take the originals first so the loop sees a fixed list.
    const int count = GetSize();
    for (int i = 0; i < count; ++i) {
      const CBrace* brace = GetAt(i);
      Add(std::make_unique<CBrace>(brace->m_nFrom, brace->m_nTo, brace->m_dLength));
    }
    return;
  }
  for (const CBrace* brace : other) Add(std::make_unique<CBrace>(brace->m_nFrom, brace->m_nTo, brace->m_dLength));
}

int CBraceArray::FindNearestBrace(const CPrecisionPointArray& vertices, const CPrecisionPoint& point) const {
  double best = kNearestBraceStart;
  int nearest = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const CBrace* brace = GetAt(i);
    // A brace from a damaged file may name a vertex the region does not have; it has no line.
    if (!IsVertexIndex(brace->m_nFrom, vertices) || !IsVertexIndex(brace->m_nTo, vertices)) continue;
    const double d = SegmentDistance(vertices, brace->m_nFrom, brace->m_nTo, point);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

int CFreezeArray::FindNearestFreeze(const CPrecisionPointArray& vertices, const CPrecisionPoint& point) const {
  double best = kNearestBraceStart;
  int nearest = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const CBrace* freeze = GetAt(i);
    if (freeze->m_nFrom >= freeze->m_nTo) continue;  // runs that wrap past the last vertex are not offered
    // Unset freezes (-277) and runs reaching past the vertex list have no sides to measure.
    if (!IsVertexIndex(freeze->m_nFrom, vertices) || !IsVertexIndex(freeze->m_nTo, vertices)) continue;
    for (int j = freeze->m_nFrom; j < freeze->m_nTo; ++j) {
      const double d = SegmentDistance(vertices, j, j + 1, point);
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
  }
  return nearest;
}

// --- CBraceTriangle -----------------------------------------------------------------------

CBraceTriangle::CBraceTriangle() {
  for (auto& brace : m_braces) brace = std::make_unique<CBrace>();
}

CBraceTriangle::CBraceTriangle(std::unique_ptr<CBrace> a, std::unique_ptr<CBrace> b, std::unique_ptr<CBrace> c) {
  m_braces[0] = std::move(a);
  m_braces[1] = std::move(b);
  m_braces[2] = std::move(c);
  // Every side must exist for the queries below.
  for (auto& brace : m_braces)
    if (!brace) brace = std::make_unique<CBrace>();

  for (const auto& brace : m_braces) {
    if (brace->m_nFrom < 0 || brace->m_nTo < 0) {
      ShowMessage(kSystemFailedMessage);
      return;
    }
  }
  for (auto& brace : m_braces)
    if (brace->m_nFrom > brace->m_nTo) std::swap(brace->m_nFrom, brace->m_nTo);
}

namespace {

// The triangle's corners: the ends of the first brace and the third vertex (the first end of
// the other braces that is neither), sorted; -1 stands for a missing third vertex.
std::array<int, 3> Corners(const CBraceTriangle& triangle) {
  const CBrace& first = *triangle.m_braces[0];
  int third = -1;
  for (int i = 1; i < 3 && third == -1; ++i) {
    const CBrace& brace = *triangle.m_braces[i];
    for (int end : {brace.m_nFrom, brace.m_nTo}) {
      if (end != first.m_nFrom && end != first.m_nTo) {
        third = end;
        break;
      }
    }
  }
  std::array<int, 3> corners{first.m_nFrom, first.m_nTo, third};
  std::sort(corners.begin(), corners.end());
  return corners;
}

}  // namespace

bool CBraceTriangle::SameBraces(const CBraceTriangle& other) const {
  return Corners(*this) == Corners(other);
}

double CBraceTriangle::AngleAtVertex(int vertex) const {
  const CBrace* opposite = nullptr;
  for (const auto& brace : m_braces) {
    if (!Touches(*brace, vertex)) {
      opposite = brace.get();
      break;
    }
  }
  const double c = opposite != nullptr ? opposite->m_dLength : 0.0;
  double g = 0.0;
  double l = 0.0;
  if (opposite != nullptr) {
    for (const auto& brace : m_braces) {
      if (brace.get() == opposite || !Touches(*brace, vertex)) continue;
      const int other = OtherEnd(*brace, vertex);
      if (other == opposite->m_nFrom)
        g = brace->m_dLength;
      else if (other == opposite->m_nTo)
        l = brace->m_dLength;
    }
  }
  double d = 2.0 * g * l;
  if (d == 0.0) d = 1e-11;
  // The cosine of a triangle that only just meets the triangle inequality (a straight angle)
  // can leave [-1, 1] by rounding; clamping keeps the angle a number.
  const double cosine = (l * l + g * g - c * c) / d;
  return std::acos(std::clamp(cosine, -1.0, 1.0));
}

int CBraceTriangle::FindThird(int cornerCount, int vertex, int neighbour) const {
  if (cornerCount <= 0) return -1;
  neighbour = PositiveModulo(neighbour, cornerCount);
  for (const auto& brace : m_braces)
    if (!Touches(*brace, vertex) && !Touches(*brace, neighbour)) return -1;

  int third = -1;
  for (const auto& brace : m_braces) {
    for (int end : {brace->m_nFrom, brace->m_nTo}) {
      if (end != vertex && end != neighbour) {
        third = end;
        break;
      }
    }
    if (third != -1) break;
  }
  if (third == -1) return -1;
  // Accepted only between the vertex and the neighbour, going forward from the vertex.
  if (PositiveModulo(third - vertex, cornerCount) < PositiveModulo(neighbour - vertex, cornerCount)) return third;
  return -1;
}

bool CBraceTriangle::HasEdge(int cornerCount, int vertex, int neighbour) const {
  return FindThird(cornerCount, vertex, neighbour) != -1;
}
