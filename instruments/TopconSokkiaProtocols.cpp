#include "instruments//TopconSokkiaProtocols.h"

#include <cmath>
#include <string_view>

#include "instruments/ReadingText.h"
#include "model/Geometry.h"
#include "platform/core/Prompt.h"

using reading_text::Clamped;
using reading_text::ReadLeadingNumber;
using reading_text::ReadPackedDmsRadians;

namespace {

// Without an ETX after this many further reads the instrument is taken to have nothing to say.
constexpr int kFurtherReads = 2;

// An angle split into a degrees field and a minutes-seconds field, at 0-based positions.
bool ReadSplitAngle(std::string_view reply, std::size_t degreesAt, std::size_t degreesCount, std::size_t restAt,
                    std::size_t restCount, double& radians) {
  const std::string packed =
      std::string(Clamped(reply, degreesAt, degreesCount)) + "." + std::string(Clamped(reply, restAt, restCount));
  // Garbage inside a field fails the reading rather than being cut off where a number ends:
  // "12" + "." + "-5" would otherwise read as 12.
  for (const char c : Clamped(reply, degreesAt, degreesCount)) {
    if (!((c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-')) return false;
  }
  for (const char c : Clamped(reply, restAt, restCount)) {
    if (c < '0' || c > '9') return false;
  }
  return ReadPackedDmsRadians(packed, radians);
}

// Millimetres at the start of the field to metres; only a positive, finite distance is a reading.
bool ReadMillimetres(std::string_view field, double& metres) {
  double millimetres = 0.0;
  if (!ReadLeadingNumber(field, millimetres)) return false;
  const double result = millimetres / 1000.0;
  if (!(result > 0.0) || !std::isfinite(result)) return false;
  metres = result;
  return true;
}

// Sends a framed command and says whether the instrument acknowledged it; the port error is
// reported apart so that no further command goes to a port that cannot open.
enum class Acknowledgement { ack, other, portError };
Acknowledgement SendFramed(InstrumentReplyLink& link, const std::string& text) {
  const std::string reply = link.SendCommand(MakeTopconCommand(text));
  if (reply == kPortOpenError) return Acknowledgement::portError;
  return reply == TopconAckFrame() ? Acknowledgement::ack : Acknowledgement::other;
}

// The two framed commands that start a Topcon reading: a wrong answer to the first only warns,
// to the second it ends the reading.
bool StartTopconReading(InstrumentReplyLink& link, const std::string& mode) {
  const Acknowledgement first = SendFramed(link, mode);
  if (first == Acknowledgement::portError) return false;
  if (first == Acknowledgement::other) ShowMessage(kNoReplyCheckModeMessage);
  const Acknowledgement second = SendFramed(link, "C");
  if (second == Acknowledgement::portError) return false;
  if (second == Acknowledgement::other) {
    ShowMessage(kNoReplyCheckModeMessage);
    return false;
  }
  return true;
}

}  // namespace

std::string MakeBlockCheck(const std::string& text) {
  int check = 0;
  for (const char c : text) check ^= static_cast<signed char>(c);
  const std::string padded = "000" + std::to_string(check);
  return padded.substr(padded.size() - 3);
}

std::string MakeTopconCommand(const std::string& text) {
  return text + MakeBlockCheck(text) + kEtx;
}

std::string TopconAckFrame() {
  return std::string{kAck} + "006" + kEtx + "\r\n";
}

bool ParseTopconPointReply(const std::string& reply, double& hz, double& v, double& d) {
  if (reply.size() < kTopconPointReplyLength) return false;
  double distance = 0.0;
  double vertical = 0.0;
  double horizontal = 0.0;
  if (!ReadMillimetres(Clamped(reply, 2, 8), distance)) return false;
  if (!ReadSplitAngle(reply, 11, 3, 14, 4, vertical)) return false;
  if (!ReadSplitAngle(reply, 19, 3, 22, 4, horizontal)) return false;
  hz = horizontal;
  v = vertical;
  d = distance;
  return true;
}

bool ParseTopconAngleReply(const std::string& reply, double& hz, double& v) {
  if (reply.size() < kTopconAngleReplyLength) return false;
  double vertical = 0.0;
  double horizontal = 0.0;
  if (!ReadSplitAngle(reply, 1, 3, 4, 4, vertical)) return false;
  if (!ReadSplitAngle(reply, 9, 3, 12, 4, horizontal)) return false;
  hz = horizontal;
  v = vertical;
  return true;
}

bool ParseSokkiaReply(const std::string& reply, bool needDistance, double& hz, double& v, double& d) {
  if (reply.size() < kSokkiaReplyLength) return false;
  double distance = 0.0;
  double vertical = 0.0;
  double horizontal = 0.0;
  if (needDistance && !ReadMillimetres(Clamped(reply, 0, 7), distance)) return false;
  if (!ReadSplitAngle(reply, 8, 3, 11, 4, vertical)) return false;
  if (!ReadSplitAngle(reply, 16, 3, 19, 4, horizontal)) return false;
  hz = horizontal;
  v = vertical;
  if (needDistance) d = distance;
  return true;
}

int ReadTopconPoint(InstrumentReplyLink& link, double& hz, double& v, double& d) {
  if (!StartTopconReading(link, "Z34")) return 0;
  std::string reply = link.ReadInstrumentReply();
  for (int read = 0; reply.find(kEtx) == std::string::npos && read < kFurtherReads; ++read) {
    if (reply == kPortOpenError) return 0;
    reply += link.ReadInstrumentReply();
  }
  if (reply.find(kEtx) == std::string::npos) {
    ShowMessage(kNoDistanceMessage);
    return 0;
  }
  link.SendNoReply(TopconAckFrame());
  if (!ParseTopconPointReply(reply, hz, v, d)) {
    // Framed but unreadable, or no distance in it: the instrument measured nothing usable.
    ShowMessage(kNoDistanceMessage);
    return 0;
  }
  return 1;
}

int ReadTopconAngles(InstrumentReplyLink& link, double& hz, double& v) {
  if (!StartTopconReading(link, "Z10")) return 0;
  // An ETX as the very first character is left over from before, not the end of this reply.
  const auto hasEnd = [](const std::string& text) { return text.find(kEtx, 1) != std::string::npos; };
  std::string reply = link.ReadInstrumentReply();
  for (int read = 0; !hasEnd(reply) && read < kFurtherReads; ++read) {
    if (reply == kPortOpenError) return 0;
    const std::string more = link.SendCommand("");
    if (more == kPortOpenError) return 0;
    reply += more;
  }
  if (!hasEnd(reply)) return 0;
  link.SendNoReply(TopconAckFrame());
  return ParseTopconAngleReply(reply, hz, v) ? 1 : 0;
}

int ReadSokkiaPoint(InstrumentReplyLink& link, double& hz, double& v, double& d) {
  const std::string reply = link.SendCommand(std::string{kDc1, '\n'});
  if (reply == kPortOpenError) return 0;
  const bool refused = reply.size() >= 2 && reply[1] == kNak;
  if (refused || !ParseSokkiaReply(reply, true, hz, v, d)) {
    ShowMessage(kErrorReadingFromInstrumentMessage);
    return 0;
  }
  return 1;
}

int ReadSokkiaAngles(InstrumentReplyLink& link, double& hz, double& v) {
  const std::string reply = link.RequestData();
  if (reply == kPortOpenError) return 0;
  const bool refused = reply.size() >= 2 && reply[1] == kNak;
  double unused = 0.0;
  if (refused || reply.size() < kSokkiaAngleReplyLength || !ParseSokkiaReply(reply, false, hz, v, unused)) {
    ShowMessage(kErrorReadingFromInstrumentMessage);
    return 0;
  }
  return 1;
}
