#include "model/Geometry.h"

#include <cmath>

double SafeAtan2(double dy, double dx) {
  if (std::fabs(dy) < 1e-5) return dx > -1e-5 ? 0.0 : kDeadZoneWest;
  return std::atan2(dy, dx);
}

namespace {

// Reduces an angle in degrees to [0, 360).
double Reduce(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

}  // namespace

double SinDegrees(double degrees) {
  const double r = Reduce(degrees);
  const double half = std::sqrt(0.5);
  if (r == 0.0 || r == 180.0) return 0.0;
  if (r == 90.0) return 1.0;
  if (r == 270.0) return -1.0;
  if (r == 45.0 || r == 135.0) return half;
  if (r == 225.0 || r == 315.0) return -half;
  return std::sin(degrees * kPi / 180.0);
}

double CosDegrees(double degrees) {
  const double r = Reduce(degrees);
  const double half = std::sqrt(0.5);
  if (r == 90.0 || r == 270.0) return 0.0;
  if (r == 0.0) return 1.0;
  if (r == 180.0) return -1.0;
  if (r == 45.0 || r == 315.0) return half;
  if (r == 135.0 || r == 225.0) return -half;
  return std::cos(degrees * kPi / 180.0);
}

bool IsFiniteValue(double v) {
  return std::isfinite(v);
}
