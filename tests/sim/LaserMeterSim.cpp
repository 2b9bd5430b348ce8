/*
 * Plays the meter's end of a serial line, either on a pseudo terminal it opens itself or on a
 * descriptor handed to it. Launch starts a thread in Run, which reads the program's commands, lets
 * Answer queue the replies as chunks in m_out, and writes those out with their gaps and pacing.
 * Calls from the test change the shared state under m_lock, and a byte in the wake pipe gets the
 * thread out of poll when there is something to send or it must stop. The waiting calls sleep on
 * m_changed. HandleInput, Answer and the methods ending in Locked expect m_lock to be held
 * already.
 */
#include "LaserMeterSim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/devices/PseudoTerminal.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// The largest value eight digits hold.
constexpr long kMaxDigits = 99999999;

// Rounds to the nearest unit, so 1.2346 m at 1000 per metre gives 1235. Returns nothing for
// negative, infinite or NaN input and for more than eight digits. The limit is checked before the
// cast, because converting a double that does not fit a long is undefined.
std::optional<long> ToUnits(double metres, double perMetre) {
  if (!std::isfinite(metres) || metres < 0) return std::nullopt;
  const double units = std::round(metres * perMetre);
  if (units > static_cast<double>(kMaxDigits)) return std::nullopt;
  return static_cast<long>(units);
}

// Expects 0 to kMaxDigits, which keeps the field at exactly eight digits: 1235 becomes
// "31..00+00001235".
std::string DistanceDigits(long units) {
  char text[32];
  std::snprintf(text, sizeof text, "31..00+%08ld", units);
  return text;
}

// Eight characters is the limit because LabelCode subtracts the length from 8, which would wrap
// round for a longer label. An empty label is valid and means the reading has none.
bool ValidLabel(const std::string& label) {
  if (label.size() > 8) return false;
  for (unsigned char c : label) {
    if (!std::isalnum(c)) return false;
  }
  return true;
}

// The meter's code for a label: R and L are its right and left keys, anything else is stored
// as the text itself, right-aligned in eight characters padded with zeros.
std::string LabelCode(const std::string& label) {
  if (label == "R" || label == "r") return "00000001";
  if (label == "L" || label == "l") return "00000002";
  // "A12" becomes "00000A12".
  return std::string(8 - label.size(), '0') + label;
}

