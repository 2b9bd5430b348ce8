// The serial port against a pseudo-terminal: the slave side is the port, the test speaks from the
// master side as a meter would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/devices/PseudoTerminal.h"
#include "platform/devices/SerialPort.h"

namespace {

using devices::kTimeoutMax;
using devices::LineSettings;
using devices::Parity;
using devices::PseudoTerminal;
using devices::SerialPort;
using devices::Timeouts;
using namespace std::chrono_literals;

long long MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.Open());
    ASSERT_EQ(port.Open(pty.SlavePath()), 0);
  }

  // Reads with the given time-outs into text; the read's result.
  long ReadWith(const Timeouts& timeouts, std::string& text, size_t count = 100) {
    port.SetTimeouts(timeouts);
    std::string buffer(count, '\0');
    const long n = port.Read(buffer.data(), count);
    text = n > 0 ? buffer.substr(0, static_cast<size_t>(n)) : std::string();
    return n;
  }

  // Lets the bytes written at the master cross to the port's input queue.
  static void Settle() { std::this_thread::sleep_for(100ms); }

  // Ready once a read of the port waits for input with at least `got` bytes in hand.
  std::future<void> ReadWaiting(size_t got = 0) {
    auto waiting = std::make_shared<std::promise<void>>();
    auto told = std::make_shared<bool>(false);  // the hook runs on one reading thread at a time
    port.SetReadWaitHook([waiting, told, got](size_t have) {
      if (*told || have < got) return;
      *told = true;
      waiting->set_value();
    });
    return waiting->get_future();
  }

  PseudoTerminal pty;
  SerialPort port;
};

TEST(SerialPortOpen, MissingDeviceGivesTheSystemError) {
  SerialPort port;
  EXPECT_EQ(port.Open("/dev/kov-no-such-port"), ENOENT);
  EXPECT_EQ(port.Open("/dev/null"), ENOTTY);  // not a terminal: no line to set
  EXPECT_FALSE(port.IsOpen());
  char byte;
  EXPECT_EQ(port.Read(&byte, 1), -1);
  EXPECT_EQ(port.Write("x"), -1);
  EXPECT_FALSE(port.ApplyLine(LineSettings{}));
  EXPECT_EQ(port.CarrierDetect(), -1);
}

TEST_F(SerialPortTest, LineSettingsReachTheDevice) {
  struct Case {
    int baud;
    int dataBits;
    Parity parity;
    int stopBits;
  };
  const Case cases[] = {
      {9600, 8, Parity::none, 1}, {19200, 7, Parity::even, 2}, {300, 5, Parity::odd, 1}, {115200, 6, Parity::none, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baud);
    LineSettings line;
    line.baud = c.baud;
    line.dataBits = c.dataBits;
    line.parity = c.parity;
    line.stopBits = c.stopBits;
    ASSERT_TRUE(port.ApplyLine(line));

    LineSettings held;
    ASSERT_TRUE(port.GetLine(held));
    EXPECT_EQ(held.baud, c.baud);
    EXPECT_EQ(held.stopBits, c.stopBits);

    // What the terminal itself holds, seen through a descriptor of its own. A pseudo-terminal is
    // always eight bits without parity, so framing is compared with what the port reports.
    const int fd = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    if (fd >= 0) {  // an unprivileged open is barred by the port's exclusive use
      termios tio{};
      ASSERT_EQ(tcgetattr(fd, &tio), 0);
      close(fd);
      const int bits = (tio.c_cflag & CSIZE) == CS8   ? 8
                       : (tio.c_cflag & CSIZE) == CS7 ? 7
                       : (tio.c_cflag & CSIZE) == CS6 ? 6
                                                      : 5;
      EXPECT_EQ(held.dataBits, bits);
      EXPECT_EQ(held.parity != Parity::none, (tio.c_cflag & PARENB) != 0);
      EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.stopBits == 2);
      EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);  // raw
    }
  }
}

