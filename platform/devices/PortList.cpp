#include "platform/devices/PortList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace devices {

namespace {

namespace fs = std::filesystem;

struct Family {
  const char* name;  // the device name before the index
  int first;         // the port number of index 0
  int count;         // how many indices the numbering has room for
};

constexpr Family kFamilies[] = {{"ttyS", 1, 99}, {"ttyUSB", 100, 100}, {"ttyACM", 200, 100}, {"rfcomm", 300, 100}};

// The index of a device name of the family ("ttyUSB3" -> 3), -1 when it is not one of them.
int IndexIn(const Family& family, const std::string& name) {
  const std::string prefix = family.name;
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string digits = name.substr(prefix.size());
  // "ttyS01" names no device; refusing it keeps numbers and names one to one.
  if (digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return -1;
  int index = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    index = index * 10 + (c - '0');
  }
  return index < family.count ? index : -1;
}

// The first line of a small attribute file, without surrounding blanks; empty when unreadable.
std::string ReadAttribute(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  const auto notBlank = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
  const auto begin = std::find_if(line.begin(), line.end(), notBlank);
  const auto end = std::find_if(line.rbegin(), line.rend(), notBlank).base();
  return begin < end ? std::string(begin, end) : std::string();
}

// What the system calls the device: the USB product (with its maker when known) of the port,
// its interface or its USB device, else the name of its driver.
std::string Describe(const fs::path& ttyFolder) {
  std::error_code error;
  const fs::path device = ttyFolder / "device";
  fs::path at = fs::canonical(device, error);
  if (error) return {};
  // A usb-serial port sits below its interface, which sits below the USB device: three steps
  // reach the device from either kind of port.
  for (int step = 0; step < 3 && !at.empty() && at != at.root_path(); ++step, at = at.parent_path()) {
    const std::string product = ReadAttribute(at / "product");
    if (product.empty()) continue;
    const std::string maker = ReadAttribute(at / "manufacturer");
    return maker.empty() ? product : maker + " " + product;
  }
  const fs::path driver = fs::read_symlink(device / "driver", error);
  if (error) return {};
  return driver.filename().string();
}

}  // namespace

std::vector<SerialPortInfo> ListSerialPorts(const std::string& root) {
  std::vector<SerialPortInfo> ports;
  const fs::path base(root.empty() ? std::string("/") : root);
  const fs::path ttyClass = base / "sys" / "class" / "tty";
  std::error_code error;
  fs::directory_iterator it(base / "dev", error);
  if (error) return ports;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string name = it->path().filename().string();
    const int number = SerialPortNumber("/dev/" + name);
    if (number < 0) continue;
    // Dangling links and the like are not devices.
    std::error_code statError;
    if (!fs::exists(it->path(), statError)) continue;
    const fs::path ttyFolder = ttyClass / name;
    // The kernel makes every legacy serial device node whether or not a UART answers; only the
    // ones bound to hardware have a device link.
    if (name.compare(0, 4, "ttyS") == 0 && !fs::exists(ttyFolder / "device", statError)) continue;
    ports.push_back({number, "/dev/" + name, Describe(ttyFolder)});
  }
  std::sort(ports.begin(), ports.end(),
            [](const SerialPortInfo& a, const SerialPortInfo& b) { return a.number < b.number; });
  return ports;
}

std::string SerialPortPath(int number) {
  for (const Family& family : kFamilies) {
    if (number >= family.first && number < family.first + family.count) {
      return "/dev/" + std::string(family.name) + std::to_string(number - family.first);
    }
  }
  return {};
}

int SerialPortNumber(const std::string& path) {
  const std::string folder = "/dev/";
  if (path.compare(0, folder.size(), folder) != 0) return -1;
  const std::string name = path.substr(folder.size());
  for (const Family& family : kFamilies) {
    const int index = IndexIn(family, name);
    if (index >= 0) return family.first + index;
  }
  return -1;
}

}  // namespace devices
