// Braces, freezes, brace triangles and the shape solver of a region.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "model/Brace.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "platform/core/Archive.h"
#include "platform/core/Prompt.h"
#include "tests/support/FakeViewHost.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr const char* kConflicting = "The braces give conflicting information";
constexpr int kStep = 0;             // a prompt step in which freezes apply
constexpr int kFreezeFreeStep = 15;  // one in which they do not
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct XY {
  double x;
  double y;
};

// The vertices reached from a start by legs of (bearing in degrees clockwise from north, length).
std::vector<XY> Walk(XY start, const std::vector<std::pair<double, double>>& legs) {
  std::vector<XY> points{start};
  for (const auto& [bearing, length] : legs) {
    const XY& last = points.back();
    const double b = bearing * kPi / 180.0;
    points.push_back({last.x + length * std::sin(b), last.y + length * std::cos(b)});
  }
  return points;
}

double Distance(const CRegion& region, int a, int b) {
  const CPrecisionPoint& p = *region.m_vertices.GetAt(a);
  const CPrecisionPoint& q = *region.m_vertices.GetAt(b);
  return std::hypot(q.x - p.x, q.y - p.y);
}

// Every distance between the vertices first .. last, for checking that they moved only rigidly.
std::vector<double> Distances(const CRegion& region, int first, int last) {
  std::vector<double> d;
  for (int a = first; a <= last; ++a)
    for (int b = a + 1; b <= last; ++b) d.push_back(Distance(region, a, b));
  return d;
}

class SolverTest : public ::testing::Test {
 protected:
  // Builds the outline with the model's own vertex addition.
  void Make(const std::vector<XY>& points) {
    for (const XY& p : points) ASSERT_TRUE(region.AddVertex(p.x, p.y));
  }
  // A closed outline: the first point is repeated at the end.
  void MakeClosed(std::vector<XY> points) {
    points.push_back(points.front());
    Make(points);
  }
  void AddBrace(int from, int to, double length) { region.m_braces.Add(std::make_unique<CBrace>(from, to, length)); }
  void AddFreeze(int from, int to) { region.m_freezes.Add(std::make_unique<CBrace>(from, to, 0.0)); }
  void WithBrace(const std::vector<XY>& points, int from, int to, double length) {
    Make(points);
    AddBrace(from, to, length);
  }
  void WithFreeze(const std::vector<XY>& points, int from, int to) {
    Make(points);
    AddFreeze(from, to);
  }
  // Empties the outline, its braces and freezes for the next case.
  void Reset() {
    region.m_vertices.DeleteAllElements();
    region.m_walls.DeleteAllElements();
    region.DeleteAllBraces();
    region.DeleteAllFreezes();
    region.m_nOrientation = 2;
  }

  std::vector<XY> Vertices() const {
    std::vector<XY> v;
    for (const CPrecisionPoint* p : region.m_vertices) v.push_back({p->x, p->y});
    return v;
  }
  void ExpectVertices(const std::vector<XY>& expected, double tolerance) const {
    const std::vector<XY> actual = Vertices();
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(expected[i].x, actual[i].x, tolerance) << "vertex " << i;
      EXPECT_NEAR(expected[i].y, actual[i].y, tolerance) << "vertex " << i;
    }
  }
  // Bit for bit, so that a vertex that was not a number still counts as kept.
  void ExpectUnchanged(const std::vector<XY>& before) const {
    const std::vector<XY> after = Vertices();
    ASSERT_EQ(before.size(), after.size());
    if (before.empty()) return;
    EXPECT_EQ(0, std::memcmp(before.data(), after.data(), before.size() * sizeof(XY)));
  }

  CKOVDoc doc;
  FakeViewHost host{&doc};
  ScriptedPrompts prompts;
  CRegion region;
};

// --- Brace records and lists ---------------------------------------------------------------