// Resets the variable to -1, so closing it a second time does nothing.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Decides whether Run writes with send, which can suppress SIGPIPE, or with plain write.
bool IsSocket(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

// A type outside 0 to 5 falls back to 1.
LaserMeterSim::LaserMeterSim(int type) : m_type(type >= 0 && type <= 5 ? type : 1) {}

// The thread uses this object, and destroying a std::thread that has not been joined ends the
// process.
LaserMeterSim::~LaserMeterSim() {
  Stop();
}

bool LaserMeterSim::Start() {
  {
    std::lock_guard lock(m_lock);
    if (m_running) return false;
  }
  auto pty = std::make_unique<devices::PseudoTerminal>();
  if (!pty->Open()) return false;
  const int fd = pty->MasterFd();
  {
    std::lock_guard lock(m_lock);
    // A second descriptor on the program's side of the line, never read from: Run asks it how many
    // bytes the program has still to read before a hang-up. O_NOCTTY keeps the terminal from
    // becoming the test's controlling one.
    m_probe = ::open(pty->SlavePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // Stored before Launch, because Launch and Run look at m_pty to tell who owns the descriptor.
    m_pty = std::move(pty);
  }
  return Launch(fd);
}

// Takes over any descriptor that is not negative, even on failure: it is closed when a line is
// already running or when Launch fails, so the caller must not close it again.
bool LaserMeterSim::StartOnFd(int fd) {
  if (fd < 0) return false;
  {
    std::lock_guard lock(m_lock);
    if (m_running) {
      ::close(fd);
      return false;
    }
  }
  return Launch(fd);
}

bool LaserMeterSim::Launch(int fd) {
  // The line is served by poll, so neither side of it may block the thread.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int wake[2];
  // Both ends are non-blocking: Run reads the pipe until it is empty, and a writer must not hang
  // on a full one.
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    std::lock_guard lock(m_lock);
    // With a pseudo terminal the descriptor belongs to it, so closing it here as well would close
    // it twice.
    if (m_pty) {
      m_pty.reset();
    } else {
      ::close(fd);
    }
    return false;
  }
  // Held until the thread is started. Run takes the same lock first, so it cannot see a half-set
  // state.
  std::lock_guard lock(m_lock);
  m_wake[0] = wake[0];
  m_wake[1] = wake[1];
  m_fd = fd;
  m_isSocket = IsSocket(fd);
  m_running = true;
  m_stop = false;
  m_connected = true;
  m_thread = std::thread([this] { Run(); });
  return true;
}

// Does nothing when not running. It must not be called from the command observer, which runs on
// the simulator's thread: that thread would be joining itself.
void LaserMeterSim::Stop() {
  {
    std::lock_guard lock(m_lock);
    if (!m_running) return;
    m_stop = true;
  }
  // The thread is woken and joined without the lock, since Run needs the lock to notice m_stop.
  // The descriptors are closed only after that, so poll never works on a closed one.
  Wake();
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard lock(m_lock);
  CloseLineLocked();
  m_pty.reset();
  CloseFd(m_wake[0]);
  CloseFd(m_wake[1]);
  m_running = false;
  m_changed.notify_all();
}

std::string LaserMeterSim::SlavePath() const {
  std::lock_guard lock(m_lock);
  return m_pty ? m_pty->SlavePath() : std::string();
}

bool LaserMeterSim::IsConnected() const {
  std::lock_guard lock(m_lock);
  return m_connected;
}

// Stored for a later "g", which takes one distance at a time, oldest first. Refusing values that
// do not fit now means the answer can always be built.
bool LaserMeterSim::QueueDistance(double metres) {
  if (!ToUnits(metres, 1000)) return false;
  std::lock_guard lock(m_lock);
  m_distances.push_back(metres);
  return true;
}

std::size_t LaserMeterSim::QueuedDistances() const {
  std::lock_guard lock(m_lock);
  return m_distances.size();
}

// While the code is not empty, every "g" is answered with "?" and the code, and the queued
// distances stay where they are.
void LaserMeterSim::SetMeasureError(const std::string& code) {
  std::lock_guard lock(m_lock);
  m_measureError = code;
}

// Sends the word unasked. True means the distance could be written in eight digits; on a closed
// line Enqueue still drops it.
bool LaserMeterSim::SendDistance(double metres) {
  const auto mm = ToUnits(metres, 1000);
  if (!mm) return false;
  Enqueue({DistanceWord(*mm)});
  return true;
}

void LaserMeterSim::SendKey(int code) {
  Enqueue({KeyWord(code)});
}

bool LaserMeterSim::AddMemory(double metres, const std::string& label) {
  // Type 5 stores tenths of millimetres, so its largest distance is 9999.9999 m instead of
  // 99999.999 m.
  if (!ToUnits(metres, m_type == 5 ? 10000 : 1000) || !ValidLabel(label)) return false;
  std::lock_guard lock(m_lock);
  m_memory.push_back({metres, label});
  return true;
}

void LaserMeterSim::ClearMemory() {
  std::lock_guard lock(m_lock);
  m_memory.clear();
}

std::size_t LaserMeterSim::MemoryCount() const {
  std::lock_guard lock(m_lock);
  return m_memory.size();
}

std::string LaserMeterSim::MemoryText() const {
  std::lock_guard lock(m_lock);
  std::string text;
  for (const auto& reading : m_memory) text += MemoryLineLocked(reading.metres, reading.label);
  return text;
}

// Five readings at two lines per burst go out as 2, 2 and 1, with the gap before the second and
// the third burst but not the first. The lock is held throughout, so no other chunk gets in
// between.
void LaserMeterSim::SendMemory(int burstGapMs, int linesPerBurst) {
  if (linesPerBurst < 1) linesPerBurst = 1;
  if (burstGapMs < 0) burstGapMs = 0;
  std::lock_guard lock(m_lock);
  Chunk burst;
  int lines = 0;
  for (const auto& reading : m_memory) {
    burst.bytes += MemoryLineLocked(reading.metres, reading.label);
    if (++lines == linesPerBurst) {
      EnqueueLocked(burst);
      burst = Chunk{{}, burstGapMs};
      lines = 0;
    }
  }
  if (!burst.bytes.empty()) EnqueueLocked(burst);
}

void LaserMeterSim::SendRaw(const std::string& bytes) {
  if (!bytes.empty()) Enqueue({bytes});
}

// A distance word is 18 bytes with its space, CR and LF. Keeping 10 of 1.235 m sends "31..00+000";
// keeping more than 18 sends it whole. A distance that does not fit is sent as zero.
void LaserMeterSim::SendTruncated(double metres, std::size_t keep) {
  const std::string word = DistanceWord(ToUnits(metres, 1000).value_or(0));
  SendRaw(word.substr(0, std::min(keep, word.size())));
}

// Commands are still recorded and shown to the observer, but Answer is skipped altogether, so "g"
// uses up no distance and "o" does not switch the laser.
void LaserMeterSim::SetSilent(bool silent) {
  std::lock_guard lock(m_lock);
  m_silent = silent;
}

void LaserMeterSim::DisconnectMidWord(double metres, std::size_t keep) {
  const std::string word = DistanceWord(ToUnits(metres, 1000).value_or(0));
  Enqueue({word.substr(0, std::min(keep, word.size())), 0, true});
}

void LaserMeterSim::SetPacing(int msPerByte) {
  std::lock_guard lock(m_lock);
  m_pacingMs = msPerByte > 0 ? msPerByte : 0;
}

std::string LaserMeterSim::Received() const {
  std::lock_guard lock(m_lock);
  return m_received;
}

std::vector<std::string> LaserMeterSim::Commands() const {
  std::lock_guard lock(m_lock);
  return m_commands;
}

// A command whose CR has not arrived yet stays in m_pending and is recorded when it is complete.
void LaserMeterSim::ClearReceived() {
  std::lock_guard lock(m_lock);
  m_received.clear();
  m_commands.clear();
}

// Counts all matches since the last ClearReceived, including those from before the call, so
// waiting for a second "g" needs a count of 2.
bool LaserMeterSim::WaitForCommand(const std::string& command, int timeoutMs, std::size_t count) {
  std::unique_lock lock(m_lock);
  return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    std::size_t seen = 0;
    for (const auto& c : m_commands) seen += c == command ? 1 : 0;
    return seen >= count;
  });
}

