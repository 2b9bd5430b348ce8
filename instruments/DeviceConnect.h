#pragma once
// The device objects through which the program reaches its two instruments, the laser distance
// meter and the total station: each over a serial port the program opens ("Connection Type" 0)
// or over a Bluetooth serial link ("Connection Type" 1). Every kind answers every operation;
// those that do not apply to it give fixed answers. Plain C++: reader threads call IsConnected,
// Flush, SetReadTimeout, ReadBytes, ReadChars and DistoCommand from their own threads.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/devices/BluetoothLink.h"
#include "platform/devices/SerialPort.h"

class DeviceSettingsStore;

// What a failing operation returns instead of a reply when the port cannot be opened.
extern const char* const kPortOpenError;  // "##!!ErRoR oPeNiNg PoRt!!##"

// The user's choices that a device's Setup asks for; the application provides the dialogs,
// tests script them. Without a service Setup changes nothing.
struct DistoChoice {
  int port = 1;           // port number
  std::string portPath;   // or a device path; empty when the number names the port
  int type = 1;           // laser-meter type index
  int assumeCarrier = 0;  // a port without a carrier line counts as connected
};
struct InstrumentChoice {
  std::string instrumentType;
  std::string baudRate;
  std::string parity;
  int port = 1;
  std::string portPath;
  int dataBitsIndex = 1;  // 0 for 7 data bits, 1 for 8
  int bluetooth = 0;
  double offset = 0.0;
};
class DeviceSetupService {
 public:
  virtual ~DeviceSetupService() = default;
  // "Disto Comms"; true on OK.
  virtual bool ChooseDisto(DistoChoice& choice) = 0;
  // "Total Station Comms"; comObjectLayout shows only the instrument type. True on OK.
  virtual bool ChooseInstrument(InstrumentChoice& choice, bool comObjectLayout) = 0;
  // The Bluetooth device to connect to; true when one was chosen (its address in address).
  virtual bool ChooseBluetoothDevice(std::string& address) = 0;
};
DeviceSetupService* SetDeviceSetupService(DeviceSetupService* service);  // returns the previous
DeviceSetupService* GetDeviceSetupService();

// Every wait of the device objects (the pacing of bytes, the waits for a meter's answer, the
// download's pauses) goes through one function, so that tests can shorten or record the waits.
// Null restores the real sleep; returns the previous function.
using DevicePauseFunction = void (*)(int ms);
DevicePauseFunction SetDevicePause(DevicePauseFunction pause);
void DevicePause(int ms);

// The longest the reads of the serial device objects wait, in milliseconds, whatever their own
// time-outs say. Tests set them so that a silent instrument fails in a fraction of a second
// instead of many seconds, and a reply is known to have ended after a short silence; 0, the
// default, leaves a read its own time-out. The program never sets them. The retries and pauses
// around the reads stay as they are (the pauses go through DevicePause).
struct DeviceReadLimits {
  // The wait for a command's reply, and the silence after a piece of it that ends the reply.
  int reply = 0;
  // The wait for what an instrument sends by itself a while after acknowledging a command (a
  // Topcon's reading after "C"); 0 takes the reply's limit.
  int reading = 0;
  // How long Flush drops what a line that never falls silent sends before it gives up.
  int flush = 0;
};
// Returns the previous limits.
DeviceReadLimits SetDeviceReadLimits(const DeviceReadLimits& limits);
DeviceReadLimits GetDeviceReadLimits();

class IDeviceConnnect {
 public:
  virtual ~IDeviceConnnect() = default;

