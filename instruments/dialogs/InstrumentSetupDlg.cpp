/*
 * Edits the total station's instrument type and serial settings. The caller hands the values over
 * with SetChoice, runs DoModal and fetches them with GetChoice; in between, OnInitDialog copies
 * the members into the controls and accept copies them back. Only accept changes the values that
 * GetChoice returns, so after a Cancel the caller gets back what it passed in. Most settings
 * travel as text and are matched to the lists by prefix, while the data bits travel as an index.
 * One of two layouts shows just the instrument type.
 */
#include "instruments/dialogs/InstrumentSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "instruments/DeviceConnect.h"
#include "instruments/dialogs/DistoDlg.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"

namespace {

const std::vector<std::string> kParities = {"Even", "Odd", "None"};
// m_nDataBits is an index into this list, not the number of bits: 0 means 7 and 1 means 8.
const std::vector<std::string> kDataBits = {"7", "8"};
const std::vector<std::string> kBaudRates = {"300", "600", "1200", "2400", "4800", "9600", "19200", "115200"};

void FillCombo(QComboBox* combo, const std::vector<std::string>& texts) {
  combo->clear();
  for (const std::string& text : texts) combo->addItem(FromProgram(text));
}

// The order for display only. Ignoring case, a blank sorts before '-', so "LEICA 3D Disto" comes
// before "LEICA-GSI". The positions differ from those in InstrumentTypeNames, which is why the
// type is carried as text and never as an index.
std::vector<std::string> SortedTypeNames() {
  std::vector<std::string> names = InstrumentTypeNames();
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // The cast is needed because tolower is undefined for negative values, which a plain char
      // above 127 can be.
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  return names;
}

}  // namespace

const std::vector<std::string>& InstrumentTypeNames() {
  static const std::vector<std::string> names = {
      "MANUAL", "LEICA-GSI",           "LEICA 1200 Series",    "LEICA 3D Disto",      "NIKON",
      "SOKKIA", "TRIMBLE 5600 Series", "TRIMBLE TS300 Series", "TRIMBLE 3600 Series", "TRIMBLE S6 Series",
      "TOPCON"};
  return names;
}

// Returns the first match, so the order of the texts matters: "LEICA" finds "LEICA 1200 Series" in
// the sorted list but "LEICA-GSI" in the unsorted one. An empty prefix matches the first text, and
// -1 means that none matches.
int FindPrefixIgnoringCase(const std::vector<std::string>& texts, const std::string& prefix) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    // std::equal reads as many characters from the text as the prefix has, so a shorter text must
    // be skipped first.
    if (text.size() < prefix.size()) continue;
    if (std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return static_cast<int>(i);
  }
  return -1;
}

