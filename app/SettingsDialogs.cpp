/*
 * Builds the two modal settings dialogs in code and moves values between their public fields and
 * their controls. A caller sets the fields before showing the dialog, because the first
 * setVisible(true) copies them into the controls through UpdateData(false). OK runs accept, which
 * calls UpdateData(true): typed numbers are checked into local variables first, and the fields are
 * written once those checks have passed. A refused number leaves the dialog open. In the file
 * settings dialog, Browse and the template check box also write their fields while the dialog is
 * still open.
 */
#include "app/SettingsDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "app/KOVApp.h"
#include "model/KOVDoc.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "ui/Units.h"
#include "view/KOVView.h"

namespace {

// Fifteen significant digits give a typed decimal back as it was typed: 0.1 shows as 0.1, where
// seventeen digits would show 0.10000000000000001. Trailing zeros are dropped, so 1.0 shows as 1.
QString FormatDouble(double value) {
  return QString::fromStdString(FormatC("%.15g", value));
}

// An integer field within a range; the whole text must be the number.
bool ReadIntInRange(QLineEdit* edit, int low, int high, int& value) {
  // toInt clears ok for empty text, for text such as "12a" or "3.5" and for a number too large for
  // an int, so these get the same message as a value out of range.
  bool ok = false;
  const int v = edit->text().trimmed().toInt(&ok);
  if (!ok || v < low || v > high) {
    RefuseField(edit, FormatC("Please enter an integer between %d and %d.", low, high));
    return false;
  }
  // Written only after the checks, so a refusal leaves the caller's variable alone.
  value = v;
  return true;
}

// A grid spacing: a number above 0, or the grid would have no step.
bool ReadSpacing(QLineEdit* edit, double& value) {
  double v = 0.0;
  // Written as "not above 0" rather than "at or below 0" because a NaN fails every comparison and
  // is refused this way too.
  if (!ParseNumber(ToProgram(edit->text()), v) || !(v > 0.0)) {
    RefuseField(edit, "Please enter a number greater than 0.");
    return false;
  }
  value = v;
  return true;
}

}  // namespace

// --- CFileSettingsDlg ---------------------------------------------------------------------

