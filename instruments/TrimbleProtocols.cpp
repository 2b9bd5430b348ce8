/*
 * Reads Trimble instruments by sending a request over a link and picking keyed numbers out of the
 * reply text. A key table per dialect says where each value starts, so the same parsers serve
 * both; replies pass from key lookup through number reading to angle conversion. The outputs are
 * written only after each value needed has parsed. Nothing is kept between calls, and the point
 * read for the 5600 keys is the only one that triggers and polls.
 */
#include "instruments//TrimbleProtocols.h"

#include <cmath>

#include "instruments/DeviceConnect.h"
#include "instruments/ReadingText.h"
#include "model/Geometry.h"
#include "platform/core/Prompt.h"

using reading_text::Clamped;
using reading_text::ReadLeadingNumber;

namespace {

constexpr int kPolls = 10;
constexpr int kPollFirstWaitMs = 100;
constexpr int kPollFurtherWaitMs = 750;

// An offset counts from the start of the key, not from its end: "SD=" with 3 starts right behind
// the equals sign, while "SD" with 8 skips six further characters.
struct Keys {
  const char* distance;
  std::size_t distanceOffset;
  const char* horizontal;
  std::size_t horizontalOffset;
  const char* vertical;
  std::size_t verticalOffset;
};
constexpr Keys k5600Keys = {"SD=", 3, "HA=", 3, "VA=", 3};
constexpr Keys kTs300Keys = {"SD", 8, "Hz", 7, "V1", 3};

bool ReadAngle(const std::string& reply, const char* key, std::size_t offset, double& radians) {
  double dms = 0.0;
  return FindTrimbleValue(reply, key, offset, dms) && PackedDmsToRadians(dms, radians);
}

// Both angles go into locals first, so a reply with a good horizontal but a bad vertical angle
// leaves the caller's values untouched.
bool ReadAngles(const std::string& reply, const Keys& keys, double& hz, double& v) {
  double horizontal = 0.0;
  double vertical = 0.0;
  if (!ReadAngle(reply, keys.horizontal, keys.horizontalOffset, horizontal)) return false;
  if (!ReadAngle(reply, keys.vertical, keys.verticalOffset, vertical)) return false;
  hz = horizontal;
  v = vertical;
  return true;
}

bool ReadReading(const std::string& reply, const Keys& keys, double& hz, double& v, double& d) {
  double distance = 0.0;
  if (!FindTrimbleValue(reply, keys.distance, keys.distanceOffset, distance)) return false;
  // Written as a negated comparison so that a NaN is refused along with zero and negative
  // distances.
  if (!(distance > 0.0)) return false;
  double horizontal = 0.0;
  double vertical = 0.0;
  if (!ReadAngles(reply, keys, horizontal, vertical)) return false;
  hz = horizontal;
  v = vertical;
  d = distance;
  return true;
}

}  // namespace

// Only the first occurrence is looked at: a reply that begins with the key fails even when the key
// appears again later.
bool HasTrimbleKey(const std::string& reply, const std::string& key) {
  const std::size_t at = reply.find(key);
  return at != std::string::npos && at >= 1;
}

bool FindTrimbleValue(const std::string& reply, const std::string& key, std::size_t valueOffset, double& value) {
  if (!HasTrimbleKey(reply, key)) return false;
  const std::size_t at = reply.find(key);
  // With the key at index 1 and an offset of 3, the number is read from index 4.
  return ReadLeadingNumber(Clamped(reply, at + valueOffset, std::string::npos), value);
}

int ReadTrimbleAngles(TotalStationLink& link, double& hz, double& v) {
  return ReadAngles(link.SendCommand("RGN"), k5600Keys, hz, v) ? 1 : 0;
}

int ReadTrimblePoint(TotalStationLink& link, double& hz, double& v, double& d) {
  std::string reply = link.SendCommand("RGN");
  // A port that cannot open will not measure either: no trigger, no seconds of polling.
  if (reply == kPortOpenError) return 0;
  if (!HasTrimbleKey(reply, k5600Keys.distance)) {
    link.SendCommand("TG");
    // Ten polls without a distance wait 10 x 100 + 9 x 750 = 7750 ms, plus the exchanges
    // themselves. The key's presence ends the loop; whether its value is usable is decided by
    // ReadReading below.
    for (int poll = 1; poll <= kPolls; ++poll) {
      DevicePause(kPollFirstWaitMs);
      reply = link.SendCommand("RGN");
      if (reply == kPortOpenError) return 0;
      if (HasTrimbleKey(reply, k5600Keys.distance)) break;
      if (poll < kPolls) DevicePause(kPollFurtherWaitMs);
    }
  }
  return ReadReading(reply, k5600Keys, hz, v, d) ? 1 : 0;
}

int ReadTs300Angles(TotalStationLink& link, double& hz, double& v) {
  return ReadAngles(link.SendCommand("FMW"), kTs300Keys, hz, v) ? 1 : 0;
}

int ReadTs300Point(TotalStationLink& link, double& hz, double& v, double& d) {
  const std::string reply = link.SendCommand("FMS");
  // Returns before the message box, so a port that cannot open does not raise the reading error
  // here.
  if (reply == kPortOpenError) return 0;
  if (!ReadReading(reply, kTs300Keys, hz, v, d)) {
    ShowMessage(kErrorReadingFromInstrumentMessage);
    return 0;
  }
  return 1;
}
