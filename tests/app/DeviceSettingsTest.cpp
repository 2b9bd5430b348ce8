// The device objects' values in the settings: what each kind reads, the clamps, and what is
// written back.

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "instruments/DeviceConnect.h"
#include "instruments/dialogs/SettingsDeviceStore.h"
#include "platform/gui/Settings.h"

namespace {

const QString kSection = "Instrument Settings";

class DeviceSettings : public ::testing::Test {
 protected:
  void SetUp() override { Settings::UseFolder(QString::fromStdString(temp.Path("config"))); }
  // The folder is a global of Settings.cpp and would otherwise carry over into later tests.
  void TearDown() override { Settings::UseFolder({}); }

  void Write(const char* key, const QString& value) { settings->WriteString(kSection, key, value); }
  // "(none)" tells a missing value from one stored empty.
  QString Read(const char* key) { return settings->GetString(kSection, key, "(none)"); }

  TempFolder temp;
  // Built with the fixture object, before SetUp runs, so it has to set the folder itself. `temp`
  // must stay declared above it, since the initializer uses its path.
  std::unique_ptr<Settings> settings = [this] {
    Settings::UseFolder(QString::fromStdString(temp.Path("config")));
    return std::make_unique<Settings>();
  }();
};

}  // namespace

TEST_F(DeviceSettings, LaserMeterTypeAndPortClamps) {
  struct Case {
    const char* type;
    const char* port;
    int serialType, comType, serialPort;
  };
  // A serial meter turns type -3 into 4 but keeps 0 and 5, while the socket kind turns all three
  // into 4. Type 2 suits both. Port -2 becomes 1, yet 0 is kept. The text "junk" ends up like a
  // stored 0.
  const Case cases[] = {
      {"-3", "-2", 4, 4, 1}, {"0", "0", 0, 4, 0}, {"5", "7", 5, 4, 7}, {"2", "3", 2, 2, 3}, {"junk", "12", 0, 4, 12},
  };
  for (const Case& c : cases) {
    Write("Disto Type", c.type);
    Write("Disto Serial Port", c.port);
    CSerialDisto serial;
    LoadDistoSettings(serial, *settings);
    EXPECT_EQ(serial.m_nDistoType, c.serialType) << c.type;
    EXPECT_EQ(serial.m_nPort, c.serialPort) << c.port;
    // A port stored as a number leaves the path empty; the saving test below covers a stored path.
    EXPECT_EQ(serial.m_strPortPath, "") << c.port;
    CSocketDisto com;
    // 9 is in none of the rows, so a port read from the settings would show.
    com.m_nPort = 9;
    LoadDistoSettings(com, *settings);
    EXPECT_EQ(com.m_nDistoType, c.comType) << c.type;
    EXPECT_EQ(com.m_nPort, 9);  // the link reads no port
  }
}

TEST_F(DeviceSettings, DefaultsAndTheInstrumentKeys) {
  CSerialInst inst;
  // Nothing has been written yet, so these are the values a load gives on an empty store.
  LoadInstrumentSettings(inst, *settings);
  EXPECT_EQ(inst.m_strBaudRate, "19200");
  EXPECT_EQ(inst.m_strParity, "None");
  EXPECT_EQ(inst.m_strInstrumentType, "Leica");
  EXPECT_EQ(inst.m_nPort, 1);
  EXPECT_EQ(inst.m_nDataBits, 8);
  EXPECT_EQ(inst.m_dOffset, 0.0);
  EXPECT_EQ(inst.m_bBluetooth, 0);
  EXPECT_EQ(inst.m_bAssumeCarrier, 0);

  Write("Serial Port", "0");  // no range check
  // The stored offset counts hundred-thousandths: 1230 / 100000 = 0.0123.
  Write("Offset", "1230");
  // Settings finds a stored name without regard to case, so either spelling reaches the one value.
  settings->WriteInt(kSection, "Bluetooth", 1);  // the same value as "BlueTooth"
  Write("Data Bits", "7");
  LoadInstrumentSettings(inst, *settings);
  EXPECT_EQ(inst.m_nPort, 0);
  EXPECT_NEAR(inst.m_dOffset, 0.0123, 1e-12);
  EXPECT_EQ(inst.m_bBluetooth, 1);
  EXPECT_EQ(inst.m_nDataBits, 7);
  // The store still holds the offset 1230, so 0.0 here means that it was ignored, not that it was
  // missing.
  CSocketInst station;
  LoadInstrumentSettings(station, *settings);
  EXPECT_EQ(station.m_dOffset, 0.0);  // no offset over the link
  EXPECT_EQ(station.m_bBluetooth, 1);
}

