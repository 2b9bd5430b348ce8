#pragma once
// What the DXF settings boxes share: reading typed numbers out of edits with the refusal
// messages of the dialogs (RefuseField), and the OK and Cancel row (OkCancelButtons).

#include "ui/BaseDialog.h"

class QLineEdit;

// A number typed in the edit; refused with "Enter a number.".
bool ReadDoubleField(QLineEdit* edit, double& value);
// An integer typed in the edit; refused with "Enter an integer.".
bool ReadIntField(QLineEdit* edit, int& value);
