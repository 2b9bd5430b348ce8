#pragma once
// A total station on a pseudo-terminal (or on any connected stream): it reads the commands the
// program sends, each ended by CR (an LF after it is ignored), and answers each as the instrument
// of its dialect would. Faults on request: silence, scripted replies in place of the real ones
// (instrument error codes, NAK, cut words, garbage), refused acknowledgements and slow lines.
//
// All traffic runs on the simulator's own thread; every public call may come from any thread.
// Plain C++ over POSIX, no Qt.
//
// What it speaks (Hz and V in degrees as set, V from the zenith; d the slope distance; "packed"
// angles are DDD.MMSS in whole seconds; replies end with CR LF unless said otherwise). Every
// angle-setting command is recorded (AngleSet) and turns the horizontal circle to that angle.
//   gsi      "GET/I/WI31/WI21/WI22"  the stored distance (or "31..00+00000000" when none is
//                                    stored) and the two angles, as 8-digit GSI words
//            "GET/M/WI31/WI21/WI22"  measures (the distance is stored from then on), then the same
//            "GET/I/WI21/WI22"       the two angle words
//            "SET/160/0"             "?"
//            "PUT/21...3+DDDDDDDD "  sets Hz (degrees × 100000); "?"
//   geoCom   "%R1Q,17017:1"          "%R1P,0,0:0,Hz,V,d,1" in radians and metres (d 0 when none
//                                    is stored)
//            "%R1Q,17017:2"          measures, then as ":1" with the mode 2
//            "%R1Q,17017:5"          "%R1P,0,0:0"
//            "%R1Q,2113:radians"     sets Hz; "%R1P,0,0:0"
//   disto3d  "b", "a"                "?" ("a" switches it on)
//            "GET/M/WI31/WI21/WI22"  16-digit words, Hz always in decimal degrees;
//                                    "31..00+0000000000000000" while switched off or when the
//                                    measurement finds no target
//            "CONF/...", "POSIT/..." "?";  "PUT/21...3+..." as gsi
//   topcon   commands are framed: text, its three-digit block check, ETX (a frame whose check
//            is wrong is ignored); acknowledgements are ACK "006" ETX CR LF
//            "Z34", "Z10"            acknowledged; chooses what "C" reads: point or angles
//            "C"                     acknowledged; MeasureDelay later the reading, as
//                                    "?+" d in 8 digits of mm "m" V "+" Hz "d", V and Hz as DDDMMSS,
//                                    or "?" V "+" Hz "d" for angles, each followed by its block
//                                    check, ETX, CR LF; nothing when a point finds no target
//            "LS1+DDDMMSSSd"         sets Hz (packed × 100000); acknowledged
//   sokkia   DC1 LF                  measures: "DDDDDDD VVVVVVV HHHHHHH 00" (d in mm, angles as
//                                    DDDMMSS), or NAK NAK when it finds no target
//            NUL (the data request)  the same line with the distance 0000000
//            "/Dc packed"            sets Hz; ACK alone (no CR LF)
//   trimble  (5600 and S6) "RGN"     "0 SD=d HA=packed VA=packed" (d in metres, 3 decimals; no
//                                    "SD=" while no distance is stored or a measurement runs)
//            "TG"                    starts a measurement, which gives its distance after
//                                    SetMeasurePolls further "RGN"; an empty line
//            "WG,21=packed "         sets Hz; an empty line
//   ts300    "FMS"                   measures: "M SD      d Hz     packed V1 packed" (no "SD"
//                                    when it finds no target)
//            "FMW"                   "M Hz     packed V1 packed"
//            "!KHz   |  packed DMS " sets Hz; "Q"
//   nikon    frames SOH "CT" STX text ETX checksum EOT (one that does not check is ignored)
//            "$REC"                  measures: the frame SOH "TC" STX "SD:ddddddddd,VA:vvvvvvvv,
//                                    HA:hhhhhhhh" ETX checksum EOT CR LF (d × 10000, packed
//                                    angles × 10000; no "SD" when it finds no target)
//            "!HANDDDMMSS"           sets Hz; SOH "TC" ACK "=" EOT CR LF
// Anything else, and every command of another dialect, gets no answer, as an instrument ignores
// what it does not understand.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace devices {
class PseudoTerminal;
}

