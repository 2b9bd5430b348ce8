#pragma once
// "Edit Station": the window over ModifyStationForm.

#include <QDialog>

#include "instruments/ModifyStationForm.h"

class CKOVDoc;
class QComboBox;
class QLineEdit;

class CModifyStation : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 183;
  enum {
    IDC_STATION = 1112,
    IDC_X = 1108,
    IDC_Y = 1109,
    IDC_Z = 1110,
    IDC_HEIGHT = 1111,
    IDC_OK = 1,
    IDC_CANCEL = 2,
    IDC_DELETE = 3,
    IDC_APPLY = 4,
  };

  CModifyStation(QWidget* parent, CKOVDoc& doc, int meterType);

  bool DoModal();
  const ModifyStationForm& Form() const { return m_form; }

 private:
  void ReadFields();
  void ShowFields();

  ModifyStationForm m_form;
  QComboBox* m_pStation = nullptr;
  QLineEdit* m_pX = nullptr;
  QLineEdit* m_pY = nullptr;
  QLineEdit* m_pZ = nullptr;
  QLineEdit* m_pHeight = nullptr;
};

// The "Edit Station" command's dialog; true when it ended with OK and changed the stations.
bool RunModifyStationDlg(QWidget* parent, CKOVDoc& doc, int meterType);
