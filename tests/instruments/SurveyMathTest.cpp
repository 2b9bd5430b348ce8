// The survey arithmetic of the total-station tools, checked against geometry worked by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "instruments/SurveyMath.h"
#include "platform/core/Text.h"

namespace {

// Feeds tables of hand-worked cases to the survey functions and compares the results within small
// tolerances. Horizontal angles run clockwise from north, x points east and y north, and vertical
// angles count from straight up, in radians except for the pointing error, which takes degrees.
// For resections and traverses the work runs backwards: Sight makes the readings an instrument at
// a known station would take, and the function must recover that station from them. Refusals are
// checked as closely as results: a failed call must say so and must not hand on NaN.
constexpr double kPi = 3.141592653589793;
// NaN compares false with any number, so a test such as distance <= 0 does not catch it. These two
// values make sure that readings are checked for being finite as well as for their range.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double Rad(double degrees) {
  return degrees / 180.0 * kPi;
}

// The gap between two directions across the 0/2pi seam.
double CircularGap(double a, double b) {
  // remainder rounds to the nearest whole turn, so the gap is at most pi. For 359.9999 and 0.0001
  // degrees it is 0.0002, where plain subtraction would give 359.9998; 0 and a full turn count as
  // equal.
  const double d = std::fabs(std::remainder(a - b, 2.0 * kPi));
  return d;
}

// What an instrument over `station`, axis raised by `instrumentHeight`, would read on a target at
// `target`, its circle zero turned by `circleZero` from north.
PolarReading Sight(const CPrecisionPoint& station, double instrumentHeight, const CPrecisionPoint& target,
                   double circleZero) {
  const double dx = target.x - station.x;
  const double dy = target.y - station.y;
  // Measured from the raised axis, not from the station mark, so a level sight meets a target as
  // high as the instrument.
  const double dz = target.z - (station.z + instrumentHeight);
  const double horizontal = std::hypot(dx, dy);
  // With dx first, atan2 gives the angle clockwise from north: a target at (10, 0) comes out as 90
  // degrees, not 0.
  double hz = std::atan2(dx, dy) - circleZero;
  // fmod keeps the sign, so a target due north with the circle zero at 123 degrees gives -123. The
  // next line brings that to 237, inside the range a circle shows.
  hz = std::fmod(hz, 2.0 * kPi);
  if (hz < 0.0) hz += 2.0 * kPi;
  // The vertical angle is 0 straight up, 90 degrees when level and more below the axis. The
  // distance is the slope distance, not the one in plan.
  return {hz, std::atan2(horizontal, dz), std::hypot(horizontal, dz)};
}

}  // namespace

TEST(SurveyMath, PolarReadingsBecomePlanOffsets) {
  struct Case {
    std::string name;
    PolarReading reading;
    double offset, targetHeight;
    double dx, dy, dz;
  };
  const Case cases[] = {
      {"east, level", {Rad(90), Rad(90), 10.0}, 0.0, 1.5, 10.0, 0.0, -1.5},
      {"north with offset", {0.0, Rad(90), 10.0}, 0.1, 0.0, 0.0, std::sqrt(100.01), 0.0},
      {"straight up", {Rad(33), 0.0, 5.0}, 0.0, 0.0, 0.0, 0.0, 5.0},
      {"south-west, rising",
       {Rad(225), Rad(60), 4.0},
       0.0,
       0.5,
       -4.0 * std::sin(Rad(60)) * std::sqrt(0.5),
       -4.0 * std::sin(Rad(60)) * std::sqrt(0.5),
       2.0 - 0.5},
  };
  for (const Case& c : cases) {
    // The south-west case has a plan distance of 4 sin 60 = 3.464, split equally into -2.449 for
    // dx and dy, and a rise of 4 cos 60 = 2 less the target height of 0.5. The offset adds in
    // quadrature: 10 and 0.1 give the root of 100.01, about 10.0005.
    const PlanOffsetResult r = PolarToPlanPoint(c.reading, c.offset, c.targetHeight);
    ASSERT_TRUE(r.ok) << c.name;
    EXPECT_NEAR(r.dx, c.dx, 1e-9) << c.name;
    EXPECT_NEAR(r.dy, c.dy, 1e-9) << c.name;
    EXPECT_NEAR(r.dz, c.dz, 1e-9) << c.name;
  }
}