namespace sim {

class TotalStationSim {
 public:
  enum class Dialect { gsi, geoCom, disto3d, topcon, sokkia, trimble, ts300, nikon };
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

  // The Topcon's time between acknowledging "C" and sending its reading (milliseconds). The
  // program reads the reading only after it has stopped listening for the acknowledgement, so
  // this must outlast that: a second is plenty with the Bluetooth flag's short reads.
  void SetMeasureDelay(int ms);
  // How many "RGN" after a Trimble "TG" still come without the distance.
  void SetMeasurePolls(int polls);
  // The last horizontal angle the program set (degrees), none at first.
  std::optional<double> AngleSet() const;

  // --- Faults -------------------------------------------------------------------------------
  // Out of reach while set: commands are recorded but neither answered nor carried out, and a
  // reading on its way is lost.
  void SetSilent(bool silent);
  // The next `times` commands that begin with prefix get reply (CR LF added) instead of their
  // own answer; an empty reply means silence. Scripts are used in the order given.
  void ScriptReply(const std::string& prefix, const std::string& reply, int times = 1);
  // The same with the bytes sent as they are, nothing added.
  void ScriptRawReply(const std::string& prefix, const std::string& bytes, int times = 1);
  // Milliseconds between the bytes of every reply (0: at once).
  void SetPacing(int msPerByte);

  // --- What the program sent -------------------------------------------------------------
  std::vector<std::string> Commands() const;  // each without its CR LF
  std::size_t CountOf(const std::string& command) const;
  // Waits until count commands have come in all (for those the program sends without waiting
  // for an answer); false after timeoutMs.
  bool WaitForCommands(std::size_t count, int timeoutMs) const;
  void ClearCommands();

  // Word builders, also for tests that check what the program decodes. The value is written as
  // its digits after a sign, in 8 or 16 digits.
  static std::string GsiWord(const std::string& indexAndInfo, long long value, bool wide);
  // An angle word ("21" or "22") in the unit.
  static std::string AngleWord(const std::string& index, double degrees, AngleUnit unit, bool wide);
  // The Topcon block check of a text; the Nikon frame of a text from the address (e.g. "TC").
  static std::string BlockCheck(const std::string& text);
  static std::string NikonFrame(const std::string& address, const std::string& text);

 private:
  struct Script {
    std::string prefix;
    std::string reply;  // the bytes as sent
    int times;
  };
  using Clock = std::chrono::steady_clock;
  struct Chunk {
    std::string bytes;
    Clock::time_point due;
  };

  bool Launch(int fd);
  void Run();
  void HandleInputLocked(const char* data, std::size_t size);
  // The answer to a command, queued; lock held.
  void AnswerLocked(const std::string& command);
  std::string LeicaAnswerLocked(const std::string& command);  // empty: say nothing
  std::string TopconAnswerLocked(const std::string& command);
  std::string SokkiaAnswerLocked(const std::string& command);
  std::string TrimbleAnswerLocked(const std::string& command);
  std::string Ts300AnswerLocked(const std::string& command);
  std::string NikonAnswerLocked(const std::string& command);
  std::string GsiPointLocked(bool wide) const;
  std::string GeoComPointLocked(int mode) const;
  void MeasureLocked();
  void SetAngleLocked(double degrees);
  void WriteAll(int fd, const std::string& bytes, int pacingMs);

  const Dialect m_dialect;
  mutable std::mutex m_lock;
  mutable std::condition_variable m_commandCame;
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
  int m_measureDelayMs = 1000;
  int m_measurePolls = 0;
  int m_pollsLeft = 0;
  std::string m_topconMode;  // "Z34" or "Z10": what "C" reads
  std::string m_reading;     // a reading to send MeasureDelay after the answer
  std::optional<double> m_angleSet;

  std::deque<Chunk> m_out;  // replies waiting for their time
  std::string m_pending;
  std::vector<std::string> m_commands;
};

}  // namespace sim
