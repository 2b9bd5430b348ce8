// The device objects' common parts: the failure reply, the set-up service, the waits, the port
// path and the factories. The kinds themselves are in SerialDevices.cpp and SocketDevices.cpp.
#include "instruments/DeviceConnect.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/devices/PortList.h"

const char* const kPortOpenError = "##!!ErRoR oPeNiNg PoRt!!##";

namespace {
std::atomic<DeviceSetupService*> g_setupService{nullptr};
std::atomic<DevicePauseFunction> g_pause{nullptr};
std::atomic<int> g_replyLimit{0};
std::atomic<int> g_readingLimit{0};
std::atomic<int> g_flushLimit{0};
}  // namespace

DeviceReadLimits SetDeviceReadLimits(const DeviceReadLimits& limits) {
  DeviceReadLimits previous;
  previous.reply = g_replyLimit.exchange(limits.reply > 0 ? limits.reply : 0);
  previous.reading = g_readingLimit.exchange(limits.reading > 0 ? limits.reading : 0);
  previous.flush = g_flushLimit.exchange(limits.flush > 0 ? limits.flush : 0);
  return previous;
}

DeviceReadLimits GetDeviceReadLimits() {
  DeviceReadLimits limits;
  limits.reply = g_replyLimit.load();
  limits.reading = g_readingLimit.load();
  limits.flush = g_flushLimit.load();
  return limits;
}

DeviceSetupService* SetDeviceSetupService(DeviceSetupService* service) {
  return g_setupService.exchange(service);
}

DeviceSetupService* GetDeviceSetupService() {
  return g_setupService.load();
}

DevicePauseFunction SetDevicePause(DevicePauseFunction pause) {
  return g_pause.exchange(pause);
}

void DevicePause(int ms) {
  if (ms <= 0) return;
  if (DevicePauseFunction pause = g_pause.load()) {
    pause(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string IDeviceConnnect::PortDevicePath() const {
  return m_strPortPath.empty() ? devices::SerialPortPath(m_nPort) : m_strPortPath;
}

bool IDeviceConnnect::OpenConfigured() {
  if (IsOpen()) return true;
  // Only the first need opens it: a meter that went away later is brought back by the user
  // ("Bluetooth", "Disto Communications"), not by every mode change asking again.
  if (m_bOpenTried) return false;
  if (m_bComObject != 0 && m_strBluetoothAddress.empty()) return false;
  m_bOpenTried = true;
  return Open() != 0 && IsOpen();
}

namespace {
std::chrono::steady_clock::rep Now() {
  return std::chrono::steady_clock::now().time_since_epoch().count();
}
}  // namespace

void IDeviceConnnect::NoteReplyTimedOut() {
  const auto window = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::milliseconds(m_nLateReplyWindowMs > 0 ? m_nLateReplyWindowMs : 0));
  m_lateReplyUntil.value = Now() + window.count();
  m_bReplyOwed.value = m_nLateReplyWindowMs > 0;
}

bool IDeviceConnnect::LateReplyOwed() const {
  return m_bReplyOwed.value && Now() < m_lateReplyUntil.value;
}

void IDeviceConnnect::NoteDropped(const std::string& bytes) {
  if (bytes.find_first_of("\n?") != std::string::npos) m_bReplyOwed.value = false;
}

void IDeviceConnnect::DropLateReply() {
  if (!LateReplyOwed()) {
    m_bReplyOwed.value = false;
    return;
  }
  SetReadTimeout(20);
  while (LateReplyOwed()) {
    std::string bytes;
    if (ReadChars(bytes, 1) > 0)
      NoteDropped(bytes);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A reply still arriving when the late reply settled is part of it.
  std::string rest;
  for (int i = 0; i < 256 && ReadChars(rest, 1) > 0; ++i) {
  }
  m_bReplyOwed.value = false;
}

std::unique_ptr<IDeviceConnnect> MakeDistoDevice(int connectionType) {
  if (connectionType == 1) return std::make_unique<CSocketDisto>();
  return std::make_unique<CSerialDisto>();
}

std::unique_ptr<IDeviceConnnect> MakeInstrumentDevice(int connectionType) {
  if (connectionType == 1) return std::make_unique<CSocketInst>();
  return std::make_unique<CSerialInst>();
}
