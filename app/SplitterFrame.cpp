/*
 * Runs the main window: it builds the ribbon, the help and plan views and the docked dialog panes,
 * and turns commands into work on the document, the view and the stored settings. OnCreateClient
 * does the building after construction, in an order where each step uses earlier ones. Commands
 * live in m_commands, and many take their state from the view through ModeRule. New, Open, the
 * recent files, a dropped file and closing ask SaveModified before the drawing is given up;
 * FileNewQuiet does not ask. Opening ends in OpenDocumentFile, which updates the recent list, view
 * and title.
 */
#include "app/SplitterFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStyleFactory>
#include <QToolButton>
#include <QUrl>

#include "app/AppViewShell.h"
#include "app/DocManager.h"
#include "app/HelpView.h"
#include "app/InstrumentCommands.h"
#include "app/KOVApp.h"
#include "app/RibbonLayout.h"
#include "app/SettingsDialogs.h"
#include "instruments/dialogs/BufferView.h"
#include "model/KOVDoc.h"
#include "platform/core/FileIO.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/Help.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/Settings.h"
#include "ui/Units.h"
#include "view/KOVView.h"

namespace {}  // namespace

// Only stores the two pointers and sets up the window. The ribbon, views and panes do not exist
// until OnCreateClient has run, which is why many methods here test those pointers for null.
CSplitterFrame::CSplitterFrame(CKOVApp* app, CKOVDoc* doc) : m_pApp(app), m_pDoc(doc) {
  setWindowTitle("KOV");
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
}

CSplitterFrame::~CSplitterFrame() {
  // The panes give their dialogs back to the view before the view goes.
  for (CDialogPane*& pane : m_panes) ClosePane(pane);
  ClosePane(m_pQuickSymbolPane);
  ClosePane(m_pCalculatorPane);
  m_pLastShownPane = nullptr;
  // The global pointers are cleared while the views still exist, so code running during the
  // teardown cannot fetch a deleted view through them.
  SetMainView(nullptr);
  SetHelpView(nullptr);
  // The view goes before its shell (a member of this frame) does.
  delete m_pSplitter;
  // Both views are children of the splitter and were deleted with it, so their pointers are only
  // cleared.
  m_pSplitter = nullptr;
  m_pView = nullptr;
  m_pHelpView = nullptr;
}

bool CSplitterFrame::OnCreateClient() {
  OnApplicationLook(m_pApp->m_ApplicationLook);
  DefineCommands();

  // The ribbon works from the command registry, so the commands are defined first. The frame's own
  // handlers capture this frame and read m_pView when they run, which lets them be defined before
  // the view is made.
  m_pRibbon = new CRibbonManager(&m_commands, this);
  m_pRibbon->LoadModel(BuildRibbonLayout());
  setMenuWidget(m_pRibbon);
  // Connected after LoadModel, so category changes during loading do not reach the handler while
  // the views are still missing.
  connect(m_pRibbon, &CRibbonManager::categoryChanged, this, [this](int index) { OnRibbonCategoryChanged(index); });

  m_pSplitter = new QSplitter(Qt::Horizontal, this);
  m_pHelpView = new CHelpView(this, m_pSplitter);
  // The view takes a pointer to the shell, so the shell has to be made before it and outlive it.
  m_pShell = std::make_unique<AppViewShell>(*m_pApp, *this);
  // A reading taken from the meter's buffer moves the buffer pane's selection with it.
  m_pShell->Meter().SetBufferSelectionMover([this](int delta) {
    // With no buffer pane, or a hidden one, the reading moves no selection.
    if (CBufferView* pane = m_pInstrumentCommands ? m_pInstrumentCommands->BufferView() : nullptr;
        pane != nullptr && pane->isVisible())
      pane->MoveSelection(delta);
  });
  m_pView = new CKOVView(m_pDoc, m_pShell.get(), m_pSplitter);
  m_pSplitter->addWidget(m_pHelpView);
  m_pSplitter->addWidget(m_pView);
  m_pSplitter->setStretchFactor(0, 0);
  // Extra width from a resize goes to the plan, while the help view beside it keeps its width.
  m_pSplitter->setStretchFactor(1, 1);
  m_pSplitter->setSizes({130, 2000});
  setCentralWidget(m_pSplitter);
  SetMainView(m_pView);
  SetHelpView(m_pHelpView);
  SetViewHost(m_pView);
  // The view adds its own commands to the same registry, which is possible only now that it
  // exists.
  m_pView->DefineCommands(m_commands);
  // Every key recipe starts on the plan: after each command it has the keyboard again.
  m_commands.SetKeyboardHome(m_pView);
  m_pView->setFocus();

  // On an empty slot and without a dialog, ShowDialogPane just creates a hidden pane, so this
  // fills all nine slots with consecutive ids. Later calls find the slot taken and attach their
  // dialog to it.
  for (int i = 0; i < 9; ++i) ShowDialogPane(m_panes[i], nullptr, 0, kFirstDialogPaneId + i);
  ShowQuickSymbolsPane(nullptr, 0);
  ShowCalculatorPane(nullptr, 0);
  // The layout saved at the last exit: only the panes not reset at start-up come back shown.
  Settings& s = Settings::Instance();
  // Needs the panes made just above. The key is the one ClosePanesForExit writes, and a missing
  // entry reads as 0, so a first start shows neither pane.
  for (CDialogPane* pane : {m_pQuickSymbolPane, m_pCalculatorPane})
    if (pane != nullptr && s.GetRawInt(QString("Workspace/BasePane-%1").arg(pane->PaneId()), "IsVisible", 0) == 1)
      pane->show();
  m_commands.RefreshAfterEveryEvent();
  AddRecentFilesToFileMenu();
  // Comes after the entries are in the menu, because it also looks up their separator there by
  // name.
  RefreshRecentFiles();
  return true;
}