TEST(BraceTest, RecordIsLengthThenFromThenTo) {
  CBrace brace(3, 7, 2.5);
  Archive out;
  brace.Serialize(out);
  const std::string bytes = out.TakeBuffer();
  ASSERT_EQ(16u, bytes.size());
  double length = 0;
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::memcpy(&length, bytes.data(), 8);
  std::memcpy(&from, bytes.data() + 8, 4);
  std::memcpy(&to, bytes.data() + 12, 4);
  EXPECT_EQ(2.5, length);
  EXPECT_EQ(3, from);
  EXPECT_EQ(7, to);

  Archive in(bytes);
  CBrace loaded;
  loaded.Serialize(in);
  EXPECT_EQ(3, loaded.m_nFrom);
  EXPECT_EQ(7, loaded.m_nTo);
  EXPECT_EQ(2.5, loaded.m_dLength);
}

TEST(BraceTest, AppendCopiesAppendsIndependentCopies) {
  CBraceArray source;
  source.Add(std::make_unique<CBrace>(0, 2, 5.0));
  source.Add(std::make_unique<CBrace>(1, 3, -1.0));
  CBraceArray target;
  target.Add(std::make_unique<CBrace>(4, 5, 1.0));
  target.AppendCopies(source);
  ASSERT_EQ(3, target.GetSize());
  EXPECT_EQ(4, target.GetAt(0)->m_nFrom);
  EXPECT_NE(source.GetAt(0), target.GetAt(1));
  source.GetAt(0)->m_dLength = 9.0;
  EXPECT_EQ(5.0, target.GetAt(1)->m_dLength);
  EXPECT_EQ(1, target.GetAt(2)->m_nFrom);
  EXPECT_EQ(-1.0, target.GetAt(2)->m_dLength);

  target.AppendCopies(target);  // onto itself: doubles the list once
  EXPECT_EQ(6, target.GetSize());
}

TEST(BraceTest, NearestBraceAndFreezeSkipIndicesOutsideTheVertexList) {
  CPrecisionPointArray square;
  for (XY p : std::vector<XY>{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}) square.Add(p.x, p.y);

  CBraceArray braces;
  EXPECT_EQ(0, braces.FindNearestBrace(square, CPrecisionPoint(1, 1)));
  braces.Add(std::make_unique<CBrace>(0, 99, 1.0));  // a damaged record: no such vertex
  braces.Add(std::make_unique<CBrace>(0, 2, 1.0));   // diagonal y = x
  braces.Add(std::make_unique<CBrace>(1, 3, 1.0));   // diagonal x + y = 10
  struct Case {
    XY point;
    int nearest;
  };
  for (const Case& c : std::vector<Case>{{{1, 1.2}, 1}, {{1, 9}, 2}, {{5, 5}, 1}}) {
    EXPECT_EQ(c.nearest, braces.FindNearestBrace(square, CPrecisionPoint(c.point.x, c.point.y)))
        << c.point.x << "," << c.point.y;
  }

  CFreezeArray freezes;
  freezes.Add(std::make_unique<CBrace>(kUnsetIndex, 2, 0.0));  // unset
  freezes.Add(std::make_unique<CBrace>(3, 1, 0.0));            // wraps: never offered
  freezes.Add(std::make_unique<CBrace>(0, 2, 0.0));            // left and top sides
  freezes.Add(std::make_unique<CBrace>(2, 9, 0.0));            // reaches past the list
  freezes.Add(std::make_unique<CBrace>(2, 4, 0.0));            // right and bottom sides
  // At (0.1, 0.1) both freezes are as near: the earlier one is kept.
  for (const Case& c : std::vector<Case>{{{5, 0.5}, 4}, {{0.5, 5}, 2}, {{0.1, 0.1}, 2}}) {
    EXPECT_EQ(c.nearest, freezes.FindNearestFreeze(square, CPrecisionPoint(c.point.x, c.point.y)))
        << c.point.x << "," << c.point.y;
  }
}

// --- Brace triangles -----------------------------------------------------------------------

std::unique_ptr<CBraceTriangle> Triangle(int a, int b, double ab, int c, double bc, double ca) {
  return std::make_unique<CBraceTriangle>(std::make_unique<CBrace>(a, b, ab), std::make_unique<CBrace>(b, c, bc),
                                          std::make_unique<CBrace>(c, a, ca));
}

