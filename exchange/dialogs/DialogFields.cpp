#include "exchange/dialogs/DialogFields.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "exchange/DxfSettingsForm.h"
#include "platform/core/Prompt.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"

void RefuseField(QLineEdit* edit, const std::string& message) {
  ShowMessage(message, PromptButtons::ok, PromptResult::ok, PromptIcon::warning);
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

bool ReadDoubleField(QLineEdit* edit, double& value) {
  if (ReadNumberText(ToProgram(edit->text()), value)) return true;
  RefuseField(edit, kEnterNumberMessage);
  return false;
}

bool ReadIntField(QLineEdit* edit, int& value) {
  if (ReadIntegerText(ToProgram(edit->text()), value)) return true;
  RefuseField(edit, kEnterIntegerMessage);
  return false;
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}
