/*
 * Ties a TwoPointStationForm to a window whose edits mirror the form's fields. The dialog owns the
 * form, so the entry being edited lives and ends with the dialog.
 */
#pragma once
// "Resection - Station Setup": the window over TwoPointStationForm.

#include <QDialog>

#include "instruments/TwoPointStationForm.h"

class CKOVDoc;
class QLineEdit;
class StationDialogs;

class CNewTwoPointStationDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 198;
  enum {
    IDC_AT_NAME = 1169,
    IDC_RO_NAME = 1170,
    IDC_X = 1166,
    IDC_Y = 1167,
    IDC_Z = 1168,
    IDC_INSTRUMENT_HT = 1171,
    IDC_SET_RO = 1,
  };

  CNewTwoPointStationDlg(QWidget* parent, const CKOVDoc& doc, StationDialogs& dialogs,
                         const TwoPointStationEntry& entry, int meterType);

  bool DoModal();
  // Refers into the form; copy the entry while the dialog still exists.
  const TwoPointStationEntry& Fields() const { return m_form.m_fields; }

 protected:
  // Reacts to focus entering either name field and leaves the handling of the event itself to
  // QDialog.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadFields();
  void ShowFields();
  // Runs from the event loop after the focus event; atName is true for the AT field and false for
  // RO.
  void OnNameFocus(bool atName);
  void OnSetRo();

  TwoPointStationForm m_form;
  QLineEdit* m_pAtName = nullptr;
  QLineEdit* m_pRoName = nullptr;
  QLineEdit* m_pX = nullptr;
  QLineEdit* m_pY = nullptr;
  QLineEdit* m_pZ = nullptr;
  QLineEdit* m_pInstrumentHeight = nullptr;
};

// The two-point set-up box over the entry; true after "&Set RO" with the entry read back.
bool RunTwoPointStationDlg(QWidget* parent, CKOVDoc& doc, StationDialogs& dialogs, TwoPointStationEntry& entry,
                           int meterType);