void CSplitterFrame::AddRecentFilesToFileMenu() {
  QMenu* menu = m_pRibbon != nullptr ? m_pRibbon->GetApplicationButton()->menu() : nullptr;
  if (menu == nullptr) return;
  // Above the bottom row (Help, Exit), in a group of their own; the entries are the commands'
  // own actions, so that they follow the list whenever it changes.
  QAction* bottom = nullptr;
  // The first separator marks the start of the bottom row. If there is none, bottom stays null and
  // Qt appends the new entries at the end of the menu.
  for (QAction* action : menu->actions())
    if (action->isSeparator()) {
      bottom = action;
      break;
    }
  QList<QAction*> entries;
  for (int i = 0; i < kRecentFileCount; ++i) entries << m_commands.ActionFor(ID_FILE_MRU_FILE1 + i);
  // Both inserts go before the same action, so the separator ends up above the entries and the
  // bottom row below them. RefreshRecentFiles finds the separator again by this object name.
  menu->insertSeparator(bottom)->setObjectName("recentFiles");
  menu->insertActions(bottom, entries);
}

CommandRegistry::Rule CSplitterFrame::ModeRule(int id) {
  // The view is asked each time the rule runs, not when it is made, so the command follows the
  // current mode. Without a view, or without a rule for the id, the state is left as it came in.
  return [this, id](CommandState& state) {
    if (m_pView == nullptr) return;
    if (const auto rule = m_pView->UpdateRuleFor(id)) rule(state);
  };
}

