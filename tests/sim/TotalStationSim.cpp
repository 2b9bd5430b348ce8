/*
 * Plays the instrument end of a serial line in one of eight dialects, so that a program can be run
 * against it without hardware. One thread polls the line, gathers bytes up to each CR, records the
 * command and has the dialect's answer builder return the reply. Replies wait in a queue with due
 * times, and the same thread writes them with the mutex released. Setters, queries and that thread
 * share the instrument's state under one mutex; functions ending in Locked expect it held. Traffic
 * begins with Start or StartOnFd, and Stop joins the thread before the descriptors are closed.
 */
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
#include <cstring>

#include "platform/devices/PseudoTerminal.h"

namespace sim {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr char kGsiReadStored[] = "GET/I/WI31/WI21/WI22";
constexpr char kGsiMeasure[] = "GET/M/WI31/WI21/WI22";
constexpr char kCrLf[] = "\r\n";
constexpr char kSoh = '\x01';
constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
constexpr char kEot = '\x04';
constexpr char kAck = '\x06';
constexpr char kDc1 = '\x11';
constexpr char kNak = '\x15';

bool StartsWith(const std::string& text, const std::string& prefix) {
  // A text shorter than the prefix does not match, and an empty prefix matches every text, so a
  // script with an empty prefix answers any command.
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

// An angle in whole seconds, split into degrees, minutes and seconds.
struct Dms {
  long long degrees;
  long long minutes;
  long long seconds;
};
Dms ToDms(double degrees) {
  // The modulo catches rounding up to a full circle: 359.9999 degrees is 1296000 whole seconds,
  // which becomes 0 and not 360 degrees.
  long long s = std::llround(Normalised(degrees) * 3600.0) % (360LL * 3600);
  return {s / 3600, s % 3600 / 60, s % 60};
}

// DDDMMSS.
std::string DmsDigits(double degrees) {
  const Dms a = ToDms(degrees);
  char text[32];
  std::snprintf(text, sizeof text, "%03lld%02lld%02lld", a.degrees, a.minutes, a.seconds);
  return text;
}

// The packed DDD.MMSS value as text ("123.4530").
std::string Packed(double degrees) {
  const Dms a = ToDms(degrees);
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld%02lld", a.degrees, a.minutes, a.seconds);
  return text;
}

// Packed DDD.MMSS to degrees; minutes and seconds read as written.
double FromPacked(double packed) {
  const double magnitude = std::fabs(packed);
  const double whole = std::floor(magnitude);
  // Rounded before it is split, because 123.4530 - 123 may come out just under 0.4530 and floor
  // would then lose a second. Here 4530 gives 45 minutes and 30 seconds, so 123.758333 degrees.
  const double rest = std::round((magnitude - whole) * 10000.0);
  const double minutes = std::floor(rest / 100.0);
  const double seconds = rest - minutes * 100.0;
  const double degrees = whole + minutes / 60.0 + seconds / 3600.0;
  return packed < 0 ? -degrees : degrees;
}

// The number at the start of text (after blanks); nullopt when none is there.
std::optional<double> LeadingNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // Text after the number is ignored, such as the blank that closes a command. strtod takes its
  // decimal sign from the process's LC_NUMERIC locale.
  const double value = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TopconAck() {
  // 006 is what BlockCheck gives for ACK alone: 6, padded to three digits.
  return std::string{kAck} + "006" + kEtx + kCrLf;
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
  // Taken before the move below, which leaves pty null. The lock is let go again before Launch,
  // which takes it itself.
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
  // m_pty stays null here, which later tells Stop and Run that fd is a plain stream the simulator
  // closes itself.
  return Launch(fd);
}

bool TotalStationSim::Launch(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  // Non-blocking, so that the thread never hangs in a read or write where it could not see m_stop.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int wake[2];
  std::lock_guard lock(m_lock);
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    // The pseudo-terminal closes its own master, so fd is closed directly only when there is none;
    // doing both would close it twice.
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
  // Started last and with the lock held: Run blocks on m_lock until Launch returns and then finds
  // every field set.
  m_thread = std::thread([this] { Run(); });
  return true;
}

void TotalStationSim::Stop() {
  {
    std::lock_guard lock(m_lock);
    // m_running stays true when the thread ends by itself, so Stop still joins it and closes the
    // descriptors then.
    if (!m_running) return;
    m_stop = true;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(m_wake[1], &byte, 1);
  }
  // Joined without the lock, since Run needs it to see m_stop; the byte in the pipe has woken it
  // from poll.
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
  // Zero, negative and non-finite distances all become 0, which MeasureLocked takes as no target.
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
  // An empty reply stays empty, because with CR LF added it would be sent as a blank line instead
  // of silence.
  ScriptRawReply(prefix, reply.empty() ? reply : reply + "\r\n", times);
}

void TotalStationSim::ScriptRawReply(const std::string& prefix, const std::string& bytes, int times) {
  // AnswerLocked drops a script when its count reaches 0 after a use, so one starting at 0 would
  // never go away.
  if (times < 1) return;
  std::lock_guard lock(m_lock);
  m_scripts.push_back({prefix, bytes, times});
}

void TotalStationSim::SetMeasureDelay(int ms) {
  std::lock_guard lock(m_lock);
  m_measureDelayMs = ms > 0 ? ms : 0;
}

void TotalStationSim::SetMeasurePolls(int polls) {
  std::lock_guard lock(m_lock);
  m_measurePolls = polls > 0 ? polls : 0;
}

std::optional<double> TotalStationSim::AngleSet() const {
  std::lock_guard lock(m_lock);
  return m_angleSet;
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

bool TotalStationSim::WaitForCommands(std::size_t count, int timeoutMs) const {
  std::unique_lock lock(m_lock);
  return m_commandCame.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_commands.size() >= count; });
}

void TotalStationSim::ClearCommands() {
  std::lock_guard lock(m_lock);
  m_commands.clear();
}

std::string TotalStationSim::GsiWord(const std::string& indexAndInfo, long long value, bool wide) {
  const long long limit = wide ? 9999999999999999LL : 99999999LL;
  // Larger values become all nines, so the word keeps its width. "31..00" with 3215 gives
  // "31..00+00003215".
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
      // For 123 degrees 45 minutes 30.5 seconds, 4455305 tenths split into 123, 45 and 305, which
      // gives 12345305.
      return GsiWord(index + ".104", d * 100000 + m * 1000 + tenths, wide);
    }
    case AngleUnit::gon:
      return GsiWord(index + ".102", std::llround(degrees / 0.9 * 100000.0) % 40000000, wide);
  }
  return {};
}

