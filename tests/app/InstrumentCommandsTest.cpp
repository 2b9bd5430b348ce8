// The communications commands of the running program: the connection type toggled and taken up
// by the next set-up of each device, the memory meters' ribbon buttons, the Bluetooth connect and
// the trigger mode.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include "AppUnderTest.h"
#include "LaserMeterSim.h"
#include "SetupChoices.h"
#include "app/InstrumentCommands.h"
#include "app/RibbonLayout.h"
#include "app/SplitterFrame.h"
#include "instruments/MeterReader.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"

namespace {

class InstrumentCommandsTest : public ::testing::Test, public AppUnderTest {
 protected:
  InstrumentCommandsTest() {
    EXPECT_TRUE(Start());
    frame = app->MainFrame();
    scoped = std::make_unique<ScopedSetupService>(&choices);
    EXPECT_TRUE(meter.Start());
  }
  ~InstrumentCommandsTest() override { app->StopMeterReaders(); }

  void Run(int id) { frame->Commands().Execute(id); }
  // The meter as the "Disto Comms" dialog would choose it: the simulator's line, the type.
  void ChooseMeter(int type) {
    DistoChoice choice;
    choice.port = 0;
    choice.portPath = meter.SlavePath();
    choice.type = type;
    // A pseudo-terminal has no carrier line: the meter on it counts as there.
    choice.assumeCarrier = 1;
    choices.distoAnswer = choice;
  }
  QString FirstDistoButton() const { return frame->Ribbon()->GetElementText(kRibbonDeviceCategory, 1, 0); }

  CSplitterFrame* frame = nullptr;
  ChoicesForTest choices;
  std::unique_ptr<ScopedSetupService> scoped;
  sim::LaserMeterSim meter{1};
};

}  // namespace

TEST_F(InstrumentCommandsTest, TheToggledConnectionTypeTakesEffectAtEachDevicesOwnSetUp) {
  ASSERT_EQ(app->m_ConnectionType, 1);
  EXPECT_EQ(app->m_pDisto->m_bComObject, 1);
  Run(ID_CHK_VRTULPORT);
  EXPECT_EQ(app->m_ConnectionType, 0);
  // Toggling alone changes no device.
  EXPECT_EQ(app->m_pDisto->m_bComObject, 1);
  EXPECT_EQ(app->m_pInstrument->m_bComObject, 1);

  ChooseMeter(1);
  Run(ID_VIEW_DISTOSETUP);
  EXPECT_EQ(choices.distoAsked, 1);
  EXPECT_EQ(app->m_pDisto->m_bComObject, 0);
  EXPECT_EQ(app->m_pDisto->m_strPortPath, meter.SlavePath());
  EXPECT_NE(app->m_pDisto->IsConnected(), 0);
  // The total station stays what it was until its own set-up.
  EXPECT_EQ(app->m_pInstrument->m_bComObject, 1);
  EXPECT_EQ(Settings::Instance().GetInt("Instrument Settings", "Connection Type", -1), 0);
}

TEST_F(InstrumentCommandsTest, TheMemoryMetersGetTheirRibbonButtonsOnce) {
  Run(ID_CHK_VRTULPORT);
  ChooseMeter(1);
  Run(ID_VIEW_DISTOSETUP);
  EXPECT_EQ(FirstDistoButton(), "View");
  EXPECT_EQ(frame->Ribbon()->GetElementText(kRibbonDeviceCategory, 1, 1), "Download");
  Run(ID_VIEW_DISTOSETUP);
  EXPECT_EQ(frame->Ribbon()->GetElementText(kRibbonDeviceCategory, 1, 2), "Disto Communications");

  ChooseMeter(3);
  // The A6 is put into its keyboard mode on opening.
  Run(ID_VIEW_DISTOSETUP);
  EXPECT_EQ(FirstDistoButton(), "Disto Communications");
  EXPECT_TRUE(meter.WaitForCommand("sm 1", 2000));
}

TEST_F(InstrumentCommandsTest, BluetoothAndTheTriggerMode) {
  // A Disto Pro 4 sends nothing by itself: there is nothing to connect.
  app->m_pDisto->m_nDistoType = 1;
  Run(ID_CONNECT_BLUETOOTH);
  // Without a meter object the command says so.
  app->m_pDisto.reset();
  prompts.Expect("Disto object is not instantiated.");
  Run(ID_CONNECT_BLUETOOTH);

  CKOVView* view = frame->View();
  Run(ID_INSTRUMENT_DISTO_TRIGGER_AT_DISTO);
  EXPECT_EQ(view->TriggerAtMeter(), 1);
  Run(ID_INSTRUMENT_DISTO_TRIGGER_AT_LOGGER);
  EXPECT_EQ(view->TriggerAtMeter(), 0);
}

// Every meter with a memory download reaches it from the Device tab: the Hilti as well as the
// Distos Pro 3 and Pro 4, also straight after a start with the meter in the saved settings.
TEST_F(InstrumentCommandsTest, EveryMeterWithADownloadHasItOnTheDeviceTab) {
  Run(ID_CHK_VRTULPORT);
  const std::pair<int, bool> cases[] = {{5, true}, {2, false}, {0, true}, {4, false}, {1, true}, {3, false}};
  for (const auto& [type, hasDownload] : cases) {
    ChooseMeter(type);
    Run(ID_VIEW_DISTOSETUP);
    EXPECT_EQ(FirstDistoButton(), hasDownload ? "View" : "Disto Communications") << type;
    if (hasDownload) {
      EXPECT_EQ(frame->Ribbon()->GetElementText(kRibbonDeviceCategory, 1, 1), "Download") << type;
      EXPECT_TRUE(frame->Commands().StateOf(ID_DOWNLOAD_DISTO).enabled) << type;
    }
  }

  ChooseMeter(5);
  Run(ID_VIEW_DISTOSETUP);
  app->StopMeterReaders();
  Stop();
  ASSERT_TRUE(Start());
  frame = app->MainFrame();
  QCoreApplication::processEvents();
  EXPECT_EQ(app->m_pDisto->m_nDistoType, 5);
  EXPECT_EQ(FirstDistoButton(), "View");
  EXPECT_EQ(frame->Ribbon()->GetElementText(kRibbonDeviceCategory, 1, 1), "Download");
}

// The download talks to the meter alone: a listening field's worker that read it has let go of it
// while the download's box is open.
TEST_F(InstrumentCommandsTest, NoWorkerReadsTheMeterDuringADownload) {
  Run(ID_CHK_VRTULPORT);
  ChooseMeter(1);
  Run(ID_VIEW_DISTOSETUP);
  IDeviceConnnect* device = app->m_pDisto.get();
  MeterReader field;  // as a listening field reads the meter
  ASSERT_TRUE(field.Start(device, 1, nullptr, true));
  bool inUse = true;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    inUse = MeterReader::IsInUse(device);
    box->reject();
  });
  Run(ID_DOWNLOAD_DISTO);
  EXPECT_FALSE(inUse);
}
