// The connection dialogs: the port entries and which one a stored port selects, what OK stores,
// the total station's type list and layouts, and the Bluetooth device choice.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ScriptedPrompts.h"
#include "instruments/DeviceConnect.h"
#include "instruments/dialogs/BluetoothDeviceDlg.h"
#include "instruments/dialogs/DistoDlg.h"
#include "instruments/dialogs/InstrumentSetupDlg.h"
#include "instruments/dialogs/PortEntries.h"
#include "instruments/dialogs/QtDeviceSetupService.h"
#include "ui/BaseDialog.h"

namespace {

using devices::SerialPortInfo;

// The lambda keeps its own copy of the list and returns a fresh copy on each call, so a dialog
// sees the same fixed ports however often it asks and whatever hardware the test machine has.
PortLister Ports(std::vector<SerialPortInfo> ports) {
  return [ports] { return ports; };
}

// The numbers 1 and 100 differ from the list positions 0 and 1, so code that mixed up a port
// number with a combo index would fail these tests. One port has no description and is shown as
// its bare path; the other is shown as the description with the path in brackets.
const std::vector<SerialPortInfo> kTwoPorts = {
    {1, "/dev/ttyS0", ""},
    {100, "/dev/ttyUSB0", "FT232R USB UART"},
};

// Keeps the combo's order, so comparing the result with a list also checks the sorting and the
// position of added entries.
std::vector<std::string> ComboTexts(const QComboBox* combo) {
  std::vector<std::string> texts;
  for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
  return texts;
}

// Runs the dialog's modal loop with the user's actions done inside it.
template <class Dialog>
bool RunModal(Dialog& dialog, std::function<void()> actions) {
  // The timer has to be queued before DoModal blocks; with a delay of zero it fires once the modal
  // event loop runs. The actions must end by closing the dialog, or DoModal never returns and the
  // test hangs.
  QTimer::singleShot(0, &dialog, [actions] { actions(); });
  return dialog.DoModal();
}

// The cast is unchecked, so the id must belong to a push button of this dialog. Id 1 is the OK
// button throughout these tests.
void Click(QWidget* dialog, int id) {
  QTest::mouseClick(static_cast<QPushButton*>(FindControl(dialog, id)), Qt::LeftButton);
}

}  // namespace

