#pragma once
// "Enter name": asks for a station name, with a proposal that typing replaces. No length limit.

#include <QDialog>
#include <string>

class QLineEdit;

class CStationName : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 187;
  enum { IDC_NAME = 1027, IDC_OK = 1, IDC_CANCEL = 2 };

  explicit CStationName(QWidget* parent = nullptr);

  // Shows m_strName selected; true after OK with the typed text in m_strName.
  bool DoModal();

  std::string m_strName;

 private:
  QLineEdit* m_pName = nullptr;
};

bool RunStationNameDlg(QWidget* parent, std::string& name);
