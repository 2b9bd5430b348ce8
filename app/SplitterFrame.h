#pragma once
// The main window: the ribbon on top, the keypad pane beside the drawing view, and eleven
// docking panes that host the view's modeless dialogs. It also runs the file commands of the
// single drawing (new, open, save, save as, recent files, dropped files).

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

#include "app/RibbonGalleries.h"
#include "platform/gui/CommandRegistry.h"
#include "platform/gui/DockPane.h"
#include "view/CommandIds.h"
#include "view/KOVView.h"

class AppViewShell;
class CKOVApp;
class CKOVDoc;
class CKOVView;
class CHelpView;
class CRibbonManager;
class InstrumentCommands;
class QSplitter;

// The recent drawings on the application menu, from command ID_FILE_MRU_FILE1 on.
inline constexpr int kRecentFileCount = 4;

class CSplitterFrame : public QMainWindow {
  Q_OBJECT

 public:
  CSplitterFrame(CKOVApp* app, CKOVDoc* doc);
  ~CSplitterFrame() override;

  // Creates the ribbon, the splitter with the keypad pane and the view, and the eleven panes
  // (hidden). False when something cannot be made.
  bool OnCreateClient();

  bool ShowDialogPane(CDialogPane*& slot, QWidget* dialog, int resourceId, int paneId);
  bool ShowQuickSymbolsPane(QWidget* dialog, int resourceId);
  bool ShowCalculatorPane(QWidget* dialog, int resourceId);
  void ShowAllPanes(bool show);
  void SetPaneHeight(CDialogPane* pane, int height);
  void SetRibbonContext(int context);
  void OnApplicationLook(int id);
  void OnRibbonCategoryChanged(int index);
  void WinHelp();
  void UpdateLayerGallery(int category, int panel, const QString& wallLayer);
  void UpdateSymbolGallery();

  // --- The drawing's file commands ---------------------------------------------------
  // A new empty drawing after asking to keep changes; false when the user cancelled.
  bool FileNew();
  // A new drawing without asking (start-up).
  void FileNewQuiet();
  bool FileOpen();
  bool OpenDocumentFile(const QString& path);
  bool FileSave();
  bool FileSaveAs();
  // Asks whether to keep the changes of a modified drawing; false when the user cancelled.
  bool SaveModified();
  void UpdateTitle();

  // --- The settings boxes ----------------------------------------------------------------
  // "Preferences", "Settings" and "Measuring Units": filled from the drawing and the
  // application, stored back after OK, and the view brought up to date.
  void OnOptions();
  void OnSettings();
  void OnUnits();

  CKOVView* View() const { return m_pView; }
  CHelpView* HelpView() const { return m_pHelpView; }
  CRibbonManager* Ribbon() const { return m_pRibbon; }
  InstrumentCommands* Instruments() const { return m_pInstrumentCommands.get(); }
  CommandRegistry& Commands() { return m_commands; }
  CDialogPane* Pane(int paneId) const;

  CDialogPane* m_pLastShownPane = nullptr;
  CDialogPane* m_panes[9] = {};
  CDialogPane* m_pQuickSymbolPane = nullptr;
  CDialogPane* m_pCalculatorPane = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void DefineCommands();
  // The recent drawings, numbered, in the File menu; shown as the list changes.
  void AddRecentFilesToFileMenu();
  void RefreshRecentFiles();
  // The orderly close of the symbol panes and the hiding of every pane, once the drawing has
  // agreed to close; waits for the panes at most a moment.
  void ClosePanesForExit();
  void ClosePane(CDialogPane*& pane);
  bool CreatePane(CDialogPane*& slot, int paneId, const QString& caption);

  // The rule of a frame command that belongs to the view's update map: enabled by the mode.
  CommandRegistry::Rule ModeRule(int id);

  CKOVApp* m_pApp;
  CKOVDoc* m_pDoc;
  CommandRegistry m_commands;
  std::unique_ptr<AppViewShell> m_pShell;
  std::unique_ptr<InstrumentCommands> m_pInstrumentCommands;
  CRibbonManager* m_pRibbon = nullptr;
  QSplitter* m_pSplitter = nullptr;
  CHelpView* m_pHelpView = nullptr;
  CKOVView* m_pView = nullptr;
  bool m_bClosing = false;
  SymbolGalleryList m_galleryList;
};
