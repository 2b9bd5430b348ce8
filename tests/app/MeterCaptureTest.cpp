// A laser meter on a simulated serial line, end to end: the real device object, port and
// reader thread, each reading becoming the next wall of the room the running program captures.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "AppUnderTest.h"
#include "LaserMeterSim.h"
#include "PlanBuilder.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "instruments/DeviceConnect.h"
#include "model/KOVDoc.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"

namespace {

// The device's pauses (the waits for a meter's answer run to a second) kept short but real: a
// command's purge drops what the simulated meter has not read yet, so it is given a moment.
class ShortMeterPauses {
 public:
  ShortMeterPauses() : m_previous(SetDevicePause(&Pause)) {}
  ~ShortMeterPauses() { SetDevicePause(m_previous); }
  ShortMeterPauses(const ShortMeterPauses&) = delete;
  ShortMeterPauses& operator=(const ShortMeterPauses&) = delete;

 private:
  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms < 50 ? ms : 50)); }
  DevicePauseFunction m_previous;
};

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
    return WaitFor([&] { return app->m_distoReader.IsListening(); });
  }
  // Lets words in flight arrive (or not).
  static void Settle(int ms = 500) {
    WaitFor([] { return false; }, ms);
  }

  void TearDown() override {
    if (app) app->StopMeterReaders();
  }

  ShortMeterPauses pauses;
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

  // Noise on the line is no reading (the surveyor is told); the meter's delete key takes the
  // last wall back.
  prompts.ExpectAny();
  meter->SendRaw("\x01\x7f garbage\r\n");
  ASSERT_TRUE(WaitFor([&] { return prompts.shown.size() == 1; }));
  ASSERT_TRUE(ReaderListening());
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

// A word cut short and followed at once by the next is one word on the line: it is reported and
// dropped, never read as the wall of its first fifteen characters (1.233 m here).
TEST_F(MeterCapture, AWordCutShortAndRunIntoTheNextIsReportedNotMadeAWall) {
  ConnectMeter(2);
  CRegion* region = CaptureRoomAtOrigin();
  ASSERT_TRUE(ReaderListening());
  prompts.ExpectAny();
  meter->SendRaw("31..00+0000123");
  meter->SendRaw("31..00+00004583 \r\n");
  ASSERT_TRUE(WaitFor([&] { return prompts.shown.size() == 1; }));
  EXPECT_NE(prompts.shown[0].find("31..00+000012331..00+00004583"), std::string::npos) << prompts.shown[0];
  ASSERT_TRUE(ReaderListening());
  meter->SendDistance(2.0);
  ASSERT_TRUE(WaitFor([&] { return region->m_vertices.GetSize() == 2; }));
  ExpectVertices(*region, {{0, 0}, {0, 2.0}});
}

// A walkthrough path that becomes a room: the reader that listened for the path goes on for the
// room, and the meter's readings become its walls.
TEST_F(MeterCapture, TheReaderFollowsAPathIntoTheRoomItBecomes) {
  ConnectMeter(2);
  view->activateWindow();
  view->setFocus();
  view->SetMode(kModeAddingPath);
  view->StartBluetoothHandler();
  ASSERT_TRUE(ReaderListening());
  const int pathSession = view->CaptureSession();
  CRegion* region = CaptureRoomAtOrigin();
  ASSERT_NE(view->CaptureSession(), pathSession);
  ASSERT_TRUE(ReaderListening());
  meter->SendDistance(3.5);
  ASSERT_TRUE(WaitFor([&] { return region->m_vertices.GetSize() == 2; }));
  ExpectVertices(*region, {{0, 0}, {0, 3.5}});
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

namespace {

// The settings of a meter chosen before the program was last closed.
class MeterOfSavedSettings : public MeterCapture {
 protected:
  void StartWithSavedMeter(int type) {
    meter = std::make_unique<sim::LaserMeterSim>(type);
    ASSERT_TRUE(meter->Start());
    Settings& settings = Settings::Instance();
    settings.WriteInt("Instrument Settings", "Connection Type", 0);
    settings.WriteString("Instrument Settings", "Disto Serial Port", QString::fromStdString(meter->SlavePath()));
    settings.WriteString("Instrument Settings", "Disto Type", QString::number(type));
    settings.WriteInt("Instrument Settings", "Assume Carrier", 1);
    settings.Sync();
    ASSERT_TRUE(Start());
    view = app->MainFrame()->View();
  }
};

TEST_F(MeterOfSavedSettings, ReadingsTheMeterSendsArriveWithoutSettingItUpAgain) {
  StartWithSavedMeter(2);
  CRegion* region = CaptureRoomAtOrigin();
  // Opened for capture, and put into its keyboard mode.
  EXPECT_TRUE(meter->WaitForCommand("sm 1", 10000));
  ASSERT_TRUE(ReaderListening());
  meter->SendDistance(2.5);
  ASSERT_TRUE(WaitFor([&] { return region->m_vertices.GetSize() == 2; }));
  ExpectVertices(*region, {{0, 0}, {0, 2.5}});
}

TEST_F(MeterOfSavedSettings, TheMeasureKeyReachesTheMeter) {
  StartWithSavedMeter(1);
  CRegion* region = CaptureRoomAtOrigin();
  meter->QueueDistance(1.75);
  view->OnKeyDown('D', 1, 0);
  ExpectVertices(*region, {{0, 0}, {0, 1.75}});
}

}  // namespace
