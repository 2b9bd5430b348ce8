// Spreading a walk's closing error over its vertices (the transit rule), turning the sides of a
// walk, and the tolerance test used for "no difference at all".

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model/Adjust.h"
#include "model/Geometry.h"
#include "model/PrecisionPoint.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

CPrecisionPointArray Walk(const Points& points) {
  CPrecisionPointArray walk;
  for (const auto& [x, y] : points) walk.Add(x, y, 0.0);
  return walk;
}

void ExpectWalk(const CPrecisionPointArray& walk, const Points& expected) {
  ASSERT_EQ(walk.GetSize(), static_cast<int>(expected.size()));
  for (int i = 0; i < walk.GetSize(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(walk.GetAt(i)->x, expected[static_cast<std::size_t>(i)].first, 1e-9);
    EXPECT_NEAR(walk.GetAt(i)->y, expected[static_cast<std::size_t>(i)].second, 1e-9);
  }
}

// 5 / 9.9 of a tenth: the share of the gap for a vertex 5 along an axis walked 9.9 in all.
constexpr double kShare = 5.0 / 9.9 * 0.1;

}  // namespace

TEST(TransitRule, ClosingOnTheFirstVertexSpreadsTheGapByDistanceWalkedAlongEachAxis) {
  struct Case {
    const char* name;
    Points walk;
    Points adjusted;
    double misclosureX, misclosureY;
  };
  const Case cases[] = {
      // Up 10, Right 5, Down 10, Left 4.9 from (0, 0): the walk ends 0.1 east of its start. The first
      // side points north (g = pi/2), so the walk is turned by t = pi/2 counter-clockwise:
      // (0,0) (-10,0) (-10,5) (0,5) (0,0.1). The gap v0 - v4 = (0, -0.1). Along y the walk covers
      // Sy = 0 + 5 + 0 + 4.9 = 9.9, reaching 0, 5, 5, 9.9 at vertices 1 to 4, so vertices 2 and 3 move
      // by 5/9.9 * -0.1 and vertex 4 by -0.1; x has no gap. Turned back: (5,10) and (5,0) move west
      // by 0.0505..., to x = 5 - 0.5/9.9 = 4.949494...; the last vertex lands on (0, 0).
      {"Up 10, Right 5, Down 10, Left 4.9",
       {{0, 0}, {0, 10}, {5, 10}, {5, 0}, {0.1, 0}},
       {{0, 0}, {0, 10}, {5 - kShare, 10}, {5 - kShare, 0}, {0, 0}},
       0.0,
       -0.1},
      // 10 east, 5 north, 10 west, 4.9 south ends at (0, 0.1): turned by pi, the gap is (0, 0.1);
      // (10, 0) stays, (10, 5) and (0, 5) move south by 5/9.9 of 0.1.
      {"10 east, 5 north, 10 west, 4.9 south",
       {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0.1}},
       {{0, 0}, {10, 0}, {10, 5 - kShare}, {0, 5 - kShare}, {0, 0}},
       0.0,
       0.1},
      // Out and back along one line: nothing is walked across it, so only x is corrected (by
      // 10/19.8 of 0.2 at the far end) and no coordinate becomes undefined.
      {"out and back along one line",
       {{0, 0}, {10, 0}, {0.2, 0}},
       {{0, 0}, {10 - 10.0 / 19.8 * 0.2, 0}, {0, 0}},
       0.2,
       0.0},
      // A walk that already closes keeps its vertices.
      {"closed walk", {{0, 0}, {3, 0}, {3, 4}, {0, 0}}, {{0, 0}, {3, 0}, {3, 4}, {0, 0}}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPrecisionPointArray walk = Walk(c.walk);
    CPrecisionPoint misclosure(7, 7, 7);
    ASSERT_TRUE(SpreadMisclosure(walk, misclosure));
    ExpectWalk(walk, c.adjusted);
    EXPECT_NEAR(misclosure.x, c.misclosureX, 1e-9);
    EXPECT_NEAR(misclosure.y, c.misclosureY, 1e-9);
    for (const CPrecisionPoint* p : walk) EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
  }

  // Nothing to spread on a single vertex or none.
  for (const Points& tooShort : {Points{}, Points{{1, 2}}}) {
    CPrecisionPointArray walk = Walk(tooShort);
    CPrecisionPoint misclosure(7, 7, 7);
    EXPECT_FALSE(SpreadMisclosure(walk, misclosure));
    ExpectWalk(walk, tooShort);
    EXPECT_EQ(misclosure.x, 7.0);
  }
}

