// The station resection: two known stations sighted from anywhere give the instrument's position,
// which becomes the new set-up station after the two-point box; bad geometry and cancelled boxes
// leave the stations as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedStationDevice.h"
#include "ScriptedStationDialogs.h"
#include "StationFixture.h"
#include "instruments/StationResectionForm.h"
#include "instruments/TotalStation.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Text.h"

namespace {

ManualReading Sight(double hz, double v, double distance) {
  ManualReading r;
  r.horizontal = hz;
  r.vertical = v;
  r.distance = distance;
  return r;
}
const ManualReading kSendError = Sight(0.0, 90.0, -1.0);

class StationResectionFormTest : public StationFixture {
 protected:
  StationResectionFormTest() : form(doc, station, dialogs) {
    // The instrument stands at the origin; station 1 lies due north, station 2 due east.
    AddStation("1", 0.0, 10.0, 2.0);
    AddStation("2", 10.0, 0.0, 2.0);
  }
  void MeasureBoth(ManualReading left, ManualReading right) {
    dialogs.ManualReadings({left, right});
    form.OnMeasureFirst();
    form.OnMeasureSecond();
  }

  StationResectionForm form;
};

TEST_F(StationResectionFormTest, OpensOnTheFirstTwoStationsWithOkDisabled) {
  form.OnInitDialog();
  EXPECT_EQ(form.m_stationNames, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(form.m_left.index, 0);
  EXPECT_EQ(form.m_right.index, 1);
  EXPECT_EQ(form.m_left.y, "10.000  ");
  EXPECT_EQ(form.m_right.x, "10.000  ");
  EXPECT_EQ(form.m_right.targetHeight, "0.000   ");
  EXPECT_FALSE(form.m_bOkEnabled);
}

TEST_F(StationResectionFormTest, OkIsEnabledOnlyOnceBothSidesAreMeasured) {
  form.OnInitDialog();
  dialogs.ManualReadings({Sight(0, 90, 10), kSendError, Sight(90, 90, 10), kSendError});
  form.OnMeasureFirst();
  EXPECT_FALSE(form.m_bOkEnabled);
  prompts.Expect("Error. Check that the\n instrument is connected and switched on");
  form.OnMeasureSecond();
  EXPECT_FALSE(form.m_bOkEnabled);
  EXPECT_EQ(form.m_right.measured, 0);
  form.OnMeasureSecond();
  EXPECT_TRUE(form.m_bOkEnabled);

  // A failed read keeps the sighting taken before it.
  prompts.Expect("Error. Check that the\n instrument is connected and switched on");
  form.OnMeasureFirst();
  EXPECT_EQ(form.m_left.measured, 1);
  EXPECT_DOUBLE_EQ(form.m_left.reading.distance, 10.0);
  EXPECT_TRUE(form.m_bOkEnabled);
}

TEST_F(StationResectionFormTest, WorkedExampleMakesTheNewSetupStation) {
  form.OnInitDialog();
  MeasureBoth(Sight(0, 90, 10), Sight(90, 90, 10));
  form.m_strInstrumentHeight = "1.2";

  TwoPointStationEntry seen;
  dialogs.twoPoint = [&seen](CKOVDoc&, TwoPointStationEntry& e) {
    seen = e;
    e.atName = "10";
    e.roName = "99";  // ignored: the right station stays the reference
    e.z = "1.5";
    e.instrumentHeight = "1.6";
    return true;
  };
  prompts.ExpectAny();
  prompts.Expect("Aim instrument at station 2. Press OK or <Enter> to measure");
  prompts.Expect("RO set at 90.0000 ");
  ASSERT_TRUE(form.OnOK());

  const std::string& report = prompts.shown.at(0);
  EXPECT_EQ(
      report.rfind("Current Distance = 14.142  \nCalculated Distance = 14.142  \n\nPosition\n\nFrom Station 1:\n", 0),
      0u)
      << report;
  EXPECT_NE(report.find("\n\nFrom Station 2:\n"), std::string::npos);
  EXPECT_NE(report.find("\n\nMean:\nX:"), std::string::npos);
  EXPECT_NE(report.find("Z:0.800   "), std::string::npos);

  EXPECT_EQ(seen.caption, "Resection - Station Setup");
  EXPECT_EQ(seen.atName, "3");
  EXPECT_EQ(seen.roName, "2");
  EXPECT_EQ(seen.x.size(), 9u);
  EXPECT_NEAR(CStringToDouble(seen.x), 0.0, 1e-9);
  EXPECT_NEAR(CStringToDouble(seen.y), 0.0, 1e-9);
  EXPECT_EQ(seen.z, "0.800   ");
  EXPECT_EQ(seen.instrumentHeight, "1.200   ");

  ASSERT_EQ(doc.m_stations.GetSize(), 3);
  const CStation* made = doc.m_stations.GetLast();
  EXPECT_EQ(made->m_strName, "10");
  EXPECT_NEAR(made->m_position.x, 0.0, 1e-9);
  EXPECT_NEAR(made->m_position.y, 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(made->m_position.z, 1.5);
  EXPECT_DOUBLE_EQ(made->m_dHeight, 1.6);
  EXPECT_EQ(doc.m_strSetupStation, "10");
  EXPECT_EQ(doc.m_strReferenceStation, "2");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(form.m_bStationsChanged, 1);
}

// The left station seen to the right of the right one (the circle turns more than half a turn
// from left to right), with an obtuse angle at the left station: the station stands where it was
// set up, and the target height typed for the reference station is the one measured with after.
TEST_F(StationResectionFormTest, LeftStationToTheRightOfTheRightOnePlacesTheStationWhereItStands) {
  const double kDeg = 180.0 / 3.141592653589793;
  // The instrument at (-2, 14): station 1 at (0, 10), station 2 at (10, 0).
  const ManualReading toLeft = Sight(std::atan2(2.0, -4.0) * kDeg, 90, std::sqrt(20.0));
  const ManualReading toRight = Sight(std::atan2(12.0, -14.0) * kDeg, 90, std::sqrt(340.0));
  form.OnInitDialog();
  MeasureBoth(toLeft, toRight);
  form.m_strInstrumentHeight = "0";
  form.m_right.targetHeight = "1.3";
  dialogs.twoPoint = [](CKOVDoc&, TwoPointStationEntry&) { return true; };
  prompts.ExpectAny().ExpectAny().ExpectAny();
  ASSERT_TRUE(form.OnOK());
  const CStation* made = doc.m_stations.GetLast();
  EXPECT_NEAR(made->m_position.x, -2.0, 1e-6);
  EXPECT_NEAR(made->m_position.y, 14.0, 1e-6);
  EXPECT_DOUBLE_EQ(doc.m_dTargetHeight, 1.3);

  // A level sight of 5 m due north from the new station: its height is the station's less the
  // target height typed in the resection.
  dialogs.ManualReadings({Sight(0, 90, 5)});
  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(station.MeasurePoint(x, y, z, 1));
  EXPECT_NEAR(y, 19.0, 1e-6);
  EXPECT_NEAR(z, made->m_position.z - 1.3, 1e-9);
}

// Sights that put the instrument at two places a metre and more apart are refused, with both
// positions shown; nothing is made and the dialog stays open.
TEST_F(StationResectionFormTest, SightsThatDisagreeAreRefusedWithBothPositions) {
  form.OnInitDialog();
  MeasureBoth(Sight(0, 90, 12), Sight(90, 90, 12));
  dialogs.twoPoint = [](CKOVDoc&, TwoPointStationEntry&) {
    ADD_FAILURE() << "no station box after a refusal";
    return false;
  };
  prompts.ExpectAny();
  EXPECT_FALSE(form.OnOK());
  ASSERT_EQ(prompts.shown.size(), 1u);
  const std::string& message = prompts.shown[0];
  EXPECT_EQ(message.rfind("The two sights do not agree: they put the instrument 2.828 m apart.", 0), 0u) << message;
  EXPECT_NE(message.find("Position from Station 1 = 0.000  x  -2.000  y"), std::string::npos) << message;
  EXPECT_NE(message.find("Position from Station 2 = -2.000  x  0.000  y"), std::string::npos) << message;
  EXPECT_EQ(doc.m_stations.GetSize(), 2);
  EXPECT_EQ(doc.m_strSetupStation, "NULL");
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(StationResectionFormTest, RefusalsLeaveTheStationsAndKeepTheDialogOpen) {
  struct Case {
    const char* what;
    int rightIndex;
    ManualReading left, right;
    const char* message;
    int changed;
  };
  const char* const inconsistent =
      "The measurements do not fit the two stations: no position can be computed.\n"
      "Check the stations chosen and measure them again.";
  const std::vector<Case> cases = {
      Case{"same station on both sides", 0, Sight(0, 90, 10), Sight(90, 90, 10),
           "The two points you selected were the same - cannot continue", 1},
      // Both sights along one line at one length: the calculated distance is 0.
      Case{"zero calculated distance", 1, Sight(30, 90, 10), Sight(30, 90, 10), inconsistent, 0},
      // Sights straight up: no horizontal distance to either station.
      Case{"sights straight up", 1, Sight(0, 0, 10), Sight(90, 0, 10), inconsistent, 0},
  };
  std::vector<ManualReading> readings;
  for (const Case& c : cases) {
    readings.push_back(c.left);
    readings.push_back(c.right);
  }
  dialogs.ManualReadings(readings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StationResectionForm f(doc, station, dialogs);
    f.OnInitDialog();
    f.OnSelchangeSecondStation(c.rightIndex);
    f.OnMeasureFirst();
    f.OnMeasureSecond();
    prompts.Expect(c.message);
    EXPECT_FALSE(f.OnOK());
    EXPECT_EQ(f.m_bStationsChanged, c.changed);
    EXPECT_EQ(doc.m_stations.GetSize(), 2);
    EXPECT_EQ(doc.m_strSetupStation, "NULL");
    EXPECT_FALSE(doc.IsModified());
  }
}

TEST_F(StationResectionFormTest, CancelledTwoPointBoxCreatesNothingAndOkMayBePressedAgain) {
  form.OnInitDialog();
  MeasureBoth(Sight(0, 90, 10), Sight(90, 90, 10));
  int boxes = 0;
  dialogs.twoPoint = [&boxes](CKOVDoc&, TwoPointStationEntry&) { return ++boxes > 1; };
  prompts.ExpectAny();
  EXPECT_FALSE(form.OnOK());
  EXPECT_EQ(form.m_bStationsChanged, 1);
  EXPECT_EQ(doc.m_stations.GetSize(), 2);
  EXPECT_EQ(doc.m_strSetupStation, "NULL");
  EXPECT_FALSE(doc.IsModified());

  prompts.ExpectAny().ExpectAny().ExpectAny();
  EXPECT_TRUE(form.OnOK());
  EXPECT_EQ(doc.m_stations.GetSize(), 3);
  EXPECT_EQ(doc.m_strSetupStation, "3");
}

TEST_F(StationResectionFormTest, ChangingTheStationKeepsTheSighting) {
  AddStation("5", 0.0, -10.0, 0.0);
  form.OnInitDialog();
  MeasureBoth(Sight(0, 90, 10), Sight(90, 90, 10));
  form.OnSelchangeSecondStation(2);
  EXPECT_EQ(form.m_right.y, "-10.000 ");
  EXPECT_EQ(form.m_right.measured, 1);
  EXPECT_TRUE(form.m_bOkEnabled);
}

}  // namespace
