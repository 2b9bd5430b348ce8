#pragma once
// The device objects' values in the "Instrument Settings" section: read by each kind on
// creation and written back when the program saves its settings.

#include <string>

class IDeviceConnnect;

// Where the values of the "Instrument Settings" section are kept: the program's settings
// (SettingsDeviceStore beside the instruments' dialogs) or a table in a test. Keys compare
// without regard to case, as the program spells some of them two ways ("BlueTooth", "Bluetooth").
class DeviceSettingsStore {
 public:
  virtual ~DeviceSettingsStore() = default;
  virtual int GetInt(const std::string& key, int fallback) = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback) = 0;
  virtual void WriteInt(const std::string& key, int value) = 0;
  virtual void WriteString(const std::string& key, const std::string& value) = 0;
};

inline constexpr const char* kInstrumentSettingsSection = "Instrument Settings";

// The laser meter's port and type ("Disto Serial Port", "Disto Type"), its Bluetooth device and
// "Assume Carrier". A serial meter turns a negative type into 4 and a negative port into 1; a
// meter on the Bluetooth link reads no port and takes any type but 1 to 4 as 4.
void LoadDistoSettings(IDeviceConnnect& disto, DeviceSettingsStore& settings);
// The total station's keys; on the Bluetooth link its offset is 0.
void LoadInstrumentSettings(IDeviceConnnect& instrument, DeviceSettingsStore& settings);
// Writes "Connection Type" and the devices' keys (either device may be null). A port named by
// its path is stored as that path under the port's key. The values a device kind does not use
// (the serial port of a meter on the Bluetooth link, the offset of a total station on it) are
// left as stored, so switching the connection type back finds them again.
void SaveDeviceSettings(DeviceSettingsStore& settings, int connectionType, const IDeviceConnnect* disto,
                        const IDeviceConnnect* instrument);
