/*
 * Turns a reading into editable text and back. The constructor formats the angles as packed
 * degrees, minutes and seconds; OnOK parses each field, checks its range and converts the angles
 * to decimal degrees. The caller's reading is written only after all three fields have passed.
 */
#include "instruments/ManualInputForm.h"

#include <charconv>
#include <cmath>

#include "model/Geometry.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

std::string Shown(double value) {
  return FormatC("%.15g", value);
}

// The whole trimmed text as one finite number.
bool ParseNumber(const std::string& text, double& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  const char* first = t.data();
  // from_chars refuses a leading plus, so it is stepped over here.
  if (*first == '+') ++first;
  const char* last = t.data() + t.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  // Text left over after the number, as in 12,5 or 12m, fails, and so do inf and nan, which
  // from_chars accepts.
  return ec == std::errc() && end == last && std::isfinite(value);
}

bool ReadField(const std::string& text, const char* label, double maximum, double& value) {
  if (ParseNumber(text, value) && value >= 0.0 && value <= maximum) return true;
  ShowMessage(FormatC("Please enter a %s between 0 and %g.", label, maximum));
  return false;
}

}  // namespace

ManualInputForm::ManualInputForm(const ManualReading& reading)
    : m_bHorizontalEnabled(reading.horizontalEnabled),
      m_bVerticalEnabled(reading.verticalEnabled),
      m_bDistanceEnabled(reading.distanceEnabled),
      m_strHorizontal(Shown(DecimalToDms(reading.horizontal))),
      m_strVertical(Shown(DecimalToDms(reading.vertical))),
      m_strDistance(Shown(reading.distance)) {}

bool ManualInputForm::OnOK(ManualReading& reading) const {
  double horizontal = 0.0;
  double distance = 0.0;
  double vertical = 0.0;
  if (!ReadField(m_strHorizontal, "Horizontal Angle", kMaxAngle, horizontal)) return false;
  if (!ReadField(m_strDistance, "Slope Distance", kMaxDistance, distance)) return false;
  if (!ReadField(m_strVertical, "Vertical Angle", kMaxAngle, vertical)) return false;
  // The limit was checked on the packed value; 123.4530 becomes 123 + 45/60 + 30/3600, about
  // 123.7583.
  reading.horizontal = DmsToDegrees(horizontal);
  reading.vertical = DmsToDegrees(vertical);
  reading.distance = distance;
  return true;
}
