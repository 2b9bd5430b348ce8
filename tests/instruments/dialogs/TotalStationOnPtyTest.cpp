// The instrument exchanges end to end: the total-station device made from the stored settings,
// its serial port opened on a pseudo-terminal, and a simulated instrument of each dialect
// answering on the other side.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "TotalStationSim.h"
#include "instruments/DeviceConnect.h"
#include "instruments/HorizontalAngleSetting.h"
#include "instruments/LeicaProtocols.h"
#include "instruments/NikonProtocol.h"
#include "instruments/TopconSokkiaProtocols.h"
#include "instruments/TotalStationLink.h"
#include "instruments/TrimbleProtocols.h"
#include "instruments/dialogs/SettingsDeviceStore.h"
#include "platform/gui/Settings.h"
#include "tests/instruments/MeterLine.h"

namespace {

using sim::TotalStationSim;
using Dialect = TotalStationSim::Dialect;
using Unit = TotalStationSim::AngleUnit;

constexpr double kPi = 3.141592653589793;
// A tenth of a second of arc, the finest step of the words.
constexpr double kWordStep = 0.1 / 3600.0 * kPi / 180.0;

double Radians(double degrees) {
  return degrees * kPi / 180.0;
}

const std::string kGsiRead = "GET/I/WI31/WI21/WI22";
const std::string kGsiMeasure = "GET/M/WI31/WI21/WI22";

// The program waits up to half a second after a reply for more of it; the simulated instrument
// writes each reply at once, so a short silence finds every reply whole, and the retries around
// the reads still leave a reply that is slow to start a few hundred milliseconds. A silent
// instrument fails after its retries of such reads.
constexpr int kReplyEndMs = 30;
// A Topcon sends its reading a while after acknowledging "C": later than the program stops
// listening for the acknowledgement (two silences of kReplyEndMs), well within the program's
// wait for the reading.
constexpr int kMeasureDelayMs = 400;
constexpr int kReadingWaitMs = 900;

class TotalStationOnPty : public ::testing::Test {
 protected:
  void SetUp() override { Settings::UseFolder(QString::fromStdString(temp.Path("config"))); }
  void TearDown() override {
    link.reset();
    device.reset();
    station.reset();
    Settings::UseFolder({});
  }

  // The instrument of the dialect on a pseudo-terminal, and the program's device for it as the
  // surveyor's settings describe it (type: the instrument type, the dialect's own when empty).
  // The Bluetooth flag keeps the port open.
  void Connect(Dialect dialect, int bluetooth = 0, std::string type = {}) {
    link.reset();
    device.reset();
    station = std::make_unique<TotalStationSim>(dialect);
    station->SetMeasureDelay(kMeasureDelayMs);
    ASSERT_TRUE(station->Start());
    if (type.empty()) type = TypeOf(dialect);
    {
      Settings settings;
      const QString section = "Instrument Settings";
      settings.WriteString(section, "Serial Port", QString::fromStdString(station->SlavePath()));
      settings.WriteString(section, "Baud Rate", "9600");
      settings.WriteString(section, "Parity", "None");
      settings.WriteString(section, "Data Bits", "8");
      settings.WriteInt(section, "BlueTooth", bluetooth);
      settings.WriteString(section, "Instrument Type", QString::fromStdString(type));
      settings.Sync();
    }
    Settings settings;
    SettingsDeviceStore store(settings);
    device = MakeInstrumentDevice(0);
    device->LoadSettings(store);
    ASSERT_EQ(device->m_strPortPath, station->SlavePath());
    ASSERT_EQ(device->m_strInstrumentType, type);
    link = std::make_unique<DeviceInstrumentReplyLink>(*device);
  }

  static std::string TypeOf(Dialect dialect) {
    switch (dialect) {
      case Dialect::gsi:
        return "LEICA-GSI";
      case Dialect::geoCom:
        return "LEICA 1200 Series";
      case Dialect::disto3d:
        return "LEICA 3D Disto";
      case Dialect::topcon:
        return "TOPCON";
      case Dialect::sokkia:
        return "SOKKIA";
      case Dialect::trimble:
        return "TRIMBLE 5600 Series";
      case Dialect::ts300:
        return "TRIMBLE TS300 Series";
      case Dialect::nikon:
        return "NIKON";
    }
    return {};
  }

