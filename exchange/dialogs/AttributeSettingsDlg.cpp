/*
 * Lets the user edit the settings of the room attribute blocks in a modal box. The caller fills
 * the public fields, links the dependent controls to the export box and runs the dialog; each
 * showing copies the fields into the controls, and OK copies them back. The export box stands
 * outside this exchange: it is set on opening, and the caller asks the control itself for its
 * final state.
 */
#include "exchange/dialogs/AttributeSettingsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/DxfSettingsForm.h"
#include "exchange/dialogs/DialogFields.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "ui/SharedControls.h"

CAttributeSettingsDlg::CAttributeSettingsDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Attribute Settings");

  m_pExportAttributes = new CEAdvButton("&Export Attributes", this);
  // Links to the export box are made by id, so each control listed in kLinkedControls must get its
  // id in this constructor.
  SetControlId(m_pExportAttributes, kExportAttributesCheck);
  m_pGroup = new QGroupBox("Attribute Block Name", this);
  SetControlId(m_pGroup, kBlockNameGroup);
  auto* prefixLabel = new QLabel("Block Name Prefix", m_pGroup);
  SetControlId(prefixLabel, kPrefixLabel);
  auto* digitsLabel = new QLabel("No. of Digits", m_pGroup);
  SetControlId(digitsLabel, kDigitsLabel);
  m_pPrefix = new QLineEdit(m_pGroup);
  SetControlId(m_pPrefix, kPrefixEdit);
  m_pDigits = new QLineEdit(m_pGroup);
  SetControlId(m_pDigits, kDigitsEdit);
  m_pPreview = new QLabel(m_pGroup);
  m_pPreview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  SetControlId(m_pPreview, kPreviewStatic);
  m_pPreviewButton = new QPushButton("&Preview", m_pGroup);
  SetControlId(m_pPreviewButton, kPreviewButton);
  m_pSingleBlock = new QCheckBox("Single Block Reference", this);
  SetControlId(m_pSingleBlock, kSingleBlockCheck);
  m_pPolyline = new QCheckBox("Include Polyline with Room", this);
  SetControlId(m_pPolyline, kPolylineCheck);

  auto* grid = new QGridLayout(m_pGroup);
  grid->addWidget(prefixLabel, 0, 0);
  grid->addWidget(m_pPrefix, 0, 1);
  grid->addWidget(digitsLabel, 1, 0);
  grid->addWidget(m_pDigits, 1, 1);
  grid->addWidget(m_pPreview, 2, 0);
  grid->addWidget(m_pPreviewButton, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pExportAttributes);
  layout->addWidget(m_pGroup);
  layout->addWidget(m_pSingleBlock);
  layout->addWidget(m_pPolyline);
  layout->addWidget(OkCancelButtons(this));

  connect(m_pPreviewButton, &QPushButton::clicked, this, &CAttributeSettingsDlg::OnPreview);
}

void CAttributeSettingsDlg::setVisible(bool visible) {
  // Qt shows a dialog through setVisible, for exec as well, so the controls are refilled at each
  // opening. This matters because the same dialog object may be opened several times.
  if (visible) OnInitDialog();
  QDialog::setVisible(visible);
}

void CAttributeSettingsDlg::OnInitDialog() {
  m_nDigits = DigitCountOnOpening(m_nDigits);
  UpdateData(false);
  // UpdateData does not carry this state, so it needs its own step.
  m_pExportAttributes->SetCheck(m_nExportAttributes);
}

bool CAttributeSettingsDlg::UpdateData(bool saveAndValidate) {
  if (!saveAndValidate) {
    m_pPrefix->setText(FromProgram(m_strPrefix));
    m_pDigits->setText(QString::number(m_nDigits));
    m_pPreview->setText(FromProgram(m_strPreview));
    m_pSingleBlock->setChecked(m_bSingleBlock != 0);
    m_pPolyline->setChecked(m_bPolyline != 0);
    return true;
  }
  int digits = 0;
  // The digit count is the one field that can be refused. Reading it into a local before anything
  // is assigned leaves all fields unchanged on a refusal.
  if (!ReadIntField(m_pDigits, digits)) return false;
  m_strPrefix = ToProgram(m_pPrefix->text());
  m_nDigits = digits;
  m_bSingleBlock = m_pSingleBlock->isChecked() ? 1 : 0;
  m_bPolyline = m_pPolyline->isChecked() ? 1 : 0;
  return true;
}

// A preview copies the typed values into the public fields before OK is pressed, so a caller that
// keeps the dialog must not rely on them after Cancel. If either step fails, the controls and the
// old preview stay as they are.
void CAttributeSettingsDlg::OnPreview() {
  if (!UpdateData(true)) return;
  if (!AttributePreview(m_strPrefix, m_nDigits, m_strPreview)) return;
  UpdateData(false);
}

void CAttributeSettingsDlg::accept() {
  if (!UpdateData(true)) return;  // stays open on the refused field
  QDialog::accept();
}
