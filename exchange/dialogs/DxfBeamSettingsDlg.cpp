/*
 * Lets the user edit how beam heights are written as texts. The caller sets the public fields and
 * links the controls before running the dialog; showing it copies the fields into the controls,
 * and OK validates them and copies them back. The caller reads the fields only after an accepted
 * result, and takes the state of the export box from the control, since UpdateData leaves it out.
 */
#include "exchange/dialogs/DxfBeamSettingsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "exchange/DxfSettingsForm.h"
#include "exchange/dialogs/DialogFields.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "ui/SharedControls.h"

CDxfBeamSettingsDlg::CDxfBeamSettingsDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Beam Settings");

  m_pExportHeights = new CEAdvButton("&Export Heights", this);
  SetControlId(m_pExportHeights, kExportHeightsCheck);
  auto* group = new QGroupBox("Settings", this);
  SetControlId(group, kSettingsGroup);
  // Each label's mnemonic takes the user to the field beside it.
  auto label = [group](const char* text, int id, QWidget* field) {
    auto* l = new QLabel(text, group);
    SetControlId(l, id);
    l->setBuddy(field);
    return l;
  };
  auto edit = [group](int id) {
    auto* e = new QLineEdit(group);
    SetControlId(e, id);
    return e;
  };
  // The edits are made before the labels because label() needs its finished field to set the
  // buddy.
  m_pPrefix = edit(kPrefixEdit);
  m_pSuffix = edit(kSuffixEdit);
  m_pTextHeight = edit(kTextHeightEdit);
  m_pPrecision = edit(kPrecisionEdit);
  m_pReduce = new QCheckBox("&Reduce to Floor Level", group);
  SetControlId(m_pReduce, kReduceCheck);

  auto* grid = new QGridLayout(group);
  grid->addWidget(label("&Prefix", kPrefixLabel, m_pPrefix), 0, 0);
  grid->addWidget(m_pPrefix, 0, 1);
  grid->addWidget(label("&Suffix", kSuffixLabel, m_pSuffix), 1, 0);
  grid->addWidget(m_pSuffix, 1, 1);
  grid->addWidget(label("Text &Height", kTextHeightLabel, m_pTextHeight), 2, 0);
  grid->addWidget(m_pTextHeight, 2, 1);
  grid->addWidget(label("P&recision", kPrecisionLabel, m_pPrecision), 3, 0);
  grid->addWidget(m_pPrecision, 3, 1);
  grid->addWidget(m_pReduce, 4, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pExportHeights);
  layout->addWidget(group);
  layout->addWidget(OkCancelButtons(this));
}

void CDxfBeamSettingsDlg::setVisible(bool visible) {
  // Filling happens before the window appears, so the user does not see the empty controls first.
  if (visible) OnInitDialog();
  QDialog::setVisible(visible);
}

void CDxfBeamSettingsDlg::OnInitDialog() {
  UpdateData(false);
  // The export box is set last, once the controls that depend on it hold their values.
  m_pExportHeights->SetCheck(m_nExportHeights);
}

bool CDxfBeamSettingsDlg::UpdateData(bool saveAndValidate) {
  if (!saveAndValidate) {
    m_pTextHeight->setText(FromProgram(DoubleFieldText(m_dTextHeight)));
    m_pPrecision->setText(QString::number(m_nPrecision));
    m_pPrefix->setText(FromProgram(m_strPrefix));
    m_pSuffix->setText(FromProgram(m_strSuffix));
    m_pReduce->setChecked(m_bReduceLevels != 0);
    return true;
  }
  // Both numbers go into locals first, so a good height followed by a bad precision changes no
  // field. The || stops at the first refusal, which means one message at a time.
  double height = 0.0;
  int precision = 0;
  if (!ReadDoubleField(m_pTextHeight, height) || !ReadIntField(m_pPrecision, precision)) return false;
  m_dTextHeight = height;
  m_nPrecision = precision;
  m_strPrefix = ToProgram(m_pPrefix->text());
  m_strSuffix = ToProgram(m_pSuffix->text());
  // The flag is normalised here: any nonzero value shows as ticked, but a ticked box is stored as
  // 1.
  m_bReduceLevels = m_pReduce->isChecked() ? 1 : 0;
  return true;
}

void CDxfBeamSettingsDlg::accept() {
  if (!UpdateData(true)) return;  // stays open on the refused field
  QDialog::accept();
}