  TempFolder temp;
  ShortWaits waits;
  ShortReads reads{kReplyEndMs, kReadingWaitMs};

  std::unique_ptr<TotalStationSim> station;
  std::unique_ptr<IDeviceConnnect> device;
  std::unique_ptr<DeviceInstrumentReplyLink> link;
  double hz = -1, v = -1, d = -1;
};

// ---- GSI ----

TEST_F(TotalStationOnPty, GsiPointReadsTheStoredMeasurementInEitherAngleUnit) {
  Connect(Dialect::gsi);
  for (const Unit unit : {Unit::decimalDegrees, Unit::degreesMinutesSeconds}) {
    SCOPED_TRACE(unit == Unit::decimalDegrees ? "decimal degrees" : "DMS");
    station->SetAngleUnit(unit);
    station->SetAngles(123.45678, 87.65432);
    station->SetTargetDistance(12.345);
    station->SetDistanceStored(true);
    station->ClearCommands();
    ASSERT_EQ(ReadGsiPoint(*link, hz, v, d), 1);
    EXPECT_NEAR(hz, Radians(123.45678), kWordStep);
    EXPECT_NEAR(v, Radians(87.65432), kWordStep);
    EXPECT_DOUBLE_EQ(d, 12.345);
    EXPECT_EQ(station->Commands(), (std::vector<std::string>{kGsiRead, "SET/160/0"}));
  }
}

TEST_F(TotalStationOnPty, GsiMeasuresFirstWhenNoDistanceIsStored) {
  Connect(Dialect::gsi);
  station->SetAngles(10.5, 95.25);
  station->SetTargetDistance(10.0);
  ASSERT_EQ(ReadGsiPoint(*link, hz, v, d), 1);
  EXPECT_EQ(station->Commands(), (std::vector<std::string>{kGsiRead, kGsiMeasure, "SET/160/0"}));
  EXPECT_DOUBLE_EQ(d, 10.0);
  EXPECT_NEAR(hz, Radians(10.5), 1e-9);

  // The plan-point read corrects V for the instrument offset.
  station->SetDistanceStored(false);
  station->ClearCommands();
  ASSERT_EQ(MeasureGsiPoint(*link, 0.1, hz, v, d), GsiMeasureResult::measured);
  EXPECT_EQ(station->Commands(), (std::vector<std::string>{kGsiRead, kGsiMeasure, "SET/160/0"}));
  EXPECT_DOUBLE_EQ(d, 10.0);
  EXPECT_NEAR(v, Radians(95.25) - std::atan(0.01), 1e-9);
}

TEST_F(TotalStationOnPty, GsiErrorRepliesFailWithTheirMessage) {
  Connect(Dialect::gsi, 1);
  struct Case {
    const char* name;
    const char* prefix;  // the command answered by the script
    std::string reply;
    int times;
    bool pointRead;       // ReadGsiPoint, else MeasureGsiPoint
    const char* message;  // null: none
  };
  const Case cases[] = {
      // The measure-point service says so: the plan-point read itself stays silent.
      {"instrument error", "GET/I", "@E139", 1, false, nullptr},
      {"busy", "GET/I", "@W100", 1, true, kInstrumentNotConnectedMessage},
      {"garbage", "GET/I", "\x01\x7f#*&\xff~", 1, true, kInstrumentNotConnectedMessage},
      {"word cut short", "GET/I", "31..00+0001", 1, false, kInstrumentNotConnectedMessage},
      {"no acknowledgement", "SET/160/0", "@W427", 5, true, kInstrumentNotConnectedMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    station->SetTargetDistance(5.0);
    station->SetDistanceStored(true);
    station->ScriptReply(c.prefix, c.reply, c.times);
    ScriptedPrompts prompts;
    if (c.message != nullptr) prompts.Expect(c.message);
    hz = v = d = -1;
    if (c.pointRead) {
      EXPECT_EQ(ReadGsiPoint(*link, hz, v, d), 0);
    } else {
      EXPECT_NE(MeasureGsiPoint(*link, 0.0, hz, v, d), GsiMeasureResult::measured);
    }
    EXPECT_EQ(d, -1);  // nothing written on failure
  }
  // Acknowledged at the fifth try: the read stands.
  station->ScriptReply("SET/160/0", "@W427", 4);
  station->ClearCommands();
  EXPECT_EQ(ReadGsiPoint(*link, hz, v, d), 1);
  EXPECT_EQ(station->CountOf("SET/160/0"), 5u);

  // An angle unit the program cannot read (gon).
  station->SetAngleUnit(Unit::gon);
  ScriptedPrompts prompts;
  prompts.Expect(kInstrumentNotReadyMessage);
  EXPECT_EQ(ReadGsiPoint(*link, hz, v, d), 0);
  // The angle read fails on an instrument error without a message.
  station->SetAngleUnit(Unit::decimalDegrees);
  station->ScriptReply("GET/I/WI21", "@W100");
  EXPECT_EQ(ReadGsiAngles(*link, hz, v), 0);
  EXPECT_EQ(ReadGsiAngles(*link, hz, v), 1);
}

TEST_F(TotalStationOnPty, ASilentInstrumentFailsWithinTheTimeOuts) {
  Connect(Dialect::gsi, 1);
  station->SetSilent(true);
  EXPECT_EQ(MeasureGsiPoint(*link, 0.0, hz, v, d), GsiMeasureResult::failed);
  EXPECT_EQ(station->Commands(), (std::vector<std::string>{kGsiRead, "SET/160/0"}));
  // The instrument switched on again answers on the same port.
  station->SetSilent(false);
  station->SetTargetDistance(3.0);
  EXPECT_EQ(MeasureGsiPoint(*link, 0.0, hz, v, d), GsiMeasureResult::measured);
  EXPECT_DOUBLE_EQ(d, 3.0);
}

TEST_F(TotalStationOnPty, AnUnopenablePortFailsWithoutAnExchange) {
  Connect(Dialect::gsi);
  device->m_strPortPath = "/nonexistent/ttyKOV";
  ScriptedPrompts prompts;
  prompts.Expect("Cannot open port /nonexistent/ttyKOV - Error: 2");
  EXPECT_EQ(MeasureGsiPoint(*link, 0.0, hz, v, d), GsiMeasureResult::portError);
  EXPECT_TRUE(station->Commands().empty());
}

// ---- GeoCOM ----

TEST_F(TotalStationOnPty, GeoComPointReadsOrMeasuresThenAcknowledges) {
  Connect(Dialect::geoCom);
  station->SetAngles(200.0, 80.0);
  station->SetTargetDistance(7.5);
  station->SetDistanceStored(true);
  d = 0;
  ASSERT_EQ(ReadGeoComPoint(*link, hz, v, d), 1);
  EXPECT_NEAR(hz, Radians(200.0), 1e-8);
  EXPECT_NEAR(v, Radians(80.0), 1e-8);
  EXPECT_DOUBLE_EQ(d, 7.5);
  EXPECT_EQ(station->Commands(), (std::vector<std::string>{"%R1Q,17017:1", "%R1Q,17017:5"}));

  station->SetDistanceStored(false);
  station->ClearCommands();
  d = 0;
  ASSERT_EQ(ReadGeoComPoint(*link, hz, v, d), 1);
  EXPECT_DOUBLE_EQ(d, 7.5);
  EXPECT_EQ(station->Commands(), (std::vector<std::string>{"%R1Q,17017:1", "%R1Q,17017:2", "%R1Q,17017:5"}));
}

TEST_F(TotalStationOnPty, GeoComErrorsAndSilence) {
  Connect(Dialect::geoCom, 1);
  station->SetTargetDistance(4.0);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> scripts;  // command prefix, reply
    int times;
    const char* message;
  };
  const Case cases[] = {
      // A return code instead of the values, for the read and for the measurement.
      {"return code", {{"%R1Q,17017:1", "%R1P,0,0:1284"}, {"%R1Q,17017:2", "%R1P,0,0:1285"}}, 1, nullptr},
      {"garbage", {{"%R1Q,17017:1", "\x02#,,$%\x7f"}, {"%R1Q,17017:2", "~~~~"}}, 1, nullptr},
      {"values cut short", {{"%R1Q,17017:1", "%R1P,0,0:0,1.2"}, {"%R1Q,17017:2", "%R1P,0,0:0,1.2,1.5"}}, 1, nullptr},
      {"follow-up refused", {{"%R1Q,17017:5", "%R1P,1,0:"}}, 5, kInstrumentNotConnectedMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    station->SetDistanceStored(false);
    for (const auto& [prefix, reply] : c.scripts) station->ScriptReply(prefix, reply, c.times);
    ScriptedPrompts prompts;
    if (c.message != nullptr) prompts.Expect(c.message);
    hz = -1;
    d = 0;
    EXPECT_EQ(ReadGeoComPoint(*link, hz, v, d), 0);
    EXPECT_EQ(hz, -1);
  }
  station->SetSilent(true);
  station->ClearCommands();
  d = 0;
  EXPECT_EQ(ReadGeoComPoint(*link, hz, v, d), 0);
  EXPECT_EQ(station->Commands(), std::vector<std::string>{"%R1Q,17017:1"});
}

// ---- 3D Disto ----

TEST_F(TotalStationOnPty, ThreeDDistoTurnsOnMeasuresAndPoints) {
  Connect(Dialect::disto3d);
  int flag = 0;
  {
    ScriptedPrompts prompts;
    prompts.Expect(kInstrumentNotConnectedMessage);
    EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 0);
    EXPECT_TRUE(station->Commands().empty());  // refused before anything is sent
  }
  TurnOn3DDisto(*link, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(station->SwitchedOn());

  station->SetAngles(350.0, 95.5);
  station->SetTargetDistance(4.321);
  station->ClearCommands();
  ASSERT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 1);
  EXPECT_NEAR(hz, Radians(350.0), 1e-9);
  EXPECT_NEAR(v, Radians(95.5), 1e-9);
  EXPECT_DOUBLE_EQ(d, 4.321);
  EXPECT_EQ(station->Commands(), std::vector<std::string>{kGsiMeasure});

  EXPECT_EQ(PointInstrumentAt(*link, flag, 123.4, 95.25), 1);
  EXPECT_EQ(station->Commands().back(), "POSIT/A/123.4000/95.2500");
}

TEST_F(TotalStationOnPty, ThreeDDistoFailures) {
  Connect(Dialect::disto3d, 1);
  int flag = 1;
  // Switched off at the instrument though the program thinks it on: no distance, twice.
  station->SetTargetDistance(2.0);
  EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 0);
  EXPECT_EQ(station->CountOf(kGsiMeasure), 2u);