// Sent means written to the line, not read by the program. A closed line also counts, so true does
// not prove that the bytes went out.
bool LaserMeterSim::WaitUntilSent(int timeoutMs) {
  std::unique_lock lock(m_lock);
  return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_out.empty() || !m_connected; });
}

bool LaserMeterSim::WaitUntilDisconnected(int timeoutMs) {
  std::unique_lock lock(m_lock);
  return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_connected; });
}

// The observer is called on the simulator's thread without m_lock, so it may use the other calls,
// such as SendDistance, but a slow one holds up the line.
void LaserMeterSim::SetCommandObserver(std::function<void(const std::string&)> observer) {
  std::lock_guard lock(m_lock);
  m_observer = std::move(observer);
}

bool LaserMeterSim::LaserOn() const {
  std::lock_guard lock(m_lock);
  return m_laserOn;
}

std::string LaserMeterSim::DistanceWord(long millimetres) {
  if (millimetres < 0) millimetres = 0;
  if (millimetres > kMaxDigits) millimetres = kMaxDigits;
  return DistanceDigits(millimetres) + " \r\n";
}

// A negative code puts its sign in place of the plus: -3 gives "5000..-00000003" before the space,
// CR and LF.
std::string LaserMeterSim::KeyWord(int code) {
  char text[32];
  std::snprintf(text, sizeof text, "5000..%c%08ld \r\n", code < 0 ? '-' : '+', std::labs(static_cast<long>(code)));
  return text;
}

std::string LaserMeterSim::MemoryLineLocked(double metres, const std::string& label) const {
  // Type 5 stores tenths of millimetres; type 1 marks codes with 73, the others with 71.
  std::string line = DistanceDigits(ToUnits(metres, m_type == 5 ? 10000 : 1000).value_or(0));
  // For type 1, 1.235 m labelled R reads "31..00+00001235 73....+00000001"; for type 5 the first
  // part is "31..00+00012350" and the code is marked 71.
  if (!label.empty()) line += (m_type == 1 ? " 73....+" : " 71....+") + LabelCode(label);
  return line + " \r\n";
}

void LaserMeterSim::Wake() {
  int fd;
  {
    std::lock_guard lock(m_lock);
    fd = m_wake[1];
  }
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(fd, &byte, 1);  // a full pipe wakes anyway
  }
}

void LaserMeterSim::Enqueue(Chunk chunk) {
  {
    std::lock_guard lock(m_lock);
    EnqueueLocked(std::move(chunk));
  }
}