// The second argument decides whether a colon counts as a numeric character: "12:30" gives 0
// without it and 1 with it. Only the characters are checked, not a time format, so a lone ":"
// passes too. Empty text, a blank, a sign and a decimal point all give 0.
TEST(PortEntries, NumericStrings) {
  const struct {
    const char* text;
    int colon;
    int result;
  } cases[] = {{"", 0, 0},      {"", 1, 0},  {"10", 0, 1}, {"3A", 0, 0}, {"12:30", 0, 0},
               {"12:30", 1, 1}, {":", 1, 1}, {" 1", 0, 0}, {"-1", 0, 0}, {"1.5", 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(IsNumericString(c.text, c.colon), c.result) << '"' << c.text << '"' << c.colon;
}

// The path outranks the number: number 1 with "/dev/pts/4" selects the added entry 3, not entry 0,
// which carries the number 1. The number decides only when the path is empty, and number 100 then
// finds entries 1 and 2 and takes 2.
TEST(PortEntries, StoredPortSelectsItsEntry) {
  const std::vector<SerialPortInfo> ports = {
      {1, "/dev/ttyS0", ""}, {100, "/dev/ttyUSB0", "FT232R USB UART"}, {100, "/dev/ttyUSB0", "Second"}};
  const struct {
    int number;
    const char* path;
    int selected;
    std::size_t count;
  } cases[] = {
      {100, "", 2, 3},            // the later of two entries with the number
      {7, "", 0, 3},              // no match: the first
      {1, "/dev/pts/4", 3, 4},    // an unlisted path becomes an entry of its own
      {1, "/dev/ttyUSB0", 2, 3},  // a listed path is not added again
  };
  for (const auto& c : cases) {
    const std::vector<PortEntry> entries = MakePortEntries(ports, c.path);
    // An index means nothing in a list of the wrong length, so a wrong count ends the test before
    // the selection is compared.
    ASSERT_EQ(entries.size(), c.count) << c.path;
    EXPECT_EQ(SelectPortEntry(entries, c.number, c.path), c.selected) << c.number << c.path;
  }
  // An added path goes to the end, which leaves the indexes of the listed ports unchanged, and its
  // text is the path alone.
  EXPECT_EQ(MakePortEntries(ports, "/dev/pts/4").back().text, "/dev/pts/4");
  // With no entries there is no first one to fall back on, so the result is -1, the index Qt combo
  // boxes use for no selection.
  EXPECT_EQ(SelectPortEntry({}, 1, ""), -1);
}

// Text can name a port by entry, by path or by number. A number clears the path, while a path
// leaves the number alone, so a non-empty path afterwards means that the path is what counts.
// "203" is accepted although no entry has that number, and blanks around a path are cut off.
TEST(PortEntries, TypedTextNamesAPort) {
  const std::vector<PortEntry> entries = MakePortEntries(kTwoPorts, "/dev/pts/9");
  const struct {
    const char* text;
    bool ok;
    int number;  // unchanged (42) when a path names the port
    const char* path;
  } cases[] = {
      {"FT232R USB UART (/dev/ttyUSB0)", true, 100, ""},
      {"/dev/ttyS0", true, 1, ""},  // a numbered port's own path is stored as its number
      {"/dev/pts/9", true, 42, "/dev/pts/9"},
      {"  /dev/pts/3 ", true, 42, "/dev/pts/3"},
      {"203", true, 203, ""},
      {"", false, 42, "old"},
      {"   ", false, 42, "old"},
  };
  for (const auto& c : cases) {
    // Both outputs start from marker values in each case, so a refused text can be seen to have
    // changed neither of them.
    int number = 42;
    std::string path = "old";
    EXPECT_EQ(ResolvePortText(entries, c.text, number, path), c.ok) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
    EXPECT_EQ(path, c.path) << c.text;
  }
}

TEST(DistoDlg, ListsThePortsAndStoresTheChoice) {
  CDistoDlg dialog(nullptr, Ports(kTwoPorts));
  // The fields are set before the dialog runs because it fills its controls from them. Port 100
  // has to be looked up and is found in row 1, while the type is itself the row number, so 3
  // selects "Disto A6".
  dialog.m_nPort = 100;
  dialog.m_nDistoType = 3;
  const bool ok = RunModal(dialog, [&dialog] {
    EXPECT_EQ(ComboTexts(dialog.PortCombo()),
              (std::vector<std::string>{"/dev/ttyS0", "FT232R USB UART (/dev/ttyUSB0)"}));
    EXPECT_EQ(dialog.PortCombo()->currentIndex(), 1);
    EXPECT_EQ(ComboTexts(dialog.TypeCombo()),
              (std::vector<std::string>{"Disto Pro 3", "Disto Pro 4", "Disto Plus 5", "Disto A6", "Disto D8/D3a BT",
                                        "Hilti PD25/28"}));
    EXPECT_EQ(dialog.TypeCombo()->currentIndex(), 3);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Disto Comms");
    // Both choices move away from the proposed rows, so the values checked afterwards can only
    // come from the user's selection: row 0 stores port number 1, not 0, and row 5 stores type 5.
    dialog.PortCombo()->setCurrentIndex(0);
    dialog.TypeCombo()->setCurrentIndex(5);
    Click(&dialog, 1);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.m_nPort, 1);
  EXPECT_EQ(dialog.m_strPortPath, "");
  EXPECT_EQ(dialog.m_nDistoType, 5);
}

TEST(DistoDlg, SimulatorPathIsOfferedAndCanBeTyped) {
  CDistoDlg dialog(nullptr, Ports(kTwoPorts));
  dialog.m_nPort = 100;
  // The stored path is in neither listed port, so it becomes a third entry and is the one shown,
  // even though number 100 matches a listed port.
  dialog.m_strPortPath = "/dev/pts/5";
  dialog.m_nDistoType = 1;
  EXPECT_TRUE(RunModal(dialog, [&dialog] {
    EXPECT_EQ(dialog.PortCombo()->currentText().toStdString(), "/dev/pts/5");
    EXPECT_EQ(dialog.PortCombo()->count(), 3);
    // Typed keys are inserted into the existing text, so the proposed path must go first.
    dialog.PortCombo()->lineEdit()->clear();
    QTest::keyClicks(dialog.PortCombo()->lineEdit(), "/dev/pts/8");
    // A pseudo-terminal has no carrier line.
    auto* carrier = static_cast<QCheckBox*>(FindControl(&dialog, CDistoDlg::IDC_ASSUME_CARRIER));
    EXPECT_FALSE(carrier->isChecked());
    carrier->setChecked(true);
    Click(&dialog, 1);
  }));
  // The check box comes back as the integer 1, not as a bool.
  EXPECT_EQ(dialog.m_bAssumeCarrier, 1);
  EXPECT_EQ(dialog.m_strPortPath, "/dev/pts/8");
  EXPECT_EQ(dialog.m_nPort, 100);  // kept for the settings; the path names the port
}

TEST(DistoDlg, OkWithoutAPortIsRefused) {
  ScriptedPrompts prompts;
  // The message is announced before the click that raises it, because the prompt appears while OK
  // is being handled.
  prompts.Expect("No serial port is selected. Choose a port from the list or type its device path.");
  CDistoDlg dialog(nullptr, Ports({}));
  dialog.m_nPort = 4;
  dialog.m_nDistoType = 2;
  EXPECT_FALSE(RunModal(dialog, [&dialog] {
    EXPECT_EQ(dialog.PortCombo()->count(), 0);
    Click(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());  // still open after the message
    // The refused OK did not end the modal loop, so the script has to. This is also what makes
    // RunModal return false.
    dialog.reject();
  }));
  // Port 4 is in no list, yet a cancelled dialog leaves the stored number as it was.
  EXPECT_EQ(dialog.m_nPort, 4);
}

// The stored text is matched without regard to case as the beginning of a type name. "trimble s"
// passes over the 3600, 5600 and TS300 entries and reaches "TRIMBLE S6 Series", while "Leica" fits
// three entries and takes the first.
TEST(InstrumentSetupDlg, TypeIsChosenByPrefixAndSavedAsShown) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"Leica", "LEICA 1200 Series"},  // first in sorted order
      {"trimble s", "TRIMBLE S6 Series"},
      {"MANUAL", "MANUAL"},
      {"Geodimeter", "Geodimeter"},  // no entry: kept as typed
  };
  for (const auto& c : cases) {
    CInstrumentSetupDlg dialog(nullptr, Ports({}));
    InstrumentChoice choice;
    choice.instrumentType = c.stored;
    choice.baudRate = "9600";
    choice.parity = "None";
    choice.offset = 0.125;
    // The flag picks the layout: false for the serial settings, true for the Bluetooth link, which
    // shows the type alone.
    dialog.SetChoice(choice, false);
    EXPECT_TRUE(RunModal(dialog, [&dialog] { Click(&dialog, 1); }));
    // GetChoice writes into the same struct that was passed in, so the offset check shows that OK
    // without an edit returns the value it was given.
    dialog.GetChoice(choice);
    EXPECT_EQ(choice.instrumentType, c.shown) << c.stored;
    EXPECT_DOUBLE_EQ(choice.offset, 0.125);
  }
  // A name typed in other case is saved as the protocols spell it.
  CInstrumentSetupDlg typed(nullptr, Ports({}));
  InstrumentChoice choice;
  typed.SetChoice(choice, true);
  EXPECT_TRUE(RunModal(typed, [&typed] {
    typed.TypeCombo()->lineEdit()->setText("topcon");
    Click(&typed, 1);
  }));
  typed.GetChoice(choice);
  EXPECT_EQ(choice.instrumentType, "TOPCON");
  CInstrumentSetupDlg dialog(nullptr, Ports({}));
  // Called directly, this fills the type list without a modal loop, which is enough to read the
  // combo's contents.
  dialog.OnInitDialog();
  EXPECT_EQ(ComboTexts(dialog.TypeCombo()),
            (std::vector<std::string>{"LEICA 1200 Series", "LEICA 3D Disto", "LEICA-GSI", "MANUAL", "NIKON", "SOKKIA",
                                      "TOPCON", "TRIMBLE 3600 Series", "TRIMBLE 5600 Series", "TRIMBLE S6 Series",
                                      "TRIMBLE TS300 Series"}));
}

