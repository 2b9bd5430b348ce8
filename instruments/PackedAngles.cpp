/*
 * Writes packed angles as instrument command text and checks received ones before turning them
 * into radians. FormatNumber takes its digits from FormatFixedLeft and strips the padding again;
 * PackedDmsToRadians leaves the conversion itself to DmsToDegrees.
 */
#include "instruments/PackedAngles.h"

#include <charconv>
#include <cmath>

std::string FormatFixedLeft(double value, int width, int decimals) {
  // 400 characters hold any finite double in fixed notation with a few decimals.
  char buffer[400];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) text.append(width - text.size(), ' ');
  return text;
}

// 5.0730 is written "5.0730", split at the point and padded to "0050730".
std::string FormatNumber(double packed) {
  if (!std::isfinite(packed)) return "0000000";
  std::string text = FormatFixedLeft(packed, 8, 4);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return "0000000";
  std::string degrees = text.substr(0, point);
  std::string minutesSeconds = text.substr(point + 1, 4);
  if (degrees.size() < 3) degrees.insert(0, 3 - degrees.size(), '0');
  return degrees + minutesSeconds;
}

bool PackedDmsToRadians(double packed, double& radians) {
  if (!std::isfinite(packed)) return false;
  // Split as DmsToDegrees splits, so that what passes here reads there as written.
  const double dms = std::fabs(packed);
  // 123.4530 splits into 123, 45 and 30. The small additions keep a value stored just below a
  // whole number, such as 29.99999 seconds, from being cut to 29.
  const double degrees = std::trunc(dms + 1e-7);
  const double minutesPart = 100.0 * dms - 100.0 * degrees;
  const double minutes = std::trunc(minutesPart + 1e-5);
  const double seconds = std::trunc(100.0 * minutesPart - 100.0 * minutes + 1e-4);
  // 12.6000 is refused here for its 60 minutes, with the output left untouched.
  if (minutes >= 60.0 || seconds >= 60.0) return false;
  const double result = DmsToDegrees(packed) / 180.0 * kPi;
  if (!std::isfinite(result)) return false;
  radians = result;
  return true;
}