TEST(SurveyMath, FailedMeasurementsAreRefusedNotTurnedIntoNaN) {
  const PolarReading bad[] = {
      {0.0, Rad(90), 0.0}, {0.0, Rad(90), -2.0}, {kNaN, Rad(90), 5.0},
      {0.0, kInf, 5.0},    {0.0, Rad(90), kNaN}, {0.0, Rad(90), kInf},
  };
  for (const PolarReading& reading : bad) {
    EXPECT_FALSE(IsValidPolarReading(reading));
    const PlanOffsetResult r = PolarToPlanPoint(reading, 0.0, 0.0);
    EXPECT_FALSE(r.ok);
    // A refused reading leaves zeros in the result and no half-computed offset.
    EXPECT_EQ(r.dx, 0.0);
    EXPECT_EQ(r.dz, 0.0);
  }
  // The reading is good here; an offset that is not a number must be refused too.
  EXPECT_FALSE(PolarToPlanPoint({0.0, Rad(90), 5.0}, kNaN, 0.0).ok);
}

TEST(SurveyMath, BearingFromStationToStation) {
  struct Case {
    CPrecisionPoint from, to;
    double degrees;
  };
  const Case cases[] = {
      {{0, 0}, {0, 10}, 0.0},           {{0, 0}, {10, 0}, 90.0},        {{0, 0}, {0, -10}, 180.0},
      {{0, 0}, {-10, 0}, 270.0},        {{100, 200}, {110, 210}, 45.0}, {{5, 5}, {4, 6}, 315.0},
      {{0, 0}, {-1e-3, 10}, 359.99427},
  };
  // The last case lies 1 mm west of north at 10 m: the raw angle of -0.00573 degrees must come
  // back as 359.99427. That value is written to five decimals, which sets the tolerance of 1e-5.
  for (const Case& c : cases) {
    const BearingResult b = BearingBetween(c.from, c.to);
    ASSERT_TRUE(b.ok) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(b.degrees, c.degrees, 1e-5) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(b.radians, Rad(b.degrees), 1e-12);
    // The range is half open: due north is 0, not 360.
    EXPECT_GE(b.degrees, 0.0);
    EXPECT_LT(b.degrees, 360.0);
  }
  EXPECT_FALSE(BearingBetween({3, 4}, {3, 4}).ok);  // two stations at one place give no direction
  EXPECT_FALSE(BearingBetween({0, 0}, {kNaN, 1}).ok);
}

TEST(SurveyMath, PointingErrorWrapsAtNorthAndRejectsNonReadings) {
  struct Case {
    double reading, bearing, error;
  };
  const Case cases[] = {
      {359.999, 0.0005, 0.0015}, {359.9990, 0.0005, 0.0015}, {0.0005, 359.999, 0.0015},
      {123.4567, 123.4567, 0.0}, {10.0, 10.003, 0.003},      {90.0, 270.0, 180.0},
  };
  // For 359.999 and 0.0005 the plain difference is 359.9985, and going the short way round leaves
  // 0.0015. Opposite directions give 180, the largest error two real directions can have.
  for (const Case& c : cases) {
    EXPECT_NEAR(PointingErrorDegrees(c.reading, c.bearing), c.error, 1e-9) << c.reading << " " << c.bearing;
  }
  // These two lines pin the tolerance between 0.0015 and 0.003 degrees, that is between 5.4 and
  // 10.8 seconds.
  EXPECT_LE(PointingErrorDegrees(359.999, 0.0005), kPointingToleranceDegrees);
  EXPECT_GT(PointingErrorDegrees(10.0, 10.003), kPointingToleranceDegrees);
  // A reader that left its out-of-range preset in place must count as far off, whatever the bearing.
  for (double bearing : {0.0, 207.8898, 359.0}) {
    // 500 radians are 28647.8898 degrees, which is 79 full turns and 207.8898. Wrapping alone
    // would make that a perfect hit on the second bearing, so values out of range have to be
    // rejected before any wrapping.
    EXPECT_GT(PointingErrorDegrees(500.0 * 57.29577951308232, bearing), kPointingToleranceDegrees);
  }
  EXPECT_GT(PointingErrorDegrees(kNaN, 10.0), kPointingToleranceDegrees);
  // -1 and 359 are the same direction, yet a negative value is no circle reading and still counts
  // as far off.
  EXPECT_GT(PointingErrorDegrees(-1.0, 359.0), kPointingToleranceDegrees);
}

