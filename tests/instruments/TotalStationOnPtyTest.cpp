// The Leica exchanges end to end: the total-station device made from the stored settings, its
// serial port opened on a pseudo-terminal, and a simulated instrument answering on the other side.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MeterLine.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "TotalStationSim.h"
#include "instruments/DeviceConnect.h"
#include "instruments/LeicaProtocols.h"
#include "instruments/TotalStationLink.h"
#include "platform/gui/Settings.h"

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

// GET/I asks for the values the instrument holds and GET/M makes it measure first. The tests
// compare whole command strings, so the order of the words matters as well.
const std::string kGsiRead = "GET/I/WI31/WI21/WI22";
const std::string kGsiMeasure = "GET/M/WI31/WI21/WI22";

class TotalStationOnPty : public ::testing::Test {
 protected:
  // Connect writes instrument settings, so each test gets a configuration folder of its own.
  void SetUp() override { Settings::UseFolder(QString::fromStdString(temp.Path("config"))); }
  // Order matters: the link is built on a reference to the device, so it goes first, and the
  // device goes before the simulator so that the other end of its port still exists. The settings
  // leave the temporary folder before that member is destroyed.
  void TearDown() override {
    link.reset();
    device.reset();
    station.reset();
    Settings::UseFolder({});
  }

  // The instrument of the dialect on a pseudo-terminal, and the program's device for it as the
  // surveyor's settings describe it. The Bluetooth flag keeps the port open and shortens the
  // reads, which keeps the silent cases short.
  void Connect(Dialect dialect, int bluetooth = 0) {
    station = std::make_unique<TotalStationSim>(dialect);
    ASSERT_TRUE(station->Start());
    {
      // This object lives in its own block so that it is synced and gone before the device loads
      // its settings through a second one. The device thus sees what was stored, not what one
      // shared object remembers.
      Settings settings;
      const QString section = "Instrument Settings";
      settings.WriteString(section, "Serial Port", QString::fromStdString(station->SlavePath()));
      settings.WriteString(section, "Baud Rate", "9600");
      settings.WriteString(section, "Parity", "None");
      settings.WriteString(section, "Data Bits", "8");
      settings.WriteInt(section, "BlueTooth", bluetooth);
      // The stored type name has to match the simulator's dialect; a dialect other than the first
      // two is set up as a 3D Disto.
      const char* type = dialect == Dialect::gsi      ? "LEICA-GSI"
                         : dialect == Dialect::geoCom ? "LEICA 1200 Series"
                                                      : "LEICA 3D Disto";
      settings.WriteString(section, "Instrument Type", type);
      settings.Sync();
    }
    Settings settings;
    device = MakeInstrumentDevice(0);
    device->LoadSettings(settings);
    // Confirms that the path made the round trip through the settings before a link is built on
    // the device.
    ASSERT_EQ(device->m_strPortPath, station->SlavePath());
    link = std::make_unique<DeviceTotalStationLink>(*device);
  }

  TempFolder temp;
  ShortWaits waits;
  std::unique_ptr<TotalStationSim> station;
  std::unique_ptr<IDeviceConnnect> device;
  std::unique_ptr<DeviceTotalStationLink> link;
  // The start value -1 lets a test see whether a failed read has written to its outputs.
  double hz = -1, v = -1, d = -1;
};

// ---- GSI ----

TEST_F(TotalStationOnPty, GsiPointReadsTheStoredMeasurementInEitherAngleUnit) {
  Connect(Dialect::gsi);
  // Both units run over one connection, so nothing learned about the unit in the first pass may be
  // carried into the second.
  for (const Unit unit : {Unit::decimalDegrees, Unit::degreesMinutesSeconds}) {
    SCOPED_TRACE(unit == Unit::decimalDegrees ? "decimal degrees" : "DMS");
    station->SetAngleUnit(unit);
    station->SetAngles(123.45678, 87.65432);
    station->SetTargetDistance(12.345);
    station->SetDistanceStored(true);
    station->ClearCommands();
    ASSERT_EQ(ReadGsiPoint(*link, hz, v, d), 1);
    // The tolerance is one step of the angle words. In degrees, minutes and seconds 123.45678 is
    // 123 27 24.408, which a word with tenths of a second can hold only as 24.4.
    EXPECT_NEAR(hz, Radians(123.45678), kWordStep);
    EXPECT_NEAR(v, Radians(87.65432), kWordStep);
    EXPECT_DOUBLE_EQ(d, 12.345);
    // No command asks for the angle unit, so the reader has to take it from the reply. The closing
    // SET/160/0 is the acknowledgement.
    EXPECT_EQ(station->Commands(), (std::vector<std::string>{kGsiRead, "SET/160/0"}));
  }
}