TEST(InstrumentSetupDlg, SerialLayoutTakesEveryLineSetting) {
  CInstrumentSetupDlg dialog(nullptr, Ports(kTwoPorts));
  InstrumentChoice choice;
  choice.instrumentType = "TOPCON";
  choice.baudRate = "19200";
  choice.parity = "Even";
  choice.port = 100;
  // This is a row, not a number of bits: row 0 is shown as "7".
  choice.dataBitsIndex = 0;
  dialog.SetChoice(choice, false);
  EXPECT_TRUE(RunModal(dialog, [&dialog] {
    // The dialog adds the emulator entry itself, after the ports it was given, so it is row 2
    // here.
    EXPECT_EQ(ComboTexts(dialog.PortCombo()),
              (std::vector<std::string>{"/dev/ttyS0", "FT232R USB UART (/dev/ttyUSB0)",
                                        "com0com - serial port emulators (/dev/ttyS69)"}));
    EXPECT_EQ(dialog.PortCombo()->currentIndex(), 1);
    auto* baud = static_cast<QComboBox*>(FindControl(&dialog, CInstrumentSetupDlg::IDC_BAUD_RATE));
    auto* parity = static_cast<QComboBox*>(FindControl(&dialog, CInstrumentSetupDlg::IDC_PARITY));
    auto* dataBits = static_cast<QComboBox*>(FindControl(&dialog, CInstrumentSetupDlg::IDC_DATA_BITS));
    EXPECT_EQ(baud->currentText().toStdString(), "19200");
    EXPECT_EQ(parity->currentText().toStdString(), "Even");
    EXPECT_EQ(dataBits->currentText().toStdString(), "7");
    // Qt reports a control as visible only while its window is shown, so the layout can be checked
    // only inside the modal loop.
    EXPECT_TRUE(FindControl(&dialog, CInstrumentSetupDlg::IDC_BLUETOOTH)->isVisible());
    EXPECT_FALSE(FindControl(&dialog, CInstrumentSetupDlg::IDC_OFFSET)->isVisible());
    baud->setCurrentIndex(baud->findText("115200"));
    parity->setCurrentIndex(parity->findText("Odd"));
    dataBits->setCurrentIndex(1);
    static_cast<QCheckBox*>(FindControl(&dialog, CInstrumentSetupDlg::IDC_BLUETOOTH))->setChecked(true);
    dialog.PortCombo()->setCurrentIndex(2);
    Click(&dialog, 1);
  }));
  dialog.GetChoice(choice);
  EXPECT_EQ(choice.baudRate, "115200");
  EXPECT_EQ(choice.parity, "Odd");
  EXPECT_EQ(choice.dataBitsIndex, 1);
  EXPECT_EQ(choice.bluetooth, 1);
  // The emulator entry is stored by its own port number, so the path stays empty, as for a listed
  // port.
  EXPECT_EQ(choice.port, CInstrumentSetupDlg::kEmulatorPort);
  EXPECT_EQ(choice.portPath, "");
}