  station->SetSwitchedOn(true);
  station->ScriptReply("GET/M", "@E139");
  EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 0);
  station->ScriptReply("GET/M", "31..00+00000000000020\xff\x01 21.1");
  EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 0);
  {
    ScriptedPrompts prompts;
    prompts.Expect(kAngleUnitRefusedMessage);
    station->ScriptReply("CONF/", "@E12");
    EXPECT_EQ(PointInstrumentAt(*link, flag, 10, 90), 0);
    prompts.Expect(kInstrumentNotReadyMessage);
    station->ScriptReply("POSIT/", "@E13");
    EXPECT_EQ(PointInstrumentAt(*link, flag, 10, 90), 0);
  }
  station->SetSilent(true);
  station->ClearCommands();
  EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 0);
  EXPECT_EQ(PointInstrumentAt(*link, flag, 10, 90), 1);  // silence counts as accepted
  station->SetSilent(false);
  EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 1);
  EXPECT_DOUBLE_EQ(d, 2.0);
}

// ---- Topcon, Sokkia, Trimble, Nikon ----

std::string TopconFrame(const std::string& text) {
  return text + TotalStationSim::BlockCheck(text) + "\x03";
}

std::string NikonRequest(const std::string& text) {
  const std::string frame = TotalStationSim::NikonFrame("CT", text);
  return frame.substr(0, frame.size() - 2);  // as the simulator records it: without CR LF
}