TEST_F(TotalStationOnPty, GsiMeasuresFirstWhenNoDistanceIsStored) {
  Connect(Dialect::gsi);
  station->SetAngles(10.5, 95.25);
  station->SetTargetDistance(10.0);
  ASSERT_EQ(ReadGsiPoint(*link, hz, v, d), 1);
  // The stored values are asked for first, and a measurement is triggered once that reply turns
  // out to have no distance.
  EXPECT_EQ(station->Commands(), (std::vector<std::string>{kGsiRead, kGsiMeasure, "SET/160/0"}));
  EXPECT_DOUBLE_EQ(d, 10.0);
  EXPECT_NEAR(hz, Radians(10.5), 1e-9);

  // The plan-point read corrects V for the instrument offset.
  station->SetDistanceStored(false);
  station->ClearCommands();
  ASSERT_EQ(MeasureGsiPoint(*link, 0.1, hz, v, d), GsiMeasureResult::measured);
  EXPECT_EQ(station->Commands(), (std::vector<std::string>{kGsiRead, kGsiMeasure, "SET/160/0"}));
  EXPECT_DOUBLE_EQ(d, 10.0);
  // The offset of 0.1 over a distance of 10.0 gives atan(0.01), about 0.573 degrees, so 95.25 is
  // reported as about 94.677. The distance itself is not corrected.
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
  // A refused SET/160/0 is tried five times, so its row scripts five refusals; the other rows need
  // a single bad reply, because a bad answer to GET/I ends the read.
  const Case cases[] = {
      {"instrument error", "GET/I", "@E139", 1, false, kInstrumentNotConnectedMessage},
      {"busy", "GET/I", "@W100", 1, true, kInstrumentNotConnectedMessage},
      {"garbage", "GET/I", "\x01\x7f#*&\xff~", 1, true, kInstrumentNotConnectedMessage},
      {"word cut short", "GET/I", "31..00+0001", 1, false, kInstrumentNotConnectedMessage},
      {"no acknowledgement", "SET/160/0", "@W427", 5, true, kInstrumentNotConnectedMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts with a valid stored distance, so the failure can come only from the scripted
    // reply.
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
    // This also covers the row without acknowledgement: the values had arrived there, but the
    // outputs are written only after the instrument has accepted the SET.
    EXPECT_EQ(d, -1);  // nothing written on failure
  }
  // Acknowledged at the fifth try: the read stands.
  station->ScriptReply("SET/160/0", "@W427", 4);
  station->ClearCommands();
  EXPECT_EQ(ReadGsiPoint(*link, hz, v, d), 1);
  // Four scripted refusals and the one accepted try make five.
  EXPECT_EQ(station->CountOf("SET/160/0"), 5u);

  // An angle unit the program cannot read (gon).
  station->SetAngleUnit(Unit::gon);
  ScriptedPrompts prompts;
  prompts.Expect(kInstrumentNotReadyMessage);
  EXPECT_EQ(ReadGsiPoint(*link, hz, v, d), 0);
  // The angle read fails on an instrument error without a message.
  station->SetAngleUnit(Unit::decimalDegrees);
  // The prefix matches the angle read but not the point read, whose command begins with
  // GET/I/WI31.
  station->ScriptReply("GET/I/WI21", "@W100");
  EXPECT_EQ(ReadGsiAngles(*link, hz, v), 0);
  // The refusal was scripted for one reply, so the same link reads normally again without being
  // reopened.
  EXPECT_EQ(ReadGsiAngles(*link, hz, v), 1);
}

TEST_F(TotalStationOnPty, ASilentInstrumentFailsWithinTheTimeOuts) {
  Connect(Dialect::gsi, 1);
  station->SetSilent(true);
  {
    ScriptedPrompts prompts;
    prompts.Expect(kInstrumentNotConnectedMessage);
    EXPECT_EQ(MeasureGsiPoint(*link, 0.0, hz, v, d), GsiMeasureResult::failed);
  }
  // Silence is handled differently from a refusal: no measurement is tried, and SET/160/0 goes out
  // once instead of five times.
  EXPECT_EQ(station->Commands(), (std::vector<std::string>{kGsiRead, "SET/160/0"}));
  // The instrument switched on again answers on the same port.
  station->SetSilent(false);
  station->SetTargetDistance(3.0);
  // Same link and device as before, so a time-out must not leave the port unusable or a late reply
  // in the way.
  EXPECT_EQ(MeasureGsiPoint(*link, 0.0, hz, v, d), GsiMeasureResult::measured);
  EXPECT_DOUBLE_EQ(d, 3.0);
}

TEST_F(TotalStationOnPty, AnUnopenablePortFailsWithoutAnExchange) {
  Connect(Dialect::gsi);
  // The link refers to the device and does not keep the path, so a change made after Connect still
  // takes effect when the exchange opens the port.
  device->m_strPortPath = "/nonexistent/ttyKOV";
  ScriptedPrompts prompts;
  // Error 2 is the system's code for a file that does not exist. The result is portError, which
  // callers can tell apart from the failed of a silent instrument.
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
  // In these requests the ending :1 reads the stored values, :2 measures and :5 is the follow-up
  // that closes a successful exchange. With a distance stored, :2 is skipped.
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
  // An unusable answer to the read leads on to a measurement, so the first three rows spoil both
  // replies; spoiling just the first would let the point succeed. In the cut-short row the
  // measurement brings two values after the return code 0, so the third is missing. The last row
  // refuses the follow-up five times, as often as it is tried.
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
    // In the last row the measurement itself worked, so this shows that the angle is held back
    // until the follow-up is accepted.
    EXPECT_EQ(hz, -1);
  }
  station->SetSilent(true);
  station->ClearCommands();
  d = 0;
  EXPECT_EQ(ReadGeoComPoint(*link, hz, v, d), 0);
  // A silent instrument is not asked to measure, unlike one that answers with an error or garbage.
  EXPECT_EQ(station->Commands(), std::vector<std::string>{"%R1Q,17017:1"});
}

