// The simulated meter as the program meets it: the slave side of its pseudo-terminal (or the
// other end of a socket pair), opened and spoken to with plain POSIX calls.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "LaserMeterSim.h"

namespace {

using sim::LaserMeterSim;
using Clock = std::chrono::steady_clock;

// The program's end of the line.
class Line {
 public:
  // Takes ownership of fd: the destructor closes it, so the caller must not close it as well.
  explicit Line(int fd) : m_fd(fd) {}
  // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal, and
  // O_NONBLOCK keeps open and read from hanging. A failed open leaves m_fd at -1, which IsOpen
  // reports.
  explicit Line(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
  ~Line() {
    if (m_fd >= 0) ::close(m_fd);
  }
  // A copy would close the same descriptor a second time.
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  bool IsOpen() const { return m_fd >= 0; }

  // A short write counts as a failure too. The ASSERT leaves only this helper, so the calling test
  // runs on after a failed send.
  void Send(const std::string& bytes) {
    ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads until at least count bytes arrived (then whatever follows within settleMs), the line
  // ends, or timeoutMs pass.
  std::string Read(std::size_t count, int timeoutMs = 5000, int settleMs = 100) {
    std::string out;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The maximum means that count has not been reached yet; until then the minimum below is
    // simply the deadline.
    Clock::time_point settled = Clock::time_point::max();
    while (true) {
      const auto now = Clock::now();
      const auto until = std::min(deadline, settled);
      if (now >= until) return out;
      pollfd fd{m_fd, POLLIN, 0};
      // Rounded up, so that a remainder of 0.4 ms waits 1 ms instead of polling with 0 in a busy
      // loop.
      const int wait = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
      // A timeout or an interrupted poll goes back to the clock check above, which decides whether
      // to give up.
      if (::poll(&fd, 1, wait) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      // poll also wakes on a hang-up. The read then gives 0 at the end of a stream, or an error on
      // a terminal whose master is closed; both count as the end of the line.
      if (n <= 0) {
        m_ended = true;
        return out;
      }
      out.append(buffer, static_cast<std::size_t>(n));
      // Set once, so later bytes do not prolong the wait: with the defaults, a word complete after
      // 40 ms is returned at about 140 ms. Surplus bytes arriving in that window are included,
      // which makes an exact comparison fail on them.
      if (out.size() >= count && settled == Clock::time_point::max()) {
        settled = Clock::now() + std::chrono::milliseconds(settleMs);
      }
    }
  }
  // What arrives within quietMs (for checking that nothing does).
  std::string ReadQuiet(int quietMs) { return Read(SIZE_MAX, quietMs, 0); }
  // One read as soon as anything is there.
  std::string ReadOnce(int timeoutMs = 5000) {
    // Timeout, end of line and read error all give an empty string here, and Ended is not updated.
    pollfd fd{m_fd, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) return {};
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }
  bool Ended() const { return m_ended; }

 private:
  int m_fd;
  bool m_ended = false;
};

struct Reading {
  double metres;
  std::string label;
};

struct Exchange {
  std::string sent;
  std::string reply;  // expected exactly; empty: the meter stays silent
};

// One meter with its starting state and a conversation. The exchanges run in order and share that
// state: after DELALLDATA the next GETALLDATA has to report an empty memory.
struct DialectCase {
  const char* name;
  int type;
  std::vector<double> queued;
  std::vector<Reading> memory;
  std::vector<Exchange> exchanges;
};

TEST(LaserMeterSim, AnswersEachCommandOfItsDialect) {
  // The lines follow the order of kReadings: 2.25 m labelled "L" gives 00002250 and code 00000002,
  // and 1.5 m without a label gives no second word.
  const std::string kMemoryType1 =
      "31..00+00001500 \r\n"
      "31..00+00002250 73....+00000002 \r\n"
      "31..00+00003000 73....+0000000A \r\n"
      "31..00+00000450 73....+00000001 \r\n";
  const std::vector<Reading> kReadings = {{1.5, ""}, {2.25, "L"}, {3.0, "A"}, {0.45, "R"}};
  const std::vector<DialectCase> cases = {
      {"measure", 2, {12.345, 1.5}, {}, {{"g\r\n", "31..00+00012345 \r\n"}, {"g\r", "31..00+00001500 \r\n"}}},
      {"measure with nothing to measure", 1, {}, {}, {{"g\r\n", "?255\r\n"}}},
      {"keyboard set-up", 3, {}, {}, {{"c\r\n", ""}, {"sm 1\r\n", "?"}}},
      {"laser on and off", 4, {}, {}, {{"o\r", "?"}, {"p\r", "?"}}},
      {"type 1 download",
       1,
       {},
       kReadings,
       {{"a\r", "?"},
        {"A\r", "?"},
        {"CDISP\r", "?"},
        {"DISPL 0 50 KOV DOWNLOADING\r", "?"},
        {"GETALLDATA\r", kMemoryType1 + "?"},
        {"BEEP 100\r", ""},
        {"B\r", "?"}}},
      {"type 1 empty memory", 1, {}, {}, {{"GETALLDATA\r", "@E504\r\n"}}},
      {"type 1 delete memory",
       1,
       {},
       kReadings,
       {{"DISPM 0 50 KOV DELETING MEMORY\r", "?"}, {"DELALLDATA\r", "?"}, {"GETALLDATA\r", "@E504\r\n"}}},
      {"type 5 download in tenths of millimetres",
       5,
       {},
       {{1.2345, ""}, {2.5, "L"}},
       {{"N91N\r", "31..00+00012345 \r\n31..00+00025000 71....+00000002 \r\n?"}}},
      {"type 5 delete memory", 5, {}, {{1.0, ""}}, {{"N92N\r", "?"}, {"N91N\r", "?"}}},
      {"commands of other meters", 0, {}, {{1.0, ""}}, {{"GETALLDATA\r", ""}, {"N91N\r", ""}}},
      {"line noise from the program", 2, {2.0}, {}, {{"\xff\x01zz\r\n", ""}, {"g\r\n", "31..00+00002000 \r\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh meter for each case, so no queued distance, stored reading or half-received command
    // leaks into the next one.
    LaserMeterSim meter(c.type);
    ASSERT_TRUE(meter.Start());
    for (double metres : c.queued) ASSERT_TRUE(meter.QueueDistance(metres));
    for (const auto& reading : c.memory) ASSERT_TRUE(meter.AddMemory(reading.metres, reading.label));
    Line line(meter.SlavePath());
    ASSERT_TRUE(line.IsOpen());
    for (const auto& exchange : c.exchanges) {
      SCOPED_TRACE(exchange.sent);
      line.Send(exchange.sent);
      if (exchange.reply.empty()) {
        // Silence can only be shown by waiting, so each exchange without a reply costs the full
        // 300 ms.
        EXPECT_EQ(line.ReadQuiet(300), "");
      } else {
        EXPECT_EQ(line.Read(exchange.reply.size()), exchange.reply);
      }
    }
  }
}

TEST(LaserMeterSim, RecordsWhatTheProgramSent) {
  LaserMeterSim meter(1);
  ASSERT_TRUE(meter.Start());
  Line line(meter.SlavePath());
  line.Send("c\r\n");
  line.Send("sm 1\r\n");
  line.Send("g\r");
  // The simulator's thread reads the bytes in order, so once "g" is recorded the earlier commands
  // are too. "g" is sent without a line feed, so no byte is still on its way when Received is
  // compared.
  ASSERT_TRUE(meter.WaitForCommand("g", 5000));
  EXPECT_EQ(meter.Received(), "c\r\nsm 1\r\ng\r");
  EXPECT_EQ(meter.Commands(), (std::vector<std::string>{"c", "sm 1", "g"}));
  meter.ClearReceived();
  EXPECT_EQ(meter.Received(), "");
}

TEST(LaserMeterSim, MeasureErrorAndQueue) {
  LaserMeterSim meter(1);
  ASSERT_TRUE(meter.Start());
  Line line(meter.SlavePath());
  ASSERT_TRUE(meter.QueueDistance(4.0));
  meter.SetMeasureError("204");
  line.Send("g\r\n");
  EXPECT_EQ(line.Read(6), "?204\r\n");
  EXPECT_EQ(meter.QueuedDistances(), 1u);  // a failed measurement uses no reading

  meter.SetMeasureError("");
  line.Send("g\r\n");
  // A distance word is 18 characters: 7 for "31..00+", 8 digits, a space, CR and LF.
  EXPECT_EQ(line.Read(18), "31..00+00004000 \r\n");
  EXPECT_EQ(meter.QueuedDistances(), 0u);

  // Values the eight digits cannot hold are refused rather than written wrongly.
  EXPECT_FALSE(meter.QueueDistance(-0.5));
  // 100000 m is 100000000 mm, nine digits; the largest value that fits is 99999999.
  EXPECT_FALSE(meter.QueueDistance(100000.0));
  EXPECT_FALSE(meter.SendDistance(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(meter.AddMemory(1.0, "TOOLONGLABEL"));
  EXPECT_FALSE(meter.AddMemory(1.0, "A?"));
  EXPECT_EQ(meter.QueuedDistances(), 0u);
}

TEST(LaserMeterSim, SelfSendingMeterSendsWordsUnasked) {
  LaserMeterSim meter(3);
  ASSERT_TRUE(meter.Start());
  Line line(meter.SlavePath());
  ASSERT_TRUE(meter.SendDistance(3.215));
  meter.SendKey(10);
  const std::string words = line.Read(36);
  ASSERT_EQ(words, "31..00+00003215 \r\n5000..+00000010 \r\n");
  // Both words are 18 characters, what a Bluetooth reader collects as one word; the key code
  // runs from position 7 to before the last character.
  const std::string key = words.substr(18);
  // The slice starts after "5000..+" and takes 18 - 8 = 10 characters, the digits plus the space
  // and CR; stoi stops at the space and reads 00000010 as 10.
  EXPECT_EQ(std::stoi(key.substr(7, key.size() - 8)), 10);
}

TEST(LaserMeterSim, PassiveDownloadComesInBurstsWithoutEndMark) {
  LaserMeterSim meter(0);
  ASSERT_TRUE(meter.Start());
  Line line(meter.SlavePath());
  // Anything sent here would arrive ahead of the expected lines and fail the comparison at the
  // end.
  meter.SendMemory();  // empty memory: nothing goes out
  ASSERT_TRUE(meter.AddMemory(1.25, ""));
  ASSERT_TRUE(meter.AddMemory(2.5, "R"));
  ASSERT_TRUE(meter.AddMemory(0.75, "12"));
  const std::string expected =
      "31..00+00001250 \r\n"
      "31..00+00002500 71....+00000001 \r\n"
      "31..00+00000750 71....+00000012 \r\n";
  EXPECT_EQ(meter.MemoryText(), expected);
  meter.SendMemory(100, 1);
  // The 300 ms settle time is longer than the 100 ms burst gap, so a "?" or a further burst after
  // the last line would be caught.
  EXPECT_EQ(line.Read(expected.size(), 5000, 300), expected);
}

TEST(LaserMeterSim, Faults) {
  LaserMeterSim meter(2);
  ASSERT_TRUE(meter.Start());
  Line line(meter.SlavePath());

  meter.SendTruncated(1.5, 10);
  EXPECT_EQ(line.Read(10), "31..00+000");

  const std::string garbage("\x00\xff#31..\r\n\x7f", 9);
  meter.SendRaw(garbage);
  EXPECT_EQ(line.Read(garbage.size()), garbage);

  meter.SetSilent(true);
  ASSERT_TRUE(meter.QueueDistance(2.0));
  line.Send("g\r\n");
  // Without this wait the quiet period could pass merely because the command had not been handled
  // yet.
  EXPECT_TRUE(meter.WaitForCommand("g", 5000));
  EXPECT_EQ(line.ReadQuiet(300), "");
  EXPECT_EQ(meter.QueuedDistances(), 1u);
  meter.SetSilent(false);

  // A slow line: the word arrives a byte at a time, but whole.
  meter.SetPacing(20);
  ASSERT_TRUE(meter.SendDistance(1.0));
  // At 20 ms a byte the 18 characters take over 300 ms, so a single read must catch only the
  // beginning; the rest is collected below.
  const std::string first = line.ReadOnce();
  EXPECT_LT(first.size(), 18u);
  EXPECT_EQ(first + line.Read(18 - first.size()), "31..00+00001000 \r\n");
  meter.SetPacing(0);

  meter.DisconnectMidWord(3.0, 9);
  // SIZE_MAX is never reached, so Read returns at the hang-up or after its timeout; Ended then
  // tells which of the two it was.
  EXPECT_EQ(line.Read(SIZE_MAX), "31..00+00");
  EXPECT_TRUE(line.Ended());
  EXPECT_TRUE(meter.WaitUntilDisconnected(5000));
  meter.SendKey(1);  // nothing to send it on; no crash, no hang
}

TEST(LaserMeterSim, ServesAgainAfterTheProgramReopensThePort) {
  LaserMeterSim meter(1);
  ASSERT_TRUE(meter.Start());
  ASSERT_TRUE(meter.QueueDistance(1.0));
  ASSERT_TRUE(meter.QueueDistance(2.0));
  {
    // The inner scope closes the port before it is opened again. The meter has to outlast that
    // close and keep its queue, so the second reply is 2.0 m.
    Line line(meter.SlavePath());
    line.Send("g\r\n");
    EXPECT_EQ(line.Read(18), "31..00+00001000 \r\n");
  }
  Line again(meter.SlavePath());
  again.Send("g\r\n");
  EXPECT_EQ(again.Read(18), "31..00+00002000 \r\n");
  EXPECT_TRUE(meter.IsConnected());
}

TEST(LaserMeterSim, SpeaksOverAConnectedStream) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  LaserMeterSim meter(4);
  // The meter owns ends[0] from here and Line owns ends[1], so each end is closed by one owner.
  ASSERT_TRUE(meter.StartOnFd(ends[0]));
  EXPECT_EQ(meter.SlavePath(), "");
  {
    Line program(ends[1]);
    ASSERT_TRUE(meter.QueueDistance(7.5));
    program.Send("g\r\n");
    EXPECT_EQ(program.Read(18), "31..00+00007500 \r\n");
    meter.SendKey(12);
    EXPECT_EQ(program.Read(18), "5000..+00000012 \r\n");
  }
  // The program side hung up: the meter notices and stops speaking.
  EXPECT_TRUE(meter.WaitUntilDisconnected(5000));
  // True means that the distance can be written as a word, not that it reached anyone.
  ASSERT_TRUE(meter.SendDistance(1.0));  // goes nowhere, without a broken-pipe signal
  EXPECT_TRUE(meter.WaitUntilSent(5000));
}

TEST(LaserMeterSim, StopsWhileTheProgramReadsNothing) {
  LaserMeterSim meter(2);
  ASSERT_TRUE(meter.Start());
  EXPECT_FALSE(meter.Start());
  Line line(meter.SlavePath());
  // Far more than the pty holds: the writer must not block the stop.
  meter.SendRaw(std::string(1 << 20, 'x'));
  // Nobody reads the 1048576 bytes, so most are still queued when the 200 ms run out.
  EXPECT_FALSE(meter.WaitUntilSent(200));
  meter.Stop();
  // A repeated Stop must return at once, since the destructor calls it once more.
  meter.Stop();
  EXPECT_FALSE(meter.IsConnected());
}

}  // namespace
