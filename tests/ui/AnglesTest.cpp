// Angles typed and shown as packed degrees-minutes-seconds (dd.mmss).

#include <gtest/gtest.h>

#include "ui/Units.h"

// Seconds are cut, not rounded: 10.999999 is 10 degrees 59' 59.9964", which gives 10.5959. Only a
// hair below the next second, as 10.999999999 is, does it carry, here through the minutes to 11.
TEST(Angles, DecimalToDmsCutsTheSecondsAndCarries) {
  const std::pair<double, double> cases[] = {
      {123.7583333333, 123.4530},
      {123.758333, 123.4529},
      {10.999999999, 11.0},
      {10.999999, 10.5959},
      {0.5, 0.3},
      {0.0, 0.0},
      {359.9999999999, 360.0},
      {45.0, 45.0},
      // A negative angle is its magnitude's, negated: no borrowing across the parts.
      {-10.5, -10.3},
      {-0.5, -0.3},
      {-123.7583333333, -123.4530},
  };
  for (const auto& [degrees, dms] : cases) EXPECT_NEAR(DecimalToDms(degrees), dms, 1e-9) << degrees;
}

// The fifth and sixth decimals are hundredths of a second: 10.000050 is 10 degrees and 0.50", not
// 50".
TEST(Angles, DmsToDegreesReadsMinutesSecondsAndHundredths) {
  const std::pair<double, double> cases[] = {
      {100.3, 100.5},
      {123.4530, 123.7583333333333},
      {45.3, 45.5},
      {0.0001, 1.0 / 3600},
      {10.000050, 10.0 + 0.5 / 3600},
      {359.5959, 359.0 + 59.0 / 60 + 59.0 / 3600},
      {-10.3, -10.5},
      {-100.3, -100.5},
      {-0.0030, -30.0 / 3600},
  };
  for (const auto& [dms, degrees] : cases) EXPECT_NEAR(DmsToDegrees(dms), degrees, 1e-9) << dms;
  // Packed and read back, whole seconds survive unchanged.
  for (double dms : {0.0, 12.3456, 123.4530, 270.0001, 359.5959})
    EXPECT_NEAR(DecimalToDms(DmsToDegrees(dms)), dms, 1e-9) << dms;
}

// The turn is added to the angle, not to its packed digits: -10.3 is -10 degrees 30', so a turn
// more is 349 degrees 30', packed 349.3, where plain addition would give 349.7.
TEST(Angles, PackedAnglesComeIntoTheFullCircleByWholeTurns) {
  const std::pair<double, double> cases[] = {
      {-10, 350},           {-10.3, 349.3}, {-0.3, 359.3},        {370.3, 10.3}, {720.1530, 0.1530},
      {123.4530, 123.4530}, {0, 0},         {359.5959, 359.5959}, {-360, 0},
  };
  for (const auto& [dms, inCircle] : cases) EXPECT_NEAR(DmsIntoFullCircle(dms), inCircle, 1e-9) << dms;
}
