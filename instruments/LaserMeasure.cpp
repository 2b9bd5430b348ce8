/*
 * Exchanges single commands with the laser meter and turns its reply into metres or a message box;
 * the current meter comes from a provider callback held in one file-wide pointer.
 */
#include "instruments/LaserMeasure.h"

#include "instruments/DeviceConnect.h"
#include "instruments/LaserWords.h"
#include "platform/core/Prompt.h"

namespace {
IDeviceConnnect* (*g_provider)() = nullptr;
}  // namespace

double DistanceOfReply(const std::string& reply) {
  if (reply.empty()) {
    ShowMessage("Disto Timeout!");
    return 0.0;
  }
  double metres = 0.0;
  if (!DistanceOfWord(reply, metres)) {
    ShowMessage("Disto error: " + reply);
    return 0.0;
  }
  return metres;
}

double MeasureWithCommand(IDeviceConnnect& disto, const std::string& command, int timeoutMs) {
  std::string reply = disto.DistoCommand(command, 1, timeoutMs);
  // The second reply is final: another "?" is no distance word and ends as a "Disto error: "
  // message.
  if (!reply.empty() && reply[0] == '?') reply = disto.DistoCommand(command, 1, timeoutMs);
  return DistanceOfReply(reply);
}

void SwitchDistoLaser(IDeviceConnnect& disto, bool on) {
  const char* command = on ? "o\r" : "p\r";
  const std::string reply = disto.DistoCommand(command, 1, 500);
  // The reverse of the test in MeasureWithCommand: here a "?" ends the exchange.
  if (!reply.empty() && reply[0] != '?') disto.DistoCommand(command, 1, 500);
}

IDeviceConnnect* CurrentLaserMeter() {
  return g_provider != nullptr ? g_provider() : nullptr;
}

void SetLaserMeterProvider(IDeviceConnnect* (*provider)()) {
  g_provider = provider;
}
