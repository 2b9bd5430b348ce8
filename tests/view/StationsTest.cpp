// The total station in the view: measuring on a wall's plane, positioning the instrument from two
// vertices of captured rooms, the station commands and the control-station files. The view
// measures through a real total-station service; the instrument is "MANUAL", so its readings are
// the scripted manual-input box's.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "ViewStationFixture.h"
#include "model/Geometry.h"
#include "model/Line.h"
#include "model/Station.h"
#include "platform/core/FileIO.h"
#include "view/KOVView.h"

namespace {

constexpr char kNotConnected[] = "Error. Check that the\n instrument is connected and switched on";
constexpr char kNotPointing[] = "The instrument is not pointing at the plane";
constexpr char kAimFirst[] = "Aim the instrument at the first vertex and press OK to measure";
constexpr char kAimSecond[] = "Aim the instrument at the second vertex and press OK to measure";
constexpr char kAimToSetRo[] = "Aim the instrument at the second vertex and press OK to set the RO";

// Angles are in degrees: the horizontal one runs clockwise from north, so 90 is east, and the
// vertical one is measured from straight up, so 90 is level and 80 looks ten degrees upwards.
ManualReading Reading(double hz, double v, double d) {
  ManualReading r;
  r.horizontal = hz;
  r.vertical = v;
  r.distance = d;
  return r;
}

// Adds nothing to the shared fixture; it gives these tests their own suite name and a base for the
// resection tests below.
class Stations : public ViewStationFixture {};

// --- Measuring on a vertical plane ------------------------------------------------------------

TEST_F(Stations, PlaneLineEndsAreMeasuredOnThePlaneWithAnglesAlone) {
  doc.m_floors.Add(std::make_unique<CFloor>("F1"));
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 5, Turn::counterClockwise, "F1");
  doc.m_pPlaneRegion = region;
  // The line along x = 5 stands for the vertical plane through it, and lies squarely east of the
  // station at the origin.
  doc.m_pPlaneLine = std::make_unique<CLine>(CPrecisionPoint(5, -10), CPrecisionPoint(5, 10));
  AddStation(0, 0, 0, "1");
  doc.m_strSetupStation = "1";
  view.OnAddPlaneLines();
  ASSERT_EQ(view.PromptStep(), 65);
  // Setting up may have marked the drawing as modified. Clearing the flag here means that a later
  // change comes from the measurements.
  doc.SetModifiedFlag(false);

  // Hz 90 (due east), V 80: the sight meets the plane x = 5 at (5, 0), 5 tan 10 degrees up.
  // Hz 270 looks away from it.
  boxes.ManualReadings({Reading(90, 80, 5), Reading(270, 80, 5), Reading(90, 100, 5)});
  view.OnKeyDown('I', 1, 0);
  const CLine& line = *region->m_planeLines.GetLast();
  EXPECT_NEAR(line.m_start.x, 5.0, 1e-9);
  EXPECT_NEAR(line.m_start.y, 0.0, 1e-9);
  EXPECT_NEAR(line.m_start.z, 5.0 * std::tan(10.0 * kPi / 180.0), 1e-9);
  EXPECT_TRUE(line.m_end.IsUnset());

  prompts.Expect(kNotPointing);
  view.OnKeyDown('I', 1, 0);
  // A sight that misses leaves the line half finished and keeps its start. The drawing also counts
  // as unmodified until both ends are measured.
  EXPECT_TRUE(line.m_end.IsUnset());
  EXPECT_FALSE(doc.IsModified());

  view.OnKeyDown('I', 1, 0);
  // V 100 looks ten degrees down, so the end is as far below the station as the start is above it,
  // about 0.882. With both ends set, the line is complete and the drawing counts as modified.
  EXPECT_NEAR(line.m_end.z, -5.0 * std::tan(10.0 * kPi / 180.0), 1e-9);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.m_sectionLines.GetSize(), 1);
}

TEST_F(Stations, WithoutAnInstrumentNothingIsMeasuredAndTheSurveyorIsTold) {
  shell.instrument = nullptr;
  // The coordinates start with distinct values so that the checks below can tell whether the
  // failed call wrote to them.
  double x = 1.0;
  double y = 2.0;
  double z = 3.0;
  prompts.Expect(kNotConnected);
  EXPECT_EQ(view.MeasurePoint(x, y, z, 0), 0);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(z, 3.0);
}

// --- Positioning the instrument from two vertices --------------------------------------------