  virtual int IsConnected() = 0;
  virtual std::string ReadReply() = 0;
  virtual std::string SendCommand(const std::string& command) = 0;
  virtual std::string DistoCommand(const std::string& command, int wantReply, int timeoutMs) = 0;
  virtual std::string DistoSend(const std::string& command, int wantReply) = 0;
  virtual void ApplyPortSettings() = 0;
  virtual int Open() = 0;
  virtual void Setup() = 0;
  virtual void InitDistoKeyboard() = 0;
  virtual void Close() = 0;
  virtual void SetReadTimeout(int ms) = 0;
  virtual int ReadBytes(char* buffer, int count) = 0;
  virtual int ReadChars(std::string& out, int count) = 0;
  virtual void Flush() = 0;
  virtual std::string ReadInstrumentReply() = 0;
  virtual std::string SendNoReply(const std::string& command) = 0;
  virtual std::string RequestData() = 0;
  // Reads the object's own values of "Instrument Settings" (see DeviceSettings.h).
  virtual void LoadSettings(DeviceSettingsStore& settings) = 0;

  int m_bComObject = 0;       // 1 for the Bluetooth serial-link kinds
  int m_nDistoType = 1;       // laser-meter type index
  int m_nPort = 1;            // serial port number
  std::string m_strPortPath;  // a port named by its device path instead of a number
  std::string m_strInstrumentType;
  int m_nDataBits = 8;
  std::string m_strParity;
  std::string m_strBaudRate;
  int m_bBluetooth = 0;
  double m_dOffset = 0.0;             // metres; stored multiplied by 100000
  std::string m_strBluetoothAddress;  // the Bluetooth kinds' chosen device
  // "Connected without carrier detect": carrier is taken as present and the line is not
  // looked at (a pseudo-terminal, a USB adapter or an RFCOMM device that reports it off).
  int m_bAssumeCarrier = 0;

  // The device path the port number or path names.
  std::string PortDevicePath() const;

  // Whether the port is open or the link connected. The laser meter configured in the saved
  // settings is opened when capture first needs it (OpenConfigured).
  // The kinds that open nothing count as open.
  virtual bool IsOpen() const { return true; }
  // Opens the device when it is closed, its settings name it (a port, or a Bluetooth device
  // chosen before: no chooser is shown here) and it was not tried before. True when it is open.
  bool OpenConfigured();

  // --- Late replies -----------------------------------------------------------------------
  // A meter may answer after its reply was given up as timed out. Such a reply belongs to no
  // later request: for a while after a time-out, what the meter sends is dropped before the
  // next command is sent and before a reader starts listening. The while ends when the window
  // has passed or a whole reply (a line end or the meter's "?") has been dropped.
  static constexpr int kLateReplyWindowMs = 3000;
  // The window after a time-out; tests shorten it.
  int m_nLateReplyWindowMs = kLateReplyWindowMs;
  // Notes that a wanted reply did not come.
  void NoteReplyTimedOut();
  // Whether a late reply may still come (and is to be dropped).
  bool LateReplyOwed() const;
  // What was dropped while a late reply was owed: a whole reply settles it.
  void NoteDropped(const std::string& bytes);
  // Reads and drops what the meter sends until no late reply is owed any more. Called from the
  // thread that is about to talk to the meter.
  void DropLateReply();

 private:
  // A value that a reader thread may look at while the owner's thread sets it; copied as a value
  // with the device's settings.
  template <typename T>
  struct Shared {
    std::atomic<T> value;
    Shared(T v = T()) : value(v) {}
    Shared(const Shared& other) : value(other.value.load()) {}
    Shared& operator=(const Shared& other) {
      value = other.value.load();
      return *this;
    }
  };
  bool m_bOpenTried = false;
  Shared<bool> m_bReplyOwed{false};
  Shared<std::chrono::steady_clock::rep> m_lateReplyUntil{0};
};

// Laser meter on a serial port.
class CSerialDisto : public IDeviceConnnect {
 public:
  bool IsOpen() const override;
  int IsConnected() override;
  std::string ReadReply() override;
  std::string SendCommand(const std::string& command) override;
  std::string DistoCommand(const std::string& command, int wantReply, int timeoutMs) override;
  std::string DistoSend(const std::string& command, int wantReply) override;
  void ApplyPortSettings() override;
  int Open() override;
  void Setup() override;
  void InitDistoKeyboard() override;
  void Close() override;
  void SetReadTimeout(int ms) override;
  int ReadBytes(char* buffer, int count) override;
  int ReadChars(std::string& out, int count) override;
  void Flush() override;
  std::string ReadInstrumentReply() override;
  std::string SendNoReply(const std::string& command) override;
  std::string RequestData() override;
  void LoadSettings(DeviceSettingsStore& settings) override;

