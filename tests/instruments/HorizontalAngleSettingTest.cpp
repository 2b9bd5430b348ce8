// The commands that set the instrument's horizontal circle, per instrument type, and how the
// exchange judges each type's reply.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedStationLink.h"
#include "instruments/HorizontalAngleSetting.h"
#include "instruments/LeicaProtocols.h"
#include "instruments/NikonProtocol.h"
#include "instruments/TopconSokkiaProtocols.h"

namespace {

using Commands = std::vector<std::string>;

// 123°45'30" as decimal degrees: packed 123.4530.
constexpr double kBearing = 123.7583333333;
// The same angle as kBearing with minutes and seconds written as digits: 0.758333 of a degree is
// 45.5 minutes, hence .4530.
constexpr double kPacked = 123.4530;
const std::string kNikonAccepted = kNikonAngleAccepted;
// The literal is split because a hex escape takes in all hex digits that follow; joined, "\x06006"
// would be read as one oversized character.
const std::string kTopconAck =
    "\x06"
    "006\x03\r\n";

}  // namespace

// The builders differ in the unit they take: packed degrees for Trimble, Sokkia, TS300 and Nikon,
// decimal degrees for GSI, radians for GeoCOM. Passing the wrong one still gives a well-formed
// command, but a wrong angle.
TEST(AngleCommands, BuildersWriteTheirWords) {
  EXPECT_EQ(BuildTrimbleAngleCommand(kPacked), "WG,21=123.4530 ");
  // 5.073 is 5°07'30". The number is filled with blanks on the right, so the command is as long as
  // the one for a three-digit angle.
  EXPECT_EQ(BuildTrimbleAngleCommand(5.073), "WG,21=5.0730   ");
  EXPECT_EQ(BuildSokkiaAngleCommand(kPacked), "/Dc 123.4530");
  EXPECT_EQ(BuildSokkiaAngleCommand(0.3), "/Dc 0.3000  ");
  EXPECT_EQ(BuildTs300AngleCommand(kPacked), "!KHz   |       123.45300 DMS ");
  EXPECT_EQ(BuildTs300AngleCommand(5.073), "!KHz   |       5.07300   DMS ");
  // GSI gets decimal degrees times 100000 in eight digits: 123.7583333 becomes 12375833 and 0.5
  // becomes 00050000.
  EXPECT_EQ(BuildGsiAngleCommand(kBearing), "PUT/21...3+12375833 ");
  EXPECT_EQ(BuildGsiAngleCommand(0.5), "PUT/21...3+00050000 ");
  EXPECT_EQ(BuildGeoComAngleCommands(1.5), (Commands{"%R1Q,17017:5", "%R1Q,2113:1.500000"}));
  // Seven digits without a point, the packed angle times 10000: 123.4530 becomes 1234530, and
  // 5.073 is filled with zeros to 0050730.
  EXPECT_EQ(BuildNikonAngleCommand(kPacked), BuildInstrumentFrame("!HAN", "1234530"));
  EXPECT_EQ(BuildNikonAngleCommand(5.073), BuildInstrumentFrame("!HAN", "0050730"));
}

TEST(AngleCommands, TopconFrame) {
  const std::string text = "LS1+12345300d";  // its exclusive-or is 99
  // The checksum follows the text as three decimal digits, here 099, and the end character comes
  // after it.
  EXPECT_EQ(BuildTopconAngleCommand(kPacked), text + "099\x03");
  EXPECT_EQ(BuildTopconAngleCommand(0.0).substr(0, 13), "LS1+00000000d");
}

TEST(AngleCommands, HugeValuesStayInTheirField) {
  // Nothing overflows: the integer fields saturate instead.
  EXPECT_EQ(BuildGsiAngleCommand(1e300), "PUT/21...3+99999999 ");
  // Thirteen characters reach just to the end of the number; the unit letter and the checksum
  // behind it are not compared.
  EXPECT_EQ(BuildTopconAngleCommand(-1e300).substr(0, 13), "LS1+-99999999");
}

