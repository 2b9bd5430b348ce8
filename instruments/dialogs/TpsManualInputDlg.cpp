/*
 * Lets the user type one reading, while the form object keeps the field texts and decides whether
 * they are acceptable. The constructor fills the edits from the form, and the OK button copies
 * them back and has the form put the values into the dialog's own result. The modal run hands that
 * result on after acceptance, so a cancelled entry leaves the caller's reading as it was.
 */
#include "instruments/dialogs/TpsManualInputDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "instruments/dialogs/StationDialogWidgets.h"

CTpsManualInputDlg::CTpsManualInputDlg(QWidget* parent, const ManualReading& reading)
    : QDialog(parent), m_form(reading), m_result(reading) {
  setWindowTitle("Enter Angles and Distances");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  m_pHorizontal = MakeEdit(this, IDC_HORIZONTAL);
  m_pVertical = MakeEdit(this, IDC_VERTICAL);
  m_pDistance = MakeEdit(this, IDC_DISTANCE);
  AddRow(grid, 0, "&Horizontal Angle", m_pHorizontal);
  AddRow(grid, 1, "&Vertical Angle", m_pVertical);
  AddRow(grid, 2, "&Slope Distance", m_pDistance);
  layout->addLayout(grid);
  connect(AddOkCancelRow(this, layout, "Send &Error"), &QPushButton::clicked, this, &CTpsManualInputDlg::OnOK);

  m_pHorizontal->setText(ShownText(m_form.m_strHorizontal));
  m_pVertical->setText(ShownText(m_form.m_strVertical));
  m_pDistance->setText(ShownText(m_form.m_strDistance));
  m_pHorizontal->setEnabled(m_form.m_bHorizontalEnabled != 0);
  m_pVertical->setEnabled(m_form.m_bVerticalEnabled != 0);
  m_pDistance->setEnabled(m_form.m_bDistanceEnabled != 0);
}

void CTpsManualInputDlg::OnOK() {
  m_form.m_strHorizontal = FieldText(m_pHorizontal);
  m_form.m_strVertical = FieldText(m_pVertical);
  m_form.m_strDistance = FieldText(m_pDistance);
  // A refusal by the form keeps the window open with the typed texts still in the edits.
  if (m_form.OnOK(m_result)) accept();
}

bool CTpsManualInputDlg::DoModal(ManualReading& reading) {
  // Focus goes to the first enabled field from the top, its text selected so that typing replaces
  // it. With the horizontal angle disabled, that is the vertical angle.
  for (QLineEdit* edit : {m_pHorizontal, m_pVertical, m_pDistance}) {
    if (edit->isEnabled()) {
      edit->setFocus();
      edit->selectAll();
      break;
    }
  }
  if (exec() != QDialog::Accepted) return false;
  reading = m_result;
  return true;
}

bool RunTpsManualInputDlg(QWidget* parent, ManualReading& reading) {
  CTpsManualInputDlg dialog(parent, reading);
  return dialog.DoModal(reading);
}