std::string TotalStationSim::BlockCheck(const std::string& text) {
  int check = 0;
  for (const char c : text) check ^= static_cast<signed char>(c);
  // The XOR of the bytes as three decimal digits: "Z34" gives 93, padded to "00093" and cut to
  // "093".
  const std::string padded = "000" + std::to_string(check);
  return padded.substr(padded.size() - 3);
}

std::string TotalStationSim::NikonFrame(const std::string& address, const std::string& text) {
  const std::string checked = address + kStx + text + kEtx;
  unsigned sum = 0;
  for (const unsigned char c : checked) sum += c;
  // The sum covers the address, STX, text and ETX, not SOH. Its low six bits plus 32 lie between
  // 32 and 95, so the checksum is never a CR that would end the command early. "CT" with "$REC"
  // sums to 410, which leaves 26 and gives 58, a colon.
  return std::string{kSoh} + checked + static_cast<char>((sum & 0x3F) + 0x20) + kEot + kCrLf;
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

void TotalStationSim::MeasureLocked() {
  // A measurement without a target also forgets the distance stored before.
  m_hasStored = m_target > 0;
  m_stored = m_target;
}

void TotalStationSim::SetAngleLocked(double degrees) {
  m_hz = Normalised(degrees);
  m_angleSet = m_hz;
}

std::string TotalStationSim::LeicaAnswerLocked(const std::string& command) {
  if (m_dialect != Dialect::geoCom && StartsWith(command, "PUT/21...3+")) {
    // The prefix is 11 characters long and the value is the next eight: "PUT/21...3+12345678 "
    // sets 123.45678 degrees, and the blank is not looked at.
    const std::string digits = command.substr(11, 8);
    if (!AllDigits(digits)) return {};
    SetAngleLocked(std::strtoll(digits.c_str(), nullptr, 10) / 100000.0);
    return std::string("?") + kCrLf;
  }
  switch (m_dialect) {
    case Dialect::gsi:
      if (command == kGsiReadStored) return GsiPointLocked(false) + kCrLf;
      if (command == kGsiMeasure) {
        MeasureLocked();
        return GsiPointLocked(false) + kCrLf;
      }
      if (command == "GET/I/WI21/WI22") {
        return AngleWord("21", m_hz, m_unit, false) + " " + AngleWord("22", m_v, m_unit, false) + " " + kCrLf;
      }
      if (command == "SET/160/0") return std::string("?") + kCrLf;
      break;
    case Dialect::geoCom:
      if (command == "%R1Q,17017:1") return GeoComPointLocked(1) + kCrLf;
      if (command == "%R1Q,17017:2") {
        MeasureLocked();
        return GeoComPointLocked(2) + kCrLf;
      }
      if (command == "%R1Q,17017:5") return std::string("%R1P,0,0:0") + kCrLf;
      if (StartsWith(command, "%R1Q,2113:")) {
        const auto radians = LeadingNumber(command.substr(10));
        if (!radians) return {};
        SetAngleLocked(*radians * 180.0 / kPi);
        return std::string("%R1P,0,0:0") + kCrLf;
      }
      break;
    case Dialect::disto3d:
      if (command == "b") return std::string("?") + kCrLf;
      if (command == "a") {
        m_on = true;
        return std::string("?") + kCrLf;
      }
      if (command == kGsiMeasure) {
        if (m_on) {
          MeasureLocked();
        } else {
          // Switched off, it still answers with both angles, but the distance is forgotten and
          // reads as zeros.
          m_hasStored = false;
        }
        return GsiPointLocked(true) + kCrLf;
      }
      if (StartsWith(command, "CONF/") || StartsWith(command, "POSIT/")) return std::string("?") + kCrLf;
      break;
    default:
      break;
  }
  return {};
}

std::string TotalStationSim::TopconAnswerLocked(const std::string& command) {
  // text, three check digits, ETX
  if (command.size() < 4 || command.back() != kEtx) return {};
  // The last four bytes are the check digits and ETX: "Z34093" and ETX leave "Z34".
  const std::string text = command.substr(0, command.size() - 4);
  if (command.compare(text.size(), 3, BlockCheck(text)) != 0) return {};
  if (text == "Z34" || text == "Z10") {
    m_topconMode = text;
    return TopconAck();
  }
  if (text == "C") {
    std::string reading;
    if (m_topconMode == "Z34") {
      MeasureLocked();
      if (m_hasStored) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%08lld", std::min(std::llround(m_stored * 1000.0), 99999999LL));
        reading = std::string("?+") + digits + "m" + DmsDigits(m_v) + "+" + DmsDigits(m_hz) + "d";
      }
    } else if (m_topconMode == "Z10") {
      reading = "?" + DmsDigits(m_v) + "+" + DmsDigits(m_hz) + "d";
    }
    // The mode serves one "C" only; another "C" without a new "Z34" or "Z10" is acknowledged but
    // gives no reading.
    m_topconMode.clear();
    // Left in m_reading and not returned, so that AnswerLocked can queue it behind the
    // acknowledgement with the measuring delay.
    if (!reading.empty()) m_reading = reading + BlockCheck(reading) + kEtx + kCrLf;
    return TopconAck();
  }
  if (StartsWith(text, "LS1+") && text.size() == 13 && text.back() == 'd' && AllDigits(text.substr(4, 8))) {
    SetAngleLocked(FromPacked(std::strtoll(text.substr(4, 8).c_str(), nullptr, 10) / 100000.0));
    return TopconAck();
  }
  return {};
}

