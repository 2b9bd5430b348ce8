// The Trimble exchanges (5600/S6 and TS300) against a scripted link: the requests they send, the
// polling after a trigger, the keyed values they read, and replies with keys missing, misplaced
// or followed by garbage.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedStationLink.h"
#include "instruments/DeviceConnect.h"
#include "instruments/TrimbleProtocols.h"
#include "model/Geometry.h"

namespace {

double Rad(double degrees) {
  return degrees / 180.0 * kPi;
}

using ScriptedLink = ScriptedStationLink;

// Records the waits instead of sleeping.
std::vector<int> g_waits;
void RecordPause(int ms) {
  g_waits.push_back(ms);
}
// Without this guard the polling tests would really wait. It empties g_waits when it starts, so
// each test sees only its own pauses, and puts the previous pause function back at its end.
class RecordedPauses {
 public:
  RecordedPauses() : m_previous(SetDevicePause(&RecordPause)) { g_waits.clear(); }
  ~RecordedPauses() { SetDevicePause(m_previous); }

 private:
  DevicePauseFunction m_previous;
};

using Commands = std::vector<std::string>;

// Angles are packed as degrees, a point, then minutes and seconds: 123.4530 is 123 degrees 45
// minutes 30 seconds, the 123.7583 degrees that kHz holds in radians.
const std::string k5600 = "0 SD=12.345 HA=123.4530 VA=90.0000";
const std::string k5600NoDistance = "0 HA=123.4530 VA=90.0000";
// Keys with the values at the offsets the TS300 uses: "SD" +8, "Hz" +7, "V1" +3.
const std::string kTs300 = "M SD      12.345 Hz     123.4530 V1 90.0000";
const double kHz = Rad(123 + 45.0 / 60 + 30.0 / 3600);

}  // namespace

TEST(TrimbleKeys, AKeyCountsOnlyAfterTheFirstCharacter) {
  struct Case {
    std::string reply;
    std::string key;
    std::size_t offset;
    bool found;
    double value;
  };
  // The offset is counted from the start of the key: in "0 SD=12.5" the key stands at index 2 and
  // the number is read from index 5. In "0 SD" an offset of 8 points to index 10 of a
  // four-character reply, which must fail rather than read past the end.
  const Case cases[] = {
      {"0 SD=12.5", "SD=", 3, true, 12.5},
      {"SD=12.5", "SD=", 3, false, 0},
      {"SD=1 SD=12.5", "SD=", 3, false, 0},  // the first occurrence decides
      {"0 SD=12.5m", "SD=", 3, true, 12.5},  // up to the first non-number character
      {"0 SD=-3", "SD=", 3, true, -3},
      {"0 SD=", "SD=", 3, false, 0},      // value position past the end
      {"0 SD=abc", "SD=", 3, false, 0},   // no number
      {"0 SD=nan", "SD=", 3, false, 0},   //
      {"0 SD=1e999", "SD=", 3, true, 1},  // an exponent does not belong to these numbers
      {"0 SD", "SD", 8, false, 0},        //
      {"", "SD=", 3, false, 0},
  };
  for (const Case& c : cases) {
    double value = -7;
    EXPECT_EQ(FindTrimbleValue(c.reply, c.key, c.offset, value), c.found) << c.reply;
    EXPECT_DOUBLE_EQ(value, c.found ? c.value : -7) << c.reply;
  }
}

TEST(TrimbleAngles, ReadsBothKeysOrFailsSilently) {
  {
    ScriptedLink link;
    link.Then(k5600NoDistance);
    double hz = 0, v = 0;
    ASSERT_EQ(ReadTrimbleAngles(link, hz, v), 1);
    EXPECT_EQ(link.sent, Commands{"RGN"});
    EXPECT_NEAR(hz, kHz, 1e-12);
    EXPECT_NEAR(v, Rad(90), 1e-12);
  }
  // One bad angle fails the whole read, and neither output is written, even when the other angle
  // was good. In "HA=1 VA=90" the key HA= starts the reply and so does not count.
  for (const std::string reply : {"0 HA=123.4530", "0 VA=90.0000", "HA=1 VA=90", "0 HA=x VA=90", "", kPortOpenError}) {
    ScriptedLink link;
    link.Then(reply);
    double hz = -1, v = -1;
    EXPECT_EQ(ReadTrimbleAngles(link, hz, v), 0) << reply;
    EXPECT_EQ(hz, -1) << reply;
    EXPECT_EQ(v, -1) << reply;
  }
}

