// A laser meter on a simulated serial line, end to end: the real device object, port and
// reader thread, each reading becoming the next wall of the room the running program captures.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "AppUnderTest.h"
#include "LaserMeterSim.h"
#include "PlanBuilder.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "view/KOVView.h"

namespace {

class MeterCapture : public ::testing::Test, public AppUnderTest {
 protected:
  // A meter of the type on the simulator's line, connected as the surveyor would connect it.
  void ConnectMeter(int type) {
    meter = std::make_unique<sim::LaserMeterSim>(type);
    ASSERT_TRUE(meter->Start());
    ASSERT_TRUE(Start());
    view = app->MainFrame()->View();
    app->m_pDisto = MakeDistoDevice(0);
    app->m_pDisto->m_strPortPath = meter->SlavePath();
    app->m_pDisto->m_nDistoType = type;
    // A pseudo-terminal has no carrier line.
    app->m_pDisto->m_bAssumeCarrier = 1;
    ASSERT_NE(app->m_pDisto->Open(), 0);
  }

  // A room at the origin, in wall capture; the reader starts with the mode.
  CRegion* CaptureRoomAtOrigin() {
    CKOVDoc& doc = *app->Document();
    auto room = std::make_unique<CRoom>(&doc);
    auto region = std::make_unique<CRegion>(room.get());
    region->AddVertex(0, 0);
    CRegion* added = room->m_regions.AddRegion(std::move(region));
    doc.m_rooms.Add(std::move(room));
    view->m_regions.current = added;
    // The surveyor works in the view: the reader listens while it has the focus.
    view->activateWindow();
    view->setFocus();
    view->SetMode(kModeAddingRoom);
    return added;
  }

  static bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }
  // The reader runs and has drained what the line held before it started.
  bool ReaderListening() {
    if (!WaitFor([&] { return app->m_distoReader.IsReading(); })) return false;
    Settle(300);
    return true;
  }
  // Lets words in flight arrive (or not).
  static void Settle(int ms = 500) {
    WaitFor([] { return false; }, ms);
  }

  void TearDown() override {
    if (app) app->StopMeterReaders();
  }

  std::unique_ptr<sim::LaserMeterSim> meter;
  CKOVView* view = nullptr;
};

TEST_F(MeterCapture, ReadingsAndMeterKeysBecomeWallsAsTheyArrive) {
  ConnectMeter(2);
  // The keyboard-mode set-up was spoken on opening.
  EXPECT_TRUE(meter->WaitForCommand("sm 1", 2000));
  CRegion* region = CaptureRoomAtOrigin();
  ASSERT_TRUE(ReaderListening());

  meter->SendDistance(3.215);
  ASSERT_TRUE(WaitFor([&] { return region->m_vertices.GetSize() == 2; }));
  meter->SendKey(6);  // a quarter turn to the right
  ASSERT_TRUE(WaitFor([&] { return view->m_capture.bearing == 90.0; }));
  meter->SendDistance(2.0);
  ASSERT_TRUE(WaitFor([&] { return region->m_vertices.GetSize() == 3; }));
  ExpectVertices(*region, {{0, 0}, {0, 3.215}, {2, 3.215}});

  // Noise on the line is no reading; the meter's delete key takes the last wall back.
  meter->SendRaw("\x01\x7f garbage\r\n");
  meter->SendKey(12);
  ASSERT_TRUE(WaitFor([&] { return region->m_vertices.GetSize() == 2; }));
  ExpectVertices(*region, {{0, 0}, {0, 3.215}});
}

TEST_F(MeterCapture, ACutWordIsReportedAndTheNextReadingStillArrives) {
  ConnectMeter(4);
  CRegion* region = CaptureRoomAtOrigin();
  ASSERT_TRUE(ReaderListening());
  prompts.ExpectAny();
  meter->SendTruncated(1.5);
  ASSERT_TRUE(WaitFor([&] { return prompts.shown.size() == 1; }));
  meter->SendDistance(1.5);
  ASSERT_TRUE(WaitFor([&] { return region->m_vertices.GetSize() == 2; }));
  ExpectVertices(*region, {{0, 0}, {0, 1.5}});
}

TEST_F(MeterCapture, AReadingAfterTheCaptureEndedLandsNowhere) {
  ConnectMeter(2);
  CRegion* region = CaptureRoomAtOrigin();
  ASSERT_TRUE(ReaderListening());
  view->SetMode(kModeReady);
  EXPECT_FALSE(app->m_distoReader.IsReading());
  meter->SendDistance(4.0);
  Settle();
  EXPECT_EQ(region->m_vertices.GetSize(), 1);
}

TEST_F(MeterCapture, TheMeasureKeyAsksTheMeterAndTheReaderLetsGoOfThePort) {
  ConnectMeter(2);
  CRegion* region = CaptureRoomAtOrigin();
  ASSERT_TRUE(ReaderListening());
  meter->QueueDistance(2.75);
  view->OnKeyDown('D', 1, 0);
  ExpectVertices(*region, {{0, 0}, {0, 2.75}});
  EXPECT_TRUE(meter->WaitForCommand("g", 1000));
  // The reader is back for the meter's own readings.
  ASSERT_TRUE(ReaderListening());
  meter->SendDistance(1.0);
  ASSERT_TRUE(WaitFor([&] { return region->m_vertices.GetSize() == 3; }));
}

TEST_F(MeterCapture, TheTwoShotDifferenceOfTheA6) {
  ConnectMeter(3);
  CRegion* region = CaptureRoomAtOrigin();
  ASSERT_TRUE(ReaderListening());
  meter->QueueDistance(3.2);
  meter->QueueDistance(1.15);
  meter->SendKey(10);
  ASSERT_TRUE(WaitFor([&] { return view->m_capture.pendingFirstDistance == 3.2; }));
  EXPECT_TRUE(meter->LaserOn());
  ASSERT_TRUE(ReaderListening());
  meter->SendKey(10);
  ASSERT_TRUE(WaitFor([&] { return region->m_vertices.GetSize() == 2; }));
  ExpectVertices(*region, {{0, 0}, {0, 2.05}});
  EXPECT_EQ(view->m_capture.pendingFirstDistance, 0.0);

  // A failed second shot drops the pair instead of making a wall of the first reading.
  meter->QueueDistance(3.0);
  ASSERT_TRUE(ReaderListening());
  meter->SendKey(10);
  ASSERT_TRUE(WaitFor([&] { return view->m_capture.pendingFirstDistance == 3.0; }));
  meter->SetMeasureError("204");
  prompts.ExpectAny();
  ASSERT_TRUE(ReaderListening());
  meter->SendKey(10);
  ASSERT_TRUE(WaitFor([&] { return prompts.shown.size() == 1; }));
  Settle();
  EXPECT_EQ(region->m_vertices.GetSize(), 2);
  EXPECT_EQ(view->m_capture.pendingFirstDistance, 0.0);
}

}  // namespace