void CSplitterFrame::DefineCommands() {
  // The instrument commands go into the same registry and get the same mode rules through the
  // function passed to Define.
  m_pInstrumentCommands = std::make_unique<InstrumentCommands>(*m_pApp, *this);
  m_pInstrumentCommands->Define(m_commands, [this](int id) { return ModeRule(id); });
  m_commands.Define(
      ID_FILE_NEW, "&New", [this] { FileNew(); }, ModeRule(ID_FILE_NEW), QKeySequence::New);
  m_commands.Define(
      ID_FILE_OPEN, "&Open...", [this] { FileOpen(); }, ModeRule(ID_FILE_OPEN), QKeySequence::Open);
  m_commands.Define(
      ID_FILE_SAVE, "&Save", [this] { FileSave(); }, ModeRule(ID_FILE_SAVE), QKeySequence::Save);
  m_commands.Define(
      ID_FILE_SAVE_AS, "Save &As...", [this] { FileSaveAs(); }, ModeRule(ID_FILE_SAVE_AS));
  // Exit goes through close(), so closeEvent asks about unsaved changes just as it does for the
  // window's own close button.
  m_commands.Define(
      ID_APP_EXIT, "E&xit KOV", [this] { close(); }, ModeRule(ID_APP_EXIT));
  m_commands.Define(
      ID_APP_ABOUT, "About", [this] { m_pApp->OnAppAbout(); }, ModeRule(ID_APP_ABOUT));
  m_commands.Define(
      ID_OPTIONS, "Preferences...", [this] { OnOptions(); }, ModeRule(ID_OPTIONS));
  m_commands.Define(
      ID_FILE_SETTINGS, "Settings...", [this] { OnSettings(); }, ModeRule(ID_FILE_SETTINGS));
  m_commands.Define(ID_UNITS, "Units...", [this] { OnUnits(); });
  // The empty rule leaves Help independent of the editing mode; it stands here only so that the
  // shortcut can follow it.
  m_commands.Define(
      ID_FILE_HELP_CONTENTS, "Help", [this] { WinHelp(); }, {}, QKeySequence::HelpContents);
  // The looks form one unbroken run of ids. Each handler keeps its own copy of id, and the check
  // mark sits on the one equal to m_ApplicationLook.
  for (int id = ID_APPLOOK_OFF_BLUE; id <= ID_APPLOOK_WINDOWS_7; ++id)
    m_commands.Define(
        id, QString("Look %1").arg(id), [this, id] { OnApplicationLook(id); },
        [this, id](CommandState& st) {
          st.checkable = true;
          st.checked = m_pApp->m_ApplicationLook == id;
        });
  // The control-station files: the view carries them out and redraws after an import.
  m_commands.Define(
      ID_FILE_IMPORT_STATIONSTEXTFILE, "&Control File...", [this] { m_pView->OnImportControlFile(); },
      ModeRule(ID_FILE_IMPORT_STATIONSTEXTFILE));
  // This export and the next share one view method; the argument, 0 or 1, tells the two formats
  // apart.
  m_commands.Define(
      ID_FILE_EXPORT_STATIONSTEXTFILE, "&Control File (X,Y,Z,Station Name)...",
      [this] { m_pView->OnExportControlFile(0); }, ModeRule(ID_FILE_EXPORT_STATIONSTEXTFILE));
  m_commands.Define(
      ID_FILE_EXPORT_STATIONSTEXTFILE2, "&Control File (X,Y,Z,Instrument Height,Station Name)...",
      [this] { m_pView->OnExportControlFile(1); }, ModeRule(ID_FILE_EXPORT_STATIONSTEXTFILE2));
  m_commands.Define(
      IDC_SNAPGRID, "Grid Snap", [this] { m_pHelpView->OnGridSnap(); }, ModeRule(IDC_SNAPGRID));
  m_commands.Define(
      IDC_KEEP_CENTER, "Auto Zoom", [this] { m_pHelpView->OnAutoZoom(); }, ModeRule(IDC_KEEP_CENTER));
  m_commands.Define(
      IDC_SHOW_CALCULATOR, "Calculator", [this] { m_pHelpView->OnShowCalculator(); }, ModeRule(IDC_SHOW_CALCULATOR));
  // A layer chosen in a Layers gallery becomes the layer of new walls.
  m_commands.Define(
      IDC_LAYER_LIST, "Layers",
      [this] {
        if (m_pRibbon == nullptr) return;
        // Two galleries send this same command, one in the View category and one in the Rooms
        // tools, so the active category decides which panel's selection is read.
        const int category = m_pRibbon->GetActiveCategoryIndex();
        const int panel = category == kRibbonRoomsToolsCategory ? kRibbonRoomsLayersPanel : kRibbonViewLayersPanel;
        const int index = m_pRibbon->GetGallerySelection(category, panel);
        // The gallery position is used directly as an index into the document's layers, so the
        // gallery must list them in the same order. A negative position, or one past the end of
        // the list, changes nothing.
        if (index < 0 || index >= m_pDoc->m_layers.GetSize()) return;
        const QString name = FromProgram(m_pDoc->m_layers.GetAt(index)->m_strName);
        m_pApp->m_WallLayer = name;
        // The choice is written to the settings at once, without waiting for a general save.
        Settings::Instance().WriteString("Operational Settings", "WallLayer", name);
        if (m_pHelpView != nullptr) m_pHelpView->SetLayerSelection(name);
      },
      ModeRule(IDC_LAYER_LIST));
  for (int i = 0; i < kRecentFileCount; ++i) {
    m_commands.Define(
        ID_FILE_MRU_FILE1 + i, QString("&%1").arg(i + 1),
        [this, i] {
          // The list is read when the entry is chosen, so entry i opens whatever stands at i now.
          // This local copy also keeps the path valid while OpenDocumentFile changes the stored
          // list.
          const QStringList files = Settings::Instance().RecentFiles(kRecentFileCount);
          if (i < files.size() && SaveModified()) OpenDocumentFile(files[i]);
        },
        [i](CommandState& st) { st.enabled = i < Settings::Instance().RecentFiles(kRecentFileCount).size(); });
  }
  // Adding these actions to the frame itself lets their shortcuts work while no menu is open.
  for (QAction* action : {m_commands.ActionFor(ID_FILE_NEW), m_commands.ActionFor(ID_FILE_OPEN),
                          m_commands.ActionFor(ID_FILE_SAVE), m_commands.ActionFor(ID_FILE_HELP_CONTENTS)})
    addAction(action);
}

