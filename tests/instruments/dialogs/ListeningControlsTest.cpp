// The controls that listen to the laser meter while they have the focus: the measurement field,
// the trigger button and the measure-into-field trigger, against a simulated meter on a
// pseudo-terminal (the real serial path).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

#include "LaserMeterSim.h"
#include "ScriptedPrompts.h"
#include "instruments/DeviceConnect.h"
#include "instruments/LaserMeasure.h"
#include "instruments/dialogs/BlueButton.h"
#include "instruments/dialogs/FocusEditCtrl.h"
#include "instruments/dialogs/MeasureTrigger.h"
#include "ui/BaseDialog.h"

namespace {

using Shade = MeterListening::Shade;

// The serial laser meter, counting how many threads read it at the same time.
class WatchedDisto : public CSerialDisto {
 public:
  int ReadChars(std::string& out, int count) override {
    const int inside = ++m_inside;
    int seen = m_maxInside.load();
    while (inside > seen && !m_maxInside.compare_exchange_weak(seen, inside)) {
    }
    const int read = CSerialDisto::ReadChars(out, count);
    --m_inside;
    return read;
  }
  int MaxConcurrentReaders() const { return m_maxInside.load(); }

 private:
  std::atomic<int> m_inside{0};
  std::atomic<int> m_maxInside{0};
};

IDeviceConnnect* g_meter = nullptr;
IDeviceConnnect* CurrentMeter() {
  return g_meter;
}

// Waits for a condition, handling events, and fails the test when it does not come. (QtTest's
// QTRY_ macros report to QtTest's own log, which a GoogleTest program never reads: their
// failures would pass unseen.)
#define WAIT_FOR(condition) ASSERT_TRUE(QTest::qWaitFor([&] { return (condition); }, 10000)) << #condition
#define WAIT_FOR_EQ(actual, expected)                                     \
  do {                                                                    \
    (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 10000); \
    ASSERT_EQ(actual, expected);                                          \
  } while (false)

// A reader drops what is on the line when it starts; words sent before that are not its own.
// True once the worker of the control with the focus listens.
bool Listening() {
  QWidget* focused = QApplication::focusWidget();
  if (auto* field = dynamic_cast<CFocusEditCtrl*>(focused)) return field->WaitUntilListening(10000);
  if (auto* button = dynamic_cast<CBlueButton*>(focused)) return button->WaitUntilListening(10000);
  return false;
}

// A dialog with the given fields, shown and active, so that focus events are delivered.
struct Pane {
  QDialog dialog;
  std::vector<QWidget*> controls;

  template <typename T>
  T* Add() {
    auto* control = new T(&dialog);
    dialog.layout()->addWidget(control);
    controls.push_back(control);
    return control;
  }
  Pane() { new QVBoxLayout(&dialog); }
  bool Show() {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
  }
};

class ListeningControls : public ::testing::Test {
 protected:
  void Connect(int type) {
    // The simulated meter answers at once; the waits real meters need only slow the tests.
    SetDevicePause([](int) {});
    ASSERT_TRUE(meter.emplace(type).Start());
    disto.m_strPortPath = meter->SlavePath();
    disto.m_nDistoType = type;
    disto.m_bAssumeCarrier = 1;
    ASSERT_NE(disto.Open(), 0);
    g_meter = &disto;
    SetLaserMeterProvider(&CurrentMeter);
  }
  void TearDown() override {
    SetDevicePause(nullptr);
    SetLaserMeterProvider(nullptr);
    g_meter = nullptr;
  }

  std::optional<sim::LaserMeterSim> meter;
  WatchedDisto disto;
};

}  // namespace

