#include "instruments//LeicaProtocols.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "model/Geometry.h"
#include "platform/core/Prompt.h"

namespace {

constexpr char kGsiNoDistance[] = "31..00+00000000";
constexpr char kDistoNoDistance[] = "31..00+0000000000000000";
constexpr char kGsiReadStored[] = "GET/I/WI31/WI21/WI22";
constexpr char kGsiMeasure[] = "GET/M/WI31/WI21/WI22";
constexpr char kGsiAcknowledge[] = "SET/160/0";
constexpr char kGeoComMeasure[] = "%R1Q,17017:";
constexpr char kGeoComAccepted[] = "%R1P,0,0:";
constexpr int kTries = 5;

double DegreesToRadians(double degrees) {
  return degrees / 180.0 * kPi;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string TrimRight(std::string text) {
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  return text;
}

// The last `count` characters, or all of a shorter text.
std::string Last(const std::string& text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return std::string_view(text).substr(0, prefix.size()) == prefix;
}

bool IsAcknowledgement(const std::string& reply) {
  return !reply.empty() && reply[0] == '?';
}

// The integer at the start of the text (after blanks, with an optional sign); 0 when there is
// none. Garbage from the line stops the reading instead of failing it, as for typed numbers.
long long ReadInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > 100000000000000000LL) break;  // far beyond any word's digits; no overflow
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// The number at the start of the text ('.' as the decimal point whatever the locale). False when
// the text does not start with a finite number.
bool ReadNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return false;
  double parsed = 0.0;
  const char* first = text.data() + i;
  auto [end, error] = std::from_chars(first, text.data() + text.size(), parsed, std::chars_format::general);
  if (error != std::errc() || end == first || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

double NumberOrZero(std::string_view text) {
  double value = 0.0;
  return ReadNumber(text, value) ? value : 0.0;
}

bool IsAngleError(double angle) {
  return angle == kGsiAngleError;
}

// The acknowledgement GeoCOM wants after a measurement; not-connected message after five
// refusals.
bool GeoComFollowUp(TotalStationLink& link) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (StartsWith(link.SendCommand(std::string(kGeoComMeasure) + "5"), kGeoComAccepted)) return true;
  }
  ShowMessage(kInstrumentNotConnectedMessage);
  return false;
}

std::string FormatFixed4(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

// ---- GSI ----

double ParseGsiAngleWord(const std::string& reply) {
  if (reply.empty()) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return kGsiAngleError;
  }
  // An instrument set to 16-digit words marks the start of a block with '*'; the word itself
  // is laid out as an 8-digit one, with longer digits.
  const std::string word = reply[0] == '*' ? reply.substr(1) : reply;
  const char unit = word.size() >= 6 ? word[5] : '\0';
  if (unit == '3') {
    const std::string digits = Last(TrimRight(word), 8);
    return DegreesToRadians(static_cast<double>(ReadInteger(digits)) / 100000.0);
  }
  if (unit == '4') {
    const std::string digits = Last(TrimRight(word), 8);
    const std::string_view view(digits);
    const auto degrees = static_cast<double>(ReadInteger(view.substr(0, 3)));
    const auto minutes = static_cast<double>(ReadInteger(view.substr(std::min<std::size_t>(3, view.size()), 2)));
    const auto tenths = static_cast<double>(ReadInteger(view.substr(std::min<std::size_t>(5, view.size()), 3)));
    return DegreesToRadians(degrees + (minutes + tenths / 600.0) / 60.0);
  }
  ShowMessage(kInstrumentNotReadyMessage);
  return kGsiAngleError;
}

GsiReplyWords SplitGsiReply(const std::string& reply) {
  GsiReplyWords words;
  const std::size_t first = reply.find(' ');
  if (first == std::string::npos) {
    words.distance = reply;
    words.vertical = reply;
    return words;
  }
  words.distance = reply.substr(0, first);
  const std::size_t second = reply.find(' ', first + 1);
  if (second == std::string::npos) {
    words.horizontal = reply.substr(first + 1);
    words.vertical = reply;
  } else {
    words.horizontal = reply.substr(first + 1, second - first);
    words.vertical = reply.substr(second + 1);
  }
  return words;
}