// --- Panes -----------------------------------------------------------------------------

CDialogPane* CSplitterFrame::Pane(int paneId) const {
  // The quick-symbol and calculator panes have ids of their own, and the other nine run from
  // kFirstDialogPaneId, so kFirstDialogPaneId + 8 is the last slot. Any other id gives null, as
  // does a pane not yet made.
  if (paneId == kQuickSymbolPaneId) return m_pQuickSymbolPane;
  if (paneId == kCalculatorPaneId) return m_pCalculatorPane;
  if (paneId >= kFirstDialogPaneId && paneId < kFirstDialogPaneId + 9) return m_panes[paneId - kFirstDialogPaneId];
  return nullptr;
}

bool CSplitterFrame::CreatePane(CDialogPane*& slot, int paneId, const QString& caption) {
  // slot refers to the caller's member, so the pane is stored there directly. It starts hidden,
  // and showing it is left to a later call.
  slot = new CDialogPane(paneId, caption, this);
  addDockWidget(Qt::RightDockWidgetArea, slot);
  slot->resize(300, 400);
  slot->hide();
  return true;
}

// Behaves differently on the first call for a slot. An empty slot gets a new hidden pane, with the
// dialog attached if one is given; a filled slot gets the dialog, its title as caption, and is
// shown in front.
bool CSplitterFrame::ShowDialogPane(CDialogPane*& slot, QWidget* dialog, int resourceId, int paneId) {
  QString caption = "Pane";
  if (slot != nullptr) {
    // A dialog with any resource id but 190 hides the quick-symbol pane, so that the two are not
    // open together.
    if (resourceId != 190 && m_pQuickSymbolPane != nullptr && m_pQuickSymbolPane->isVisible())
      m_pQuickSymbolPane->hide();
    slot->AttachDialog(dialog, resourceId);
    if (dialog != nullptr && !dialog->windowTitle().isEmpty()) caption = dialog->windowTitle();
    slot->setWindowTitle(caption);
    slot->show();
    // The panes may be docked as tabs, where show() alone can leave one behind another; raise()
    // brings its tab to the front.
    slot->raise();
  } else if (!CreatePane(slot, paneId, caption)) {
    return false;
  } else if (dialog != nullptr) {
    slot->AttachDialog(dialog, resourceId);
  }
  m_pLastShownPane = slot;
  return true;
}

bool CSplitterFrame::ShowQuickSymbolsPane(QWidget* dialog, int resourceId) {
  // The first call only creates the hidden pane and ignores the dialog, as at start-up. Attaching
  // and showing begin with the second call.
  if (m_pQuickSymbolPane == nullptr) return CreatePane(m_pQuickSymbolPane, kQuickSymbolPaneId, "Quick Symbols");
  m_pQuickSymbolPane->AttachDialog(dialog, resourceId);
  m_pQuickSymbolPane->show();
  return true;
}

bool CSplitterFrame::ShowCalculatorPane(QWidget* dialog, int resourceId) {
  // Works in the same two stages as ShowQuickSymbolsPane. Neither method touches m_pLastShownPane,
  // which follows the nine dialog panes only.
  if (m_pCalculatorPane == nullptr) return CreatePane(m_pCalculatorPane, kCalculatorPaneId, "Calculator");
  m_pCalculatorPane->AttachDialog(dialog, resourceId);
  m_pCalculatorPane->show();
  return true;
}

void CSplitterFrame::ShowAllPanes(bool show) {
  for (CDialogPane* pane : m_panes)
    if (pane != nullptr) pane->setVisible(show);
  for (CDialogPane* pane : {m_pCalculatorPane, m_pQuickSymbolPane})
    if (pane != nullptr) pane->setVisible(show);
}

// A height that does not fit is ignored, not cut down: in a window 800 high, 796 is applied and
// 797 does nothing. A floating pane is left alone because resizeDocks works on docked ones.
void CSplitterFrame::SetPaneHeight(CDialogPane* pane, int height) {
  if (pane == nullptr || pane->isFloating() || height <= 0) return;
  // The whole dock area less a small margin is the most a pane may take.
  if (height > this->height() - 4) return;
  resizeDocks({pane}, {height}, Qt::Vertical);
}

