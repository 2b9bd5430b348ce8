#pragma once
// The serial-port lists of the connection dialogs, as plain functions beside the widgets: one
// entry per port, "description (device path)" since Linux ports have no COM numbers; which entry
// a stored port selects; and what the user typed instead of choosing an entry.

#include <functional>
#include <string>
#include <vector>

#include "platform/devices/PortList.h"

// 0 for an empty text; otherwise 1 when every character is a decimal digit (with the colon flag,
// a digit or ':'), else 0.
int IsNumericString(const std::string& text, int colon);

// The machine's ports for a dialog; the default lists the real ones (tests give their own).
using PortLister = std::function<std::vector<devices::SerialPortInfo>()>;
PortLister DefaultPortLister();

struct PortEntry {
  int number = -1;   // the port number, -1 for a port known only by its path
  std::string path;  // the device path
  std::string text;  // as the list shows it
};

// "FT232R USB UART (/dev/ttyUSB0)"; just the path for a port without description.
std::string PortEntryText(const std::string& description, const std::string& path);
PortEntry MakePortEntry(const devices::SerialPortInfo& port);

// The entries of the listed ports; a stored path that none of them has (a simulator's
// pseudo-terminal) is added as an entry of its own.
std::vector<PortEntry> MakePortEntries(const std::vector<devices::SerialPortInfo>& ports,
                                       const std::string& storedPath);

// The entry a stored port selects: the one with the stored path when there is a path, else the
// last one with the stored number, else the first; -1 for an empty list.
int SelectPortEntry(const std::vector<PortEntry>& entries, int storedNumber, const std::string& storedPath);

// The port the user named: an entry's text gives that entry's port; other text is a device path,
// or a port number when it is all digits. False for a blank text. A path that is a numbered
// port's own (/dev/ttyUSB0) gives that number and no path.
bool ResolvePortText(const std::vector<PortEntry>& entries, const std::string& text, int& number, std::string& path);