TEST(BraceTriangleTest, OrdersEveryBraceUnlessAnIndexIsNegative) {
  ScriptedPrompts prompts;
  auto ordered = Triangle(2, 0, 1.0, 1, 1.0, 1.0);  // braces (2,0), (0,1), (1,2)
  EXPECT_EQ(0, ordered->m_braces[0]->m_nFrom);
  EXPECT_EQ(2, ordered->m_braces[0]->m_nTo);
  EXPECT_EQ(0, ordered->m_braces[1]->m_nFrom);
  EXPECT_EQ(1, ordered->m_braces[2]->m_nFrom);
  EXPECT_EQ(2, ordered->m_braces[2]->m_nTo);

  prompts.Expect(kSystemFailedMessage);
  auto broken = Triangle(2, 0, 1.0, -1, 1.0, 1.0);  // braces (2,0), (0,-1), (-1,2)
  EXPECT_EQ(2, broken->m_braces[0]->m_nFrom);
  EXPECT_EQ(0, broken->m_braces[0]->m_nTo);
  EXPECT_EQ(-1, broken->m_braces[2]->m_nFrom);
}

TEST(BraceTriangleTest, SameBracesComparesTheThreeVertices) {
  auto t = Triangle(0, 1, 3, 2, 4, 5);
  EXPECT_TRUE(t->SameBraces(*Triangle(2, 0, 5, 1, 3, 4)));
  EXPECT_FALSE(t->SameBraces(*Triangle(0, 1, 3, 3, 4, 5)));
}

TEST(BraceTriangleTest, AngleAtVertexStaysANumberForAStraightAngle) {
  auto right = Triangle(0, 1, 3, 2, 4, 5);  // |01| = 3, |12| = 4, |20| = 5
  EXPECT_NEAR(kPi / 2, right->AngleAtVertex(1), 1e-12);
  EXPECT_NEAR(std::acos(0.6), right->AngleAtVertex(0), 1e-12);
  EXPECT_NEAR(std::acos(0.8), right->AngleAtVertex(2), 1e-12);

  // A brace measured as the sum of the other two: the cosine comes out just below -1.
  auto flat = Triangle(0, 1, 0.1, 2, 0.2, 0.1 + 0.2);
  EXPECT_DOUBLE_EQ(kPi, flat->AngleAtVertex(1));
  EXPECT_NEAR(0.0, flat->AngleAtVertex(0), 1e-7);
}

TEST(BraceTriangleTest, FindThirdAcceptsOnlyAVertexBetweenVertexAndNeighbour) {
  auto t = Triangle(0, 2, 1.0, 3, 1.0, 1.0);  // vertices 0, 2, 3 of a region of 5 corners
  struct Case {
    int corners, vertex, neighbour, third;
  };
  const Case cases[] = {
      {5, 0, 3, 2},   // 2 lies between 0 and 3 going forward
      {5, 0, 8, 2},   // the neighbour is taken modulo the corner count
      {5, 0, 2, -1},  // 3 lies beyond 2
      {5, 0, 4, -1},  // the brace 2-3 touches neither 0 nor 4
      {5, 3, 2, 0},   // from 3 going forward: 4, 0, 1, 2
      {5, 3, 0, -1},  // 2 comes after 0 going forward from 3
      {0, 0, 3, -1},  // no corners
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.corners << " " << c.vertex << " " << c.neighbour);
    EXPECT_EQ(c.third, t->FindThird(c.corners, c.vertex, c.neighbour));
    EXPECT_EQ(c.third != -1, t->HasEdge(c.corners, c.vertex, c.neighbour));
  }
}

// --- Freezes -------------------------------------------------------------------------------

TEST_F(SolverTest, FreezeMarksTheVerticesStrictlyInsideItsRun) {
  // Eight corners and the closing vertex.
  std::vector<XY> octagon;
  for (int i = 0; i < 8; ++i) octagon.push_back({std::sin(i * kPi / 4), std::cos(i * kPi / 4)});
  MakeClosed(octagon);

  struct Case {
    int from, to, step;
    std::set<int> frozen;
  };
  const Case cases[] = {
      {2, 5, kStep, {3, 4}},
      {6, 1, kStep, {7, 0}},  // wraps past the last vertex
      {6, 0, kStep, {7}},     // to 0 stands for the closing vertex
      {8, 2, kStep, {1}},     // from the closing vertex
      {0, 0, kStep, {1, 2, 3, 4, 5, 6, 7}},
      {2, 5, kFreezeFreeStep, {}},  // freezes do not apply in this step
      {kUnsetIndex, 5, kStep, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "freeze " << c.from << "-" << c.to << " step " << c.step);
    region.DeleteAllFreezes();
    AddFreeze(c.from, c.to);
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(c.frozen.count(k % 8) == 1, region.IsVertexFrozen(k, c.step)) << k;
  }
}

