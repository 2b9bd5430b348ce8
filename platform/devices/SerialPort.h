#pragma once
// A serial port over POSIX termios: the line settings, the modem lines and the read time-outs the
// instruments were built around (a total wait, a gap between bytes, a wait for the first byte),
// emulated with poll(). Plain C++, no Qt: reader threads use it directly. Every operation takes
// the port's own lock, so a reader and the user-interface thread never interleave inside one
// call; keeping them apart across calls (stopping a reader before a command) is the callers'.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace devices {

// "No limit" in the time-out fields, as the instruments' protocols write it.
constexpr uint32_t kTimeoutMax = 0xFFFFFFFFu;

enum class Parity { none = 0, odd = 1, even = 2 };

struct LineSettings {
  int baud = 9600;
  int dataBits = 8;  // 5 to 8
  Parity parity = Parity::none;
  int stopBits = 1;  // 1 or 2
  bool dtr = false;
  bool rts = false;
};

// The read and write time-outs in milliseconds, with the meaning instruments expect:
// - readInterval and readMultiplier both kTimeoutMax and 0 < readConstant < kTimeoutMax: a read
//   waits up to readConstant for the first byte and returns at once with what is buffered then;
//   (with readConstant 0 it returns at once, with kTimeoutMax it waits for the first byte
//   without limit: until a byte, a hang-up or Close from another thread);
// - readInterval kTimeoutMax, readMultiplier and readConstant 0: a read returns at once with what
//   is buffered, possibly nothing;
// - otherwise a read ends when count bytes came, when readMultiplier * count + readConstant
//   passed in all (no total limit when both are 0), or when more than readInterval passed
//   between two bytes (no gap limit when 0).
// Writes are blocking; the write fields limit how long a write may wait to drain.
struct Timeouts {
  uint32_t readInterval = 0;
  uint32_t readMultiplier = 0;
  uint32_t readConstant = 0;
  uint32_t writeMultiplier = 0;
  uint32_t writeConstant = 0;
};

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device for reading and writing, exclusively, without making it the controlling
  // terminal, in raw mode. 0 on success, else the system's error number (errno).
  int Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  std::string Path() const;

  // Applies the line settings; false when the port refused them (an unsupported baud rate).
  bool ApplyLine(const LineSettings& line);
  // The settings the port holds now (DTR and RTS as last set).
  bool GetLine(LineSettings& line) const;

  void SetTimeouts(const Timeouts& timeouts);
  Timeouts GetTimeouts() const;
  // Changes only the read constant.
  void SetReadConstant(uint32_t ms);

  // One read under the time-out rules above: the bytes read, 0 when none came, -1 when the port
  // is closed or failed (a failure counts as no bytes for the instruments).
  long Read(void* buffer, size_t count);
  // Writes all bytes (or fails): the count written, -1 on failure.
  long Write(const void* data, size_t count);
  long Write(const std::string& text) { return Write(text.data(), text.size()); }
  // Drops what waits in both directions.
  void Purge();
  // The carrier-detect line: 1 set, 0 clear, -1 not known (the device has no modem lines, as a
  // pseudo-terminal or some adapters).
  int CarrierDetect() const;

  // Tells a test that a read is under way: called each time a read begins to wait for input,
  // with the count of bytes it has so far, on the reading thread and under the port's lock (the
  // hook must not call the port). A test can then hang up, close or send while the read waits,
  // instead of guessing how long the read takes to start. Empty by default.
  using ReadWaitHook = std::function<void(size_t got)>;
  void SetReadWaitHook(ReadWaitHook hook);

 private:
  // Wakes a read that waits without a limit; the wake-up descriptor, -1 when there is none.
  int WakeBlockedRead();
  enum class Wait { ready, timeout, hangup, interrupted };
  // Waits until the port can be read (or written, with out) for up to ms (-1: no limit).
  Wait WaitFor(bool out, long long ms) const;
  // One non-blocking read: the bytes read, 0 when none are waiting, -1 when the device hung up.
  long ReadAvailable(char* buffer, size_t count);
  void CloseLocked();

  mutable std::mutex m_lock;
  int m_fd = -1;
  // Woken by Close from another thread, so that a read without a time limit cannot hold the lock
  // (and the caller) for ever.
  std::atomic<int> m_wake{-1};
  std::string m_path;
  Timeouts m_timeouts;
  LineSettings m_line;
  ReadWaitHook m_readWaitHook;
};

}  // namespace devices
