/*
 * Drives a serial device through termios, with read and write time limits built from an interval,
 * a multiplier and a constant. Open prepares the device raw and exclusive, ApplyLine sets speed
 * and framing, and Read and Write transfer bytes on a non-blocking descriptor, waiting in WaitFor.
 * One mutex guards the state and is held even during a wait. Open and Close therefore signal the
 * event descriptor m_wake before locking, which makes a waiting call return and release the mutex.
 * They drain that signal afterwards, so that it does not interrupt the next wait.
 */
#include "platform/devices/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

namespace devices {

namespace {

using Clock = std::chrono::steady_clock;

struct BaudEntry {
  int baud;
  speed_t code;
};

// The rates a serial driver knows by a fixed code; others are refused rather than silently
// rounded by the driver.
constexpr BaudEntry kBauds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool BaudCode(int baud, speed_t& code) {
  for (const BaudEntry& entry : kBauds) {
    if (entry.baud == baud) {
      code = entry.code;
      return true;
    }
  }
  return false;
}

// Gives 0 for a code outside the table, so a device at another rate is reported with baud 0.
int BaudOf(speed_t code) {
  for (const BaudEntry& entry : kBauds) {
    if (entry.code == code) return entry.baud;
  }
  return 0;
}

// Fills speed and framing only; the dtr and rts fields keep what the caller put there.
void DecodeLine(const termios& tio, LineSettings& line) {
  line.baud = BaudOf(cfgetospeed(&tio));
  switch (tio.c_cflag & CSIZE) {
    case CS5:
      line.dataBits = 5;
      break;
    case CS6:
      line.dataBits = 6;
      break;
    case CS7:
      line.dataBits = 7;
      break;
    default:
      line.dataBits = 8;
      break;
  }
  // The odd flag has a meaning only while parity is enabled, so that flag is tested first.
  line.parity = (tio.c_cflag & PARENB) ? ((tio.c_cflag & PARODD) ? Parity::odd : Parity::even) : Parity::none;
  line.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
}

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// These requests set or clear just the given bit and leave the other modem lines as they are.
void SetModemLine(int fd, int bit, bool on) {
  int bits = bit;
  // Pseudo-terminals and some adapters have no modem lines: nothing to set there.
  (void)ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits);
}

// One read resets the event counter to zero however many signals were added. The descriptor is
// non-blocking, so an empty counter returns at once.
void DrainWake(int wake) {
  uint64_t value = 0;
  while (read(wake, &value, sizeof value) < 0 && errno == EINTR) {
  }
}

}  // namespace

// The event descriptor outlives each Close and is released only here, after the port is closed.
SerialPort::~SerialPort() {
  Close();
  const int wake = m_wake.exchange(-1);
  if (wake >= 0) close(wake);
}

// Must be called before taking m_lock: the waiting call holds that lock, and taking it first would
// mean waiting for the very call to be woken. Returns the descriptor, or -1 before the first Open.
int SerialPort::WakeBlockedRead() {
  // A read that waits without a limit lets go of the lock when woken.
  const int wake = m_wake.load();
  if (wake >= 0) {
    const uint64_t one = 1;
    (void)!write(wake, &one, sizeof one);
  }
  return wake;
}

