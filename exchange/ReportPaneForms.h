#pragma once
// The forms of the misclosure report and the file-transformation pane.

#include <string>
#include <vector>

#include "model/PaneForm.h"

// The misclosure report.
class MisclosureReportForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  // The rooms reported, with each region's misclosure (filled by the view's report command).
  struct Row {
    std::string name;
    double dx = 0.0;
    double dy = 0.0;
  };
  std::vector<Row> rows;
};

// The file-transformation pane.
class FileTransformForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  int lastStepMessage = 0;  // the wParam of the last UWM_TRANSFORM_STEP
  int shownAgain = 0;
  // Deletes the temporary stations ("FTrans" in their names) and clears every highlight.
  virtual void DeleteTempStations();
  // The pane's cancel of a measurement (Esc in mode 11).
  virtual void AbandonMeasure();
  virtual void ShowAgain() { ++shownAgain; }
};
