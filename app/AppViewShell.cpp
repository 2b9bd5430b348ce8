#include "app/AppViewShell.h"

#include <QApplication>
#include <QPointer>
#include <utility>

#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "exchange/SymbolDxfSettings.h"
#include "exchange/dialogs/FullDxfDialog.h"
#include "exchange/dialogs/SymbolDxfSettingsDlg.h"
#include "instruments/dialogs/FocusEditCtrl.h"
#include "library/dialogs/SymbolManagerDlg.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "view/CaptureDialogs.h"
#include "view/KOVView.h"
#include "view/MisclosureBox.h"

// --- Laser meter ------------------------------------------------------------------------------

int AppLaserMeter::MeterType() {
  return m_app.m_pDisto ? m_app.m_pDisto->m_nDistoType : -1;
}

bool AppLaserMeter::IsConnected() {
  if (!m_app.m_pDisto) return false;
  // After a start with saved settings nothing has opened the meter yet: capture opens it the
  // first time it needs it.
  if (!m_app.m_distoReader.IsReading()) m_app.m_pDisto->OpenConfigured();
  return m_app.m_pDisto->IsConnected() != 0;
}

bool AppLaserMeter::IsReading() {
  return m_app.m_distoReader.IsReading();
}

void AppLaserMeter::StartReader() {
  CKOVView* view = GetMainView();
  if (!m_app.m_pDisto || view == nullptr) return;
  if (m_app.m_distoReader.IsReading()) {
    m_app.m_distoReader.SetSession(view->CaptureSession());
    return;
  }
  // Words travel to the view on its own thread, by value, with the capture they were read for;
  // a view closed in the meantime takes none.
  QPointer<CKOVView> target(view);
  auto onWord = [target](const std::string& word, int session) {
    QMetaObject::invokeMethod(
        qApp,
        [target, word, session] {
          if (target) target->OnDeviceData(word, session);
        },
        Qt::QueuedConnection);
  };
  if (m_app.m_distoReader.Start(m_app.m_pDisto.get(), view->CaptureSession(), onWord)) return;
  // The worker of an earlier stop that did not end in time ends at its next read: one more wait,
  // so that capture does not go on without a reader.
  if (m_app.m_distoReader.Stop(kReaderRestartWaitMs))
    m_app.m_distoReader.Start(m_app.m_pDisto.get(), view->CaptureSession(), onWord);
}

void AppLaserMeter::FollowSession(int session) {
  if (m_app.m_distoReader.IsReading()) m_app.m_distoReader.SetSession(session);
}

bool AppLaserMeter::StopReader(int timeoutMs) {
  return m_app.m_distoReader.Stop(timeoutMs);
}

double AppLaserMeter::MeasureDistance() {
  // The view stops its reader before it asks and starts it again when it is done.
  return m_app.MeasureDistance(0, 0);
}

void AppLaserMeter::SetLaser(bool on) {
  m_app.SetDistoLaser(on ? 1 : 0);
}

void AppLaserMeter::MoveBufferSelection(int delta) {
  if (m_onMoveBufferSelection) m_onMoveBufferSelection(delta);
}

// --- Modal boxes ----------------------------------------------------------------------------------

namespace {

// A length field that listens to the laser meter while it has the focus, and finishes its own
// focus handling (which may select the whole text) before its box places the caret or the
// selection as it wants.
class MeterLengthField : public CFocusEditCtrl {
 public:
  MeterLengthField(QWidget* parent, std::function<void()> afterFocusIn)
      : CFocusEditCtrl(parent), m_afterFocusIn(std::move(afterFocusIn)) {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    CFocusEditCtrl::focusInEvent(event);
    if (m_afterFocusIn) m_afterFocusIn();
  }

 private:
  std::function<void()> m_afterFocusIn;
};

QLineEdit* MakeMeterLengthField(QWidget* parent, const std::function<void()>& afterFocusIn) {
  return new MeterLengthField(parent, afterFocusIn);
}

}  // namespace

bool AppModalDialogs::EnterLength(LengthEntry& entry) {
  CKOVView* view = GetMainView();
  CAddRoom box(entry.caption, entry.prompt, entry.caretAtEnd, entry.measure, &m_frame, MakeMeterLengthField);
  box.m_dValue = entry.value;
  box.m_strStartText = entry.startText;
  // The box opens over the drawing's top-left corner, clear of the room being drawn.
  const QPoint at = view != nullptr ? view->mapToGlobal(QPoint(2, 2)) : m_frame.mapToGlobal(QPoint(2, 2));
  if (!box.DoModal(at)) return false;
  entry.value = box.m_dValue;
  return true;
}

