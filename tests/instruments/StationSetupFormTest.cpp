// The station set-up box: which buttons work for how many stations, creating the first stations,
// orienting the instrument on the RO station (with the S6 read-back) and checking the orientation.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedStationDevice.h"
#include "ScriptedStationDialogs.h"
#include "StationFixture.h"
#include "instruments/StationSetupForm.h"
#include "instruments/TotalStation.h"
#include "model/KOVDoc.h"
#include "model/Station.h"

namespace {

// Runs the set-up dialog through its handlers, with scripted boxes, prompts and instrument replies
// standing in for the surveyor and the hardware. Stations are added before OnInitDialog, which
// fills the lists and sets the buttons from what the document then holds. A handler is called
// next, and its effects are read from the form's fields, the document's set-up and reference names
// and the station heights. Some tests open a second form on the same document, which starts from
// what the first one left. kRad converts degrees for placing a station at a very small bearing.
constexpr double kRad = 3.141592653589793 / 180.0;

class StationSetupFormTest : public StationFixture {
 protected:
  // The scripted new-station box appends the station it is given.
  void NewStationAppends(const std::string& name, double x, double y, std::string* caption = nullptr) {
    // Name and coordinates are captured by copy because the callback runs after this helper has
    // returned. The caption is captured as a pointer, so the caller's string must live until the
    // form has called the box.
    dialogs.newStation = [this, name, x, y, caption](CKOVDoc& d, const std::string& c) {
      if (caption != nullptr) *caption = c;
      // The box adds the station to the document itself and returns true for OK; the form has to
      // find the new station there.
      d.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(x, y, 0.0), name, 0.0));
      return true;
    };
  }
  double HeightOf(const std::string& name) const {
    // FindByName gives -1 for an unknown name, so ask only for stations that the test has added.
    return doc.m_stations.GetAt(doc.m_stations.FindByName(name))->m_dHeight;
  }
};

TEST_F(StationSetupFormTest, ButtonsFollowTheNumberOfStations) {
  struct Case {
    int stations;
    bool newStation, newStationRo, roVisible, setRo;
    const char* newStationText;
  };
  // With no station only New Station works, and with one only the RO button does. With more, the
  // RO button is hidden, the text changes to "&New Fwd Station" and setting and checking the RO
  // become possible.
  for (const Case& c :
       {Case{0, true, false, true, false, "&New Station"}, Case{1, false, true, true, false, "&New Station"},
        Case{3, true, true, false, true, "&New Fwd Station"}}) {
    SCOPED_TRACE(c.stations);
    // The document outlives each round; without clearing it the last case would open on 1 + 3 = 4
    // stations.
    doc.ClearStations();
    for (int i = 0; i < c.stations; ++i) AddStation(std::to_string(i + 1), i * 10.0, 0.0);
    StationSetupForm form(doc, station, dialogs);
    form.OnInitDialog();
    EXPECT_EQ(form.m_bNewStationEnabled, c.newStation);
    EXPECT_EQ(form.m_bNewStationRoEnabled, c.newStationRo);
    EXPECT_EQ(form.m_bNewStationRoVisible, c.roVisible);
    EXPECT_EQ(form.m_bSetRoEnabled, c.setRo);
    EXPECT_EQ(form.m_bCheckRoEnabled, c.setRo);
    EXPECT_EQ(form.m_strNewStationText, c.newStationText);
    EXPECT_EQ(form.m_stationNames.size(), static_cast<std::size_t>(c.stations));
  }
}

