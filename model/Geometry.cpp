#include "model/Geometry.h"

#include <cmath>

double SafeAtan2(double dy, double dx) {
  if (std::fabs(dy) < 1e-5) return dx > -1e-5 ? 0.0 : kDeadZoneWest;
  return std::atan2(dy, dx);
}

double BearingDegrees(double x1, double y1, double x2, double y2) {
  const double bearing = (kPi / 2.0 - SafeAtan2(y2 - y1, x2 - x1)) * kRadToDeg;
  return bearing < 0.0 ? bearing + 360.0 : bearing;
}

double PlanDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
}

// Exact values at the multiples of 45 degrees from 0 to 315, so that walls captured along the
// axes and diagonals land on exact coordinates. The diagonal value is the thirteen-decimal one
// the stored plans were measured with. Every other angle (360 and negative ones included) takes
// the library function.
namespace {
constexpr double kDiagonal = 0.7071067811865;
}  // namespace

double SinDegrees(double degrees) {
  if (degrees == 0.0 || degrees == 180.0) return 0.0;
  if (degrees == 45.0 || degrees == 135.0) return kDiagonal;
  if (degrees == 90.0) return 1.0;
  if (degrees == 225.0 || degrees == 315.0) return -kDiagonal;
  if (degrees == 270.0) return -1.0;
  return std::sin(degrees * kPi / 180.0);
}

double CosDegrees(double degrees) {
  if (degrees == 0.0) return 1.0;
  if (degrees == 45.0 || degrees == 315.0) return kDiagonal;
  if (degrees == 90.0 || degrees == 270.0) return 0.0;
  if (degrees == 135.0 || degrees == 225.0) return -kDiagonal;
  if (degrees == 180.0) return -1.0;
  return std::cos(degrees * kPi / 180.0);
}

bool IsFiniteValue(double v) {
  return std::isfinite(v);
}

double DecimalToDms(double degrees) {
  if (!std::isfinite(degrees)) return degrees;
  // The sign is kept apart: truncating a negative angle's parts toward zero and packing them
  // would borrow across the minutes.
  if (degrees < 0.0) return -DecimalToDms(-degrees);
  double whole = std::trunc(degrees);
  const double seconds = (degrees - whole) * 3600.0;
  double minutes = std::trunc(seconds / 60.0);
  double rest = seconds - 60.0 * minutes;
  if (rest + 1e-5 >= 60.0) {
    minutes += 1.0;
    rest = 0.0;
  }
  if (minutes >= 60.0) {
    whole += 1.0;
    minutes = 0.0;
  }
  return std::trunc((whole * 100.0 + minutes) * 100.0 + rest + 1e-6) / 10000.0;
}

double DmsToDegrees(double dms) {
  if (!std::isfinite(dms)) return dms;
  if (dms < 0.0) return -DmsToDegrees(-dms);
  const double degrees = std::trunc(dms + 1e-7);
  const double minutesPart = 100.0 * dms - 100.0 * degrees;
  const double minutes = std::trunc(minutesPart + 1e-5);
  const double secondsPart = 100.0 * minutesPart - 100.0 * minutes + 1e-4;
  const double seconds = std::trunc(secondsPart);
  const double hundredths = std::trunc(100.0 * secondsPart - 100.0 * seconds);
  return degrees + minutes / 60.0 + seconds / 3600.0 + hundredths / 360000.0;
}
