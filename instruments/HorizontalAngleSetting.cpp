/*
 * Sets an instrument's horizontal circle: a bearing becomes the text command of one instrument
 * type, goes out over the link, and the reply decides the result. SendHorizontalAngle picks its
 * branch by the exact type string and gives a builder the packed value, degrees or radians; the
 * builders only make text and touch no link. SOKKIA, TS300, TOPCON and NIKON must answer with one
 * exact reply, while the other types that send a command ignore what comes back.
 */
#include "instruments//HorizontalAngleSetting.h"

#include <charconv>
#include <cmath>

#include "instruments/LeicaProtocols.h"
#include "instruments/NikonProtocol.h"
#include "instruments/PackedAngles.h"
#include "instruments/TopconSokkiaProtocols.h"
#include "model/Geometry.h"
#include "platform/core/Prompt.h"

namespace {

constexpr char kSokkiaAck[] = "\x06";
// Compared with the whole reply, so a reply without this CR LF counts as refused.
constexpr char kTs300Accepted[] = "Q\r\n";

// The integer part of a value, held within what an eight-digit field can show, so that no
// value can overflow the conversion.
long long IntegerPart(double value) {
  constexpr double kLimit = 99999999.0;
  // NaN is the one value unequal to itself. It would slip past both limit tests below, and casting
  // it to an integer is undefined.
  if (!(value == value)) return 0;
  if (value > kLimit) return static_cast<long long>(kLimit);
  if (value < -kLimit) return -static_cast<long long>(kLimit);
  return static_cast<long long>(std::trunc(value));
}

// printf's "%08d": the sign first, then zeros to eight characters in all.
std::string ZeroPadded8(long long value) {
  char buffer[32];
  const bool negative = value < 0;
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, negative ? -value : value);
  std::string digits = error == std::errc() ? std::string(buffer, end) : std::string("0");
  // The sign takes one of the eight places: 42 gives "00000042" and -42 gives "-0000042".
  const std::size_t width = negative ? 7 : 8;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

}  // namespace

std::string BuildTrimbleAngleCommand(double packed) {
  return "WG,21=" + FormatFixedLeft(packed, 8, 4) + " ";
}

std::string BuildSokkiaAngleCommand(double packed) {
  return "/Dc " + FormatFixedLeft(packed, 8, 4);
}

std::string BuildTs300AngleCommand(double packed) {
  return "!KHz   |       " + FormatFixedLeft(packed, 9, 5) + " DMS ";
}

std::string BuildTopconAngleCommand(double packed) {
  // A packed 90.5 (90 degrees 50 minutes) gives 9050000 and so "LS1+09050000d".
  const std::string text = "LS1+" + ZeroPadded8(IntegerPart(packed * 100000.0)) + "d";
  // The block check covers the text up to and including "d"; ETX is added afterwards and is not
  // part of it.
  return text + MakeBlockCheck(text) + kEtx;
}

std::string BuildGsiAngleCommand(double degrees) {
  // Takes decimal degrees, not the packed form: 90.5 here means 90 degrees 30 minutes and gives
  // "PUT/21...3+09050000 ".
  return "PUT/21...3+" + ZeroPadded8(IntegerPart(degrees * 100000.0)) + " ";
}

std::vector<std::string> BuildGeoComAngleCommands(double radians) {
  return {"%R1Q,17017:5", "%R1Q,2113:" + FormatFixedLeft(radians, 0, 6)};
}

std::string BuildNikonAngleCommand(double packed) {
  return BuildInstrumentFrame("!HAN", FormatNumber(packed));
}

int SendHorizontalAngle(TotalStationLink& link, const std::string& instrumentType, double bearingDegrees,
                        const std::string& prompt, int distoFlag) {
  // A bearing that is no number must never reach the instrument's circle.
  if (!std::isfinite(bearingDegrees)) return 0;
  if (!prompt.empty()) ShowMessage(prompt);
  // Only some branches use the packed value; the GSI and GeoCOM ones below start again from
  // bearingDegrees.
  const double packed = DecimalToDms(bearingDegrees);

  if (instrumentType == "TRIMBLE 5600 Series" || instrumentType == "TRIMBLE 3600 Series") {
    link.SendCommand(BuildTrimbleAngleCommand(packed));
    return 1;
  }
  if (instrumentType == "TRIMBLE S6 Series") {
    if (!prompt.empty()) ShowMessage(prompt);
    return 1;
  }
  if (instrumentType == "SOKKIA" || instrumentType == "TRIMBLE TS300 Series") {
    const bool sokkia = instrumentType == "SOKKIA";
    const std::string reply =
        link.SendCommand(sokkia ? BuildSokkiaAngleCommand(packed) : BuildTs300AngleCommand(packed));
    // An empty reply differs from both texts too, so silence is reported as a refusal.
    if (reply != (sokkia ? kSokkiaAck : kTs300Accepted)) {
      ShowMessage(kRoRefusedMessage);
      return 0;
    }
    return 1;
  }
  if (instrumentType == "TOPCON" || instrumentType == "NIKON") {
    const bool topcon = instrumentType == "TOPCON";
    const std::string reply =
        link.SendCommand(topcon ? BuildTopconAngleCommand(packed) : BuildNikonAngleCommand(packed));
    if (reply != (topcon ? TopconAckFrame() : std::string(kNikonAngleAccepted))) {
      ShowMessage(kAngleSetNoReplyMessage);
      return 0;
    }
    return 1;
  }
  if (instrumentType == "LEICA-GSI" || instrumentType == "LEICA 3D Disto") {
    if (instrumentType == "LEICA 3D Disto" && !distoFlag) ShowMessage(kInstrumentNotConnectedMessage);
    // The reply is dropped, so the 1 below says that the command was sent, not that the instrument
    // confirmed it.
    link.SendCommand(BuildGsiAngleCommand(bearingDegrees));
    return 1;
  }
  if (instrumentType == "LEICA 1200 Series") {
    // A bearing of 90 becomes 1.570796 in the second command. Both are sent in the builder's
    // order, whatever the first one is answered.
    for (const std::string& command : BuildGeoComAngleCommands(bearingDegrees / 180.0 * kPi)) {
      link.SendCommand(command);
    }
    return 1;
  }
  return 1;  // "MANUAL" and types without a command
}