TEST(TrimblePoint, AStoredDistanceNeedsNoTrigger) {
  RecordedPauses pauses;
  ScriptedLink link;
  link.Then(k5600);
  double hz = 0, v = 0, d = 0;
  ASSERT_EQ(ReadTrimblePoint(link, hz, v, d), 1);
  EXPECT_EQ(link.sent, Commands{"RGN"});
  EXPECT_TRUE(g_waits.empty());
  EXPECT_DOUBLE_EQ(d, 12.345);
  EXPECT_NEAR(hz, kHz, 1e-12);
  EXPECT_NEAR(v, Rad(90), 1e-12);
}

TEST(TrimblePoint, TriggersAndPollsUntilADistanceComes) {
  RecordedPauses pauses;
  ScriptedLink link;
  // The replies are taken in order by RGN, TG and three polls. The empty one answers TG, and the
  // last poll is the first to bring a distance.
  link.Then(k5600NoDistance).Then("").Then(k5600NoDistance).Then(k5600NoDistance).Then(k5600);
  double hz = 0, v = 0, d = 0;
  ASSERT_EQ(ReadTrimblePoint(link, hz, v, d), 1);
  EXPECT_EQ(link.sent, (Commands{"RGN", "TG", "RGN", "RGN", "RGN"}));
  EXPECT_EQ(g_waits, (std::vector<int>{100, 750, 100, 750, 100}));
  EXPECT_DOUBLE_EQ(d, 12.345);
}

TEST(TrimblePoint, GivesUpAfterTenPolls) {
  RecordedPauses pauses;
  ScriptedLink link;
  // Twelve replies cover the first RGN, the trigger and ten polls. An empty first reply leads to
  // the trigger just like one without a distance.
  for (int i = 0; i < 12; ++i) link.Then(i == 0 || i == 1 ? "" : k5600NoDistance);
  double hz = -1, v = -1, d = -1;
  EXPECT_EQ(ReadTrimblePoint(link, hz, v, d), 0);
  Commands expected = {"RGN", "TG"};
  expected.insert(expected.end(), 10, "RGN");
  EXPECT_EQ(link.sent, expected);
  int waited = 0;
  for (const int ms : g_waits) waited += ms;
  // Ten pauses of 100 and nine of 750 between the polls make 7750.
  EXPECT_EQ(waited, 7750);
  EXPECT_EQ(g_waits.back(), 100);  // no wait after the last poll
  EXPECT_EQ(d, -1);
}

TEST(TrimblePoint, BadReadingsLeaveTheOutputsAlone) {
  struct Case {
    std::vector<std::string> replies;
    std::size_t sends;
  };
  // A distance of zero or less is an answer, though an unusable one, so it ends the read after one
  // command instead of starting the trigger. A port error during polling also stops at once: RGN,
  // TG and one poll make three sends.
  const Case cases[] = {
      {{kPortOpenError}, 1},  // no trigger and no polling on a port that cannot open
      {{"", "", kPortOpenError}, 3},
      {{"0 SD=0.000 HA=123.4530 VA=90.0000"}, 1},
      {{"0 SD=-1.5 HA=123.4530 VA=90.0000"}, 1},
      {{"0 SD=12.345 VA=90.0000"}, 1},
      {{"0 SD=12.345 HA=123.4530"}, 1},
      {{"0 SD=12.345 HA=?? VA=90.0000"}, 1},
  };
  for (const Case& c : cases) {
    RecordedPauses pauses;
    ScriptedLink link;
    for (const std::string& r : c.replies) link.Then(r);
    double hz = -1, v = -1, d = -1;
    EXPECT_EQ(ReadTrimblePoint(link, hz, v, d), 0) << c.replies.back();
    EXPECT_EQ(link.sent.size(), c.sends) << c.replies.back();
    EXPECT_EQ(hz, -1);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(d, -1);
  }
}