TEST(SurveyMath, OrientationCheckComparesMeasuredAndKnownRo) {
  // The z passed in is that of the instrument axis, so the measured dz of -1.5 leads down to the
  // reference station at 50.
  const CPrecisionPoint instrument(100.0, 200.0, 51.5);  // station at z 50, instrument 1.5 up
  const CPrecisionPoint ro(103.0, 204.0, 50.0);
  PlanOffsetResult exact{true, 3.0, 4.0, -1.5};
  OrientationCheck check = CheckOrientation(instrument, exact, ro);
  EXPECT_NEAR(check.errorX, 0.0, 1e-9);
  EXPECT_NEAR(check.errorY, 0.0, 1e-9);
  EXPECT_NEAR(check.errorZ, 0.0, 1e-9);
  EXPECT_NEAR(check.distanceError, 0.0, 1e-9);

  PlanOffsetResult shortShot{true, 2.4, 3.2, -1.4};  // 4 m measured where 5 m are known
  // Errors are known minus measured: 3 - 2.4 = 0.6, 4 - 3.2 = 0.8, and 50 - (51.5 - 1.4) = -0.1 in
  // height. The distance error is taken in plan, 5 - 4 = 1.
  check = CheckOrientation(instrument, shortShot, ro);
  EXPECT_NEAR(check.errorX, 0.6, 1e-9);
  EXPECT_NEAR(check.errorY, 0.8, 1e-9);
  EXPECT_NEAR(check.errorZ, -0.1, 1e-9);
  EXPECT_NEAR(check.distanceError, 1.0, 1e-9);
}

TEST(SurveyMath, SightMeetsAVerticalPlane) {
  struct Case {
    std::string name;
    CPrecisionPoint station, p1, p2;
    double hz, v, targetHeight;
    PlaneResult result;
    double x, y, z;
  };
  // Marks a wall end that has not been picked yet. It must give NoPlane, the same answer as two
  // ends at one place.
  const CPrecisionPoint unset = CPrecisionPoint::Unset();
  const Case cases[] = {
      {"wall to the east",
       {0, 0, 0},
       {5, -10},
       {5, 10},
       Rad(90),
       Rad(80),
       0.0,
       PlaneResult::Ok,
       5,
       0,
       5 * std::tan(Rad(10))},
      {"station away from origin", {10, 20, 3}, {15, 0}, {15, 50}, Rad(90), Rad(90), 1.0, PlaneResult::Ok, 15, 20, 2},
      {"slanting wall",
       {0, 0, 0},
       {0, 10},
       {10, 0},
       Rad(45),
       Rad(100),
       0.0,
       PlaneResult::Ok,
       5,
       5,
       -std::sqrt(50.0) * std::tan(Rad(10))},
      {"wall ends given reversed", {0, 0, 0}, {5, 10}, {5, -10}, Rad(90), Rad(90), 0.0, PlaneResult::Ok, 5, 0, 0},
      {"looking away", {0, 0, 0}, {5, -10}, {5, 10}, Rad(270), Rad(80), 0.0, PlaneResult::NotPointing, 0, 0, 0},
      {"parallel sight", {0, 0, 0}, {5, -10}, {5, 10}, 0.0, Rad(80), 0.0, PlaneResult::NotPointing, 0, 0, 0},
      {"unset end", {0, 0, 0}, unset, {5, 10}, Rad(90), Rad(80), 0.0, PlaneResult::NoPlane, 0, 0, 0},
      {"no length", {0, 0, 0}, {5, 10}, {5, 10}, Rad(90), Rad(80), 0.0, PlaneResult::NoPlane, 0, 0, 0},
      {"straight up", {0, 0, 0}, {5, -10}, {5, 10}, Rad(90), 0.0, 0.0, PlaneResult::BadReading, 0, 0, 0},
      {"garbled angle", {0, 0, 0}, {5, -10}, {5, 10}, kNaN, Rad(80), 0.0, PlaneResult::BadReading, 0, 0, 0},
  };
  // The eastern wall is met 5 m away by a sight 10 degrees above level, so z is 5 tan 10 = 0.882.
  // The second case starts from z 3 and takes off a target height of 1. NotPointing covers both a
  // sight away from the wall and one parallel to it, while a sight straight up has no plan
  // direction and is a BadReading.
  for (const Case& c : cases) {
    // Preset to a point that no case expects, so that a write made despite a refusal becomes
    // visible.
    CPrecisionPoint out(-1, -1, -1);
    EXPECT_EQ(IntersectSightWithPlane(c.station, c.p1, c.p2, c.hz, c.v, c.targetHeight, out), c.result) << c.name;
    if (c.result == PlaneResult::Ok) {
      EXPECT_NEAR(out.x, c.x, 1e-6) << c.name;
      EXPECT_NEAR(out.y, c.y, 1e-6) << c.name;
      EXPECT_NEAR(out.z, c.z, 1e-6) << c.name;
    } else {
      EXPECT_EQ(out.x, -1.0) << c.name;  // untouched
    }
  }
}

