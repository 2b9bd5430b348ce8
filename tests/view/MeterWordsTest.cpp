// The words a self-sending laser meter sends while a room is captured: distances become walls,
// the meter's keys turn the bearing, take the last wall back or take a two-shot difference; and
// the downloaded readings the panes take one after the other.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "instruments/LaserWords.h"
#include "view/KOVView.h"

namespace {

class MeterWords : public ::testing::Test {
 protected:
  MeterWords() {
    shell.hasMeter = true;
    view.resize(400, 300);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    auto room = std::make_unique<CRoom>(&doc);
    auto r = std::make_unique<CRegion>(room.get());
    r->AddVertex(0, 0);
    region = room->m_regions.AddRegion(std::move(r));
    doc.m_rooms.Add(std::move(room));
    view.m_regions.current = region;
    view.SetMode(kModeAddingRoom);
    shell.meter.calls.clear();
  }
  void Word(const std::string& word) {
    view.OnDeviceData(word, view.CaptureSession());
    QCoreApplication::processEvents();
  }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
  CRegion* region = nullptr;
};

}  // namespace

TEST_F(MeterWords, TheMetersKeysTurnTheBearing) {
  struct Case {
    double from;
    int key;
    double to;
  };
  const Case cases[] = {
      {0, 6, 90},   {315, 8, 0},  {270, 6, 0},   {90, 3, 360},  {45, 4, 360},
      {30, 3, 300}, {10, 4, 325}, {100, 8, 145}, {200, 3, 110},
  };
  for (const Case& c : cases) {
    view.m_capture.bearing = c.from;
    Word("5000..+0000000" + std::to_string(c.key) + " \r\n");
    EXPECT_DOUBLE_EQ(view.m_capture.bearing, c.to) << c.from << " key " << c.key;
  }
}

TEST_F(MeterWords, ReadingsBecomeWallsAndTheDeleteKeyTakesTheLastBack) {
  view.m_capture.bearing = 90;
  Word("31..00+00002500 \r\n");
  // Noise is no reading, and the surveyor is told.
  prompts.Expect(RejectedWordMessage("garbage \r\n"));
  Word("garbage \r\n");
  Word("\r\n");                  // a pause of the meter: nothing
  Word("5000..+00000099 \r\n");  // a key the view has no use for
  ExpectVertices(*region, {{0, 0}, {2.5, 0}});
  Word("5000..+00000012 \r\n");
  ExpectVertices(*region, {{0, 0}});
  // A word read for a capture that has ended is dropped.
  const int old = view.CaptureSession();
  view.SetMode(kModeReady);
  view.SetMode(kModeAddingRoom);
  view.OnDeviceData("31..00+00001000 \r\n", old);
  ExpectVertices(*region, {{0, 0}});
}

// Only a whole word of the meter's shape is a wall or a key; anything else is reported and
// changes nothing, whatever digits it holds.
TEST_F(MeterWords, AWordThatIsNotWholeIsReportedAndMakesNoWall) {
  view.m_capture.bearing = 0;
  const std::string words[] = {
      "31..00+000012331..00+00004583 \r\n",  // cut short, then the next at once: was 1.233 m
      "31..00+000",                          // cut short
      "\x7f"
      "31..00+00004583 \r\n",                 // noise in front
      "31..00+0000#583 \r\n",                 // noise in the digits
      "5000..+0000001231..00+00001000 \r\n",  // a key run into a reading
  };
  for (const std::string& word : words) {
    prompts.Expect(RejectedWordMessage(word));
    Word(word);
    ExpectVertices(*region, {{0, 0}});
    EXPECT_DOUBLE_EQ(view.m_capture.bearing, 0.0);
  }
}

TEST_F(MeterWords, TheTwoShotDifferenceRoundsToTheMillimetre) {
  shell.meter.meterType = 3;
  view.m_capture.bearing = 0;
  shell.meter.distances = {2.3, 1.1};
  Word("5000..+00000010 \r\n");
  Word("5000..+00000010 \r\n");
  ASSERT_EQ(region->m_vertices.GetSize(), 2);
  EXPECT_DOUBLE_EQ(region->m_vertices.GetAt(1)->y, 1.2);
}

TEST_F(MeterWords, TheTwoShotDifferenceBelongsToTheA6AndDropsAFailedPair) {
  shell.meter.meterType = 3;
  view.m_capture.bearing = 0;
  shell.meter.distances = {3.2, 1.15};
  Word("5000..+00000010 \r\n");
  EXPECT_DOUBLE_EQ(view.m_capture.pendingFirstDistance, 3.2);
  Word("5000..+00000010 \r\n");
  ExpectVertices(*region, {{0, 0}, {0, 2.05}});
  EXPECT_EQ(shell.meter.calls,
            (std::vector<std::string>{"stop", "measure", "laser on", "start", "stop", "measure", "start"}));

  // A second shot that measured nothing: no wall of the first reading's length.
  shell.meter.distances = {3.0};
  Word("5000..+00000010 \r\n");
  Word("5000..+00000010 \r\n");
  ExpectVertices(*region, {{0, 0}, {0, 2.05}});
  EXPECT_DOUBLE_EQ(view.m_capture.pendingFirstDistance, 0.0);

  // Other meters have no such key.
  shell.meter.meterType = 2;
  shell.meter.distances = {5.0};
  Word("5000..+00000010 \r\n");
  EXPECT_DOUBLE_EQ(view.m_capture.pendingFirstDistance, 0.0);
  EXPECT_EQ(shell.meter.distances.size(), 1u);
}

TEST_F(MeterWords, ThePanesTakeTheDownloadedReadingsInTurn) {
  double value = -1;
  EXPECT_FALSE(view.TakeBufferedReading(value));
  doc.m_distoBuffer.AddReading(1.25, "");
  doc.m_distoBuffer.AddReading(2.5, "R");
  EXPECT_TRUE(view.TakeBufferedReading(value));
  EXPECT_DOUBLE_EQ(value, 1.25);
  EXPECT_TRUE(view.TakeBufferedReading(value));
  EXPECT_DOUBLE_EQ(value, 2.5);
  EXPECT_EQ(shell.meter.bufferMoves, 2);
  // Exhausted: nothing taken, no message, the value left as it was.
  EXPECT_FALSE(view.TakeBufferedReading(value));
  EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST(AngleFormats, APackedAngleAsSevenDigits) {
  EXPECT_EQ(CKOVView::FormatNumber(5.073), "0050730");
  EXPECT_EQ(CKOVView::FormatNumber(123.453), "1234530");
  EXPECT_EQ(CKOVView::FormatNumber(0.0), "0000000");
  EXPECT_EQ(CKOVView::FormatNumber(359.5959), "3595959");
}
