// The total station as the program measures with it: which exchange each instrument type runs,
// readings turned into plan points, refusals, and orienting the circle after a set-up.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedStationDevice.h"
#include "ScriptedStationDialogs.h"
#include "instruments/HorizontalAngleSetting.h"
#include "instruments/InstrumentReadMessages.h"
#include "instruments/LeicaProtocols.h"
#include "instruments/TopconSokkiaProtocols.h"
#include "instruments/TotalStation.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Text.h"

namespace {

using Commands = std::vector<std::string>;
using Texts = std::vector<std::string>;

constexpr double kRad = 3.141592653589793 / 180.0;
const std::string kNotConnected = kInstrumentNotConnectedMessage;
const std::string kPointingQuestion =
    "You have a pointing error of greater than 10 seconds.\nDo you wish to reset the RO";

std::string Refusal(const std::string& type) {
  return FormatC(kInstrumentTypeNotSupportedMessage, type.c_str());
}

// Takes every message box with its default answer and keeps the texts: for runs where the
// dialect's own messages are not the point.
class RecordingPrompts : public PromptService {
 public:
  // Installing the recorder in its own constructor means that a local variable covers exactly its
  // scope. The service it replaces is kept and put back at the end.
  RecordingPrompts() : m_previous(SetPromptService(this)) {}
  ~RecordingPrompts() override { SetPromptService(m_previous); }
  PromptResult Ask(const std::string& text, PromptButtons, PromptResult answer, PromptIcon) override {
    shown.push_back(text);
    return answer;
  }
  bool ChooseFile(FileDialogRequest&) override { return false; }
  Texts shown;

 private:
  PromptService* m_previous;
};

class TotalStationTest : public ::testing::Test {
 protected:
  // The lambdas capture the fixture and read withDevice, device and doc at each call, so a test
  // can change them after station has been built. The dialogs pointer is copied once; SetDialogs
  // is the way to change it later.
  TotalStation::Hooks Hooks() {
    TotalStation::Hooks hooks;
    hooks.device = [this]() -> IDeviceConnnect* { return withDevice ? &device : nullptr; };
    hooks.document = [this] { return &doc; };
    hooks.dialogs = &dialogs;
    hooks.beep = [this](int frequency, int ms) { beeps.emplace_back(frequency, ms); };
    return hooks;
  }
  // Has to come before the device.Then calls of a case, because it empties the reply queue along
  // with the record of sent commands. That keeps an unread reply of one case from answering the
  // next.
  void Use(const std::string& type, double offset = 0.0) {
    device.m_strInstrumentType = type;
    device.m_dOffset = offset;
    device.replies.clear();
    device.sent.clear();
  }
  void AddStation(const std::string& name, double x, double y, double z = 0.0) {
    doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(x, y, z), name, 0.0));
  }

  ScriptedStationDevice device;
  bool withDevice = true;
  ScriptedStationDialogs dialogs;
  CKOVDoc doc;
  std::vector<std::pair<int, int>> beeps;
  // Declared last so that the device, dialogs, document and beep list its hooks refer to are built
  // before it and destroyed after it.
  TotalStation station{Hooks()};
};

// ---- plan points ----