int ReadGsiAngles(TotalStationLink& link, double& hz, double& v) {
  const std::string reply = TrimRight(link.SendCommand("GET/I/WI21/WI22"));
  if (reply.find('@') != std::string::npos || reply == kPortOpenError) return 0;
  const GsiReplyWords words = SplitGsiReply(reply);
  const double horizontal = ParseGsiAngleWord(words.distance);  // the first word
  if (IsAngleError(horizontal)) return 0;
  const double vertical = ParseGsiAngleWord(words.vertical);
  if (IsAngleError(vertical)) return 0;
  hz = horizontal;
  v = vertical;
  return 1;
}

int ReadGsiPoint(TotalStationLink& link, double& hz, double& v, double& d) {
  std::string reply = TrimRight(link.SendCommand(kGsiReadStored));
  if (StartsWith(reply, kGsiNoDistance)) reply = TrimRight(link.SendCommand(kGsiMeasure));
  if (reply == kPortOpenError) return 0;
  const GsiReplyWords words = SplitGsiReply(reply);
  const std::string distanceDigits = Last(words.distance, 8);

  bool acknowledged = false;
  for (int attempt = 0; attempt < kTries && !acknowledged; ++attempt) {
    acknowledged = IsAcknowledgement(link.SendCommand(kGsiAcknowledge));
  }
  if (!acknowledged) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return 0;
  }
  const double horizontal = ParseGsiAngleWord(words.horizontal);
  if (IsAngleError(horizontal)) return 0;
  const double vertical = ParseGsiAngleWord(words.vertical);
  if (IsAngleError(vertical)) return 0;
  const double distance = static_cast<double>(ReadInteger(distanceDigits)) / 1000.0;
  if (!(distance > 0.0)) {
    // No distance word, or one that holds nothing: not a measurement.
    ShowMessage(kInstrumentNotConnectedMessage);
    return 0;
  }
  hz = horizontal;
  v = vertical;
  d = distance;
  return 1;
}

GsiMeasureResult MeasureGsiPoint(TotalStationLink& link, double instrumentOffset, double& hz, double& v, double& d) {
  std::string reply = TrimRight(link.SendCommand(kGsiReadStored));
  if (reply == kPortOpenError) return GsiMeasureResult::portError;
  if (StartsWith(reply, kGsiNoDistance)) {
    reply = TrimRight(link.SendCommand(kGsiMeasure));
    if (reply == kPortOpenError) return GsiMeasureResult::portError;
  }
  const GsiReplyWords words = SplitGsiReply(reply);
  const double distance = static_cast<double>(ReadInteger(Last(words.distance, 8))) / 1000.0;
  link.SendCommand(kGsiAcknowledge);
  const bool instrumentError = reply.empty() || reply[0] == '@';

  const double horizontal = ParseGsiAngleWord(words.horizontal);
  if (IsAngleError(horizontal)) return GsiMeasureResult::failed;
  const double vertical = ParseGsiAngleWord(words.vertical);
  // The error value is tested before the offset correction, which could pull it below any
  // threshold.
  if (IsAngleError(vertical)) return GsiMeasureResult::failed;
  if (instrumentError || !(distance > 0.0) || !std::isfinite(instrumentOffset)) return GsiMeasureResult::failed;
  const double corrected = vertical - std::atan(instrumentOffset / distance);
  if (!std::isfinite(corrected)) return GsiMeasureResult::failed;
  hz = horizontal;
  v = corrected;
  d = distance;
  return GsiMeasureResult::measured;
}

// ---- GeoCOM ----

void SplitInstrumentReply(const std::string& reply, int& count, std::vector<std::string>& pieces) {
  count = 0;
  pieces.clear();
  std::string rest = reply;
  for (std::size_t comma = rest.find(','); comma != std::string::npos && comma >= 1; comma = rest.find(',')) {
    pieces.push_back(rest.substr(0, comma));
    ++count;
    rest.erase(0, comma + 1);
  }
  if (!rest.empty()) pieces.push_back(rest);
}