class TwoPointResection : public Stations {
 protected:
  // A room whose wall runs from (0, 10) to (10, 0); the instrument stands at the origin.
  CRegion* Room() { return AddRoom(doc, {{0, 10}, {10, 0}, {10, 10}, {0, 10}}); }
  // Plays the user at the two-point box: it first keeps a copy of what the box opened with, then
  // types a height and an instrument height, and closes with OK or Cancel as asked.
  void ScriptTheTwoPointBox(bool ok) {
    boxes.twoPoint = [this, ok](CKOVDoc&, TwoPointStationEntry& e) {
      shownEntry = e;
      e.z = "2.5";
      e.instrumentHeight = "1.6";
      return ok;
    };
  }
  TwoPointStationEntry shownEntry;
};

TEST_F(TwoPointResection, WallResectionPlacesTheInstrumentAndMakesItsStations) {
  CRegion* region = Room();
  // The cursor is close to the middle of the slanting wall, (5, 5), so that wall is the one
  // picked.
  CursorAt(5.2, 4.8);
  view.OnWallResection();
  ASSERT_EQ(view.PromptStep(), kStepWallResection);
  ASSERT_EQ(view.Mode(), kModeWallResection);
  ASSERT_EQ(region->m_nSelectedItem, 1);

  // From the origin, 10 to the north is (0, 10) and 10 to the east is (10, 0), the two ends of the
  // wall.
  boxes.ManualReadings({Reading(0, 90, 10), Reading(90, 90, 10)});
  // The order matters: two aims, the report, the aim for the RO and its confirmation. The report
  // is the third message, hence index 2 below.
  prompts.Expect(kAimFirst).Expect(kAimSecond).ExpectAny().Expect(kAimToSetRo).Expect("RO set at 90.0000 ");
  ScriptTheTwoPointBox(true);
  view.OnKeyDown(VK_RETURN, 1, 0);

  const std::string report = prompts.shown.at(2);
  // The sights are at right angles and both 10 long, so the measured length is 10 times the square
  // root of 2, or 14.142, the same as the wall's.
  EXPECT_NE(report.find("Current Distance = 14.142  \nCalculated Distance = 14.142  "), std::string::npos) << report;
  EXPECT_NE(report.find("Mean Position            = 0.000     x  "), std::string::npos) << report;
  EXPECT_EQ(shownEntry.x, "    0.000");
  EXPECT_EQ(shownEntry.atName, "1");
  EXPECT_EQ(shownEntry.roName, "2");

  ASSERT_EQ(doc.m_stations.GetSize(), 2);
  const CStation& at = *doc.m_stations.GetAt(0);
  const CStation& ro = *doc.m_stations.GetAt(1);
  EXPECT_NEAR(at.m_position.x, 0.0, 1e-9);
  EXPECT_NEAR(at.m_position.y, 0.0, 1e-9);
  // The position in plan comes from the sights, but the height and the instrument height are the
  // ones typed in the box.
  EXPECT_DOUBLE_EQ(at.m_position.z, 2.5);
  EXPECT_DOUBLE_EQ(at.m_dHeight, 1.6);
  // The second station stands exactly on the second vertex. Its coordinates come from the drawing,
  // so they are compared without the wider tolerance used for the calculated ones.
  EXPECT_DOUBLE_EQ(ro.m_position.x, 10.0);
  EXPECT_DOUBLE_EQ(ro.m_position.y, 0.0);
  EXPECT_DOUBLE_EQ(ro.m_dHeight, 0.0);
  EXPECT_EQ(doc.m_strSetupStation, "1");
  EXPECT_EQ(doc.m_strReferenceStation, "2");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(view.Mode(), kModeReady);
}

TEST_F(TwoPointResection, ACancelledStepOrInconsistentReadingsMakeNoStation) {
  Room();
  doc.SetModifiedFlag(false);
  CursorAt(5.2, 4.8);
  view.OnWallResection();

  // The first aim cancelled: nothing is measured, the step stays for another try.
  prompts.Expect(kAimFirst, PromptResult::cancel);
  view.OnKeyDown(VK_RETURN, 1, 0);
  EXPECT_EQ(view.PromptStep(), kStepWallResection);

  // Both vertices sighted in one direction at one distance: no position can be worked out.
  boxes.ManualReadings({Reading(0, 90, 10), Reading(0, 90, 10)});
  prompts.Expect(kAimFirst).Expect(kAimSecond).ExpectAny();
  view.OnKeyDown(VK_RETURN, 1, 0);
  EXPECT_NE(prompts.shown.back().find("no position"), std::string::npos);

  // The two-point box cancelled.
  boxes.ManualReadings({Reading(0, 90, 10), Reading(90, 90, 10)});
  prompts.Expect(kAimFirst).Expect(kAimSecond).ExpectAny();
  // The sights agree this time, so the calculation succeeds and only the cancelled box prevents
  // the stations.
  ScriptTheTwoPointBox(false);
  view.OnKeyDown(VK_RETURN, 1, 0);

  EXPECT_TRUE(doc.m_stations.IsEmpty());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(view.PromptStep(), kStepWallResection);
}

