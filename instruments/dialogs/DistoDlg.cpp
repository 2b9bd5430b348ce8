/*
 * Lets the user pick the laser meter's port and type, with the choice passed in and out through
 * public members. DoModal fills the controls from the members and runs the dialog; accept checks
 * both choices before it writes a single member, so a refused OK or a Cancel leaves the stored
 * port and type as they were. The port is resolved from the text in the box against m_entries, the
 * same list that filled it, because a device path may be typed instead of picked.
 */
#include "instruments/dialogs/DistoDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/Prompt.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"

namespace {

// m_nDistoType is an index into this table, so "Disto Plus 5" is 2. Reordering the names or
// inserting one before the end would change what the numbers already stored mean.
const char* const kDistoTypes[] = {"Disto Pro 3", "Disto Pro 4",     "Disto Plus 5",
                                   "Disto A6",    "Disto D8/D3a BT", "Hilti PD25/28"};

}  // namespace

void FillPortCombo(QComboBox* combo, const std::vector<PortEntry>& entries, int selected) {
  combo->clear();
  for (const PortEntry& entry : entries) combo->addItem(FromProgram(entry.text));
  // An index of -1 selects no entry.
  combo->setCurrentIndex(selected);
  // With nothing listed the typed text stays empty rather than showing a stale choice.
  if (selected < 0) combo->setEditText(QString());
}

CDistoDlg::CDistoDlg(QWidget* parent, PortLister ports) : QDialog(parent), m_lister(std::move(ports)) {
  setWindowTitle("Disto Comms");
  m_pPort = new QComboBox(this);
  m_pPort->setEditable(true);
  // Typed text is read on OK; it must not become an entry of its own.
  m_pPort->setInsertPolicy(QComboBox::NoInsert);
  m_pPort->setMinimumContentsLength(28);
  SetControlId(m_pPort, IDC_SERIAL_PORT);
  m_pType = new QComboBox(this);
  SetControlId(m_pType, IDC_DISTO_TYPE);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDistoDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDistoDlg::reject);
  m_pAssumeCarrier = new QCheckBox("Connected without carrier detect", this);
  m_pAssumeCarrier->setToolTip("For adapters and cables that do not wire the carrier-detect line");
  SetControlId(m_pAssumeCarrier, IDC_ASSUME_CARRIER);
  auto* form = new QFormLayout;
  form->addRow("Serial Port", m_pPort);
  form->addRow("Disto Type", m_pType);
  form->addRow(QString(), m_pAssumeCarrier);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void CDistoDlg::OnInitDialog() {
  // An empty lister counts as no ports found. The stored path is passed along when the entries are
  // made, and the selection must come after, since it is an index into them.
  m_entries = MakePortEntries(m_lister ? m_lister() : std::vector<devices::SerialPortInfo>{}, m_strPortPath);
  m_nPortIndex = SelectPortEntry(m_entries, m_nPort, m_strPortPath);
  FillPortCombo(m_pPort, m_entries, m_nPortIndex);
  m_pType->clear();
  for (const char* name : kDistoTypes) m_pType->addItem(name);
  // Six names make 0 to 5 valid; a stored 6 or the initial -1 leaves the box without a selection,
  // which accept then refuses.
  m_pType->setCurrentIndex(m_nDistoType >= 0 && m_nDistoType < m_pType->count() ? m_nDistoType : -1);
  m_pAssumeCarrier->setChecked(m_bAssumeCarrier != 0);
}

bool CDistoDlg::DoModal() {
  OnInitDialog();
  return exec() == QDialog::Accepted;
}

void CDistoDlg::accept() {
  // Locals take the result, so that a failure in either check leaves the members untouched.
  int number = m_nPort;
  std::string path;
  if (!ResolvePortText(m_entries, ToProgram(m_pPort->currentText()), number, path)) {
    // Without a port the meter could not be reached: the choice is refused, not stored.
    ShowMessage("No serial port is selected. Choose a port from the list or type its device path.");
    m_pPort->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (m_pType->currentIndex() < 0) {
    // A stored type outside the list selects nothing; storing -1 would leave a meter no code knows.
    ShowMessage("No Disto type is selected. Choose the type of the laser meter.");
    m_pType->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Both checks have passed; from here on nothing can refuse the choice.
  m_nPort = number;
  m_strPortPath = path;
  m_nPortIndex = m_pPort->currentIndex();
  m_nDistoType = m_pType->currentIndex();
  m_bAssumeCarrier = m_pAssumeCarrier->isChecked() ? 1 : 0;
  QDialog::accept();
}
