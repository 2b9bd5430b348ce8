// The station set-up and new-station windows driven through their widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ScriptedPrompts.h"
#include "ScriptedStationDevice.h"
#include "ScriptedStationDialogs.h"
#include "StationFixture.h"
#include "instruments/TotalStation.h"
#include "instruments/dialogs/NewStationDlg.h"
#include "instruments/dialogs/StationSetupDlg.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "ui/BaseDialog.h"

namespace {

// Drives the two windows through their real controls against the document and scripted devices of
// StationFixture. WhenOpen has to be called before the Run function, which blocks until the window
// closes. WhenOpen does not close the window itself, so each set of actions has to end with a
// click that does.
class StationWindows : public StationFixture {
 protected:
  // Runs the actions on the modal window once it is open.
  template <typename Dialog>
  static void WhenOpen(const std::function<void(Dialog*)>& actions) {
    QTimer::singleShot(0, [actions] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      // The cast also gives null when a modal window of another class is on top. The failure is
      // recorded and the actions are skipped, so they never work on the wrong window.
      if (dialog == nullptr) {
        ADD_FAILURE() << "the window did not open";
        return;
      }
      actions(dialog);
    });
  }
  // The casts here are unchecked, so the id must belong to a control of exactly that kind.
  static QPushButton* Button(QWidget* dialog, int id) { return static_cast<QPushButton*>(FindControl(dialog, id)); }
  static QLineEdit* Field(QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id)); }
  static void Click(QWidget* dialog, int id) { QTest::mouseClick(Button(dialog, id), Qt::LeftButton); }
  static void Type(QWidget* dialog, int id, const QString& text) {
    QLineEdit* field = Field(dialog, id);
    field->clear();
    QTest::keyClicks(field, text);
  }
};

TEST_F(StationWindows, SetupCreatesTheFirstStationThroughTheNewStationBox) {
  // Plays the new-station box: like the real one it adds the station to the document itself and
  // returns true, after which the set-up window has to pick it up from there.
  dialogs.newStation = [](CKOVDoc& d, const std::string&) {
    d.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(5.0, 6.0, 7.0), "1", 1.5));
    return true;
  };
  WhenOpen<CStationSetupDlg>([](CStationSetupDlg* dialog) {
    // With no stations in the document, creating the set-up station is the only step open;
    // everything about the RO waits for it.
    EXPECT_TRUE(Button(dialog, StationSetupForm::IDC_NEW_STATION)->isEnabled());
    EXPECT_FALSE(Button(dialog, StationSetupForm::IDC_NEW_STATION_RO)->isEnabled());
    EXPECT_FALSE(Button(dialog, StationSetupForm::IDC_SET_RO)->isEnabled());
    EXPECT_FALSE(Button(dialog, StationSetupForm::IDC_CHECK_RO)->isEnabled());
    Click(dialog, StationSetupForm::IDC_NEW_STATION);
    // After the first station the roles swap: the next one to create is the RO. The scripted box
    // has already run when Click returns, so the state can be checked at once.
    EXPECT_FALSE(Button(dialog, StationSetupForm::IDC_NEW_STATION)->isEnabled());
    EXPECT_TRUE(Button(dialog, StationSetupForm::IDC_NEW_STATION_RO)->isEnabled());
    auto* at = static_cast<QComboBox*>(FindControl(dialog, StationSetupForm::IDC_AT_STATION));
    EXPECT_EQ(at->currentText(), "1");
    // Coordinates are shown with three decimals and padded on the right to eight characters, so 7
    // becomes "7.000" and three spaces. The height below it is shown plain.
    EXPECT_EQ(Field(dialog, StationSetupForm::IDC_AT_Z)->text(), "7.000   ");
    EXPECT_EQ(Field(dialog, StationSetupForm::IDC_INST_HEIGHT)->text(), "1.5");
    // Control 1 is OK and control 2 is Cancel in these windows.
    Click(dialog, 1);
  });
  EXPECT_TRUE(RunStationSetupDlg(nullptr, doc, station, dialogs, 0));
  EXPECT_EQ(doc.m_strSetupStation, "1");
}

TEST_F(StationWindows, SetupOrientsOnTheChosenRoStation) {
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(0.0, 0.0, 0.0), "1", 0.0));
  // Station 2 lies 10 due south of station 1, so the bearing to it, and the angle in the second
  // message, is 180 degrees.
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(0.0, -10.0, 0.0), "2", 0.0));
  prompts.Expect("Aim instrument at station 2. Press OK or <Enter> to measure").Expect("RO set at 180.0000");
  WhenOpen<CStationSetupDlg>([](CStationSetupDlg* dialog) {
    // With two stations present there is no RO left to create: that button is hidden and the other
    // one offers a forward station.
    EXPECT_FALSE(Button(dialog, StationSetupForm::IDC_NEW_STATION_RO)->isVisible());
    EXPECT_EQ(Button(dialog, StationSetupForm::IDC_NEW_STATION)->text(), "&New Fwd Station");
    static_cast<QComboBox*>(FindControl(dialog, StationSetupForm::IDC_RO_STATION))->setCurrentIndex(1);
    EXPECT_EQ(Field(dialog, StationSetupForm::IDC_RO_Y)->text(), "-10.000 ");
    // The target height belongs to the RO station: Set RO stores it as the height of station 2,
    // which the last check reads.
    Type(dialog, StationSetupForm::IDC_TARGET_HEIGHT, "1.3");
    Click(dialog, StationSetupForm::IDC_SET_RO);
    Click(dialog, 2);
  });
  // Cancel ends it, but the orientation has been set.
  EXPECT_FALSE(RunStationSetupDlg(nullptr, doc, station, dialogs, 0));
  EXPECT_EQ(doc.m_strReferenceStation, "2");
  EXPECT_DOUBLE_EQ(doc.m_stations.GetAt(1)->m_dHeight, 1.3);
}