TEST_F(TotalStationTest, ManualPointsBecomePlanCoordinates) {
  struct Case {
    const char* what;
    ManualReading reading;
    double offset, targetHeight;
    int addStation;
    double x, y, z;
  };
  // The last three numbers of a reading are the horizontal angle, the vertical angle counted from
  // the zenith, and the slope distance. The sight north gives a plan distance of 2 * sin 60 =
  // 1.732 along y and a height of 2 * cos 60 = 1. In the first case the target height of 1.5 is
  // taken off a height of 0.
  const std::vector<Case> cases = {
      {"level sight east", {1, 1, 1, 90, 90, 10}, 0.0, 1.5, 0, 10, 0, -1.5},
      {"offset is not applied to typed readings", {1, 1, 1, 90, 90, 10}, 0.1, 0.0, 0, 10, 0, 0},
      {"north, looking up", {1, 1, 1, 0, 60, 2}, 0.0, 0.0, 0, 0, std::sqrt(3.0), 1},
      {"AT station added", {1, 1, 1, 90, 90, 10}, 0.0, 0.0, 1, 110, 200, 50},
  };
  AddStation("7", 100, 200, 50);
  // The set-up station is in place for all the cases, so the first three also show that its
  // coordinates are left out when addStation is 0.
  doc.m_strSetupStation = "7";
  std::vector<ManualReading> readings;
  for (const Case& c : cases) readings.push_back(c.reading);
  // One reading is queued per case, so the loop below must measure exactly once in each round to
  // stay in step.
  dialogs.ManualReadings(readings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device.m_dOffset = c.offset;
    doc.m_dTargetHeight = c.targetHeight;
    beeps.clear();
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(station.MeasurePoint(x, y, z, c.addStation));
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
    EXPECT_NEAR(z, c.z, 1e-9);
    EXPECT_EQ(beeps, (std::vector<std::pair<int, int>>{{800, 100}}));
  }
}

// The offset joins the read distance at a right angle: 10 and 0.1 give sqrt(100.01), about
// 10.0005, and not 10.1. With a vertical angle of 90 degrees the whole slope distance lies in
// plan, so z holds only the target height.
TEST_F(TotalStationTest, InstrumentOffsetEntersTheSlopeDistance) {
  for (double offset : {0.0, 0.1}) {
    SCOPED_TRACE(offset);
    Use("TRIMBLE 5600 Series", offset);
    device.Then("0 SD=10.000 HA=90.0000 VA=90.0000");
    doc.m_dTargetHeight = 1.5;
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(station.MeasurePoint(x, y, z, 0));
    EXPECT_NEAR(x, std::sqrt(100.0 + offset * offset), 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-9);
    EXPECT_NEAR(z, -1.5, 1e-9);
    EXPECT_EQ(device.sent, Commands{"RGN"});
  }
}

TEST_F(TotalStationTest, MissingSetupStationFailsAfterTheBeep) {
  AddStation("1", 5, 5);
  doc.m_strSetupStation = "2";
  dialogs.ManualReadings({{1, 1, 1, 90, 90, 10}});
  double x = -1, y = -1, z = -1;
  EXPECT_FALSE(station.MeasurePoint(x, y, z, 1));
  // The reading itself was good, so the beep sounds before station 2 is looked up and not found.
  EXPECT_EQ(beeps.size(), 1u);
  EXPECT_EQ(x, -1);  // nothing written on failure
}

TEST_F(TotalStationTest, CancelledManualInputIsSilent) {
  // A distance of -1 ends the read without a message, whereas the zero distance of
  // UnusableReadingsGiveNoPoint brings one up.
  dialogs.ManualReadings({{1, 1, 1, 0, 90, -1}});
  double x = 0, y = 0, z = 0, hz = 0, v = 0, d = 0;
  EXPECT_FALSE(station.MeasurePoint(x, y, z, 0));
  station.SetDialogs(nullptr);  // without boxes nothing can be typed
  EXPECT_EQ(station.ReadInstrumentPolar(hz, v, d), 0);
  EXPECT_TRUE(beeps.empty());
}

TEST_F(TotalStationTest, UnusableReadingsGiveNoPoint) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ManualReading zeroDistance{1, 1, 1, 90, 90, 0};
  const ManualReading noAngle{1, 1, 1, nan, 90, 10};
  // Each round takes two readings, one for MeasurePoint and one for ReadInstrumentPolar, so the
  // first round sees the zero distance twice and the second the NaN angle twice.
  dialogs.ManualReadings({zeroDistance, zeroDistance, noAngle, noAngle});
  for (int i = 0; i < 2; ++i) {
    ScriptedPrompts prompts;
    prompts.Expect(kNotConnected);
    double x = 7, y = 7, z = 7, hz = 7, v = 7, d = 7;
    EXPECT_FALSE(station.MeasurePoint(x, y, z, 0));
    EXPECT_EQ(station.ReadInstrumentPolar(hz, v, d), 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(d, 7);
  }
  EXPECT_TRUE(beeps.empty());
}