TEST_F(StationSetupFormTest, OpensOnTheDocumentStationsOrTheFirstOne) {
  // The three heights differ, so the height shown also tells which station was picked.
  AddStation("A", 1.5, 2.25, 3.0, 1.6);
  AddStation("B", 10.0, 20.0, 0.0, 1.2);
  AddStation("C", 30.0, 40.0, 0.0, 0.3);
  {
    // A new document names no stations: both lists open on the first.
    StationSetupForm form(doc, station, dialogs);
    form.OnInitDialog();
    EXPECT_EQ(form.m_nATIndex, 0);
    EXPECT_EQ(form.m_nROIndex, 0);
    EXPECT_EQ(form.m_strATX, "1.500   ");
    EXPECT_EQ(form.m_strATY, "2.250   ");
    // Instrument and target height are both loaded from the height stored with the chosen station.
    // Both lists stand on A here, hence 1.6 twice.
    EXPECT_DOUBLE_EQ(form.m_dInstrumentHeight, 1.6);
    EXPECT_DOUBLE_EQ(form.m_dTargetHeight, 1.6);
  }
  doc.m_strSetupStation = "C";
  doc.m_strReferenceStation = "B";
  StationSetupForm form(doc, station, dialogs);
  form.OnInitDialog();
  EXPECT_EQ(form.m_nATIndex, 2);
  EXPECT_EQ(form.m_nROIndex, 1);
  EXPECT_EQ(form.m_strROX, "10.000  ");
  EXPECT_DOUBLE_EQ(form.m_dInstrumentHeight, 0.3);
  EXPECT_DOUBLE_EQ(form.m_dTargetHeight, 1.2);

  // Choosing another entry shows it but names nothing in the document; OK stores the heights
  // by the chosen entries, the first station included.
  form.m_nROIndex = 0;
  // Setting the index plays the part of the user's choice; the handler then reloads the
  // coordinates and the target height from A.
  form.OnSelchangeRoStation();
  EXPECT_EQ(form.m_strROZ, "3.000   ");
  EXPECT_DOUBLE_EQ(form.m_dTargetHeight, 1.6);
  EXPECT_EQ(doc.m_strReferenceStation, "B");
  form.m_dTargetHeight = 2.0;
  form.m_dInstrumentHeight = 1.45;
  // The target height goes to the RO entry A and the instrument height to the AT entry C, although
  // the document still names B as its reference.
  form.OnOK();
  EXPECT_DOUBLE_EQ(HeightOf("A"), 2.0);
  EXPECT_DOUBLE_EQ(HeightOf("C"), 1.45);
}

TEST_F(StationSetupFormTest, FirstNewStationBecomesTheSetupStation) {
  std::string caption;
  NewStationAppends("1", 5.0, 6.0, &caption);
  StationSetupForm form(doc, station, dialogs);
  form.OnInitDialog();
  form.OnNewStation();
  EXPECT_EQ(caption, "New Station");
  // The form names the new station in the document by itself. Both lists land on the only entry,
  // and the buttons move to their one-station state.
  EXPECT_EQ(doc.m_strSetupStation, "1");
  EXPECT_EQ(form.m_stationNames, std::vector<std::string>{"1"});
  EXPECT_EQ(form.m_nATIndex, 0);
  EXPECT_EQ(form.m_nROIndex, 0);
  EXPECT_EQ(form.m_strATX, "5.000   ");
  EXPECT_FALSE(form.m_bNewStationEnabled);
  EXPECT_TRUE(form.m_bNewStationRoEnabled);
  EXPECT_EQ(form.m_bStationsChanged, 1);
}

TEST_F(StationSetupFormTest, CancelledNewStationChangesNothing) {
  // Returns false without adding anything, as a cancelled box does. With the document still empty,
  // the RO button has to stay disabled.
  dialogs.newStation = [](CKOVDoc&, const std::string&) { return false; };
  StationSetupForm form(doc, station, dialogs);
  form.OnInitDialog();
  form.OnNewStation();
  EXPECT_TRUE(form.m_stationNames.empty());
  EXPECT_EQ(form.m_bStationsChanged, 0);
  EXPECT_FALSE(form.m_bNewStationRoEnabled);
}