CInstrumentSetupDlg::CInstrumentSetupDlg(QWidget* parent, PortLister ports)
    : QDialog(parent), m_lister(std::move(ports)) {
  setWindowTitle("Total Station Comms");
  m_pBaud = new QComboBox(this);
  SetControlId(m_pBaud, IDC_BAUD_RATE);
  m_pType = new QComboBox(this);
  // Editable, so that a type outside the list can be kept or typed; typed text does not become an
  // entry.
  m_pType->setEditable(true);
  m_pType->setInsertPolicy(QComboBox::NoInsert);
  SetControlId(m_pType, IDC_INSTRUMENT);
  m_pParity = new QComboBox(this);
  SetControlId(m_pParity, IDC_PARITY);
  m_pPort = new QComboBox(this);
  m_pPort->setEditable(true);
  m_pPort->setInsertPolicy(QComboBox::NoInsert);
  m_pPort->setMinimumContentsLength(28);
  SetControlId(m_pPort, IDC_SERIAL_PORT);
  m_pDataBits = new QComboBox(this);
  SetControlId(m_pDataBits, IDC_DATA_BITS);
  m_pBluetooth = new QCheckBox("Bluetooth", this);
  SetControlId(m_pBluetooth, IDC_BLUETOOTH);
  // The offset is kept by the device but not offered for editing.
  m_pOffset = new QLineEdit(this);
  SetControlId(m_pOffset, IDC_OFFSET);
  m_pOffset->setEnabled(false);
  m_pOffset->hide();

  auto* instrumentLabel = new QLabel("Instrument", this);
  auto* baudLabel = new QLabel("Baud Rate", this);
  auto* dataBitsLabel = new QLabel("Data Bits", this);
  auto* parityLabel = new QLabel("Parity", this);
  auto* portLabel = new QLabel("Serial Port", this);
  auto* offsetLabel = new QLabel("Offset", this);
  // Everything that disappears in the layout without serial settings. The instrument label and box
  // are left out, so they stay visible in both.
  m_serialOnly = {m_pBaud,   m_pParity,     m_pPort,     m_pDataBits, m_pBluetooth,
                  baudLabel, dataBitsLabel, parityLabel, portLabel,   offsetLabel};

  auto* grid = new QGridLayout;
  grid->addWidget(instrumentLabel, 0, 0);
  grid->addWidget(m_pType, 0, 1);
  grid->addWidget(portLabel, 1, 0);
  grid->addWidget(m_pPort, 1, 1);
  grid->addWidget(baudLabel, 2, 0);
  grid->addWidget(m_pBaud, 2, 1);
  grid->addWidget(parityLabel, 3, 0);
  grid->addWidget(m_pParity, 3, 1);
  grid->addWidget(dataBitsLabel, 4, 0);
  grid->addWidget(m_pDataBits, 4, 1);
  grid->addWidget(m_pBluetooth, 5, 1);
  grid->addWidget(offsetLabel, 6, 0);
  grid->addWidget(m_pOffset, 6, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &CInstrumentSetupDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CInstrumentSetupDlg::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

// Must be called before DoModal, since OnInitDialog fills the controls from these members.
void CInstrumentSetupDlg::SetChoice(const InstrumentChoice& choice, bool comObjectLayout) {
  m_strBaudRate = choice.baudRate;
  m_strInstrumentType = choice.instrumentType;
  m_strParity = choice.parity;
  m_dOffset = choice.offset;
  m_nPort = choice.port;
  m_strPortPath = choice.portPath;
  // Provisional: OnInitDialog replaces it with the position in the actual entries, which need not
  // be listed by number.
  m_nPortIndex = choice.port - 1;
  m_nDataBits = choice.dataBitsIndex;
  m_bBluetooth = choice.bluetooth;
  m_nLayout = comObjectLayout ? 1 : 0;
}

void CInstrumentSetupDlg::GetChoice(InstrumentChoice& choice) const {
  choice.baudRate = m_strBaudRate;
  choice.instrumentType = m_strInstrumentType;
  choice.parity = m_strParity;
  choice.offset = m_dOffset;
  choice.port = m_nPort;
  choice.portPath = m_strPortPath;
  choice.dataBitsIndex = m_nDataBits;
  choice.bluetooth = m_bBluetooth;
}

void CInstrumentSetupDlg::OnInitDialog() {
  FillCombo(m_pParity, kParities);
  m_pParity->setCurrentIndex(FindPrefixIgnoringCase(kParities, m_strParity));
  FillCombo(m_pDataBits, kDataBits);
  // The limit 2 is the size of kDataBits; any other index leaves the box without a selection,
  // which accept handles.
  m_pDataBits->setCurrentIndex(m_nDataBits >= 0 && m_nDataBits < 2 ? m_nDataBits : -1);

  const std::vector<std::string> types = SortedTypeNames();
  FillCombo(m_pType, types);
  const int type = FindPrefixIgnoringCase(types, m_strInstrumentType);
  m_pType->setCurrentIndex(type);
  // A stored type that matches no entry stays as typed text.
  if (type < 0) m_pType->setEditText(FromProgram(m_strInstrumentType));

  std::vector<devices::SerialPortInfo> ports = m_lister ? m_lister() : std::vector<devices::SerialPortInfo>{};
  // The emulator port is added whatever the lister found, and before the entries are made, so that
  // it can be listed and selected like the others.
  devices::SerialPortInfo emulator;
  emulator.number = kEmulatorPort;
  emulator.path = devices::SerialPortPath(kEmulatorPort);
  emulator.description = "com0com - serial port emulators";
  ports.push_back(emulator);
  m_entries = MakePortEntries(ports, m_strPortPath);
  m_nPortIndex = SelectPortEntry(m_entries, m_nPort, m_strPortPath);
  FillPortCombo(m_pPort, m_entries, m_nPortIndex);

  FillCombo(m_pBaud, kBaudRates);
  // An unlisted rate such as "38400" gives -1 and leaves the box unselected; accept then keeps the
  // stored text.
  m_pBaud->setCurrentIndex(FindPrefixIgnoringCase(kBaudRates, m_strBaudRate));
  m_pBluetooth->setChecked(m_bBluetooth != 0);
  // For display only: 1.5 shows as "1.50000", but accept does not read the field back, so
  // m_dOffset keeps its full precision.
  m_pOffset->setText(FromProgram(FormatC("%.5f", m_dOffset)));

  for (QWidget* widget : m_serialOnly) widget->setVisible(m_nLayout == 0);
  // Has to follow the change of visibility, so that the dialog shrinks to the rows left.
  adjustSize();
}

bool CInstrumentSetupDlg::DoModal() {
  OnInitDialog();
  return exec() == QDialog::Accepted;
}

void CInstrumentSetupDlg::accept() {
  // Filled from the members and written back only on success, so a refused port changes nothing.
  int number = m_nPort;
  std::string path = m_strPortPath;
  if (!ResolvePortText(m_entries, ToProgram(m_pPort->currentText()), number, path)) {
    // Only reachable in the serial layout (the list always holds the emulator port otherwise).
    ShowMessage("No serial port is selected. Choose a port from the list or type its device path.");
    m_pPort->setFocus(Qt::OtherFocusReason);
    return;
  }
  m_nPort = number;
  m_strPortPath = path;
  m_nPortIndex = m_pPort->currentIndex();
  // The text counts rather than the index, since it may have been typed. In the loop below, equal
  // length turns the prefix match into a whole match: "nikon" becomes "NIKON", while "LEICA" fits
  // no name in full and stays as typed.
  m_strInstrumentType = ToProgram(m_pType->currentText());
  // The protocols know a type by its exact spelling: a name typed in other case is the entry's.
  for (const std::string& name : InstrumentTypeNames())
    if (name.size() == m_strInstrumentType.size() && FindPrefixIgnoringCase({name}, m_strInstrumentType) == 0)
      m_strInstrumentType = name;
  // A list left without a selection (a stored value it does not hold) keeps the stored value
  // rather than handing the port an empty baud rate or no data bits.
  if (m_pBaud->currentIndex() >= 0) m_strBaudRate = ToProgram(m_pBaud->currentText());
  if (m_pParity->currentIndex() >= 0) m_strParity = ToProgram(m_pParity->currentText());
  // With nothing selected, a stored 0 stays 0 and any other value becomes 1, so an index of 5 ends
  // as 8 data bits. The result is a valid index into kDataBits either way.
  if (m_pDataBits->currentIndex() >= 0)
    m_nDataBits = m_pDataBits->currentIndex();
  else if (m_nDataBits != 0)
    m_nDataBits = 1;
  m_bBluetooth = m_pBluetooth->isChecked() ? 1 : 0;
  QDialog::accept();
}
