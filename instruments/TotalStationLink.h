#pragma once
// The one seam through which the total-station exchanges talk to an instrument: a command goes
// out (the link appends CR LF) and the reply text comes back. A link that cannot open its port
// answers kPortOpenError instead of a reply.

#include <string>

#include "instruments/DeviceConnect.h"

class TotalStationLink {
 public:
  virtual ~TotalStationLink() = default;
  virtual std::string SendCommand(const std::string& command) = 0;
};

// The program's total-station device seen as a link.
class DeviceTotalStationLink : public TotalStationLink {
 public:
  explicit DeviceTotalStationLink(IDeviceConnnect& device) : m_device(device) {}
  std::string SendCommand(const std::string& command) override { return m_device.SendCommand(command); }

 private:
  IDeviceConnnect& m_device;
};
