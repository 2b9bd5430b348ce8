/*
 * Turns the machine's serial ports into list entries, and turns a chosen or typed text back into a
 * port. MakePortEntries builds the list, SelectPortEntry gives the index to show for a stored
 * port, and ResolvePortText compares the dialog's text with those same entries. No state is kept
 * between the calls, so an index has meaning only for the list it was found in.
 */
#include "instruments/dialogs/PortEntries.h"

#include <algorithm>
#include <cctype>

int IsNumericString(const std::string& text, int colon) {
  if (text.empty()) return 0;
  for (const char ch : text) {
    const bool digit = ch >= '0' && ch <= '9';
    if (!digit && !(colon != 0 && ch == ':')) return 0;
  }
  return 1;
}

PortLister DefaultPortLister() {
  return [] { return devices::ListSerialPorts(); };
}

std::string PortEntryText(const std::string& description, const std::string& path) {
  if (description.empty()) return path;
  return description + " (" + path + ")";
}

PortEntry MakePortEntry(const devices::SerialPortInfo& port) {
  PortEntry entry;
  entry.number = port.number;
  entry.path = port.path.empty() ? devices::SerialPortPath(port.number) : port.path;
  entry.text = PortEntryText(port.description, entry.path);
  return entry;
}

std::vector<PortEntry> MakePortEntries(const std::vector<devices::SerialPortInfo>& ports,
                                       const std::string& storedPath) {
  std::vector<PortEntry> entries;
  entries.reserve(ports.size() + 1);
  for (const devices::SerialPortInfo& port : ports) entries.push_back(MakePortEntry(port));
  // Without this extra entry SelectPortEntry would fall back to the number or to entry 0 and show
  // a port other than the stored one.
  if (!storedPath.empty() &&
      std::none_of(entries.begin(), entries.end(), [&](const PortEntry& e) { return e.path == storedPath; })) {
    PortEntry own;
    own.number = devices::SerialPortNumber(storedPath);
    own.path = storedPath;
    own.text = storedPath;
    entries.push_back(own);
  }
  return entries;
}

int SelectPortEntry(const std::vector<PortEntry>& entries, int storedNumber, const std::string& storedPath) {
  if (entries.empty()) return -1;
  const int count = static_cast<int>(entries.size());
  if (!storedPath.empty()) {
    for (int i = count - 1; i >= 0; --i)
      if (entries[static_cast<std::size_t>(i)].path == storedPath) return i;
  }
  // Also reached when a stored path is in no entry.
  for (int i = count - 1; i >= 0; --i)
    if (entries[static_cast<std::size_t>(i)].number == storedNumber) return i;
  return 0;
}

namespace {

// The casts to unsigned char matter: std::isspace is undefined for negative values, which the
// bytes of UTF-8 text can be where char is signed.
std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

bool ResolvePortText(const std::vector<PortEntry>& entries, const std::string& text, int& number, std::string& path) {
  const std::string typed = Trimmed(text);
  if (typed.empty()) return false;
  std::string chosenPath;
  int chosenNumber = -1;
  const auto entry = std::find_if(entries.begin(), entries.end(), [&](const PortEntry& e) { return e.text == typed; });
  if (entry != entries.end()) {
    chosenPath = entry->path;
    chosenNumber = entry->number;
  } else if (IsNumericString(typed, 0) != 0) {
    // A number too long for an int names no port; it is taken as a path and fails on opening.
    if (typed.size() <= 6) {
      // At most six digits, so the largest value is 999999; std::stoi can neither overflow nor
      // meet a non-digit here.
      number = std::stoi(typed);
      path.clear();
      return true;
    }
    chosenPath = typed;
  } else {
    chosenPath = typed;
    chosenNumber = devices::SerialPortNumber(typed);
  }
  // A numbered port is stored by its number, as the settings keep it.
  if (chosenNumber > 0 && devices::SerialPortPath(chosenNumber) == chosenPath) {
    number = chosenNumber;
    path.clear();
  } else {
    // number stays as the caller passed it; the path is what names the port.
    path = chosenPath;
  }
  return true;
}