TEST(SurveyMath, AngleTurnedBetweenReadings) {
  // The angle runs clockwise from the first reading to the second, so the order matters: 350 to 10
  // is 20 degrees, and 10 to 350 is 340.
  EXPECT_NEAR(AngleBetweenReadings(Rad(350), Rad(10)), Rad(20), 1e-12);
  EXPECT_NEAR(AngleBetweenReadings(Rad(10), Rad(350)), Rad(340), 1e-12);
  EXPECT_EQ(AngleBetweenReadings(Rad(10), Rad(10)), 0.0);  // not a full turn
}

TEST(SurveyMath, TwoDistanceResectionRecoversAKnownStation) {
  struct Case {
    std::string name;
    CPrecisionPoint station;
    double instrumentHeight;
    CPrecisionPoint first, second;
    double circleZero;
  };
  const Case cases[] = {
      {"square about the origin", {0, 0, 0}, 0.0, {0, 10, 0}, {10, 0, 0}, 0.0},
      {"heights and circle turned", {100, 200, 50}, 1.55, {110, 230, 52}, {140, 190, 49}, Rad(123)},
      {"circle zero between the sights", {0, 0, 0}, 1.0, {-10, 10, 0}, {10, 10, 0}, Rad(10)},
      {"obtuse at the first point", {-5, 0, 0}, 1.2, {0, 10, 0.5}, {10, 10, 0.5}, 0.0},
      {"obtuse at the second point", {15, 0, 0}, 1.2, {0, 10, 0}, {10, 10, 0}, 0.0},
      {"right angle at the first point", {0, 0, 0}, 0.0, {0, 10, 0}, {10, 10, 0}, 0.0},
      {"right angle at the second point", {0, 0, 0}, 0.0, {10, 10, 0}, {10, 0, 0}, Rad(300)},
      {"second to the left of the first", {2, 3, 0}, 1.0, {12, 3, 0.2}, {2, 13, -0.4}, Rad(45)},
      {"in line, first nearer", {0, 0, 0}, 0.0, {0, 10, 0}, {0, 20, 0}, 0.0},
      {"in line, second nearer", {0, 0, 0}, 0.0, {0, 20, 0}, {0, 10, 0}, 0.0},
  };
  for (const Case& c : cases) {
    // Both sights share one circle zero, so only the angle between them carries information and
    // the result must not depend on how the circle was turned. With the zero at 10 degrees,
    // targets at -45 and 45 read 305 and 35, and the 90 degrees between them run across the seam.
    const PolarReading r1 = Sight(c.station, c.instrumentHeight, c.first, c.circleZero);
    const PolarReading r2 = Sight(c.station, c.instrumentHeight, c.second, c.circleZero);
    const TwoDistanceResult r = IntersectTwoDistances(c.first, c.second, r1, r2, c.instrumentHeight);
    ASSERT_TRUE(r.ok()) << c.name;
    // The readings have no error, so the distance computed from the two sights must equal the
    // known distance between the points. That also holds for the cases in line, where the angle is
    // 0 but the two lengths differ.
    EXPECT_NEAR(r.calculatedDistance, r.knownDistance, 1e-9) << c.name;
    // The station is computed once from each point and then averaged. All three are checked, since
    // errors in opposite directions could cancel in the mean.
    for (const CPrecisionPoint& p : {r.fromFirst, r.fromSecond, r.mean}) {
      EXPECT_NEAR(p.x, c.station.x, 1e-6) << c.name;
      EXPECT_NEAR(p.y, c.station.y, 1e-6) << c.name;
      EXPECT_NEAR(p.z, c.station.z, 1e-6) << c.name;
    }
  }
}

