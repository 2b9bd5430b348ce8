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
