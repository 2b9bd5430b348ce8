#include "TotalStationSim.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/devices/PseudoTerminal.h"

namespace sim {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr char kGsiReadStored[] = "GET/I/WI31/WI21/WI22";
constexpr char kGsiMeasure[] = "GET/M/WI31/WI21/WI22";

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// An angle brought into [0, 360).
double Normalised(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  return d;
}

}  // namespace

TotalStationSim::TotalStationSim(Dialect dialect) : m_dialect(dialect) {}

TotalStationSim::~TotalStationSim() {
  Stop();
}

bool TotalStationSim::Start() {
  {
    std::lock_guard lock(m_lock);
    if (m_running) return false;
  }
  auto pty = std::make_unique<devices::PseudoTerminal>();
  if (!pty->Open()) return false;
  const int fd = pty->MasterFd();
  {
    std::lock_guard lock(m_lock);
    m_pty = std::move(pty);
  }
  return Launch(fd);
}

bool TotalStationSim::StartOnFd(int fd) {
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

bool TotalStationSim::Launch(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int wake[2];
  std::lock_guard lock(m_lock);
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    if (m_pty) {
      m_pty.reset();
    } else {
      ::close(fd);
    }
    return false;
  }
  m_wake[0] = wake[0];
  m_wake[1] = wake[1];
  m_fd = fd;
  m_running = true;
  m_stop = false;
  m_thread = std::thread([this] { Run(); });
  return true;
}

void TotalStationSim::Stop() {
  {
    std::lock_guard lock(m_lock);
    if (!m_running) return;
    m_stop = true;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(m_wake[1], &byte, 1);
  }
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard lock(m_lock);
  if (m_pty) {
    m_pty.reset();  // closes the master
    m_fd = -1;
  } else {
    CloseFd(m_fd);
  }
  CloseFd(m_wake[0]);
  CloseFd(m_wake[1]);
  m_running = false;
}

std::string TotalStationSim::SlavePath() const {
  std::lock_guard lock(m_lock);
  return m_pty ? m_pty->SlavePath() : std::string();
}

void TotalStationSim::SetAngles(double hzDegrees, double vDegrees) {
  std::lock_guard lock(m_lock);
  m_hz = Normalised(hzDegrees);
  m_v = Normalised(vDegrees);
}

void TotalStationSim::SetTargetDistance(double metres) {
  std::lock_guard lock(m_lock);
  m_target = std::isfinite(metres) && metres > 0 ? metres : 0.0;
}

void TotalStationSim::SetDistanceStored(bool stored) {
  std::lock_guard lock(m_lock);
  m_hasStored = stored;
  m_stored = stored ? m_target : 0.0;
}

bool TotalStationSim::DistanceStored() const {
  std::lock_guard lock(m_lock);
  return m_hasStored;
}

void TotalStationSim::SetAngleUnit(AngleUnit unit) {
  std::lock_guard lock(m_lock);
  m_unit = unit;
}

bool TotalStationSim::SwitchedOn() const {
  std::lock_guard lock(m_lock);
  return m_on;
}

void TotalStationSim::SetSwitchedOn(bool on) {
  std::lock_guard lock(m_lock);
  m_on = on;
}

void TotalStationSim::SetSilent(bool silent) {
  std::lock_guard lock(m_lock);
  m_silent = silent;
}

void TotalStationSim::ScriptReply(const std::string& prefix, const std::string& reply, int times) {
  if (times < 1) return;
  std::lock_guard lock(m_lock);
  m_scripts.push_back({prefix, reply, times});
}

void TotalStationSim::SetPacing(int msPerByte) {
  std::lock_guard lock(m_lock);
  m_pacingMs = msPerByte > 0 ? msPerByte : 0;
}

std::vector<std::string> TotalStationSim::Commands() const {
  std::lock_guard lock(m_lock);
  return m_commands;
}

std::size_t TotalStationSim::CountOf(const std::string& command) const {
  std::lock_guard lock(m_lock);
  std::size_t count = 0;
  for (const auto& c : m_commands) count += c == command ? 1 : 0;
  return count;
}

void TotalStationSim::ClearCommands() {
  std::lock_guard lock(m_lock);
  m_commands.clear();
}

std::string TotalStationSim::GsiWord(const std::string& indexAndInfo, long long value, bool wide) {
  const long long limit = wide ? 9999999999999999LL : 99999999LL;
  const long long magnitude = std::min(std::llabs(value), limit);
  char digits[40];
  std::snprintf(digits, sizeof digits, wide ? "%c%016lld" : "%c%08lld", value < 0 ? '-' : '+', magnitude);
  return indexAndInfo + digits;
}

std::string TotalStationSim::AngleWord(const std::string& index, double degrees, AngleUnit unit, bool wide) {
  degrees = Normalised(degrees);
  switch (unit) {
    case AngleUnit::decimalDegrees:
      return GsiWord(index + ".103", std::llround(degrees * 100000.0) % 36000000, wide);
    case AngleUnit::degreesMinutesSeconds: {
      // DDDMMSSS: degrees, minutes, tenths of seconds.
      long long tenths = std::llround(degrees * 36000.0) % (360LL * 36000);
      const long long d = tenths / 36000;
      tenths %= 36000;
      const long long m = tenths / 600;
      tenths %= 600;
      return GsiWord(index + ".104", d * 100000 + m * 1000 + tenths, wide);
    }
    case AngleUnit::gon:
      return GsiWord(index + ".102", std::llround(degrees / 0.9 * 100000.0) % 40000000, wide);
  }
  return {};
}

