/*
 * Parses the text of an edit into a number; on failure RefuseField gets the edit and its message,
 * and false tells the caller to stop.
 */
#include "exchange/dialogs/DialogFields.h"

#include <QLineEdit>

#include "exchange/DxfSettingsForm.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"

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