TEST_F(StationSetupFormTest, NewRoStationIsChosenAndOrientedAtOnce) {
  AddStation("1", 0.0, 0.0);
  doc.m_strSetupStation = "1";
  std::string caption;
  NewStationAppends("2", 10.0, 0.0, &caption);
  // Both prompts are queued first because OnNewStationRo goes straight on to orient the
  // instrument. From (0, 0) to (10, 0) is due east, so the circle is set to 90, padded to eight
  // characters.
  prompts.Expect("Aim instrument at station 2. Press OK or <Enter> to measure").Expect("RO set at 90.0000 ");
  StationSetupForm form(doc, station, dialogs);
  form.OnInitDialog();
  form.m_dTargetHeight = 1.3;
  form.OnNewStationRo();
  EXPECT_EQ(caption, "New Station (Ro)");
  EXPECT_EQ(form.m_nROIndex, 1);
  EXPECT_EQ(doc.m_strSetupStation, "1");
  EXPECT_EQ(doc.m_strReferenceStation, "2");
  EXPECT_EQ(form.m_strNewStationText, "&New Fwd Station");
  EXPECT_TRUE(form.m_bNewStationEnabled);
  EXPECT_FALSE(form.m_bNewStationRoVisible);
  EXPECT_TRUE(form.m_bSetRoEnabled);
  EXPECT_TRUE(form.m_bCheckRoEnabled);
  EXPECT_EQ(form.m_bStationsChanged, 1);
}

TEST_F(StationSetupFormTest, SetRoNeedsTwoDifferentStations) {
  AddStation("1", 0.0, 0.0);
  AddStation("2", 0.0, 10.0);
  StationSetupForm form(doc, station, dialogs);
  form.OnInitDialog();
  // Both lists open on the first entry, so AT and RO are the same station and each handler refuses
  // once.
  prompts.Expect(kSameStationsMessage).Expect(kSameStationsMessage);
  form.OnSetRo();
  form.OnCheckRo();
  EXPECT_EQ(doc.m_strSetupStation, "NULL");
  EXPECT_EQ(form.m_bStationsChanged, 0);
  // The refusal comes before any contact with the instrument: no command is sent, no manual
  // reading is used and the document names no set-up.
  EXPECT_TRUE(device.sent.empty());
  EXPECT_EQ(dialogs.ManualReadingsUsed(), 0u);
}

TEST_F(StationSetupFormTest, SetRoNamesTheStationsStoresHeightsAndReportsTheBearing) {
  AddStation("1", 0.0, 0.0);
  AddStation("2", -10.0, 0.0);
  StationSetupForm form(doc, station, dialogs);
  form.OnInitDialog();
  form.m_nROIndex = 1;
  // Heights typed in the form are stored by OnSetRo itself, without waiting for OnOK. Station 2
  // lies due west of station 1, hence the bearing of 270.
  form.m_dInstrumentHeight = 1.55;
  form.m_dTargetHeight = 1.3;
  prompts.Expect("Aim instrument at station 2. Press OK or <Enter> to measure").Expect("RO set at 270.0000");
  form.OnSetRo();
  EXPECT_EQ(doc.m_strSetupStation, "1");
  EXPECT_EQ(doc.m_strReferenceStation, "2");
  EXPECT_DOUBLE_EQ(HeightOf("1"), 1.55);
  EXPECT_DOUBLE_EQ(HeightOf("2"), 1.3);
  EXPECT_EQ(form.m_bStationsChanged, 1);
}

