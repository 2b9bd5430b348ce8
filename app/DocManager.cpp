/*
 * Asks for a drawing's file name in up to two steps. A save prompt may first run the naming
 * dialog, whose composed name replaces the caller's proposal; the file chooser then opens with
 * filters built from the templates, and its answer goes back to the caller. In the naming dialog
 * each edit runs BuildFileName, which copies the controls into the public string fields.
 * DoPromptFileName reads those fields after the dialog is accepted and stores the five parts as
 * settings for the next time.
 */
#include "app/DocManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/KOVApp.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/Settings.h"
#include "ui/BaseDialog.h"

namespace {

const QString kOperational = "Operational Settings";
const char* const kAllFilesFilter = "All Files (*.*)|*.*||";

// Whether the last part of a path has an extension.
bool HasExtension(const std::string& path) {
  // Cutting at the last separator of either kind keeps a dot in a folder name from counting:
  // "jobs.old/plan" has no extension, while "jobs/plan.kov" has one.
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.find('.') != std::string::npos;
}

}  // namespace

// --- CDocManagerEx ------------------------------------------------------------------------

CDocManagerEx::CDocManagerEx(CKOVApp* app) : m_templates{CDocTemplateInfo{}}, m_pApp(app) {}

CDocManagerEx::~CDocManagerEx() = default;

bool CDocManagerEx::UseFileNamingDialog() const {
  // Only the value 1 turns the naming dialog on; with no application at all it stays off.
  const CKOVApp* app = m_pApp != nullptr ? m_pApp : GetApp();
  return app != nullptr && app->m_UseFileNamingDlg == 1;
}

void CDocManagerEx::AppendFilterSuffix(std::string& filter, int& filterCount, const CDocTemplateInfo& docTemplate,
                                       std::string* defaultExtension) {
  const std::string& ext = docTemplate.filterExtension;
  const std::string& name = docTemplate.filterName;
  // A template lacking either part adds nothing and leaves the count and the default extension as
  // they were. Past this check ext.front() is valid.
  if (ext.empty() || name.empty()) return;
  if (defaultExtension != nullptr) *defaultExtension = ext.front() == '.' ? ext.substr(1) : ext;
  filter += name;
  filter += '|';
  filter += '*';
  // The extension follows the '*' directly, so it has to carry its own dot: ".kov" gives "KOV
  // Files (*.kov)|*.kov|".
  filter += ext;
  filter += '|';
  ++filterCount;
}

// The flags serve only to recognise the save prompts, and must equal kSaveFlags (0x0804) exactly:
// with kOverwritePrompt added, the naming dialog would not appear.
bool CDocManagerEx::DoPromptFileName(std::string& fileName, const std::string& title, unsigned flags, bool open,
                                     const CDocTemplateInfo* docTemplate) {
  FileDialogRequest request;
  request.open = open;
  request.title = title;
  request.fileName = fileName;

  // Only the save prompts (never an open one) offer to name the drawing after its job.
  if (!open && flags == kSaveFlags && UseFileNamingDialog()) {
    Settings& settings = Settings::Instance();
    CAutoFileNameDlg dialog(QApplication::activeWindow());
    dialog.SetFields(
        settings.GetString(kOperational, "JobNumber", ""), settings.GetString(kOperational, "SiteName", ""),
        settings.GetString(kOperational, "BuildingName", ""), settings.GetString(kOperational, "FloorName", ""),
        settings.GetString(kOperational, "UserField", ""));
    // Cancelling here drops only the composed name: the file chooser still opens, with the
    // caller's proposal.
    if (dialog.exec() == QDialog::Accepted) {
      // The name typed from the job's fields names a file: the file system's bytes.
      request.fileName = ToPath(dialog.m_strFileName);
      // The parts are stored before the file chooser runs, so they are kept even when the user
      // cancels there.
      settings.WriteString(kOperational, "JobNumber", dialog.m_strJobNumber);
      settings.WriteString(kOperational, "SiteName", dialog.m_strSiteName);
      settings.WriteString(kOperational, "BuildingName", dialog.m_strBuildingName);
      settings.WriteString(kOperational, "FloorName", dialog.m_strFloorName);
      settings.WriteString(kOperational, "UserField", dialog.m_strUserField);
      settings.Sync();
    }
  }

  int filterCount = 0;
  std::string defaultExtension;
  if (docTemplate != nullptr) {
    AppendFilterSuffix(request.filters, filterCount, *docTemplate, &defaultExtension);
  } else {
    for (const CDocTemplateInfo& t : m_templates) {
      // The first template with a filter gives the default extension.
      AppendFilterSuffix(request.filters, filterCount, t, defaultExtension.empty() ? &defaultExtension : nullptr);
    }
  }
  // This entry must come last because its "||" ends the list, whereas each template's entry ends
  // with a single '|'.
  request.filters += kAllFilesFilter;
  ++filterCount;
  request.defaultExtension = defaultExtension;

  // On cancel the caller's fileName is still untouched.
  if (!ChooseFile(request)) return false;
  fileName = request.fileName;
  // A name typed without an extension gets the drawing's.
  if (!open && !defaultExtension.empty() && !fileName.empty() && !HasExtension(fileName))
    fileName += "." + defaultExtension;
  return true;
}

