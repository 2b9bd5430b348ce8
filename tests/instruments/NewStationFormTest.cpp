// The new-station box: the first station typed in, a station by one measurement, naming, and the
// traverse observation averaged over rounds on both faces.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedStationDevice.h"
#include "ScriptedStationDialogs.h"
#include "StationFixture.h"
#include "instruments/NewStationForm.h"
#include "instruments/TotalStation.h"
#include "model/KOVDoc.h"
#include "model/Station.h"

namespace {

// Three angle forms meet in these tests: scripted readings are decimal degrees, the form's numeric
// fields are radians, and its text fields show degrees, minutes and seconds as D.MMSS. So 100
// degrees less four seconds, 99.99889, is expected as "99.5956".
constexpr double kPi = 3.141592653589793;
constexpr double kRad = kPi / 180.0;
constexpr double kFourSeconds = 4.0 / 3600.0;

// A traverse test places two stations, queues the prompts and the four readings of a round, then
// calls the form's handlers directly and checks its public fields. Prompts and readings have to be
// queued before OnBeginTraverse, which consumes both in one call.
class NewStationFormTest : public StationFixture {
 protected:
  // Station 1 at the origin (instrument 1.5 over it), oriented on station 2 due east.
  void SetUpOnTwoStations() {
    AddStation("1", 0.0, 0.0, 10.0, 1.5);
    AddStation("2", 50.0, 0.0, 10.0, 1.5);
    doc.m_strSetupStation = "1";
    doc.m_strReferenceStation = "2";
  }
  // The four readings of one observation: RO face left, NEW face left, NEW face right, RO face
  // right (decimal degrees, as the box gives them back; metres).
  void Observation(double roLeft, double newLeft, double vLeft, double dLeft, double newRight, double vRight,
                   double dRight, double roRight) {
    // The third value is 0 for a sight on the RO, which gives a direction only, and 1 for a sight
    // on the new point, which also gives a vertical angle and a distance.
    dialogs.ManualReadings({{1, 1, 0, roLeft, 0.0, 0.0},
                            {1, 1, 1, newLeft, vLeft, dLeft},
                            {1, 1, 1, newRight, vRight, dRight},
                            {1, 1, 0, roRight, 0.0, 0.0}});
  }
  // Four prompts match the four readings: the transit prompt stands before the second sight on the
  // new point, so kSightNewMessage comes only once.
  void ExpectObservationPrompts() {
    prompts.Expect(kSightRoMessage).Expect(kSightNewMessage).Expect(kTransitMessage).Expect(kSightRoMessage);
  }
};

TEST_F(NewStationFormTest, FirstStationIsTypedIn) {
  NewStationForm form(doc, station, dialogs, "New Station");
  form.OnInitDialog();
  EXPECT_EQ(form.m_strName, "1");
  EXPECT_EQ(form.m_strHeightLabel, "&Instrument Height");
  // With no station in the document there is nothing to measure from, so typing the coordinates is
  // the only way left open.
  EXPECT_FALSE(form.m_bSingleMeasureEnabled);
  EXPECT_FALSE(form.m_bBeginTraverseEnabled);
  EXPECT_TRUE(form.m_bSetStationEnabled);
  form.m_strX = "100.5";
  form.m_strY = "200";
  // Text that is no number is taken as zero, not refused: the station is still made, with z at
  // 0.0.
  form.m_strZ = "abc";
  form.m_strHeight = "1.62";
  form.OnSetStation();
  ASSERT_EQ(doc.m_stations.GetSize(), 1);
  const CStation* made = doc.m_stations.GetAt(0);
  EXPECT_EQ(made->m_strName, "1");
  EXPECT_DOUBLE_EQ(made->m_position.x, 100.5);
  EXPECT_DOUBLE_EQ(made->m_position.y, 200.0);
  EXPECT_DOUBLE_EQ(made->m_position.z, 0.0);
  EXPECT_DOUBLE_EQ(made->m_dHeight, 1.62);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(NewStationFormTest, SingleMeasureFromTheOnlyStation) {
  AddStation("7", 100.0, 200.0, 10.0, 1.5);
  doc.m_strSetupStation = "7";
  NewStationForm form(doc, station, dialogs, "New Station");
  form.OnInitDialog();
  // The proposal follows the existing name "7"; it is not the count of stations plus one, which
  // would give "2".
  EXPECT_EQ(form.m_strName, "8");
  EXPECT_EQ(form.m_strHeightLabel, "&Target Ht");
  EXPECT_TRUE(form.m_bSingleMeasureEnabled);
  // A traverse also needs a reference station to turn the angle from, and here only the setup
  // station is set.
  EXPECT_FALSE(form.m_bBeginTraverseEnabled);
  form.m_strHeight = "1.3";
  // With no reference station the horizontal reading serves as the bearing. Bearing 90 at zenith
  // angle 90 over 20 m gives x = 100 + 20 and y = 200; z = 10 + 1.5 (instrument) - 1.3 (target) =
  // 10.2.
  dialogs.ManualReadings({{1, 1, 1, 90.0, 90.0, 20.0}});
  form.OnSingleMeasure();
  EXPECT_DOUBLE_EQ(doc.m_dTargetHeight, 1.3);
  // Results are padded with blanks to a fixed width, and the comparison includes them.
  EXPECT_EQ(form.m_strX, "120.00000 ");
  EXPECT_EQ(form.m_strY, "200.00000 ");
  EXPECT_EQ(form.m_strZ, "10.20000  ");

  // A cancelled reading leaves the fields.
  dialogs.ManualReadings({{0, 0, 0, 0.0, 0.0, -1.0}});
  form.OnSingleMeasure();
  EXPECT_EQ(form.m_strX, "120.00000 ");
}

TEST_F(NewStationFormTest, NameMustBeFreeAndCancelProposesTheNextNumber) {
  SetUpOnTwoStations();
  NewStationForm form(doc, station, dialogs, "New Station");
  form.OnInitDialog();
  EXPECT_EQ(form.m_strStnRo, "2");
  EXPECT_EQ(form.m_strStnNew, "3");

  std::vector<std::string> asked;
  // One answer per expected question: "2" is taken and brings the message, "N1" is free. A third
  // question would index past the end of this vector.
  std::vector<std::string> answers{"2", "N1"};
  dialogs.name = [&](std::string& name) {
    asked.push_back(name);
    name = answers[asked.size() - 1];
    return true;
  };
  prompts.Expect(kStationNameUsedMessage);
  form.OnSetfocusName();
  // The second question starts from the refused name, not from the proposal "3".
  EXPECT_EQ(asked, (std::vector<std::string>{"3", "2"}));
  EXPECT_EQ(form.m_strName, "N1");
  EXPECT_EQ(form.m_strStnNew, "N1");

  // The callback changes the name and then reports a cancel, which shows that the edited text is
  // dropped, and that the earlier "N1" gives way to the proposal too.
  dialogs.name = [](std::string& name) {
    name = "ignored";
    return false;
  };
  form.OnSetfocusName();
  EXPECT_EQ(form.m_strName, "3");
}

TEST_F(NewStationFormTest, TraverseAveragesRoundsAcrossTheSeam) {
  SetUpOnTwoStations();
  NewStationForm form(doc, station, dialogs, "New Station");
  form.OnInitDialog();
  EXPECT_TRUE(form.m_bBeginTraverseEnabled);
  // Bearings run clockwise from north (+y), so a reference due east lies at a quarter turn.
  EXPECT_DOUBLE_EQ(form.m_dReferenceBearing, kPi / 2);
  form.m_strHeight = "1.5";

  // Round 1 turns 4 seconds short of a full turn; its NEW readings are smaller than its RO ones.
  ExpectObservationPrompts();
  Observation(100.0, 100.0 - kFourSeconds, 90.0, 20.0, 280.0 - kFourSeconds, 270.0, 20.2, 280.0);
  form.OnBeginTraverse();
  EXPECT_EQ(form.m_strFaceLeftRo, "100.0000");
  EXPECT_EQ(form.m_strFaceLeftNew, "99.5956 ");
  EXPECT_EQ(form.m_strFaceRightNew, "279.5956");
  EXPECT_EQ(form.m_strFaceRightRo, "280.0000");
  // NEW minus RO is -4 seconds on both faces; brought into the range of a full turn it reads 359
  // degrees 59 minutes 56 seconds.
  EXPECT_EQ(form.m_strAngleFaceLeft, "359.5956");
  EXPECT_EQ(form.m_strAngleFaceRight, "359.5956");
  EXPECT_EQ(form.m_strMeanSd, "20.100   ");
  EXPECT_TRUE(form.m_bAddEnabled);
  EXPECT_TRUE(form.m_bDiscardEnabled);
  // While an observation waits to be added or discarded, neither a new round nor the station
  // itself can be started; OnAddRound and OnDiscardRound open both ways again.
  EXPECT_FALSE(form.m_bBeginTraverseEnabled);
  EXPECT_FALSE(form.m_bSetStationEnabled);
  form.OnAddRound();
  EXPECT_EQ(form.m_nReadings, 1);
  EXPECT_FALSE(form.m_bAddEnabled);
  EXPECT_TRUE(form.m_bBeginTraverseEnabled);
  EXPECT_TRUE(form.m_bSetStationEnabled);

  // Round 2 is discarded: it leaves no trace.
  ExpectObservationPrompts();
  // The 45 degree angle and 99 m distances are far from the other rounds, so a leak would show:
  // the mean distance would be about 46.4 instead of 20.075.
  Observation(0.0, 45.0, 90.0, 99.0, 225.0, 270.0, 99.0, 180.0);
  form.OnBeginTraverse();
  form.OnDiscardRound();
  EXPECT_EQ(form.m_nReadings, 1);
  EXPECT_TRUE(form.m_bBeginTraverseEnabled);
  EXPECT_FALSE(form.m_bAddEnabled);

  // Round 3 turns 4 seconds past zero. Both rounds sight the RO direction itself: a plain mean
  // of 359.9989 and 0.0011 would point the opposite way.
  ExpectObservationPrompts();
  Observation(0.0, kFourSeconds, 90.0, 20.0, 180.0 + kFourSeconds, 270.0, 20.1, 180.0);
  form.OnBeginTraverse();
  EXPECT_EQ(form.m_strMeanSd, "20.050   ");
  form.OnAddRound();
  EXPECT_EQ(form.m_nReadings, 2);
  // After adding, the field changes from the round's own mean to the mean over rounds: (20.1 +
  // 20.05) / 2 = 20.075.
  EXPECT_EQ(form.m_strMeanSd, "20.075   ");
  // The angles -4 and +4 seconds average to zero, so the bearing stays the reference's 90 degrees
  // and the whole distance falls on x. A mean angle of 180 would give -20.075.
  EXPECT_NEAR(std::stod(form.m_strX), 20.075, 1e-5);
  EXPECT_NEAR(std::stod(form.m_strY), 0.0, 1e-5);
  EXPECT_NEAR(std::stod(form.m_strZ), 10.0, 1e-5);
  EXPECT_EQ(form.m_strZDiff, "0.000   ");

  form.OnSetStation();
  ASSERT_EQ(doc.m_stations.GetSize(), 3);
  EXPECT_EQ(doc.m_stations.GetLast()->m_strName, "3");
  EXPECT_DOUBLE_EQ(doc.m_stations.GetLast()->m_dHeight, 1.5);
  EXPECT_TRUE(doc.IsModified());
  // Making the station empties the gathered rounds, so they can't enter the next station's mean.
  EXPECT_TRUE(form.m_rounds.distances.empty());
}

TEST_F(NewStationFormTest, BothFacesGiveOneVerticalAngle) {
  SetUpOnTwoStations();
  NewStationForm form(doc, station, dialogs, "New Station");
  form.OnInitDialog();
  // A zero target height leaves the full instrument height in the result: 10 + 1.5 = 11.5 before
  // the slope is added.
  form.m_strHeight = "0";
  // Face left zenith 1.5 rad, face right 2pi - 1.5: both say 1.5 rad.
  const double vLeft = 1.5 / kRad;
  // In degrees, about 274.06 against 85.94 on face left. Averaging the two raw values would give
  // 180, straight down, so face right has to be folded back first.
  const double vRight = 360.0 - vLeft;
  // The fields are filled directly in radians, in place of OnBeginTraverse, so no prompts or
  // readings are queued.
  form.m_dFaceLeftAngle = 0.0;
  form.m_dFaceRightAngle = 0.0;
  form.m_dFaceLeftVertical = 1.5;
  form.m_dFaceRightVertical = vRight * kRad;
  form.m_dFaceLeftDistance = 10.0;
  form.m_dFaceRightDistance = 10.0;
  form.OnAddRound();
  // Bearing 90 (the RO's): east, height cos(1.5) * 10 over the instrument.
  EXPECT_NEAR(std::stod(form.m_strX), std::sin(1.5) * 10.0, 1e-5);
  EXPECT_NEAR(std::stod(form.m_strZ), 11.5 + std::cos(1.5) * 10.0, 1e-5);
}

TEST_F(NewStationFormTest, UnusableObservationIsRefused) {
  SetUpOnTwoStations();
  NewStationForm form(doc, station, dialogs, "New Station");
  form.OnInitDialog();
  // An observation whose distances are zero.
  form.m_dFaceLeftVertical = kPi / 2;
  form.m_dFaceRightVertical = 3 * kPi / 2;
  // Puts the buttons in the state a finished observation leaves, since OnBeginTraverse is not run
  // here.
  form.m_bAddEnabled = form.m_bDiscardEnabled = true;
  prompts.Expect(kObservationUnusableMessage);
  form.OnAddRound();
  EXPECT_EQ(form.m_nReadings, 0);
  EXPECT_TRUE(form.m_rounds.distances.empty());
  EXPECT_EQ(form.m_strX, "0.000");
  // A refusal keeps the observation pending, so the user can still discard it.
  EXPECT_TRUE(form.m_bDiscardEnabled);
}

TEST_F(NewStationFormTest, FailedReadingStopsTheObservation) {
  SetUpOnTwoStations();
  NewStationForm form(doc, station, dialogs, "New Station");
  form.OnInitDialog();
  // Only two of the four prompts are due: the second reading comes back with distance -1, and the
  // observation ends before the transit.
  prompts.Expect(kSightRoMessage).Expect(kSightNewMessage);
  dialogs.ManualReadings({{1, 1, 0, 10.0, 0.0, 0.0}, {1, 1, 1, 0.0, 0.0, -1.0}});
  form.OnBeginTraverse();
  EXPECT_EQ(form.m_strFaceLeftRo, "10.0000 ");
  // The buttons return to their starting state, so the round can be begun again, while the RO
  // reading already taken stays on display.
  EXPECT_TRUE(form.m_bBeginTraverseEnabled);
  EXPECT_TRUE(form.m_bSetStationEnabled);
  EXPECT_FALSE(form.m_bAddEnabled);
}

}  // namespace