TEST_F(SerialPortTest, RefusesSettingsTheLineCannotHave) {
  LineSettings good;
  good.baud = 4800;
  ASSERT_TRUE(port.ApplyLine(good));
  LineSettings bad[4];
  bad[0].baud = 12345;
  bad[1].dataBits = 9;
  bad[2].dataBits = 4;
  bad[3].stopBits = 3;
  for (const LineSettings& line : bad) EXPECT_FALSE(port.ApplyLine(line));
  LineSettings held;
  ASSERT_TRUE(port.GetLine(held));
  EXPECT_EQ(held.baud, 4800);
  EXPECT_EQ(held.dataBits, 8);
}

TEST_F(SerialPortTest, WaitForFirstByteThenTakeWhatIsBuffered) {
  const Timeouts firstByte{kTimeoutMax, kTimeoutMax, 5000, 0, 0};
  std::string text;

  ASSERT_TRUE(pty.Write("abc"));
  Settle();
  EXPECT_EQ(ReadWith(firstByte, text), 3);
  EXPECT_EQ(text, "abc");

  // A byte that comes during the wait ends it.
  std::future<void> waiting = ReadWaiting();
  std::thread meter([&] {
    if (waiting.wait_for(20s) == std::future_status::ready) pty.Write("x");
  });
  EXPECT_EQ(ReadWith(firstByte, text), 1);
  meter.join();
  EXPECT_EQ(text, "x");

  // Nothing comes: no bytes after about the wait.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadWith(Timeouts{kTimeoutMax, kTimeoutMax, 300, 0, 0}, text), 0);
  EXPECT_GE(MsSince(start), 250);
}

TEST_F(SerialPortTest, ImmediateReadReturnsWhatIsThere) {
  // Both ways of asking for no wait at all.
  const Timeouts immediates[] = {{kTimeoutMax, 0, 0, 0, 0}, {kTimeoutMax, kTimeoutMax, 0, 0, 0}};
  for (const Timeouts& immediate : immediates) {
    SCOPED_TRACE(immediate.readMultiplier);
    std::string text;
    EXPECT_EQ(ReadWith(immediate, text), 0);
    ASSERT_TRUE(pty.Write("12.345"));
    Settle();
    EXPECT_EQ(ReadWith(immediate, text), 6);
    EXPECT_EQ(text, "12.345");
  }
}

