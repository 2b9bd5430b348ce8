// The serial-port list against a made-up machine: a folder with dev/ and sys/class/tty/ of its
// own, device nodes stood in for by plain files.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/devices/PortList.h"

namespace {

namespace fs = std::filesystem;
using devices::ListSerialPorts;
using devices::SerialPortNumber;
using devices::SerialPortPath;

class FakeMachine {
 public:
  FakeMachine() {
    std::string pattern = (fs::temp_directory_path() / "kov-ports-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_root = pattern;
    fs::create_directories(m_root / "dev");
    fs::create_directories(m_root / "sys/class/tty");
  }
  ~FakeMachine() {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  std::string Root() const { return m_root.string(); }

  void Node(const std::string& name) { std::ofstream(m_root / "dev" / name) << ""; }
  void File(const std::string& path, const std::string& text) {
    fs::create_directories((m_root / path).parent_path());
    std::ofstream(m_root / path) << text;
  }
  // sys/class/tty/<name>/device pointing at devicePath (below sys/devices/), optionally with
  // a driver link.
  void Device(const std::string& name, const std::string& devicePath, const std::string& driver = "") {
    const fs::path target = m_root / "sys/devices" / devicePath;
    fs::create_directories(target);
    fs::create_directories(m_root / "sys/class/tty" / name);
    fs::create_symlink(fs::relative(target, m_root / "sys/class/tty" / name),
                       m_root / "sys/class/tty" / name / "device");
    if (!driver.empty()) {
      fs::create_directories(m_root / "sys/bus/drivers" / driver);
      fs::create_symlink(m_root / "sys/bus/drivers" / driver, target / "driver");
    }
  }

 private:
  fs::path m_root;
};

TEST(PortNumbers, MapBothWays) {
  struct Case {
    int number;
    const char* path;
  };
  const Case cases[] = {{1, "/dev/ttyS0"},     {99, "/dev/ttyS98"},    {100, "/dev/ttyUSB0"}, {199, "/dev/ttyUSB99"},
                        {200, "/dev/ttyACM0"}, {312, "/dev/rfcomm12"}, {399, "/dev/rfcomm99"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SerialPortPath(c.number), c.path);
    EXPECT_EQ(SerialPortNumber(c.path), c.number);
  }
  for (int number : {0, -1, 400, 1000}) EXPECT_EQ(SerialPortPath(number), "") << number;
  for (const char* path : {"/dev/pts/3", "/dev/ttyS", "/dev/ttyS01", "/dev/ttyS99", "/dev/ttyUSB100", "/dev/ttyUSBx",
                           "ttyUSB0", "/dev/ttyS-1", ""}) {
    EXPECT_EQ(SerialPortNumber(path), -1) << path;
  }
}

TEST(PortList, ListsPresentPortsInOrderWithDescriptions) {
  FakeMachine machine;
  // Two legacy ports, only one of them backed by hardware.
  machine.Node("ttyS0");
  machine.Device("ttyS0", "platform/serial8250/tty/ttyS0", "serial8250");
  machine.Node("ttyS1");
  machine.File("sys/class/tty/ttyS1/dev", "4:65\n");
  // A usb-serial adapter: port below interface below device, maker and product on the device.
  machine.Node("ttyUSB1");
  machine.Device("ttyUSB1", "pci0/usb1/1-2/1-2:1.0/ttyUSB1", "ftdi_sio");
  machine.File("sys/devices/pci0/usb1/1-2/product", "FT232R USB UART\n");
  machine.File("sys/devices/pci0/usb1/1-2/manufacturer", "FTDI\n");
  // A modem-class device: the port is the interface; product without maker.
  machine.Node("ttyACM0");
  machine.Device("ttyACM0", "pci0/usb1/1-3/1-3:1.0", "cdc_acm");
  machine.File("sys/devices/pci0/usb1/1-3/product", "  DISTO  \n");
  // A Bluetooth port without any sysfs device, and names that are no serial ports.
  machine.Node("rfcomm0");
  machine.Node("tty0");
  machine.Node("ttyUSBx");
  machine.Node("ttyUSB10");
  machine.Device("ttyUSB10", "pci0/usb2/2-1/2-1:1.0/ttyUSB10");

  const auto ports = ListSerialPorts(machine.Root());
  ASSERT_EQ(ports.size(), 5u);
  EXPECT_EQ(ports[0].number, 1);
  EXPECT_EQ(ports[0].path, "/dev/ttyS0");
  EXPECT_EQ(ports[0].description, "serial8250");
  EXPECT_EQ(ports[1].number, 101);
  EXPECT_EQ(ports[1].description, "FTDI FT232R USB UART");
  EXPECT_EQ(ports[2].number, 110);  // by number, not by name
  EXPECT_EQ(ports[2].description, "");
  EXPECT_EQ(ports[3].number, 200);
  EXPECT_EQ(ports[3].path, "/dev/ttyACM0");
  EXPECT_EQ(ports[3].description, "DISTO");
  EXPECT_EQ(ports[4].number, 300);
  EXPECT_EQ(ports[4].description, "");
}

TEST(PortList, MachineWithoutDevicesListsNothing) {
  EXPECT_TRUE(ListSerialPorts("/kov-no-such-root").empty());
  FakeMachine machine;
  EXPECT_TRUE(ListSerialPorts(machine.Root()).empty());
}

}  // namespace
