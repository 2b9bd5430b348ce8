#pragma once
// "Options" of the total station: the choice between reading the instrument and typing the readings.
// The tolerance and face settings are shown disabled and keep nothing.

#include <QDialog>

class QRadioButton;

class CTpsOptions : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 185;
  enum {
    IDC_TPS = 1123,
    IDC_MANUAL = 1124,
    IDC_TOLERANCE = 1031,
    IDC_USE_TOLERANCE = 1128,
    IDC_FACE_LEFT = 1129,
    IDC_DOUBLE_FACE = 1130,
    IDC_OK = 1,
    IDC_CANCEL = 2,
  };

  explicit CTpsOptions(QWidget* parent = nullptr);

  // Shows m_nChoice (0 TPS, 1 Manual, -1 none); true after OK with the choice in m_nChoice.
  bool DoModal();

  int m_nChoice = -1;

 private:
  QRadioButton* m_pTps = nullptr;
  QRadioButton* m_pManual = nullptr;
};

bool RunTpsOptionsDlg(QWidget* parent, int& choice);