// The first vertex seen to the right of the second (the circle turns more than half a turn from
// the first to the second), with an obtuse angle at the first: the station is made where the
// instrument stands. Sights that put it at two places apart are refused with both positions.
TEST_F(TwoPointResection, EitherTurnOfTheSightsPlacesTheInstrumentAndDisagreeingSightsAreRefused) {
  Room();
  CursorAt(5.2, 4.8);
  view.OnWallResection();
  const double kDeg = 180.0 / kPi;

  // Both distances are 2 too long. Going back 12 from (0, 10) gives (0, -2), and from (10, 0)
  // gives (-2, 0), so the two positions disagree.
  boxes.ManualReadings({Reading(0, 90, 12), Reading(90, 90, 12)});
  prompts.Expect(kAimFirst).Expect(kAimSecond).ExpectAny();
  ScriptTheTwoPointBox(true);
  view.OnKeyDown(VK_RETURN, 1, 0);
  const std::string refusal = prompts.shown.back();
  EXPECT_NE(refusal.find("Position from Vertex 1 = 0.000  x  -2.000  y"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("Position from Vertex 2 = -2.000  x  0.000  y"), std::string::npos) << refusal;
  EXPECT_TRUE(doc.m_stations.IsEmpty());
  EXPECT_EQ(view.PromptStep(), kStepWallResection);

  // The instrument at (-2, 14); the wall runs from (0, 10) to (10, 0).
  boxes.ManualReadings({Reading(std::atan2(2.0, -4.0) * kDeg, 90, std::sqrt(20.0)),
                        Reading(std::atan2(12.0, -14.0) * kDeg, 90, std::sqrt(340.0))});
  prompts.Expect(kAimFirst).Expect(kAimSecond).ExpectAny().Expect(kAimToSetRo).ExpectAny();
  // The box script set for the refused attempt is still in place and answers here.
  view.OnKeyDown(VK_RETURN, 1, 0);
  ASSERT_EQ(doc.m_stations.GetSize(), 2);
  EXPECT_NEAR(doc.m_stations.GetAt(0)->m_position.x, -2.0, 1e-6);
  EXPECT_NEAR(doc.m_stations.GetAt(0)->m_position.y, 14.0, 1e-6);
}

TEST_F(TwoPointResection, TwoVerticesOfDifferentRoomsAreStepsOfOneFlow) {
  // Each room has the vertex to be sighted at index 0: (0, 10) here and (10, 0) in the second
  // room.
  CRegion* first = AddRoom(doc, {{0, 10}, {-5, 10}, {-5, 15}, {0, 10}});
  CRegion* second = AddRoom(doc, {{10, 0}, {15, 0}, {15, -5}, {10, 0}});
  CursorAt(-1, 11);
  view.OnPositionInstrument();
  ASSERT_EQ(view.Mode(), kModeTwoPointResection);
  ASSERT_EQ(view.GetCurrentRegion(), first);
  // Return takes whichever vertex is selected, so the choice is fixed here and does not depend on
  // which one the view picked near the cursor.
  first->m_nSelectedItem = 0;
  view.OnKeyDown(VK_RETURN, 1, 0);
  EXPECT_EQ(view.PromptStep(), 63);

  CursorAt(11, -1);
  // This Return only picks the second room; its vertex is confirmed, and the sights are taken, at
  // step 64.
  view.OnKeyDown(VK_RETURN, 1, 0);
  ASSERT_EQ(view.PromptStep(), 64);
  ASSERT_EQ(view.GetCurrentRegion(), second);
  second->m_nSelectedItem = 0;

  // These are the vertices and readings of the wall resection, so the instrument must again be
  // found at the origin.
  boxes.ManualReadings({Reading(0, 90, 10), Reading(90, 90, 10)});
  prompts.Expect(kAimFirst).Expect(kAimSecond).ExpectAny().Expect(kAimToSetRo).ExpectAny();
  ScriptTheTwoPointBox(true);
  view.OnKeyDown(VK_RETURN, 1, 0);
  ASSERT_EQ(doc.m_stations.GetSize(), 2);
  EXPECT_NEAR(doc.m_stations.GetAt(0)->m_position.x, 0.0, 1e-9);
  EXPECT_NEAR(doc.m_stations.GetAt(0)->m_position.y, 0.0, 1e-9);
}

// --- Station commands -------------------------------------------------------------------------

TEST_F(Stations, CommandsThatNeedStationsSayWhatIsMissing) {
  // The first message comes with no station at all, the second with a single one, which is enough
  // to edit but not for a resection.
  prompts.Expect("No stations to edit").Expect("At least 2 Stations are required to perform that operation");
  view.OnModifyStation();
  AddStation(0, 0, 0, "1");
  view.OnStationResection();

  int setups = 0;
  // The setup box is accepted once and cancelled once; both calls must reach it.
  boxes.setup = [&](CKOVDoc&) { return ++setups == 1; };
  view.OnStationSetup();
  view.OnStationSetup();
  EXPECT_EQ(setups, 2);

  boxes.options = [](int& choice) {
    // The box opens on the choice in force, 0 at the start, and the accepted 1 is what the view
    // reports afterwards.
    EXPECT_EQ(choice, 0);
    choice = 1;
    return true;
  };
  view.OnTpsOptions();
  EXPECT_EQ(view.ReadingChoice(), 1);
}

TEST_F(Stations, TheCoordinateBoxMeasuresPlanPointsFromTheAtStation) {
  AddStation(100, 200, 50, "7");
  doc.m_strSetupStation = "7";
  double x = 0.0;
  double y = 0.0;
  prompts.Expect("At least 2 Stations are required to perform that operation");
  EXPECT_FALSE(view.MeasureControlPoint(x, y));
  // The measurement starts from station "7" alone, but the command needs two stations, so this one
  // only makes up the number.
  AddStation(0, 0, 0, "8");
  // A level sight of 10 to the east from (100, 200) gives (110, 200).
  boxes.ManualReadings({Reading(90, 90, 10)});
  ASSERT_TRUE(view.MeasureControlPoint(x, y));
  EXPECT_NEAR(x, 110.0, 1e-9);
  EXPECT_NEAR(y, 200.0, 1e-9);
}

TEST_F(Stations, AStationAddedFromTheAtStationIsTypedAsAnOffset) {
  AddStation(100, 200, 50, "7");
  doc.m_strSetupStation = "7";
  CursorAt(2, 3);
  MarkerEntry typed;
  // The typed values are added to the AT station: 100 + 1.5, 200 - 2 and 50 + 0.25. The cursor's
  // position plays no part in the result.
  typed.x = 1.5;
  typed.y = -2.0;
  typed.z = 0.25;
  shell.dialogs.ExpectMarker(typed);
  view.OnAddControlStation(2);
  ASSERT_EQ(doc.m_stations.GetSize(), 2);
  const CStation& added = *doc.m_stations.GetLast();
  // The new name goes on from the existing station's number, 7 to 8.
  EXPECT_EQ(added.m_strName, "8");
  EXPECT_DOUBLE_EQ(added.m_position.x, 101.5);
  EXPECT_DOUBLE_EQ(added.m_position.y, 198.0);
  EXPECT_DOUBLE_EQ(added.m_position.z, 50.25);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(Stations, ControlFilesRoundTripAndAnImportMarksTheDrawingModified) {
  TempFolder folder;
  const std::string path = folder.Path("Block A_Stations.txt");
  AddStation(1, 2, 3, "1", 1.5);
  AddStation(4, 5, 6, "2");
  doc.m_strSetupStation = "1";
  doc.m_strReferenceStation = "2";
  prompts.ExpectFile(path);
  view.OnExportControlFile(1);
  ASSERT_TRUE(FileExists(path));

  // Importing into a second document shows that the stations really come from the file and not
  // from the one that exported them.
  CKOVDoc other;
  other.OnNewDocument();
  CKOVView otherView(&other, &shell);
  prompts.ExpectFile("");
  otherView.OnImportControlFile();
  EXPECT_TRUE(other.m_stations.IsEmpty());
  EXPECT_FALSE(other.IsModified());

  prompts.ExpectFile(path).ExpectAny();
  otherView.OnImportControlFile();
  ASSERT_EQ(other.m_stations.GetSize(), 2);
  // The file carries the AT station's name as well as the coordinates and heights.
  EXPECT_EQ(other.m_strSetupStation, "1");
  EXPECT_DOUBLE_EQ(other.m_stations.GetAt(0)->m_dHeight, 1.5);
  EXPECT_TRUE(other.IsModified());

  // A file that cannot be read leaves the stations as they were.
  prompts.ExpectFile(folder.Path("missing.txt"))
      .Expect("Error Creating Stations File:\n\n\"" + folder.Path("missing.txt") + "\"");
  otherView.OnImportControlFile();
  // The failed import keeps both stations read before, so the old ones are not dropped until the
  // file has been read.
  EXPECT_EQ(other.m_stations.GetSize(), 2);
  // Makes the fixture's view the host again before otherView goes out of scope, so that the host
  // does not point to a destroyed view.
  SetViewHost(&view);
}

}  // namespace