// The instrument may see the second point clockwise or anti-clockwise of the first: the station
// is on one side of the line between the points or the other. Each pair is sighted in both orders,
// around every quadrant of the station, with acute and obtuse angles at the points.
TEST(SurveyMath, TwoDistanceResectionPlacesTheStationWhicheverWayTheSightsTurn) {
  struct Case {
    std::string name;
    CPrecisionPoint station;
    CPrecisionPoint first, second;
    double circleZero;
  };
  // A vector, because the loops below add 4 quadrants x 3 pairs x 2 orders = 24 cases to the two
  // written out here.
  std::vector<Case> cases = {
      // The first point to the right of the second: 319 degrees clockwise from first to second.
      {"first to the right of the second", {-1, 3, 0}, {0, 0, 0}, {4, 0, 0}, 0.0},
      {"the same, circle turned", {-1, 3, 0}, {0, 0, 0}, {4, 0, 0}, Rad(250)},
  };
  const CPrecisionPoint station(12.5, -7.25, 3.0);
  struct Pair {
    double bearing1, distance1, bearing2, distance2;
  };
  // Bearings from the station to the two points (degrees): the pair spans 40 or 130 degrees, the
  // angle at a point is acute or obtuse, and the pair lies in each quadrant in turn.
  const Pair pairs[] = {{20, 8, 60, 12}, {10, 15, 140, 4}, {30, 3, 70, 20}};
  for (const double quadrant : {0.0, 90.0, 180.0, 270.0}) {
    for (const Pair& p : pairs) {
      // The reverse of Sight: sine gives the eastward part and cosine the northward part, as
      // bearings count from north.
      const CPrecisionPoint a(station.x + std::sin(Rad(quadrant + p.bearing1)) * p.distance1,
                              station.y + std::cos(Rad(quadrant + p.bearing1)) * p.distance1, 1.0);
      const CPrecisionPoint b(station.x + std::sin(Rad(quadrant + p.bearing2)) * p.distance2,
                              station.y + std::cos(Rad(quadrant + p.bearing2)) * p.distance2, -0.5);
      const std::string name = "quadrant " + std::to_string(static_cast<int>(quadrant)) + " pair " +
                               std::to_string(static_cast<int>(p.bearing1)) + "/" +
                               std::to_string(static_cast<int>(p.bearing2));
      // Turning the circle zero by 33 degrees puts it between the two sights of each pair:
      // bearings 20 and 60 read 347 and 27. The swapped order then makes the clockwise angle 320
      // degrees instead of 40, which places the station on the other side of the line from first
      // to second.
      cases.push_back({name + ", clockwise", station, a, b, Rad(quadrant + 33)});
      cases.push_back({name + ", anti-clockwise", station, b, a, Rad(quadrant + 33)});
    }
  }
  for (const Case& c : cases) {
    const PolarReading r1 = Sight(c.station, 1.5, c.first, c.circleZero);
    const PolarReading r2 = Sight(c.station, 1.5, c.second, c.circleZero);
    const TwoDistanceResult r = IntersectTwoDistances(c.first, c.second, r1, r2, 1.5);
    ASSERT_TRUE(r.ok()) << c.name;
    for (const CPrecisionPoint& p : {r.fromFirst, r.fromSecond, r.mean}) {
      EXPECT_NEAR(p.x, c.station.x, 1e-6) << c.name;
      EXPECT_NEAR(p.y, c.station.y, 1e-6) << c.name;
      EXPECT_NEAR(p.z, c.station.z, 1e-6) << c.name;
    }
  }
}