int ReadGeoComAngles(TotalStationLink& link, double& hz, double& v) {
  int count = 0;
  std::vector<std::string> pieces;
  SplitInstrumentReply(link.SendCommand(std::string(kGeoComMeasure) + "1"), count, pieces);
  if (count <= 4) return 0;
  const std::string horizontalText = pieces[3];
  const std::string verticalText = pieces[4];
  if (!GeoComFollowUp(link)) return 0;
  double horizontal = 0.0;
  double vertical = 0.0;
  if (!ReadNumber(horizontalText, horizontal) || !ReadNumber(verticalText, vertical)) return 0;
  hz = horizontal;
  v = vertical;
  return 1;
}

int ReadGeoComPoint(TotalStationLink& link, double& hz, double& v, double& d) {
  const std::string reply = link.SendCommand(std::string(kGeoComMeasure) + "1");
  if (reply == kPortOpenError || reply.empty()) return 0;
  int count = 0;
  std::vector<std::string> pieces;
  SplitInstrumentReply(reply, count, pieces);
  double distance = d;
  if (count > 4 && pieces.size() > 5) distance = NumberOrZero(pieces[5]);
  if (!(distance >= 0.001)) {
    // Nothing measured yet: measure now.
    SplitInstrumentReply(link.SendCommand(std::string(kGeoComMeasure) + "2"), count, pieces);
    if (count <= 5) return 0;
    distance = NumberOrZero(pieces[5]);
  }
  if (pieces.size() < 5) return 0;
  const std::string horizontalText = pieces[3];
  const std::string verticalText = pieces[4];
  if (!GeoComFollowUp(link)) return 0;
  double horizontal = 0.0;
  double vertical = 0.0;
  if (!ReadNumber(horizontalText, horizontal) || !ReadNumber(verticalText, vertical)) return 0;
  if (!(distance > 0.0) || !std::isfinite(distance)) return 0;
  hz = horizontal;
  v = vertical;
  d = distance;
  return 1;
}

// ---- 3D Disto ----

void TurnOn3DDisto(TotalStationLink& link, int& flag) {
  link.SendCommand("b");
  const std::string reply = link.SendCommand("a");
  if (reply.empty()) return;
  if (IsAcknowledgement(reply)) {
    flag = 1;
  } else {
    ShowMessage(kInstrumentNotReadyMessage);
    flag = 0;
  }
}

int Read3DDistoPoint(TotalStationLink& link, int flag, double& hz, double& v, double& d) {
  if (!flag) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return 0;
  }
  std::string reply = TrimRight(link.SendCommand(kGsiMeasure));
  if (StartsWith(reply, kDistoNoDistance)) reply = TrimRight(link.SendCommand(kGsiMeasure));
  if (reply == kPortOpenError) return 0;
  const GsiReplyWords words = SplitGsiReply(reply);
  const double distance = NumberOrZero(Last(words.distance, 16)) / 1000.0;

  // A horizontal word too short to hold sign and value is no reading (the angle would stay at
  // whatever the caller had).
  if (words.horizontal.size() <= 17) return 0;
  const std::string horizontalWord = TrimRight(words.horizontal);
  if (horizontalWord.size() < 17) return 0;
  double degrees = static_cast<double>(ReadInteger(Last(horizontalWord, 8))) / 100000.0;
  if (horizontalWord[horizontalWord.size() - 17] == '-') degrees = 360.0 - degrees;

  const double vertical = ParseGsiAngleWord(words.vertical);
  if (IsAngleError(vertical)) return 0;
  if (!(distance > 0.0)) return 0;
  hz = DegreesToRadians(degrees);
  v = vertical;
  d = distance;
  return 1;
}

int PointInstrumentAt(TotalStationLink& link, int flag, double horizontalDegrees, double verticalDegrees) {
  if (!flag) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return 0;
  }
  // A position that is no number must not reach the motors.
  if (!std::isfinite(horizontalDegrees) || !std::isfinite(verticalDegrees)) return 0;
  std::string reply = link.SendCommand("CONF/0040/0001");
  if (!reply.empty() && !IsAcknowledgement(reply)) {
    ShowMessage(kAngleUnitRefusedMessage);
    return 0;
  }
  reply = link.SendCommand("POSIT/A/" + FormatFixed4(horizontalDegrees) + "/" + FormatFixed4(verticalDegrees));
  if (!reply.empty() && !IsAcknowledgement(reply)) {
    ShowMessage(kInstrumentNotReadyMessage);
    return 0;
  }
  return 1;
}
