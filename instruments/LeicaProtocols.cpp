#include "instruments//LeicaProtocols.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "model/Geometry.h"
#include "platform/core/Prompt.h"

namespace {

constexpr char kDistoNoDistance[] = "31..00+0000000000000000";
// The word layout: index (2), information (4, the last the unit), sign (1), value (8 or 16).
constexpr std::size_t kGsiHeader = 7;
constexpr std::size_t kGsi8Length = kGsiHeader + 8;
constexpr std::size_t kGsi16Length = kGsiHeader + 16;
constexpr char kDistanceIndex[] = "31";
constexpr char kHorizontalIndex[] = "21";
constexpr char kVerticalIndex[] = "22";
constexpr double kFootMetres = 0.3048;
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

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A word split by the GSI layout: the first word of a 16-digit block begins with '*', trailing
// blanks are no part of it. False when its length, information characters, sign or value digits
// are not what an instrument sends, or its index is not the one asked for.
struct GsiWordParts {
  char unit = '\0';
  bool negative = false;
  std::string digits;  // 8 or 16
};
bool SplitGsiWord(const std::string& text, std::string_view index, GsiWordParts& parts) {
  std::string word = TrimRight(text);
  if (!word.empty() && word[0] == '*') word.erase(0, 1);
  if (word.size() != kGsi8Length && word.size() != kGsi16Length) return false;
  if (!IsDigit(word[0]) || !IsDigit(word[1])) return false;
  if (!index.empty() && std::string_view(word).substr(0, 2) != index) return false;
  for (std::size_t i = 2; i < 6; ++i) {
    if (!IsDigit(word[i]) && word[i] != '.') return false;
  }
  if (word[6] != '+' && word[6] != '-') return false;
  if (!std::all_of(word.begin() + kGsiHeader, word.end(), IsDigit)) return false;
  parts.unit = word[5];
  parts.negative = word[6] == '-';
  parts.digits = word.substr(kGsiHeader);
  return true;
}

// The value digits as an integer (at most 16 digits: no overflow).
long long DigitsValue(std::string_view digits) {
  long long value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Metres per last digit of a distance word, by its unit; 0 for a unit that is no length.
double DistanceStep(char unit) {
  switch (unit) {
    case '0':
      return 0.001;
    case '1':
      return kFootMetres / 1000.0;
    case '6':
      return 0.0001;
    case '7':
      return kFootMetres / 10000.0;
    case '8':
      return 0.00001;
    default:
      return 0.0;
  }
}

enum class GsiDistance { read, none, unreadable, malformed };

// The slope distance of a distance word, in metres, whatever length unit the instrument is set
// to. `none`: the word holds no measurement (all zeros).
GsiDistance DecodeGsiDistance(const std::string& word, double& metres) {
  GsiWordParts parts;
  if (!SplitGsiWord(word, kDistanceIndex, parts) || parts.negative) return GsiDistance::malformed;
  const double step = DistanceStep(parts.unit);
  if (step == 0.0) return GsiDistance::unreadable;
  const long long value = DigitsValue(parts.digits);
  if (value == 0) return GsiDistance::none;
  metres = static_cast<double>(value) * step;
  return GsiDistance::read;
}

// A reply whose distance word holds no measurement yet, in 8 or 16 digits and any length unit.
bool HoldsNoDistanceYet(const std::string& reply) {
  double metres = 0.0;
  return DecodeGsiDistance(reply.substr(0, reply.find(' ')), metres) == GsiDistance::none;
}

// The distance of a reply's distance word, or the box that says why there is none: a unit that
// is no length unit gets the set-up message, anything else the not-connected one.
bool ReadGsiDistance(const std::string& word, double& metres) {
  switch (DecodeGsiDistance(word, metres)) {
    case GsiDistance::read:
      return true;
    case GsiDistance::unreadable:
      ShowMessage(kInstrumentNotReadyMessage);
      return false;
    case GsiDistance::none:
    case GsiDistance::malformed:
      break;
  }
  ShowMessage(kInstrumentNotConnectedMessage);
  return false;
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

double ParseGsiAngleWord(const std::string& reply, std::string_view index) {
  if (reply.empty()) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return kGsiAngleError;
  }
  // An instrument set to 16-digit words marks the start of a block with '*'; the word itself
  // is laid out as an 8-digit one, with longer digits.
  const std::string word = reply[0] == '*' ? reply.substr(1) : reply;
  const char unit = word.size() >= 6 ? word[5] : '\0';
  if (unit != '3' && unit != '4') {
    ShowMessage(kInstrumentNotReadyMessage);
    return kGsiAngleError;
  }
  // A word cut short, run into the next one, or garbled on the line is no angle; nor is a
  // 16-digit value beyond the eight digits an angle fills.
  GsiWordParts parts;
  if (!SplitGsiWord(reply, index, parts) ||
      !std::all_of(parts.digits.begin(), parts.digits.end() - 8, [](char c) { return c == '0'; })) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return kGsiAngleError;
  }
  const std::string_view digits = std::string_view(parts.digits).substr(parts.digits.size() - 8);
  if (unit == '3') return DegreesToRadians(static_cast<double>(DigitsValue(digits)) / 100000.0);
  const auto degrees = static_cast<double>(DigitsValue(digits.substr(0, 3)));
  const auto minutes = static_cast<double>(DigitsValue(digits.substr(3, 2)));
  const auto tenths = static_cast<double>(DigitsValue(digits.substr(5, 3)));
  // No instrument writes 60 minutes or 60 seconds: the word was garbled.
  if (minutes >= 60.0 || tenths >= 600.0) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return kGsiAngleError;
  }
  return DegreesToRadians(degrees + (minutes + tenths / 600.0) / 60.0);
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

int ReadGsiAngles(TotalStationLink& link, double& hz, double& v, bool* messageShown) {
  if (messageShown != nullptr) *messageShown = false;
  const std::string reply = TrimRight(link.SendCommand("GET/I/WI21/WI22"));
  if (reply.find('@') != std::string::npos || reply == kPortOpenError) return 0;
  if (messageShown != nullptr) *messageShown = true;  // every failure from here on says why
  // Two words: the horizontal angle, then all that follows the first blank, which must be the
  // vertical angle alone.
  const std::size_t blank = reply.find(' ');
  const std::string first = reply.substr(0, blank);
  const std::string second = blank == std::string::npos ? std::string() : reply.substr(blank + 1);
  const double horizontal = ParseGsiAngleWord(first, kHorizontalIndex);
  if (IsAngleError(horizontal)) return 0;
  const double vertical = ParseGsiAngleWord(second, kVerticalIndex);
  if (IsAngleError(vertical)) return 0;
  if (messageShown != nullptr) *messageShown = false;
  hz = horizontal;
  v = vertical;
  return 1;
}

int ReadGsiPoint(TotalStationLink& link, double& hz, double& v, double& d) {
  std::string reply = TrimRight(link.SendCommand(kGsiReadStored));
  if (HoldsNoDistanceYet(reply)) reply = TrimRight(link.SendCommand(kGsiMeasure));
  if (reply == kPortOpenError) return 0;
  const GsiReplyWords words = SplitGsiReply(reply);

  bool acknowledged = false;
  for (int attempt = 0; attempt < kTries && !acknowledged; ++attempt) {
    acknowledged = IsAcknowledgement(link.SendCommand(kGsiAcknowledge));
  }
  if (!acknowledged) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return 0;
  }
  const double horizontal = ParseGsiAngleWord(words.horizontal, kHorizontalIndex);
  if (IsAngleError(horizontal)) return 0;
  const double vertical = ParseGsiAngleWord(words.vertical, kVerticalIndex);
  if (IsAngleError(vertical)) return 0;
  double distance = 0.0;
  if (!ReadGsiDistance(words.distance, distance)) return 0;
  hz = horizontal;
  v = vertical;
  d = distance;
  return 1;
}

