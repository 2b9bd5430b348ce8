#pragma once
// The user's "DXF Settings" values in the program's settings store.

#include "exchange/DxfSettingsForm.h"

class SettingsDxfRegistry : public DxfRegistry {
 public:
  int GetInt(const std::string& key, int fallback) override;
  std::string GetString(const std::string& key, const std::string& fallback) override;
  void WriteInt(const std::string& key, int value) override;
  void WriteString(const std::string& key, const std::string& value) override;
};