// Sights that place the instrument at two places a set-up cannot be at both: refused, and both
// positions are kept for the message.
TEST(SurveyMath, TwoDistanceResectionRefusesSightsThatDisagree) {
  const CPrecisionPoint first(0, 10), second(10, 0);
  // Both distances measured a fifth long: the two positions lie 2.8 m apart.
  const TwoDistanceResult r = IntersectTwoDistances(first, second, {0.0, Rad(90), 12.0}, {Rad(90), Rad(90), 12.0}, 0.0);
  EXPECT_EQ(r.failure, ResectionFailure::SightsDisagree);
  EXPECT_FALSE(r.ok());
  // Each position keeps the distance measured from its own point, so all of the disagreement lies
  // in the gap between the two.
  EXPECT_NEAR(first.Distance(r.fromFirst), 12.0, 1e-9);
  EXPECT_NEAR(second.Distance(r.fromSecond), 12.0, 1e-9);
  // The sights span 12 times the root of 2, or 16.971 m, where the points are 14.142 m apart. The
  // difference of 2.828 m is the gap.
  EXPECT_NEAR(r.fromFirst.Distance(r.fromSecond), 12.0 * std::sqrt(2.0) - std::sqrt(200.0), 1e-9);
  // The labels come from the caller, and the coordinates are written with three decimals.
  const std::string message = DisagreeingSightsMessage(r, "Vertex 1", "Vertex 2");
  EXPECT_NE(message.find("Vertex 1 = " + FormatC("%.3lf", r.fromFirst.x)), std::string::npos) << message;
  EXPECT_NE(message.find("Vertex 2 = " + FormatC("%.3lf", r.fromSecond.x)), std::string::npos) << message;
}

TEST(SurveyMath, TwoDistanceResectionReportsDisagreement) {
  // Distances measured 1 % long: the calculated distance between the points is 1 % long too.
  const CPrecisionPoint first(0, 10), second(10, 0);
  // The sights span 14.284 m against a known 14.142 m, a gap of about 0.14 m. That is accepted and
  // left to be read from the two distances, while the 2.8 m of the test before is refused.
  const TwoDistanceResult r = IntersectTwoDistances(first, second, {0.0, Rad(90), 10.1}, {Rad(90), Rad(90), 10.1}, 0.0);
  ASSERT_TRUE(r.ok());
  EXPECT_NEAR(r.knownDistance, std::sqrt(200.0), 1e-9);
  EXPECT_NEAR(r.calculatedDistance, std::sqrt(200.0) * 1.01, 1e-9);
  EXPECT_TRUE(std::isfinite(r.mean.x) && std::isfinite(r.mean.y));
  // Each position lies on its own measured distance from its point.
  EXPECT_NEAR(first.Distance(r.fromFirst), 10.1, 1e-9);
  EXPECT_NEAR(second.Distance(r.fromSecond), 10.1, 1e-9);
}

TEST(SurveyMath, TwoDistanceResectionRefusesWhatCannotBeSolved) {
  struct Case {
    std::string name;
    CPrecisionPoint first, second;
    PolarReading toFirst, toSecond;
    ResectionFailure failure;
  };
  const Case cases[] = {
      {"same point", {3, 4}, {3, 4}, {0, Rad(90), 5}, {1, Rad(90), 5}, ResectionFailure::SamePoints},
      {"zero distance", {0, 10}, {10, 0}, {0, Rad(90), 0}, {1, Rad(90), 5}, ResectionFailure::BadReading},
      {"negative distance", {0, 10}, {10, 0}, {0, Rad(90), 5}, {1, Rad(90), -5}, ResectionFailure::BadReading},
      {"garbled angle", {0, 10}, {10, 0}, {kNaN, Rad(90), 5}, {1, Rad(90), 5}, ResectionFailure::BadReading},
      // Both sights one way and one length: no triangle, the calculated distance is 0.
      {"calculated distance 0", {0, 10}, {10, 0}, {1, Rad(90), 5}, {1, Rad(90), 5}, ResectionFailure::Inconsistent},
      {"sights straight up", {0, 10}, {10, 0}, {0, 0, 5}, {1, 0, 5}, ResectionFailure::Inconsistent},
  };
  // The cases separate the reasons. Points that coincide give SamePoints, a reading that is
  // unusable by itself gives BadReading, and good readings that form no triangle give
  // Inconsistent. Two sights of equal length in one direction would put both points at the same
  // place, and sights straight up have no plan length at all.
  for (const Case& c : cases) {
    const TwoDistanceResult r = IntersectTwoDistances(c.first, c.second, c.toFirst, c.toSecond, 0.0);
    EXPECT_EQ(r.failure, c.failure) << c.name;
    EXPECT_FALSE(r.ok()) << c.name;
    // The mean must be free of NaN after a refusal too, so that a caller displaying it does not
    // show garbage.
    EXPECT_FALSE(std::isnan(r.mean.x) || std::isnan(r.mean.y) || std::isnan(r.mean.z)) << c.name;
  }
}

