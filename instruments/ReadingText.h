#pragma once
// Small text helpers shared by the fixed-layout and keyed total-station dialects: numbers read
// with '.' as the decimal point whatever the locale, substrings that never run past the text,
// and packed dd.mmss angles turned into radians. Header-only so the dialects stay plain C++.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "instruments//PackedAngles.h"
#include "model/Geometry.h"

namespace reading_text {

// Characters [first, first + count) counted from 0, cut to what the text holds.
inline std::string_view Clamped(std::string_view text, std::size_t first, std::size_t count) {
  if (first >= text.size()) return {};
  return text.substr(first, count);
}

// The finite number at the start of the text, after blanks and an optional sign, up to the first
// character that does not belong to it. False when the text does not start with one; "inf" and
// "nan" are not numbers here.
inline bool ReadLeadingNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return false;
  double parsed = 0.0;
  const char* first = text.data() + i;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), parsed, std::chars_format::fixed);
  if (error != std::errc() || end == first || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

// A packed dd.mmss text to radians; false when the text holds no finite number or an angle no
// instrument writes (PackedDmsToRadians).
inline bool ReadPackedDmsRadians(std::string_view text, double& radians) {
  double dms = 0.0;
  return ReadLeadingNumber(text, dms) && PackedDmsToRadians(dms, radians);
}

}  // namespace reading_text