TEST(Ts300, ReadsPointAndAngles) {
  {
    ScriptedLink link;
    link.Then(kTs300);
    double hz = 0, v = 0, d = 0;
    ASSERT_EQ(ReadTs300Point(link, hz, v, d), 1);
    EXPECT_EQ(link.sent, Commands{"FMS"});
    EXPECT_DOUBLE_EQ(d, 12.345);
    EXPECT_NEAR(hz, kHz, 1e-12);
    EXPECT_NEAR(v, Rad(90), 1e-12);
  }
  {
    ScriptedLink link;
    link.Then("M Hz     123.4530 V1 90.0000");
    double hz = 0, v = 0;
    ASSERT_EQ(ReadTs300Angles(link, hz, v), 1);
    EXPECT_EQ(link.sent, Commands{"FMW"});
    EXPECT_NEAR(hz, kHz, 1e-12);
    EXPECT_NEAR(v, Rad(90), 1e-12);
  }
}

TEST(Ts300, MissingOrBadValuesFail) {
  struct Case {
    std::string reply;
    bool pointMessage;  // the point read shows its message (all but the port error)
  };
  // A reply that ends right after V1 has no number at the value position, and a zero distance is
  // refused though all three keys are present. Only the port error fails without the box.
  const Case cases[] = {
      {"M SD      12.345 Hz     123.4530", true},  // no "V1"
      {"M Hz     123.4530 V1 90.0000", true},      // no "SD"
      {"M SD      0.000 Hz     123.4530 V1 90.0000", true},
      {"SD      12.345 Hz     123.4530 V1 90.0000", true},  // "SD" as the first characters
      {"M SD      12.345 Hz     123.4530 V1 ", true},
      {"", true},
      {kPortOpenError, false},
  };
  for (const Case& c : cases) {
    {
      ScriptedPrompts prompts;
      if (c.pointMessage) prompts.Expect(kErrorReadingFromInstrumentMessage);
      ScriptedLink link;
      link.Then(c.reply);
      double hz = -1, v = -1, d = -1;
      EXPECT_EQ(ReadTs300Point(link, hz, v, d), 0) << c.reply;
      EXPECT_EQ(hz, -1);
      EXPECT_EQ(v, -1);
      EXPECT_EQ(d, -1);
    }
  }
  // The angle read fails on the same kinds of reply without a box, so no prompts are scripted, and
  // one good angle does not get through alone.
  for (const std::string reply : {"M Hz     123.4530", "M V1 90.0000", "M Hz     x V1 90", ""}) {
    ScriptedLink link;
    link.Then(reply);
    double hz = -1, v = -1;
    EXPECT_EQ(ReadTs300Angles(link, hz, v), 0) << reply;  // silently
    EXPECT_EQ(hz, -1);
    EXPECT_EQ(v, -1);
  }
}

TEST(TrimbleGarbage, NoReplyCrashesAnExchangeOrYieldsABadReading) {
  AnyPrompts prompts;
  RecordedPauses pauses;
  // A fixed seed and plain modulo arithmetic give the same replies with every standard library, so
  // a failing round number can be run again.
  std::mt19937 random(20261217);
  const std::vector<std::string> pieces = {"SD=", "HA=", "VA=", "SD", "Hz",   "V1",   " ",        "0",   "9",  ".",
                                           "-",   "+",   "e",   "x",  "\r\n", "\xff", "123.4530", "inf", "nan"};
  auto reply = [&] {
    std::string text;
    const std::size_t count = random() % 16;
    for (std::size_t i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    return text;
  };
  for (int round = 0; round < 400; ++round) {
    ScriptedLink link;
    for (int i = 0; i < 12; ++i) link.Then(reply());
    // d starts at 1 because the angle reads do not set it, and the check below wants it above zero
    // in all four cases.
    double hz = 0, v = 0, d = 1;
    int ok = 0;
    switch (round % 4) {
      case 0:
        ok = ReadTrimblePoint(link, hz, v, d);
        break;
      case 1:
        ok = ReadTrimbleAngles(link, hz, v);
        break;
      case 2:
        ok = ReadTs300Point(link, hz, v, d);
        break;
      default:
        ok = ReadTs300Angles(link, hz, v);
        break;
    }
    // A failed read is a fine outcome for garbage; only a read that reports success has to hold
    // finite angles and a positive distance.
    if (ok) {
      EXPECT_TRUE(std::isfinite(hz) && std::isfinite(v) && std::isfinite(d)) << round;
      EXPECT_GT(d, 0) << round;
    }
  }
}