TEST_F(SolverTest, InconsistentFreezeIsReportedAndFreezesNothing) {
  MakeClosed({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  for (auto [from, to] : std::vector<std::pair<int, int>>{{3, 3}, {1, 40}, {-2, 2}}) {
    SCOPED_TRACE(::testing::Message() << from << "-" << to);
    region.DeleteAllFreezes();
    AddFreeze(from, to);
    prompts.Expect(kSystemFailedMessage);
    EXPECT_FALSE(region.IsVertexFrozen(2, kStep));
  }
}

// --- The solver ----------------------------------------------------------------------------

// A room whose sides were measured as 4, 3, 4, 3 but whose bearings are skewed: a parallelogram.
const std::vector<XY> kSkewed = Walk({2, 1}, {{10, 4}, {95, 3}, {190, 4}});
const std::vector<XY> kRectangle = Walk({2, 1}, {{10, 4}, {100, 3}, {190, 4}, {280, 3}});

TEST_F(SolverTest, DiagonalBraceSquaresTheRoomKeepingFirstVertexAndSide) {
  using Operation = std::function<bool(CRegion&)>;
  const std::pair<const char*, Operation> operations[] = {
      {"solve", [](CRegion& r) { return r.SolveFromBraces(kStep); }},
      {"compute", [this](CRegion& r) { return r.Compute(&doc, kStep); }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    Reset();
    MakeClosed(kSkewed);
    AddBrace(0, 2, 5.0);
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(operation(region));
    ExpectVertices(kRectangle, 1e-9);
    EXPECT_EQ(0, region.m_nOrientation);
  }
  // The temporary outline went through the model's vertex addition: its closing side was shown.
  EXPECT_EQ("3.000   ", host.keypadDistance);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(SolverTest, UnbracedRoomComesBackUnchanged) {
  // An irregular clockwise outline with a doubled vertex (a side of length 0).
  const std::vector<XY> outline{{0, 0}, {0.5, 4}, {3, 5.2}, {3, 5.2}, {6.1, 3}, {5, -1}, {0, 0}};
  const std::pair<const char*, double> braces[] = {{"none", 0.0}, {"current length", -1.0}};
  for (const auto& [name, length] : braces) {
    SCOPED_TRACE(name);
    for (bool compute : {false, true}) {
      Reset();
      Make(outline);
      if (length != 0.0) AddBrace(1, 4, length);
      ASSERT_TRUE(compute ? region.Compute(&doc, kStep) : region.SolveFromBraces(kStep));
      ExpectVertices(outline, 1e-9);
    }
  }
}

TEST_F(SolverTest, FewerThanThreeVerticesSolveToThemselves) {
  Make({{0, 0}, {1, 2}});
  AddBrace(0, 1, 50.0);
  const std::vector<XY> before = Vertices();
  EXPECT_TRUE(region.SolveFromBraces(kStep));
  ExpectUnchanged(before);
  EXPECT_EQ(2, region.m_nOrientation);
}

TEST_F(SolverTest, BraceMeasuredAsTheSumOfAStraightWallIsAccepted) {
  // The wall 0-1-2 is straight; the brace across vertex 1 is exactly 1.0 + 1.52. In floating
  // point the cosine of that straight angle comes out just below -1.
  const std::vector<XY> outline{{0, 0}, {0, 1.0}, {0, 2.52}, {3, 2.52}, {3, 0}, {0, 0}};
  Make(outline);
  AddBrace(0, 2, 2.52);
  EXPECT_TRUE(region.Compute(&doc, kStep));
  ExpectVertices(outline, 1e-9);
}

TEST_F(SolverTest, TriangleFanAnglesReproduceTheMeasuredShape) {
  // A regular heptagon of radius 5, clockwise, captured with its true sides and skewed turns
  // (so the capture does not close), and four braces measured on the true shape. Corner 2 is
  // fixed by a fan of triangles; the brace the solver then lays across it must have the length
  // that angle gives, not the skewed capture's, or corner 3 and the rest come out wrong.
  constexpr int kCorners = 7;
  std::vector<XY> truth;
  for (int i = 0; i <= kCorners; ++i) {
    const double a = kPi / 2 - (i % kCorners) * 2 * kPi / kCorners;
    truth.push_back({5 * std::cos(a), 5 * std::sin(a)});
  }
  std::vector<XY> captured{truth[0]};
  double heading = std::atan2(truth[1].y - truth[0].y, truth[1].x - truth[0].x);
  for (int i = 0; i < kCorners; ++i) {
    if (i > 0) heading += -2 * kPi / kCorners + (i % 2 ? 0.04 : -0.03);
    const double side = std::hypot(truth[i + 1].x - truth[i].x, truth[i + 1].y - truth[i].y);
    captured.push_back({captured.back().x + side * std::cos(heading), captured.back().y + side * std::sin(heading)});
  }
  Make(captured);
  for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 4}, {3, 6}, {1, 6}, {0, 2}})
    AddBrace(a, b, std::hypot(truth[a].x - truth[b].x, truth[a].y - truth[b].y));

  ASSERT_TRUE(region.SolveFromBraces(kStep));
  ExpectVertices(truth, 1e-9);
}

TEST_F(SolverTest, FrozenRunMovesRigidlyWithItsChord) {
  // A clockwise hexagon; the freeze 1-4 freezes vertices 2 and 3.
  MakeClosed({{0, 0}, {0, 4}, {3, 6}, {6, 4}, {6, 0}, {3, -2}});
  AddFreeze(1, 4);
  AddBrace(0, 4, 6.5);    // was 6
  AddBrace(2, 0, 100.0);  // touches a frozen vertex: not used
  const std::vector<double> run = Distances(region, 1, 4);
  const double sides[] = {Distance(region, 0, 1), Distance(region, 4, 5), Distance(region, 5, 6)};

  ASSERT_TRUE(region.Compute(&doc, kStep));

  EXPECT_NEAR(6.5, Distance(region, 0, 4), 1e-9);
  const std::vector<double> after = Distances(region, 1, 4);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(run[i], after[i], 1e-9);
  EXPECT_NEAR(sides[0], Distance(region, 0, 1), 1e-9);
  EXPECT_NEAR(sides[1], Distance(region, 4, 5), 1e-9);
  EXPECT_NEAR(sides[2], Distance(region, 5, 6), 1e-9);
  EXPECT_NEAR(0.0, region.m_vertices.GetAt(0)->x, 1e-12);
  EXPECT_NEAR(0.0, region.m_vertices.GetAt(0)->y, 1e-12);
  EXPECT_NEAR(0.0, region.m_vertices.GetAt(1)->x, 1e-9);  // the first side still points north
  EXPECT_NEAR(0.0, region.m_vertices.GetAt(6)->x, 1e-9);
  EXPECT_NEAR(0.0, region.m_vertices.GetAt(6)->y, 1e-9);
}

TEST_F(SolverTest, FrozenFirstVertexKeepsEveryVertexInItsPlace) {
  // The freeze 5-1 freezes vertex 0: the temporary outline starts at vertex 1, and every vertex
  // must still come back under its own number.
  MakeClosed({{0, 0}, {0, 4}, {3, 6}, {6, 4}, {6, 0}, {3, -2}});
  AddFreeze(5, 1);
  AddBrace(2, 4, 6.3);   // was 6.708
  AddBrace(2, 5, -1.0);  // keeps its current length, 8: with it the outline is determined
  std::vector<double> sides;
  for (int i = 0; i < 6; ++i) sides.push_back(Distance(region, i, i + 1));
  const double chord = Distance(region, 5, 1);

  ASSERT_TRUE(region.Compute(&doc, kStep));

  ASSERT_EQ(7, region.m_vertices.GetSize());
  EXPECT_NEAR(6.3, Distance(region, 2, 4), 1e-9);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(sides[static_cast<std::size_t>(i)], Distance(region, i, i + 1), 1e-9) << i;
  EXPECT_NEAR(chord, Distance(region, 5, 1), 1e-9);
  EXPECT_NEAR(0.0, region.m_vertices.GetAt(0)->x, 1e-12);
  EXPECT_NEAR(0.0, region.m_vertices.GetAt(0)->y, 1e-12);
  EXPECT_NEAR(0.0, region.m_vertices.GetAt(1)->x, 1e-9);
  EXPECT_NEAR(0.0, Distance(region, 0, 6), 1e-9);
}

// Every failure leaves the region exactly as it was, reports once, and answers false, so that
// the caller does not go on to accept a shape that was never computed.
TEST_F(SolverTest, FailuresLeaveTheRegionUntouched) {
  const std::vector<XY> room{{0, 0}, {0, 2}, {3, 2}, {3, 0}, {0, 0}};
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string message;
    bool solverToo;  // the failure belongs to SolveFromBraces as well as to Compute
  };
  const Case cases[] = {
      {"brace too long for the sides it spans", [&] { WithBrace(room, 0, 2, 10.0); }, kConflicting, true},
      {"brace too short", [&] { WithBrace(room, 1, 3, 0.5); }, kConflicting, true},
      {"brace across a side of length 0",
       [&] {
         Make({{0, 0}, {0, 2}, {0, 2}, {3, 2}, {3, 0}, {0, 0}});
         AddBrace(1, 3, 3.0);
       },
       kConflicting, true},
      {"brace length not a number", [&] { WithBrace(room, 0, 2, kNaN); }, kConflicting, true},
      {"brace to a vertex the region lacks", [&] { WithBrace(room, 0, 5, 3.0); }, kSystemFailedMessage, true},
      {"brace from a negative vertex", [&] { WithBrace(room, -3, 2, 3.0); }, kSystemFailedMessage, true},
      {"freeze past the vertex list", [&] { WithFreeze(room, 1, 12); }, kSystemFailedMessage, true},
      {"freeze whose ends coincide", [&] { WithFreeze(room, 2, 2); }, kSystemFailedMessage, true},
      {"vertex that is not a number",
       [&] {
         Make(room);
         region.m_vertices.GetAt(2)->x = kNaN;
       },
       kSystemFailedMessage, true},
      {"sides too long for a double",
       [&] {
         Make({{-1e308, -1e308}, {-1e308, 1e308}, {1e308, 1e308}, {1e308, -1e308}, {-1e308, -1e308}});
       },
       kSystemFailedMessage, true},
      {"no vertices", [] {}, kSystemFailedMessage, false},
      {"every corner frozen",
       [&] {
         Make({{0, 0}, {0, 2}, {3, 2}, {0, 0}});
         AddFreeze(0, 0);  // freezes 1 and 2
         AddFreeze(2, 1);  // freezes 0
       },
       kSystemFailedMessage, false},
  };
  for (const Case& c : cases) {
    for (bool compute : {false, true}) {
      if (!compute && !c.solverToo) continue;
      SCOPED_TRACE(::testing::Message() << c.name << (compute ? " (compute)" : " (solve)"));
      Reset();
      c.setUp();
      const std::vector<XY> before = Vertices();
      prompts.Expect(c.message);
      EXPECT_FALSE(compute ? region.Compute(&doc, kStep) : region.SolveFromBraces(kStep));
      ExpectUnchanged(before);
      EXPECT_EQ(2, region.m_nOrientation);
    }
  }
}

TEST_F(SolverTest, FreezesDoNotApplyInAFreezeFreeStep) {
  // The same freeze that stops a computation in step 0 is ignored in step 15.
  MakeClosed(kSkewed);
  AddBrace(0, 2, 5.0);
  AddFreeze(3, 3);
  EXPECT_TRUE(region.Compute(&doc, kFreezeFreeStep));
  ExpectVertices(kRectangle, 1e-9);
}

}  // namespace