CFileSettingsDlg::CFileSettingsDlg(QWidget* parent, CKOVDoc* doc, CKOVApp* app)
    : QDialog(parent), m_pDoc(doc), m_pApp(app) {
  // The main view may not exist yet, so the document can still be null after this;
  // MarkDocumentModified allows for that.
  if (m_pDoc == nullptr && GetMainView() != nullptr) m_pDoc = GetMainView()->GetDocument();
  if (m_pApp == nullptr) m_pApp = GetApp();
  setWindowTitle("Settings");

  m_pBackupInterval = new QLineEdit(this);
  SetControlId(m_pBackupInterval, kBackupIntervalEdit);
  m_pLayerFile = new QLineEdit(this);
  SetControlId(m_pLayerFile, kLayerFileEdit);
  m_pBrowseLayer = new QPushButton("&Browse", this);
  SetControlId(m_pBrowseLayer, kBrowseLayerButton);
  m_pUseFileNaming = new QCheckBox("Use &File Naming Dialogue", this);
  SetControlId(m_pUseFileNaming, kUseFileNamingCheck);
  m_pUseTemplate = new QCheckBox("Use &Template File", this);
  SetControlId(m_pUseTemplate, kUseTemplateCheck);
  m_pTemplateLabel = new QLabel("Template File", this);
  SetControlId(m_pTemplateLabel, kTemplateLabel);
  m_pTemplateFile = new QLineEdit(this);
  SetControlId(m_pTemplateFile, kTemplateFileEdit);
  m_pBrowseTemplate = new QPushButton("&Browse", this);
  SetControlId(m_pBrowseTemplate, kBrowseTemplateButton);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Backup Interval", this), 0, 0);
  grid->addWidget(m_pBackupInterval, 0, 1);
  grid->addWidget(new QLabel("Minutes", this), 0, 2);
  grid->addWidget(new QLabel("Default Layer File", this), 1, 0);
  grid->addWidget(m_pLayerFile, 1, 1);
  grid->addWidget(m_pBrowseLayer, 1, 2);
  // The two check boxes span all three columns; the other rows are label, edit and unit or button.
  grid->addWidget(m_pUseFileNaming, 2, 0, 1, 3);
  grid->addWidget(m_pUseTemplate, 3, 0, 1, 3);
  grid->addWidget(m_pTemplateLabel, 4, 0);
  grid->addWidget(m_pTemplateFile, 4, 1);
  grid->addWidget(m_pBrowseTemplate, 4, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(OkCancelButtons(this));

  connect(m_pBrowseLayer, &QPushButton::clicked, this, &CFileSettingsDlg::OnBrowseLayerFile);
  connect(m_pBrowseTemplate, &QPushButton::clicked, this, &CFileSettingsDlg::OnBrowseTemplateFile);
  // clicked comes from the user alone, while toggled would also fire when UpdateData(false) sets
  // the box in code.
  connect(m_pUseTemplate, &QCheckBox::clicked, this, &CFileSettingsDlg::OnUseTemplateClicked);
}

// Both show() and exec() pass through here, which makes it the place to fill the controls just
// before they appear. The flag limits this to the first showing, so hiding the dialog and showing
// it again keeps what was typed.
void CFileSettingsDlg::setVisible(bool visible) {
  if (visible && !m_bInitialised) OnInitDialog();
  QDialog::setVisible(visible);
}

void CFileSettingsDlg::OnInitDialog() {
  m_bInitialised = true;
  UpdateData(false);
  // Must follow UpdateData(false), since it reads the state of the check box that call has just
  // set.
  EnableTemplateControls(m_pUseTemplate->isChecked());
}

bool CFileSettingsDlg::UpdateData(bool saveAndValidate) {
  if (!saveAndValidate) {
    // No range is checked in this direction: an interval of 0 is shown as 0, although OK accepts
    // only 1 to 120.
    m_pBackupInterval->setText(QString::number(m_nBackupInterval));
    m_pLayerFile->setText(m_strLayerFile);
    m_pUseFileNaming->setChecked(m_bUseFileNamingDlg != 0);
    m_pUseTemplate->setChecked(m_bUseTemplate != 0);
    m_pTemplateFile->setText(m_strTemplateFile);
    return true;
  }
  // The interval is the one entry that can be refused, so it is read before any field is written.
  // The file names are taken as typed, without a test that the files exist.
  int minutes = 0;
  if (!ReadIntInRange(m_pBackupInterval, kMinBackupMinutes, kMaxBackupMinutes, minutes)) return false;
  m_nBackupInterval = static_cast<unsigned>(minutes);
  m_strLayerFile = m_pLayerFile->text();
  m_bUseFileNamingDlg = m_pUseFileNaming->isChecked() ? 1 : 0;
  m_bUseTemplate = m_pUseTemplate->isChecked() ? 1 : 0;
  m_strTemplateFile = m_pTemplateFile->text();
  return true;
}

void CFileSettingsDlg::accept() {
  if (!UpdateData(true)) return;  // stays open on the refused field
  QDialog::accept();
}

void CFileSettingsDlg::EnableTemplateControls(bool enable) {
  m_pTemplateFile->setEnabled(enable);
  m_pTemplateLabel->setEnabled(enable);
  m_pBrowseTemplate->setEnabled(enable);
}

void CFileSettingsDlg::OnUseTemplateClicked() {
  // The field follows the click at once, and the template row is enabled or greyed from it without
  // waiting for OK.
  m_bUseTemplate = m_pUseTemplate->isChecked() ? 1 : 0;
  EnableTemplateControls(m_bUseTemplate != 0);
}

void CFileSettingsDlg::MarkDocumentModified() {
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag(true);
}

void CFileSettingsDlg::OnBrowseLayerFile() {
  FileDialogRequest request;
  request.open = true;
  request.title = "Open";
  request.defaultExtension = "cat";
  // Descriptions and patterns alternate, separated by bars, and a double bar ends the list.
  request.filters = "Category Files (*.cat)|*.cat|All Files (*.*)|*.*||";
  if (ChooseFile(request)) {
    m_strLayerFile = FromPath(request.fileName);
    // The application gets the browsed layer file immediately, not on OK.
    if (m_pApp != nullptr) m_pApp->m_LayerFileName = m_strLayerFile;
    // Only the browsed field changes: what is typed in the others stays.
    m_pLayerFile->setText(m_strLayerFile);
  }
  MarkDocumentModified();
}

void CFileSettingsDlg::OnBrowseTemplateFile() {
  FileDialogRequest request;
  request.open = true;
  request.title = "Open";
  request.defaultExtension = "kov";
  request.filters = "KOV Files (*.kov)|*.kov|All Files (*.*)|*.*||";
  if (ChooseFile(request)) {
    // Unlike the layer file, the template stays in the dialog; CSplitterFrame::OnSettings hands it
    // to the application after OK.
    m_strTemplateFile = FromPath(request.fileName);
    m_pTemplateFile->setText(m_strTemplateFile);
  }
  MarkDocumentModified();
}

// --- COptionsDlg --------------------------------------------------------------------------

COptionsDlg::COptionsDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Preferences");

  auto* gridBox = new QGroupBox("Grid", this);
  m_pMajorGrid = new QLineEdit(gridBox);
  SetControlId(m_pMajorGrid, kMajorGridEdit);
  m_pMinorGrid = new QLineEdit(gridBox);
  SetControlId(m_pMinorGrid, kMinorGridEdit);
  auto* gridLayout = new QGridLayout(gridBox);
  gridLayout->addWidget(new QLabel("Major", gridBox), 0, 0);
  gridLayout->addWidget(m_pMajorGrid, 0, 1);
  gridLayout->addWidget(new QLabel("Minor", gridBox), 1, 0);
  gridLayout->addWidget(m_pMinorGrid, 1, 1);
  // AddCheck creates the box as a child of the dialog, and the layout then moves it under the
  // group box. Check therefore has to find boxes nested below the dialog, not just its direct
  // children.
  gridLayout->addWidget(AddCheck(kShowGridCheck, "Show &Grid"), 2, 0, 1, 2);
  gridLayout->addWidget(AddCheck(kGridSnapCheck, "Grid &Snap"), 3, 0, 1, 2);

  auto* backgroundBox = new QGroupBox("Background", this);
  auto* black = new QRadioButton("&Black", backgroundBox);
  SetControlId(black, kBlackRadio);
  auto* white = new QRadioButton("&White", backgroundBox);
  SetControlId(white, kWhiteRadio);
  // The button ids are the values of m_nBackground, 0 for black and 1 for white, so UpdateData
  // needs no translation.
  m_pBackground = new QButtonGroup(this);
  m_pBackground->addButton(black, 0);
  m_pBackground->addButton(white, 1);
  auto* backgroundLayout = new QVBoxLayout(backgroundBox);
  backgroundLayout->addWidget(black);
  backgroundLayout->addWidget(white);

  auto* display = new QVBoxLayout;
  // This order only sets how the boxes are stacked; UpdateData matches them to fields by id.
  for (const auto& [id, text] :
       {std::pair{kShowPathsCheck, "Show &Paths"}, std::pair{kHideSymbolsCheck, "&Hide Symbols"},
        std::pair{kShowAttributesCheck, "&Show Attributes"},
        std::pair{kHighlightCompleteCheck, "Highlight &Complete Rooms"},
        std::pair{kAutomaticZoomCheck, "&Automatic Zoom"}, std::pair{kSkipRoomDialogCheck, "&Skip Room Dialogue"},
        std::pair{kShowMidPointsCheck, "Show &Wall Mid Points"},
        std::pair{kPathRoomDialogCheck, "&Path / Room Dialogue"},
        std::pair{kSingleApplicationCheck, "Single A&pplication"},
        std::pair{kQuickSymbolAtStartupCheck, "&Quick Symbol at Startup"}})
    display->addWidget(AddCheck(id, text));

  m_pQuickSymbolCols = new QLineEdit(this);
  SetControlId(m_pQuickSymbolCols, kQuickSymbolColumnsEdit);
  auto* columnsLabel = new QLabel("&Quick Symbol Columns", this);
  // The buddy makes the label's mnemonic move the focus to the edit, which has no caption of its
  // own.
  columnsLabel->setBuddy(m_pQuickSymbolCols);
  auto* columns = new QHBoxLayout;
  columns->addWidget(columnsLabel);
  columns->addWidget(m_pQuickSymbolCols);
  display->addLayout(columns);

  auto* left = new QVBoxLayout;
  left->addWidget(gridBox);
  left->addWidget(backgroundBox);
  left->addStretch();
  auto* body = new QHBoxLayout;
  body->addLayout(left);
  body->addLayout(display);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(OkCancelButtons(this));
}

