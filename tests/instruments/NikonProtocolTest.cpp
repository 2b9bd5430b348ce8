// The Nikon frames and record reads against a scripted link: frame layout and checksum, the
// values picked out of replies by their keys, and replies that are short, empty or garbage.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "ScriptedStationLink.h"
#include "instruments/DeviceConnect.h"
#include "instruments/NikonProtocol.h"
#include "instruments/PackedAngles.h"

namespace {

constexpr double kPi = 3.141592653589793;
double Rad(double degrees) {
  return degrees / 180.0 * kPi;
}

// Both kinds of read are expected to send exactly this frame, so one constant serves for checking
// the link's record of sent commands.
const std::string kRecordFrame = BuildInstrumentFrame("$REC", "");
// 12.3456 m, V 90°00'00", Hz 123°45'30".
const std::string kRecordReply = "\x01TC\x02SD:000123456,VA:00900000,HA:01234530\x03x\x04\r\n";

}  // namespace

TEST(NikonFrame, LayoutAndChecksum) {
  // Thirteen bytes: a four-byte head (0x01, "CT", 0x02), the four of "$REC", then 0x03, the check
  // character, 0x04, CR and LF.
  const std::string frame = BuildInstrumentFrame("$REC", "");
  ASSERT_EQ(frame.size(), 13u);
  // 'C'+'T'+STX+'$'+'R'+'E'+'C'+ETX = 67+84+2+36+82+69+67+3 = 410; 410 & 63 = 26; + 32 = ':'.
  EXPECT_EQ(frame, std::string("\x01"
                               "CT\x02$REC\x03:\x04\r\n"));

  const std::string angle = BuildInstrumentFrame("!HAN", "1234530");
  // Four head bytes, seven digits, and nine for "!HAN" plus the five-byte tail: 20 in all.
  EXPECT_EQ(angle.size(), 4u + 7u + 9u);
  EXPECT_EQ(angle.substr(4, 11), "!HAN1234530");
  std::string text;
  // The check hands back command and value as one text, since the frame has no separator between
  // them.
  ASSERT_TRUE(CheckInstrumentFrame(angle, text));
  EXPECT_EQ(text, "!HAN1234530");
}

TEST(NikonFrame, ChecksumStaysPrintable) {
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    // The text may be empty or hold zero, 0x02, 0x03 or bytes above 127, and must still come back
    // whole. The fixed seed repeats the same texts on each run.
    std::string text(random() % 40, ' ');
    for (char& c : text) c = static_cast<char>(random() % 256);
    const std::string frame = BuildInstrumentFrame(text, "");
    // The check character is followed by 0x04, CR and LF. As (sum & 63) + 32 it lies between 32
    // and 95, that is ' ' to '_'.
    const char check = frame[frame.size() - 4];
    EXPECT_GE(check, ' ');
    EXPECT_LE(check, '_');
    std::string back;
    EXPECT_TRUE(CheckInstrumentFrame(frame, back));
    EXPECT_EQ(back, text);
  }
}

TEST(NikonFrame, CheckRejectsBrokenFrames) {
  const std::string good = BuildInstrumentFrame("$REC", "");
  std::string wrongSum = good;
  // Flipping the lowest bit turns ':' into ';', still a legal check character, so only comparing
  // the sums can reject this frame.
  wrongSum[wrongSum.size() - 4] ^= 1;
  const std::string broken[] = {"", "\x01", good.substr(0, 8), good.substr(1), wrongSum, good + "x"};
  for (const std::string& frame : broken) {
    std::string text;
    EXPECT_FALSE(CheckInstrumentFrame(frame, text)) << frame.size();
  }
}

TEST(NikonValues, FoundByKey) {
  struct Case {
    std::string reply;
    std::string key;
    std::size_t width;
    bool found;
    double value;
  };
  // The width counts characters after the key and one separator, which may be ':' or a space. From
  // "HA:0123453099999" with width 8 that leaves 01234530.
  const Case cases[] = {
      {"SD:000123456", "SD", 9, true, 123456},
      {"xxHA 01234530yy", "HA", 8, true, 1234530},
      {"HA:0123453099999", "HA", 8, true, 1234530},  // only eight characters count
      {"VA:-0012345", "VA", 8, true, -12345},
      {"VA: 12.5", "VA", 8, true, 12.5},
      {"HA:", "HA", 8, false, 0},  // cut off after the key
      {"HA", "HA", 8, false, 0},   // cut off in the separator
      {"HA:abcdefgh", "HA", 8, false, 0},
      {"HA:-", "HA", 8, false, 0},
      {"HA:1e300000", "HA", 8, true, 1},  // no exponents from the line
      {"SD:000123456", "VA", 8, false, 0},
  };
  for (const Case& c : cases) {
    double value = -99;
    EXPECT_EQ(FindNikonValue(c.reply, c.key, c.width, value), c.found) << c.reply;
    if (c.found) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.reply;
    }
  }
}