TEST_F(ListeningControls, DistanceAtTheMeterFillsTheFieldAndMovesOn) {
  Connect(3);
  Pane pane;
  auto* length = pane.Add<CFocusEditCtrl>();
  auto* width = pane.Add<CFocusEditCtrl>();
  ASSERT_TRUE(pane.Show());
  length->setFocus();
  ASSERT_TRUE(length->IsReading());
  EXPECT_EQ(length->CurrentColour(), QColor(125, 207, 125));
  EXPECT_EQ(length->palette().color(QPalette::Base), QColor(125, 207, 125));
  ASSERT_TRUE(Listening());

  meter->SendDistance(2.5);
  WAIT_FOR_EQ(length->text().toStdString(), "2.500");
  WAIT_FOR(width->hasFocus());
  EXPECT_FALSE(length->IsReading());
  EXPECT_EQ(length->CurrentShade(), Shade::idle);
  EXPECT_TRUE(width->IsReading());

  // The meter's keys: back to the previous field, and a clear of its text.
  ASSERT_TRUE(Listening());
  meter->SendKey(CFocusEditCtrl::kKeyPrevious);
  WAIT_FOR(length->hasFocus());
  ASSERT_TRUE(Listening());
  meter->SendKey(CFocusEditCtrl::kKeyClear);
  WAIT_FOR(length->text().isEmpty());
  EXPECT_TRUE(length->hasFocus());
}

TEST_F(ListeningControls, AppendedReadingsStayInTheField) {
  Connect(3);
  Pane pane;
  auto* field = pane.Add<CFocusEditCtrl>();
  auto* next = pane.Add<CFocusEditCtrl>();
  field->m_bAppend = 1;
  field->setText("+");
  ASSERT_TRUE(pane.Show());
  field->setFocus();
  ASSERT_TRUE(Listening());

  meter->SendDistance(1.0);
  WAIT_FOR_EQ(field->text().toStdString(), "+1.000");
  meter->SendDistance(0.25);
  WAIT_FOR_EQ(field->text().toStdString(), "+1.0000.250");
  QTest::qWait(250);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_FALSE(next->hasFocus());
}

TEST_F(ListeningControls, MissingOrLostMeterTurnsTheFieldRed) {
  Pane pane;
  auto* field = pane.Add<CFocusEditCtrl>();
  pane.Add<CFocusEditCtrl>();
  ASSERT_TRUE(pane.Show());

  // No laser meter at all, then one whose port is not open.
  field->setFocus();
  EXPECT_FALSE(field->IsReading());
  EXPECT_EQ(field->CurrentColour(), QColor(207, 125, 125));
  QTest::keyClick(field, Qt::Key_Tab);
  EXPECT_EQ(field->CurrentColour(), QColor(22, 117, 207));

  CSerialDisto closed;
  g_meter = &closed;
  SetLaserMeterProvider(&CurrentMeter);
  field->setFocus();
  EXPECT_FALSE(field->IsReading());
  EXPECT_EQ(field->CurrentShade(), Shade::notConnected);
  QTest::keyClick(field, Qt::Key_Tab);

  // A meter that goes away while the field listens.
  Connect(3);
  field->setFocus();
  ASSERT_TRUE(field->IsReading());
  disto.m_bAssumeCarrier = 0;  // a pseudo-terminal has no carrier line: the meter counts as gone
  WAIT_FOR_EQ(field->CurrentShade(), Shade::notConnected);
  EXPECT_FALSE(field->IsReading());
}