// No pointer to the box is kept: its id is the only link between it and its field.
QCheckBox* COptionsDlg::AddCheck(int id, const QString& text) {
  auto* box = new QCheckBox(text, this);
  SetControlId(box, id);
  return box;
}

QCheckBox* COptionsDlg::Check(int id) const {
  // Gives null for an id without a check box. UpdateData uses the result unchecked, so each id in
  // its table needs a box made by AddCheck.
  return qobject_cast<QCheckBox*>(FindControl(this, id));
}

void COptionsDlg::setVisible(bool visible) {
  if (visible && !m_bInitialised) {
    m_bInitialised = true;
    UpdateData(false);
  }
  QDialog::setVisible(visible);
}

bool COptionsDlg::UpdateData(bool saveAndValidate) {
  struct Flag {
    int id;
    int* field;
  };
  // One table serves both directions, so a new check box option needs a row here and an AddCheck
  // call in the constructor.
  const Flag flags[] = {
      {kShowGridCheck, &m_bShowGrid},
      {kShowPathsCheck, &m_bShowPaths},
      {kHideSymbolsCheck, &m_bHideSymbols},
      {kGridSnapCheck, &m_bGridSnap},
      {kShowAttributesCheck, &m_bShowAttributes},
      {kHighlightCompleteCheck, &m_bHighlightComplete},
      {kAutomaticZoomCheck, &m_bAutomaticZoom},
      {kSkipRoomDialogCheck, &m_bSkipRoomDialog},
      {kShowMidPointsCheck, &m_bShowMidPoints},
      {kPathRoomDialogCheck, &m_bPathRoomDialog},
      {kSingleApplicationCheck, &m_bSingleApplication},
      {kQuickSymbolAtStartupCheck, &m_bQuickSymbolAtStartup},
  };

  if (!saveAndValidate) {
    m_pMajorGrid->setText(FormatDouble(m_dMajorGridSpacing));
    m_pMinorGrid->setText(FormatDouble(m_dMinorGridSpacing));
    m_pQuickSymbolCols->setText(QString::number(m_nQuickSymbolCols));
    // Any nonzero field ticks its box, and reading back stores exactly 1 or 0.
    for (const Flag& f : flags) Check(f.id)->setChecked(*f.field != 0);
    // No radio is ticked for a background outside the two choices.
    m_pBackground->setExclusive(false);
    // An exclusive group will not let its ticked button be cleared, hence the switch around this
    // loop. With m_nBackground at -1 both radios end up clear.
    for (QAbstractButton* b : m_pBackground->buttons()) b->setChecked(m_pBackground->id(b) == m_nBackground);
    m_pBackground->setExclusive(true);
    return true;
  }

  // Checked in the order of the fields; the first refusal keeps the dialog open.
  double major = 0.0;
  double minor = 0.0;
  int columns = 0;
  if (!ReadSpacing(m_pMajorGrid, major)) return false;
  if (!ReadSpacing(m_pMinorGrid, minor)) return false;
  if (!ReadIntInRange(m_pQuickSymbolCols, kMinQuickSymbolColumns, kMaxQuickSymbolColumns, columns)) return false;
  // Nothing can fail from here on, so the fields change together. With a major spacing of 5 and a
  // minor of 0, the minor is refused above and the old major spacing stays.
  m_dMajorGridSpacing = major;
  m_dMinorGridSpacing = minor;
  m_nQuickSymbolCols = columns;
  for (const Flag& f : flags) *f.field = Check(f.id)->isChecked() ? 1 : 0;
  // checkedId gives -1 when no radio is ticked, the same value the field uses for no choice.
  m_nBackground = m_pBackground->checkedId();
  return true;
}

void COptionsDlg::accept() {
  if (!UpdateData(true)) return;  // stays open on the refused field
  QDialog::accept();
}