// Returns 0 or the errno value of the step that failed. An earlier port is closed in either case.
int SerialPort::Open(const std::string& path) {
  WakeBlockedRead();
  std::lock_guard<std::mutex> guard(m_lock);
  CloseLocked();
  if (m_wake.load() < 0) m_wake.store(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  // The signal sent above has done its work once the lock is held; left in place it would
  // interrupt the first wait on the new port.
  DrainWake(m_wake.load());

  int fd;
  do {
    // Non-blocking mode keeps open from waiting for a carrier, and O_NOCTTY keeps the device from
    // becoming the controlling terminal.
    fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;

  termios tio{};
  // Anything that is not a terminal fails here. errno is saved first, because close may change it.
  if (tcgetattr(fd, &tio) != 0) {
    const int error = errno;
    close(fd);
    return error;
  }
  // Exclusive mode makes later opens by ordinary processes fail while the port is in use.
  if (ioctl(fd, TIOCEXCL) != 0) {
    const int error = errno;
    close(fd);
    return error;
  }
  cfmakeraw(&tio);
  // CLOCAL ignores the modem status lines and CREAD turns the receiver on.
  tio.c_cflag |= CLOCAL | CREAD;
  // Without hardware flow control RTS stays as ApplyLine sets it, and without software flow
  // control the XON and XOFF bytes arrive as data.
  tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // One byte minimum with a non-blocking descriptor: "nothing waiting" reads as EAGAIN and a
  // hung-up device reads as 0 or EIO, so the two cannot be confused.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &tio) != 0) {
    const int error = errno;
    ioctl(fd, TIOCNXCL);
    close(fd);
    return error;
  }
  // Stored only after the setup has succeeded, so m_fd never refers to a half-prepared device.
  m_fd = fd;
  m_path = path;

  // The settings the device really has are read back; if that fails, the defaults of LineSettings
  // stand.
  LineSettings line;
  termios now{};
  if (tcgetattr(fd, &now) == 0) DecodeLine(now, line);
  m_line = line;
  return 0;
}

// The order matters: wake the waiting call, lock, close, then clear the signal. The interrupted
// Read returns the bytes it has, or -1 when it has none.
void SerialPort::Close() {
  const int wake = WakeBlockedRead();
  std::lock_guard<std::mutex> guard(m_lock);
  CloseLocked();
  if (wake >= 0) DrainWake(wake);
}

// The caller holds the lock. A port that is already closed is left alone, and the path is kept.
void SerialPort::CloseLocked() {
  if (m_fd < 0) return;
  // The exclusive flag belongs to the device, not to the descriptor: it would outlive this close
  // while anyone else holds the device open (a pseudo-terminal's keeper) and bar the next open.
  ioctl(m_fd, TIOCNXCL);
  close(m_fd);
  m_fd = -1;
}

bool SerialPort::IsOpen() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_fd >= 0;
}

std::string SerialPort::Path() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_path;
}

// All values are checked before the device is touched, so a refused setting changes neither the
// port nor m_line.
bool SerialPort::ApplyLine(const LineSettings& line) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_fd < 0) return false;
  speed_t speed;
  if (!BaudCode(line.baud, speed)) return false;
  if (line.dataBits < 5 || line.dataBits > 8) return false;
  if (line.stopBits != 1 && line.stopBits != 2) return false;
  if (line.parity != Parity::none && line.parity != Parity::odd && line.parity != Parity::even) return false;

  termios tio{};
  if (tcgetattr(m_fd, &tio) != 0) return false;
  if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return false;
  // The old framing bits are cleared first, since the new ones are only added: going from 8 to 7
  // bits would otherwise leave the size at 8.
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  // Five data bits give index 0 and eight give index 3; the range check above keeps the index
  // inside the table.
  tio.c_cflag |= kSizes[line.dataBits - 5];
  if (line.parity != Parity::none) tio.c_cflag |= PARENB;
  if (line.parity == Parity::odd) tio.c_cflag |= PARODD;
  if (line.stopBits == 2) tio.c_cflag |= CSTOPB;
  // Parity errors are checked but bytes are passed on unmarked, as the instruments expect.
  if (line.parity != Parity::none) {
    tio.c_iflag |= INPCK;
  } else {
    tio.c_iflag &= ~static_cast<tcflag_t>(INPCK);
  }
  tio.c_iflag &= ~static_cast<tcflag_t>(PARMRK | ISTRIP);
  if (tcsetattr(m_fd, TCSANOW, &tio) != 0) return false;

  SetModemLine(m_fd, TIOCM_DTR, line.dtr);
  SetModemLine(m_fd, TIOCM_RTS, line.rts);
  m_line = line;
  return true;
}

// Speed and framing come from the device, but dtr and rts are the values last stored, not the
// measured state of the lines.
bool SerialPort::GetLine(LineSettings& line) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_fd < 0) return false;
  termios tio{};
  if (tcgetattr(m_fd, &tio) != 0) return false;
  DecodeLine(tio, line);
  line.dtr = m_line.dtr;
  line.rts = m_line.rts;
  return true;
}

