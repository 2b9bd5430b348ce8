#pragma once
// Packed degrees-minutes-seconds angles as the instruments send and take them: dd.mmss, whole
// degrees, then two digits of minutes and two of seconds after the point (123°45'30" is
// 123.4530). The conversions are the model's (DecimalToDms, DmsToDegrees); here the forms the
// instrument commands write.

#include <string>

#include "model/Geometry.h"

// A packed value as the seven digits DDDMMSS of the instrument commands: the degrees padded
// with '0' to three digits, then the four digits of minutes and seconds. Degrees of 1000 and
// more give more digits; a value that is not finite gives "0000000".
std::string FormatNumber(double packed);

// `value` written like printf's "%-<width>.<decimals>f" ('.' whatever the locale): fixed
// notation, left-justified, blank-padded on the right to `width`.
std::string FormatFixedLeft(double value, int width, int decimals);

// A packed dd.mmss angle in radians. False for a value that is not finite or whose minutes or
// seconds are 60 or more: no instrument writes those, so the value was garbled on its way.
bool PackedDmsToRadians(double packed, double& radians);
