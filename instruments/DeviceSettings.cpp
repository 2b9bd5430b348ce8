/*
 * Converts the device objects' fields to and from the texts and integers of a settings store.
 * Loading goes through tolerant parsers, so a malformed number becomes a usable value instead of
 * an error, and the connection kind, read from m_bComObject, decides which values are corrected or
 * skipped. Saving mirrors the same keys, so a change to a key or its scaling has to be made on
 * both sides.
 */
#include "instruments/DeviceSettings.h"

#include <cmath>
#include <string_view>

#include "instruments/DeviceConnect.h"

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The result points into the caller's text, so that string must outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The leading decimal integer of a text, 0 when there is none (how the stored numbers have
// always been read).
int LeadingInt(const std::string& text) {
  // Parsing stops at the first non-digit: "-12abc" gives -12, while "abc" gives 0, which callers
  // cannot tell from a stored zero.
  const std::string_view t = Trimmed(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  long long value = 0;
  for (; i < t.size() && IsDigit(t[i]); ++i) {
    value = value * 10 + (t[i] - '0');
    if (value > 1000000000LL) break;
  }
  return static_cast<int>(negative ? -value : value);
}

// Digits with an optional sign, between spaces.
bool IsNumber(const std::string& text) {
  const std::string_view t = Trimmed(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  // A sign alone is no number, so ReadPort takes "+" as a device path.
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (!IsDigit(t[i])) return false;
  return true;
}

// A port key: a number, or the device path the port is named by.
void ReadPort(IDeviceConnnect& device, DeviceSettingsStore& settings, const std::string& key) {
  const std::string text = settings.GetString(key, "1");
  // The whole text must be numeric: "3" is port 3, but "3a" is a path. A blank value counts as a
  // number and gives port 0.
  if (IsNumber(text) || Trimmed(text).empty()) {
    device.m_nPort = LeadingInt(text);
    // PortDevicePath prefers a path to the number, so a leftover path would hide the port just
    // read.
    device.m_strPortPath.clear();
  } else {
    device.m_strPortPath = std::string(Trimmed(text));
  }
}

void WritePort(const IDeviceConnnect& device, DeviceSettingsStore& settings, const std::string& key) {
  settings.WriteString(key, device.m_strPortPath.empty() ? std::to_string(device.m_nPort) : device.m_strPortPath);
}

}  // namespace

void LoadDistoSettings(IDeviceConnnect& disto, DeviceSettingsStore& settings) {
  int type = LeadingInt(settings.GetString("Disto Type", "1"));
  if (disto.m_bComObject) {
    if (type < 1 || type > 4) type = 4;
  } else {
    // Types 0 and above 4 are kept here, unlike on the Bluetooth link.
    if (type < 0) type = 4;
    ReadPort(disto, settings, "Disto Serial Port");
    // Checked only without a path, because ReadPort leaves m_nPort untouched when it finds one.
    if (disto.m_strPortPath.empty() && disto.m_nPort < 0) disto.m_nPort = 1;
  }
  disto.m_nDistoType = type;
  disto.m_strBluetoothAddress = settings.GetString("Bluetooth Device", "");
  disto.m_bAssumeCarrier = settings.GetInt("Assume Carrier", 0);
}

void LoadInstrumentSettings(IDeviceConnnect& instrument, DeviceSettingsStore& settings) {
  instrument.m_strBaudRate = settings.GetString("Baud Rate", "19200");
  instrument.m_strParity = settings.GetString("Parity", "None");
  instrument.m_bBluetooth = settings.GetInt("BlueTooth", 0);
  instrument.m_strInstrumentType = settings.GetString("Instrument Type", "Leica");
  ReadPort(instrument, settings, "Serial Port");
  instrument.m_nDataBits = LeadingInt(settings.GetString("Data Bits", "8"));
  const int offset = LeadingInt(settings.GetString("Offset", "0"));
  // A stored 1230 becomes 0.0123 metres.
  instrument.m_dOffset = instrument.m_bComObject ? 0.0 : offset / 100000.0;
  instrument.m_strBluetoothAddress = settings.GetString("Instrument Bluetooth Device", "");
  instrument.m_bAssumeCarrier = settings.GetInt("Assume Carrier", 0);
}

void SaveDeviceSettings(DeviceSettingsStore& settings, int connectionType, const IDeviceConnnect* disto,
                        const IDeviceConnnect* instrument) {
  settings.WriteInt("Connection Type", connectionType);
  if (instrument != nullptr) {
    settings.WriteString("Baud Rate", instrument->m_strBaudRate);
    settings.WriteString("Parity", instrument->m_strParity);
    settings.WriteString("Instrument Type", instrument->m_strInstrumentType);
    settings.WriteString("Data Bits", std::to_string(instrument->m_nDataBits));
    WritePort(*instrument, settings, "Serial Port");
    // The offset is kept in hundred-thousandths, rounded: 0.0123 is stored as 1230.
    if (!instrument->m_bComObject) {
      settings.WriteString("Offset", std::to_string(std::llround(instrument->m_dOffset * 100000.0)));
    }
    // LoadInstrumentSettings reads this back as "BlueTooth", which works only because the store
    // ignores case in keys.
    settings.WriteInt("Bluetooth", instrument->m_bBluetooth);
    settings.WriteString("Instrument Bluetooth Device", instrument->m_strBluetoothAddress);
  }
  if (disto != nullptr) {
    if (!disto->m_bComObject) WritePort(*disto, settings, "Disto Serial Port");
    settings.WriteString("Disto Type", std::to_string(disto->m_nDistoType));
    settings.WriteString("Bluetooth Device", disto->m_strBluetoothAddress);
  }
  // Both devices load this one key, so a single value can be stored: the laser meter's wins, and
  // the total station's counts only when no meter is given.
  const IDeviceConnnect* carrierOwner = disto != nullptr ? disto : instrument;
  if (carrierOwner != nullptr) settings.WriteInt("Assume Carrier", carrierOwner->m_bAssumeCarrier);
}