void SerialPort::SetTimeouts(const Timeouts& timeouts) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_timeouts = timeouts;
}

Timeouts SerialPort::GetTimeouts() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_timeouts;
}

// Changes one limit and leaves the others. Like the other setters it waits for a running Read or
// Write to finish.
void SerialPort::SetReadConstant(uint32_t ms) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_timeouts.readConstant = ms;
}

// Waits for input or for room to write; a negative ms means no limit. The caller holds the lock,
// and the wake descriptor is the way to end such a wait from another thread.
SerialPort::Wait SerialPort::WaitFor(bool out, long long ms) const {
  const Clock::time_point start = Clock::now();
  for (;;) {
    int slice = -1;
    if (ms >= 0) {
      const long long left = ms - MsSince(start);
      if (left <= 0) return Wait::timeout;
      // Long waits are cut into slices that fit poll's int: 3600000 ms becomes three slices of
      // 1000000 and one of 600000.
      slice = static_cast<int>(std::min<long long>(left, 1000 * 1000));
    }
    pollfd fds[2] = {{m_fd, static_cast<short>(out ? POLLOUT : POLLIN), 0}, {m_wake.load(), POLLIN, 0}};
    // Without an event descriptor only the port is polled, and the wait cannot be interrupted.
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    const int ready = poll(fds, count, slice);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Wait::hangup;
    }
    if (ready == 0) continue;  // the deadline is checked at the top
    // The wake signal is tested first, so Close gets through even while data keeps arriving. It is
    // not drained here; Open and Close do that.
    if (count == 2 && (fds[1].revents & POLLIN)) return Wait::interrupted;
    // Readiness is tested before a hang-up, so bytes that came before the loss can still be read.
    if (fds[0].revents & (out ? POLLOUT : POLLIN)) return Wait::ready;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return Wait::hangup;
  }
}

// Returns without waiting: the bytes read, 0 when nothing is there, -1 after a hang-up or an
// error. The count must not be 0, because read would then return 0 and look like a hang-up.
long SerialPort::ReadAvailable(char* buffer, size_t count) {
  for (;;) {
    const ssize_t n = read(m_fd, buffer, count);
    if (n > 0) return static_cast<long>(n);
    if (n == 0) return -1;  // end of file: the device hung up
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

// The time limits choose one of three ways: wait for the first byte and take what is there, take
// only what is buffered, or collect up to count bytes under a total and a gap limit. Returns the
// bytes read, 0 when the time ran out with none, or -1 when the port is closed, lost or
// interrupted before a byte came.
long SerialPort::Read(void* buffer, size_t count) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_fd < 0) return -1;
  if (count == 0) return 0;
  char* bytes = static_cast<char*>(buffer);
  const Timeouts t = m_timeouts;

  // A wait for the first byte, then whatever is buffered. A constant of 0 here waits for nothing
  // and the all-ones constant waits without limit (until a byte, a hang-up or Close).
  if (t.readInterval == kTimeoutMax && t.readMultiplier == kTimeoutMax) {
    const long now = ReadAvailable(bytes, count);
    // Data and failure both end the call here; only an empty buffer with a limit above 0 goes on
    // to wait.
    if (now != 0 || t.readConstant == 0) return now;
    if (m_readWaitHook) m_readWaitHook(0);
    const Wait wait = WaitFor(false, t.readConstant == kTimeoutMax ? -1 : static_cast<long long>(t.readConstant));
    if (wait == Wait::timeout) return 0;
    if (wait == Wait::interrupted) return -1;
    // Read even after a hang-up, to pick up bytes that came just before it.
    const long n = ReadAvailable(bytes, count);
    if (n == 0 && wait == Wait::hangup) return -1;
    return n;
  }
  // What is buffered, at once.
  if (t.readInterval == kTimeoutMax && t.readMultiplier == 0 && t.readConstant == 0) {
    return ReadAvailable(bytes, count);
  }

  const bool hasTotal = t.readMultiplier != 0 || t.readConstant != 0;
  // A multiplier of 10 and a constant of 100 for 8 bytes allow 180 ms in total. The floating type
  // keeps a large multiplier times a large count from overflowing.
  const long double totalWide = static_cast<long double>(t.readMultiplier) * static_cast<long double>(count) +
                                static_cast<long double>(t.readConstant);
  // Beyond a year is as good as no limit, and keeps the arithmetic in range.
  const long long totalMs = static_cast<long long>(std::min<long double>(totalWide, 365.0L * 24 * 3600 * 1000));
  const bool hasGap = t.readInterval != 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point lastByte = start;
  size_t got = 0;
  while (got < count) {
    const long n = ReadAvailable(bytes + got, count - got);
    // Bytes already collected are returned first; the next call then meets the failure again and
    // reports it.
    if (n < 0) return got > 0 ? static_cast<long>(got) : -1;
    if (n > 0) {
      got += static_cast<size_t>(n);
      lastByte = Clock::now();
      continue;
    }
    long long waitMs = -1;
    if (hasTotal) waitMs = totalMs - MsSince(start);
    // The gap limit starts with the first byte, so the wait for that byte is bound by the total
    // alone.
    if (hasGap && got > 0) {
      const long long gapLeft = static_cast<long long>(t.readInterval) - MsSince(lastByte);
      // The nearer limit wins: with 130 ms of the total left and 15 ms of the gap, the wait is 15
      // ms. Without a total the gap stands alone.
      waitMs = waitMs < 0 ? gapLeft : std::min(waitMs, gapLeft);
      if (gapLeft <= 0) break;
    }
    // A used-up total must leave the loop here, because WaitFor would take a negative time as no
    // limit.
    if (hasTotal && totalMs - MsSince(start) <= 0) break;
    if (m_readWaitHook) m_readWaitHook(got);
    const Wait wait = WaitFor(false, waitMs);
    if (wait == Wait::timeout) continue;  // the limits are checked again above
    if (wait == Wait::interrupted) return got > 0 ? static_cast<long>(got) : -1;
    if (wait == Wait::hangup) {
      const long last = ReadAvailable(bytes + got, count - got);
      if (last > 0) got += static_cast<size_t>(last);
      return got > 0 ? static_cast<long>(got) : -1;
    }
  }
  return static_cast<long>(got);
}