TEST_F(SerialPortTest, TotalLimitEndsAShortReply) {
  std::string text;
  ASSERT_TRUE(pty.Write("short"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadWith(Timeouts{0, 0, 300, 0, 0}, text), 5);
  EXPECT_EQ(text, "short");
  EXPECT_GE(MsSince(start), 250);  // it waited for the rest of the count

  // With a multiplier the limit grows with the count; a full count ends the read early.
  ASSERT_TRUE(pty.Write("abcdef"));
  EXPECT_EQ(ReadWith(Timeouts{0, 10, 5000, 0, 0}, text, 3), 3);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(ReadWith(Timeouts{kTimeoutMax, 0, 0, 0, 0}, text), 3);
  EXPECT_EQ(text, "def");
}

TEST_F(SerialPortTest, GapBetweenBytesEndsARead) {
  std::thread meter([&] {
    pty.Write("ab");
    std::this_thread::sleep_for(600ms);
    pty.Write("cd");
  });
  std::string text;
  // No total limit: the wait for the first byte is open, the gap after it is not.
  EXPECT_EQ(ReadWith(Timeouts{100, 0, 0, 0, 0}, text), 2);
  EXPECT_EQ(text, "ab");
  meter.join();
  EXPECT_EQ(ReadWith(Timeouts{100, 0, 0, 0, 0}, text), 2);
  EXPECT_EQ(text, "cd");
}

TEST_F(SerialPortTest, PurgeDropsPendingInput) {
  ASSERT_TRUE(pty.Write("stale reading"));
  Settle();
  port.Purge();
  std::string text;
  EXPECT_EQ(ReadWith(Timeouts{kTimeoutMax, kTimeoutMax, 200, 0, 0}, text), 0);
  ASSERT_TRUE(pty.Write("fresh"));
  EXPECT_EQ(ReadWith(Timeouts{kTimeoutMax, kTimeoutMax, 2000, 0, 0}, text), 5);
  EXPECT_EQ(text, "fresh");
}

TEST_F(SerialPortTest, WritesReachTheMeter) {
  EXPECT_EQ(port.Write("sm 1\r\n"), 6);
  EXPECT_EQ(pty.Read(2000), "sm 1\r\n");
  EXPECT_EQ(port.Write(std::string(10000, 'z')), 10000);
  std::string all;
  while (all.size() < 10000) {
    const std::string part = pty.Read(2000);
    if (part.empty()) break;
    all += part;
  }
  EXPECT_EQ(all, std::string(10000, 'z'));
}

TEST_F(SerialPortTest, PseudoTerminalHasNoCarrierLine) {
  EXPECT_EQ(port.CarrierDetect(), -1);
}

TEST_F(SerialPortTest, HangupEndsAWaitingRead) {
  const Timeouts limits[] = {{0, 0, 0, 0, 0}, {kTimeoutMax, kTimeoutMax, 30000, 0, 0}, {500, 0, 0, 0, 0}};
  for (const Timeouts& t : limits) {
    SCOPED_TRACE(t.readConstant);
    ASSERT_TRUE(pty.Open());
    ASSERT_EQ(port.Open(pty.SlavePath()), 0);
    port.SetTimeouts(t);
    std::future<void> waiting = ReadWaiting();
    auto reading = std::async(std::launch::async, [&] {
      char buffer[64];
      return port.Read(buffer, sizeof buffer);
    });
    EXPECT_EQ(waiting.wait_for(20s), std::future_status::ready);
    pty.Hangup();
    ASSERT_EQ(reading.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(reading.get(), -1);
    // Later reads fail too, without waiting on a line that is gone.
    char byte;
    EXPECT_EQ(port.Read(&byte, 1), -1);
  }
}

TEST_F(SerialPortTest, HangupMidWordKeepsWhatCame) {
  port.SetTimeouts(Timeouts{0, 0, 0, 0, 0});
  std::future<void> waiting = ReadWaiting(4);  // for the rest of the word
  auto reading = std::async(std::launch::async, [&] {
    std::string buffer(64, '\0');
    const long n = port.Read(buffer.data(), buffer.size());
    return n > 0 ? buffer.substr(0, static_cast<size_t>(n)) : std::string();
  });
  pty.Write("31.4");
  EXPECT_EQ(waiting.wait_for(20s), std::future_status::ready);
  pty.Hangup();
  ASSERT_EQ(reading.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(reading.get(), "31.4");
}

TEST_F(SerialPortTest, CloseFromAnotherThreadEndsAnOpenEndedRead) {
  port.SetTimeouts(Timeouts{0, 0, 0, 0, 0});
  std::future<void> waiting = ReadWaiting();
  auto reading = std::async(std::launch::async, [&] {
    char buffer[8];
    return port.Read(buffer, sizeof buffer);
  });
  EXPECT_EQ(waiting.wait_for(20s), std::future_status::ready);
  port.Close();
  ASSERT_EQ(reading.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(reading.get(), -1);
  EXPECT_FALSE(port.IsOpen());

  // The port opens again on the same device, and works.
  ASSERT_EQ(port.Open(pty.SlavePath()), 0);
  ASSERT_TRUE(pty.Write("ok"));
  std::string text;
  EXPECT_EQ(ReadWith(Timeouts{kTimeoutMax, kTimeoutMax, 2000, 0, 0}, text), 2);
  EXPECT_EQ(text, "ok");
}

TEST(PseudoTerminal, ReadWaitsThenReturnsEmpty) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  EXPECT_EQ(pty.SlavePath().rfind("/dev/pts/", 0), 0u);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pty.Read(200), "");
  EXPECT_GE(MsSince(start), 150);
  pty.Hangup();
  EXPECT_FALSE(pty.IsOpen());
  EXPECT_FALSE(pty.Write("x"));
  EXPECT_EQ(pty.Read(100), "");
}

}  // namespace
