// Braces, freezes and the shape solver of a region.
//
// The solver reshapes a closed region so that its sides keep their lengths, its braces get
// their measured lengths and its frozen runs keep their shape. It works on interior angles
// and lays the outline out clockwise (as seen on the plan, north up), turning right by
// pi minus the angle at every vertex.
//
// Both operations compute into working copies and change the region only when the whole
// result is there and finite: a failure of any kind leaves the region exactly as it was.

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Geometry.h"
#include "model/Region.h"
#include "platform/core/Prompt.h"

namespace {

constexpr const char* kConflictingBraces = "The braces give conflicting information";

// Prompt steps of the view in which freezes do not apply.
constexpr int kFreezeFreeSteps[] = {15, 16, 30, 31, 33, 35, 39, 40, 60, 62, 64, 81};

// A cosine this far outside [-1, 1] is rounding of a straight or folded angle, not a conflict:
// a brace measured as exactly the sum of the two sides it spans must be accepted.
constexpr double kCosineSlack = 1e-9;

bool FreezesSuspended(int promptStep) {
  return std::find(std::begin(kFreezeFreeSteps), std::end(kFreezeFreeSteps), promptStep) != std::end(kFreezeFreeSteps);
}

bool IsUnsetFreeze(const CBrace& freeze) {
  return freeze.m_nFrom == kUnsetIndex || freeze.m_nTo == kUnsetIndex;
}

int PositiveModulo(int value, int count) {
  const int r = value % count;
  return r < 0 ? r + count : r;
}

// Direction from a to b as a mathematical angle, moved into [0, 2pi).
double Direction(double ax, double ay, double bx, double by) {
  double a = SafeAtan2(by - ay, bx - ax);
  if (a < -1e-5) a += 2 * kPi;
  return a;
}

double Direction(const CPrecisionPoint& a, const CPrecisionPoint& b) {
  return Direction(a.x, a.y, b.x, b.y);
}

double PlainDistance(const CPrecisionPoint& a, const CPrecisionPoint& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

struct PlanXY {
  double x = 0.0;
  double y = 0.0;
};

bool AllFinite(const std::vector<PlanXY>& points) {
  return std::all_of(points.begin(), points.end(),
                     [](const PlanXY& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// Whether the freeze's indices make sense for a region of the given vertex count: an index
// outside the vertex list, or a wrapping run whose two ends coincide, does not.
bool IsConsistentFreeze(const CBrace& freeze, int vertexCount) {
  const int corners = vertexCount - 1;
  const int from = freeze.m_nFrom;
  const int to = freeze.m_nTo;
  if (from < 0 || from >= vertexCount || to < 0 || to >= vertexCount) return false;
  const int end = to > 0 ? to : to + corners;
  return from < end || (from != end && from != to);
}

// Every brace and every freeze that applies in this prompt step refers to vertices the region
// has. Files from elsewhere may hold any numbers; they are refused before anything is computed.
bool HasConsistentIndices(const CRegion& region, int promptStep) {
  const int n = region.m_vertices.GetSize();
  for (const CBrace* brace : region.m_braces)
    if (brace->m_nFrom < 0 || brace->m_nFrom >= n || brace->m_nTo < 0 || brace->m_nTo >= n) return false;
  if (FreezesSuspended(promptStep)) return true;
  for (const CBrace* freeze : region.m_freezes)
    if (!IsUnsetFreeze(*freeze) && !IsConsistentFreeze(*freeze, n)) return false;
  return true;
}

// A brace of the solver's working list; both ends are corner numbers 0 .. N - 1.
struct WorkBrace {
  int from;
  int to;
  double length;

  bool Touches(int v) const { return from == v || to == v; }
  int Other(int v) const { return from == v ? to : from; }
  bool Joins(int a, int b) const { return (from == a && to == b) || (from == b && to == a); }
};

enum class SolveResult { solved, conflicting, inconsistent };

// The angle solver of one region. It reads the region's vertices, braces and freezes and
// produces a new layout of its vertices without touching the region.
class ShapeSolver {
 public:
  ShapeSolver(const CRegion& region, int promptStep)
      : m_region(region),
        m_step(promptStep),
        m_count(region.m_vertices.GetSize()),
        m_corners(m_count - 1),
        m_side(static_cast<std::size_t>(m_corners), 0.0),
        m_angle(static_cast<std::size_t>(m_corners), 0.0),
        m_fixed(static_cast<std::size_t>(m_corners), false) {}

  // Fills layout with a position for every vertex (the first two stay where they are).
  SolveResult Solve(std::vector<PlanXY>& layout) {
    CollectSidesAndFrozenAngles();
    CollectRegionBraces();
    bool progress = true;
    while (progress && AnyOpen()) {
      progress = false;
      for (int k = 0; k < m_corners; ++k) {
        if (m_fixed[Index(k)]) continue;
        bool fixed = false;
        SolveResult r = ApplyCosineRule(k, fixed);
        if (r != SolveResult::solved) return r;
        if (!fixed) {
          r = ApplyTriangles(k, fixed);
          if (r != SolveResult::solved) return r;
        }
        progress = progress || fixed;
      }
      AddSpanningBraces();
      if (AddChainBraces()) progress = true;
    }
    for (int k = 0; k < m_corners; ++k)
      if (!m_fixed[Index(k)]) SetAngle(k, CurrentAngle(k));
    LayOut(layout);
    return SolveResult::solved;
  }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  int Wrap(int i) const { return PositiveModulo(i, m_corners); }
  const CPrecisionPoint& Vertex(int i) const { return *m_region.m_vertices.GetAt(i); }

  void SetAngle(int k, double angle) {
    m_angle[Index(k)] = angle;
    m_fixed[Index(k)] = true;
  }
  bool AnyOpen() const { return std::find(m_fixed.begin(), m_fixed.end(), false) != m_fixed.end(); }

  // The interior angle at corner k in the current shape: the counter-clockwise turn from the
  // direction towards the previous vertex to the direction towards the next one.
  //
  // A side too short to have a direction (a doubled vertex) would give both of its ends the
  // same made-up direction and turn the rest of the outline round by pi. Instead the vertex
  // after such a side goes straight on, and the vertex before it looks ahead to the first
  // vertex apart from it, so the turns still add up to the outline's own.
  double CurrentAngle(int k) const {
    const int previous = k == 0 ? m_corners - 1 : k - 1;
    if (!AreApart(Vertex(previous), Vertex(k))) return kPi;
    int next = k + 1;
    for (int s = 0; s < m_corners && !AreApart(Vertex(k), Vertex(next)); ++s) next = next < m_corners ? next + 1 : 1;
    if (!AreApart(Vertex(k), Vertex(next))) return kPi;
    const CLine back(Vertex(k), Vertex(previous));
    const CLine ahead(Vertex(k), Vertex(next));
    return back.AngleTo(ahead, 1);
  }

  // Whether the direction from a to b is defined: the arc tangent's dead zone gives every
  // offset below 1e-5 on both axes the same direction whichever way it points.
  static bool AreApart(const CPrecisionPoint& a, const CPrecisionPoint& b) {
    return std::fabs(b.x - a.x) >= 1e-5 || std::fabs(b.y - a.y) >= 1e-5;
  }

  // The current distance between two corners.
  double CurrentDistance(int a, int b) const { return PlainDistance(Vertex(a), Vertex(b)); }

  const WorkBrace* FindJoin(int a, int b) const {
    for (const WorkBrace& brace : m_braces)
      if (brace.Joins(a, b)) return &brace;
    return nullptr;
  }

  void CollectSidesAndFrozenAngles() {
    for (int t = 0; t < m_corners; ++t) {
      m_side[Index(t)] = PlainDistance(Vertex(t), Vertex(t + 1));
      m_braces.push_back({t, Wrap(t + 1), m_side[Index(t)]});
      if (m_region.IsVertexFrozen(t, m_step)) SetAngle(t, CurrentAngle(t));
    }
  }

  void CollectRegionBraces() {
    for (const CBrace* brace : m_region.m_braces) {
      const int from = Wrap(brace->m_nFrom);
      const int to = Wrap(brace->m_nTo);
      // A brace from a corner to itself says nothing about the shape.
      if (from == to) continue;
      if (m_region.IsVertexFrozen(from, m_step) || m_region.IsVertexFrozen(to, m_step)) continue;
      const double length = brace->m_dLength == -1.0 ? CurrentDistance(from, to) : brace->m_dLength;
      m_braces.push_back({from, to, length});
    }
  }

  // A brace across corner k (joining its two neighbours) fixes its angle by the cosine rule.
  SolveResult ApplyCosineRule(int k, bool& fixed) {
    const WorkBrace* across = FindJoin(Wrap(k - 1), Wrap(k + 1));
    if (across == nullptr) return SolveResult::solved;
    const double a = m_side[Index(Wrap(k - 1))];
    const double b = m_side[Index(k)];
    const double c = across->length;
    const double d = 2.0 * a * b;
    if (d == 0.0) return SolveResult::conflicting;
    const double cosine = (a * a + b * b - c * c) / d;
    // Written so that a cosine that is not a number counts as a conflict too.
    if (!(cosine >= -1.0 - kCosineSlack && cosine <= 1.0 + kCosineSlack)) return SolveResult::conflicting;
    SetAngle(k, std::acos(std::clamp(cosine, -1.0, 1.0)));
    fixed = true;
    return SolveResult::solved;
  }

  // The angle at corner k as the sum of a fan of brace triangles from the previous corner
  // round to the next one.
  SolveResult ApplyTriangles(int k, bool& fixed) {
    std::vector<const WorkBrace*> touching;
    for (const WorkBrace& brace : m_braces)
      if (brace.Touches(k)) touching.push_back(&brace);

    CBraceTriangleArray triangles;
    for (const WorkBrace* first : touching) {
      if (!first->Touches(k)) return SolveResult::inconsistent;
      const int o = first->Other(k);
      for (const WorkBrace& second : m_braces) {
        if (!second.Touches(o)) continue;
        const int r = second.Other(o);
        if (r == k || r == o) continue;
        const WorkBrace* third = nullptr;
        for (const WorkBrace* candidate : touching) {
          if (candidate->Other(k) == r) {
            third = candidate;
            break;
          }
        }
        if (third == nullptr) continue;
        auto triangle =
            std::make_unique<CBraceTriangle>(std::make_unique<CBrace>(first->from, first->to, first->length),
                                             std::make_unique<CBrace>(second.from, second.to, second.length),
                                             std::make_unique<CBrace>(third->from, third->to, third->length));
        bool known = false;
        for (const CBraceTriangle* collected : triangles) known = known || collected->SameBraces(*triangle);
        if (known) continue;
        const double x = first->length;
        const double y = second.length;
        const double z = third->length;
        // Written so that lengths that are not numbers count as a conflict too.
        if (!(x <= y + z && y <= x + z && z <= x + y)) return SolveResult::conflicting;
        triangles.Add(std::move(triangle));
      }
    }
    if (triangles.IsEmpty()) return SolveResult::solved;

    // Walk round k from the previous corner; every move goes strictly nearer the next corner,
    // so the walk ends.
    const int target = Wrap(k + 1);
    int m = Wrap(k - 1);
    double sum = 0.0;
    bool moved = true;
    bool reached = false;
    while (moved && !reached) {
      moved = false;
      for (const CBraceTriangle* triangle : triangles) {
        const int next = triangle->FindThird(m_corners, k, m);
        if (next == -1) continue;
        m = next;
        sum += triangle->AngleAtVertex(k);
        moved = true;
        if (m == target) {
          reached = true;
          break;
        }
      }
    }
    if (reached) {
      SetAngle(k, sum);
      fixed = true;
    }
    return SolveResult::solved;
  }

  // Every fixed angle below pi gets a brace across its corner, of the length the angle gives,
  // so that the neighbouring corners can use it in their triangles.
  void AddSpanningBraces() {
    for (int l = 1; l < m_corners; ++l) {
      const double angle = m_angle[Index(l)];
      if (!m_fixed[Index(l)] || !(angle < kPi)) continue;
      const int before = l - 1;
      const int after = Wrap(l + 1);
      if (FindJoin(before, after) != nullptr) continue;
      const double a = m_side[Index(before)];
      const double b = m_side[Index(l)];
      const double length = std::sqrt(std::max(0.0, a * a + b * b - 2.0 * a * b * std::cos(angle)));
      m_braces.push_back({before, after, length});
    }
  }

  // A run of fixed angles between two open corners is rigid: it gives a brace between those
  // two corners. Runs are taken round the outline, across its first corner too.
  bool AddChainBraces() {
    std::vector<int> open;
    for (int k = 0; k < m_corners; ++k)
      if (!m_fixed[Index(k)]) open.push_back(k);
    if (open.size() < 2) return false;

    bool added = false;
    for (std::size_t i = 0; i < open.size(); ++i) {
      const int start = open[i];
      const int end = open[(i + 1) % open.size()];
      const int span = PositiveModulo(end - start, m_corners);
      if (span < 2) continue;  // no fixed corner between them
      if (FindJoin(start, end) != nullptr) continue;
      double x = m_side[Index(start)];
      double y = 0.0;
      double heading = 0.0;
      for (int s = 1; s < span; ++s) {
        const int j = Wrap(start + s);
        heading -= kPi - m_angle[Index(j)];
        x += m_side[Index(j)] * std::cos(heading);
        y += m_side[Index(j)] * std::sin(heading);
      }
      m_braces.push_back({start, end, std::hypot(x, y)});
      added = true;
    }
    return added;
  }

  // Keeps the first two vertices and lays the others out from the sides and angles.
  void LayOut(std::vector<PlanXY>& layout) const {
    layout.assign(Index(m_count), PlanXY{});
    layout[0] = {Vertex(0).x, Vertex(0).y};
    layout[1] = {Vertex(1).x, Vertex(1).y};
    double heading = Direction(Vertex(0), Vertex(1));
    for (int j = 1; j < m_corners; ++j) {
      heading -= kPi - m_angle[Index(j)];
      layout[Index(j + 1)] = {layout[Index(j)].x + m_side[Index(j)] * std::cos(heading),
                              layout[Index(j)].y + m_side[Index(j)] * std::sin(heading)};
    }
  }

  const CRegion& m_region;
  int m_step;
  int m_count;    // vertices
  int m_corners;  // N: the closing vertex repeats vertex 0
  std::vector<double> m_side;
  std::vector<double> m_angle;
  std::vector<bool> m_fixed;
  std::vector<WorkBrace> m_braces;
};

// The last position of a region corner in the temporary region, -1 when it has none.
int TemporaryPosition(const std::vector<int>& regionIndex, int corner) {
  for (int p = static_cast<int>(regionIndex.size()) - 1; p >= 0; --p)
    if (regionIndex[static_cast<std::size_t>(p)] == corner) return p;
  return -1;
}

}  // namespace

bool CRegion::IsVertexFrozen(int vertex, int promptStep) const {
  if (FreezesSuspended(promptStep)) return false;
  const int n = m_vertices.GetSize();
  const int corners = CornerCount();
  if (vertex >= corners) vertex -= corners;
  for (const CBrace* freeze : m_freezes) {
    if (IsUnsetFreeze(*freeze)) continue;
    if (!IsConsistentFreeze(*freeze, n)) {
      ShowMessage(kSystemFailedMessage);
      return false;
    }
    const int from = freeze->m_nFrom;
    const int to = freeze->m_nTo;
    const int end = to > 0 ? to : to + corners;
    if (from < end) {
      if (from < vertex && vertex < end) return true;
      continue;
    }
    // A run that wraps past the last vertex: from + 1, from + 2, ... up to to - 1, modulo N.
    const int runLength = to - 1 - from + corners;
    const int offset = PositiveModulo(vertex - from, corners);
    if (offset >= 1 && offset <= runLength) return true;
  }
  return false;
}

bool CRegion::SolveFromBraces(int promptStep) {
  const int n = m_vertices.GetSize();
  if (n < 3) return true;
  try {
    if (!HasConsistentIndices(*this, promptStep)) {
      ShowMessage(kSystemFailedMessage);
      return false;
    }
    std::vector<PlanXY> layout;
    switch (ShapeSolver(*this, promptStep).Solve(layout)) {
      case SolveResult::solved:
        break;
      case SolveResult::conflicting:
        ShowMessage(kConflictingBraces);
        return false;
      case SolveResult::inconsistent:
        ShowMessage(kSystemFailedMessage);
        return false;
    }
    // Vertices that are not numbers (from a damaged file, or a layout that overflowed) would
    // poison every later computation: keep the region as it was.
    if (!AllFinite(layout)) {
      ShowMessage(kSystemFailedMessage);
      return false;
    }
    ClearStatus();
    for (int j = 2; j < n; ++j) {
      CPrecisionPoint* vertex = m_vertices.GetAt(j);
      vertex->x = layout[static_cast<std::size_t>(j)].x;
      vertex->y = layout[static_cast<std::size_t>(j)].y;
    }
    ComputeExtents();
    return true;
  } catch (const InvalidArgumentException&) {
    ShowMessage(kSystemFailedMessage);
    return false;
  }
}

bool CRegion::Compute(CKOVDoc* doc, int promptStep) {
  try {
    const int n = m_vertices.GetSize();
    const int corners = CornerCount();
    if (!HasConsistentIndices(*this, promptStep)) {
      ShowMessage(kSystemFailedMessage);
      return false;
    }

    // 1. The corners that are not frozen, closed on the first of them: a frozen run is
    //    replaced by the chord between its two ends.
    //    A vertex the temporary region refuses (one that is not a number) ends the computation.
    CRegion temporary;
    if (doc != nullptr) temporary.m_pDocument = doc;
    std::vector<int> regionIndex;
    for (int i = 0; i < corners; ++i) {
      if (IsVertexFrozen(i, promptStep)) continue;
      if (!temporary.AddVertex(std::make_unique<CPrecisionPoint>(*m_vertices.GetAt(i)))) {
        ShowMessage(kSystemFailedMessage);
        return false;
      }
      regionIndex.push_back(i);
    }
    if (regionIndex.empty() ||
        !temporary.AddVertex(std::make_unique<CPrecisionPoint>(*m_vertices.GetAt(regionIndex.front())))) {
      ShowMessage(kSystemFailedMessage);
      return false;
    }
    regionIndex.push_back(regionIndex.front());

    // 2. The braces between corners that are not frozen, renumbered.
    for (const CBrace* brace : m_braces) {
      const int from = PositiveModulo(brace->m_nFrom, corners);
      const int to = PositiveModulo(brace->m_nTo, corners);
      if (IsVertexFrozen(from, promptStep) || IsVertexFrozen(to, promptStep)) continue;
      const int newFrom = TemporaryPosition(regionIndex, from);
      const int newTo = TemporaryPosition(regionIndex, to);
      if (newFrom < 0 || newTo < 0) {
        ShowMessage(kSystemFailedMessage);
        return false;
      }
      temporary.m_braces.Add(std::make_unique<CBrace>(newFrom, newTo, brace->m_dLength));
    }

    // 3. Solve the temporary outline.
    if (!temporary.SolveFromBraces(promptStep)) return false;

    // 4. Put every vertex back rigidly with the chord it belongs to. Each corner is placed by
    //    the chord that starts at or before it; the closing vertex by the chord that reaches it.
    std::vector<PlanXY> placed(static_cast<std::size_t>(n));
    const int chords = static_cast<int>(regionIndex.size()) - 1;
    for (int k = 0; k < chords; ++k) {
      const int i = regionIndex[static_cast<std::size_t>(k)];
      const int j = regionIndex[static_cast<std::size_t>(k + 1)];
      const CPrecisionPoint& p = *temporary.m_vertices.GetAt(k);
      const CPrecisionPoint& q = *temporary.m_vertices.GetAt(k + 1);
      const CPrecisionPoint& vi = *m_vertices.GetAt(i);
      const double turn = Direction(p, q) - Direction(vi, *m_vertices.GetAt(j));
      int steps = PositiveModulo(j - i, corners);
      if (steps == 0) steps = corners;  // a single free corner: its chord goes all the way round
      auto place = [&](int vertex) {
        const CPrecisionPoint& v = *m_vertices.GetAt(vertex);
        CPrecisionPoint moved(v.x + (p.x - vi.x), v.y + (p.y - vi.y), v.z);
        RotatePoint(moved, p, turn);
        return PlanXY{moved.x, moved.y};
      };
      for (int s = 0; s <= steps; ++s) {
        const int r = i + s;
        if (s < steps) placed[static_cast<std::size_t>(r % corners)] = place(r % corners);
        if (r == corners) placed[static_cast<std::size_t>(corners)] = place(corners);
      }
    }

    // 5. Back at the region's first vertex with its first side's direction.
    const CPrecisionPoint anchor = *m_vertices.GetAt(0);
    const double alpha = Direction(anchor, *m_vertices.GetAt(1));
    const double beta = Direction(placed[0].x, placed[0].y, placed[1].x, placed[1].y);
    const double shiftX = anchor.x - placed[0].x;
    const double shiftY = anchor.y - placed[0].y;
    for (PlanXY& point : placed) {
      CPrecisionPoint moved(point.x + shiftX, point.y + shiftY);
      RotatePoint(moved, anchor, alpha - beta);
      point = {moved.x, moved.y};
    }

    if (!AllFinite(placed)) {
      ShowMessage(kSystemFailedMessage);
      return false;
    }
    ClearStatus();
    for (int v = 0; v < n; ++v) {
      CPrecisionPoint* vertex = m_vertices.GetAt(v);
      vertex->x = placed[static_cast<std::size_t>(v)].x;
      vertex->y = placed[static_cast<std::size_t>(v)].y;
    }
    ComputeExtents();
    return true;
  } catch (const InvalidArgumentException&) {
    ShowMessage(kSystemFailedMessage);
    return false;
  }
}
