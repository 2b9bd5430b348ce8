/*
 * Checks plan lines from construction to storage: copies, bearings, measures, changes, crossings,
 * clipping, drawing and the byte record. Small helpers build lines and point lists from
 * coordinates, and many tests run a table of cases through one loop, with a trace naming the case
 * that failed. Crossings are the base of the later groups: they are tried first between two
 * segments, then with extended lines, then against polylines, room walls and limit lines. Several
 * results have a fallback value instead of an error, such as the origin for a missing foot, and
 * the tests fix these values because callers see them as ordinary results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/Geometry.h"
#include "model/Line.h"
#include "model/Room.h"
#include "platform/core/Archive.h"
#include "tests/support/RecordingDrawingContext.h"

namespace {

// Takes plan coordinates only; a test that cares about heights or style calls the constructor
// directly.
CLine Seg(double x1, double y1, double x2, double y2) {
  return CLine(CPrecisionPoint(x1, y1), CPrecisionPoint(x2, y2));
}

// Compares x and y but not the height, so z needs a check of its own. A tolerance of 0 demands
// exact equality.
void ExpectPoint(const CPrecisionPoint& p, double x, double y, double tolerance = 1e-9) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
}

// Joins the points in the given order and does not close the shape; a closed outline has to repeat
// its first point at the end.
CPrecisionPointArray Polyline(std::initializer_list<CPrecisionPoint> points) {
  CPrecisionPointArray list;
  for (const CPrecisionPoint& p : points) list.Add(p);
  return list;
}

// --- Construction and copies ---------------------------------------------------------

TEST(LineConstruction, StartsEmptyWithStyleOne) {
  const CLine line;
  EXPECT_EQ(line.m_nStyle, 1);
  EXPECT_EQ(line.m_nInt1, 0);
  EXPECT_EQ(line.m_bExcludeFromStatistics, 0);
  EXPECT_TRUE(line.m_start.IsEqual(CPrecisionPoint(0, 0)));
  EXPECT_TRUE(line.m_end.IsEqual(CPrecisionPoint(0, 0)));
  EXPECT_EQ(line.m_points.GetSize(), 0);
  EXPECT_EQ(line.m_pExtra, nullptr);
}

// A copied line has the ends with their heights and the style, but starts with empty lists and
// m_nInt1 at 0. Assignment likewise leaves the target's own point list alone, so old points
// survive it. Code that needs the lists in a copy has to carry them over itself.
TEST(LineConstruction, CopiesTakeEndsAndStyleButNotTheLists) {
  CLine source(CPrecisionPoint(1, 2, 3), CPrecisionPoint(4, 5, 6), 20);
  source.m_points.Add(7, 7);
  source.m_pExtra = std::make_unique<OwningArray<Persistent>>();
  source.m_pExtra->Add(std::make_unique<CPrecisionPoint>(8, 8));
  source.m_nInt1 = 11;

  const CLine copy(source);
  EXPECT_EQ(copy.m_nStyle, 20);
  EXPECT_EQ(copy.m_start.z, 3);
  EXPECT_EQ(copy.m_end.x, 4);
  EXPECT_EQ(copy.m_points.GetSize(), 0);
  EXPECT_EQ(copy.m_pExtra, nullptr);
  EXPECT_EQ(copy.m_nInt1, 0);

  CLine assigned;
  assigned.m_points.Add(1, 1);
  assigned = source;
  EXPECT_EQ(assigned.m_nStyle, 20);
  EXPECT_EQ(assigned.m_end.z, 6);
  EXPECT_EQ(assigned.m_points.GetSize(), 1);  // its own list stays as it was
  EXPECT_EQ(assigned.m_pExtra, nullptr);
}

// Each coordinate may be off by 0.00001 and still count as equal, while 0.00002 is too much. The
// reversed line passes as well, so a match says nothing about direction.
TEST(LineConstruction, SameLineInEitherDirectionWithinTheEqualTolerance) {
  const CLine line = Seg(0, 0, 10, 5);
  EXPECT_TRUE(line.IsSameLine(Seg(0, 0, 10, 5)));
  EXPECT_TRUE(line.IsSameLine(Seg(10, 5, 0, 0)));
  EXPECT_TRUE(line.IsSameLine(Seg(10, 5.00001, 0.00001, 0)));
  EXPECT_FALSE(line.IsSameLine(Seg(10, 5.00002, 0, 0)));
  EXPECT_FALSE(line.IsSameLine(Seg(0, 0, 10, 6)));
  EXPECT_FALSE(line.IsSameLine(Seg(0, 0, 0, 0)));
}

// --- Bearings and measures ------------------------------------------------------------

struct BearingCase {
  // The offset from start to end, and the expected bearing clockwise from north in degrees, from
  // the far end in degrees, and in radians.
  const char* what;
  double dx, dy;
  double degrees, reverse, radians;
};

TEST(LineBearing, EveryDirectionAndTheDeadZone) {
  // A bearing is a quarter turn minus the arc tangent angle, wrapped when negative. For west that
  // is pi/2 - pi + 2 pi = 1.5 pi, which is why the expected radians read 2.5 pi less the west
  // angle. An offset of 9e-6 in y counts as zero, and a line without length gets angle 0 and so
  // bears east, 90 degrees.
  const BearingCase cases[] = {
      {"north", 0, 1, 0, 180, 0},
      {"east", 1, 0, 90, 270, kPi / 2},
      {"south", 0, -1, 180, 0, kPi},
      {"north-east", 1, 1, 45, 225, kPi / 4},
      {"south-west", -1, -1, 225, 45, 5 * kPi / 4},
      // Due west the arc tangent gives 3.14159265359, a hair above pi, and that shows.
      {"west", -1, 0, 269.9999999999882, 89.9999999999882, 2.5 * kPi - kDeadZoneWest},
      {"west, dy inside the dead zone", -5, 9e-6, 269.9999999999882, 89.9999999999882, 2.5 * kPi - kDeadZoneWest},
      {"no length", 0, 0, 90, 270, kPi / 2},
      {"east, dy inside the dead zone", 3, -9e-6, 90, 270, kPi / 2},
  };
  for (const BearingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting at (2, 3) and not at the origin shows that only the difference of the ends matters.
    const CLine line = Seg(2, 3, 2 + c.dx, 3 + c.dy);
    EXPECT_DOUBLE_EQ(line.GetBearing(), c.degrees);
    EXPECT_DOUBLE_EQ(line.GetReverseBearing(), c.reverse);
    EXPECT_DOUBLE_EQ(line.GetBearingRadians(), c.radians);
  }
}

TEST(LineBearing, JustWestOfNorthStaysAHairBelowZeroInDegrees) {
  // Only bearings below -1e-6 degrees wrap round; the radian form always wraps.
  const CLine line = Seg(0, 0, -1e-9, 1);
  // The angle is -1e-9 radians, about -5.7e-8 degrees, which is too small to wrap. Code using the
  // degree form must therefore accept values slightly below 0, while the radian form gives almost
  // a full turn for the same line.
  EXPECT_LT(line.GetBearing(), 0.0);
  EXPECT_NEAR(line.GetBearing(), -1e-9 * kRadToDeg, 1e-13);
  EXPECT_NEAR(line.GetReverseBearing(), 180 - 1e-9 * kRadToDeg, 1e-12);
  EXPECT_NEAR(line.GetBearingRadians(), 2 * kPi - 1e-9, 1e-14);
}

// Length is taken in plan: offsets of 3 and 4 give 5. The mid-point has height 0 even though both
// ends lie at 9. The box is wider than the line by 1e-5 on each side, so comparisons with it
// already include a margin.
TEST(LineMeasure, LengthMidPointAndBox) {
  const CLine line(CPrecisionPoint(4, -1, 9), CPrecisionPoint(1, 3, 9));
  EXPECT_DOUBLE_EQ(line.GetLength(), 5.0);
  const CPrecisionPoint mid = line.GetMidPoint();
  EXPECT_DOUBLE_EQ(mid.x, 2.5);
  EXPECT_DOUBLE_EQ(mid.y, 1.0);
  EXPECT_EQ(mid.z, 0.0);
  EXPECT_DOUBLE_EQ(line.GetMinX(), 1 - 1e-5);
  EXPECT_DOUBLE_EQ(line.GetMaxX(), 4 + 1e-5);
  EXPECT_DOUBLE_EQ(line.GetMinY(), -1 - 1e-5);
  EXPECT_DOUBLE_EQ(line.GetMaxY(), 3 + 1e-5);
  // A short line keeps its length: no dead zone here.
  EXPECT_DOUBLE_EQ(Seg(0, 0, 0.003, 0).GetLength(), 0.003);

  // Adding the two x values before halving would overflow to infinity, so the mid-point must be
  // formed another way to stay at the largest double.
  const double huge = std::numeric_limits<double>::max();
  const CPrecisionPoint farMid = Seg(huge, -huge, huge, huge).GetMidPoint();
  EXPECT_EQ(farMid.x, huge);
  EXPECT_EQ(farMid.y, 0.0);
}

// The slope is dy / dx. For a vertical line the sign of infinity follows dy, so reversing the line
// flips it. A line without length would give 0 / 0, which is NaN, and positive infinity is
// returned in its place.
TEST(LineMeasure, SlopeIsInfiniteForVerticalLinesAndNeverNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_DOUBLE_EQ(Seg(0, 0, 4, 2).GetSlope(), 0.5);
  EXPECT_DOUBLE_EQ(Seg(0, 0, -4, 2).GetSlope(), -0.5);
  EXPECT_EQ(Seg(1, 0, 1, 5).GetSlope(), inf);
  EXPECT_EQ(Seg(1, 5, 1, 0).GetSlope(), -inf);
  EXPECT_EQ(Seg(1, 1, 1, 1).GetSlope(), inf);
}

// --- Changing a line -----------------------------------------------------------------

TEST(LineChange, ReverseSwapsAllCoordinates) {
  CLine line(CPrecisionPoint(1, 2, 3), CPrecisionPoint(4, 5, 6));
  line.Reverse();
  EXPECT_EQ(line.m_start.x, 4);
  EXPECT_EQ(line.m_start.z, 6);
  EXPECT_EQ(line.m_end.y, 2);
  EXPECT_EQ(line.m_end.z, 3);
}

// The shift is the second point minus the first, here (10, -10, 1), so the start (1, 2, 3) goes to
// (11, -8, 4).
TEST(LineChange, MoveShiftsBothEndsWithHeightsAndRefusesAnOverflow) {
  CLine line(CPrecisionPoint(1, 2, 3), CPrecisionPoint(4, 5, 6));
  line.Move(CPrecisionPoint(1, 1, 1), CPrecisionPoint(11, -9, 2));
  EXPECT_EQ(line.m_start.x, 11);
  EXPECT_EQ(line.m_start.y, -8);
  EXPECT_EQ(line.m_start.z, 4);
  EXPECT_EQ(line.m_end.x, 14);
  EXPECT_EQ(line.m_end.z, 7);

  const double huge = std::numeric_limits<double>::max();
  CLine far(CPrecisionPoint(huge, 0), CPrecisionPoint(0, 0));
  // The start would become infinite, so the move is dropped as a whole. The other end could have
  // moved without overflow, but moving it alone would change the shape of the line.
  far.Move(CPrecisionPoint(0, 0), CPrecisionPoint(huge, 0));
  EXPECT_EQ(far.m_start.x, huge);
  EXPECT_EQ(far.m_end.x, 0);
  // A NaN shift is refused in the same way, since it would spoil the coordinates for good.
  far.Move(CPrecisionPoint(0, 0), CPrecisionPoint(std::nan(""), 0));
  EXPECT_EQ(far.m_start.x, huge);
}

// The extend mode and the ends expected afterwards; an end that the mode does not choose keeps its
// old position.
struct ExtendCase {
  int mode;
  double startX, startY, endX, endY;
};

// The source runs along (3, 4) with length 5, so its direction is (0.6, 0.8) and an extension by 5
// adds (3, 4) to its end and takes it from its start. That gives (6, 8) and (-3, -4). Mode 0 sets
// both ends, 1 the start, 2 the end, and other values neither. Heights stay those of the changed
// line, not of the source.
TEST(LineChange, ExtendFromSetsTheChosenEndsAndOnlyTheirPlanPosition) {
  const CLine source(CPrecisionPoint(0, 0, 1), CPrecisionPoint(3, 4, 1));
  const ExtendCase cases[] = {
      {0, -3, -4, 6, 8}, {1, -3, -4, 50, 60}, {2, 10, 20, 6, 8}, {3, 10, 20, 50, 60}, {-1, 10, 20, 50, 60},
  };
  for (const ExtendCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    CLine line(CPrecisionPoint(10, 20, 7), CPrecisionPoint(50, 60, 8));
    line.ExtendFrom(source, 5, c.mode);
    ExpectPoint(line.m_start, c.startX, c.startY, 1e-12);
    ExpectPoint(line.m_end, c.endX, c.endY, 1e-12);
    EXPECT_EQ(line.m_start.z, 7);
    EXPECT_EQ(line.m_end.z, 8);
  }
}

// Source and target may be the same line. The comparisons are exact: an upright line must keep x
// at exactly 0, where a direction taken from the cosine of a quarter turn would leave a tiny
// remainder.
TEST(LineChange, ExtendFromItselfAndAlongTheAxes) {
  CLine line = Seg(0, 0, 0, 10);
  line.ExtendFrom(line, 5, 0);
  EXPECT_EQ(line.m_start.x, 0);
  EXPECT_EQ(line.m_start.y, -5);
  EXPECT_EQ(line.m_end.x, 0);
  EXPECT_EQ(line.m_end.y, 15);

  CLine east = Seg(1, 1, 2, 1);
  east.ExtendFrom(east, 1, 2);
  EXPECT_EQ(east.m_end.x, 3);
  EXPECT_EQ(east.m_end.y, 1);
}

// The difference of the ends, -2 times the largest double, already overflows, so both ends stay as
// they were. An infinite distance is refused too, even though its source line is ordinary.
TEST(LineChange, ExtendFromNeverWritesAnOverflow) {
  const double huge = std::numeric_limits<double>::max();
  CLine line = Seg(huge, 0, -huge, 0);
  line.ExtendFrom(line, huge, 0);
  EXPECT_EQ(line.m_start.x, huge);
  EXPECT_EQ(line.m_end.x, -huge);
  line.ExtendFrom(Seg(0, 0, 1, 0), std::numeric_limits<double>::infinity(), 1);
  EXPECT_EQ(line.m_start.x, huge);
}

// --- Crossings -----------------------------------------------------------------------

struct CrossingCase {
  const char* what;
  CLine a, b;
  bool crosses;
  double x, y;
};

// Ends belong to their segments, so touching counts, but a gap of 0.001 is not bridged.
// Overlapping collinear lines have no single crossing point and report none. In the row with
// overlapping boxes the lines y = x and y = 2(x - 3) meet at (6, 6), beyond both segments. A line
// without length crosses nothing, even when it lies on the other one.
TEST(LineIntersect, SegmentTable) {
  const CrossingCase cases[] = {
      {"an X", Seg(0, 0, 2, 2), Seg(0, 2, 2, 0), true, 1, 1},
      {"a plus", Seg(-1, 0, 1, 0), Seg(0, -1, 0, 1), true, 0, 0},
      {"meeting at a shared end", Seg(0, 0, 1, 0), Seg(1, 0, 1, 1), true, 1, 0},
      {"a T touching the middle", Seg(0, 0, 4, 0), Seg(2, 0, 2, 3), true, 2, 0},
      {"a T short of the other", Seg(0, 0, 4, 0), Seg(2, 0.001, 2, 3), false, 0, 0},
      {"collinear and overlapping", Seg(0, 0, 4, 0), Seg(2, 0, 6, 0), false, 0, 0},
      {"parallel", Seg(0, 0, 4, 0), Seg(0, 1, 4, 1), false, 0, 0},
      {"lines crossing beyond both segments", Seg(0, 0, 1, 1), Seg(3, 0, 4, -1), false, 0, 0},
      {"boxes overlap, crossing outside", Seg(0, 0, 4, 4), Seg(3, 0, 4, 2), false, 0, 0},
      {"a point against a segment", Seg(1, 1, 1, 1), Seg(0, 0, 2, 2), false, 0, 0},
  };
  for (const CrossingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pair is tried in both orders, because the answer and the point must not depend on which
    // line is asked.
    for (bool swapped : {false, true}) {
      const CLine& first = swapped ? c.b : c.a;
      const CLine& second = swapped ? c.a : c.b;
      // The marker value -7 shows whether the output was written at all; it lies outside the
      // expected points.
      CPrecisionPoint out(-7, -7, -7);
      EXPECT_EQ(first.Intersect(second, &out), c.crosses);
      EXPECT_EQ(first.Intersect(second), c.crosses);
      if (c.crosses) {
        ExpectPoint(out, c.x, c.y);
        EXPECT_EQ(out.z, 0.0);
      } else {
        EXPECT_EQ(out.x, -7);  // nothing written without a crossing
      }
    }
  }
}

TEST(LineIntersect, ExtendedModesChooseWhichLineReachesFurther) {
  const CLine line = Seg(0, 0, 1, 0);
  const CLine farRight = Seg(5, -1, 5, 1);  // crossed only by this line extended
  const CLine above = Seg(0.5, 2, 0.5, 3);  // crossing only when extended itself
  const CLine beyondReach = Seg(20000, -1, 20000, 1);
  struct {
    const CLine* other;
    int mode;
    bool crosses;
  } cases[] = {
      {&farRight, 0, true}, {&farRight, 1, true}, {&farRight, 2, false}, {&farRight, 7, false},
      {&above, 0, true},    {&above, 1, false},   {&above, 2, true},     {&beyondReach, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " other x " << c.other->m_start.x);
    CPrecisionPoint out;
    EXPECT_EQ(line.IntersectExtended(*c.other, c.mode, &out), c.crosses);
    if (c.crosses) ExpectPoint(out, c.other->m_start.x, 0, 1e-8);
  }
  // A null output is allowed when only the yes or no matters.
  EXPECT_TRUE(line.IntersectExtended(farRight, 0, nullptr));
}

// Two tests must both pass: the point lies in the line's box widened by 0.001, and the cross
// product is nearly zero. The cross product grows with the length, so the permitted sideways
// offset shrinks on long lines: 1e-6 beside a line of length 10 gives 1e-5 and is refused. The
// point (-1, -1) is in line with the diagonal but fails on the box.
TEST(LinePointRelation, OnLineWithinTheBoxTolerance) {
  const CLine line = Seg(0, 0, 10, 0);
  EXPECT_TRUE(line.IsPointOnLine(CPrecisionPoint(5, 0)));
  EXPECT_TRUE(line.IsPointOnLine(CPrecisionPoint(10.0009, 0)));
  EXPECT_FALSE(line.IsPointOnLine(CPrecisionPoint(10.0011, 0)));
  EXPECT_FALSE(line.IsPointOnLine(CPrecisionPoint(11, 0)));
  EXPECT_FALSE(line.IsPointOnLine(CPrecisionPoint(5, 1e-6)));  // cross product 1e-5

  const CLine diagonal = Seg(0, 0, 3, 3);
  EXPECT_TRUE(diagonal.IsPointOnLine(CPrecisionPoint(1, 1)));
  EXPECT_FALSE(diagonal.IsPointOnLine(CPrecisionPoint(1, 1.001)));
  EXPECT_FALSE(diagonal.IsPointOnLine(CPrecisionPoint(-1, -1)));
}

// The expected distance, whether the perpendicular meets the segment itself, and where it meets
// the line.
struct PerpendicularCase {
  const char* what;
  CLine line;
  CPrecisionPoint p;
  double distance;
  bool onSegment;
  double footX, footY;  // on the segment, or on the extended line when not on it
};

// When the perpendicular misses the segment, the distance is measured to the nearer end: from (13,
// 4) to (10, 0) it is the length of (3, 4), so 5. PerpendicularFootOnSegment then returns the
// origin, while PerpendicularFoot still finds (13, 0) on the extended line. As the origin can also
// be a real foot, a caller has to rule out a miss in some other way.
TEST(LinePointRelation, DistanceAndPerpendicularFeet) {
  const PerpendicularCase cases[] = {
      {"above a horizontal line", Seg(0, 0, 10, 0), {4, 3}, 3, true, 4, 0},
      {"beside a vertical line", Seg(2, -5, 2, 5), {-1, 1}, 3, true, 2, 1},
      {"off a diagonal", Seg(0, 0, 4, 4), {0, 4}, std::sqrt(8.0), true, 2, 2},
      {"on the line", Seg(0, 0, 4, 4), {1, 1}, 0, true, 1, 1},
      {"beyond the end", Seg(0, 0, 10, 0), {13, 4}, 5, false, 13, 0},
      {"behind the start of a diagonal", Seg(0, 0, 4, 4), {-1, -3}, std::sqrt(10.0), false, -2, -2},
      {"nearly vertical", Seg(0, 0, 5e-5, 10), {3, 5}, 3 - 2.5e-5, true, 2.5e-5, 5},
  };
  for (const PerpendicularCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.line.DistanceToPoint(c.p), c.distance, 1e-6);
    const CPrecisionPoint onSegment = c.line.PerpendicularFootOnSegment(c.p);
    if (c.onSegment)
      ExpectPoint(onSegment, c.footX, c.footY, 1e-6);
    else
      ExpectPoint(onSegment, 0, 0, 0);
    ExpectPoint(c.line.PerpendicularFoot(c.p), c.footX, c.footY, 1e-6);
  }
}

// The perpendicular search has a limited reach, so at x = 30000 the foot falls back to the origin.
// The distance stays usable because it is taken to the end at (10, 0). A line without length
// measures to its one point, (3, 4) away.
TEST(LinePointRelation, WithoutACrossingTheFeetStayAtTheOrigin) {
  const CLine line = Seg(0, 0, 10, 0);
  const CPrecisionPoint tooFar(30000, 2);
  EXPECT_EQ(line.PerpendicularFoot(tooFar).x, 0);
  EXPECT_DOUBLE_EQ(line.DistanceToPoint(tooFar), std::hypot(29990.0, 2.0));

  const CLine point = Seg(1, 1, 1, 1);
  EXPECT_DOUBLE_EQ(point.DistanceToPoint(CPrecisionPoint(4, 5)), 5.0);
  const CPrecisionPoint foot = point.PerpendicularFootOnSegment(CPrecisionPoint(4, 5));
  EXPECT_EQ(foot.x, 0);
  EXPECT_EQ(foot.y, 0);
}

struct AngleCase {
  const char* what;
  CLine a, b;
  int mode;
  double angle;
};

// Mode 1 turns counter-clockwise from the first line to the second: north to east is 0 - pi/2,
// wrapped to 3 pi/2, and equal directions give a full turn and not 0. In mode 2 the two lines near
// west have angles on either side of the jump from pi to -pi, so the raw difference is almost a
// full turn and is folded to the small angle between them. Modes outside 1 to 3 give 0.
TEST(LineAngle, ModesTable) {
  const CLine east = Seg(0, 0, 1, 0), north = Seg(0, 0, 0, 1), west = Seg(0, 0, -1, 0), south = Seg(0, 0, 0, -1);
  const AngleCase cases[] = {
      {"east to north, counter-clockwise", east, north, 1, kPi / 2},
      {"north to east, counter-clockwise", north, east, 1, 3 * kPi / 2},
      {"south to east, counter-clockwise", south, east, 1, kPi / 2},
      {"same direction, a full turn", east, east, 1, 2 * kPi},
      // The west arc tangent overshoots pi by 2e-13, within the slack: the angle is kept as it is.
      {"opposite directions", east, west, 2, kDeadZoneWest},
      {"opposite directions, north and south", north, south, 2, kPi},
      {"perpendicular", east, south, 3, kPi / 2},
      {"across the branch cut", Seg(0, 0, -1, 0.1), Seg(0, 0, -1, -0.1), 2, 2 * std::atan(0.1)},
      {"unknown mode", east, north, 0, 0},
      {"unknown mode", east, north, 4, 0},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The tolerance is smaller than the overshoot of the west angle, so a result rounded to pi
    // would fail here.
    EXPECT_NEAR(c.a.AngleTo(c.b, c.mode), c.angle, 1e-14);
  }
}

// --- Crossings with polylines and rooms -----------------------------------------------

TEST(LinePolyline, CrossingsAreAppendedAndTwoAreNeeded) {
  // The result is true from two crossings on, yet a single crossing is still appended to the
  // output while the call returns false. So callers must not take false to mean that the list is
  // unchanged. The line starting inside the square shows this with one point at (4, 2).
  const CPrecisionPointArray square = Polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  CPrecisionPointArray out;
  EXPECT_TRUE(Seg(-1, 2, 5, 2).IntersectPolyline(square, out));
  ASSERT_EQ(out.GetSize(), 2);
  ExpectPoint(*out.GetAt(0), 4, 2);  // sides in polyline order
  ExpectPoint(*out.GetAt(1), 0, 2);

  CPrecisionPointArray one;
  EXPECT_FALSE(Seg(2, 2, 5, 2).IntersectPolyline(square, one));
  ASSERT_EQ(one.GetSize(), 1);
  ExpectPoint(*one.GetAt(0), 4, 2);

  CPrecisionPointArray none;
  EXPECT_FALSE(Seg(1, 1, 2, 2).IntersectPolyline(square, none));
  EXPECT_FALSE(Seg(1, 1, 2, 2).IntersectPolyline(CPrecisionPointArray(), none));
  EXPECT_EQ(none.GetSize(), 0);
}

TEST(LinePolyline, CrossesTheWallsOfEveryRegionOfEveryRoom) {
  CRoomArray rooms;
  // Builds a room from vertex lists, one region for each list, and hands it to the room array. The
  // lists repeat their first vertex, which supplies the closing side.
  auto addRoom = [&rooms](std::initializer_list<std::initializer_list<CPrecisionPoint>> regions) {
    auto room = std::make_unique<CRoom>();
    for (const auto& vertices : regions) {
      auto region = std::make_unique<CRegion>(room.get());
      for (const CPrecisionPoint& v : vertices) region->m_vertices.Add(v);
      room->m_regions.Add(std::move(region));
    }
    rooms.Add(std::move(room));
  };
  // A room with an outline and a recess, and a second room further east.
  addRoom({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{1, 1}, {2, 1}, {2, 3}, {1, 3}, {1, 1}}});
  addRoom({{{10, 0}, {14, 0}, {14, 4}, {10, 0}}});

  CPrecisionPointArray out;
  // Points come room by room, then region by region, then side by side, not sorted along the line.
  // The outline gives 4 and 0, the recess 2 and 1. The triangle gives 14, and 12 on its sloping
  // side, where y = x - 10 equals 2.
  EXPECT_TRUE(Seg(-1, 2, 20, 2).IntersectRoomWalls(rooms, out));
  std::vector<double> xs;
  for (const CPrecisionPoint* p : out) xs.push_back(p->x);
  ASSERT_EQ(xs.size(), 6u);
  const double expected[] = {4, 0, 2, 1, 14, 12};  // the closing sides count too
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-9) << i;

  CPrecisionPointArray single;
  // Starting at x = 13 leaves only the side at 14, and one crossing is not enough for true.
  EXPECT_FALSE(Seg(13, 2, 20, 2).IntersectRoomWalls(rooms, single));
  EXPECT_EQ(single.GetSize(), 1);
  EXPECT_FALSE(Seg(13, 2, 20, 2).IntersectRoomWalls(CRoomArray(), single));
}

// Distances run from the line's start: 3, 1, 1, 1, 2 and 0.001. After sorting, each slot holds the
// same object with other coordinates, so a pointer kept from before now describes a different
// position. The heights travel with x and y, but the mark does not.
TEST(LinePolyline, SortByDistanceMovesCoordinatesNotObjects) {
  const CLine line(CPrecisionPoint(0, 0), CPrecisionPoint(10, 0));
  CPrecisionPointArray points = Polyline({{3, 0, 30}, {0, 1, 10}, {0, -1, 11}, {-1, 0, 12}, {2, 0, 20}, {0.001, 0, 0}});
  std::vector<const CPrecisionPoint*> objects;
  for (const CPrecisionPoint* p : points) objects.push_back(p);
  points.GetAt(0)->mark = 5;

  line.SortPointsByDistance(points);
  for (int i = 0; i < points.GetSize(); ++i) EXPECT_EQ(points.GetAt(i), objects[static_cast<std::size_t>(i)]);
  const double expectedZ[] = {0, 10, 11, 12, 20, 30};  // equal distances keep their order
  for (int i = 0; i < points.GetSize(); ++i) EXPECT_EQ(points.GetAt(i)->z, expectedZ[i]) << i;
  EXPECT_EQ(points.GetAt(0)->x, 0.001);
  EXPECT_EQ(points.GetAt(0)->mark, 5);  // the mark stays with the object

  CPrecisionPointArray empty;
  line.SortPointsByDistance(empty);
}

// --- Clipping between limit lines -----------------------------------------------------

TEST(LineClip, LimitLinesWinOverPolylines) {
  // The walls at x = -1 and x = 13 are nearer than the limits at -2 and 17, but a limit line that
  // the extended beam crosses is used without comparing distances.
  const CLine beam = Seg(0, 0, 10, 0);
  const CLine startLimit = Seg(-2, -5, -2, 5);
  const CLine endLimit = Seg(17, -5, 17, 5);
  const CPrecisionPointArray walls = Polyline({{-1, -5}, {-1, 5}, {13, 5}, {13, -5}, {-1, -5}});
  CPrecisionPoint start, end;
  EXPECT_TRUE(beam.ClipBetweenLines(startLimit, endLimit, walls, walls, start, end));
  ExpectPoint(start, -2, 0);
  ExpectPoint(end, 17, 0);
}

TEST(LineClip, NearestPolylineSideWhenNoLimitIsCrossed) {
  const CLine beam = Seg(0, 0, 10, 0);
  const CLine nowhere = Seg(100, 100, 101, 101);
  // Start side: walls at x = -3 and x = -1; end side: walls at x = 15 and x = 12.
  const CPrecisionPointArray startWalls = Polyline({{-3, -5}, {-3, 5}, {-1, 5}, {-1, -5}});
  // The side at x = 15 comes first in the list and the one at 12 is nearer, so choosing the first
  // hit would give the wrong end.
  const CPrecisionPointArray endWalls = Polyline({{15, -5}, {15, 5}, {12, 5}, {12, -5}});
  CPrecisionPoint start, end;
  EXPECT_TRUE(beam.ClipBetweenLines(nowhere, nowhere, startWalls, endWalls, start, end));
  ExpectPoint(start, -1, 0);
  ExpectPoint(end, 12, 0);

  // A side on the beam's own end is not behind it: the ray starts there and still meets it.
  const CPrecisionPointArray atEnd = Polyline({{10, -5}, {10, 5}});
  EXPECT_TRUE(beam.ClipBetweenLines(nowhere, nowhere, CPrecisionPointArray(), atEnd, start, end));
  ExpectPoint(start, 0, 0);
  ExpectPoint(end, 10, 0);
}

// A single point has no side to cross and an empty list has none either, so both ends fall back to
// the beam's own, heights included. That still counts as success.
TEST(LineClip, FallsBackToTheOwnEnds) {
  const CLine beam(CPrecisionPoint(1, 1, 4), CPrecisionPoint(1, 6, 5));
  const CLine nowhere = Seg(100, 100, 101, 101);
  const CPrecisionPointArray onePoint = Polyline({{1, -3}});
  CPrecisionPoint start, end;
  EXPECT_TRUE(beam.ClipBetweenLines(nowhere, nowhere, onePoint, CPrecisionPointArray(), start, end));
  EXPECT_EQ(start.y, 1);
  EXPECT_EQ(start.z, 4);
  EXPECT_EQ(end.y, 6);
  EXPECT_EQ(end.z, 5);

  // Without length there is no direction to search in, and this is the one input here that is
  // refused.
  const CLine point = Seg(1, 1, 1, 1);
  EXPECT_FALSE(point.ClipBetweenLines(nowhere, nowhere, onePoint, onePoint, start, end));
}

// --- Drawing ---------------------------------------------------------------------------

PenTable NumberedPens(int count) {
  PenTable pens;
  for (int i = 0; i < count; ++i) pens.push_back(Pen{PenStyle::solid, 1, Color{static_cast<std::uint8_t>(i), 0, 0}});
  return pens;
}

// Colour code 3 takes pen 2, code 4 takes pen 4, and code 20 takes pen 20 with a transparent
// background; the other codes tried, zero and negative ones included, take pen 6. The context's
// earlier pen must be selected again as the last step, or later drawing would use the line's pen.
TEST(LineDraw, PenByColourCodeAndThePreviousPenPutBack) {
  struct {
    int code;
    int pen;
    bool transparent;
  } cases[] = {{3, 2, false}, {4, 4, false}, {20, 20, true}, {1, 6, false}, {0, 6, false}, {-5, 6, false}};
  const PenTable pens = NumberedPens(21);
  const CLine line = Seg(1, 2, -3, -4);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    RecordingDrawingContext dc;
    dc.pen = Pen{PenStyle::dot, 3, Color{9, 9, 9}};
    line.Draw(dc, pens, 3, 4, 10, 100, 50, c.code);
    std::vector<std::string> expected = {"SelectPen 0 1 rgb(" + std::to_string(c.pen) + ",0,0)"};
    if (c.transparent) expected.push_back("Background transparent");
    // (1, 2): (10 + 97 + 0.5, 46 + 0.5 - 20); (-3, -4): (-30 + 97 + 0.5, 46 + 0.5 + 40).
    expected.insert(expected.end(), {"MoveTo 107 26", "LineTo 67 86", "SelectPen 2 3 rgb(9,9,9)"});
    EXPECT_EQ(dc.calls, expected);
    EXPECT_EQ(dc.pen, (Pen{PenStyle::dot, 3, Color{9, 9, 9}}));
  }
}

// Five pens cover the indexes 0 to 4. Code 1 needs pen 6 and code 20 needs pen 20, so the call
// ends before touching the context. Code 4 uses the last entry and makes four calls: select, move,
// line and restore.
TEST(LineDraw, APenMissingFromTheTableDrawsNothing) {
  const CLine line = Seg(0, 0, 1, 1);
  const PenTable pens = NumberedPens(5);
  for (int code : {1, 20}) {
    RecordingDrawingContext dc;
    line.Draw(dc, pens, 0, 0, 1, 0, 0, code);
    EXPECT_TRUE(dc.calls.empty()) << code;
  }
  RecordingDrawingContext dc;
  line.Draw(dc, pens, 0, 0, 1, 0, 0, 4);
  EXPECT_EQ(dc.calls.size(), 4u);
}

// Screen y grows downwards, so the plan y is subtracted. Half a pixel is added before truncation,
// which rounds positive values but not negative ones: -2 + 0.5 = -1.5 becomes -1.
TEST(LineDraw, PlanToScreenTruncatesAndStaysInRange) {
  EXPECT_EQ(PlanToScreen(1, 2, 3, 4, 10, 100, 50), (ScreenPoint{107, 26}));
  EXPECT_EQ(PlanToScreen(-0.1, 0.1, 0, 0, 10, 0, 0), (ScreenPoint{0, 0}));  // -0.5 truncates towards zero
  EXPECT_EQ(PlanToScreen(-0.2, 0.2, 0, 0, 10, 0, 0), (ScreenPoint{-1, -1}));
  // Converting a double beyond the int range is undefined in C++, so huge results have to be
  // limited first; a NaN becomes 0.
  const ScreenPoint far = PlanToScreen(1e300, 1e300, 0, 0, 1e10, 0, 0);
  EXPECT_GT(far.x, 100000000);
  EXPECT_LT(far.y, -100000000);
  EXPECT_EQ(PlanToScreen(std::nan(""), 0, 0, 0, 1, 5, 5), (ScreenPoint{0, 5}));
}

// --- The stored record --------------------------------------------------------------------

TEST(LineRecord, StyleThenBothEndsInPlace) {
  // The extra point and m_nInt1 are set but do not appear in the record: the 52 bytes are the
  // style and six doubles. Values put only there are lost on saving.
  CLine line(CPrecisionPoint(1.0, -2.0, 0.5), CPrecisionPoint(0.0, 2.0, -1.0), -2);
  line.m_points.Add(5, 5);
  line.m_nInt1 = 77;
  Archive ar;
  line.Serialize(ar);
  // The length is given explicitly because the text contains zero bytes, at which a plain C string
  // would end.
  const std::string expected(
      "\xFE\xFF\xFF\xFF"                   // style -2
      "\x00\x00\x00\x00\x00\x00\xF0\x3F"   // start x 1.0
      "\x00\x00\x00\x00\x00\x00\x00\xC0"   // start y -2.0
      "\x00\x00\x00\x00\x00\x00\xE0\x3F"   // start z 0.5
      "\x00\x00\x00\x00\x00\x00\x00\x00"   // end x 0.0
      "\x00\x00\x00\x00\x00\x00\x00\x40"   // end y 2.0
      "\x00\x00\x00\x00\x00\x00\xF0\xBF",  // end z -1.0
      52);
  EXPECT_EQ(ar.Buffer(), expected);
}

// Marks are not in the record, so loading sets them to 0 rather than leaving marks that belonged
// to the earlier points.
TEST(LineRecord, LoadsBackWithMarksCleared) {
  CLine original(CPrecisionPoint(12.5, -3.25, 1), CPrecisionPoint(-7, 8, 2), 20);
  Archive out;
  original.Serialize(out);

  CLine loaded;
  loaded.m_start.mark = 3;
  loaded.m_end.mark = 4;
  Archive in(out.Buffer());
  loaded.Serialize(in);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(loaded.m_nStyle, 20);
  EXPECT_EQ(loaded.m_start.y, -3.25);
  EXPECT_EQ(loaded.m_end.z, 2);
  EXPECT_EQ(loaded.m_start.mark, 0);
  EXPECT_EQ(loaded.m_end.mark, 0);

  CLine cut;
  // Style and start take 28 bytes and the end's x reaches to 36, so a cut at 40 falls within the
  // end's y and loading throws.
  Archive shortIn(std::string_view(out.Buffer()).substr(0, 40));
  EXPECT_THROW(cut.Serialize(shortIn), ArchiveException);
}

// The copies are new objects, so changing a source line later does not reach them. When a list is
// appended to itself it grows while being read; the copying has to stop at the original count,
// giving 4 lines from 2.
TEST(LineList, AppendCopiesIsDeepAndSafeOnItself) {
  CLineArray lines;
  lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(1, 0), 3));
  lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(0, 1), 4));
  CLineArray copies;
  copies.AppendCopies(lines);
  ASSERT_EQ(copies.GetSize(), 2);
  EXPECT_NE(copies.GetAt(0), lines.GetAt(0));
  EXPECT_EQ(copies.GetAt(1)->m_nStyle, 4);
  lines.GetAt(0)->m_end.x = 99;
  EXPECT_EQ(copies.GetAt(0)->m_end.x, 1);

  lines.AppendCopies(lines);
  ASSERT_EQ(lines.GetSize(), 4);
  EXPECT_EQ(lines.GetAt(2)->m_end.x, 99);
  EXPECT_EQ(lines.GetAt(3)->m_nStyle, 4);
}

// As list elements the lines are stored as objects, unlike the bare record above. Heights and
// styles are compared one by one beside the check of the ends.
TEST(LineList, StoredAsObjectsAndLoadedBack) {
  CLineArray lines;
  lines.Add(std::make_unique<CLine>(CPrecisionPoint(1, 2, 3), CPrecisionPoint(4, 5, 6), 7));
  lines.Add(std::make_unique<CLine>(CPrecisionPoint(-1, -2), CPrecisionPoint(-4, -5), 20));
  Archive out;
  lines.Serialize(out, nullptr);
  CLineArray loaded;
  Archive in(out.Buffer());
  loaded.Serialize(in, nullptr);
  in.Close();
  ASSERT_EQ(loaded.GetSize(), 2);
  EXPECT_TRUE(loaded.GetAt(0)->IsSameLine(*lines.GetAt(0)));
  EXPECT_EQ(loaded.GetAt(0)->m_end.z, 6);
  EXPECT_EQ(loaded.GetAt(1)->m_nStyle, 20);
}

}  // namespace