TEST_F(ListeningControls, FocusMovingAlongTheFieldsKeepsOneWorker) {
  Connect(3);
  Pane pane;
  for (int i = 0; i < 4; ++i) pane.Add<CFocusEditCtrl>();
  ASSERT_TRUE(pane.Show());
  pane.controls[0]->setFocus();
  for (int step = 0; step < 12; ++step) {
    QTest::qWait(30);
    QTest::keyClick(QApplication::focusWidget(), step % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab,
                    step % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
    int reading = 0;
    for (QWidget* control : pane.controls) reading += static_cast<CFocusEditCtrl*>(control)->IsReading() ? 1 : 0;
    EXPECT_EQ(reading, 1);
  }
  EXPECT_EQ(disto.MaxConcurrentReaders(), 1);
}

TEST_F(ListeningControls, FieldDestroyedWhileItsWorkerReads) {
  Connect(3);
  Pane pane;
  auto* field = pane.Add<CFocusEditCtrl>();
  auto* other = pane.Add<QLineEdit>();
  ASSERT_TRUE(pane.Show());
  field->setFocus();
  ASSERT_TRUE(Listening());
  // Words on their way to the field when it goes.
  meter->SendDistance(3.0);
  meter->SendKey(CFocusEditCtrl::kKeyNext);
  QTest::qWait(5);
  delete field;
  QTest::qWait(300);
  EXPECT_TRUE(other->text().isEmpty());
}

TEST_F(ListeningControls, TwoShotDifferenceDropsAPairWithAFailedReading) {
  Connect(3);
  Pane pane;
  auto* field = pane.Add<CFocusEditCtrl>();
  pane.Add<CFocusEditCtrl>();
  field->m_bAdvance = 0;
  ASSERT_TRUE(pane.Show());
  field->setFocus();
  ASSERT_TRUE(Listening());

  // First reading taken, the laser is switched on again; the second fails at the meter.
  ASSERT_TRUE(meter->QueueDistance(3.2));
  meter->SendKey(CFocusEditCtrl::kKeyDifference);
  WAIT_FOR_EQ(field->m_dPendingFirst, 3.2);
  const auto commands = meter->Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "o"), commands.end());
  {
    ScriptedPrompts prompts;
    prompts.ExpectAny();
    ASSERT_TRUE(Listening());
    meter->SendKey(CFocusEditCtrl::kKeyDifference);
    WAIT_FOR_EQ(prompts.shown.size(), std::size_t{1});
    EXPECT_EQ(prompts.shown[0].rfind("Disto error: ?", 0), 0u) << prompts.shown[0];
  }
  WAIT_FOR(field->IsReading());
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_EQ(field->m_dPendingFirst, 0.0);

  // A complete pair: 3.200 - 1.150.
  ASSERT_TRUE(Listening());
  ASSERT_TRUE(meter->QueueDistance(3.2));
  meter->SendKey(CFocusEditCtrl::kKeyDifference);
  WAIT_FOR_EQ(field->m_dPendingFirst, 3.2);
  WAIT_FOR(field->IsReading());
  ASSERT_TRUE(Listening());
  ASSERT_TRUE(meter->QueueDistance(1.15));
  meter->SendKey(CFocusEditCtrl::kKeyDifference);
  WAIT_FOR_EQ(field->text().toStdString(), "2.050");
  EXPECT_EQ(field->selectedText(), QString("2.050"));
  EXPECT_EQ(field->m_dPendingFirst, 0.0);
}

TEST(FocusEditCtrl, TypedCharactersAreFiltered) {
  struct Case {
    const char* name;
    bool allowOnly;
    const char* allowed;
    bool forbid;
    const char* forbidden;
    int zeroKey;
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"allow only digits", true, "0123456789.", false, "", 0, "7a.5", "7.5"},
      {"allow flag without a set", true, "", false, "", 0, "7a", "7a"},
      {"forbidden sign", false, "", true, "-+", 0, "-1+2", "12"},
      {"forbid flag off", false, "", false, "-", 0, "-1", "-1"},
      {"zero key", false, "", false, "", 1, "12z", "0.000"},
  };
  QDialog dialog;
  auto* field = new CFocusEditCtrl(&dialog);
  dialog.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field->clear();
    field->m_bAllowOnly = c.allowOnly;
    field->m_strAllowed = c.allowed;
    field->m_bForbid = c.forbid;
    field->m_strForbidden = c.forbidden;
    field->m_bZeroKey = c.zeroKey;
    QTest::keyClicks(field, c.typed);
    EXPECT_EQ(field->text().toStdString(), c.expected);
  }
  // Backspace is never filtered; the zero key leaves "0.000" selected for the next entry.
  EXPECT_EQ(field->selectedText(), QString("0.000"));
  field->m_bZeroKey = 0;
  field->m_bAllowOnly = true;
  field->m_strAllowed = "0123456789.";
  field->setText("12");
  field->end(false);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), QString("1"));
}