// Takes the slot by reference and leaves it null, so calling it again for the same slot does
// nothing.
void CSplitterFrame::ClosePane(CDialogPane*& pane) {
  if (pane == nullptr) return;
  pane->hide();
  // The dialog is taken out first, because a widget still inside the pane would be deleted along
  // with it.
  pane->DetachDialog();
  removeDockWidget(pane);
  delete pane;
  if (m_pLastShownPane == pane) m_pLastShownPane = nullptr;
  pane = nullptr;
}

// --- Ribbon ----------------------------------------------------------------------------

void CSplitterFrame::SetRibbonContext(int context) {
  if (m_pRibbon == nullptr) return;
  const int contextId = RibbonContextForEditingContext(context);
  // Context 0 also goes to ShowContext, where it stands for no context tab. Only -1, a value that
  // changes no tab, ends in a plain new layout.
  if (contextId >= 0)
    m_pRibbon->ShowContext(contextId);
  else
    m_pRibbon->RecalcLayout();
}

// Used for the look command and at start-up, when the stored id is applied and written back
// unchanged. Setting m_ApplicationLook also moves the check mark in the look menu.
void CSplitterFrame::OnApplicationLook(int id) {
  m_pApp->m_ApplicationLook = id;
  // Each look is a Qt style and palette; an unknown id keeps the default look.
  CKOVApp::ApplyLook(id);
  update();
  m_pApp->WriteProfileIntPC("Display Settings", "ApplicationLook", id);
}

void CSplitterFrame::OnRibbonCategoryChanged(int index) {
  if (m_pRibbon == nullptr) return;
  // These two categories carry a Layers gallery, so on arrival the selection is set to the current
  // wall layer.
  if (index == kRibbonViewCategory || index == kRibbonRoomsToolsCategory) {
    if (m_pHelpView != nullptr) m_pHelpView->SetLayerSelection(m_pApp->m_WallLayer);
  } else if (index == kRibbonSymbolsToolsCategory) {
    // "View Disto Buffer" belongs to the meters that store readings (types 0 and 1).
    const int type = m_pApp->m_pDisto ? m_pApp->m_pDisto->m_nDistoType : -1;
    // Without a meter the type is -1, which counts as one that stores no readings.
    const bool stores = type == 0 || type == 1;
    // The text at position 3 shows whether the button is already there. Without this test each
    // visit to the tab would add another one, or remove an element that happens to stand at that
    // position.
    const bool present = m_pRibbon->GetElementText(index, kRibbonSymbolsDevicePanel, 3) == "View Disto Buffer";
    if (stores && !present) {
      m_pRibbon->AddButton(index, kRibbonSymbolsDevicePanel, 3, ID_VIEW_DISTO_BUFFER, "View Disto Buffer");
      m_pRibbon->SetElementDrawFlag(index, kRibbonSymbolsDevicePanel, 3, 1);
    } else if (!stores && present) {
      m_pRibbon->RemoveElement(index, kRibbonSymbolsDevicePanel, 3);
    }
  }
}

void CSplitterFrame::WinHelp() {
  if (!OpenHelp()) ShowMessage("The help pages of KOV are missing from " + ToProgram(HelpFolder()) + ".");
}

void CSplitterFrame::UpdateLayerGallery(int category, int panel, const QString& wallLayer) {
  if (m_pRibbon == nullptr || m_pView == nullptr) return;
  // If the gallery could not be replaced, the wall layer stays as it was too. An empty wallLayer
  // refreshes the gallery and keeps the current layer.
  if (!ReplaceLayersGallery(*m_pRibbon, m_pDoc->m_layers, m_pView->Colours(), category, panel)) return;
  if (!wallLayer.isEmpty()) {
    m_pApp->m_WallLayer = wallLayer;
    if (m_pHelpView != nullptr) m_pHelpView->SetLayerSelection(wallLayer);
  }
}

void CSplitterFrame::UpdateSymbolGallery() {
  if (m_pRibbon == nullptr || m_pView == nullptr) return;
  ReplaceSymbolGallery(*m_pRibbon, *m_pDoc, m_galleryList, m_pView->Pens());
}

// --- File commands ------------------------------------------------------------------------

void CSplitterFrame::UpdateTitle() {
  const std::string& path = m_pDoc->GetPathName();
  // completeBaseName removes only the last suffix, so a drawing saved as plan.v2.kov is titled
  // "plan.v2 - KOV".
  const QString name = path.empty() ? QString("Untitled") : QFileInfo(FromPath(path)).completeBaseName();
  setWindowTitle(name + " - KOV");
}

