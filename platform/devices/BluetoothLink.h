#pragma once
// A Bluetooth serial link (RFCOMM to the serial-port profile) through BlueZ, in place of the
// outside serial-link component: a device is chosen, connected, read without blocking and
// written. Every operation takes the link's lock, so reader threads and the user-interface
// thread may call it at any time.

#include <mutex>
#include <string>
#include <vector>

namespace devices {

struct BluetoothDevice {
  std::string address;  // "00:11:22:33:44:55"
  std::string name;     // as the device calls itself, empty when unknown
};

// The devices in reach (an inquiry of a few seconds, with their names); empty without an
// adapter.
std::vector<BluetoothDevice> ListBluetoothDevices();

class BluetoothLink {
 public:
  BluetoothLink() = default;
  ~BluetoothLink();
  BluetoothLink(const BluetoothLink&) = delete;
  BluetoothLink& operator=(const BluetoothLink&) = delete;

  // The device to connect to and its RFCOMM channel (0: asks the device for its serial-port
  // profile channel, falling back to 1).
  void SetDevice(const std::string& address, int channel = 0);
  std::string Address() const;
  // Whether a device has been chosen, so that connecting needs no choice first.
  bool IsReady() const;

  // Connects to the chosen device; true when connected.
  bool Connect();
  void Disconnect();
  bool IsConnected() const;
  // Drops what has arrived and not been read.
  void Flush();
  // Appends what has arrived to out without waiting: the count of bytes appended, 0 when none;
  // -1 when the link is not connected or was lost (it is then disconnected).
  long Read(std::string& out);
  // Writes all of text; false when not connected or the write failed.
  bool Write(const std::string& text);

  // Uses an already connected stream (one end of a socket pair or a pseudo-terminal's master)
  // as the link; the link owns it from then on. Tests and the simulator speak through this.
  void Attach(int fd);

 private:
  void DisconnectLocked();
  // Appends what is waiting: the count, 0 when none, -1 at the end of the stream or on failure.
  long ReadLocked(std::string& out);

  mutable std::mutex m_lock;
  int m_fd = -1;
  std::string m_address;
  int m_channel = 0;
};

}  // namespace devices
