#pragma once
// A pseudo-terminal pair: the program opens the slave side as its serial port, the simulator
// (or a test) speaks from the master side. Plain C++ over openpty.

#include <string>

namespace devices {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Opens a pair in raw mode; false when the system has none to give.
  bool Open();
  // The path the program opens ("/dev/pts/N").
  const std::string& SlavePath() const { return m_slavePath; }
  int MasterFd() const { return m_master; }

  // Writes to the program; false when the pair is closed.
  bool Write(const std::string& bytes);
  // What the program wrote: waits up to waitMs for the first byte, then returns what is there
  // (empty after the wait).
  std::string Read(int waitMs);
  // Hangs up: closes the master side, so the program's reads fail or end, as when a meter is
  // switched off mid-word.
  void Hangup();
  bool IsOpen() const { return m_master >= 0; }

 private:
  int m_master = -1;
  int m_slaveKeep = -1;  // held open so that the slave side survives the program's closes
  std::string m_slavePath;
};

}  // namespace devices
