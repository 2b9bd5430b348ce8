/*
 * Edits the names, coordinates and instrument height of a two-point set-up. The form holds the
 * entry and the widgets show it: ReadFields copies one way, ShowFields the other, and the handlers
 * read first so that the form works on what is typed. Entering a name field leads to a deferred
 * call of the form's name handler, whose changes are then shown. Set RO closes the box once the
 * form agrees, and the caller's entry is replaced after that.
 */
#include "instruments/dialogs/TwoPointStationDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "instruments/dialogs/StationDialogWidgets.h"
#include "platform/gui/ProgramText.h"

CNewTwoPointStationDlg::CNewTwoPointStationDlg(QWidget* parent, const CKOVDoc& doc, StationDialogs& dialogs,
                                               const TwoPointStationEntry& entry, int meterType)
    : QDialog(parent), m_form(doc, dialogs, entry) {
  setWindowTitle(FromProgram(entry.caption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* names = new QGridLayout();
  m_pAtName = MakeEdit(this, IDC_AT_NAME);
  m_pRoName = MakeEdit(this, IDC_RO_NAME);
  AddRow(names, 0, "AT Station", m_pAtName);
  AddRow(names, 1, "RO Station", m_pRoName);
  layout->addLayout(names);

  auto* coordinates = new QGroupBox("Station Co-Ords", this);
  auto* grid = new QGridLayout(coordinates);
  m_pX = MakeEdit(coordinates, IDC_X, true);
  m_pY = MakeEdit(coordinates, IDC_Y, true);
  m_pZ = MakeEdit(coordinates, IDC_Z);
  AddRow(grid, 0, "X:", m_pX);
  AddRow(grid, 1, "Y:", m_pY);
  AddRow(grid, 2, "Z:", m_pZ);
  layout->addWidget(coordinates);

  auto* heights = new QGridLayout();
  m_pInstrumentHeight = MakeHeightEdit(this, IDC_INSTRUMENT_HT, meterType);
  AddRow(heights, 0, "&Inst Ht", m_pInstrumentHeight);
  layout->addLayout(heights);

  // No Cancel button: Escape and the close box end the box without setting the RO.
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  auto* setRo = MakeButton(this, IDC_SET_RO, "&Set RO");
  setRo->setDefault(true);
  buttons->addWidget(setRo);
  layout->addLayout(buttons);
  connect(setRo, &QPushButton::clicked, this, &CNewTwoPointStationDlg::OnSetRo);

  // QLineEdit has no signal for gaining focus, so the dialog watches the events of both name
  // fields itself.
  m_pAtName->installEventFilter(this);
  m_pRoName->installEventFilter(this);
}

bool CNewTwoPointStationDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == m_pAtName || watched == m_pRoName)) {
    // Captured by value, since the deferred call runs after this function has returned.
    const bool atName = watched == m_pAtName;
    // The name box opens after the focus event is done, never inside it.
    QTimer::singleShot(0, this, [this, atName] { OnNameFocus(atName); });
  }
  // The event is passed on, so the field finishes taking the focus before the deferred call moves
  // it to Z.
  return QDialog::eventFilter(watched, event);
}

void CNewTwoPointStationDlg::OnNameFocus(bool atName) {
  // ShowFields rewrites every edit at the end, so without this read a height typed just before
  // would be overwritten by the form's older text.
  ReadFields();
  // The focus goes on to Z first, so that closing the name box does not bring it back here.
  m_pZ->setFocus();
  if (atName) {
    m_form.OnSetfocusAtName();
  } else {
    m_form.OnSetfocusRoName();
  }
  ShowFields();
}

void CNewTwoPointStationDlg::ReadFields() {
  TwoPointStationEntry& f = m_form.m_fields;
  f.atName = FieldText(m_pAtName);
  f.roName = FieldText(m_pRoName);
  f.x = FieldText(m_pX);
  f.y = FieldText(m_pY);
  f.z = FieldText(m_pZ);
  f.instrumentHeight = FieldText(m_pInstrumentHeight);
}

void CNewTwoPointStationDlg::ShowFields() {
  const TwoPointStationEntry& f = m_form.m_fields;
  m_pAtName->setText(ShownText(f.atName));
  m_pRoName->setText(ShownText(f.roName));
  m_pX->setText(ShownText(f.x));
  m_pY->setText(ShownText(f.y));
  m_pZ->setText(ShownText(f.z));
  m_pInstrumentHeight->setText(ShownText(f.instrumentHeight));
}

void CNewTwoPointStationDlg::OnSetRo() {
  ReadFields();
  // On refusal the box stays open and the edits keep what was typed.
  if (m_form.OnOK()) accept();
}

bool CNewTwoPointStationDlg::DoModal() {
  // The form is initialised before its fields are shown, so that what it sets appears. Focus
  // starts on Z because a name field gaining it would open the name box at once.
  m_form.OnInitDialog();
  ShowFields();
  m_pZ->setFocus();
  return exec() == QDialog::Accepted;
}

bool RunTwoPointStationDlg(QWidget* parent, CKOVDoc& doc, StationDialogs& dialogs, TwoPointStationEntry& entry,
                           int meterType) {
  CNewTwoPointStationDlg dialog(parent, doc, dialogs, entry, meterType);
  if (!dialog.DoModal()) return false;
  entry = dialog.Fields();
  return true;
}
