#pragma once
// What the DXF settings boxes share: reading typed numbers out of edits with the refusal
// messages of the dialogs, and the OK and Cancel row.

#include <string>

class QDialog;
class QDialogButtonBox;
class QLineEdit;

// Shows the message, then focuses the field with its text selected.
void RefuseField(QLineEdit* edit, const std::string& message);
// A number typed in the edit; refused with "Enter a number.".
bool ReadDoubleField(QLineEdit* edit, double& value);
// An integer typed in the edit; refused with "Enter an integer.".
bool ReadIntField(QLineEdit* edit, int& value);
// OK (id 1) and Cancel (id 2), wired to the dialog's accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);