// Tells the caller whether the current drawing may be given up: true when it is unchanged, was
// saved, or the user chose No. Callers must stop on false.
bool CSplitterFrame::SaveModified() {
  if (!m_pDoc->IsModified()) return true;
  const std::string& path = m_pDoc->GetPathName();
  const std::string name = path.empty() ? "Untitled" : ToProgram(QFileInfo(FromPath(path)).fileName());
  switch (ShowMessage("Save changes to " + name + "?", PromptButtons::yesNoCancel, PromptResult::yes,
                      PromptIcon::question)) {
    case PromptResult::yes:
      // A save that fails, or a Save As that is cancelled, counts as a refusal, so the unsaved
      // drawing is not lost.
      return FileSave();
    case PromptResult::no:
      return true;
    default:
      return false;
  }
}

// Replaces the drawing without asking about changes; FileNew is the version that asks first.
void CSplitterFrame::FileNewQuiet() {
  m_pDoc->OnNewDocument();
  if (m_pView != nullptr) m_pView->OnInitialUpdate();
  UpdateTitle();
}

bool CSplitterFrame::FileNew() {
  if (!SaveModified()) return false;
  FileNewQuiet();
  return true;
}

bool CSplitterFrame::FileOpen() {
  // The question comes before the file prompt, so cancelling either one leaves the drawing loaded.
  if (!SaveModified()) return false;
  std::string name;
  CDocManagerEx manager(m_pApp);
  if (!manager.DoPromptFileName(name, "Open", CDocManagerEx::kHideReadOnly | CDocManagerEx::kFileMustExist, true))
    return false;
  return OpenDocumentFile(FromPath(name));
}

bool CSplitterFrame::OpenDocumentFile(const QString& path) {
  // The recent list outlives this run, and a relative path would lose its meaning once the working
  // directory changes.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (!m_pDoc->OnOpenDocument(ToPath(absolute))) {
    // After a failed load, drawing is allowed again in the view; the recent list and the title
    // stay untouched.
    if (m_pView != nullptr) m_pView->SetDrawingAllowed(true);
    return false;
  }
  Settings::Instance().AddRecentFile(absolute, kRecentFileCount);
  RefreshRecentFiles();
  if (m_pView != nullptr) m_pView->OnInitialUpdate();
  UpdateTitle();
  return true;
}

bool CSplitterFrame::FileSave() {
  // A drawing that was never saved has no path, so Save turns into Save As.
  if (m_pDoc->GetPathName().empty()) return FileSaveAs();
  return m_pDoc->OnSaveDocument(m_pDoc->GetPathName());
}

bool CSplitterFrame::FileSaveAs() {
  const std::string& path = m_pDoc->GetPathName();
  // The prompt writes its answer into this copy, so the document keeps its own path until the save
  // itself.
  std::string name = path.empty() ? "Untitled.kov" : path;
  CDocManagerEx manager(m_pApp);
  if (!manager.DoPromptFileName(name, "Save As", CDocManagerEx::kSaveFlags, false)) return false;
  QString chosen = FromPath(name);
  // A name typed without an extension gets one: "house" becomes "house.kov". A name that already
  // has a suffix is left as it is.
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += ".kov";
  if (!m_pDoc->OnSaveDocument(ToPath(QFileInfo(chosen).absoluteFilePath()))) return false;
  // Reached only after a successful save, so a failed one adds nothing to the recent list.
  Settings::Instance().AddRecentFile(QFileInfo(chosen).absoluteFilePath(), kRecentFileCount);
  RefreshRecentFiles();
  UpdateTitle();
  return true;
}

