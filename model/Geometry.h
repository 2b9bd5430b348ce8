#pragma once
// Angle helpers and the fixed values the plan model shares.

#include <numbers>

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kRadToDeg = 57.29577951308232;
// The value the arc tangent gives due west inside its dead zone; callers rely on it as stored.
inline constexpr double kDeadZoneWest = 3.14159265359;

// Unset values.
inline constexpr double kUnsetLength = -999.0;
inline constexpr double kUnsetHeight = -277.834;
inline constexpr double kUnsetCoordinate = -27777777777.0;
inline constexpr int kUnsetIndex = -277;
// Start values of extent and nearest-object searches.
inline constexpr double kExtentStart = 99999999999.0;
inline constexpr double kNearestStart = 999999999.0;

// Arc tangent with a dead zone: for |dy| < 1e-5 it gives 0 when dx > -1e-5 and
// 3.14159265359 otherwise, else atan2(dy, dx).
double SafeAtan2(double dy, double dx);

// Sine and cosine of an angle in degrees, exact at multiples of 45.
double SinDegrees(double degrees);
double CosDegrees(double degrees);

// The bearing from (x1, y1) to (x2, y2) in degrees clockwise from north, in [0, 360).
double BearingDegrees(double x1, double y1, double x2, double y2);
// The distance between two points of the plan, heights left out.
double PlanDistance(double x1, double y1, double x2, double y2);

// Decimal degrees as dd.mmss, the packed form typed by users and sent by instruments: whole
// degrees, then minutes and whole seconds as the fraction (seconds are cut, not rounded); 60
// seconds (within 0.00001) carry into the minutes and 60 minutes into the degrees. A negative
// angle is the negative of its magnitude's value; a value that is not finite comes back as it is.
double DecimalToDms(double degrees);
// An angle as dd.mmss (or dd.mmssff, hundredths of seconds) in decimal degrees; a negative value
// is the negative of its magnitude's angle; a value that is not finite comes back as it is.
double DmsToDegrees(double dms);

// True when the value is a finite number.
bool IsFiniteValue(double v);
