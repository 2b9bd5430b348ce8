// kov-meter-sim: a laser meter on a pseudo-terminal, driven by hand, so that the program can be
// tried without a meter. Lines typed on stdin act as the meter's buttons.

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include "LaserMeterSim.h"

namespace {

// Printed by --help, after a bad argument and by the "help" command, so a new option or command
// has to be described here too.
const char kUsage[] =
    "usage: kov-meter-sim [--type N] [--bluetooth]\n"
    "  --type N     laser-meter type 0..5 (0 Disto Pro 3, 1 Disto Pro 4, 2 Disto Plus 5,\n"
    "               3 Disto A6, 4 Disto D8/D3a BT, 5 Hilti PD25/28); default 1\n"
    "  --bluetooth  the meter behind a Bluetooth virtual serial port (type 4 unless --type says\n"
    "               otherwise); the program opens the printed device as that port\n"
    "commands on stdin:\n"
    "  d 3.215      measure: sent at once (types 2-4) or kept for the program's next \"g\"\n"
    "  k 3          press the meter key with code 3\n"
    "  m 2.5 L      store a reading in the meter's memory, label optional (R, L, text)\n"
    "  send         start the memory transfer at the meter (type 0)\n"
    "  garbage      send line noise\n"
    "  cut          send a distance word cut short\n"
    "  quit         stop\n";

// Held for a whole line of output, so that what the command observer prints and what the input
// loop prints cannot mix if they run on different threads.
std::mutex g_print;

void Print(const std::string& text) {
  std::lock_guard lock(g_print);
  std::cout << text << std::endl;
}

// Control characters shown as escapes, so that what the program sent can be read.
std::string Visible(const std::string& bytes) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up count as 128 to 255: 0xff takes the hex branch and prints
  // as \xff, not as a negative number widened to eight digits.
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Succeeds only when the number takes up the whole text: "3.2" passes, "3.2m" and an empty text do
// not. from_chars reads a decimal point in any locale.
bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

// Settles the options, opens the line, then runs typed commands until quit, end of input or a
// closed line. Exit codes: 2 for a bad argument, 1 for no pseudo-terminal, 0 otherwise.
int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  int type = -1;
  bool bluetooth = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--bluetooth") {
      bluetooth = true;
    } else if (arg == "--type" && i + 1 < argc && ParseInt(argv[i + 1], type) && type >= 0 && type <= 5) {
      // The condition has already read the value into type, so it is stepped over. A value outside
      // 0 to 5, or none at all, ends in the error branch.
      ++i;
    } else {
      std::cerr << "kov-meter-sim: bad argument \"" << arg << "\"\n" << kUsage;
      return 2;
    }
  }
  // Settled after the loop, so the order of the options does not matter: --bluetooth alone gives
  // 4, no option gives 1, and --bluetooth --type 2 keeps 2.
  if (type < 0) type = bluetooth ? 4 : 1;
  const bool selfSending = type >= 2 && type <= 4;

  sim::LaserMeterSim meter(type);
  meter.SetCommandObserver([](const std::string& command) { Print("program sent: " + Visible(command) + "\\r"); });
  if (!meter.Start()) {
    std::cerr << "kov-meter-sim: no pseudo-terminal: " << std::strerror(errno) << "\n";
    return 1;
  }
  Print("Connect KOV to: " + meter.SlavePath());
  Print("meter type " + std::to_string(type) + (bluetooth ? " (Bluetooth)" : "") + "; \"help\" lists commands");

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command, first, second;
    // Words not typed leave their strings empty, so "d" alone fails in ParseNumber and gets the
    // "?" answer; words after the third are ignored.
    words >> command >> first >> second;
    double metres = 0;
    int code = 0;
    if (command.empty()) continue;
    if (command == "quit" || command == "q") break;
    if (command == "help") {
      Print(kUsage);
    } else if (command == "d" && ParseNumber(first, metres)) {
      const bool ok = selfSending ? meter.SendDistance(metres) : meter.QueueDistance(metres);
      Print(!ok ? "distance out of range" : selfSending ? "sent" : "kept for the next measure command");
    } else if (command == "k" && ParseInt(first, code)) {
      meter.SendKey(code);
      Print("sent key " + std::to_string(code));
    } else if (command == "m" && ParseNumber(first, metres)) {
      Print(meter.AddMemory(metres, second) ? "stored (" + std::to_string(meter.MemoryCount()) + " in memory)"
                                            : "cannot store that (label: up to 8 letters or digits)");
    } else if (command == "send") {
      meter.SendMemory();
      Print("sending " + std::to_string(meter.MemoryCount()) + " readings");
    } else if (command == "garbage") {
      meter.SendRaw(std::string("\x01#~%31..00+\xff\x7f garbage\r\n"));
      Print("sent garbage");
    } else if (command == "cut") {
      meter.SendTruncated(1.234);
      Print("sent a cut word");
    } else {
      Print("? \"" + line + "\" (\"help\" lists commands)");
    }
    // Looked at only after a command, so a closed line is noticed at the next command typed, not
    // while getline waits.
    if (!meter.IsConnected()) {
      Print("line closed");
      break;
    }
  }
  meter.Stop();
  return 0;
}