// Chunks for a closed line are dropped, not kept for the next start. Stop closes the pipe under
// the same lock, so the descriptor written to here is still open.
void LaserMeterSim::EnqueueLocked(Chunk chunk) {
  if (!m_connected) return;
  m_out.push_back(std::move(chunk));
  if (m_wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(m_wake[1], &byte, 1);
  }
}

void LaserMeterSim::CloseLineLocked() {
  CloseFd(m_probe);
  m_hangupPending = false;
  if (m_pty) {
    // The pseudo terminal keeps ownership of its descriptor, so m_fd is only forgotten here and
    // not closed.
    m_pty->Hangup();
    m_fd = -1;
  } else {
    CloseFd(m_fd);
  }
  m_connected = false;
  // What was still waiting is lost. Emptying the queue and notifying also releases everyone in the
  // waiting calls.
  m_out.clear();
  m_started = false;
  m_changed.notify_all();
}

// A read may end in the middle of a command, so m_pending carries the rest over to the next one.
// "g\r\no\r" gives "g" and "o", as the LF arrives while nothing is pending. Each command goes to
// m_commands for the waiting calls and to the caller's list for the observer.
void LaserMeterSim::HandleInput(const char* data, std::size_t size, std::vector<std::string>& commands) {
  m_received.append(data, size);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\r') {
      commands.push_back(m_pending);
      m_commands.push_back(m_pending);
      if (!m_silent) Answer(m_pending);
      m_pending.clear();
    } else if (c == '\0' || (c == '\n' && m_pending.empty())) {
      // The LF of a CR LF pair, and NULs, are line noise between commands.
    } else {
      m_pending += c;
    }
  }
  m_changed.notify_all();
}

void LaserMeterSim::Answer(const std::string& command) {
  static const std::string kDone = "?";
  // The lock is already held here, hence EnqueueLocked and not Enqueue.
  auto reply = [this](std::string bytes) { EnqueueLocked({std::move(bytes)}); };

  if (command == "g") {
    if (!m_measureError.empty()) {
      reply("?" + m_measureError + "\r\n");
    } else if (m_distances.empty()) {
      reply("?255\r\n");  // nothing to measure
    } else {
      const double metres = m_distances.front();
      m_distances.pop_front();
      reply(DistanceWord(ToUnits(metres, 1000).value_or(0)));
    }
    return;
  }
  if (command == "c") return;  // clears the display; the meter says nothing
  // Any setting after "sm " is accepted and acknowledged without being kept.
  if (command == "sm 1" || command.rfind("sm ", 0) == 0) return reply(kDone);
  if (command == "o" || command == "p") {
    m_laserOn = command == "o";
    return reply(kDone);
  }

  std::string memory;
  for (const auto& reading : m_memory) memory += MemoryLineLocked(reading.metres, reading.label);

  if (m_type == 1) {
    if (command == "a" || command == "A" || command == "CDISP" || command == "B" || command.rfind("DISPL ", 0) == 0 ||
        command.rfind("DISPM ", 0) == 0) {
      return reply(kDone);
    }
    // With an empty memory type 1 reports an error, while type 5 below sends just the "?" that
    // otherwise ends the listing.
    if (command == "GETALLDATA") return reply(m_memory.empty() ? std::string("@E504\r\n") : memory + "?");
    if (command == "DELALLDATA") {
      m_memory.clear();
      return reply(kDone);
    }
    if (command.rfind("BEEP", 0) == 0) return;  // beeps; the program does not wait for an answer
  }
  if (m_type == 5) {
    if (command == "N91N") return reply(m_memory.empty() ? kDone : memory + "?");
    if (command == "N92N") {
      m_memory.clear();
      return reply(kDone);
    }
  }
  // Anything else is not this meter's command: it stays silent, as the real one does.
}