void CSplitterFrame::RefreshRecentFiles() {
  const QStringList files = Settings::Instance().RecentFiles(kRecentFileCount);
  QStringList names;
  // The bare file names are gathered first so that the loop below can count duplicates among them.
  for (const QString& file : files) names << QFileInfo(file).fileName();
  // Runs over every slot, not just the files present, so entries left from a longer list are
  // hidden and get back their bare number.
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* action = m_commands.ActionFor(ID_FILE_MRU_FILE1 + i);
    const bool used = i < files.size();
    action->setVisible(used);
    action->setStatusTip(used ? files[i] : QString());
    if (!used) {
      action->setText(QString("&%1").arg(i + 1));
      continue;
    }
    // A drawing is shown by its name; two of the same name by their whole paths.
    QString shown = names.count(names[i]) > 1 ? QDir::toNativeSeparators(files[i]) : names[i];
    shown.replace('&', "&&");  // an ampersand of the name is no shortcut
    // The file name goes in last, since a "%1" inside it would otherwise be taken for a
    // placeholder. In the first slot, A&B.kov becomes "&1 A&&B.kov", shown as "1 A&B.kov" with 1
    // as the shortcut.
    action->setText(QString("&%1 %2").arg(i + 1).arg(shown));
  }
  // The group separator is hidden along with the entries, so an empty list leaves no stray line in
  // the menu.
  if (QMenu* menu = m_pRibbon != nullptr ? m_pRibbon->GetApplicationButton()->menu() : nullptr)
    if (auto* group = menu->findChild<QAction*>("recentFiles")) group->setVisible(!files.isEmpty());
}

// --- The settings boxes ----------------------------------------------------------------------

void CSplitterFrame::OnOptions() {
  CKOVDoc& doc = *m_pDoc;
  CKOVApp& app = *m_pApp;
  COptionsDlg dlg(this);
  // All fields are set before exec, because the dialog copies them into its controls when it first
  // appears.
  dlg.m_dMajorGridSpacing = doc.m_dMajorGrid;
  dlg.m_dMinorGridSpacing = doc.m_dMinorGrid;
  dlg.m_bShowGrid = doc.m_bShowGrid;
  dlg.m_bGridSnap = doc.m_bGridSnap;
  dlg.m_bShowPaths = doc.m_bShowPaths;
  dlg.m_bHideSymbols = doc.m_bHideSymbols;
  dlg.m_bShowAttributes = doc.m_bShowAttributes;
  dlg.m_bHighlightComplete = doc.m_bHighlightCompleteRooms;
  dlg.m_bAutomaticZoom = doc.m_bAutomaticZoom;
  dlg.m_nReserved = doc.m_nReserved;
  // The application keeps a black flag while the dialog counts 0 for black and 1 for white, so the
  // value is turned round here and back after OK.
  dlg.m_nBackground = app.m_BackGroundBlack != 0 ? 0 : 1;
  dlg.m_bSkipRoomDialog = app.m_NoRoomDialog;
  dlg.m_bShowMidPoints = app.m_ShowMidPoints;
  dlg.m_bPathRoomDialog = app.m_PathThenRoomDlg;
  dlg.m_bSingleApplication = app.m_SingleInstance;
  dlg.m_nQuickSymbolCols = app.m_QuickSymbolCols;
  dlg.m_bQuickSymbolAtStartup = app.m_QuickSymbolAtStartup;
  dlg.m_nToolbarLargeIcons = app.m_ToolbarLargIcons;

  if (dlg.exec() == QDialog::Accepted) {
    doc.m_dMajorGrid = dlg.m_dMajorGridSpacing;
    doc.m_dMinorGrid = dlg.m_dMinorGridSpacing;
    doc.m_bShowGrid = dlg.m_bShowGrid;
    doc.m_bGridSnap = dlg.m_bGridSnap;
    doc.m_bAutomaticZoom = dlg.m_bAutomaticZoom;
    app.m_BackGroundBlack = dlg.m_nBackground == 0 ? 1 : 0;
    app.m_NoRoomDialog = dlg.m_bSkipRoomDialog;
    app.m_ShowMidPoints = dlg.m_bShowMidPoints;
    doc.m_bShowPaths = dlg.m_bShowPaths;
    doc.m_bHideSymbols = dlg.m_bHideSymbols;
    doc.m_bShowAttributes = dlg.m_bShowAttributes;
    doc.m_bHighlightCompleteRooms = dlg.m_bHighlightComplete;
    app.m_SingleInstance = dlg.m_bSingleApplication;
    app.m_ToolbarLargIcons = dlg.m_nToolbarLargeIcons;
    app.m_PathThenRoomDlg = dlg.m_bPathRoomDialog;
    // An open quick-symbol palette is laid out again with the new column count once that pane
    // exists; a closed one uses the count when it next opens.
    app.m_QuickSymbolCols = dlg.m_nQuickSymbolCols;
    app.m_QuickSymbolAtStartup = dlg.m_bQuickSymbolAtStartup;
    // Colours, symbols shown and the mode's rules follow the new settings.
    if (m_pView != nullptr) m_pView->ApplyPreferences();
    app.SaveSettings();
    // The grid and display options belong to the document, so it is marked as modified;
    // SaveSettings above deals with the application's part.
    doc.SetModifiedFlag();
  }
  if (m_pView != nullptr) m_pView->InvalidateAll();
}

