#pragma once
// The device objects' "Instrument Settings" values in the program's settings store.

#include "instruments/DeviceSettings.h"

class Settings;

class SettingsDeviceStore : public DeviceSettingsStore {
 public:
  explicit SettingsDeviceStore(Settings& settings) : m_settings(settings) {}

  int GetInt(const std::string& key, int fallback) override;
  std::string GetString(const std::string& key, const std::string& fallback) override;
  void WriteInt(const std::string& key, int value) override;
  void WriteString(const std::string& key, const std::string& value) override;

 private:
  Settings& m_settings;
};

// The same reading and writing straight on the program's settings.
void LoadDistoSettings(IDeviceConnnect& disto, Settings& settings);
void LoadInstrumentSettings(IDeviceConnnect& instrument, Settings& settings);
void SaveDeviceSettings(Settings& settings, int connectionType, const IDeviceConnnect* disto,
                        const IDeviceConnnect* instrument);
