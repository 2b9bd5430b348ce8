#pragma once
// The arithmetic of the total-station tools: readings to plan points, orientation bearings,
// resection by two distances, plane measuring and the averaging of traverse rounds.
// Plain functions on plain values; angles are radians unless a name says degrees. A computation
// that cannot be done returns ok = false and leaves its values at 0: never a NaN.

#include <string>
#include <vector>

#include "model/PrecisionPoint.h"

// One reading of the instrument: horizontal circle (clockwise), zenith angle, slope distance.
struct PolarReading {
  double hz = 0.0;
  double v = 0.0;
  double distance = 0.0;
};

// A reading that can be used at all: finite angles and a positive, finite slope distance.
bool IsValidPolarReading(const PolarReading& reading);

struct PlanOffsetResult {
  bool ok = false;
  double dx = 0.0;  // east
  double dy = 0.0;  // north
  double dz = 0.0;  // height, target height already taken off
};

// Turns a reading into the plan offset from the instrument to the target. The instrument offset
// is the constant added to the slope distance in quadrature (0 for typed-in readings).
PlanOffsetResult PolarToPlanPoint(const PolarReading& reading, double instrumentOffset, double targetHeight);

struct BearingResult {
  bool ok = false;
  double radians = 0.0;  // [0, 2pi)
  double degrees = 0.0;  // [0, 360)
};

// The bearing, clockwise from north, from one station to another: what the horizontal circle
// must read when the instrument on `from` is aimed at `to`. Refused when both lie at one place.
BearingResult BearingBetween(const CPrecisionPoint& from, const CPrecisionPoint& to);

// How far a circle reading is off a wanted bearing, both in degrees, across the 0/360 seam.
double PointingErrorDegrees(double readingDegrees, double bearingDegrees);
// The tolerance of a hand-set orientation: about 10 seconds of arc.
inline constexpr double kPointingToleranceDegrees = 0.0028;

struct OrientationCheck {
  CPrecisionPoint measured;  // where the sighted target came out
  double errorX = 0.0;       // known minus measured
  double errorY = 0.0;
  double errorZ = 0.0;
  double distanceError = 0.0;  // known plan distance minus measured plan distance
};

// Compares a measurement of the RO station with its known position. `instrument` is the AT
// station raised by the instrument height; `offset` the measured plan offset to the target.
OrientationCheck CheckOrientation(const CPrecisionPoint& instrument, const PlanOffsetResult& offset,
                                  const CPrecisionPoint& knownRo);

enum class PlaneResult { Ok, NoPlane, NotPointing, BadReading };

// Measuring with angles alone on a wall face: the sight line from the station meets the vertical
// plane through the plan line p1-p2; the zenith angle then gives the height.
PlaneResult IntersectSightWithPlane(const CPrecisionPoint& station, const CPrecisionPoint& p1,
                                    const CPrecisionPoint& p2, double hz, double v, double targetHeight,
                                    CPrecisionPoint& out);

// SightsDisagree: the position worked from the first point and the one worked from the second
// lie further apart than one set-up can explain (a wrong point sighted, a distance misread).
enum class ResectionFailure { None, SamePoints, BadReading, Inconsistent, SightsDisagree };

struct TwoDistanceResult {
  ResectionFailure failure = ResectionFailure::Inconsistent;
  bool ok() const { return failure == ResectionFailure::None; }
  double knownDistance = 0.0;       // plan distance between the two known points
  double calculatedDistance = 0.0;  // the same from the two measurements: the agreement check
  CPrecisionPoint fromFirst;        // instrument position worked from the first known point
  CPrecisionPoint fromSecond;       // ... and from the second
  CPrecisionPoint mean;
};

// How far apart the two positions of one resection may lie: a few centimetres of pointing and
// distance error, or a twentieth of the distance between the known points, whichever is more.
inline constexpr double kSightAgreementMetres = 0.1;
inline constexpr double kSightAgreementShare = 0.05;

// Positions the instrument from readings to two known points by intersecting the two horizontal
// distances. The angle turned clockwise from the first sight to the second says on which side of
// the line between the points the instrument stands (below half a turn: on the right going from
// the first point to the second), so the points may be taken in either order. The heights come
// from each known point's z (already raised by its target height) less the instrument height.
// With SightsDisagree both positions are filled in (for the message), the mean is not.
TwoDistanceResult IntersectTwoDistances(const CPrecisionPoint& first, const CPrecisionPoint& second,
                                        const PolarReading& toFirst, const PolarReading& toSecond,
                                        double instrumentHeight);

// The refusal of a SightsDisagree result: how far apart the two positions lie, and each of them
// named after the point it was worked from ("Vertex 1", "Station 7").
std::string DisagreeingSightsMessage(const TwoDistanceResult& result, const std::string& firstName,
                                     const std::string& secondName);

// The angle turned clockwise from one circle reading to another, in [0, 2pi).
double AngleBetweenReadings(double fromReading, double toReading);

struct AngleMean {
  bool ok = false;
  double radians = 0.0;
};

// Mean of a set of angles that may straddle the 0/2pi seam: each is taken within pi of the first
// before averaging. Refused for an empty set or a value that is not finite.
AngleMean AverageRoundAngles(const std::vector<double>& angles);

// The accepted rounds of a traverse observation, one entry per round and face; two distances per
// round (face left, face right).
struct TraverseRounds {
  std::vector<double> leftAngles;
  std::vector<double> leftVerticals;
  std::vector<double> rightAngles;
  std::vector<double> rightVerticals;
  std::vector<double> distances;
};

struct TraverseResult {
  bool ok = false;
  double bearing = 0.0;       // radians from north, reference bearing applied
  double vertical = 0.0;      // face-left zenith angle, both faces meaned
  double meanDistance = 0.0;  // mean slope distance
  PlanOffsetResult offset;    // from the instrument to the target on the new station
};

// Averages the rounds of both faces into one sighting of the new station and turns it into the
// plan offset from the instrument.
TraverseResult AverageTraverseRounds(const TraverseRounds& rounds, double referenceBearing, double instrumentOffset,
                                     double targetHeight);
