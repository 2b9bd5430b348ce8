#pragma once
// The document manager's file prompt. Before the save dialog of a new name it can show the
// automatic file name dialog, which composes the name from job, site, building, floor and user
// field ("J12_B_1"); the five values live under "Operational Settings".

#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

struct FileDialogRequest;
class CKOVApp;
class QComboBox;
class QLineEdit;

// What a document template tells the file dialogs: its extension and its filter name.
struct CDocTemplateInfo {
  std::string filterExtension = ".kov";
  std::string filterName = "KOV Files (*.kov)";
};

class CDocManagerEx {
 public:
  // File dialog flags (the values the prompts pass).
  static constexpr unsigned kOverwritePrompt = 0x0002;
  static constexpr unsigned kHideReadOnly = 0x0004;
  static constexpr unsigned kPathMustExist = 0x0800;
  static constexpr unsigned kFileMustExist = 0x1000;
  // The flags of the save and save-as prompts.
  static constexpr unsigned kSaveFlags = kHideReadOnly | kPathMustExist;

  // Holds the program's one template, the drawing. The setting "UseFileNamingDlg" comes from
  // the application (the running one when none is given).
  explicit CDocManagerEx(CKOVApp* app = nullptr);
  virtual ~CDocManagerEx();

  // Asks for a file name: `fileName` is proposed and receives the chosen one. With no template
  // the filters of every template are offered. True when the user confirmed a name.
  bool DoPromptFileName(std::string& fileName, const std::string& title, unsigned flags, bool open,
                        const CDocTemplateInfo* docTemplate = nullptr);

  // Appends the template's filter entry ("Name|*.ext|") to the filter text; with a default
  // extension asked for, sets it (without its dot). Counts the entry.
  static void AppendFilterSuffix(std::string& filter, int& filterCount, const CDocTemplateInfo& docTemplate,
                                 std::string* defaultExtension);

  std::vector<CDocTemplateInfo> m_templates;

 private:
  bool UseFileNamingDialog() const;

  CKOVApp* m_pApp;
};

// The "File" dialog: composes a drawing's name from its job, site, building, floor and a free
// field while the surveyor types.
class CAutoFileNameDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 282;

  explicit CAutoFileNameDlg(QWidget* parent = nullptr);

  // The fields into the controls (before the dialog runs) and back.
  void SetFields(const QString& job, const QString& site, const QString& building, const QString& floor,
                 const QString& user);
  // The floors offered in "Floor Name" (typed names are accepted too).
  void SetFloorList(const QStringList& floors);

  // The job number, then "_" and each non-empty of site, building, floor and user field.
  static QString ComposeName(const QString& job, const QString& site, const QString& building, const QString& floor,
                             const QString& user);
  // Reads the controls into the fields and shows the composed name (with ".kov").
  void BuildFileName();

  QLineEdit* JobEdit() const { return m_pJob; }
  QLineEdit* SiteEdit() const { return m_pSite; }
  QLineEdit* BuildingEdit() const { return m_pBuilding; }
  QComboBox* FloorCombo() const { return m_pFloor; }
  QLineEdit* UserEdit() const { return m_pUser; }
  QLineEdit* NameBox() const { return m_pName; }

  QString m_strJobNumber;
  QString m_strSiteName;
  QString m_strBuildingName;
  QString m_strFloorName;
  QString m_strUserField;
  QString m_strFileName;  // the composed name, without ".kov"

 private:
  QLineEdit* m_pJob = nullptr;
  QLineEdit* m_pSite = nullptr;
  QLineEdit* m_pBuilding = nullptr;
  QComboBox* m_pFloor = nullptr;
  QLineEdit* m_pUser = nullptr;
  QLineEdit* m_pName = nullptr;
};
