#pragma once
// The drawing view's shell in the running program: the left pane, the main frame and the
// application object behind the view's narrow interface, with the laser meter's reader seam and
// the modal boxes of capture.

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "app/ProgramPanes.h"
#include "view/LaserMeterLink.h"
#include "view/ModalDialogs.h"
#include "view/ViewShell.h"

class CDialogPane;
class CKOVApp;
class CSplitterFrame;
struct BoxPlacement;

// The laser meter of the application: its device object and the reader state the reader thread
// and the view share under the application's lock.
class AppLaserMeter : public LaserMeterLink {
 public:
  explicit AppLaserMeter(CKOVApp& app) : m_app(app) {}
  int MeterType() override;
  bool IsConnected() override;
  bool IsReading() override;
  void StartReader() override;
  void FollowSession(int session) override;
  bool StopReader(int timeoutMs) override;
  double MeasureDistance() override;
  void SetLaser(bool on) override;
  void MoveBufferSelection(int delta) override;
  // The downloaded-readings pane, when the program has one open.
  void SetBufferSelectionMover(std::function<void(int)> mover) { m_onMoveBufferSelection = std::move(mover); }

 private:
  static constexpr int kReaderRestartWaitMs = 1000;
  CKOVApp& m_app;
  std::function<void(int)> m_onMoveBufferSelection;
};

// The capture boxes, owned by the frame while they are open.
class AppModalDialogs : public ModalDialogs {
 public:
  explicit AppModalDialogs(CSplitterFrame& frame) : m_frame(frame) {}
  bool EnterLength(LengthEntry& entry) override;
  bool EnterBearing(std::string& bearingText, const std::function<void(double)>& live) override;
  void ShowCalculator() override;
  int ShowRoomError(RoomErrorEntry& entry) override;
  bool DxfExportSettingsBox(CKOVDoc& doc, DxfExportSettings& settings) override;
  void ShowSymbolManager() override;

 private:
  // Where a box of capture opens: over the drawing, beside the current room, clear of the left
  // pane's mode and prompt.
  BoxPlacement BesideCurrentRoom() const;

  CSplitterFrame& m_frame;
  // The calculator, made the first time it is shown and kept with its display: its pane only
  // shows it and gives it back when the pane goes.
  std::unique_ptr<QWidget> m_pCalculator;
};

class AppViewShell : public ViewShell {
 public:
  AppViewShell(CKOVApp& app, CSplitterFrame& frame);

  void ShowModeText(const std::string& text) override;
  void ShowPromptText(const std::string& text) override;
  void ShowCoordinates(const std::string& text) override;
  std::string EntryText() override;
  void SetEntryText(const std::string& text) override;
  int SelectedLayerIndex() override;
  void SetLayerSelection(const std::string& name) override;
  void RequestLayerRefill() override;
  void RefreshLeftPane() override;
  QPoint LeftPaneOrigin() override;
  void SetRibbonContext(int context) override;
  bool ShowDialogPane(int paneId, QWidget* dialog, int resourceId) override;
  void HideDialogPane(int paneId, bool forgetDialog) override;
  bool DockToolWindow(QWidget* window) override;
  bool IsDialogPaneVisible(int paneId) override;
  void UpdateSymbolGallery() override;
  void UpdateLayerGallery(int category, int panel, const std::string& wallLayer) override;
  bool ExecuteCommand(int id) override;
  void ShowHelp() override;
  ApplicationSettings& Settings() override;
  void SaveSettings() override;
  LaserMeterLink* LaserMeter() override;
  ModalDialogs& Dialogs() override { return m_dialogs; }
  PaneFactory& PaneMaker() override { return m_panes; }
  TotalStation* Instrument() override;
  AppLaserMeter& Meter() { return m_meter; }

 private:
  CKOVApp& m_app;
  CSplitterFrame& m_frame;
  AppLaserMeter m_meter;
  AppModalDialogs m_dialogs;
  ProgramPaneFactory m_panes;
  // The docking panes of the tool panes that have none of their own, made as needed and used
  // again once their window has gone.
  std::vector<QPointer<CDialogPane>> m_toolDocks;
};
