#include "instruments/DeviceConnect.h"

#include <cmath>

#include "platform/gui/Settings.h"

namespace {

const QString kSection = "Instrument Settings";

int IntOf(const QString& text, int fallback) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

void LoadDisto(IDeviceConnnect& d, Settings& s) {
  d.m_nPort = IntOf(s.GetString(kSection, "Disto Serial Port", "1"), 1);
  d.m_nDistoType = IntOf(s.GetString(kSection, "Disto Type", "1"), 1);
}

void LoadInstrument(IDeviceConnnect& d, Settings& s) {
  d.m_strBaudRate = s.GetString(kSection, "Baud Rate", "19200").toStdString();
  d.m_strParity = s.GetString(kSection, "Parity", "None").toStdString();
  d.m_bBluetooth = s.GetInt(kSection, "BlueTooth", 0);
  d.m_strInstrumentType = s.GetString(kSection, "Instrument Type", "Leica").toStdString();
  d.m_nPort = IntOf(s.GetString(kSection, "Serial Port", "1"), 1);
  d.m_nDataBits = IntOf(s.GetString(kSection, "Data Bits", "8"), 8);
  d.m_dOffset = IntOf(s.GetString(kSection, "Offset", "0"), 0) / 100000.0;
}

}  // namespace

void CSerialDisto::LoadSettings(Settings& settings) {
  LoadDisto(*this, settings);
}
void CSerialInst::LoadSettings(Settings& settings) {
  LoadInstrument(*this, settings);
}
void CSocketDisto::LoadSettings(Settings& settings) {
  LoadDisto(*this, settings);
}
void CSocketInst::LoadSettings(Settings& settings) {
  LoadInstrument(*this, settings);
}
