/*
 * Adapts the program's Settings to the store interface of the device code. Every read and write
 * goes to the section kInstrumentSettingsSection, with keys and texts converted between
 * std::string and QString. The free functions wrap a Settings in a short-lived store and pass it
 * to the overloads that take a store.
 */
#include "instruments/dialogs/SettingsDeviceStore.h"

#include "platform/gui/Settings.h"

// The values cross as UTF-8, as they always have: a port path is the file system's own bytes.

int SettingsDeviceStore::GetInt(const std::string& key, int fallback) {
  return m_settings.GetInt(kInstrumentSettingsSection, QString::fromStdString(key), fallback);
}

std::string SettingsDeviceStore::GetString(const std::string& key, const std::string& fallback) {
  return m_settings.GetString(kInstrumentSettingsSection, QString::fromStdString(key), QString::fromStdString(fallback))
      .toStdString();
}

void SettingsDeviceStore::WriteInt(const std::string& key, int value) {
  m_settings.WriteInt(kInstrumentSettingsSection, QString::fromStdString(key), value);
}

void SettingsDeviceStore::WriteString(const std::string& key, const std::string& value) {
  m_settings.WriteString(kInstrumentSettingsSection, QString::fromStdString(key), QString::fromStdString(value));
}

void LoadDistoSettings(IDeviceConnnect& disto, Settings& settings) {
  SettingsDeviceStore store(settings);
  // The type of the second argument picks the overload: passing settings instead of store would
  // call this same function again without end.
  LoadDistoSettings(disto, store);
}

void LoadInstrumentSettings(IDeviceConnnect& instrument, Settings& settings) {
  SettingsDeviceStore store(settings);
  LoadInstrumentSettings(instrument, store);
}

void SaveDeviceSettings(Settings& settings, int connectionType, const IDeviceConnnect* disto,
                        const IDeviceConnnect* instrument) {
  SettingsDeviceStore store(settings);
  SaveDeviceSettings(store, connectionType, disto, instrument);
}
