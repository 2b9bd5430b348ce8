// The laser meter and the total station on a serial port the program opens itself.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "instruments/DeviceConnect.h"
#include "instruments/DeviceSettings.h"
#include "instruments/MeterReader.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

using devices::kTimeoutMax;
using devices::Timeouts;

namespace {

// A line that keeps sending must not hold the caller forever: replies are collected up to these
// sizes (far beyond any meter's memory or instrument record), then the rest is left unread.
constexpr std::size_t kMaxLaserReply = 256 * 1024;
constexpr std::size_t kMaxInstrumentReply = 64 * 1024;
// Flush gives up on a line that never falls silent after this long.
constexpr auto kMaxFlush = std::chrono::seconds(2);

// What a read waits for: a command's reply, or what the instrument sends by itself later.
enum class ReadFor { reply, reading };

// A wait bounded by the reply limit (tests only), else as given.
uint32_t WithinReplyLimit(uint32_t ms) {
  const uint32_t limit = static_cast<uint32_t>(GetDeviceReadLimits().reply);
  return limit > 0 ? std::min(ms, limit) : ms;
}

Timeouts MakeTimeouts(uint32_t interval, uint32_t multiplier, uint32_t constant, uint32_t writeMultiplier,
                      uint32_t writeConstant, ReadFor readFor = ReadFor::reply) {
  Timeouts t;
  t.readInterval = interval;
  t.readMultiplier = multiplier;
  t.readConstant = constant;
  t.writeMultiplier = writeMultiplier;
  t.writeConstant = writeConstant;
  // A read limit (tests only) bounds the wait for the first byte and the whole read alike, and
  // the reply limit the gap that ends a reply.
  const DeviceReadLimits limits = GetDeviceReadLimits();
  const int chosen = readFor == ReadFor::reading && limits.reading > 0 ? limits.reading : limits.reply;
  if (const uint32_t limit = static_cast<uint32_t>(chosen); limit > 0) {
    if (interval == kTimeoutMax && multiplier == kTimeoutMax) {
      t.readConstant = std::min(constant, limit);
    } else if (multiplier != 0 || constant != 0) {
      t.readMultiplier = 0;
      t.readConstant = limit;
    }
  }
  if (interval != 0 && interval != kTimeoutMax) t.readInterval = WithinReplyLimit(interval);
  return t;
}

bool StartsWithQuestion(const std::string& reply) {
  return !reply.empty() && reply[0] == '?';
}

// The wait after a laser command, by meter type: the self-sending meters answer slowly.
void WaitForMeter(int type) {
  if (type >= 2 && type <= 4)
    DevicePause(1000);
  else if (type == 5)
    DevicePause(500);
}

int OpenPort(devices::SerialPort& port, const std::string& path) {
  port.Close();
  const int error = port.Open(path);
  if (error != 0) {
    ShowMessage(FormatC("Cannot open port %s - Error: %d", path.c_str(), error));
    return 0;
  }
  return 1;
}

std::string UpToNul(const std::string& bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

// ---- Laser meter ----------------------------------------------------------------------------

bool CSerialDisto::IsOpen() const {
  return m_port.IsOpen();
}

int CSerialDisto::CarrierLine() const {
  return m_port.CarrierDetect();
}

bool CSerialDisto::HasCarrier() const {
  if (!m_port.IsOpen()) return false;
  // "Connected without carrier detect": adapters and RFCOMM devices that report the line off
  // while the meter is there are the reason for the setting, so the line is not read at all.
  if (m_bAssumeCarrier != 0) return true;
  return CarrierLine() == 1;
}

int CSerialDisto::IsConnected() {
  return HasCarrier() ? 1 : 0;
}

void CSerialDisto::ApplyLaserLine(bool eightBitsForTypes1To4) {
  devices::LineSettings line;
  m_port.GetLine(line);
  line.baud = 9600;
  if (m_nDistoType == 0 || m_nDistoType == 5) {
    line.dataBits = 7;
    line.parity = devices::Parity::even;
  } else if (m_nDistoType == 1 || (eightBitsForTypes1To4 && m_nDistoType >= 2 && m_nDistoType <= 4)) {
    line.dataBits = 8;
    line.parity = devices::Parity::none;
    line.stopBits = 1;
  }
  line.dtr = false;
  line.rts = false;
  m_port.ApplyLine(line);
}

std::string CSerialDisto::ReadLaserBytes(uint32_t afterFirstMs, bool stopAtQuestion) {
  std::string reply;
  while (reply.size() < kMaxLaserReply) {
    char byte = 0;
    if (m_port.Read(&byte, 1) != 1) break;  // silence, or a failed read, ends the reply
    reply += byte;
    if (reply.size() == 1) m_port.SetReadConstant(WithinReplyLimit(afterFirstMs));
    if (stopAtQuestion && byte == '?') break;
  }
  return reply;
}

std::string CSerialDisto::DistoCommand(const std::string& command, int wantReply, int timeoutMs) {
  if (!m_port.IsOpen() && !Open()) return kPortOpenError;
  DropLateReply();
  ApplyLaserLine(true);
  m_port.SetTimeouts(
      MakeTimeouts(kTimeoutMax, kTimeoutMax, timeoutMs < 1 ? 10000u : static_cast<uint32_t>(timeoutMs), 5, 5));
  m_port.Purge();
  // The meters drop characters that come too fast: one byte per write, 10 ms apart.
  for (char c : command) {
    m_port.Write(&c, 1);
    DevicePause(10);
  }
  WaitForMeter(m_nDistoType);
  if (!wantReply) return "0";
  std::string reply = ReadLaserBytes(100, true);
  if (reply.empty()) NoteReplyTimedOut();
  return reply;
}

std::string CSerialDisto::DistoSend(const std::string& command, int wantReply) {
  if (!m_port.IsOpen() && !Open()) return kPortOpenError;
  DropLateReply();
  ApplyLaserLine(false);
  m_port.SetTimeouts(MakeTimeouts(kTimeoutMax, kTimeoutMax, 10000, 0, 0));
  m_port.Purge();
  for (char c : command) {
    m_port.Write(&c, 1);
    DevicePause(1);
  }
  if (!wantReply) return "0";
  // A memory download arrives in bursts: gaps of up to 3 s belong to the same reply.
  std::string reply = ReadLaserBytes(3000, false);
  if (reply.empty()) NoteReplyTimedOut();
  return reply;
}

std::string CSerialDisto::ReadReply() {
  ApplyLaserLine(false);
  m_port.SetTimeouts(MakeTimeouts(kTimeoutMax, kTimeoutMax, 10000, 0, 0));
  return ReadLaserBytes(100, false);
}

void CSerialDisto::ApplyPortSettings() {
  if (!m_port.IsOpen() && !Open()) return;
  ApplyLaserLine(true);
  m_port.SetTimeouts(MakeTimeouts(kTimeoutMax, kTimeoutMax, 100, 5, 5));
}

int CSerialDisto::Open() {
  // Opening closes the port first: a worker still reading it lets go of it before.
  MeterReader::StopAllOn(this);
  if (!OpenPort(m_port, PortDevicePath())) return 0;
  if (m_nDistoType >= 2 && m_nDistoType <= 4) {
    DevicePause(200);
    InitDistoKeyboard();
  }
  return 1;
}

void CSerialDisto::Setup() {
  DeviceSetupService* service = GetDeviceSetupService();
  if (service == nullptr) return;
  DistoChoice choice;
  choice.port = m_nPort;
  choice.portPath = m_strPortPath;
  choice.type = m_nDistoType;
  choice.assumeCarrier = m_bAssumeCarrier;
  if (!service->ChooseDisto(choice)) return;
  m_nPort = choice.port;
  m_strPortPath = choice.portPath;
  m_nDistoType = choice.type;
  m_bAssumeCarrier = choice.assumeCarrier;
  MeterReader::StopAllOn(this);
  Close();
  Open();
}

void CSerialDisto::InitDistoKeyboard() {
  if (!m_port.IsOpen()) return;  // no modem status to read
  if (!HasCarrier()) {
    ShowMessage("Bluetooth was unable to connect\nCheck settings");
    return;
  }
  DistoCommand("c\r\n", 0, 500);
  std::string reply = DistoCommand("sm 1\r\n", 1, 500);
  if (reply.empty()) {
    DevicePause(500);
    reply = DistoCommand("sm 1\r\n", 1, 500);
    if (reply.empty()) {
      ShowMessage("Error setting Keyboard Map");
      return;
    }
  } else if (!StartsWithQuestion(reply)) {
    reply = DistoCommand("sm 1\r\n", 1, 500);
  }
  // The meters acknowledge the keyboard map with their "?" prompt.
  if (!StartsWithQuestion(reply)) ShowMessage("Error setting Keyboard Map");
}

void CSerialDisto::Close() {
  MeterReader::StopAllOn(this);
  m_port.Close();
}

void CSerialDisto::SetReadTimeout(int ms) {
  m_port.SetReadConstant(ms < 0 ? 0u : static_cast<uint32_t>(ms));
}

int CSerialDisto::ReadBytes(char* buffer, int count) {
  if (buffer == nullptr || count <= 0) return 0;
  const long n = m_port.Read(buffer, static_cast<size_t>(count));
  return n > 0 ? static_cast<int>(n) : 0;
}

int CSerialDisto::ReadChars(std::string& out, int /*count*/) {
  char byte = 0;
  if (m_port.Read(&byte, 1) == 1) {
    out.assign(1, byte);
    return 1;
  }
  out = "#";
  return 0;
}

void CSerialDisto::Flush() {
  const auto start = std::chrono::steady_clock::now();
  const int flushLimit = GetDeviceReadLimits().flush;
  const auto maxFlush =
      flushLimit > 0 ? std::min<std::chrono::steady_clock::duration>(kMaxFlush, std::chrono::milliseconds(flushLimit))
                     : std::chrono::steady_clock::duration(kMaxFlush);
  std::string byte;
  while (ReadChars(byte, 1) > 0) {
    if (std::chrono::steady_clock::now() - start > maxFlush) break;
    DevicePause(20);
  }
}

std::string CSerialDisto::SendCommand(const std::string&) {
  return {};
}
std::string CSerialDisto::ReadInstrumentReply() {
  return {};
}
std::string CSerialDisto::SendNoReply(const std::string&) {
  return {};
}
std::string CSerialDisto::RequestData() {
  return {};
}

void CSerialDisto::LoadSettings(DeviceSettingsStore& settings) {
  LoadDistoSettings(*this, settings);
}

// ---- Total station --------------------------------------------------------------------------

void CSerialDisto::ApplyInstrumentLine(bool raiseDtrRts) {
  devices::LineSettings line;
  m_port.GetLine(line);
  line.baud = std::atoi(m_strBaudRate.c_str());
  line.dataBits = m_nDataBits;
  if (m_strParity == "Even")
    line.parity = devices::Parity::even;
  else if (m_strParity == "Odd")
    line.parity = devices::Parity::odd;
  else
    line.parity = devices::Parity::none;
  line.stopBits = m_strParity == "None" ? 1 : 2;
  line.dtr = raiseDtrRts;
  line.rts = raiseDtrRts;
  m_port.ApplyLine(line);
}

int CSerialInst::Open() {
  if (m_bBluetooth == 1 && m_port.IsOpen()) return 1;
  return OpenPort(m_port, PortDevicePath());
}

std::string CSerialInst::SendCommand(const std::string& command) {
  if (!Open()) return kPortOpenError;
  ApplyInstrumentLine(m_strInstrumentType == "TRIMBLE S6 Series");
  m_port.SetTimeouts(MakeTimeouts(kTimeoutMax, kTimeoutMax, m_bBluetooth ? 100 : 500, 0, 500));
  m_port.Purge();
  m_port.Write(command + "\r\n");

  const bool slow = m_strInstrumentType == "TRIMBLE TS300 Series" || m_strInstrumentType == "TRIMBLE 5600 Series" ||
                    m_strInstrumentType == "TRIMBLE S6 Series" || m_strInstrumentType == "SOKKIA";
  const int maxRetries = slow ? 20 : 10;
  std::string reply;
  int retries = 0;
  char chunk[160];
  for (;;) {
    long n = m_port.Read(chunk, 160);
    if (n <= 0) {
      DevicePause(200);
      n = m_port.Read(chunk, 60);
    }
    if (n > 0) {
      reply.append(chunk, static_cast<size_t>(n));
      if (reply.size() >= kMaxInstrumentReply) break;
      continue;
    }
    if (!reply.empty()) break;  // the instrument has finished
    if (retries >= maxRetries) break;
    ++retries;
    DevicePause(200);
  }
  return UpToNul(reply);
}

std::string CSerialInst::ReadReply() {
  if (!Open()) return kPortOpenError;
  ApplyInstrumentLine(false);
  // What comes here is a reading the instrument sends once it has measured, after its
  // acknowledgement of the command has been read.
  m_port.SetTimeouts(MakeTimeouts(200, 100, 0, 100, 2000, ReadFor::reading));
  m_port.Purge();
  char chunk[100];
  const long n = m_port.Read(chunk, sizeof chunk);
  return n > 0 ? std::string(chunk, static_cast<size_t>(n)) : std::string();
}

std::string CSerialInst::ReadInstrumentReply() {
  return ReadReply();
}

std::string CSerialInst::SendNoReply(const std::string& command) {
  if (!Open()) return kPortOpenError;
  ApplyInstrumentLine(false);
  m_port.SetTimeouts(MakeTimeouts(40, 4, 50, 100, 2000));
  m_port.Purge();
  m_port.Write(command + "\r\n");
  return "Success";
}

std::string CSerialInst::RequestData() {
  if (!Open()) return kPortOpenError;
  ApplyInstrumentLine(false);
  m_port.SetTimeouts(MakeTimeouts(kTimeoutMax, kTimeoutMax, 50, 100, 2000));
  m_port.Purge();
  m_port.Write(std::string("\0\r\n", 3));
  std::string reply;
  int retries = 0;
  for (;;) {
    char byte = 0;
    long n = m_port.Read(&byte, 1);
    if (n != 1) {
      DevicePause(200);
      n = m_port.Read(&byte, 1);
    }
    if (n == 1) {
      reply += byte;
      if (reply.size() >= kMaxInstrumentReply) break;
      continue;
    }
    if (!reply.empty() || retries >= 20) break;
    ++retries;
    DevicePause(200);
  }
  return UpToNul(reply);
}

std::string CSerialInst::DistoCommand(const std::string&, int, int) {
  return {};
}
std::string CSerialInst::DistoSend(const std::string&, int) {
  return "0";
}
void CSerialInst::ApplyPortSettings() {}

void CSerialInst::Setup() {
  DeviceSetupService* service = GetDeviceSetupService();
  if (service == nullptr) return;
  InstrumentChoice choice;
  choice.instrumentType = m_strInstrumentType;
  choice.baudRate = m_strBaudRate;
  choice.parity = m_strParity;
  choice.port = m_nPort;
  choice.portPath = m_strPortPath;
  choice.dataBitsIndex = m_nDataBits - 7;
  choice.bluetooth = m_bBluetooth;
  choice.offset = m_dOffset;
  if (!service->ChooseInstrument(choice, false)) return;
  m_strInstrumentType = choice.instrumentType;
  m_strBaudRate = choice.baudRate;
  m_strParity = choice.parity;
  m_nPort = choice.port;
  m_strPortPath = choice.portPath;
  m_nDataBits = choice.dataBitsIndex + 7;
  m_bBluetooth = choice.bluetooth;
  m_dOffset = choice.offset;
  Close();
  if (m_strInstrumentType != "MANUAL") Open();
}

void CSerialInst::LoadSettings(DeviceSettingsStore& settings) {
  LoadInstrumentSettings(*this, settings);
}
