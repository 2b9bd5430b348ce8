/*
 * Shows the two stations of a resection side by side, with the instrument height below, and leaves
 * the decisions to the form it owns. Text moves from the widgets to the form before a handler runs
 * and back afterwards.
 */
#pragma once
// "Station Resection": the window over StationResectionForm.

#include <QDialog>

#include "instruments/StationResectionForm.h"

class CKOVDoc;
class QComboBox;
class QLineEdit;
class QPushButton;
class StationDialogs;
class TotalStation;

class CStationResectionDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 250;
  // The ids are attached with SetControlId. The measure buttons are looked up by theirs, so an id
  // must not be used twice in the dialog.
  enum {
    IDC_FIRST_STATION = 1062,
    IDC_MEASURE_FIRST = 1060,
    IDC_FIRST_X = 1070,
    IDC_FIRST_Y = 1074,
    IDC_FIRST_Z = 1075,
    IDC_FIRST_TARGET_HT = 1073,
    IDC_SECOND_STATION = 1286,
    IDC_MEASURE_SECOND = 1061,
    IDC_SECOND_X = 1287,
    IDC_SECOND_Y = 1288,
    IDC_SECOND_Z = 1289,
    IDC_SECOND_TARGET_HT = 1290,
    IDC_INSTRUMENT_HT = 1076,
    IDC_OK = 1,
    IDC_CANCEL = 2,
  };

  CStationResectionDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs, int meterType);

  // Runs the dialog; true when it ended with OK.
  bool DoModal();
  // The reference lives only as long as the dialog, so take the result before the dialog goes out
  // of scope.
  const StationResectionForm& Form() const { return m_form; }

 private:
  // The pointers are null until MakeSide fills them; the widgets belong to their Qt parents.
  struct SideWidgets {
    QComboBox* list = nullptr;
    QLineEdit* x = nullptr;
    QLineEdit* y = nullptr;
    QLineEdit* z = nullptr;
    QLineEdit* targetHeight = nullptr;
  };
  QWidget* MakeSide(const QString& title, const QString& measureText, int listId, int measureId, int xId, int yId,
                    int zId, int heightId, int meterType, SideWidgets& side);
  void ReadFields();
  void ShowFields();
  void OnOK();

  StationResectionForm m_form;
  // Widgets only; the values of the same side are in m_form.m_left.
  SideWidgets m_left;
  SideWidgets m_right;
  QLineEdit* m_pInstrumentHeight = nullptr;
  QPushButton* m_pOk = nullptr;
};

// The "Station Resection" command's dialog; true when it ended with OK and changed the stations.
bool RunStationResectionDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs,
                            int meterType);