TEST_F(ListeningControls, ButtonIsPressedByADistanceAndPassesTheFocusBack) {
  Connect(3);
  Pane pane;
  auto* field = pane.Add<CFocusEditCtrl>();
  auto* button = pane.Add<CBlueButton>();
  QSignalSpy clicked(button, &QPushButton::clicked);
  ASSERT_TRUE(pane.Show());
  button->setFocus();
  ASSERT_TRUE(button->IsReading());
  EXPECT_EQ(button->CurrentColour(), QColor(125, 207, 125));
  ASSERT_TRUE(Listening());

  // Keys the button has no use for do nothing; a word cut short is reported and presses nothing.
  {
    ScriptedPrompts prompts;
    prompts.ExpectAny();
    meter->SendKey(CFocusEditCtrl::kKeyClear);
    meter->SendKey(CFocusEditCtrl::kKeyDifference);
    meter->SendTruncated(1.0);
    WAIT_FOR_EQ(prompts.shown.size(), std::size_t{1});
    EXPECT_NE(prompts.shown[0].find("\"31..00+000\""), std::string::npos) << prompts.shown[0];
  }
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_TRUE(button->hasFocus());
  ASSERT_TRUE(Listening());

  meter->SendDistance(1.75);
  WAIT_FOR_EQ(clicked.count(), 1);
  EXPECT_TRUE(field->text().isEmpty());

  meter->SendKey(CBlueButton::kKeyPrevious);
  WAIT_FOR(field->hasFocus());
  EXPECT_TRUE(field->IsReading());
  EXPECT_FALSE(button->IsReading());
  EXPECT_EQ(button->CurrentShade(), Shade::idle);
}

TEST(FocusAndTriggerMeasure, FocusesTheFieldAndTypesTheMeasureKey) {
  struct KeyLog : QObject {
    std::vector<std::pair<QEvent::Type, QString>> keys;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        keys.emplace_back(event->type(), static_cast<QKeyEvent*>(event)->text());
      return false;
    }
  };
  Pane pane;
  auto* other = pane.Add<QLineEdit>();
  auto* length = pane.Add<QLineEdit>();
  SetControlId(length, 1120);
  KeyLog log;
  length->installEventFilter(&log);
  ASSERT_TRUE(pane.Show());
  other->setFocus();

  FocusAndTriggerMeasure(&pane.dialog, 1120);
  EXPECT_TRUE(length->hasFocus());
  EXPECT_TRUE(log.keys.empty());  // queued: the caller's handler returns first
  WAIT_FOR_EQ(length->text().toStdString(), "d");
  ASSERT_EQ(log.keys.size(), 1u);
  EXPECT_EQ(log.keys[0].first, QEvent::KeyPress);

  FocusAndTriggerMeasure(&pane.dialog, 4711);  // no such control
  QTest::qWait(20);
  EXPECT_EQ(length->text(), QString("d"));
  EXPECT_TRUE(other->text().isEmpty());
}

// A field takes only whole words: one cut short and run into the next is reported, and the
// field keeps its text instead of showing a length never measured.
TEST_F(ListeningControls, AWordCutShortAndRunIntoTheNextIsReportedNotTyped) {
  Connect(3);
  Pane pane;
  auto* field = pane.Add<CFocusEditCtrl>();
  pane.Add<CFocusEditCtrl>();
  ASSERT_TRUE(pane.Show());
  field->setFocus();
  ASSERT_TRUE(Listening());
  {
    ScriptedPrompts prompts;
    prompts.ExpectAny();
    meter->SendRaw("31..00+0000123");
    meter->SendRaw("31..00+00004583 \r\n");
    WAIT_FOR_EQ(prompts.shown.size(), std::size_t{1});
  }
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_TRUE(field->hasFocus());
}

// The two-shot difference rounds to the nearest millimetre: 2.300 - 1.100 is 1.200, not 1.199.
TEST_F(ListeningControls, TwoShotDifferenceRoundsToTheMillimetre) {
  Connect(3);
  Pane pane;
  auto* field = pane.Add<CFocusEditCtrl>();
  pane.Add<CFocusEditCtrl>();
  field->m_bAdvance = 0;
  ASSERT_TRUE(pane.Show());
  field->setFocus();
  ASSERT_TRUE(Listening());
  ASSERT_TRUE(meter->QueueDistance(2.3));
  meter->SendKey(CFocusEditCtrl::kKeyDifference);
  WAIT_FOR_EQ(field->m_dPendingFirst, 2.3);
  WAIT_FOR(field->IsReading());
  ASSERT_TRUE(Listening());
  ASSERT_TRUE(meter->QueueDistance(1.1));
  meter->SendKey(CFocusEditCtrl::kKeyDifference);
  WAIT_FOR(!field->text().isEmpty());
  EXPECT_EQ(field->text().toStdString(), "1.200");
}
