#pragma once
// The keyed Trimble dialects: "TRIMBLE 5600 Series" and "TRIMBLE S6 Series" (keys "SD=", "HA=",
// "VA=", requests "RGN" and "TG") and "TRIMBLE TS300 Series" (keys "SD", "Hz", "V1", requests
// "FMS" and "FMW"). Plain functions over a link; angles come back in radians (V from the zenith),
// distances in metres. Each exchange returns 1 on success and writes its outputs only then. A
// missing key, a value that is not a number, a distance of 0 or less or an angle that is not
// finite is a failed reading.

#include <string>

#include "instruments/InstrumentReadMessages.h"
#include "instruments/TotalStationLink.h"

// The value of a key: the key counts only when its first occurrence is not the reply's first
// character; the number is read from `valueOffset` characters after the key's start up to the
// first character that does not belong to it. False when the key or the number is missing.
bool FindTrimbleValue(const std::string& reply, const std::string& key, std::size_t valueOffset, double& value);

// Whether the reply holds the key by the rule above.
bool HasTrimbleKey(const std::string& reply, const std::string& key);

// 5600 / S6: the angles of "RGN".
int ReadTrimbleAngles(TotalStationLink& link, double& hz, double& v);
// 5600 / S6: "RGN"; when it carries no distance, "TG" and up to ten polls of "RGN" (the waits go
// through DevicePause).
int ReadTrimblePoint(TotalStationLink& link, double& hz, double& v, double& d);

// TS300: the angles of "FMW"; silent on failure.
int ReadTs300Angles(TotalStationLink& link, double& hz, double& v);
// TS300: the reading of "FMS"; a failure shows "Error Reading From Instrument".
int ReadTs300Point(TotalStationLink& link, double& hz, double& v, double& d);
