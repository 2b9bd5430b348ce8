/*
 * Passes DXF setting reads and writes to one section of the shared settings store, converting keys
 * and text with FromProgram on the way in.
 */
#include "exchange/dialogs/SettingsDxfRegistry.h"

#include "platform/gui/ProgramText.h"
#include "platform/gui/Settings.h"

int SettingsDxfRegistry::GetInt(const std::string& key, int fallback) {
  return Settings::Instance().GetInt(kDxfSettingsSection, FromProgram(key), fallback);
}

// The fallback goes through both conversions as well, because the store takes and returns its own
// string type.
std::string SettingsDxfRegistry::GetString(const std::string& key, const std::string& fallback) {
  return ToProgram(Settings::Instance().GetString(kDxfSettingsSection, FromProgram(key), FromProgram(fallback)));
}

void SettingsDxfRegistry::WriteInt(const std::string& key, int value) {
  Settings::Instance().WriteInt(kDxfSettingsSection, FromProgram(key), value);
}

void SettingsDxfRegistry::WriteString(const std::string& key, const std::string& value) {
  Settings::Instance().WriteString(kDxfSettingsSection, FromProgram(key), FromProgram(value));
}