TEST(NikonRead, PointAndAngles) {
  ScriptedStationLink link;
  link.Then(kRecordReply).Then(kRecordReply);
  double hz = 0, v = 0, d = 0;
  // The raw numbers are divided by 10000: 000123456 gives 12.3456 m, and 01234530 gives 123.4530,
  // read as degrees, minutes and seconds before it becomes radians. The reply's check character
  // 'x' lies outside the range a built frame uses, yet the read succeeds.
  ASSERT_EQ(ReadNikonPoint(link, hz, v, d), 1);
  EXPECT_NEAR(d, 12.3456, 1e-12);
  EXPECT_NEAR(v, Rad(90), 1e-12);
  EXPECT_NEAR(hz, Rad(123 + 45.0 / 60 + 30.0 / 3600), 1e-12);

  double hz2 = 0, v2 = 0;
  ASSERT_EQ(ReadNikonAngles(link, hz2, v2), 1);
  EXPECT_EQ(hz2, hz);
  EXPECT_EQ(v2, v);
  EXPECT_EQ(link.sent, (std::vector<std::string>{kRecordFrame, kRecordFrame}));
}

TEST(NikonRead, AnglesNeedNoDistance) {
  ScriptedStationLink link;
  // No frame bytes, a space between the fields and no SD: the angles are found by key alone.
  link.Then("VA:00900000 HA:00000000");
  double hz = -1, v = -1;
  ASSERT_EQ(ReadNikonAngles(link, hz, v), 1);
  EXPECT_EQ(hz, 0.0);
  EXPECT_NEAR(v, Rad(90), 1e-12);
}

TEST(NikonRead, FailuresLeaveOutputsAlone) {
  const std::string replies[] = {
      "",
      kPortOpenError,
      "SD:000123456,VA:00900000",              // no HA
      "VA:00900000,HA:01234530",               // no SD
      "SD:000000000,VA:00900000,HA:01234530",  // nothing measured
      "SD:-00001234,VA:00900000,HA:01234530",  // negative distance
      "SD:000123456,VA:00900000,HA:",          // truncated
      "SD:garbage!,VA:00900000,HA:01234530",
  };
  for (const std::string& reply : replies) {
    ScriptedStationLink link;
    link.Then(reply);
    // Three different presets show up any partial write, as when SD and VA parse but HA is cut
    // off.
    double hz = 7, v = 8, d = 9;
    EXPECT_EQ(ReadNikonPoint(link, hz, v, d), 0) << reply;
    EXPECT_EQ(hz, 7);
    EXPECT_EQ(v, 8);
    EXPECT_EQ(d, 9);
  }
}

TEST(NikonRead, GarbageNeverCrashes) {
  std::mt19937 random(11);
  // Real keys and number characters are mixed with random bytes so that some replies get past the
  // key search into the number parsing.
  const std::string keys[] = {"SD", "VA", "HA", ":", "-", "."};
  for (int i = 0; i < 500; ++i) {
    std::string reply;
    const int pieces = static_cast<int>(random() % 12);
    for (int p = 0; p < pieces; ++p) {
      if (random() % 2) {
        reply += keys[random() % 6];
      } else {
        reply += static_cast<char>(random() % 256);
      }
    }
    ScriptedStationLink link;
    // Queued twice because each of the two reads takes one reply.
    link.Then(reply).Then(reply);
    double hz = 0, v = 0, d = 0;
    if (ReadNikonPoint(link, hz, v, d) == 1) {
      EXPECT_GT(d, 0.0);
      EXPECT_TRUE(std::isfinite(hz) && std::isfinite(v) && std::isfinite(d));
    }
    ReadNikonAngles(link, hz, v);
  }
}

TEST(PackedAngles, DegreesToPackedDms) {
  struct Case {
    double degrees;
    double packed;
  };
  // Seconds are cut, not rounded, after a tiny allowance for floating-point error. 123.7583333333
  // is about 0.0000001 s short of 30 s and gives 30; 123.758333 is 0.0012 s short and gives 29.
  const Case cases[] = {
      {123.7583333333, 123.4530},
      {123.758333, 123.4529},
      {10.999999999, 11.0},
      {10.999999, 10.5959},
      {0.5, 0.3},
      {-0.5, -0.3},
  };
  for (const Case& c : cases) EXPECT_NEAR(DecimalToDms(c.degrees), c.packed, 1e-9) << c.degrees;
}

TEST(PackedAngles, PackedDmsToDegrees) {
  EXPECT_NEAR(DmsToDegrees(123.4530), 123.7583333333, 1e-9);
  EXPECT_NEAR(DmsToDegrees(10.30), 10.5, 1e-12);
  // The sign covers the minutes too: -(10 + 30/60) = -10.5, not -9.5.
  EXPECT_NEAR(DmsToDegrees(-10.30), -10.5, 1e-12);
  EXPECT_NEAR(DmsToDegrees(1.000050), 1 + 0.5 / 3600, 1e-9);  // hundredths of seconds
}

TEST(PackedAngles, FormatNumber) {
  struct Case {
    double packed;
    std::string text;
  };
  const Case cases[] = {
      {5.073, "0050730"}, {123.453, "1234530"}, {0.0, "0000000"}, {359.5959, "3595959"}, {std::nan(""), "0000000"},
  };
  // Degrees take three digits with leading zeros, then two each for minutes and seconds: 5.073 is
  // 5°07'30", so "0050730". NaN gives seven zeros.
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.packed), c.text) << c.packed;
}
