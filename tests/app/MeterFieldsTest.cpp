// The length fields of the program's own boxes listen to the laser meter: the shell hands the
// meter-aware field to the length box and the calculator, which a view alone makes plain.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "AppUnderTest.h"
#include "app/SplitterFrame.h"
#include "instruments/dialogs/FocusEditCtrl.h"
#include "view/CaptureDialogs.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"
#include "view/ViewShell.h"

namespace {

class MeterFields : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowActive(frame)); }
};

}  // namespace

TEST_F(MeterFields, TheLengthBoxTypesTheMetersReadings) {
  bool listening = false;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    opened = box != nullptr;
    if (!opened) return;
    listening = box->findChild<CFocusEditCtrl*>() != nullptr;
    box->reject();
  });
  LengthEntry entry;
  entry.caption = "Enter Length";
  entry.measure = 1;
  EXPECT_FALSE(view->Shell().Dialogs().EnterLength(entry));
  ASSERT_TRUE(opened);
  EXPECT_TRUE(listening);
}

TEST_F(MeterFields, TheCalculatorTypesTheMetersReadings) {
  view->Shell().Dialogs().ShowCalculator();
  QCoreApplication::processEvents();
  auto* calculator = frame->findChild<CCalculator*>();
  ASSERT_NE(calculator, nullptr);
  EXPECT_NE(calculator->findChild<CFocusEditCtrl*>(), nullptr);
}