using PointRead = std::function<int(InstrumentReplyLink&, double&, double&, double&)>;
using AngleRead = std::function<int(InstrumentReplyLink&, double&, double&)>;

TEST_F(TotalStationOnPty, EachDialectReadsAPointTheAnglesAndTakesTheAngleSetting) {
  struct Case {
    Dialect dialect;
    const char* type;
    PointRead point;
    AngleRead angles;
    std::vector<std::string> pointCommands;  // what the point read sends
  };
  // A reply's CR LF after a frame that ends with its own CR LF reaches the instrument as an
  // empty line.
  const Case cases[] = {
      {Dialect::topcon,
       "TOPCON",
       ReadTopconPoint,
       ReadTopconAngles,
       {TopconFrame("Z34"), TopconFrame("C"),
        "\x06"
        "006\x03",
        ""}},
      {Dialect::sokkia, "SOKKIA", ReadSokkiaPoint, ReadSokkiaAngles, {"\x11\n"}},
      {Dialect::trimble, "TRIMBLE 5600 Series", ReadTrimblePoint, ReadTrimbleAngles, {"RGN", "TG", "RGN", "RGN"}},
      {Dialect::trimble, "TRIMBLE S6 Series", ReadTrimblePoint, ReadTrimbleAngles, {"RGN", "TG", "RGN", "RGN"}},
      {Dialect::ts300, "TRIMBLE TS300 Series", ReadTs300Point, ReadTs300Angles, {"FMS"}},
      {Dialect::nikon, "NIKON", ReadNikonPoint, ReadNikonAngles, {NikonRequest("$REC"), ""}},
  };
  const double hzDegrees = 123.0 + 45.0 / 60 + 30.0 / 3600;
  const double vDegrees = 87.0 + 30.0 / 60 + 15.0 / 3600;
  const double bearing = 200.0 + 15.0 / 60 + 45.0 / 3600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Connect(c.dialect, 1, c.type);
    station->SetAngles(hzDegrees, vDegrees);
    station->SetTargetDistance(12.345);
    station->SetMeasurePolls(1);  // a Trimble needs one more poll before its distance

    hz = v = d = -1;
    ASSERT_EQ(c.point(*link, hz, v, d), 1);
    EXPECT_NEAR(hz, Radians(hzDegrees), 1e-9);
    EXPECT_NEAR(v, Radians(vDegrees), 1e-9);
    EXPECT_NEAR(d, 12.345, 1e-9);
    station->WaitForCommands(c.pointCommands.size(), 2000);  // the last may be on its way
    EXPECT_EQ(station->Commands(), c.pointCommands);
    station->ClearCommands();

    hz = v = -1;
    ASSERT_EQ(c.angles(*link, hz, v), 1);
    EXPECT_NEAR(hz, Radians(hzDegrees), 1e-9);
    EXPECT_NEAR(v, Radians(vDegrees), 1e-9);

    // The circle set to a bearing reads that bearing from then on (the S6 is set by hand).
    const bool byHand = std::string(c.type) == "TRIMBLE S6 Series";
    ScriptedPrompts prompts;
    if (byHand) prompts.Expect("Set the angle").Expect("Set the angle");
    EXPECT_EQ(SendHorizontalAngle(*link, c.type, bearing, byHand ? "Set the angle" : ""), 1);
    if (byHand) {
      EXPECT_FALSE(station->AngleSet().has_value());
      continue;
    }
    ASSERT_TRUE(station->AngleSet().has_value());
    EXPECT_NEAR(*station->AngleSet(), bearing, 1e-9);
    ASSERT_EQ(c.angles(*link, hz, v), 1);
    EXPECT_NEAR(hz, Radians(bearing), 1e-9);
  }
}