TEST_F(TotalStationTest, FailedExchangeShowsItsMessageThen191) {
  for (const char* type : {"SOKKIA", "TRIMBLE TS300 Series"}) {
    SCOPED_TRACE(type);
    Use(type);
    device.Then("garbage");
    ScriptedPrompts prompts;
    // Order matters here: the dialect reports its failed read first and MeasurePoint then adds its
    // own box, while an unreadable GSI reply shows a single one.
    prompts.Expect(kErrorReadingFromInstrumentMessage).Expect(kNotConnected);
    double x = 0, y = 0, z = 0;
    EXPECT_FALSE(station.MeasurePoint(x, y, z, 0));
  }
  EXPECT_TRUE(beeps.empty());
}

TEST_F(TotalStationTest, GsiPortErrorDropsThePointSilently) {
  Use("LEICA-GSI");
  device.Then(kPortOpenError);
  double x = 0, y = 0, z = 0;
  EXPECT_FALSE(station.MeasurePoint(x, y, z, 0));
}

// A GSI reply the program cannot read says why once: the box of the word that failed, or the
// measure-point service's when the instrument itself answered with an error.
TEST_F(TotalStationTest, AFailedGsiReadShowsItsBoxOnce) {
  struct Case {
    const char* what;
    std::string reply;
    std::string message;
  };
  // The digit just before the sign of a GSI word gives its unit: 2 is gon, 3 decimal degrees and 4
  // degrees, minutes and seconds. The first case fails on its angles in gon, the second on unit 5
  // of the distance word 31, although its angles are readable.
  const std::vector<Case> cases = {
      {"angles in gon", "31..00+00012345 21.322+12030150 22.322+09000000", kInstrumentNotReadyMessage},
      {"distance in a unit it cannot read", "31..05+00012345 21.323+12030150 22.323+09000000",
       kInstrumentNotReadyMessage},
      {"reply cut short", "31..00+00012345 21.323+12030150 22..13+0924", kNotConnected},
      {"instrument error", "@W127", kNotConnected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use("LEICA-GSI");
    ScriptedPrompts prompts;
    prompts.Expect(c.message);
    device.Then(c.reply);
    double x = 0, y = 0, z = 0;
    EXPECT_FALSE(station.MeasurePoint(x, y, z, 0));
  }
  // The polar read of a resection tells its caller that the box has been shown.
  Use("LEICA-GSI");
  ScriptedPrompts prompts;
  prompts.Expect(kInstrumentNotReadyMessage);
  device.Then("31..00+00012345 21.322+12030150 22.322+09000000").Then("?");
  double hz = 0, v = 0, d = 0;
  // The return of 0 alone does not say whether a box was shown, so a caller has to ask
  // LastFailureShown before adding its own.
  EXPECT_EQ(station.ReadInstrumentPolar(hz, v, d), 0);
  EXPECT_TRUE(station.LastFailureShown());
}

// An angle whose minutes or seconds read 60 or more was garbled on its way: every dialect that
// sends degrees, minutes and seconds refuses it rather than reading it a minute or a degree on.
TEST_F(TotalStationTest, MinutesOrSecondsOfSixtyAreRefusedInEveryDialect) {
  struct Case {
    const char* type;
    std::vector<std::string> replies;  // the horizontal angle written as {} in the last one
  };
  const std::string ack = TopconAckFrame();
  // Each template takes four digits, so 4530 turns the GSI word into 21.324+12345300, read as 123
  // degrees 45 minutes 30.0 seconds. The vertical angle is a plain 90 degrees throughout, which
  // leaves the horizontal one as the only cause of a refusal.
  const std::vector<Case> cases = {
      {"LEICA-GSI", {"21.324+123{}0 22.324+09000000"}},
      {"TOPCON", {ack, ack, "?0900000+123{}d\x03"}},
      {"SOKKIA", {"0012345 0900000 123{} 00"}},
      {"TRIMBLE 5600 Series", {"0 SD=5.000 HA=123.{} VA=90.0000"}},
      {"TRIMBLE TS300 Series", {"M Hz     123.{} V1 90.0000"}},
      {"NIKON", {"VA:00900000 HA:0123{}"}},
  };
  for (const Case& c : cases) {
    // 4530 is the valid control; 6030 has 60 minutes, 4560 has 60 seconds and 9999 breaks both
    // limits.
    for (const std::string minutesSeconds : {"4530", "6030", "4560", "9999"}) {
      SCOPED_TRACE(std::string(c.type) + " " + minutesSeconds);
      RecordingPrompts prompts;
      Use(c.type);
      // Each reply is copied because the braces are filled in place and the template is needed
      // again for the next digits. Replies without braces, such as the TOPCON acknowledgements,
      // are queued as they are.
      for (std::string reply : c.replies) {
        if (const std::size_t at = reply.find("{}"); at != std::string::npos) reply.replace(at, 2, minutesSeconds);
        device.Then(reply);
      }
      double hz = -1, v = -1;
      const int read = station.ReadInstrumentAngles(hz, v);
      if (minutesSeconds == std::string("4530")) {
        ASSERT_EQ(read, 1);
        EXPECT_NEAR(hz, (123 + 45.0 / 60 + 30.0 / 3600) * kRad, 1e-9);
      } else {
        EXPECT_EQ(read, 0);
        EXPECT_EQ(hz, -1);
      }
    }
  }
}

TEST_F(TotalStationTest, Disto3DNeedsTurningOnFirst) {
  Use("LEICA 3D Disto");
  {
    ScriptedPrompts prompts;
    // While DistoFlag is 0 all three reads stop before the link is used, and each shows the box.
    prompts.Expect(kNotConnected).Expect(kNotConnected).Expect(kNotConnected);
    double x = 0, y = 0, z = 0, d = 0;
    EXPECT_FALSE(station.MeasurePoint(x, y, z, 0));
    EXPECT_EQ(station.ReadInstrumentPolar(x, y, d), 0);
    EXPECT_EQ(station.ReadInstrumentAngles(x, y), 0);
    EXPECT_TRUE(device.sent.empty());
  }
  // The two replies answer b and a in that order. An empty answer to the first does not stop the
  // sequence, and the flag is 1 after the second.
  device.Then("").Then("?");
  station.TurnOn3DDisto();
  EXPECT_EQ(station.DistoFlag(), 1);
  EXPECT_EQ(device.sent, (Commands{"b", "a"}));

  device.sent.clear();
  // These words carry 16 digits instead of 8. Unit 3 makes 1000000 ten degrees with five decimals,
  // and unit 4 makes 9000000 90 degrees, 0 minutes, 0 seconds. The angle read sends the full point
  // request, distance word 31 included, and drops the distance.
  device.Then("31..00+0000000000012345 21.323+0000000001000000 22.324+0000000009000000");
  double hz = 0, v = 0;
  ASSERT_EQ(station.ReadInstrumentAngles(hz, v), 1);  // taken from the point read
  EXPECT_NEAR(hz, 10 * kRad, 1e-9);
  EXPECT_NEAR(v, 90 * kRad, 1e-9);
  EXPECT_EQ(device.sent, Commands{"GET/M/WI31/WI21/WI22"});
}

TEST_F(TotalStationTest, TypesWithoutAnExchangeAreRefused) {
  // The type has to match in full and in case: Leica and manual are refused although LEICA-GSI and
  // MANUAL are known. Refusing a read says nothing about orientation, since the two-point routine
  // still sends an angle to a TRIMBLE 3600 Series.
  for (const char* type : {"TRIMBLE 3600 Series", "", "Leica", "manual"}) {
    SCOPED_TRACE(type);
    Use(type);
    ScriptedPrompts prompts;
    prompts.Expect(Refusal(type)).Expect(Refusal(type)).Expect(Refusal(type));
    double x = 3, y = 3, z = 3;
    EXPECT_FALSE(station.MeasurePoint(x, y, z, 0));
    EXPECT_EQ(station.ReadInstrumentPolar(x, y, z), 0);
    EXPECT_EQ(station.ReadInstrumentAngles(x, y), 0);
    EXPECT_EQ(x, 3);
    EXPECT_TRUE(device.sent.empty());
  }
  EXPECT_TRUE(beeps.empty());
}

TEST_F(TotalStationTest, NoDeviceMeansNotConnected) {
  withDevice = false;
  ScriptedPrompts prompts;
  // The three boxes belong to the first three reads; ReadTrimbleAngles at the end also returns 0
  // but shows none.
  prompts.Expect(kNotConnected).Expect(kNotConnected).Expect(kNotConnected);
  double x = 0, y = 0, z = 0;
  EXPECT_FALSE(station.MeasurePoint(x, y, z, 0));
  EXPECT_EQ(station.ReadInstrumentPolar(x, y, z), 0);
  EXPECT_EQ(station.ReadInstrumentAngles(x, y), 0);
  EXPECT_EQ(station.InstrumentType(), "");
  EXPECT_EQ(station.ReadTrimbleAngles(x, y), 0);
}

// Each type asks its own dialect first; a silent instrument then fails the read.
TEST_F(TotalStationTest, EachTypeRunsItsOwnExchange) {
  struct Case {
    const char* type;
    std::string pointRequest;
    std::string angleRequest;
  };
  // GSI leaves out the distance word WI31 when only angles are wanted. LEICA 1200, S6 and NIKON
  // expect the same first request for both reads.
  const std::vector<Case> cases = {
      {"LEICA-GSI", "GET/I/WI31/WI21/WI22", "GET/I/WI21/WI22"},
      {"LEICA 1200 Series", "%R1Q,17017:", "%R1Q,17017:"},
      {"TOPCON", "Z34", "Z10"},
      {"SOKKIA", std::string{kDc1, '\n'}, "<request>"},
      {"TRIMBLE S6 Series", "RGN", "RGN"},
      {"TRIMBLE TS300 Series", "FMS", "FMW"},
      {"NIKON", "$REC", "$REC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    RecordingPrompts prompts;
    Use(c.type);
    // Without a distance in the first reply the Trimble point read would trigger and poll, with
    // real pauses adding up to seconds, because this test does not replace the pause function.
    if (std::string(c.type) == "TRIMBLE S6 Series") device.Then("0 SD=5.000 HA=10.0000 VA=90.0000");
    double hz = 0, v = 0, d = 0;
    station.ReadInstrumentPolar(hz, v, d);
    ASSERT_FALSE(device.sent.empty());
    EXPECT_NE(device.sent.front().find(c.pointRequest), std::string::npos) << device.sent.front();
    device.sent.clear();
    device.Then("0 SD=5.000 HA=10.0000 VA=90.0000");
    station.ReadInstrumentAngles(hz, v);
    ASSERT_FALSE(device.sent.empty());
    EXPECT_NE(device.sent.front().find(c.angleRequest), std::string::npos) << device.sent.front();
  }
}

TEST_F(TotalStationTest, ManualReadsGiveRadians) {
  dialogs.manual = [](ManualReading& r) {
    EXPECT_EQ(r.distanceEnabled, 0);
    r.horizontal = 180;
    r.vertical = 45;
    return true;
  };
  double hz = 0, v = 0;
  ASSERT_EQ(station.ReadInstrumentAngles(hz, v), 1);
  EXPECT_NEAR(hz, 180 * kRad, 1e-12);
  EXPECT_NEAR(v, 45 * kRad, 1e-12);
}

// ---- orienting the circle ----

TEST_F(TotalStationTest, SetHorizontalAngleSendsTheBearingFromAtToRo) {
  struct Case {
    double x, y, bearing;
    std::string command;
  };
  // Bearings run clockwise from the y axis, so a reference station 10 to the west gives 270 and
  // not -90. The command pads the packed angle with blanks to nine characters: 90.0000 gets two
  // and 180.0000 one.
  const std::vector<Case> cases = {
      {0, 10, 0, "WG,21=0.0000   "},
      {10, 0, 90, "WG,21=90.0000  "},
      {0, -10, 180, "WG,21=180.0000 "},
      {-10, 0, 270, "WG,21=270.0000 "},
  };
  Use("TRIMBLE 5600 Series");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bearing);
    doc.ClearStations();
    AddStation("A", 0, 0);
    AddStation("R", c.x, c.y);
    doc.m_strSetupStation = "A";
    doc.m_strReferenceStation = "R";
    device.sent.clear();
    ScriptedPrompts prompts;
    prompts.Expect("Aim at R");
    double bearing = -1;
    EXPECT_EQ(station.SetHorizontalAngle("Aim at R", bearing), 1);
    EXPECT_NEAR(bearing, c.bearing, 1e-9);
    EXPECT_EQ(device.sent, Commands{c.command});
  }
}

