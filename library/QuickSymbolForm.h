#pragma once
// The form of the quick-symbol palette: its buttons, without a window.

#include "model/PaneForm.h"

// The quick-symbol palette.
class QuickSymbolForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  int buttonCount = 0;  // the palette's symbol buttons
  int dockedSize = 0;
  virtual void LoadSymbols();
  virtual void DeleteButtons() { buttonCount = 0; }
};
