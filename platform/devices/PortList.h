#pragma once
// The machine's serial ports, in place of the device manager's list of COM ports. The
// instruments' settings keep a port number as before; numbers map to Linux device names:
//   1..99      /dev/ttyS0 ..   (number - 1)
//   100..199   /dev/ttyUSB0 .. (number - 100)
//   200..299   /dev/ttyACM0 .. (number - 200)
//   300..399   /dev/rfcomm0 .. (number - 300)
// A port may also be named by its device path (a pseudo-terminal of the meter simulator, say).

#include <string>
#include <vector>

namespace devices {

struct SerialPortInfo {
  int number = 0;           // as above
  std::string path;         // "/dev/ttyUSB0"
  std::string description;  // the product or driver name the system gives, empty when none
};

// The present serial devices, by number. root is "/" on a real machine; tests pass a folder
// holding dev/ and sys/class/tty/ of their own.
std::vector<SerialPortInfo> ListSerialPorts(const std::string& root = "/");

// The device path of a port number ("" outside the table above), and the number of a device path
// (-1 when it has none).
std::string SerialPortPath(int number);
int SerialPortNumber(const std::string& path);

}  // namespace devices
