// Degree sine and cosine: exact at the multiples of 45 from 0 to 315, the library elsewhere.

#include <gtest/gtest.h>

#include <cmath>

#include "model/Geometry.h"

TEST(DegreeFunctions, AreExactOnlyAtTheWholeMultiplesOf45UpTo315) {
  struct Case {
    double degrees, sine, cosine;
  };
  const double d = 0.7071067811865;
  const Case exact[] = {{0, 0, 1},    {45, d, d},    {90, 1, 0},   {135, d, -d},
                        {180, 0, -1}, {225, -d, -d}, {270, -1, 0}, {315, -d, d}};
  for (const Case& c : exact) {
    EXPECT_EQ(SinDegrees(c.degrees), c.sine) << c.degrees;
    EXPECT_EQ(CosDegrees(c.degrees), c.cosine) << c.degrees;
  }
  for (double degrees : {45.5, -45.0, -90.0, 360.0, 405.0}) {
    EXPECT_EQ(SinDegrees(degrees), std::sin(degrees * 3.141592653589793 / 180)) << degrees;
    EXPECT_EQ(CosDegrees(degrees), std::cos(degrees * 3.141592653589793 / 180)) << degrees;
  }
}

TEST(PlaneGeometry, BearingsRunClockwiseFromNorthAndDistancesIgnoreHeight) {
  struct Case {
    double x2, y2, bearing;
  };
  // From the origin; a point straight west of it lies in the dead zone of the arc tangent.
  const Case cases[] = {{0, 1, 0}, {1, 1, 45}, {1, 0, 90}, {0, -1, 180}, {-1, 0, 270}, {-1, 1, 315}, {0, 0, 90}};
  for (const Case& c : cases) EXPECT_NEAR(BearingDegrees(0, 0, c.x2, c.y2), c.bearing, 1e-9) << c.x2 << "," << c.y2;
  EXPECT_DOUBLE_EQ(PlanDistance(1, 2, 4, 6), 5.0);
}
