// The simulated total station as a program meets it: its words, and its answers on a stream.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "TotalStationSim.h"

namespace {

using sim::TotalStationSim;
using Unit = TotalStationSim::AngleUnit;

// Everything the simulator sends until a line is complete (or waitMs pass without a byte).
std::string ReadLine(int fd, int waitMs = 2000) {
  std::string line;
  while (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) {
    pollfd in{fd, POLLIN, 0};
    if (::poll(&in, 1, waitMs) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  return line;
}

void Send(int fd, const std::string& bytes) {
  ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

TEST(TotalStationSimWords, AnglesInEachUnitAndWidth) {
  struct Case {
    double degrees;
    Unit unit;
    bool wide;
    const char* word;
  };
  const Case cases[] = {
      {359.99999, Unit::decimalDegrees, false, "21.103+35999999"},
      {359.0 + 59.0 / 60 + 59.0 / 3600, Unit::degreesMinutesSeconds, false, "21.104+35959590"},
      {90.0, Unit::gon, false, "21.102+10000000"},
      {-10.0, Unit::decimalDegrees, true, "21.103+0000000035000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(TotalStationSim::AngleWord("21", c.degrees, c.unit, c.wide), c.word);
  EXPECT_EQ(TotalStationSim::GsiWord("31..00", 123456789, false), "31..00+99999999");  // the most 8 digits hold
}

TEST(TotalStationSimStream, AnswersScriptsAndStaysSilentWhenTold) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  TotalStationSim station(TotalStationSim::Dialect::gsi);
  ASSERT_TRUE(station.StartOnFd(pair[1]));
  station.SetAngles(90, 90);
  station.SetTargetDistance(1.5);

  Send(pair[0], "GET/I/WI31/WI21/WI22\r\n");
  EXPECT_EQ(ReadLine(pair[0]), "31..00+00000000 21.103+09000000 22.103+09000000 \r\n");
  station.SetPacing(1);
  Send(pair[0], "GET/M/WI31/WI21/WI22\r");  // a CR alone ends a command too
  EXPECT_EQ(ReadLine(pair[0]), "31..00+00001500 21.103+09000000 22.103+09000000 \r\n");
  station.SetPacing(0);

  station.ScriptReply("SET/", "@W427", 1);
  Send(pair[0], "SET/160/0\r\n");
  EXPECT_EQ(ReadLine(pair[0]), "@W427\r\n");
  Send(pair[0], "SET/160/0\r\n");
  EXPECT_EQ(ReadLine(pair[0]), "?\r\n");

  station.SetSilent(true);
  Send(pair[0], "SET/160/0\r\n%R1Q,17017:1\r\n");
  EXPECT_EQ(ReadLine(pair[0], 200), "");
  station.SetSilent(false);
  Send(pair[0], "%R1Q,17017:1\r\n");  // another dialect's command: ignored
  EXPECT_EQ(ReadLine(pair[0], 200), "");
  EXPECT_EQ(station.CountOf("SET/160/0"), 3u);
  EXPECT_EQ(station.Commands().size(), 7u);
  station.Stop();
  ::close(pair[0]);
}

}  // namespace