TEST(TransitRule, ClosingOnAnotherPointMovesTheClosingEndOntoIt) {
  // End 1 (walls were added after the last vertex): the same walk as above closing on (0, 0) of
  // another room. The closing side runs from (0.1,0) back to (5,0): g = 0, t = pi. Turned with the
  // target appended: (0,0) (0,-10) (-5,-10) (-5,0) (-0.1,0) and the target at (0,0); the gap
  // target - last = (0.1, 0). Along x the walk covers 0 + 5 + 0 + 4.9 = 9.9: vertices 2 and 3 move
  // by 5/9.9 * 0.1, the last by 0.1. Turned back this is the same adjusted room.
  {
    CPrecisionPointArray walk = Walk({{0, 0}, {0, 10}, {5, 10}, {5, 0}, {0.1, 0}});
    CPrecisionPoint gap;
    ASSERT_TRUE(SpreadMisclosureToPoint(walk, CPrecisionPoint(0, 0, 3.0), 1, gap));
    ExpectWalk(walk, {{0, 0}, {0, 10}, {5 - kShare, 10}, {5 - kShare, 0}, {0, 0}});
    EXPECT_NEAR(gap.x, 0.1, 1e-9);
    EXPECT_NEAR(gap.y, 0.0, 1e-9);
  }
  // End 0 (walls were added before the first vertex): (0.1,0) (5,0) (5,10) (0,10) closes its first
  // vertex on (0, 0). The closing side (0.1,0) -> (5,0): t = pi about the target inserted as vertex
  // 0: (0,0) | (-0.1,0) (-5,0) (-5,-10) (0,-10); the gap first - target = (-0.1, 0). Along x the walk
  // covers 4.9 + 0 + 5 = 9.9, reaching 4.9, 4.9, 9.9: vertices 1 and 2 move by 4.9/9.9 * -0.1, the
  // last by -0.1: (-0.1,0) (-5-0.1+kShare,0) (-5-0.1+kShare,-10) (-0.1,-10). Turned back about the
  // first vertex, which stays at its turned place (-0.1, 0), the walk is (-0.1,0) (4.9-kShare,0)
  // (4.9-kShare,10) (-0.1,10); the caller's shift by target - first = (0.1, 0) then puts the first
  // vertex on the target, (5,0) and (5,10) at 5 - kShare, and the far end back on (0, 10).
  {
    CPrecisionPointArray walk = Walk({{0.1, 0}, {5, 0}, {5, 10}, {0, 10}});
    CPrecisionPoint gap;
    ASSERT_TRUE(SpreadMisclosureToPoint(walk, CPrecisionPoint(0, 0), 0, gap));
    ExpectWalk(walk, {{-0.1, 0}, {4.9 - kShare, 0}, {4.9 - kShare, 10}, {-0.1, 10}});
    EXPECT_NEAR(gap.x, -0.1, 1e-9);
    EXPECT_NEAR(gap.y, 0.0, 1e-9);
  }
  // Without a closing side there is nothing to turn by: nothing changes.
  {
    CPrecisionPointArray walk = Walk({{1, 1}});
    CPrecisionPoint gap(7, 7);
    EXPECT_FALSE(SpreadMisclosureToPoint(walk, CPrecisionPoint(0, 0), 1, gap));
    EXPECT_FALSE(SpreadMisclosureToPoint(walk, CPrecisionPoint(0, 0), 0, gap));
    ExpectWalk(walk, {{1, 1}});
    EXPECT_EQ(gap.x, 7.0);
  }
}

TEST(TransitRule, TurningSidesKeepsTheirLengthsAndTheVerticesBefore) {
  CPrecisionPointArray walk;
  walk.Add(0, 0, 1.0);
  walk.Add(4, 0, 2.0);
  walk.Add(4, 3, 3.0);
  walk.Add(4, 3.001, 4.0);  // a side far shorter than the point tolerance keeps its length too
  TurnSidesAfter(walk, kPi / 2, 1);
  ExpectWalk(walk, {{0, 0}, {4, 0}, {1, 0}, {0.999, 0}});
  EXPECT_EQ(walk.GetAt(2)->z, 3.0);
  EXPECT_EQ(walk.GetAt(3)->z, 4.0);
  // A turn by 0 leaves the walk where it was.
  TurnSidesAfter(walk, 0.0, 0);
  ExpectWalk(walk, {{0, 0}, {4, 0}, {1, 0}, {0.999, 0}});
}

TEST(TransitRule, NoDifferenceMeansBelowOneHundredThousandthForAnyValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, bool> cases[] = {
      {0.0, true},       {0.000009, true}, {-0.000009, true}, {0.00001, false},
      {-0.00001, false}, {0.5, false},     {1e30, false},     {-27777777777.0 * 2, false},
      {1e300, false},    {inf, false},     {nan, false},
  };
  for (const auto& [value, none] : cases) EXPECT_EQ(IsBelowHundredThousandth(value), none) << value;
}
