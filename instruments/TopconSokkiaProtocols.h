#pragma once
// The fixed-position dialects: "TOPCON" (commands framed with a three-digit block check and ETX,
// acknowledged with an ACK frame) and "SOKKIA" (a one-character request answered by a
// fixed-layout line). Plain functions over a link; angles come back in radians (V from the
// zenith), distances in metres. Each exchange returns 1 on success and writes its outputs only
// then. A reply too short for its layout, a field that holds no number, a distance of 0 or less
// or an angle that is not finite is a failed reading. Messages go through ShowMessage.

#include <string>

#include "instruments/InstrumentReadMessages.h"
#include "instruments/TotalStationLink.h"

inline constexpr char kNoReplyCheckModeMessage[] = "No reply check Mode set!";
inline constexpr char kNoDistanceMessage[] = "No reply distance too short or not obtainable";

inline constexpr char kEtx = '\x03';
inline constexpr char kAck = '\x06';
inline constexpr char kNak = '\x15';
inline constexpr char kDc1 = '\x11';

// The shortest replies that hold every field their layout reads.
inline constexpr std::size_t kTopconPointReplyLength = 26;
inline constexpr std::size_t kTopconAngleReplyLength = 16;
inline constexpr std::size_t kSokkiaReplyLength = 23;
inline constexpr std::size_t kSokkiaAngleReplyLength = 26;

// These dialects also read without sending, write without reading and ask with the bare data
// request; the device offers all three.
class InstrumentReplyLink : public TotalStationLink {
 public:
  virtual std::string ReadInstrumentReply() = 0;
  virtual std::string SendNoReply(const std::string& command) = 0;
  virtual std::string RequestData() = 0;
};

class DeviceInstrumentReplyLink : public InstrumentReplyLink {
 public:
  explicit DeviceInstrumentReplyLink(IDeviceConnnect& device) : m_device(device) {}
  std::string SendCommand(const std::string& command) override { return m_device.SendCommand(command); }
  std::string ReadInstrumentReply() override { return m_device.ReadInstrumentReply(); }
  std::string SendNoReply(const std::string& command) override { return m_device.SendNoReply(command); }
  std::string RequestData() override { return m_device.RequestData(); }

 private:
  IDeviceConnnect& m_device;
};

// The exclusive-or of the text's characters (as signed bytes) in decimal, prefixed with "000" and
// cut to its last three characters: "Z34" gives "093". Any length of text is accepted.
std::string MakeBlockCheck(const std::string& text);

// A Topcon command: the text, its block check, ETX.
std::string MakeTopconCommand(const std::string& text);

// What Topcon instruments and the program acknowledge with: ACK, "006", ETX, CR, LF.
std::string TopconAckFrame();

// The fields of a Topcon point reply (positions from 1): 3-10 slope distance in millimetres,
// 12-14 / 15-18 V degrees / minutes-seconds, 20-22 / 23-26 Hz likewise.
bool ParseTopconPointReply(const std::string& reply, double& hz, double& v, double& d);
// A Topcon angle reply: 2-4 / 5-8 V, 10-12 / 13-16 Hz.
bool ParseTopconAngleReply(const std::string& reply, double& hz, double& v);
// A Sokkia reply: 1-7 slope distance in millimetres, 9-11 / 12-15 V, 17-19 / 20-23 Hz. With
// needDistance false the distance characters are not looked at and `d` is left alone.
bool ParseSokkiaReply(const std::string& reply, bool needDistance, double& hz, double& v, double& d);

// "Z34", then "C", then the measurement, acknowledged.
int ReadTopconPoint(InstrumentReplyLink& link, double& hz, double& v, double& d);
// "Z10", then "C", then the angles, acknowledged.
int ReadTopconAngles(InstrumentReplyLink& link, double& hz, double& v);
// DC1 LF, answered with the measurement; a NAK second character is a refusal.
int ReadSokkiaPoint(InstrumentReplyLink& link, double& hz, double& v, double& d);
// The bare data request, answered with the angles.
int ReadSokkiaAngles(InstrumentReplyLink& link, double& hz, double& v);
