#pragma once
// The two modal settings dialogs: "Settings" (backup interval, default layer file, template file,
// file naming dialogue) and "Preferences" (grid, display and capture options). The view's
// commands fill their fields, run them and store the fields after OK; the dialogs check their
// ranges on OK and stay open, with a message, on a value out of range.

#include <QDialog>
#include <QString>

#include "library/QuickSymbolForm.h"

class CKOVApp;
class CKOVDoc;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CFileSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 192;
  enum {
    kBackupIntervalEdit = 1154,
    kLayerFileEdit = 1061,
    kBrowseLayerButton = 1062,
    kTemplateFileEdit = 1063,
    kBrowseTemplateButton = 1064,
    kUseTemplateCheck = 1304,
    kUseFileNamingCheck = 1305,
    kTemplateLabel = 1307,
  };
  static constexpr unsigned kMinBackupMinutes = 1;
  static constexpr unsigned kMaxBackupMinutes = 120;

  // `doc` is marked modified by the Browse buttons and `app` takes a browsed layer file; by
  // default the drawing of the main view and the running application.
  explicit CFileSettingsDlg(QWidget* parent = nullptr, CKOVDoc* doc = nullptr, CKOVApp* app = nullptr);

  // false: the fields into the controls; true: the controls into the fields, checking the range
  // first (a value out of range is refused with a message, the fields stay as they were).
  bool UpdateData(bool saveAndValidate);

  void OnInitDialog();
  void OnBrowseLayerFile();
  void OnBrowseTemplateFile();
  void OnUseTemplateClicked();

  void accept() override;
  void setVisible(bool visible) override;

  unsigned m_nBackupInterval = 0;  // minutes
  QString m_strLayerFile;
  int m_bUseFileNamingDlg = 0;
  int m_bUseTemplate = 0;
  QString m_strTemplateFile;

 private:
  void EnableTemplateControls(bool enable);
  void MarkDocumentModified();

  CKOVDoc* m_pDoc;
  CKOVApp* m_pApp;
  bool m_bInitialised = false;
  QLineEdit* m_pBackupInterval = nullptr;
  QLineEdit* m_pLayerFile = nullptr;
  QPushButton* m_pBrowseLayer = nullptr;
  QCheckBox* m_pUseFileNaming = nullptr;
  QCheckBox* m_pUseTemplate = nullptr;
  QLabel* m_pTemplateLabel = nullptr;
  QLineEdit* m_pTemplateFile = nullptr;
  QPushButton* m_pBrowseTemplate = nullptr;
};

class COptionsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 131;
  enum {
    kMajorGridEdit = 1000,
    kMinorGridEdit = 1001,
    kShowGridCheck = 1002,
    kGridSnapCheck = 1003,
    kShowPathsCheck = 1015,
    kHideSymbolsCheck = 1016,
    kHighlightCompleteCheck = 1017,
    kShowAttributesCheck = 1219,
    kSkipRoomDialogCheck = 1233,
    kShowMidPointsCheck = 1234,
    kPathRoomDialogCheck = 1235,
    kSingleApplicationCheck = 1236,
    kAutomaticZoomCheck = 1237,
    kQuickSymbolAtStartupCheck = 1238,
    kBlackRadio = 1249,
    kWhiteRadio = 1250,
    kQuickSymbolColumnsEdit = 1301,
  };
  static constexpr int kMinQuickSymbolColumns = QuickSymbolForm::kMinColumns;
  static constexpr int kMaxQuickSymbolColumns = QuickSymbolForm::kMaxColumns;

  explicit COptionsDlg(QWidget* parent = nullptr);

  // false: the fields into the controls; true: the controls into the fields, checking them first
  // (a grid spacing that is not a number above 0, or a column count outside 1 to 4, is refused
  // with a message and the fields stay as they were).
  bool UpdateData(bool saveAndValidate);

  void accept() override;
  void setVisible(bool visible) override;

  double m_dMajorGridSpacing = 1.0;  // edit 1000
  int m_bShowGrid = 0;
  int m_bShowPaths = 1;
  int m_bHideSymbols = 0;
  int m_bGridSnap = 0;
  double m_dMinorGridSpacing = 0.1;  // edit 1001
  int m_bShowAttributes = 0;
  int m_bHighlightComplete = 0;
  int m_bAutomaticZoom = 0;
  int m_nBackground = -1;  // 0 black, 1 white, -1 none chosen
  int m_bSkipRoomDialog = 0;
  int m_bShowMidPoints = 0;
  int m_bPathRoomDialog = 0;
  int m_bSingleApplication = 0;
  int m_nQuickSymbolCols = 0;
  int m_bQuickSymbolAtStartup = 0;
  // Carried through the dialog without a control.
  int m_nReserved = 0;
  int m_nToolbarLargeIcons = 0;

 private:
  QCheckBox* AddCheck(int id, const QString& text);
  QCheckBox* Check(int id) const;

  bool m_bInitialised = false;
  QLineEdit* m_pMajorGrid = nullptr;
  QLineEdit* m_pMinorGrid = nullptr;
  QLineEdit* m_pQuickSymbolCols = nullptr;
  QButtonGroup* m_pBackground = nullptr;
};