TEST_F(StationSetupFormTest, S6ReadBackAcceptsTheSeamAndAsksAgainWhenOff) {
  // The type selects the S6 path, in which the surveyor sets the circle on the instrument and the
  // form reads it back to compare. It must be set before OnSetRo.
  device.m_strInstrumentType = "TRIMBLE S6 Series";
  // A bearing of 0.0005 degrees.
  AddStation("1", 0.0, 0.0);
  // At 1000 m this puts station 2 about 9 mm east of north. The bearing is 1.8 seconds, which the
  // prompt shows as 0.0001.
  AddStation("2", 1000.0 * std::sin(0.0005 * kRad), 1000.0 * std::cos(0.0005 * kRad));
  const std::string aim = "Aim instrument at station 2. Press OK or <Enter> to measure";
  const std::string setIt = "Aim instrument at station 2\nSet the RO  on the S6 to 0.0001  \nPress OK to check RO";
  const std::string question = "You have a pointing error of greater than 10 seconds.\nDo you wish to reset the RO";
  {
    // 359.999 degrees is 0.0015 degrees off across the seam: within tolerance.
    device.Then("0 HA=359.595640 VA=90.0000");
    // The reply 359.595640 means 359 degrees 59 minutes 56.4 seconds, or 359.999 degrees. The gap
    // to the bearing is 5.4 seconds, below the limit of 10, so no question follows.
    prompts.Expect(aim).Expect(aim).Expect(setIt);
    StationSetupForm form(doc, station, dialogs);
    form.OnInitDialog();
    form.m_nROIndex = 1;
    form.OnSetRo();
    EXPECT_EQ(form.m_bStationsChanged, 1);
  }
  {
    // Off by 0.01 degrees: the surveyor resets once, then gives up.
    device.Then("0 HA=0.0040 VA=90.0000").Then("0 HA=0.0040 VA=90.0000");
    // Both replies read 40 seconds against a bearing of 1.8, about 38 seconds off. Answering yes
    // goes back to the setting prompt, not to the aiming one, and uses the second reply; answering
    // no ends the loop.
    prompts.Expect(aim)
        .Expect(aim)
        .Expect(setIt)
        .Expect(question, PromptResult::yes)
        .Expect(setIt)
        .Expect(question, PromptResult::no);
    StationSetupForm form(doc, station, dialogs);
    form.OnInitDialog();
    form.m_nROIndex = 1;
    form.OnSetRo();
  }
}

TEST_F(StationSetupFormTest, CheckRoReportsTheDifferences) {
  AddStation("1", 100.0, 200.0, 10.0, 0.0);
  AddStation("2", 100.0, 210.0, 10.0, 0.0);
  // OnCheckRo works from the set-up named in the document, so the names are assigned here instead
  // of calling OnSetRo first.
  doc.m_strSetupStation = "1";
  doc.m_strReferenceStation = "2";
  struct Case {
    double horizontal, vertical, distance;
    const char* report;
  };
  // The instrument 1.5 over station 1 sights the target 1.5 over station 2, due north.
  const Case cases[] = {
      {0.0, 90.0, 10.0, "Error\nX 0.000   \nY 0.000   \nZ 0.000   \nDistance error =0.000"},
      {0.0, 90.0, 10.25, "Error\nX 0.000   \nY -0.250  \nZ 0.000   \nDistance error =-0.250"},
  };
  // Errors are known minus measured. A sight of 10.25 m puts the target at y 210.25 where 210 is
  // known, giving -0.250 in Y and in distance. The two heights of 1.5 cancel in Z.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    dialogs.ManualReadings({{1, 1, 1, c.horizontal, c.vertical, c.distance}});
    prompts.Expect(c.report);
    StationSetupForm form(doc, station, dialogs);
    form.OnInitDialog();
    form.m_dInstrumentHeight = 1.5;
    form.m_dTargetHeight = 1.5;
    form.OnCheckRo();
    // The typed heights reach the document and the station even though a check does not count as a
    // change to the stations.
    EXPECT_DOUBLE_EQ(doc.m_dTargetHeight, 1.5);
    EXPECT_DOUBLE_EQ(HeightOf("1"), 1.5);
    EXPECT_EQ(form.m_bStationsChanged, 0);
  }
}

TEST_F(StationSetupFormTest, CheckRoWithoutASetupStationSaysSoAndDoesNotMeasure) {
  AddStation("1", 0.0, 0.0);
  AddStation("2", 0.0, 10.0);
  StationSetupForm form(doc, station, dialogs);
  form.OnInitDialog();
  // AT and RO now differ, so the same-station refusal does not apply. Having station 1 selected in
  // the list is not enough: the document must name a set-up station before anything is measured.
  form.m_nROIndex = 1;
  prompts.Expect(kNoSetupStationMessage);
  form.OnCheckRo();
  EXPECT_EQ(dialogs.ManualReadingsUsed(), 0u);
}

}  // namespace
