#include "instruments/DeviceSettings.h"

#include <QRegularExpression>
#include <cmath>

#include "instruments/DeviceConnect.h"
#include "platform/gui/Settings.h"

namespace {

const QString kSection = "Instrument Settings";

// The leading decimal integer of a text, 0 when there is none (how the stored numbers have
// always been read).
int LeadingInt(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  long long value = 0;
  for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
    value = value * 10 + (t[i].unicode() - '0');
    if (value > 1000000000LL) break;
  }
  return static_cast<int>(negative ? -value : value);
}

bool IsNumber(const QString& text) {
  static const QRegularExpression number("^\\s*[-+]?\\d+\\s*$");
  return number.match(text).hasMatch();
}

// A port key: a number, or the device path the port is named by.
void ReadPort(IDeviceConnnect& device, Settings& settings, const QString& key) {
  const QString text = settings.GetString(kSection, key, "1");
  if (IsNumber(text) || text.trimmed().isEmpty()) {
    device.m_nPort = LeadingInt(text);
    device.m_strPortPath.clear();
  } else {
    device.m_strPortPath = text.trimmed().toStdString();
  }
}

void WritePort(const IDeviceConnnect& device, Settings& settings, const QString& key) {
  settings.WriteString(
      kSection, key,
      device.m_strPortPath.empty() ? QString::number(device.m_nPort) : QString::fromStdString(device.m_strPortPath));
}

}  // namespace

void LoadDistoSettings(IDeviceConnnect& disto, Settings& settings) {
  int type = LeadingInt(settings.GetString(kSection, "Disto Type", "1"));
  if (disto.m_bComObject) {
    if (type < 1 || type > 4) type = 4;
  } else {
    if (type < 0) type = 4;
    ReadPort(disto, settings, "Disto Serial Port");
    if (disto.m_strPortPath.empty() && disto.m_nPort < 0) disto.m_nPort = 1;
  }
  disto.m_nDistoType = type;
  disto.m_strBluetoothAddress = settings.GetString(kSection, "Bluetooth Device", "").toStdString();
  disto.m_bAssumeCarrier = settings.GetInt(kSection, "Assume Carrier", 0);
}

void LoadInstrumentSettings(IDeviceConnnect& instrument, Settings& settings) {
  instrument.m_strBaudRate = settings.GetString(kSection, "Baud Rate", "19200").toStdString();
  instrument.m_strParity = settings.GetString(kSection, "Parity", "None").toStdString();
  instrument.m_bBluetooth = settings.GetInt(kSection, "BlueTooth", 0);
  instrument.m_strInstrumentType = settings.GetString(kSection, "Instrument Type", "Leica").toStdString();
  ReadPort(instrument, settings, "Serial Port");
  instrument.m_nDataBits = LeadingInt(settings.GetString(kSection, "Data Bits", "8"));
  const int offset = LeadingInt(settings.GetString(kSection, "Offset", "0"));
  instrument.m_dOffset = instrument.m_bComObject ? 0.0 : offset / 100000.0;
  instrument.m_strBluetoothAddress = settings.GetString(kSection, "Instrument Bluetooth Device", "").toStdString();
  instrument.m_bAssumeCarrier = settings.GetInt(kSection, "Assume Carrier", 0);
}

void SaveDeviceSettings(Settings& settings, int connectionType, const IDeviceConnnect* disto,
                        const IDeviceConnnect* instrument) {
  settings.WriteInt(kSection, "Connection Type", connectionType);
  if (instrument != nullptr) {
    settings.WriteString(kSection, "Baud Rate", QString::fromStdString(instrument->m_strBaudRate));
    settings.WriteString(kSection, "Parity", QString::fromStdString(instrument->m_strParity));
    settings.WriteString(kSection, "Instrument Type", QString::fromStdString(instrument->m_strInstrumentType));
    settings.WriteString(kSection, "Data Bits", QString::number(instrument->m_nDataBits));
    WritePort(*instrument, settings, "Serial Port");
    // The offset is kept in hundred-thousandths, rounded: 0.0123 is stored as 1230.
    if (!instrument->m_bComObject) {
      settings.WriteString(kSection, "Offset", QString::number(std::llround(instrument->m_dOffset * 100000.0)));
    }
    settings.WriteInt(kSection, "Bluetooth", instrument->m_bBluetooth);
    settings.WriteString(kSection, "Instrument Bluetooth Device",
                         QString::fromStdString(instrument->m_strBluetoothAddress));
  }
  if (disto != nullptr) {
    if (!disto->m_bComObject) WritePort(*disto, settings, "Disto Serial Port");
    settings.WriteString(kSection, "Disto Type", QString::number(disto->m_nDistoType));
    settings.WriteString(kSection, "Bluetooth Device", QString::fromStdString(disto->m_strBluetoothAddress));
  }
  const IDeviceConnnect* carrierOwner = disto != nullptr ? disto : instrument;
  if (carrierOwner != nullptr) settings.WriteInt(kSection, "Assume Carrier", carrierOwner->m_bAssumeCarrier);
}
