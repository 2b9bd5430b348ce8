#pragma once
// "New Station": the window of NewStationForm. Every handler copies the fields into the form,
// runs the form's handler and shows the form again.

#include <QDialog>
#include <functional>
#include <string>

#include "instruments/NewStationForm.h"

class CKOVDoc;
class QLabel;
class QLineEdit;
class QPushButton;
class StationDialogs;
class TotalStation;

class CNewStationDlg : public QDialog {
  Q_OBJECT

 public:
  CNewStationDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs,
                 const std::string& caption, int meterType);

  NewStationForm& Form() { return m_form; }
  QLabel* HeightLabel() const { return m_pHeightLabel; }

 public slots:
  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run(const std::function<void()>& handler);
  void Pull();
  void Push();
  QLineEdit* AddField(int id, bool readOnly);

  NewStationForm m_form;
  QLabel* m_pHeightLabel = nullptr;
  QLineEdit* m_pName = nullptr;
  QLineEdit* m_pX = nullptr;
  QLineEdit* m_pY = nullptr;
  QLineEdit* m_pZ = nullptr;
  QLineEdit* m_pHeight = nullptr;
  QLineEdit* m_pStnRo = nullptr;
  QLineEdit* m_pStnNew = nullptr;
  QLineEdit* m_pFaceLeftRo = nullptr;
  QLineEdit* m_pFaceLeftNew = nullptr;
  QLineEdit* m_pAngleFaceLeft = nullptr;
  QLineEdit* m_pFaceRightRo = nullptr;
  QLineEdit* m_pFaceRightNew = nullptr;
  QLineEdit* m_pAngleFaceRight = nullptr;
  QLineEdit* m_pMeanSd = nullptr;
  QLineEdit* m_pZDiff = nullptr;
  QLineEdit* m_pReadings = nullptr;
  QPushButton* m_pSingleMeasure = nullptr;
  QPushButton* m_pSetStation = nullptr;
  QPushButton* m_pBeginTraverse = nullptr;
  QPushButton* m_pAdd = nullptr;
  QPushButton* m_pDiscard = nullptr;
  bool m_bRunning = false;
  bool m_bNamePending = false;
};

// Runs the box modally with the caption; true when it ended with OK, having appended a station.
bool RunNewStationDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs,
                      const std::string& caption, int meterType);