std::string TotalStationSim::SokkiaAnswerLocked(const std::string& command) {
  auto line = [this](long long mm) {
    char text[64];
    std::snprintf(text, sizeof text, "%07lld %s %s 00\r\n", std::min(mm, 9999999LL), DmsDigits(m_v).c_str(),
                  DmsDigits(m_hz).c_str());
    return std::string(text);
  };
  // The LF is still there because HandleInputLocked drops an LF only at the start of a command.
  if (command == std::string{kDc1, '\n'}) {
    MeasureLocked();
    if (!m_hasStored) return std::string{kNak, kNak} + kCrLf;
    return line(std::llround(m_stored * 1000.0));
  }
  // Built with a length, since a string made from the literal "\0" would be empty and match a bare
  // CR.
  if (command == std::string(1, '\0')) return line(0);
  if (StartsWith(command, "/Dc ")) {
    const auto packed = LeadingNumber(command.substr(4));
    if (!packed) return {};
    SetAngleLocked(FromPacked(*packed));
    return std::string{kAck};
  }
  return {};
}

std::string TotalStationSim::TrimbleAnswerLocked(const std::string& command) {
  if (command == "RGN") {
    std::string reply = "0";
    // With SetMeasurePolls(2), the first two "RGN" after a "TG" count this down and the third
    // carries the distance.
    if (m_pollsLeft > 0) {
      --m_pollsLeft;
    } else if (m_hasStored) {
      char distance[48];
      std::snprintf(distance, sizeof distance, " SD=%.3f", m_stored);
      reply += distance;
    }
    return reply + " HA=" + Packed(m_hz) + " VA=" + Packed(m_v) + kCrLf;
  }
  if (command == "TG") {
    // The distance is taken now and only held back by m_pollsLeft, so a target changed between the
    // polls does not show.
    MeasureLocked();
    m_pollsLeft = m_measurePolls;
    return kCrLf;
  }
  if (StartsWith(command, "WG,21=")) {
    const auto packed = LeadingNumber(command.substr(6));
    if (!packed) return {};
    SetAngleLocked(FromPacked(*packed));
    return kCrLf;
  }
  return {};
}