 protected:
  // The line settings for the laser meter: 9600 baud, the type's framing (eightBitsForTypes1To4
  // selects 8N1 for types 1 to 4, else for type 1 only), modem lines off.
  void ApplyLaserLine(bool eightBitsForTypes1To4);
  // The total station's line from its baud, parity and data-bit texts; DTR and RTS as given.
  void ApplyInstrumentLine(bool raiseDtrRts);
  // Reads one byte at a time until a read brings none: the first byte is waited for as the port
  // is set, later ones afterFirstMs; stopAtQuestion ends the reply after a '?'.
  std::string ReadLaserBytes(uint32_t afterFirstMs, bool stopAtQuestion);
  // Whether carrier is present: with "Assume Carrier" set always, else the carrier line.
  bool HasCarrier() const;
  // The carrier-detect line as the port reports it: 1 set, 0 clear, -1 not known.
  virtual int CarrierLine() const;

  devices::SerialPort m_port;
};

// Total station on a serial port.
class CSerialInst : public CSerialDisto {
 public:
  std::string ReadReply() override;
  std::string SendCommand(const std::string& command) override;
  std::string DistoCommand(const std::string& command, int wantReply, int timeoutMs) override;
  std::string DistoSend(const std::string& command, int wantReply) override;
  void ApplyPortSettings() override;
  int Open() override;
  void Setup() override;
  std::string ReadInstrumentReply() override;
  std::string SendNoReply(const std::string& command) override;
  std::string RequestData() override;
  void LoadSettings(DeviceSettingsStore& settings) override;
};

// Laser meter over a Bluetooth serial link.
class CSocketDisto : public IDeviceConnnect {
 public:
  CSocketDisto() { m_bComObject = 1; }
  bool IsOpen() const override;
  int IsConnected() override;
  std::string ReadReply() override;
  std::string SendCommand(const std::string& command) override;
  std::string DistoCommand(const std::string& command, int wantReply, int timeoutMs) override;
  std::string DistoSend(const std::string& command, int wantReply) override;
  void ApplyPortSettings() override;
  int Open() override;
  void Setup() override;
  void InitDistoKeyboard() override;
  void Close() override;
  void SetReadTimeout(int ms) override;
  int ReadBytes(char* buffer, int count) override;
  int ReadChars(std::string& out, int count) override;
  void Flush() override;
  std::string ReadInstrumentReply() override;
  std::string SendNoReply(const std::string& command) override;
  std::string RequestData() override;
  void LoadSettings(DeviceSettingsStore& settings) override;

  // The link itself (tests attach a simulated device to it).
  devices::BluetoothLink& Link() { return m_link; }

 protected:
  devices::BluetoothLink m_link;
  // How long the total station's reply is waited for on the link.
  int m_nReplyWaitMs = 10000;
};

// Total station over a Bluetooth serial link.
class CSocketInst : public CSocketDisto {
 public:
  std::string ReadReply() override;
  std::string SendCommand(const std::string& command) override;
  std::string DistoCommand(const std::string& command, int wantReply, int timeoutMs) override;
  std::string DistoSend(const std::string& command, int wantReply) override;
  void Setup() override;
  std::string ReadInstrumentReply() override;
  std::string SendNoReply(const std::string& command) override;
  std::string RequestData() override;
  void LoadSettings(DeviceSettingsStore& settings) override;
};

// A new device object of the connection type (0 serial, 1 Bluetooth link; any other value gives
// the serial kinds): the laser meter's, or the total station's.
std::unique_ptr<IDeviceConnnect> MakeDistoDevice(int connectionType);
std::unique_ptr<IDeviceConnnect> MakeInstrumentDevice(int connectionType);