bool AppModalDialogs::EnterBearing(std::string& bearingText, const std::function<void(double)>& live) {
  auto lastWalls = [](double& first, double& second) {
    CKOVView* view = GetMainView();
    CRegion* region = view != nullptr ? view->GetCurrentRegion() : nullptr;
    if (region == nullptr || region->m_vertices.GetSize() < 3) return false;
    const CPrecisionPointArray& v = region->m_vertices;
    const int n = v.GetSize();
    first = CLine(*v.GetAt(n - 3), *v.GetAt(n - 2)).GetBearing();
    second = CLine(*v.GetAt(n - 2), *v.GetAt(n - 1)).GetBearing();
    return true;
  };
  CSetBearingDlg box(live, lastWalls, &m_frame);
  box.m_strBearing = bearingText;
  // Beside the room being drawn: the surveyor watches the last wall turn as the bearing is typed.
  const QPoint at = BesideCurrentRoom().Place(FramedSize(box));
  if (!box.DoModal(at)) return false;
  bearingText = box.m_strBearing;
  return true;
}

void AppModalDialogs::ShowCalculator() {
  CDialogPane* pane = m_frame.m_pCalculatorPane;
  if (pane != nullptr && pane->isVisible()) {
    pane->hide();
  } else {
    // The calculator is made the first time and kept in its pane, with its display, after.
    QWidget* calculator = pane != nullptr ? pane->Dialog() : nullptr;
    if (calculator == nullptr) {
      if (m_pCalculator == nullptr)
        m_pCalculator = std::make_unique<CCalculator>(GetMainView(), nullptr, MakeMeterLengthField);
      calculator = m_pCalculator.get();
    }
    m_frame.ShowCalculatorPane(calculator, CCalculator::IDD);
    if (m_frame.m_pCalculatorPane != nullptr && m_frame.m_pCalculatorPane->Dialog() == nullptr)
      m_frame.ShowCalculatorPane(calculator, CCalculator::IDD);
  }
  ActivateMainView();
}

int AppModalDialogs::ShowRoomError(RoomErrorEntry& entry) {
  // The surveyor judges the misclosure on the room itself: the box opens beside it.
  return RunRoomErrorBox(entry, &m_frame, BesideCurrentRoom());
}

bool AppModalDialogs::DxfExportSettingsBox(CKOVDoc& doc, DxfExportSettings& settings) {
  return RunDxfExportSettings(nullptr, doc, settings);
}

void AppModalDialogs::ShowSymbolManager() {
  CKOVView* view = GetMainView();
  if (view == nullptr || view->GetDocument() == nullptr) return;
  CKOVDoc& doc = *view->GetDocument();
  RunSymbolManager(*view, SymbolFolderOf(doc), &m_frame, [this, &doc](const std::string& name) {
    CsymbolDxfSettings settings(doc, name, &m_frame);
    settings.exec();
  });
}

BoxPlacement AppModalDialogs::BesideCurrentRoom() const {
  BoxPlacement placement;
  CKOVView* view = GetMainView();
  // The main window right of the left pane: the drawing, and the ribbon above it (of no use
  // while a box waits for its answer) when the room fills the drawing.
  placement.area = QRect(m_frame.mapToGlobal(QPoint(0, 0)), m_frame.size());
  if (view != nullptr) placement.area.setLeft(view->mapToGlobal(QPoint(0, 0)).x());
  if (CHelpView* left = m_frame.HelpView())
    for (const char* id : {"1028", "1027"})  // the mode and the prompt
      if (auto* field = left->findChild<QWidget*>(id))
        placement.keepClear.emplace_back(field->mapToGlobal(QPoint(0, 0)), field->size());
  if (const CRegion* region = view != nullptr ? view->GetCurrentRegion() : nullptr) {
    QRect outline;
    for (const CPrecisionPoint* vertex : region->m_vertices) {
      ScreenPoint at;
      view->WorldToScreen(*vertex, at);
      outline |= QRect(view->mapToGlobal(QPoint(at.x, at.y)), QSize(1, 1));
    }
    // Only the part of the room in sight matters; a room off the window leaves the box free.
    placement.subject = outline & placement.area;
  }
  return placement;
}

// --- The shell ------------------------------------------------------------------------------------

AppViewShell::AppViewShell(CKOVApp& app, CSplitterFrame& frame)
    : m_app(app), m_frame(frame), m_meter(app), m_dialogs(frame) {}

void AppViewShell::ShowModeText(const std::string& text) {
  if (CHelpView* left = m_frame.HelpView()) left->SetModeText(FromProgram(text));
}