std::string TotalStationSim::Ts300AnswerLocked(const std::string& command) {
  const std::string angles = "Hz     " + Packed(m_hz) + " V1 " + Packed(m_v);
  if (command == "FMS") {
    MeasureLocked();
    if (!m_hasStored) return "M " + angles + kCrLf;
    char distance[48];
    std::snprintf(distance, sizeof distance, "SD      %.3f ", m_stored);
    return "M " + std::string(distance) + angles + kCrLf;
  }
  if (command == "FMW") return "M " + angles + kCrLf;
  if (StartsWith(command, "!KHz") && command.find('|') != std::string::npos) {
    const auto packed = LeadingNumber(command.substr(command.find('|') + 1));
    if (!packed) return {};
    SetAngleLocked(FromPacked(*packed));
    return std::string("Q") + kCrLf;
  }
  return {};
}

std::string TotalStationSim::NikonAnswerLocked(const std::string& command) {
  // SOH "CT" STX text ETX checksum EOT
  if (command.size() < 7 || command.compare(0, 4, std::string{kSoh} + "CT" + kStx) != 0 ||
      command[command.size() - 3] != kEtx || command.back() != kEot) {
    return {};
  }
  const std::string text = command.substr(4, command.size() - 7);
  // Rebuilds the frame and compares it over the command's length only, as NikonFrame adds a CR LF
  // that is not in command.
  if (NikonFrame("CT", text).compare(0, command.size(), command) != 0) return {};  // checksum
  if (text == "$REC") {
    MeasureLocked();
    auto packed = [](double degrees) {
      const Dms a = ToDms(degrees);
      return a.degrees * 10000 + a.minutes * 100 + a.seconds;
    };
    char values[96];
    if (m_hasStored) {
      std::snprintf(values, sizeof values, "SD:%09lld,VA:%08lld,HA:%08lld",
                    std::min(std::llround(m_stored * 10000.0), 999999999LL), packed(m_v), packed(m_hz));
    } else {
      std::snprintf(values, sizeof values, "VA:%08lld,HA:%08lld", packed(m_v), packed(m_hz));
    }
    return NikonFrame("TC", values);
  }
  if (StartsWith(text, "!HAN") && text.size() >= 11 && AllDigits(text.substr(4))) {
    const std::string digits = text.substr(4);
    // Split from the right: "1234530" has seconds 30, minutes 45 and whatever is left, 123, as
    // degrees.
    const double degrees = std::strtoll(digits.substr(0, digits.size() - 4).c_str(), nullptr, 10);
    const double minutes = std::strtoll(digits.substr(digits.size() - 4, 2).c_str(), nullptr, 10);
    const double seconds = std::strtoll(digits.substr(digits.size() - 2).c_str(), nullptr, 10);
    SetAngleLocked(degrees + minutes / 60.0 + seconds / 3600.0);
    return std::string{kSoh} + "TC" + kAck + "=" + kEot + kCrLf;
  }
  return {};
}