TEST(SurveyMath, RoundAnglesAverageAcrossNorth) {
  struct Case {
    std::vector<double> degrees;
    double mean;
  };
  const Case cases[] = {
      {{359.9999, 0.0001}, 0.0},
      {{10, 20}, 15.0},
      {{350, 10, 0}, 0.0},
      {{180}, 180.0},
      {{0.0002, 359.9998, 0.0003}, 0.0001},
      {{90, 90.0001, 89.9999}, 90.0},
  };
  for (const Case& c : cases) {
    std::vector<double> radians;
    for (double d : c.degrees) radians.push_back(Rad(d));
    // An arithmetic mean of 359.9999 and 0.0001 would be 180, the opposite direction. Averaging
    // has to work across north: 0.0002, -0.0002 and 0.0003 give 0.0001.
    const AngleMean m = AverageRoundAngles(radians);
    ASSERT_TRUE(m.ok);
    // A mean of north may come out just above 0 or just below a full turn. Both are correct, so
    // the comparison goes round the circle.
    EXPECT_LT(CircularGap(m.radians, Rad(c.mean)), 1e-9) << c.degrees.front();
    EXPECT_GE(m.radians, 0.0);
    EXPECT_LT(m.radians, 2.0 * kPi);
  }
  // No angles have no mean, and one NaN spoils the whole set; both are reported instead of giving
  // a direction.
  EXPECT_FALSE(AverageRoundAngles({}).ok);
  EXPECT_FALSE(AverageRoundAngles({1.0, kNaN}).ok);
}

TEST(SurveyMath, TraverseRoundsFixTheNewStation) {
  // AT over (100, 200, 50), instrument 1.5 up; RO due east; the new station at (130, 240, 48.5)
  // with a 1.3 m target. The circle reads 10 degrees on the RO face left, 190 face right.
  const CPrecisionPoint at(100, 200, 50), ro(200, 200, 50), target(130, 240, 48.5 + 1.3);
  const double referenceBearing = kPi / 2.0;
  // Taking 10 degrees from the RO bearing places the circle zero so that the RO itself reads 10.
  // The next line does the same for 190, the face-right reading.
  const PolarReading left = Sight(at, 1.5, target, referenceBearing - Rad(10));
  const PolarReading right = Sight(at, 1.5, target, referenceBearing - Rad(190));
  TraverseRounds rounds;
  // The errors are added with opposite signs over the two rounds, so they cancel in the means and
  // the exact station is expected back.
  for (double noise : {Rad(0.001), -Rad(0.001)}) {
    rounds.leftAngles.push_back(AngleBetweenReadings(Rad(10), left.hz) + noise);
    rounds.rightAngles.push_back(AngleBetweenReadings(Rad(190), right.hz) - noise);
    rounds.leftVerticals.push_back(left.v + noise);
    // On face right the vertical circle runs the other way, so the same sight reads a full turn
    // less the face-left angle. The averaging has to fold it back before combining the two faces.
    rounds.rightVerticals.push_back(2.0 * kPi - left.v + noise);
    rounds.distances.push_back(left.distance + 0.002);
    rounds.distances.push_back(left.distance - 0.002);
  }
  // The mean angle of 306.87 degrees added to the RO bearing of 90 gives 396.87, which comes back
  // to 36.87, the direction of a point 30 east and 40 north.
  const TraverseResult r = AverageTraverseRounds(rounds, referenceBearing, 0.0, 1.3);
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(r.meanDistance, left.distance, 1e-9);
  EXPECT_NEAR(r.vertical, left.v, 1e-9);
  EXPECT_NEAR(at.x + r.offset.dx, 130.0, 1e-6);
  EXPECT_NEAR(at.y + r.offset.dy, 240.0, 1e-6);
  // dz counts from the instrument axis, hence the 1.5. The sight drops 1.7 m to the target, and
  // another 1.3 leads down to the station: 51.5 - 3.0 = 48.5.
  EXPECT_NEAR(at.z + 1.5 + r.offset.dz, 48.5, 1e-6);
}