TEST_F(TotalStationOnPty, EachDialectFailsOnSilenceRefusalsAndGarbage) {
  using Action = std::function<int(InstrumentReplyLink&)>;
  struct Case {
    const char* name;
    Dialect dialect;
    std::function<void(TotalStationSim&)> arrange;
    Action act;
    std::vector<std::string> messages;  // in order
  };
  auto point = [](PointRead read) -> Action {
    return [read](InstrumentReplyLink& l) {
      double hz = 0, v = 0, d = 0;
      return read(l, hz, v, d);
    };
  };
  auto angles = [](AngleRead read) -> Action {
    return [read](InstrumentReplyLink& l) {
      double hz = 0, v = 0;
      return read(l, hz, v);
    };
  };
  auto setAngle = [](const char* type) -> Action {
    return [type](InstrumentReplyLink& l) { return SendHorizontalAngle(l, type, 45.0); };
  };
  auto silent = [](TotalStationSim& s) { s.SetSilent(true); };
  auto noTarget = [](TotalStationSim& s) { s.SetTargetDistance(0); };
  const std::string garbage = "\x7f#\xff\x01$~SD\x15";
  const std::string modeUnchecked = kNoReplyCheckModeMessage;
  const std::string readingError = kErrorReadingFromInstrumentMessage;
  const Case cases[] = {
      {"topcon silent", Dialect::topcon, silent, point(ReadTopconPoint), {modeUnchecked, modeUnchecked}},
      {"topcon garbage for C",
       Dialect::topcon,
       [&](TotalStationSim& s) { s.ScriptRawReply("C", garbage + "\r\n"); },
       point(ReadTopconPoint),
       {modeUnchecked}},
      {"topcon no target", Dialect::topcon, noTarget, point(ReadTopconPoint), {kNoDistanceMessage}},
      {"topcon angle set unanswered", Dialect::topcon, silent, setAngle("TOPCON"), {kAngleSetNoReplyMessage}},
      {"sokkia no target (NAK)", Dialect::sokkia, noTarget, point(ReadSokkiaPoint), {readingError}},
      {"sokkia garbage for the data request",
       Dialect::sokkia,
       [&](TotalStationSim& s) { s.ScriptReply(std::string(1, '\0'), garbage + garbage + garbage); },
       angles(ReadSokkiaAngles),
       {readingError}},
      {"sokkia silent", Dialect::sokkia, silent, angles(ReadSokkiaAngles), {readingError}},
      {"sokkia angle set unanswered", Dialect::sokkia, silent, setAngle("SOKKIA"), {kRoRefusedMessage}},
      {"trimble measurement never ends",
       Dialect::trimble,
       [](TotalStationSim& s) { s.SetMeasurePolls(50); },
       point(ReadTrimblePoint),
       {}},
      {"trimble silent", Dialect::trimble, silent, angles(ReadTrimbleAngles), {}},
      {"trimble garbage",
       Dialect::trimble,
       [&](TotalStationSim& s) { s.ScriptReply("RGN", "0 HA=" + garbage); },
       angles(ReadTrimbleAngles),
       {}},
      {"ts300 no target", Dialect::ts300, noTarget, point(ReadTs300Point), {readingError}},
      {"ts300 angle set refused",
       Dialect::ts300,
       [&](TotalStationSim& s) { s.ScriptReply("!KHz", garbage); },
       setAngle("TRIMBLE TS300 Series"),
       {kRoRefusedMessage}},
      {"nikon silent", Dialect::nikon, silent, point(ReadNikonPoint), {}},
      {"nikon garbage",
       Dialect::nikon,
       [&](TotalStationSim& s) { s.ScriptReply("\x01", "SD:" + garbage + "HA:VA:"); },
       angles(ReadNikonAngles),
       {}},
      {"nikon angle set refused",
       Dialect::nikon,
       [](TotalStationSim& s) { s.ScriptReply("\x01", "\x01TC\x15=\x04"); },
       setAngle("NIKON"),
       {kAngleSetNoReplyMessage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(c.dialect, 1);
    station->SetAngles(10, 90);
    station->SetTargetDistance(5.0);
    c.arrange(*station);
    ScriptedPrompts prompts;
    for (const std::string& message : c.messages) prompts.Expect(message);
    EXPECT_EQ(c.act(*link), 0);
    EXPECT_FALSE(station->AngleSet().has_value());
    // A Trimble whose measurement never ends is polled ten times after the first ask.
    if (std::string(c.name) == "trimble measurement never ends") {
      EXPECT_EQ(station->CountOf("RGN"), 11u);
      EXPECT_EQ(station->CountOf("TG"), 1u);
    }
  }
}

}  // namespace