// Returns count when everything was accepted, else -1, even if some bytes had already gone out.
// With multiplier and constant both 0 there is no time limit, and the wait ends by room, a hang-up
// or a wake signal.
long SerialPort::Write(const void* data, size_t count) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_fd < 0) return -1;
  const char* bytes = static_cast<const char*>(data);
  const Timeouts t = m_timeouts;
  const bool hasTotal = t.writeMultiplier != 0 || t.writeConstant != 0;
  const long double totalWide = static_cast<long double>(t.writeMultiplier) * static_cast<long double>(count) +
                                static_cast<long double>(t.writeConstant);
  const long long totalMs = static_cast<long long>(std::min<long double>(totalWide, 365.0L * 24 * 3600 * 1000));
  const Clock::time_point start = Clock::now();
  size_t done = 0;
  while (done < count) {
    const ssize_t n = write(m_fd, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    const long long waitMs = hasTotal ? totalMs - MsSince(start) : -1;
    // Checked before waiting, since a negative time would remove the limit.
    if (hasTotal && waitMs <= 0) return -1;
    if (WaitFor(true, waitMs) != Wait::ready) return -1;
  }
  return static_cast<long>(done);
}

// Read calls the hook just before it waits, with the number of bytes it has so far. The lock is
// held at that moment, so the hook must not call methods of this port that take it.
void SerialPort::SetReadWaitHook(ReadWaitHook hook) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_readWaitHook = std::move(hook);
}

// Drops both the bytes received but not read and the bytes written but not yet sent.
void SerialPort::Purge() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_fd < 0) return;
  tcflush(m_fd, TCIOFLUSH);
}

// Gives 1 with a carrier, 0 without, and -1 when the port is closed or has no modem lines to ask.
int SerialPort::CarrierDetect() const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_fd < 0) return -1;
  int bits = 0;
  if (ioctl(m_fd, TIOCMGET, &bits) != 0) return -1;
  return (bits & TIOCM_CD) ? 1 : 0;
}

}  // namespace devices
