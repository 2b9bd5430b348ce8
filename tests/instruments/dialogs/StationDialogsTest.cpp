// The station dialogs driven through their widgets: resection, the two-point set-up, station
// editing, the name prompt, manual input and the options.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "ScriptedPrompts.h"
#include "ScriptedStationDevice.h"
#include "ScriptedStationDialogs.h"
#include "StationFixture.h"
#include "instruments/TotalStation.h"
#include "instruments/dialogs/ModifyStationDlg.h"
#include "instruments/dialogs/StationNameDlg.h"
#include "instruments/dialogs/StationResectionDlg.h"
#include "instruments/dialogs/TpsManualInputDlg.h"
#include "instruments/dialogs/TpsOptionsDlg.h"
#include "instruments/dialogs/TwoPointStationDlg.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "ui/BaseDialog.h"

namespace {

// Runs the user's actions inside the modal loop of the dialog the call opens.
template <class Run>
bool WithModal(std::function<void(QWidget*)> actions, Run run) {
  // The timer must be queued before run() is called, because run() blocks in the dialog's own
  // event loop and only that loop fires it. The actions are copied into the lambda.
  QTimer::singleShot(0, [actions] {
    QWidget* dialog = QApplication::activeModalWidget();
    // A fatal assertion here leaves only the lambda, not the test: the actions are skipped and the
    // caller goes on to judge what run() returns.
    ASSERT_NE(dialog, nullptr);
    actions(dialog);
    // Whatever the actions left open ends here, so that a failed step cannot hang the test.
    if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
  });
  // Returns once the dialog has closed, with the answer of the dialog's runner. Everything in the
  // actions has happened by then, so callers can check the document straight afterwards.
  return run();
}

// The cast gives null for a control of another class and the callers use the result unchecked, so
// the id must name a line edit.
QLineEdit* Edit(QWidget* dialog, int id) {
  return qobject_cast<QLineEdit*>(FindControl(dialog, id));
}
QPushButton* Button(QWidget* dialog, int id) {
  return qobject_cast<QPushButton*>(FindControl(dialog, id));
}
// The click is delivered synchronously: the button's handler, with any scripted dialog or prompt
// it calls, has finished when this returns. A disabled button ignores it.
void Click(QWidget* dialog, int id) {
  QTest::mouseClick(Button(dialog, id), Qt::LeftButton);
}
// Sends real key presses after clearing, so a validator and the edit signals take part as they do
// for a user. A disabled field takes no keys; the tests use setText there.
void Type(QWidget* dialog, int id, const QString& text) {
  QLineEdit* edit = Edit(dialog, id);
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Only the horizontal angle, in degrees, and the distance are set; the other members keep the
// defaults of ManualReading.
ManualReading Sight(double hz, double distance) {
  ManualReading r;
  r.horizontal = hz;
  r.distance = distance;
  return r;
}

// Two stations at right angles about the origin: "1" at x 0, y 10 and "2" at x 10, y 0. With both
// present, the next proposed name is "3".
class StationDialogsTest : public StationFixture {
 protected:
  StationDialogsTest() {
    AddStation("1", 0.0, 10.0);
    AddStation("2", 10.0, 0.0);
  }
};

TEST_F(StationDialogsTest, ResectionMeasuresBothSidesThenMakesTheStation) {
  // One reading for each Measure click, in order. Station 1 is seen at 0 degrees and station 2 at
  // 90, both 10 away, which puts the instrument at the origin. The mirrored point (10, 10) is also
  // 10 from both, but there the angle would turn the other way.
  dialogs.ManualReadings({Sight(0, 10), Sight(90, 10)});
  // Stands in for the two-point window: it accepts the computed entry and changes only the height,
  // so that the 0.25 can be recognised in the stored station.
  dialogs.twoPoint = [](CKOVDoc&, TwoPointStationEntry& e) {
    e.z = "0.25";
    return true;
  };
  // The bearing follows from the geometry: from the origin, station 2 at (10, 0) lies due east, at
  // 90 degrees.
  prompts.ExpectAny().ExpectAny().Expect("RO set at 90.0000 ");
  const bool changed = WithModal(
      [](QWidget* d) {
        auto* left = qobject_cast<QComboBox*>(FindControl(d, CStationResectionDlg::IDC_FIRST_STATION));
        auto* right = qobject_cast<QComboBox*>(FindControl(d, CStationResectionDlg::IDC_SECOND_STATION));
        EXPECT_EQ(left->currentText(), "1");
        EXPECT_EQ(right->currentText(), "2");
        EXPECT_EQ(Edit(d, CStationResectionDlg::IDC_FIRST_Y)->text(), "10.000  ");
        EXPECT_FALSE(Button(d, CStationResectionDlg::IDC_OK)->isEnabled());
        Click(d, CStationResectionDlg::IDC_MEASURE_FIRST);
        // One measured side is not enough; OK opens up only after the second.
        EXPECT_FALSE(Button(d, CStationResectionDlg::IDC_OK)->isEnabled());
        Click(d, CStationResectionDlg::IDC_MEASURE_SECOND);
        ASSERT_TRUE(Button(d, CStationResectionDlg::IDC_OK)->isEnabled());
        Type(d, CStationResectionDlg::IDC_INSTRUMENT_HT, "1.5");
        Click(d, CStationResectionDlg::IDC_OK);
        EXPECT_FALSE(d->isVisible());
      },
      [&] { return RunStationResectionDlg(nullptr, doc, station, dialogs, 0); });
  EXPECT_TRUE(changed);
  ASSERT_EQ(doc.m_stations.GetSize(), 3);
  EXPECT_EQ(doc.m_strSetupStation, "3");
  EXPECT_EQ(doc.m_strReferenceStation, "2");
  EXPECT_DOUBLE_EQ(doc.m_stations.GetLast()->m_position.z, 0.25);
  // The first message already holds minus the 1.5 typed as instrument height, so it is composed
  // after that typing. It shows the computed Z, not the 0.25 that the scripted entry puts in
  // later.
  EXPECT_NE(prompts.shown.at(0).find("Z:-1.500  "), std::string::npos) << prompts.shown.at(0);
}

TEST_F(StationDialogsTest, TwoPointNamesThroughTheNameBoxAndLengthCheck) {
  // The scripted name box checks the proposal it is given, then answers with six characters, one
  // more than the station name limit.
  dialogs.name = [](std::string& name) {
    EXPECT_EQ(name, "3");
    name = "ABCDEF";
    return true;
  };
  prompts.Expect("Please enter no more than 5 characters for a station name.");
  TwoPointStationEntry entry;
  entry.caption = "Resection - Station Setup";
  // This name is there to be replaced: the window proposes "3", the next free number, whatever the
  // caller passes.
  entry.atName = "77";
  entry.roName = "2";
  entry.x = "   10.000";
  const bool ok = WithModal(
      [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Resection - Station Setup");
        EXPECT_EQ(Edit(d, CNewTwoPointStationDlg::IDC_AT_NAME)->text(), "3");
        EXPECT_TRUE(Edit(d, CNewTwoPointStationDlg::IDC_X)->isReadOnly());
        // The name box opens when the name field gains focus. Sending the event directly avoids
        // depending on which window the desktop has made active, and processEvents lets work
        // queued by the handler run before the text is read.
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(Edit(d, CNewTwoPointStationDlg::IDC_AT_NAME), &focusIn);
        QApplication::processEvents();
        EXPECT_EQ(Edit(d, CNewTwoPointStationDlg::IDC_AT_NAME)->text(), "ABCDEF");
        // "ABCDEF" has 6 characters against a limit of 5, so this click uses up the one expected
        // message and the window stays open.
        Click(d, CNewTwoPointStationDlg::IDC_SET_RO);
        ASSERT_TRUE(d->isVisible());
        // Writes the shorter name straight into the field, without the focus event that would call
        // the scripted name box again.
        Edit(d, CNewTwoPointStationDlg::IDC_AT_NAME)->setText("ABC");
        Type(d, CNewTwoPointStationDlg::IDC_Z, "2.5");
        Click(d, CNewTwoPointStationDlg::IDC_SET_RO);
        EXPECT_FALSE(d->isVisible());
      },
      [&] { return RunTwoPointStationDlg(nullptr, doc, dialogs, entry, 0); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(entry.atName, "ABC");
  EXPECT_EQ(entry.roName, "2");
  // The padded text comes back unchanged, since the field is read-only and the entry carries text,
  // not numbers.
  EXPECT_EQ(entry.x, "   10.000");
  EXPECT_EQ(entry.z, "2.5");
}

TEST_F(StationDialogsTest, ModifyAppliesRefusesInUseAndDeletes) {
  // Being the set-up station is what makes "1" count as in use, so its deletion is refused further
  // down.
  doc.m_strSetupStation = "1";
  const bool cancelled = WithModal(
      [](QWidget* d) {
        auto* list = qobject_cast<QComboBox*>(FindControl(d, CModifyStation::IDC_STATION));
        ASSERT_EQ(list->count(), 2);
        // Choosing a station loads its values into the fields, so the choice has to come before
        // the typing. Index 1 is station "2".
        list->setCurrentIndex(1);
        EXPECT_EQ(Edit(d, CModifyStation::IDC_X)->text(), "10.000  ");
        Type(d, CModifyStation::IDC_Y, "4.25");
        Click(d, CModifyStation::IDC_APPLY);
        list->setCurrentIndex(0);
        Click(d, CModifyStation::IDC_DELETE);
        EXPECT_TRUE(d->isVisible());
        Click(d, CModifyStation::IDC_CANCEL);
      },
      [&] {
        // Expected before the dialog opens, since the refusal comes up while the actions run
        // inside it.
        prompts.Expect("You cannot delete a control station\nthat is in use");
        return RunModifyStationDlg(nullptr, doc, 0);
      });
  EXPECT_FALSE(cancelled);  // Cancel after Apply: the applied values stay, no redraw
  EXPECT_DOUBLE_EQ(doc.m_stations[1]->m_position.y, 4.25);
  EXPECT_TRUE(doc.IsModified());

  // Station "2" is not in use, so the same button now deletes it without a message. No other click
  // follows, so the true result is Delete's own.
  const bool deleted = WithModal(
      [](QWidget* d) {
        qobject_cast<QComboBox*>(FindControl(d, CModifyStation::IDC_STATION))->setCurrentIndex(1);
        Click(d, CModifyStation::IDC_DELETE);
      },
      [&] { return RunModifyStationDlg(nullptr, doc, 0); });
  EXPECT_TRUE(deleted);
  ASSERT_EQ(doc.m_stations.GetSize(), 1);
  EXPECT_EQ(doc.m_stations[0]->m_strName, "1");
}

TEST(StationSmallDialogs, NameReplacesTheProposal) {
  std::string name = "17";
  const bool ok = WithModal(
      [](QWidget* d) {
        QLineEdit* edit = Edit(d, CStationName::IDC_NAME);
        // The proposal starts out selected, so the first key replaces it. The keys are sent
        // without clearing first: an unselected "17" would end up as a longer name instead of
        // "A5".
        EXPECT_EQ(edit->selectedText(), "17");
        QTest::keyClicks(edit, "A5");
        Click(d, CStationName::IDC_OK);
      },
      [&] { return RunStationNameDlg(nullptr, name); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(name, "A5");
}

TEST(StationSmallDialogs, ManualInputChecksRangesAndSendErrorFails) {
  ScriptedPrompts prompts;
  prompts.Expect("Please enter a Slope Distance between 0 and 50000.");
  ManualReading reading;
  // Turns the distance field off for typing. Its text is still checked on OK, which is why the
  // test can put 60000 there with setText and have it refused.
  reading.distanceEnabled = 0;
  const bool ok = WithModal(
      [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Enter Angles and Distances");
        EXPECT_FALSE(Edit(d, CTpsManualInputDlg::IDC_DISTANCE)->isEnabled());
        EXPECT_EQ(Edit(d, CTpsManualInputDlg::IDC_VERTICAL)->text(), "90");
        // Angles are typed as degrees, then minutes and seconds after the point: 45.3000 is 45
        // degrees 30 minutes, read back as 45.5.
        Type(d, CTpsManualInputDlg::IDC_HORIZONTAL, "45.3000");
        Edit(d, CTpsManualInputDlg::IDC_DISTANCE)->setText("60000");
        Click(d, CTpsManualInputDlg::IDC_OK);
        ASSERT_TRUE(d->isVisible());
        Edit(d, CTpsManualInputDlg::IDC_DISTANCE)->setText("5");
        Click(d, CTpsManualInputDlg::IDC_OK);
      },
      [&] { return RunTpsManualInputDlg(nullptr, reading); });
  EXPECT_TRUE(ok);
  EXPECT_NEAR(reading.horizontal, 45.5, 1e-9);
  EXPECT_DOUBLE_EQ(reading.vertical, 90.0);

  // Send Error closes the dialog like a failed reading: the caller gets false.
  EXPECT_FALSE(WithModal([](QWidget* d) { Click(d, CTpsManualInputDlg::IDC_SEND_ERROR); },
                         [&] { return RunTpsManualInputDlg(nullptr, reading); }));
}

TEST(StationSmallDialogs, OptionsKeepTheReadingChoice) {
  // With -1 neither radio button is checked, so the dialog does not pass off a default as the
  // user's choice.
  int choice = -1;
  const bool ok = WithModal(
      [](QWidget* d) {
        auto* tps = qobject_cast<QRadioButton*>(FindControl(d, CTpsOptions::IDC_TPS));
        auto* manual = qobject_cast<QRadioButton*>(FindControl(d, CTpsOptions::IDC_MANUAL));
        EXPECT_FALSE(tps->isChecked());
        EXPECT_FALSE(manual->isChecked());
        EXPECT_FALSE(FindControl(d, CTpsOptions::IDC_DOUBLE_FACE)->isEnabled());
        manual->click();
        Click(d, CTpsOptions::IDC_OK);
      },
      [&] { return RunTpsOptionsDlg(nullptr, choice); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(choice, 1);
  // The second run starts from choice 1; Cancel must leave it alone.
  EXPECT_FALSE(WithModal([](QWidget* d) { Click(d, CTpsOptions::IDC_CANCEL); },
                         [&] { return RunTpsOptionsDlg(nullptr, choice); }));
  EXPECT_EQ(choice, 1);
}

}  // namespace
