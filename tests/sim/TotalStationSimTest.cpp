// The simulated total station as a program meets it: its words, and its answers on a stream.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "TotalStationSim.h"

namespace {

using sim::TotalStationSim;
using Unit = TotalStationSim::AngleUnit;

// Everything the simulator sends until a line is complete (or waitMs pass without a byte).
std::string ReadLine(int fd, int waitMs = 2000) {
  std::string line;
  // The size test must come first, since size() - 2 would wrap on a line of fewer than two bytes
  // and compare would throw. What counts is how the gathered text ends, so bytes that arrive
  // together with a CR LF but after it keep the loop reading.
  while (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) {
    pollfd in{fd, POLLIN, 0};
    if (::poll(&in, 1, waitMs) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A closed peer (0) or an error (-1) ends the reading, and the part received is returned so
    // that a failed comparison shows it.
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  return line;
}

// Exactly count bytes (fewer when waitMs pass without one).
std::string ReadCount(int fd, std::size_t count, int waitMs = 2000) {
  std::string bytes;
  while (bytes.size() < count) {
    pollfd in{fd, POLLIN, 0};
    if (::poll(&in, 1, waitMs) <= 0) break;
    char buffer[256];
    // Asking for no more than is missing leaves later bytes in the socket for the next read.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void Send(int fd, const std::string& bytes) {
  // MSG_NOSIGNAL turns a closed peer into a failed send instead of a signal that would end the
  // test program. A failed ASSERT leaves this function but not the calling test.
  ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

TEST(TotalStationSimWords, AnglesInEachUnitAndWidth) {
  struct Case {
    double degrees;
    Unit unit;
    bool wide;
    const char* word;
  };
  // The values have five decimals except in the second case, which packs 359, 59, 59 and one digit
  // of tenths. 90 degrees are 100 gon, hence 10000000; -10 wraps to 350 and is padded to 16
  // digits.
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
  // GET/I reports distance 0 although a target is set; the GET/M below measures it and gives 1.5 m
  // as 1500 mm.
  EXPECT_EQ(ReadLine(pair[0]), "31..00+00000000 21.103+09000000 22.103+09000000 \r\n");
  station.SetPacing(1);
  Send(pair[0], "GET/M/WI31/WI21/WI22\r");  // a CR alone ends a command too
  EXPECT_EQ(ReadLine(pair[0]), "31..00+00001500 21.103+09000000 22.103+09000000 \r\n");
  station.SetPacing(0);

  // The count of 1 spends the script on the first SET, so the same command sent again gets the
  // ordinary "?".
  station.ScriptReply("SET/", "@W427", 1);
  Send(pair[0], "SET/160/0\r\n");
  EXPECT_EQ(ReadLine(pair[0]), "@W427\r\n");
  Send(pair[0], "SET/160/0\r\n");
  EXPECT_EQ(ReadLine(pair[0]), "?\r\n");

  station.SetSilent(true);
  Send(pair[0], "SET/160/0\r\n%R1Q,17017:1\r\n");
  // Waiting out the 200 ms also gives the station time to take both commands before silence is
  // lifted; a SET handled after that would be answered.
  EXPECT_EQ(ReadLine(pair[0], 200), "");
  station.SetSilent(false);
  Send(pair[0], "%R1Q,17017:1\r\n");  // another dialect's command: ignored
  EXPECT_EQ(ReadLine(pair[0], 200), "");
  EXPECT_EQ(station.CountOf("SET/160/0"), 3u);
  // Two GETs, three SETs and two %R1Q: commands met with silence or ignored are recorded too, and
  // the LF after a CR adds no empty one.
  EXPECT_EQ(station.Commands().size(), 7u);
  station.Stop();
  ::close(pair[0]);
}

// Each dialect's words for a point, the angles and the angle setting, from one instrument state:
// Hz 123°45'30", V 90°, a target at 12.345 m.
TEST(TotalStationSimStream, SpeaksEachDialect) {
  using Dialect = TotalStationSim::Dialect;
  // The literal is split because a hex escape takes every hex digit that follows, so "\x06006"
  // would be read as a single character.
  const std::string ack =
      "\x06"
      "006\x03\r\n";
  auto topcon = [](const std::string& text) { return text + TotalStationSim::BlockCheck(text) + "\x03"; };
  auto nikonIn = [](const std::string& text) {
    std::string frame = TotalStationSim::NikonFrame("CT", text);
    return frame.substr(0, frame.size() - 2);  // the command without its CR LF
  };
  struct Exchange {
    std::string command;  // sent with CR LF
    std::string reply;
  };
  struct Case {
    const char* name;
    Dialect dialect;
    std::vector<Exchange> exchanges;
    // In decimal degrees, while most of the commands pack degrees, minutes and seconds: 200.1500
    // is 200°15'00", so 200.25, and 0.03000 is 0°03'00", so 0.05. The gsi word counts in 1/100000
    // degree: 01234567 is 12.34567.
    double angleSet;  // the angle the last exchange set
  };
  // The exchanges of a case run in order on one station, so earlier ones shape later replies:
  // after Z34 the Topcon's "C" yields distance and angles, after Z10 the angles alone, and the
  // Trimble's RGN gains its SD field once TG has measured.
  const Case cases[] = {
      {"topcon",
       Dialect::topcon,
       {{topcon("Z34"), ack},
        {topcon("C"), ack + topcon("?+00012345m0900000+1234530d") + "\r\n"},
        {topcon("Z10"), ack},
        {topcon("C"), ack + topcon("?0900000+1234530d") + "\r\n"},
        {topcon("Z34") + "x", ""},  // a frame that does not check
        {topcon("LS1+04530000d"), ack}},
       45.5},
      {"sokkia",
       Dialect::sokkia,
       {{"\x11\n", "0012345 0900000 1234530 00\r\n"},
        {std::string(1, '\0'), "0000000 0900000 1234530 00\r\n"},
        {"/Dc 10.3000", "\x06"}},
       10.5},
      {"trimble",
       Dialect::trimble,
       {{"RGN", "0 HA=123.4530 VA=90.0000\r\n"},
        {"TG", "\r\n"},
        {"RGN", "0 SD=12.345 HA=123.4530 VA=90.0000\r\n"},
        {"WG,21=200.1500 ", "\r\n"}},
       200.25},
      {"ts300",
       Dialect::ts300,
       {{"FMW", "M Hz     123.4530 V1 90.0000\r\n"},
        {"FMS", "M SD      12.345 Hz     123.4530 V1 90.0000\r\n"},
        {"!KHz   |       0.03000   DMS ", "Q\r\n"}},
       0.05},
      {"nikon",
       Dialect::nikon,
       {{nikonIn("$REC"), TotalStationSim::NikonFrame("TC", "SD:000123450,VA:00900000,HA:01234530")},
        {nikonIn("!HAN3591000"), "\x01TC\x06=\x04\r\n"}},
       359 + 10 / 60.0},
      {"gsi", Dialect::gsi, {{"PUT/21...3+01234567 ", "?\r\n"}}, 12.34567},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    TotalStationSim station(c.dialect);
    // Shorter than the 200 ms wait used for empty replies, so a reading sent by mistake would
    // still be caught there.
    station.SetMeasureDelay(50);
    ASSERT_TRUE(station.StartOnFd(pair[1]));
    station.SetAngles(123.0 + 45.0 / 60 + 30.0 / 3600, 90.0);
    station.SetTargetDistance(12.345);
    for (const Exchange& e : c.exchanges) {
      Send(pair[0], e.command + "\r\n");
      // ReadCount would return at once for an empty reply and prove nothing, so that case waits
      // for silence. The others are read by length because a Topcon reply holds two CR LF, one
      // after the acknowledgement and one after the reading. Surplus bytes would surface in the
      // next exchange.
      const std::string reply = e.reply.empty() ? ReadLine(pair[0], 200) : ReadCount(pair[0], e.reply.size());
      EXPECT_EQ(reply, e.reply) << e.command;
    }
    // Reading an empty optional would be undefined, so a missing angle ends the test here, along
    // with the dialects still to come.
    ASSERT_TRUE(station.AngleSet().has_value());
    EXPECT_NEAR(*station.AngleSet(), c.angleSet, 1e-9);
    station.Stop();
    ::close(pair[0]);
  }
}

// The Topcon sends its reading a while after acknowledging "C"; silence drops a reading on its way.
TEST(TotalStationSimStream, TopconReadingFollowsTheAcknowledgementLater) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  TotalStationSim station(TotalStationSim::Dialect::topcon);
  station.SetMeasureDelay(300);
  ASSERT_TRUE(station.StartOnFd(pair[1]));
  station.SetTargetDistance(1.0);
  // Unlike the frame in the dialect table, this one carries its CR LF, so two commands can go out
  // in one send.
  auto frame = [](const std::string& text) { return text + TotalStationSim::BlockCheck(text) + "\x03\r\n"; };
  const std::string ack =
      "\x06"
      "006\x03\r\n";
  Send(pair[0], frame("Z34") + frame("C"));
  // Taking just the two acknowledgements, 7 bytes each, leaves the reading to be timed separately.
  EXPECT_EQ(ReadCount(pair[0], 2 * ack.size()), ack + ack);
  EXPECT_EQ(ReadLine(pair[0], 100), "");  // still measuring
  // 1.0 m is 1000 mm in eight digits; with "?" and "+" that makes the ten characters compared. The
  // angles are not set in this test and so are left out.
  EXPECT_EQ(ReadLine(pair[0]).substr(0, 10), "?+00001000");

  Send(pair[0], frame("Z34") + frame("C"));
  EXPECT_EQ(ReadCount(pair[0], 2 * ack.size()), ack + ack);
  // The acknowledgements have been read, so the reading is pending when silence begins. The 600 ms
  // wait below is twice the measuring delay, long enough for it to show up if it were still sent.
  station.SetSilent(true);
  Send(pair[0], "\r\n");
  EXPECT_EQ(ReadLine(pair[0], 600), "");
  station.Stop();
  ::close(pair[0]);
}

}  // namespace