TEST(SetHorizontalAngle, EachTypeSendsItsCommandAndJudgesItsReply) {
  struct Case {
    std::string type;
    std::string reply;
    Commands sent;
    int result;
    std::string message;
  };
  // The expected frames come from the builders tested above, so this table checks just the choice
  // of command and the verdict on the reply.
  const std::string nikon = BuildInstrumentFrame("!HAN", "1234530");
  const std::string topcon = BuildTopconAngleCommand(kPacked);
  // Sokkia must answer with the single character 0x06, and even a line end after it is a refusal;
  // TS300 needs its line end. Topcon and Nikon need their acknowledgement, and a Nikon one cut to
  // six characters fails. The replies of the other types are not judged: "@W127" still gives 1.
  const Case cases[] = {
      {"TRIMBLE 5600 Series", "whatever", {"WG,21=123.4530 "}, 1, ""},
      {"TRIMBLE 3600 Series", "", {"WG,21=123.4530 "}, 1, ""},
      {"SOKKIA", "\x06", {"/Dc 123.4530"}, 1, ""},
      {"SOKKIA", "\x06\r\n", {"/Dc 123.4530"}, 0, kRoRefusedMessage},
      {"SOKKIA", "", {"/Dc 123.4530"}, 0, kRoRefusedMessage},
      {"TRIMBLE TS300 Series", "Q\r\n", {"!KHz   |       123.45300 DMS "}, 1, ""},
      {"TRIMBLE TS300 Series", "Q", {"!KHz   |       123.45300 DMS "}, 0, kRoRefusedMessage},
      {"TOPCON", kTopconAck, {topcon}, 1, ""},
      {"TOPCON", "\x15", {topcon}, 0, kAngleSetNoReplyMessage},
      {"NIKON", kNikonAccepted, {nikon}, 1, ""},
      {"NIKON", kNikonAccepted.substr(0, 6), {nikon}, 0, kAngleSetNoReplyMessage},
      {"NIKON", kPortOpenError, {nikon}, 0, kAngleSetNoReplyMessage},
      {"LEICA-GSI", "@W127", {"PUT/21...3+12375833 "}, 1, ""},
      {"LEICA 3D Disto", "", {"PUT/21...3+12375833 "}, 1, ""},
      {"LEICA 1200 Series", "", {"%R1Q,17017:5", "%R1Q,2113:2.159990"}, 1, ""},
      {"TRIMBLE S6 Series", "", {}, 1, ""},
      {"MANUAL", "", {}, 1, ""},
      {"nikon", "", {}, 1, ""},  // types are compared exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " / reply of " + std::to_string(c.reply.size()) + " characters");
    ScriptedPrompts prompts;
    if (!c.message.empty()) prompts.Expect(c.message);
    ScriptedStationLink link;
    // Queued twice because the GeoCOM type sends two requests; the other types use one reply or
    // none.
    link.Then(c.reply).Then(c.reply);
    EXPECT_EQ(SendHorizontalAngle(link, c.type, kBearing), c.result);
    EXPECT_EQ(link.sent, c.sent);
  }
}

TEST(SetHorizontalAngle, PromptBeforeTheCommandAndTwiceForS6) {
  {
    ScriptedPrompts prompts;
    prompts.Expect("Aim at the RO");
    ScriptedStationLink link;
    link.Then("\x06");
    EXPECT_EQ(SendHorizontalAngle(link, "SOKKIA", kBearing, "Aim at the RO"), 1);
  }
  {
    ScriptedPrompts prompts;
    // The S6 gets no command at all: the same prompt is shown twice and the result is 1.
    prompts.Expect("Set the angle").Expect("Set the angle");
    ScriptedStationLink link;
    EXPECT_EQ(SendHorizontalAngle(link, "TRIMBLE S6 Series", kBearing, "Set the angle"), 1);
    EXPECT_TRUE(link.sent.empty());
  }
}

TEST(SetHorizontalAngle, DistoSwitchedOffWarnsButSends) {
  ScriptedPrompts prompts;
  prompts.Expect(kInstrumentNotConnectedMessage);
  ScriptedStationLink link;
  // The last argument is the connection flag. At 0 it brings up the warning but does not stop the
  // command, and the result is still 1.
  EXPECT_EQ(SendHorizontalAngle(link, "LEICA 3D Disto", 90.0, {}, 0), 1);
  EXPECT_EQ(link.sent, (Commands{"PUT/21...3+09000000 "}));
}

TEST(SetHorizontalAngle, BearingThatIsNoNumberIsNotSent) {
  for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    ScriptedPrompts prompts;
    ScriptedStationLink link;
    // A prompt text is passed but none is scripted: the bearing is checked before the user is
    // asked to aim.
    EXPECT_EQ(SendHorizontalAngle(link, "NIKON", bad, "Aim at the RO"), 0);
    EXPECT_TRUE(link.sent.empty());
  }
}