// ---- 3D Disto ----

TEST_F(TotalStationOnPty, ThreeDDistoTurnsOnMeasuresAndPoints) {
  Connect(Dialect::disto3d);
  // The caller owns this on/off state and passes it to each call: 0 makes the point read refuse,
  // and TurnOn3DDisto sets it to 1.
  int flag = 0;
  {
    ScriptedPrompts prompts;
    prompts.Expect(kInstrumentNotConnectedMessage);
    EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 0);
    EXPECT_TRUE(station->Commands().empty());  // refused before anything is sent
  }
  TurnOn3DDisto(*link, flag);
  EXPECT_EQ(flag, 1);
  // Checks the simulator as well as the flag, since setting the flag alone would not switch the
  // instrument on.
  EXPECT_TRUE(station->SwitchedOn());

  station->SetAngles(350.0, 95.5);
  station->SetTargetDistance(4.321);
  station->ClearCommands();
  ASSERT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 1);
  EXPECT_NEAR(hz, Radians(350.0), 1e-9);
  EXPECT_NEAR(v, Radians(95.5), 1e-9);
  EXPECT_DOUBLE_EQ(d, 4.321);
  // The 3D Disto read measures straight away: it neither asks for stored values first nor sends
  // SET/160/0 afterwards.
  EXPECT_EQ(station->Commands(), std::vector<std::string>{kGsiMeasure});

  EXPECT_EQ(PointInstrumentAt(*link, flag, 123.4, 95.25), 1);
  // The target goes out in degrees with four decimals, so 95.25 becomes 95.2500. Only the last
  // command is compared because the angle unit is configured before the positioning.
  EXPECT_EQ(station->Commands().back(), "POSIT/A/123.4000/95.2500");
}

TEST_F(TotalStationOnPty, ThreeDDistoFailures) {
  Connect(Dialect::disto3d, 1);
  // Set by hand without TurnOn3DDisto, so the flag and the simulator disagree from the start.
  int flag = 1;
  // Switched off at the instrument though the program thinks it on: no distance, twice.
  station->SetTargetDistance(2.0);
  EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 0);
  EXPECT_EQ(station->CountOf(kGsiMeasure), 2u);

  station->SetSwitchedOn(true);
  station->ScriptReply("GET/M", "@E139");
  // The error is scripted once while the simulator is on and has a distance, so a second try would
  // have succeeded; the result 0 shows that an error reply is not retried.
  EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 0);
  station->ScriptReply("GET/M", "31..00+00000000000020\xff\x01 21.1");
  EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 0);
  {
    ScriptedPrompts prompts;
    prompts.Expect(kAngleUnitRefusedMessage);
    station->ScriptReply("CONF/", "@E12");
    // A refused angle unit stops the call with its own message. In the second call the unit is
    // accepted and the positioning is refused, which gives the other message.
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
  // The flag stayed at 1 through all these failures, so the read works again without switching the
  // instrument on anew.
  EXPECT_EQ(Read3DDistoPoint(*link, flag, hz, v, d), 1);
  EXPECT_DOUBLE_EQ(d, 2.0);
}

}  // namespace
