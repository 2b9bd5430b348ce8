#pragma once
// One distance from the laser meter, and its laser switched on or off: the exchanges every
// measuring caller shares (the program's measure key, the listening fields' two-shot
// difference). Failures are reported to the user here; 0 means no distance.

#include <string>

class IDeviceConnnect;

// The distance a reply carries, in metres: "Disto Timeout!" for an empty reply and
// "Disto error: " with the reply for anything but a whole distance word (ReadMeterWord), each
// giving 0.
double DistanceOfReply(const std::string& reply);
// Sends the command (once more when the meter answers "?") and reads the distance it replies.
double MeasureWithCommand(IDeviceConnnect& disto, const std::string& command, int timeoutMs);
// "o\r" or "p\r", sent once more when the meter answered anything but "?" or nothing.
void SwitchDistoLaser(IDeviceConnnect& disto, bool on);
// Where a provider is set (the application), the laser-meter device the listening controls
// read; null when there is none.
IDeviceConnnect* CurrentLaserMeter();
void SetLaserMeterProvider(IDeviceConnnect* (*provider)());
