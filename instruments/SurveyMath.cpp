#include "instruments/SurveyMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Geometry.h"
#include "model/Line.h"
#include "platform/core/Text.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;
// Half-length of the lines used to intersect a sight with a wall plane.
constexpr double kSightReach = 20000000.0;

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

double Mean(const std::vector<double>& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

bool AllFinite(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

bool IsValidPolarReading(const PolarReading& reading) {
  return AllFinite({reading.hz, reading.v, reading.distance}) && reading.distance > 0.0;
}

PlanOffsetResult PolarToPlanPoint(const PolarReading& reading, double instrumentOffset, double targetHeight) {
  PlanOffsetResult result;
  if (!IsValidPolarReading(reading) || !AllFinite({instrumentOffset, targetHeight})) return result;
  const double slope = std::sqrt(instrumentOffset * instrumentOffset + reading.distance * reading.distance);
  const double horizontal = std::sin(reading.v) * slope;
  result.dx = std::sin(reading.hz) * horizontal;
  result.dy = std::cos(reading.hz) * horizontal;
  result.dz = std::cos(reading.v) * slope - targetHeight;
  result.ok = AllFinite({result.dx, result.dy, result.dz});
  if (!result.ok) result = PlanOffsetResult{};
  return result;
}

BearingResult BearingBetween(const CPrecisionPoint& from, const CPrecisionPoint& to) {
  BearingResult result;
  if (!from.IsFinite() || !to.IsFinite() || from.IsEqual(to)) return result;
  double t = SafeAtan2(to.y - from.y, to.x - from.x);
  if (t < 0.0) t += kTwoPi;
  double r = kPi / 2.0 - t;
  if (r < 0.0) r += kTwoPi;
  result.ok = true;
  result.radians = r;
  result.degrees = r / kPi * 180.0;
  return result;
}

double PointingErrorDegrees(double readingDegrees, double bearingDegrees) {
  // A circle reads within one turn; anything else (a reader that left its preset untouched, a
  // garbled value) is no reading, so it must never pass as on target by wrapping around.
  if (!AllFinite({readingDegrees, bearingDegrees}) || readingDegrees < 0.0 || readingDegrees > 360.0) {
    return std::numeric_limits<double>::infinity();
  }
  double e = std::fabs(std::fmod(readingDegrees - bearingDegrees, 360.0));
  if (e > 180.0) e = 360.0 - e;
  return e;
}

OrientationCheck CheckOrientation(const CPrecisionPoint& instrument, const PlanOffsetResult& offset,
                                  const CPrecisionPoint& knownRo) {
  OrientationCheck check;
  check.measured = CPrecisionPoint(instrument.x + offset.dx, instrument.y + offset.dy, instrument.z + offset.dz);
  check.errorX = knownRo.x - check.measured.x;
  check.errorY = knownRo.y - check.measured.y;
  check.errorZ = knownRo.z - check.measured.z;
  check.distanceError = instrument.Distance(knownRo) - instrument.Distance(check.measured);
  return check;
}

PlaneResult IntersectSightWithPlane(const CPrecisionPoint& station, const CPrecisionPoint& p1,
                                    const CPrecisionPoint& p2, double hz, double v, double targetHeight,
                                    CPrecisionPoint& out) {
  if (p1.IsUnset() || p2.IsUnset() || !p1.IsFinite() || !p2.IsFinite() || p1.IsEqual(p2)) {
    return PlaneResult::NoPlane;
  }
  // A sight straight up or down has no height on the plane.
  if (!AllFinite({hz, v, targetHeight}) || !station.IsFinite() || std::fabs(std::sin(v)) < 1e-12) {
    return PlaneResult::BadReading;
  }
  const double dx = p2.x - p1.x;
  CLine plane;
  if (dx != 0.0) {
    const double k = (p2.y - p1.y) / dx * kSightReach;
    plane = CLine(CPrecisionPoint(p1.x - kSightReach, p1.y - k), CPrecisionPoint(p1.x + kSightReach, p1.y + k));
  } else {
    plane = CLine(CPrecisionPoint(p1.x, p1.y - kSightReach), CPrecisionPoint(p1.x, p1.y + kSightReach));
  }
  const CPrecisionPoint from(station.x, station.y);
  const CLine sight(from,
                    CPrecisionPoint(station.x + std::sin(hz) * kSightReach, station.y + std::cos(hz) * kSightReach));
  CPrecisionPoint crossing;
  if (!plane.Intersect(sight, &crossing)) return PlaneResult::NotPointing;
  const double distance = PlanDistance(station.x, station.y, crossing.x, crossing.y);
  const double z = std::tan(kPi / 2.0 - v) * distance + station.z - targetHeight;
  if (!AllFinite({crossing.x, crossing.y, z})) return PlaneResult::BadReading;
  out = CPrecisionPoint(crossing.x, crossing.y, z);
  return PlaneResult::Ok;
}

double AngleBetweenReadings(double fromReading, double toReading) {
  double angle = toReading - fromReading;
  if (angle < 0.0) angle += kTwoPi;
  return angle;
}

TwoDistanceResult IntersectTwoDistances(const CPrecisionPoint& first, const CPrecisionPoint& second,
                                        const PolarReading& toFirst, const PolarReading& toSecond,
                                        double instrumentHeight) {
  TwoDistanceResult result;
  if (!IsValidPolarReading(toFirst) || !IsValidPolarReading(toSecond) || !std::isfinite(instrumentHeight) ||
      !first.IsFinite() || !second.IsFinite()) {
    result.failure = ResectionFailure::BadReading;
    return result;
  }
  if (first.IsEqual(second)) {
    result.failure = ResectionFailure::SamePoints;
    return result;
  }
  const double hd1 = std::sin(toFirst.v) * toFirst.distance;
  const double hd2 = std::sin(toSecond.v) * toSecond.distance;
  const double alpha = AngleBetweenReadings(toFirst.hz, toSecond.hz);
  // Turned clockwise by less than half a turn, the instrument stands to the right of the line
  // from the first point to the second; by more, to its left, with the triangle's angle at the
  // instrument the rest of the turn.
  const bool onTheRight = alpha <= kPi;
  const double atInstrument = onTheRight ? alpha : kTwoPi - alpha;
  result.knownDistance = PlanDistance(first.x, first.y, second.x, second.y);
  const double squared = hd1 * hd1 + hd2 * hd2 - 2.0 * hd1 * hd2 * std::cos(atInstrument);
  result.calculatedDistance = std::sqrt(std::max(0.0, squared));
  if (!(result.calculatedDistance >= 1e-9) || !AllFinite({hd1, hd2})) {
    result = TwoDistanceResult{};
    result.failure = ResectionFailure::Inconsistent;
    return result;
  }
  // The angles of the measured triangle at the two points, each between the sight back to the
  // instrument and the line to the other point; acute or obtuse alike, with no arcsine branch
  // to choose.
  const double sinAt = std::sin(atInstrument);
  const double cosAt = std::cos(atInstrument);
  const double atFirst = std::atan2(hd2 * sinAt, hd1 - hd2 * cosAt);
  const double atSecond = std::atan2(hd1 * sinAt, hd2 - hd1 * cosAt);
  const double turn = onTheRight ? 1.0 : -1.0;
  const double b = BearingDegrees(first.x, first.y, second.x, second.y) / kRadToDeg;
  const double bearingFromFirst = b + turn * atFirst;
  const double bearingFromSecond = b + kPi - turn * atSecond;
  result.fromFirst =
      CPrecisionPoint(first.x + std::sin(bearingFromFirst) * hd1, first.y + std::cos(bearingFromFirst) * hd1,
                      first.z - std::cos(toFirst.v) * toFirst.distance - instrumentHeight);
  result.fromSecond =
      CPrecisionPoint(second.x + std::sin(bearingFromSecond) * hd2, second.y + std::cos(bearingFromSecond) * hd2,
                      second.z - std::cos(toSecond.v) * toSecond.distance - instrumentHeight);
  if (!result.fromFirst.IsFinite() || !result.fromSecond.IsFinite()) {
    result = TwoDistanceResult{};
    result.failure = ResectionFailure::Inconsistent;
    return result;
  }
  // Each position keeps its own sight's distance and direction; they lie apart by as much as the
  // measured and the known distance between the points differ. Beyond what one set-up can
  // explain, no mean of the two is a place the instrument stood.
  const double apart = PlanDistance(result.fromFirst.x, result.fromFirst.y, result.fromSecond.x, result.fromSecond.y);
  if (apart > std::max(kSightAgreementMetres, kSightAgreementShare * result.knownDistance)) {
    result.mean = CPrecisionPoint();
    result.failure = ResectionFailure::SightsDisagree;
    return result;
  }
  result.mean = CPrecisionPoint((result.fromFirst.x + result.fromSecond.x) * 0.5,
                                (result.fromFirst.y + result.fromSecond.y) * 0.5,
                                (result.fromFirst.z + result.fromSecond.z) * 0.5);
  if (!result.mean.IsFinite()) {
    result = TwoDistanceResult{};
    result.failure = ResectionFailure::Inconsistent;
    return result;
  }
  result.failure = ResectionFailure::None;
  return result;
}

std::string DisagreeingSightsMessage(const TwoDistanceResult& result, const std::string& firstName,
                                     const std::string& secondName) {
  const double apart = PlanDistance(result.fromFirst.x, result.fromFirst.y, result.fromSecond.x, result.fromSecond.y);
  // Rounding must not show a coordinate on an axis as "-0.000".
  const auto shown = [](double v) { return std::fabs(v) < 0.0005 ? 0.0 : v; };
  return FormatC(
      "The two sights do not agree: they put the instrument %.3lf m apart.\n\n"
      "Position from %s = %.3lf  x  %.3lf  y\nPosition from %s = %.3lf  x  %.3lf  y\n\n"
      "Check the points sighted and measure them again.",
      apart, firstName.c_str(), shown(result.fromFirst.x), shown(result.fromFirst.y), secondName.c_str(),
      shown(result.fromSecond.x), shown(result.fromSecond.y));
}

AngleMean AverageRoundAngles(const std::vector<double>& angles) {
  AngleMean result;
  if (angles.empty() || !AllFinite(angles)) return result;
  // Readings either side of north (359.9999 and 0.0001 degrees) are neighbours, not opposites.
  const double reference = angles.front();
  double sum = 0.0;
  for (double a : angles) sum += reference + std::remainder(a - reference, kTwoPi);
  double mean = std::fmod(sum / static_cast<double>(angles.size()), kTwoPi);
  if (mean < 0.0) mean += kTwoPi;
  result.ok = true;
  result.radians = mean;
  return result;
}

TraverseResult AverageTraverseRounds(const TraverseRounds& rounds, double referenceBearing, double instrumentOffset,
                                     double targetHeight) {
  TraverseResult result;
  if (rounds.leftVerticals.empty() || rounds.rightVerticals.empty() || rounds.distances.empty() ||
      !AllFinite(rounds.leftVerticals) || !AllFinite(rounds.rightVerticals) || !AllFinite(rounds.distances) ||
      !std::isfinite(referenceBearing)) {
    return result;
  }
  if (std::any_of(rounds.distances.begin(), rounds.distances.end(), [](double d) { return d <= 0.0; })) {
    return result;
  }
  const AngleMean left = AverageRoundAngles(rounds.leftAngles);
  const AngleMean right = AverageRoundAngles(rounds.rightAngles);
  if (!left.ok || !right.ok) return result;
  // The two faces are meaned the same way, so that a seam between them does not split them either.
  const AngleMean both = AverageRoundAngles({left.radians, right.radians});
  double bearing = both.radians + referenceBearing;
  if (bearing > kTwoPi) bearing -= kTwoPi;
  // A face-right zenith angle reads the full turn less the face-left one.
  const double vertical = (Mean(rounds.leftVerticals) + (kTwoPi - Mean(rounds.rightVerticals))) * 0.5;
  const double meanDistance = Mean(rounds.distances);
  const PlanOffsetResult offset = PolarToPlanPoint({bearing, vertical, meanDistance}, instrumentOffset, targetHeight);
  if (!offset.ok) return result;
  result.ok = true;
  result.bearing = bearing;
  result.vertical = vertical;
  result.meanDistance = meanDistance;
  result.offset = offset;
  return result;
}
