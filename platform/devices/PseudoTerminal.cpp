/*
 * Runs the master side of a pseudo-terminal pair with time-limited reads and writes. Open makes
 * both sides raw, keeps both descriptors and records the slave's path for the other program. Read
 * and Write use the non-blocking master and poll only when it has nothing to give or no room.
 * Hangup closes both descriptors, and Open and the destructor call it too, so an object holds at
 * most one pair.
 */
#include "platform/devices/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace devices {

namespace {

using Clock = std::chrono::steady_clock;

// Raw mode turns off echo, line editing and character translation, so bytes pass unchanged.
bool MakeRaw(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

long long MsLeft(Clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

}  // namespace

PseudoTerminal::~PseudoTerminal() {
  Hangup();
}

// Closes any earlier pair first. Members are set only after every step has succeeded, so a failure
// leaves the object closed.
bool PseudoTerminal::Open() {
  Hangup();
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
  char name[128] = {};
  if (ttyname_r(slave, name, sizeof name) != 0 || !MakeRaw(slave) || !MakeRaw(master)) {
    close(master);
    close(slave);
    return false;
  }
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  // Only the master becomes non-blocking, which Read and Write need for their time limits.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  m_master = master;
  m_slaveKeep = slave;
  m_slavePath = name;
  return true;
}

bool PseudoTerminal::Write(const std::string& bytes) {
  if (m_master < 0) return false;
  // A program that stopped reading must not hang the simulator: give up after a few seconds.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // The limit covers the whole call; on false, part of the bytes may already have been written.
    const long long left = MsLeft(deadline);
    if (left <= 0) return false;
    pollfd fd{m_master, POLLOUT, 0};
    if (poll(&fd, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
  }
  return true;
}

// A wait of zero or less takes only what is there already.
std::string PseudoTerminal::Read(int waitMs) {
  std::string out;
  if (m_master < 0) return out;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(m_master, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
      continue;  // take all that is there now
    }
    if (n < 0 && errno == EINTR) continue;
    // The buffer has been emptied, so a read that got something ends here without further waiting.
    if (!out.empty()) return out;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return out;
    const long long left = MsLeft(deadline);
    if (left <= 0) return out;
    pollfd fd{m_master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) < 0 && errno != EINTR) return out;
    // A hang-up with bytes still readable goes round once more to fetch them.
    if (fd.revents & (POLLHUP | POLLERR | POLLNVAL) && !(fd.revents & POLLIN)) return out;
  }
}

// May be called repeatedly, since -1 marks a closed descriptor. The slave path is kept.
void PseudoTerminal::Hangup() {
  if (m_master >= 0) close(m_master);
  if (m_slaveKeep >= 0) close(m_slaveKeep);
  m_master = -1;
  m_slaveKeep = -1;
}

}  // namespace devices
