#pragma once
// The device objects through which the program reaches its two instruments: the laser distance
// meter and the total station, each over a serial port or over a Bluetooth serial link.
// This is the part the shell needs (the settings each object keeps); the protocols come with
// the instrument layer.

#include <string>

class Settings;

class IDeviceConnnect {
 public:
  virtual ~IDeviceConnnect() = default;

  // Reads the object's own values of "Instrument Settings".
  virtual void LoadSettings(Settings& settings) = 0;
  virtual bool IsConnected() const { return m_bConnected; }
  virtual void Close() { m_bConnected = false; }

  int m_bComObject = 0;  // 1 for the Bluetooth serial-link kinds
  int m_nDistoType = 1;  // laser-meter type index
  int m_nPort = 1;       // serial port number
  std::string m_strInstrumentType = "Leica";
  int m_nDataBits = 8;
  std::string m_strParity = "None";
  std::string m_strBaudRate = "19200";
  int m_bBluetooth = 0;
  double m_dOffset = 0.0;  // metres; stored multiplied by 100000

 protected:
  bool m_bConnected = false;
};

// Laser meter and total station on serial ports ("Connection Type" 0).
class CSerialDisto : public IDeviceConnnect {
 public:
  void LoadSettings(Settings& settings) override;
};
class CSerialInst : public IDeviceConnnect {
 public:
  void LoadSettings(Settings& settings) override;
};
// Laser meter and total station over a Bluetooth serial link ("Connection Type" 1).
class CSocketDisto : public IDeviceConnnect {
 public:
  CSocketDisto() { m_bComObject = 1; }
  void LoadSettings(Settings& settings) override;
};
class CSocketInst : public IDeviceConnnect {
 public:
  CSocketInst() { m_bComObject = 1; }
  void LoadSettings(Settings& settings) override;
};