// A height that is not a number ("1,55") is refused as a number field refuses it, on OK and on
// any button, and the dialog stays open with the field to correct; it never becomes 1.0.
TEST_F(StationWindows, SetupRefusesHeightsThatAreNotNumbers) {
  // The stored heights differ from all that is typed below, so the final values can only come from
  // the accepted input.
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(0.0, 0.0, 0.0), "1", 1.2));
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(0.0, -10.0, 0.0), "2", 0.3));
  doc.m_strSetupStation = "1";
  doc.m_strReferenceStation = "2";
  // One message for each refused click: the first for OK with "1,55", the second for Set RO with
  // "abc".
  prompts.Expect("Please enter a number.").Expect("Please enter a number.");
  WhenOpen<CStationSetupDlg>([](CStationSetupDlg* dialog) {
    Type(dialog, StationSetupForm::IDC_INST_HEIGHT, "1,55");
    Click(dialog, 1);
    EXPECT_TRUE(dialog->isVisible());
    QLineEdit* instrument = Field(dialog, StationSetupForm::IDC_INST_HEIGHT);
    EXPECT_EQ(instrument->text(), "1,55");
    // The refused text is kept and selected whole, so the user can type over it.
    EXPECT_EQ(instrument->selectedText(), "1,55");
    // The instrument height is put right first, so that "abc" is the only bad field when Set RO is
    // clicked.
    Type(dialog, StationSetupForm::IDC_INST_HEIGHT, "1.55");
    Type(dialog, StationSetupForm::IDC_TARGET_HEIGHT, "abc");
    Click(dialog, StationSetupForm::IDC_SET_RO);
    EXPECT_TRUE(dialog->isVisible());
    Type(dialog, StationSetupForm::IDC_TARGET_HEIGHT, "0.25");
    Click(dialog, 1);
  });
  // False although OK closed the window and both heights were stored: the result does not tell
  // whether heights changed. Station and RO were already "1" and "2".
  EXPECT_FALSE(RunStationSetupDlg(nullptr, doc, station, dialogs, 0));
  EXPECT_DOUBLE_EQ(doc.m_stations.GetAt(0)->m_dHeight, 1.55);
  EXPECT_DOUBLE_EQ(doc.m_stations.GetAt(1)->m_dHeight, 0.25);
}

TEST_F(StationWindows, NewStationTypesTheFirstStation) {
  WhenOpen<CNewStationDlg>([](CNewStationDlg* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "New Station");
    // For the first station of an empty document the height is the instrument's, and there is
    // nothing to measure from, so only typing in the values is possible.
    EXPECT_EQ(dialog->HeightLabel()->text(), "&Instrument Height");
    EXPECT_FALSE(Button(dialog, NewStationForm::IDC_SINGLE_MEASURE)->isEnabled());
    EXPECT_FALSE(Button(dialog, NewStationForm::IDC_BEGIN_TRAVERSE)->isEnabled());
    EXPECT_FALSE(Button(dialog, NewStationForm::IDC_ADD)->isEnabled());
    EXPECT_EQ(Field(dialog, NewStationForm::IDC_NAME)->text(), "1");
    Type(dialog, NewStationForm::IDC_X, "12.5");
    Type(dialog, NewStationForm::IDC_Y, "-3");
    Type(dialog, NewStationForm::IDC_HEIGHT, "1.45");
    Click(dialog, NewStationForm::IDC_SET_STATION);
  });
  // A fatal check, because the lines after it read the first station of the list.
  ASSERT_TRUE(RunNewStationDlg(nullptr, doc, station, dialogs, "New Station", 0));
  ASSERT_EQ(doc.m_stations.GetSize(), 1);
  const CStation* made = doc.m_stations.GetAt(0);
  EXPECT_EQ(made->m_strName, "1");
  EXPECT_DOUBLE_EQ(made->m_position.x, 12.5);
  EXPECT_DOUBLE_EQ(made->m_position.y, -3.0);
  EXPECT_DOUBLE_EQ(made->m_dHeight, 1.45);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(StationWindows, NewStationCancelAddsNothing) {
  // The name "1" is proposed when the window opens, but nothing reaches the document unless the
  // station is set.
  WhenOpen<CNewStationDlg>([](CNewStationDlg* dialog) { Click(dialog, 2); });
  EXPECT_FALSE(RunNewStationDlg(nullptr, doc, station, dialogs, "New Station", 0));
  EXPECT_EQ(doc.m_stations.GetSize(), 0);
}

}  // namespace