TEST_F(TotalStationTest, SetHorizontalAngleNeedsTwoDistinctStations) {
  Use("SOKKIA");
  AddStation("A", 1, 1);
  AddStation("B", 1, 1);
  double bearing = -1;
  doc.m_strSetupStation = "A";
  // A reference named NULL ends the call without a box. Stations A and B lie on one point, so
  // there is no direction between them, and that case is reported.
  doc.m_strReferenceStation = "NULL";
  EXPECT_EQ(station.SetHorizontalAngle("prompt", bearing), 0);  // silent
  doc.m_strReferenceStation = "B";
  {
    ScriptedPrompts prompts;
    prompts.Expect(kNoBearingMessage);
    EXPECT_EQ(station.SetHorizontalAngle("prompt", bearing), 0);
  }
  EXPECT_EQ(bearing, -1);
  EXPECT_TRUE(device.sent.empty());
}

TEST_F(TotalStationTest, ResectionOrientsTheTypesItKnows) {
  // Every type listed gets the aiming prompt, even one that is then sent nothing. MANUAL, NIKON
  // and TRIMBLE 3600 Series stop there, although the two-point routine below does send the angle
  // to the last two.
  const std::string prompt = "Aim instrument at station 12. Press OK or <Enter> to measure";
  struct Case {
    const char* type;
    Commands replies;
    Commands sent;
    Texts messages;
  };
  // 90 degrees: packed 90.0000, 1.570796 radians.
  const std::vector<Case> cases = {
      {"TRIMBLE 5600 Series", {}, {"WG,21=90.0000  "}, {prompt}},
      {"SOKKIA", {"\x06"}, {"/Dc 90.0000 "}, {prompt}},
      {"SOKKIA", {"?"}, {"/Dc 90.0000 "}, {prompt, kRoRefusedMessage}},
      {"TRIMBLE TS300 Series", {"no"}, {"!KHz   |       90.00000  DMS "}, {prompt, kRoRefusedMessage}},
      {"LEICA-GSI", {}, {"PUT/21...3+09000000 "}, {prompt}},
      {"LEICA 1200 Series", {}, {"%R1Q,17017:5", "%R1Q,2113:1.570796"}, {prompt}},
      {"TOPCON", {"x"}, {BuildTopconAngleCommand(90.0)}, {prompt, kAngleSetNoReplyMessage}},
      {"MANUAL", {}, {}, {prompt}},
      {"NIKON", {}, {}, {prompt}},
      {"TRIMBLE 3600 Series", {}, {}, {prompt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Use(c.type);
    for (const std::string& reply : c.replies) device.Then(reply);
    ScriptedPrompts prompts;
    for (const std::string& text : c.messages) prompts.Expect(text);
    station.OrientAfterResection(90.0, "12");
    EXPECT_EQ(device.sent, c.sent);
  }
}

TEST_F(TotalStationTest, S6IsSetByHandUntilItReadsTheBearing) {
  Use("TRIMBLE S6 Series");
  // HA is packed as degrees, a point, then minutes and seconds: 90.0100 is 60 seconds over and
  // 89.5959 one second short of 90, though the plain decimals suggest far more. Only RGN goes out,
  // since the S6 is read back rather than sent the angle.
  device.Then("0 HA=90.0100 VA=90.0000").Then("").Then("0 HA=89.5959 VA=90.0000");
  const std::string request = "Set the RO  on the S6 to 90.0000 \nPress OK to check RO";
  ScriptedPrompts prompts;
  prompts.Expect(request)
      .Expect(kPointingQuestion, PromptResult::yes)  // a minute off
      .Expect(request)
      .Expect(kPointingQuestion, PromptResult::yes)  // no reading at all
      .Expect(request);                              // one second off: within tolerance
  station.OrientAfterResection(90.0, "R");
  EXPECT_EQ(device.sent, (Commands{"RGN", "RGN", "RGN"}));
}

TEST_F(TotalStationTest, S6LoopEndsWhenTheSurveyorDeclines) {
  Use("TRIMBLE S6 Series");
  device.Then("0 HA=10.0000 VA=90.0000");
  ScriptedPrompts prompts;
  prompts.ExpectAny().Expect(kPointingQuestion, PromptResult::no);
  // Declining ends the loop after one reading but still counts as done: the routine returns true
  // with the circle at 10 degrees instead of 90.
  EXPECT_TRUE(station.OrientAfterTwoPointResection(90.0));
  EXPECT_EQ(device.sent, Commands{"RGN"});
}

TEST_F(TotalStationTest, TwoPointResectionOrientation) {
  const std::string aim = "Aim the instrument at the second vertex and press OK to set the RO";
  struct Case {
    const char* type;
    int distoFlag;
    Commands replies;
    bool result;
    Commands sent;
    Texts messages;
  };
  // A 3D Disto that is not turned on fails before the aiming prompt, and it is the only row that
  // returns false. NIKON returns true even when the box about its reply comes up, and MANUAL shows
  // the angle in a box instead of sending it.
  const std::vector<Case> cases = {
      {"LEICA 3D Disto", 0, {}, false, {}, {kNotConnected}},
      {"LEICA 3D Disto", 1, {}, true, {"PUT/21...3+09000000 "}, {aim}},
      {"MANUAL", 0, {}, true, {}, {aim, "RO set at 90.0000 "}},
      {"TRIMBLE 3600 Series", 0, {}, true, {"WG,21=90.0000  "}, {aim}},
      {"NIKON", 0, {"?"}, true, {BuildNikonAngleCommand(90.0)}, {aim, kAngleSetNoReplyMessage}},
      {"LEICA 1200 Series", 0, {}, true, {"%R1Q,17017:5", "%R1Q,2113:1.570796"}, {aim}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Use(c.type);
    // Set in every round because Use leaves the flag alone. Writing it directly avoids the b and a
    // commands of TurnOn3DDisto, which would otherwise appear in device.sent.
    station.SetDistoFlag(c.distoFlag);
    for (const std::string& reply : c.replies) device.Then(reply);
    ScriptedPrompts prompts;
    for (const std::string& text : c.messages) prompts.Expect(text);
    EXPECT_EQ(station.OrientAfterTwoPointResection(90.0), c.result);
    EXPECT_EQ(device.sent, c.sent);
  }
}

}  // namespace