std::string TotalStationSim::GsiPointLocked(bool wide) const {
  const long long mm = m_hasStored ? std::llround(m_stored * 1000.0) : 0;
  // The 3D Disto gives its horizontal angle in decimal degrees whatever the unit.
  const AngleUnit hzUnit = wide ? AngleUnit::decimalDegrees : m_unit;
  return GsiWord("31..00", mm, wide) + " " + AngleWord("21", m_hz, hzUnit, wide) + " " +
         AngleWord("22", m_v, m_unit, wide) + " ";
}

std::string TotalStationSim::GeoComPointLocked(int mode) const {
  char text[160];
  std::snprintf(text, sizeof text, "%%R1P,0,0:0,%.9f,%.9f,%.4f,%d", m_hz * kPi / 180.0, m_v * kPi / 180.0,
                m_hasStored ? m_stored : 0.0, mode);
  return text;
}

std::string TotalStationSim::AnswerLocked(const std::string& command) {
  for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
    if (!StartsWith(command, it->prefix)) continue;
    std::string reply = it->reply;
    if (--it->times == 0) m_scripts.erase(it);
    return reply.empty() ? std::string() : reply + "\r\n";
  }
  auto measure = [this] {
    m_hasStored = m_target > 0;
    m_stored = m_target;
  };
  switch (m_dialect) {
    case Dialect::gsi:
      if (command == kGsiReadStored) return GsiPointLocked(false) + "\r\n";
      if (command == kGsiMeasure) {
        measure();
        return GsiPointLocked(false) + "\r\n";
      }
      if (command == "GET/I/WI21/WI22") {
        return AngleWord("21", m_hz, m_unit, false) + " " + AngleWord("22", m_v, m_unit, false) + " \r\n";
      }
      if (command == "SET/160/0") return "?\r\n";
      break;
    case Dialect::geoCom:
      if (command == "%R1Q,17017:1") return GeoComPointLocked(1) + "\r\n";
      if (command == "%R1Q,17017:2") {
        measure();
        return GeoComPointLocked(2) + "\r\n";
      }
      if (command == "%R1Q,17017:5") return "%R1P,0,0:0\r\n";
      break;
    case Dialect::disto3d:
      if (command == "b") return "?\r\n";
      if (command == "a") {
        m_on = true;
        return "?\r\n";
      }
      if (command == kGsiMeasure) {
        if (m_on) {
          measure();
        } else {
          m_hasStored = false;
        }
        return GsiPointLocked(true) + "\r\n";
      }
      if (StartsWith(command, "CONF/") || StartsWith(command, "POSIT/")) return "?\r\n";
      break;
  }
  return {};
}

void TotalStationSim::HandleInput(const char* data, std::size_t size, std::vector<std::string>& replies) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\r') {
      m_commands.push_back(m_pending);
      std::string reply = AnswerLocked(m_pending);
      if (!m_silent && !reply.empty()) replies.push_back(std::move(reply));
      m_pending.clear();
    } else if (c == '\n' && m_pending.empty()) {
      // the LF of a CR LF pair
    } else {
      m_pending += c;
    }
  }
}

void TotalStationSim::WriteAll(int fd, const std::string& bytes, int pacingMs) {
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const std::size_t size = pacingMs > 0 ? 1 : bytes.size() - offset;
    const ssize_t n = ::write(fd, bytes.data() + offset, size);
    if (n > 0) {
      offset += static_cast<std::size_t>(n);
      if (pacingMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pacingMs));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;  // nobody to hear it
    pollfd out{fd, POLLOUT, 0};
    ::poll(&out, 1, 50);
    std::lock_guard lock(m_lock);
    if (m_stop) return;
  }
}

void TotalStationSim::Run() {
  std::vector<char> buffer(4096);
  bool idle = false;  // a pty master reports hang-up while no program holds the slave open
  while (true) {
    int fd;
    {
      std::lock_guard lock(m_lock);
      if (m_stop) break;
      fd = m_fd;
    }
    pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = ::poll(fds, idle ? 1 : 2, idle ? 20 : -1);
    idle = false;
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (fds[0].revents & POLLIN) {
      char drain[64];
      while (::read(m_wake[0], drain, sizeof drain) > 0) {
      }
      continue;
    }
    if (!(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) {
      std::lock_guard lock(m_lock);
      if (!m_pty) break;  // the other end closed the stream
      idle = true;
      continue;
    }
    std::vector<std::string> replies;
    int pacing;
    {
      std::lock_guard lock(m_lock);
      HandleInput(buffer.data(), static_cast<std::size_t>(n), replies);
      pacing = m_pacingMs;
    }
    for (const auto& reply : replies) WriteAll(fd, reply, pacing);
  }
}

}  // namespace sim
