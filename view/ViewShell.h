#pragma once
// What the drawing view needs of the program around it, and nothing more: the left pane's
// fields, the main frame's ribbon and docking panes, the application's settings, its laser
// meter and the modal boxes of capture. The shell (app/) implements it; a view without a shell
// works headless (nothing shown, default settings), and tests hold a fake.

#include <QPoint>
#include <string>

#include "ui/ApplicationSettings.h"

class QWidget;
class LaserMeterLink;
class ModalDialogs;
class PaneFactory;
class TotalStation;

class ViewShell {
 public:
  virtual ~ViewShell() = default;

  // --- The left pane ------------------------------------------------------------------
  virtual void ShowModeText(const std::string& text) = 0;
  virtual void ShowPromptText(const std::string& text) = 0;
  virtual void ShowCoordinates(const std::string& text) = 0;
  // The entry field's text, in which the keypad types a value for the view.
  virtual std::string EntryText() = 0;
  virtual void SetEntryText(const std::string& text) = 0;
  // The index of the layer chosen for new walls (in the document's list); -1 none.
  virtual int SelectedLayerIndex() = 0;
  // Chooses the layer of that name everywhere (the list and the ribbon's galleries).
  virtual void SetLayerSelection(const std::string& name) = 0;
  // The next paint of the left pane refills its layer list.
  virtual void RequestLayerRefill() = 0;
  // The left pane draws itself again (its colours follow the view's).
  virtual void RefreshLeftPane() = 0;
  // Where panes that open over the left pane go (screen coordinates).
  virtual QPoint LeftPaneOrigin() = 0;

  // --- The main frame -----------------------------------------------------------------
  virtual void SetRibbonContext(int context) = 0;
  // Shows a dialog in its docking pane (made on first use).
  virtual bool ShowDialogPane(int paneId, QWidget* dialog, int resourceId) = 0;
  // Hides a docking pane, forgetting the dialog it hosts when asked.
  virtual void HideDialogPane(int paneId, bool forgetDialog) = 0;
  // Docks a pane that has no docking pane of its own at the right of the drawing, in a docking
  // pane that hides when the window hides or goes; false when there is no frame to dock in.
  virtual bool DockToolWindow(QWidget*) { return false; }
  virtual bool IsDialogPaneVisible(int paneId) = 0;
  virtual void UpdateSymbolGallery() = 0;
  virtual void UpdateLayerGallery(int category, int panel, const std::string& wallLayer) = 0;
  // Runs a command of the frame's registry as a menu, ribbon or accelerator would (only when
  // the command is enabled); true when it ran.
  virtual bool ExecuteCommand(int id) = 0;
  virtual void ShowHelp() = 0;

  // --- The application ----------------------------------------------------------------
  virtual ApplicationSettings& Settings() = 0;
  virtual void SaveSettings() = 0;
  // The laser meter's seam; null without a meter object.
  virtual LaserMeterLink* LaserMeter() = 0;
  virtual ModalDialogs& Dialogs() = 0;
  // The total station and its station boxes; null where there is none (the view then reports
  // that no instrument answers).
  virtual TotalStation* Instrument() { return nullptr; }
  // Makes the view's tool panes; without an override, the panes of view/Panes.h.
  virtual PaneFactory& PaneMaker();
};
