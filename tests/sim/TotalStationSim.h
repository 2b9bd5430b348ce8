#pragma once
// A Leica total station on a pseudo-terminal (or on any connected stream): it reads the
// commands the program sends, each ended by CR (an LF after it is ignored), and answers each
// with one line ended by CR LF, as the instrument of its dialect would. Faults on request:
// silence, scripted replies in place of the real ones (instrument error codes, cut words,
// garbage), refused acknowledgements and slow lines.
//
// All traffic runs on the simulator's own thread; every public call may come from any thread.
// Plain C++ over POSIX, no Qt.
//
// What it speaks (Hz and V in degrees as set, V from the zenith; d the slope distance):
//   gsi      "GET/I/WI31/WI21/WI22"  the stored distance (or "31..00+00000000" when none is
//                                    stored) and the two angles, as 8-digit GSI words
//            "GET/M/WI31/WI21/WI22"  measures (the distance is stored from then on), then the same
//            "GET/I/WI21/WI22"       the two angle words
//            "SET/160/0"             "?"
//   geoCom   "%R1Q,17017:1"          "%R1P,0,0:0,Hz,V,d,1" in radians and metres (d 0 when none
//                                    is stored)
//            "%R1Q,17017:2"          measures, then as ":1" with the mode 2
//            "%R1Q,17017:5"          "%R1P,0,0:0"
//   disto3d  "b", "a"                "?" ("a" switches it on)
//            "GET/M/WI31/WI21/WI22"  16-digit words, Hz always in decimal degrees; "31..00+0000000000000000" while
//            switched
//                                    off or when the measurement finds no target
//            "CONF/...", "POSIT/..." "?"
// Anything else, and every command of another dialect, gets no answer, as an instrument ignores
// what it does not understand.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devices {
class PseudoTerminal;
}

namespace sim {

class TotalStationSim {
 public:
  enum class Dialect { gsi, geoCom, disto3d };
  // How the GSI angle words carry their value (the sixth character of the word).
  enum class AngleUnit { decimalDegrees, degreesMinutesSeconds, gon };

  explicit TotalStationSim(Dialect dialect);
  ~TotalStationSim();  // Stop()
  TotalStationSim(const TotalStationSim&) = delete;
  TotalStationSim& operator=(const TotalStationSim&) = delete;

  // Opens a pseudo-terminal and serves its master side; false when none could be opened or the
  // simulator already runs.
  bool Start();
  // Serves an already connected stream instead; the simulator owns fd from then on. False when
  // already running (fd is then closed) or fd is negative.
  bool StartOnFd(int fd);
  // Ends the thread and closes the line. Safe to call twice.
  void Stop();
  // The device the program opens as its serial port; empty with StartOnFd.
  std::string SlavePath() const;

  // --- The instrument's state ------------------------------------------------------------
  void SetAngles(double hzDegrees, double vDegrees);
  // The slope distance the next measurement gives (metres); 0 means no target found.
  void SetTargetDistance(double metres);
  // Whether a distance is stored (as after a measurement); none at first.
  void SetDistanceStored(bool stored);
  bool DistanceStored() const;
  void SetAngleUnit(AngleUnit unit);
  // The 3D Disto's power: off at first, on after "a".
  bool SwitchedOn() const;
  void SetSwitchedOn(bool on);

  // --- Faults -------------------------------------------------------------------------------
  // Answers nothing while set (commands are still recorded).
  void SetSilent(bool silent);
  // The next `times` commands that begin with prefix get reply (CR LF added) instead of their
  // own answer; an empty reply means silence. Scripts are used in the order given.
  void ScriptReply(const std::string& prefix, const std::string& reply, int times = 1);
  // Milliseconds between the bytes of every reply (0: at once).
  void SetPacing(int msPerByte);

  // --- What the program sent -------------------------------------------------------------
  std::vector<std::string> Commands() const;  // each without its CR LF
  std::size_t CountOf(const std::string& command) const;
  void ClearCommands();

  // Word builders, also for tests that check what the program decodes. The value is written as
  // its digits after a sign, in 8 or 16 digits.
  static std::string GsiWord(const std::string& indexAndInfo, long long value, bool wide);
  // An angle word ("21" or "22") in the unit.
  static std::string AngleWord(const std::string& index, double degrees, AngleUnit unit, bool wide);

 private:
  struct Script {
    std::string prefix;
    std::string reply;
    int times;
  };

  bool Launch(int fd);
  void Run();
  void HandleInput(const char* data, std::size_t size, std::vector<std::string>& replies);
  std::string AnswerLocked(const std::string& command);  // lock held; empty: say nothing
  std::string GsiPointLocked(bool wide) const;
  std::string GeoComPointLocked(int mode) const;
  void WriteAll(int fd, const std::string& bytes, int pacingMs);

  const Dialect m_dialect;
  mutable std::mutex m_lock;
  std::thread m_thread;
  std::unique_ptr<devices::PseudoTerminal> m_pty;
  int m_fd = -1;
  int m_wake[2] = {-1, -1};
  bool m_running = false;
  bool m_stop = false;

  double m_hz = 0.0;
  double m_v = 90.0;
  double m_target = 0.0;
  double m_stored = 0.0;
  bool m_hasStored = false;
  AngleUnit m_unit = AngleUnit::decimalDegrees;
  bool m_on = false;
  bool m_silent = false;
  int m_pacingMs = 0;
  std::deque<Script> m_scripts;

  std::string m_pending;
  std::vector<std::string> m_commands;
};

}  // namespace sim
