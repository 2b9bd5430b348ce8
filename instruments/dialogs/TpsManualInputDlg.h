#pragma once
// "Enter Angles and Distances": the window over ManualInputForm. "Send &Error" makes the
// measurement fail.

#include <QDialog>

#include "instruments/ManualInputForm.h"

class QLineEdit;

class CTpsManualInputDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 186;
  enum { IDC_HORIZONTAL = 1032, IDC_DISTANCE = 1027, IDC_VERTICAL = 1127, IDC_OK = 1, IDC_SEND_ERROR = 2 };

  CTpsManualInputDlg(QWidget* parent, const ManualReading& reading);

  // True after OK with the reading in degrees and metres.
  bool DoModal(ManualReading& reading);

 private:
  void OnOK();

  ManualInputForm m_form;
  ManualReading m_result;
  QLineEdit* m_pHorizontal = nullptr;
  QLineEdit* m_pVertical = nullptr;
  QLineEdit* m_pDistance = nullptr;
};

// False after "Send &Error".
bool RunTpsManualInputDlg(QWidget* parent, ManualReading& reading);