void AppViewShell::ShowPromptText(const std::string& text) {
  if (CHelpView* left = m_frame.HelpView()) left->SetPromptText(FromProgram(text));
}

void AppViewShell::ShowCoordinates(const std::string& text) {
  if (CHelpView* left = m_frame.HelpView()) left->SetCoordinatesText(FromProgram(text));
}

std::string AppViewShell::EntryText() {
  CHelpView* left = m_frame.HelpView();
  return left != nullptr ? ToProgram(left->EntryText()) : std::string();
}

void AppViewShell::SetEntryText(const std::string& text) {
  if (CHelpView* left = m_frame.HelpView()) left->SetEntryText(FromProgram(text));
}

int AppViewShell::SelectedLayerIndex() {
  CHelpView* left = m_frame.HelpView();
  return left != nullptr ? left->SelectedLayer() : -1;
}

void AppViewShell::SetLayerSelection(const std::string& name) {
  if (CHelpView* left = m_frame.HelpView()) left->SetLayerSelection(FromProgram(name));
}

void AppViewShell::RequestLayerRefill() {
  if (CHelpView* left = m_frame.HelpView()) left->RequestLayerRefill();
}

void AppViewShell::RefreshLeftPane() {
  if (CHelpView* left = m_frame.HelpView()) left->RefreshControls();
}

QPoint AppViewShell::LeftPaneOrigin() {
  CHelpView* left = m_frame.HelpView();
  return left != nullptr ? left->mapToGlobal(QPoint(0, 0)) : QPoint();
}

void AppViewShell::SetRibbonContext(int context) {
  m_frame.SetRibbonContext(context);
}

bool AppViewShell::ShowDialogPane(int paneId, QWidget* dialog, int resourceId) {
  if (paneId == kCalculatorPaneId) return m_frame.ShowCalculatorPane(dialog, resourceId);
  if (paneId == kQuickSymbolPaneId) return m_frame.ShowQuickSymbolsPane(dialog, resourceId);
  if (paneId < kFirstDialogPaneId || paneId >= kFirstDialogPaneId + 9) return false;
  return m_frame.ShowDialogPane(m_frame.m_panes[paneId - kFirstDialogPaneId], dialog, resourceId, paneId);
}

void AppViewShell::HideDialogPane(int paneId, bool forgetDialog) {
  CDialogPane* pane = m_frame.Pane(paneId);
  if (pane == nullptr) return;
  if (forgetDialog) pane->DetachDialog();
  pane->hide();
}

bool AppViewShell::DockToolWindow(QWidget* window) {
  if (window == nullptr) return false;
  CDialogPane* dock = nullptr;
  std::erase_if(m_toolDocks, [](const QPointer<CDialogPane>& pane) { return pane.isNull(); });
  for (const QPointer<CDialogPane>& pane : m_toolDocks)
    if (pane->Dialog() == window) dock = pane.data();
  for (const QPointer<CDialogPane>& pane : m_toolDocks)
    if (dock == nullptr && pane->Dialog() == nullptr) dock = pane.data();
  if (dock == nullptr) {
    dock = new CDialogPane(0, window->windowTitle(), &m_frame);
    dock->setObjectName(QString("ToolPane-%1").arg(m_toolDocks.size() + 1));
    m_frame.addDockWidget(Qt::RightDockWidgetArea, dock);
    m_toolDocks.emplace_back(dock);
  }
  dock->AttachDialog(window, 0);
  dock->setWindowTitle(window->windowTitle().isEmpty() ? QString("Pane") : window->windowTitle());
  dock->show();
  dock->raise();
  return true;
}

bool AppViewShell::IsDialogPaneVisible(int paneId) {
  CDialogPane* pane = m_frame.Pane(paneId);
  return pane != nullptr && pane->isVisible();
}

void AppViewShell::UpdateSymbolGallery() {
  m_frame.UpdateSymbolGallery();
}

void AppViewShell::UpdateLayerGallery(int category, int panel, const std::string& wallLayer) {
  m_frame.UpdateLayerGallery(category, panel, FromProgram(wallLayer));
}

bool AppViewShell::ExecuteCommand(int id) {
  return m_frame.Commands().Execute(id);
}

void AppViewShell::ShowHelp() {
  m_frame.WinHelp();
}

ApplicationSettings& AppViewShell::Settings() {
  return m_app;
}

void AppViewShell::SaveSettings() {
  m_app.SaveSettings();
}

TotalStation* AppViewShell::Instrument() {
  return m_app.Instrument();
}

LaserMeterLink* AppViewShell::LaserMeter() {
  return m_app.m_pDisto ? &m_meter : nullptr;
}
