#pragma once
// The forms of the edit-wall and brace-length panes.

#include <string>

#include "model/PaneForm.h"

class CBrace;

// The edit-wall pane ("Edit Wall").
class ChangeLengthForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  double lengthValue = 0.0;      // shown "%.3f"
  double currentLength = 0.0;    // "Current Length: %.3f"
  double currentBearing = 0.0;   // dd.mmss, editable
  double measuredBearing = 0.0;  // dd.mmss
  double measuredLength = 0.0;
  void SetMeasuredBearing(double degrees);
  void SetCurrentBearing(double degrees);
  void SetCurrentLength(double length) { currentLength = length; }
  void SetValueText(double length) { lengthValue = length; }
  void SetMeasuredLength(double length);
  void ResetValues();
};

// The brace-length pane.
class BraceLengthForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  int mode = 1;  // 1 an existing brace, 2 a new brace
  double fixedLength = -1.0;
  int fixFlag = 0;
  std::string lengthText;  // "%.3f"
  CBrace* brace = nullptr;
  // The selected brace's plan length and its fixed length (-1 when not fixed).
  virtual void ShowBraceLength();
  virtual void UpdateFixLabel(int focus);
  void OnDrawingChange(const DrawingChange& change) override;
};