void LaserMeterSim::Run() {
  std::vector<char> buffer(4096);
  std::size_t offset = 0;  // into the front chunk
  Clock::time_point due = Clock::now();
  bool ptyIdle = false;  // a pty master reporting hang-up: no program holds the slave open

  while (true) {
    int fd;
    int timeoutMs = -1;
    bool wantOut = false;
    {
      std::lock_guard lock(m_lock);
      if (m_stop) break;
      if (m_hangupPending) {
        const auto now = Clock::now();
        int unread = 0;
        // Without a probe, or when the count cannot be had, the line counts as drained and only
        // the earliest time holds the hang-up back.
        const bool drained = m_probe < 0 || ::ioctl(m_probe, FIONREAD, &unread) != 0 || unread == 0;
        // Closes once the program has read everything, but not before 50 ms, and after 3 s in any
        // case, so a program that stopped reading cannot keep the line open.
        if (now >= m_hangupLatest || (now >= m_hangupEarliest && drained)) CloseLineLocked();
      }
      fd = m_connected ? m_fd : -1;
      if (m_hangupPending) {
        timeoutMs = 10;  // looks again whether the program has read the rest
      } else if (fd >= 0 && !m_out.empty()) {
        const auto now = Clock::now();
        if (!m_started) {
          m_started = true;
          offset = 0;
          // The gap counts from the later of now and the previous due time. With pacing 20 ms
          // still to run and a gap of 100 ms, the chunk starts after 120 ms.
          due = std::max(due, now) + std::chrono::milliseconds(m_out.front().gapBeforeMs);
        }
        if (now >= due) {
          wantOut = true;
        } else {
          // Rounded up, because 0.4 ms cut down to 0 would make poll return at once and the loop
          // spin until the chunk is due.
          timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
        }
      }
    }
    if (ptyIdle) {
      // Looks at the line again shortly, without polling a master that reports hang-up at once.
      timeoutMs = 50;
      fd = -1;
    }

    // POLLOUT is asked for only when a chunk is due: an idle line is nearly always writable and
    // would end every poll immediately.
    pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {fd, static_cast<short>(POLLIN | (wantOut ? POLLOUT : 0)), 0}};
    const int ready = ::poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      char drain[64];
      // Empties the pipe, so that any number of wake-ups costs one round. The loop ends because
      // the read end does not block.
      while (::read(m_wake[0], drain, sizeof drain) > 0) {
      }
    }
    if (fd < 0 || ready <= 0) {
      ptyIdle = false;
      continue;
    }

    std::vector<std::string> commands;
    std::function<void(const std::string&)> observer;
    const short events = fds[1].revents;
    ptyIdle = false;
    if (events & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      std::lock_guard lock(m_lock);
      if (n > 0) {
        HandleInput(buffer.data(), static_cast<std::size_t>(n), commands);
        // Copied under the lock, so it can be called after the lock is released even if the test
        // replaces it meanwhile.
        observer = m_observer;
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        // woken without data
      } else if (m_pty) {
        // A pty master reads EIO while no program has the slave open; wait for one without
        // spinning.
        ptyIdle = true;
      } else {
        CloseLineLocked();  // the other end closed the stream
        continue;
      }
    }
    if (wantOut && (events & POLLOUT)) {
      std::lock_guard lock(m_lock);
      if (m_connected && !m_out.empty()) {
        const Chunk& chunk = m_out.front();
        // Pacing sends a single byte per round; otherwise everything left of the chunk is offered
        // at once.
        const std::size_t size = m_pacingMs > 0 ? 1 : chunk.bytes.size() - offset;
        ssize_t n = 0;
        if (size > 0) {
          // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
          // would end the test process.
          n = m_isSocket ? ::send(fd, chunk.bytes.data() + offset, size, MSG_NOSIGNAL)
                         : ::write(fd, chunk.bytes.data() + offset, size);
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
          if (!m_pty) {
            CloseLineLocked();
            continue;
          }
          offset = chunk.bytes.size();  // nobody to hear it
        }
        // The line may take only part of the chunk; the rest follows from this offset in a later
        // round.
        if (n > 0) offset += static_cast<std::size_t>(n);
        if (m_pacingMs > 0) due = Clock::now() + std::chrono::milliseconds(m_pacingMs);
        if (offset >= chunk.bytes.size()) {
          // Read before pop_front, which destroys the chunk that the reference points to.
          const bool hangup = chunk.hangupAfter;
          m_out.pop_front();
          m_started = false;
          if (hangup && m_pty) {
            const auto now = Clock::now();
            m_hangupPending = true;
            m_hangupEarliest = now + std::chrono::milliseconds(50);
            m_hangupLatest = now + std::chrono::seconds(3);
          } else if (hangup) {
            CloseLineLocked();
          }
          m_changed.notify_all();
        }
      }
    }
    // Called after the lock is released, so an observer that calls back into the simulator does
    // not deadlock.
    for (const auto& command : commands) {
      if (observer) observer(command);
    }
  }
}

}  // namespace sim