TEST_F(DeviceSettings, SavingWritesEveryKeyAndReadsBackTheSame) {
  CSerialDisto disto;
  disto.m_strPortPath = "/dev/pts/7";
  disto.m_nDistoType = 3;
  disto.m_strBluetoothAddress = "00:11:22:33:44:55";
  disto.m_bAssumeCarrier = 1;
  CSerialInst inst;
  inst.m_strBaudRate = "9600";
  inst.m_strParity = "Even";
  inst.m_strInstrumentType = "SOKKIA";
  inst.m_nDataBits = 7;
  inst.m_nPort = 101;
  inst.m_dOffset = 0.0123;
  inst.m_bBluetooth = 1;
  SaveDeviceSettings(*settings, 0, &disto, &inst);
  EXPECT_EQ(settings->GetInt(kSection, "Connection Type", -1), 0);
  // The path is stored under the key that otherwise holds the port number.
  EXPECT_EQ(Read("Disto Serial Port"), "/dev/pts/7");
  EXPECT_EQ(Read("Disto Type"), "3");
  EXPECT_EQ(Read("Serial Port"), "101");
  EXPECT_EQ(Read("Offset"), "1230");
  EXPECT_EQ(Read("Baud Rate"), "9600");
  EXPECT_EQ(settings->GetInt(kSection, "BlueTooth", 0), 1);

  // New objects, so the values checked below have to come from the store.
  CSerialDisto disto2;
  LoadDistoSettings(disto2, *settings);
  EXPECT_EQ(disto2.m_strPortPath, "/dev/pts/7");
  EXPECT_EQ(disto2.PortDevicePath(), "/dev/pts/7");
  EXPECT_EQ(disto2.m_nDistoType, 3);
  EXPECT_EQ(disto2.m_strBluetoothAddress, "00:11:22:33:44:55");
  EXPECT_EQ(disto2.m_bAssumeCarrier, 1);
  CSerialInst inst2;
  LoadInstrumentSettings(inst2, *settings);
  EXPECT_EQ(inst2.m_nPort, 101);
  // The device path is worked out from the port number: 101 gives /dev/ttyUSB1.
  EXPECT_EQ(inst2.PortDevicePath(), "/dev/ttyUSB1");
  EXPECT_EQ(inst2.m_strParity, "Even");
  EXPECT_EQ(inst2.m_strInstrumentType, "SOKKIA");
  EXPECT_EQ(inst2.m_nDataBits, 7);
  EXPECT_NEAR(inst2.m_dOffset, 0.0123, 1e-12);

  // The link kinds leave the serial port and the offset they do not use as stored.
  CSocketDisto comDisto;
  comDisto.m_nDistoType = 2;
  CSocketInst comInst;
  // Loading first gives the instrument the stored values, so the save does not put a new object's
  // own values in their place.
  LoadInstrumentSettings(comInst, *settings);
  SaveDeviceSettings(*settings, 1, &comDisto, &comInst);
  // Both values date from the serial save above. The changed type and connection type below prove
  // that the second save did write.
  EXPECT_EQ(Read("Disto Serial Port"), "/dev/pts/7");
  EXPECT_EQ(Read("Offset"), "1230");
  EXPECT_EQ(Read("Disto Type"), "2");
  EXPECT_EQ(settings->GetInt(kSection, "Connection Type", -1), 1);
}