void TotalStationSim::AnswerLocked(const std::string& command) {
  // Ahead of the scripts, so a silent spell uses none of them up.
  if (m_silent) {
    m_out.clear();  // not even a reading already on its way
    return;
  }
  std::string reply;
  bool scripted = false;
  for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
    if (!StartsWith(command, it->prefix)) continue;
    reply = it->reply;
    // The reply has been copied and the loop ends at once, so the iterator that erase invalidates
    // is not used again. The answer builder is skipped, so a scripted command neither measures nor
    // turns the circle.
    if (--it->times == 0) m_scripts.erase(it);
    scripted = true;
    break;
  }
  if (!scripted) {
    switch (m_dialect) {
      case Dialect::topcon:
        reply = TopconAnswerLocked(command);
        break;
      case Dialect::sokkia:
        reply = SokkiaAnswerLocked(command);
        break;
      case Dialect::trimble:
        reply = TrimbleAnswerLocked(command);
        break;
      case Dialect::ts300:
        reply = Ts300AnswerLocked(command);
        break;
      case Dialect::nikon:
        reply = NikonAnswerLocked(command);
        break;
      default:
        reply = LeicaAnswerLocked(command);
        break;
    }
  }
  std::string reading = std::move(m_reading);
  // A moved-from string has no specified content; clearing it keeps the reading from being sent
  // again with the next answer.
  m_reading.clear();
  // In order behind anything still on its way, such as a delayed reading.
  Clock::time_point due = m_out.empty() ? Clock::now() : std::max(Clock::now(), m_out.back().due);
  // Due times never decrease along the queue, which lets Run look at the front alone.
  if (!reply.empty()) m_out.push_back({std::move(reply), due});
  if (!reading.empty()) m_out.push_back({std::move(reading), due + std::chrono::milliseconds(m_measureDelayMs)});
}

void TotalStationSim::HandleInputLocked(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\r') {
      m_commands.push_back(m_pending);
      // A thread in WaitForCommands goes on only when the lock is free, and by then AnswerLocked
      // has run for this command as well.
      m_commandCame.notify_all();
      AnswerLocked(m_pending);
      m_pending.clear();
    } else if (c == '\n' && m_pending.empty()) {
      // the LF of a CR LF pair
    } else {
      m_pending += c;
    }
  }
}

// Call without m_lock, which it takes itself to look at m_stop.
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
    // The line is full: wait up to 50 ms for room and then look at m_stop, so a program that does
    // not read cannot hold up Stop.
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
    int timeoutMs = -1;
    std::vector<std::string> due;
    int pacing;
    {
      std::lock_guard lock(m_lock);
      if (m_stop) break;
      fd = m_fd;
      pacing = m_pacingMs;
      const Clock::time_point now = Clock::now();
      while (!m_out.empty() && m_out.front().due <= now) {
        // Moved out of the queue first, so that the slow writing happens without the lock.
        due.push_back(std::move(m_out.front().bytes));
        m_out.pop_front();
      }
      if (!m_out.empty()) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_out.front().due - now).count();
        // The cast drops fractions, so 0.4 ms would give a timeout of 0 and a busy loop; the added
        // 1 prevents that. After at most a second the queue is looked at again.
        timeoutMs = static_cast<int>(std::clamp<long long>(wait + 1, 1, 1000));
      }
    }
    for (const auto& reply : due) WriteAll(fd, reply, pacing);
    if (idle) timeoutMs = timeoutMs < 0 ? 20 : std::min(timeoutMs, 20);
    pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {fd, POLLIN, 0}};
    // While idle only the wake pipe is watched, for 20 ms at most, because the hang-up would
    // otherwise end each poll at once and keep the loop spinning.
    const int ready = ::poll(fds, idle ? 1 : 2, timeoutMs);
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
      // No more to read: with a pseudo-terminal, a program may still open the slave, so the thread
      // keeps trying.
      if (!m_pty) break;  // the other end closed the stream
      idle = true;
      continue;
    }
    std::lock_guard lock(m_lock);
    HandleInputLocked(buffer.data(), static_cast<std::size_t>(n));
  }
}

}  // namespace sim
