#include "app/AppViewShell.h"

#include <QThread>
#include <chrono>

#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "platform/gui/ProgramText.h"

// --- Laser meter ------------------------------------------------------------------------------

namespace {
constexpr int kReaderStopped = 2;
constexpr int kReaderStopRequested = 0;
constexpr int kReaderReading = 1;
}  // namespace

int AppLaserMeter::MeterType() {
  return m_app.m_pDisto ? m_app.m_pDisto->m_nDistoType : -1;
}

bool AppLaserMeter::IsConnected() {
  return m_app.m_pDisto && m_app.m_pDisto->IsConnected();
}

bool AppLaserMeter::IsReading() {
  std::lock_guard<std::mutex> lock(m_app.m_ReaderLock);
  return m_app.m_nReaderState == kReaderReading;
}

void AppLaserMeter::StartReader() {
  // The reader thread itself comes with the instruments; until then nothing reads the meter.
}

bool AppLaserMeter::StopReader(int timeoutMs) {
  {
    std::lock_guard<std::mutex> lock(m_app.m_ReaderLock);
    if (m_app.m_nReaderState == kReaderStopped) return true;
    m_app.m_nReaderState = kReaderStopRequested;
  }
  // The reader sets the state to stopped as it ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard<std::mutex> lock(m_app.m_ReaderLock);
      if (m_app.m_nReaderState == kReaderStopped) return true;
    }
    QThread::msleep(5);
  }
  return false;
}

// --- Modal boxes ----------------------------------------------------------------------------------

bool AppModalDialogs::EnterLength(LengthEntry&) {
  return false;
}

bool AppModalDialogs::EnterBearing(std::string&, const std::function<void(double)>&) {
  return false;
}

void AppModalDialogs::ShowCalculator() {
  if (CHelpView* left = m_frame.HelpView()) left->OnShowCalculator();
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

LaserMeterLink* AppViewShell::LaserMeter() {
  return m_app.m_pDisto ? &m_meter : nullptr;
}
