#pragma once
// "Station Setup": the window of StationSetupForm. Every handler copies the widgets into the
// form, runs the form's handler and shows the form again.

#include <QDialog>
#include <functional>
#include <string>

#include "instruments/StationSetupForm.h"

class CKOVDoc;
class QComboBox;
class QLineEdit;
class QPushButton;
class StationDialogs;
class TotalStation;

class CStationSetupDlg : public QDialog {
  Q_OBJECT

 public:
  // meterType: the laser meter's type; types that send readings by themselves get listening
  // height fields.
  CStationSetupDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs, int meterType);

  StationSetupForm& Form() { return m_form; }
  QLineEdit* InstrumentHeightField() const { return m_pInstHeight; }
  QLineEdit* TargetHeightField() const { return m_pTargetHeight; }

 public slots:
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Widgets into the form, the handler, the form back into the widgets. A height that is not a
  // number is refused (the handler does not run, the field keeps its text to be corrected).
  void Run(const std::function<void()>& handler);
  bool Pull();
  void Push();

  StationSetupForm m_form;
  QComboBox* m_pAtList = nullptr;
  QComboBox* m_pRoList = nullptr;
  QLineEdit* m_pAtX = nullptr;
  QLineEdit* m_pAtY = nullptr;
  QLineEdit* m_pAtZ = nullptr;
  QLineEdit* m_pRoX = nullptr;
  QLineEdit* m_pRoY = nullptr;
  QLineEdit* m_pRoZ = nullptr;
  QLineEdit* m_pInstHeight = nullptr;
  QLineEdit* m_pTargetHeight = nullptr;
  QPushButton* m_pNewStation = nullptr;
  QPushButton* m_pNewStationRo = nullptr;
  QPushButton* m_pSetRo = nullptr;
  QPushButton* m_pCheckRo = nullptr;
  bool m_bPushing = false;
  bool m_bRunning = false;
};

// Runs the box modally; true when it ended with OK after the stations or the orientation changed.
bool RunStationSetupDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs, int meterType);