// Hidden controls are still filled on opening and read back by OK, so settings that this layout
// does not show must survive it.
TEST(InstrumentSetupDlg, BluetoothLinkLayoutShowsOnlyTheType) {
  CInstrumentSetupDlg dialog(nullptr, Ports(kTwoPorts));
  InstrumentChoice choice;
  choice.instrumentType = "nikon";
  choice.port = 1;
  dialog.SetChoice(choice, true);
  EXPECT_TRUE(RunModal(dialog, [&dialog] {
    EXPECT_TRUE(dialog.TypeCombo()->isVisible());
    for (int id :
         {CInstrumentSetupDlg::IDC_BAUD_RATE, CInstrumentSetupDlg::IDC_PARITY, CInstrumentSetupDlg::IDC_SERIAL_PORT,
          CInstrumentSetupDlg::IDC_DATA_BITS, CInstrumentSetupDlg::IDC_BLUETOOTH, CInstrumentSetupDlg::IDC_OFFSET})
      EXPECT_FALSE(FindControl(&dialog, id)->isVisible()) << id;
    Click(&dialog, 1);
  }));
  dialog.GetChoice(choice);
  EXPECT_EQ(choice.instrumentType, "NIKON");
  EXPECT_EQ(choice.port, 1);  // from the hidden list
}