TEST(SurveyMath, TraverseBearingEdgeCases) {
  struct Case {
    std::string name;
    double left, right, reference;
    double bearing;
  };
  // The bearing is the reference plus the mean angle, less one turn when the sum goes beyond a
  // full turn: 100 + 300 = 400 gives 40. A sum of exactly one turn is not beyond it and is kept.
  const Case cases[] = {
      {"faces either side of north", Rad(359.9999), Rad(0.0001), 0.0, 0.0},
      {"rounds past a full turn come back once", Rad(300), Rad(300), Rad(100), Rad(40)},
      {"exactly a full turn stays", kPi, kPi, kPi, 2.0 * kPi},
  };
  for (const Case& c : cases) {
    // The order is left angles, left verticals, right angles, right verticals and then the
    // distances, two for this single round, one per face.
    TraverseRounds rounds{{c.left}, {1.5}, {c.right}, {2.0 * kPi - 1.5}, {10.0, 10.0}};
    const TraverseResult r = AverageTraverseRounds(rounds, c.reference, 0.0, 0.0);
    ASSERT_TRUE(r.ok) << c.name;
    EXPECT_LT(CircularGap(r.bearing, c.bearing), 1e-9) << c.name;
    EXPECT_LE(r.bearing, 2.0 * kPi) << c.name;
    EXPECT_NEAR(r.vertical, 1.5, 1e-12) << c.name;  // the two faces agree
  }
  // CircularGap treats 0 and a full turn as equal, so the kept full turn needs this exact
  // comparison.
  TraverseRounds full{{kPi}, {1.5}, {kPi}, {2.0 * kPi - 1.5}, {10.0, 10.0}};
  EXPECT_EQ(AverageTraverseRounds(full, kPi, 0.0, 0.0).bearing, 2.0 * kPi);

  // With an instrument offset the distance is taken in quadrature.
  const TraverseResult withOffset =
      AverageTraverseRounds({{0.0}, {kPi / 2}, {0.0}, {1.5 * kPi}, {10.0, 10.0}}, 0.0, 0.1, 0.0);
  ASSERT_TRUE(withOffset.ok);
  EXPECT_NEAR(withOffset.offset.dy, std::sqrt(100.01), 1e-9);
}

TEST(SurveyMath, TraverseRefusesBadRounds) {
  // Each bad set is a copy of this one with a single value spoiled, apart from the empty one. The
  // good set must pass at the end, which shows that the refusals come from the spoiled values.
  const TraverseRounds good{{0.1}, {1.5}, {0.1}, {2.0 * kPi - 1.5}, {10.0, 10.0}};
  TraverseRounds empty;
  TraverseRounds zeroDistance = good;
  zeroDistance.distances[1] = 0.0;
  TraverseRounds garbledAngle = good;
  garbledAngle.rightAngles[0] = kNaN;
  TraverseRounds garbledVertical = good;
  garbledVertical.leftVerticals[0] = kInf;
  for (const TraverseRounds* rounds : {&empty, &zeroDistance, &garbledAngle, &garbledVertical}) {
    const TraverseResult r = AverageTraverseRounds(*rounds, 0.0, 0.0, 0.0);
    EXPECT_FALSE(r.ok);
    // A refused set must still hold numbers, even where NaN or infinity went in.
    EXPECT_FALSE(std::isnan(r.bearing) || std::isnan(r.offset.dx));
  }
  EXPECT_TRUE(AverageTraverseRounds(good, 0.0, 0.0, 0.0).ok);
  // The rounds are good here; the reference bearing alone is enough to refuse them.
  EXPECT_FALSE(AverageTraverseRounds(good, kNaN, 0.0, 0.0).ok);
}