// --- CAutoFileNameDlg ---------------------------------------------------------------------

CAutoFileNameDlg::CAutoFileNameDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("File");
  m_pJob = new QLineEdit(this);
  m_pSite = new QLineEdit(this);
  m_pBuilding = new QLineEdit(this);
  m_pFloor = new QComboBox(this);
  m_pFloor->setEditable(true);
  // A floor typed by hand is used for the name but not added to the list.
  m_pFloor->setInsertPolicy(QComboBox::NoInsert);
  m_pUser = new QLineEdit(this);
  m_pName = new QLineEdit(this);
  m_pName->setEnabled(false);

  auto* form = new QFormLayout;
  form->addRow("Job Number", m_pJob);
  form->addRow("Site Name", m_pSite);
  form->addRow("Building Name", m_pBuilding);
  form->addRow("Floor Name", m_pFloor);
  form->addRow("User Field", m_pUser);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, [this]() {
    BuildFileName();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_pName);
  layout->addWidget(buttons);

  // Connected only once all the controls exist, since BuildFileName reads every one of them and
  // writes to m_pName.
  for (QLineEdit* edit : {m_pJob, m_pSite, m_pBuilding, m_pUser})
    connect(edit, &QLineEdit::textChanged, this, &CAutoFileNameDlg::BuildFileName);
  connect(m_pFloor, &QComboBox::currentTextChanged, this, &CAutoFileNameDlg::BuildFileName);
  BuildFileName();
}

// Clearing the combo also clears its edit text, and filling an empty one selects its first item.
// The text is therefore saved first and put back last, with no item selected.
void CAutoFileNameDlg::SetFloorList(const QStringList& floors) {
  const QString current = m_pFloor->currentText();
  m_pFloor->clear();
  m_pFloor->addItems(floors);
  m_pFloor->setCurrentIndex(-1);
  m_pFloor->setEditText(current);
}

// The floor is matched against the list as it stands now, so SetFloorList has to be called first
// for a listed floor to be selected.
void CAutoFileNameDlg::SetFields(const QString& job, const QString& site, const QString& building, const QString& floor,
                                 const QString& user) {
  m_pJob->setText(job);
  m_pSite->setText(site);
  m_pBuilding->setText(building);
  // The first listed floor that begins with the stored name, else the stored name as typed.
  int match = -1;
  // Every string starts with an empty one, so without this test an empty floor would select the
  // first item.
  if (!floor.isEmpty()) {
    // List order decides between several matches: with "10" listed before "1", a stored "1"
    // selects "10".
    for (int i = 0; i < m_pFloor->count() && match < 0; ++i)
      if (m_pFloor->itemText(i).startsWith(floor, Qt::CaseInsensitive)) match = i;
  }
  if (match >= 0) {
    m_pFloor->setCurrentIndex(match);
  } else {
    m_pFloor->setCurrentIndex(-1);
    m_pFloor->setEditText(floor);
  }
  m_pUser->setText(user);
  BuildFileName();
}

QString CAutoFileNameDlg::ComposeName(const QString& job, const QString& site, const QString& building,
                                      const QString& floor, const QString& user) {
  // The job number goes in even when empty, so a site "Mill" alone gives "_Mill".
  QString name = job;
  for (const QString* part : {&site, &building, &floor, &user})
    if (!part->isEmpty()) name += "_" + *part;
  return name;
}

void CAutoFileNameDlg::BuildFileName() {
  m_strJobNumber = m_pJob->text();
  m_strSiteName = m_pSite->text();
  m_strBuildingName = m_pBuilding->text();
  m_strFloorName = m_pFloor->currentText();
  m_strUserField = m_pUser->text();
  m_strFileName = ComposeName(m_strJobNumber, m_strSiteName, m_strBuildingName, m_strFloorName, m_strUserField);
  // The extension is added for display only; m_strFileName stays without it, and DoPromptFileName
  // appends one after the file chooser if the name has none.
  m_pName->setText(m_strFileName + ".kov");
}
