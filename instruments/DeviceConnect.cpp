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
std::atomic<int> g_readLimit{0};
}  // namespace

int SetDeviceReadLimit(int ms) {
  return g_readLimit.exchange(ms > 0 ? ms : 0);
}

int DeviceReadLimit() {
  return g_readLimit.load();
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

std::unique_ptr<IDeviceConnnect> MakeDistoDevice(int connectionType) {
  if (connectionType == 1) return std::make_unique<CSocketDisto>();
  return std::make_unique<CSerialDisto>();
}

std::unique_ptr<IDeviceConnnect> MakeInstrumentDevice(int connectionType) {
  if (connectionType == 1) return std::make_unique<CSocketInst>();
  return std::make_unique<CSerialInst>();
}