void CSplitterFrame::OnSettings() {
  CFileSettingsDlg dlg(this, m_pDoc, m_pApp);
  // The document holds milliseconds and the dialog whole minutes: 300000 gives 5, and 90000 gives
  // 1 because the division drops the rest. Zero or a negative interval is shown as 0.
  dlg.m_nBackupInterval =
      m_pDoc->m_nAutosaveInterval > 0 ? static_cast<unsigned>(m_pDoc->m_nAutosaveInterval / 60000) : 0;
  dlg.m_strLayerFile = m_pApp->m_LayerFileName;
  dlg.m_strTemplateFile = m_pApp->m_TemplatePath;
  dlg.m_bUseTemplate = m_pApp->m_UseTemplate;
  dlg.m_bUseFileNamingDlg = m_pApp->m_UseFileNamingDlg;
  if (dlg.exec() == QDialog::Accepted) {
    // Back to milliseconds: 5 minutes become 300000. The dialog's limit of 120 minutes gives
    // 7200000, well within an int.
    m_pDoc->m_nAutosaveInterval = static_cast<int>(dlg.m_nBackupInterval) * 60000;
    // The backup timer starts over with the new interval.
    if (m_pView != nullptr) {
      m_pView->StartBackupTimer();
      m_pView->m_paint.backupTimerStarted = true;
      m_pView->m_paint.deferredBackupTicks = 0;
    }
    m_pApp->m_TemplatePath = dlg.m_strTemplateFile;
    m_pApp->m_UseTemplate = dlg.m_bUseTemplate;
    m_pApp->m_UseFileNamingDlg = dlg.m_bUseFileNamingDlg;
  }
  m_pApp->SaveSettings();
}

void CSplitterFrame::OnUnits() {
  // The dialog starts from the current units and smallest fraction and hands both back only on OK.
  CUnitsDlg dlg(m_pApp->m_UnitsOfMeasure, m_pApp->m_SmallestFraction, this);
  if (dlg.exec() != QDialog::Accepted) return;
  // Stored with the other settings when they are next saved.
  m_pApp->m_UnitsOfMeasure = dlg.m_nUnits;
  m_pApp->m_SmallestFraction = dlg.m_nFraction;
}

// --- Closing and dropping -----------------------------------------------------------------

void CSplitterFrame::ClosePanesForExit() {
  CKOVView* view = m_pView;
  // The view's close handlers run at once: each forgets its pane and hides its docking pane.
  if (view != nullptr && IsPaneOpen(view->m_panes.newSymbol)) SendMessageTo(view, UWM_NEWSYMBOL_CLOSED, 2, 0);
  if (view != nullptr && IsPaneOpen(view->m_panes.quickSymbol)) SendMessageTo(view, UWM_QUICKSYMBOL_CLOSED, 2, 0);
  // Remember which panes were open, then hide them all, so that the layout saved records them
  // hidden; only the quick-symbol pane may come back at the next start.
  Settings& s = Settings::Instance();
  // Visibility has to be read before ShowAllPanes(false), or each pane would be recorded as
  // hidden. Ids in the range that have no pane give null and are skipped.
  for (int id = kCalculatorPaneId; id < kFirstDialogPaneId + 9; ++id)
    if (CDialogPane* pane = Pane(id))
      s.WriteRawInt(QString("Workspace/BasePane-%1").arg(id), "IsVisible", pane->isVisible() ? 1 : 0);
  ShowAllPanes(false);
  s.Sync();
}

// Once a close has been agreed to, m_bClosing stays set, so a second close event does not ask
// about the drawing again.
void CSplitterFrame::closeEvent(QCloseEvent* event) {
  // The drawing decides first; only a close it agreed to closes the panes.
  if (!m_bClosing && !SaveModified()) {
    // Ignoring the event keeps the window open with its panes untouched, since they are closed
    // only further down.
    event->ignore();
    return;
  }
  m_bClosing = true;
  ClosePanesForExit();
  event->accept();
}

void CSplitterFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL is let in at this point; whether it names a local file is tested when it is dropped.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CSplitterFrame::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only the first of several dropped items counts, and one that is not a local file is left
  // unaccepted.
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  // A drop replaces the current drawing, so it asks about unsaved changes like File Open and then
  // takes the same loading path.
  if (SaveModified()) OpenDocumentFile(urls.front().toLocalFile());
}