TEST(BluetoothDeviceDlg, SearchListsDevicesAndTheChoiceIsTheAddress) {
  const std::vector<devices::BluetoothDevice> found = {{"00:11:22:33:44:55", "DISTO D810"}, {"AA:BB:CC:DD:EE:01", ""}};
  // The search function owns a copy of the devices, which matters because it is called on another
  // thread.
  BluetoothDeviceDlg dialog(nullptr, [found] { return found; });
  dialog.m_strAddress = "AA:BB:CC:DD:EE:01";
  EXPECT_TRUE(RunModal(dialog, [&dialog] {
    // The inquiry runs on its own thread; the busy text shows meanwhile.
    if (dialog.IsSearching()) {
      EXPECT_EQ(dialog.StatusText()->text().toStdString(), "Searching for Bluetooth devices...");
      // The wait is needed only while the search is running; after it has ended, the signal would
      // not come again and the wait would run into its limit of ten seconds.
      QSignalSpy finished(&dialog, &BluetoothDeviceDlg::searchFinished);
      ASSERT_TRUE(finished.wait(10000));
    }
    ASSERT_EQ(dialog.DeviceList()->count(), 2);
    EXPECT_EQ(dialog.DeviceList()->item(0)->text().toStdString(), "DISTO D810 (00:11:22:33:44:55)");
    // A device without a name is listed by its address alone, with no brackets.
    EXPECT_EQ(dialog.DeviceList()->item(1)->text().toStdString(), "AA:BB:CC:DD:EE:01");
    EXPECT_EQ(dialog.DeviceList()->currentRow(), 1);  // the proposed device
    dialog.DeviceList()->setCurrentRow(0);
    Click(&dialog, 1);
  }));
  EXPECT_EQ(dialog.m_strAddress, "00:11:22:33:44:55");
}

TEST(BluetoothDeviceDlg, TypedAddressMustBeAnAddress) {
  ScriptedPrompts prompts;
  prompts.Expect("Choose a Bluetooth device from the list or type its address, such as 00:11:22:33:44:55.");
  BluetoothDeviceDlg dialog(nullptr, [] { return std::vector<devices::BluetoothDevice>{}; });
  EXPECT_TRUE(RunModal(dialog, [&dialog] {
    QTest::keyClicks(dialog.AddressEdit(), "00:11:22:33:44");
    Click(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    // The refused text is still in the field, so these keys complete it to six pairs. The stored
    // address is in upper case: "5f" becomes "5F".
    QTest::keyClicks(dialog.AddressEdit(), ":5f");
    Click(&dialog, 1);
  }));
  EXPECT_EQ(dialog.m_strAddress, "00:11:22:33:44:5F");
  // Only colons separate the pairs, and each pair must be hexadecimal, which the "G" is not.
  EXPECT_FALSE(IsBluetoothAddress("00-11-22-33-44-55"));
  EXPECT_FALSE(IsBluetoothAddress("0G:11:22:33:44:55"));
}

TEST(QtDeviceSetupService, CancelLeavesTheChoice) {
  QtDeviceSetupService service(nullptr, Ports(kTwoPorts));
  DistoChoice choice;
  choice.port = 100;
  choice.type = 4;
  // The service creates its dialog itself and blocks until it closes, so the script is queued
  // first and finds the dialog as the active modal window.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CDistoDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->TypeCombo()->setCurrentIndex(0);
    dialog->reject();
  });
  // Row 0 was selected before the cancel, so an unchanged type 4 shows that the choice is written
  // only on acceptance.
  EXPECT_FALSE(service.ChooseDisto(choice));
  EXPECT_EQ(choice.type, 4);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CDistoDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->TypeCombo()->setCurrentIndex(2);
    dialog->accept();
  });
  EXPECT_TRUE(service.ChooseDisto(choice));
  EXPECT_EQ(choice.type, 2);
  // The port was not touched in the dialog, so 100 has made the way through the port list and
  // back.
  EXPECT_EQ(choice.port, 100);
}