GsiMeasureResult MeasureGsiPoint(TotalStationLink& link, double instrumentOffset, double& hz, double& v, double& d) {
  std::string reply = TrimRight(link.SendCommand(kGsiReadStored));
  if (reply == kPortOpenError) return GsiMeasureResult::portError;
  if (HoldsNoDistanceYet(reply)) {
    reply = TrimRight(link.SendCommand(kGsiMeasure));
    if (reply == kPortOpenError) return GsiMeasureResult::portError;
  }
  const GsiReplyWords words = SplitGsiReply(reply);
  link.SendCommand(kGsiAcknowledge);
  // An instrument error or no answer: the caller says the instrument is not ready.
  if (reply.empty() || reply[0] == '@') return GsiMeasureResult::failed;

  const double horizontal = ParseGsiAngleWord(words.horizontal, kHorizontalIndex);
  if (IsAngleError(horizontal)) return GsiMeasureResult::reported;
  const double vertical = ParseGsiAngleWord(words.vertical, kVerticalIndex);
  if (IsAngleError(vertical)) return GsiMeasureResult::reported;
  double distance = 0.0;
  switch (DecodeGsiDistance(words.distance, distance)) {
    case GsiDistance::read:
      break;
    case GsiDistance::none:
      // Measured nothing even on request: no zero-length point.
      return GsiMeasureResult::failed;
    case GsiDistance::unreadable:
      ShowMessage(kInstrumentNotReadyMessage);
      return GsiMeasureResult::reported;
    case GsiDistance::malformed:
      ShowMessage(kInstrumentNotConnectedMessage);
      return GsiMeasureResult::reported;
  }
  if (!std::isfinite(instrumentOffset)) return GsiMeasureResult::failed;
  // The error value is tested before the offset correction, which could pull it below any
  // threshold.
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

  const double vertical = ParseGsiAngleWord(words.vertical, kVerticalIndex);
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
