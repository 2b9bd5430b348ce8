#pragma once
// A laser meter on a pseudo-terminal (or on any connected stream, such as one end of a socket
// pair that the program side attaches as its Bluetooth link): it answers the commands the
// program sends as the meter would, sends words unasked as when the user presses the meter's
// keys, and can misbehave on request (garbage, cut words, silence, hang-ups, slow lines).
//
// All traffic runs on the simulator's own thread; every public call may come from any thread.
// Plain C++ over POSIX, no Qt.
//
// Words it speaks (\r carriage return, \n line feed):
//   distance         "31..00+%08ld \r\n"  millimetres (tenths of millimetres in type 5 memory)
//   key code         "5000..+%08d \r\n"
//   memory line      distance word, then " 73....+CCCCCCCC" (type 1) or " 71....+CCCCCCCC"
//                    (other types) when the reading has a label, then " \r\n"; the code is the
//                    label right-aligned in 8 characters padded with "0" ("R" is 1, "L" is 2)
//   acknowledgement  "?" (the meter's "done")
//   measure failure  "?" + error code + "\r\n"
//   empty memory     "@E504\r\n" (type 1)

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devices {
class PseudoTerminal;
}

namespace sim {

class LaserMeterSim {
 public:
  // type: the laser-meter type 0..5 ("Disto Pro 3" .. "Hilti PD25/28"); out of range counts as 1.
  explicit LaserMeterSim(int type);
  ~LaserMeterSim();  // Stop()
  LaserMeterSim(const LaserMeterSim&) = delete;
  LaserMeterSim& operator=(const LaserMeterSim&) = delete;

  // Opens a pseudo-terminal and serves its master side; false when none could be opened or the
  // simulator already runs.
  bool Start();
  // Serves an already connected stream instead (a pty master, a socket-pair end). The simulator
  // owns fd from then on and closes it on Stop or hang-up. False when already running (fd is
  // then closed) or fd is negative.
  bool StartOnFd(int fd);
  // Ends the thread and closes the line; waits for the thread. Safe to call twice.
  void Stop();

  // The device the program opens as its serial port ("/dev/pts/N"); empty with StartOnFd.
  std::string SlavePath() const;
  int Type() const { return m_type; }
  // False before Start, after Stop, after a hang-up and once the other side closed the stream.
  bool IsConnected() const;

  // --- Readings -------------------------------------------------------------------------
  // Queues a distance (metres) for the next measure command ("g"); one per command, in order.
  // False when the distance cannot be written as a word (negative, 100 km or more, not finite).
  bool QueueDistance(double metres);
  std::size_t QueuedDistances() const;
  // The measure command fails with "?" + code ("255" when no distance is queued); an empty
  // code lets it succeed again.
  void SetMeasureError(const std::string& code);

  // Sends unasked what the meter sends when the user measures at the meter / presses a key.
  // Any type may do so (trigger at the meter); types 2, 3 and 4 do it for every key press.
  bool SendDistance(double metres);
  void SendKey(int code);

  // --- Memory -----------------------------------------------------------------------------
  // Adds a stored reading; label "" (none), "R", "L" or up to 8 letters and digits. False for
  // a distance that cannot be written or a label the meter cannot hold.
  bool AddMemory(double metres, const std::string& label = "");
  void ClearMemory();
  std::size_t MemoryCount() const;
  // The memory as the meter sends it in a download (the lines only, no "?"), in this type's
  // word forms.
  std::string MemoryText() const;
  // Type 0's passive download, as when the user starts the transfer at the meter: the lines go
  // out in bursts of linesPerBurst, burstGapMs apart (the program accepts gaps below 3 s).
  // Nothing is sent when the memory is empty.
  void SendMemory(int burstGapMs = 200, int linesPerBurst = 1);

  // --- Faults -------------------------------------------------------------------------------
  void SendRaw(const std::string& bytes);
  // The first keep characters of a distance word, then nothing.
  void SendTruncated(double metres, std::size_t keep = 10);
  // Answers nothing while set (commands are still recorded; unasked words still go out).
  void SetSilent(bool silent);
  // Sends the first keep characters of a distance word, then hangs up (pty master closed or
  // stream closed), as a meter switched off mid-word. On a pty the hang-up waits until the
  // program has read those characters (at most 3 s), since a hang-up discards unread input.
  void DisconnectMidWord(double metres, std::size_t keep = 10);
  // Milliseconds between the bytes of everything sent from now on (0: as fast as possible).
  void SetPacing(int msPerByte);

  // --- What the program sent -------------------------------------------------------------
  std::string Received() const;  // every byte, in order
  // The commands, each without its CR (and without the LF that may follow it).
  std::vector<std::string> Commands() const;
  void ClearReceived();
  // Waits until command has been received at least count times in all; false after timeoutMs.
  bool WaitForCommand(const std::string& command, int timeoutMs, std::size_t count = 1);
  // Waits until everything queued for sending has been written; false after timeoutMs.
  bool WaitUntilSent(int timeoutMs);
  // Waits until the line is no longer connected (see IsConnected); false after timeoutMs.
  bool WaitUntilDisconnected(int timeoutMs);
  // Called on the simulator's thread for each command received (not under the lock).
  void SetCommandObserver(std::function<void(const std::string&)> observer);

  // Whether the program switched the laser on ("o") or off ("p"); on at first.
  bool LaserOn() const;

  // Word builders, also for tests that check what the program parses.
  static std::string DistanceWord(long millimetres);
  static std::string KeyWord(int code);

 private:
  struct Chunk {
    std::string bytes;
    int gapBeforeMs = 0;
    bool hangupAfter = false;
  };

  bool Launch(int fd);
  void Run();
  void Wake();
  void Enqueue(Chunk chunk);        // takes the lock
  void EnqueueLocked(Chunk chunk);  // lock held
  void HandleInput(const char* data, std::size_t size, std::vector<std::string>& commands);
  void Answer(const std::string& command);  // lock held
  std::string MemoryLineLocked(double metres, const std::string& label) const;
  void CloseLineLocked();

  const int m_type;
  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  std::thread m_thread;
  std::unique_ptr<devices::PseudoTerminal> m_pty;
  int m_fd = -1;
  int m_wake[2] = {-1, -1};
  bool m_running = false;
  bool m_stop = false;
  bool m_connected = false;

  std::deque<double> m_distances;
  std::string m_measureError;
  struct Stored {
    double metres;
    std::string label;
  };
  std::vector<Stored> m_memory;
  bool m_silent = false;
  bool m_laserOn = true;
  int m_pacingMs = 0;

  std::deque<Chunk> m_out;
  bool m_started = false;  // the front chunk's gap is over or counting
  bool m_isSocket = false;
  // A hang-up of a pty discards what the program has not read yet, so it waits (a bounded
  // time) until the slave side's input is read; m_probe is our own handle on the slave for
  // counting those bytes.
  int m_probe = -1;
  bool m_hangupPending = false;
  std::chrono::steady_clock::time_point m_hangupEarliest;
  std::chrono::steady_clock::time_point m_hangupLatest;
  std::string m_received;
  std::string m_pending;  // the command being received
  std::vector<std::string> m_commands;
  std::function<void(const std::string&)> m_observer;
};

}  // namespace sim
