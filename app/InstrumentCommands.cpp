#include "app/InstrumentCommands.h"

#include <QThread>

#include "app/KOVApp.h"
#include "app/RibbonLayout.h"
#include "app/SplitterFrame.h"
#include "instruments/DeviceConnect.h"
#include "instruments/dialogs/BufferView.h"
#include "instruments/dialogs/DloadDistoDlg.h"
#include "instruments/dialogs/QtDeviceSetupService.h"
#include "instruments/dialogs/SettingsDeviceStore.h"
#include "model/KOVDoc.h"
#include "platform/core/Prompt.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"
#include "view/LaserMeterLink.h"

namespace {
constexpr int kDistoPanel = 1;
constexpr int kCaptureMode = 2;

// The meters whose memory the download reads: "Disto Pro 3", "Disto Pro 4" and "Hilti PD25/28".
bool HasMemoryDownload(int meterType) {
  return meterType == 0 || meterType == 1 || meterType == 5;
}
}  // namespace

InstrumentCommands::InstrumentCommands(CKOVApp& app, CSplitterFrame& frame)
    : m_app(app), m_frame(frame), m_setupService(std::make_unique<QtDeviceSetupService>(&frame)) {
  // The devices' set-up asks the surveyor through these dialogs.
  SetDeviceSetupService(m_setupService.get());
}

InstrumentCommands::~InstrumentCommands() {
  if (GetDeviceSetupService() == m_setupService.get()) SetDeviceSetupService(nullptr);
}

void InstrumentCommands::Define(CommandRegistry& commands, const std::function<CommandRegistry::Rule(int)>& modeRule) {
  commands.Define(
      ID_VIEW_DISTOSETUP, "Disto Communications", [this] { OnDistoSetup(); }, modeRule(ID_VIEW_DISTOSETUP));
  commands.Define(
      ID_VIEW_INSTRUMENTSETUP, "Total Station Communications", [this] { OnInstrumentSetup(); },
      modeRule(ID_VIEW_INSTRUMENTSETUP));
  // "Bluetooth" is always there to reconnect a meter that dropped its link.
  commands.Define(ID_CONNECT_BLUETOOTH, "Bluetooth", [this] { OnConnectBluetooth(); });
  commands.Define(
      ID_CHK_VRTULPORT, "Virtual COM port", [this] { OnVirtualComPort(); }, modeRule(ID_CHK_VRTULPORT));
  commands.Define(
      ID_INSTRUMENT_DISTO_TRIGGER_AT_DISTO, "Trigger Disto", [this] { OnTriggerAtDisto(); },
      modeRule(ID_INSTRUMENT_DISTO_TRIGGER_AT_DISTO));
  commands.Define(
      ID_INSTRUMENT_DISTO_TRIGGER_AT_LOGGER, "Trigger Logger", [this] { OnTriggerAtLogger(); },
      modeRule(ID_INSTRUMENT_DISTO_TRIGGER_AT_LOGGER));
  commands.Define(
      ID_DOWNLOAD_DISTO, "Download", [this] { OnDownloadDisto(); }, modeRule(ID_DOWNLOAD_DISTO));
  commands.Define(
      ID_VIEW_DISTO_BUFFER, "View", [this] { OnViewDistoBuffer(); }, modeRule(ID_VIEW_DISTO_BUFFER));
  // The meter of the saved settings has its buttons from the start: once the frame has made its
  // ribbon, which comes after the commands.
  QPointer<CSplitterFrame> frame(&m_frame);
  QMetaObject::invokeMethod(
      &m_frame,
      [this, frame] {
        if (frame) UpdateDistoRibbonButtons();
      },
      Qt::QueuedConnection);
}

void InstrumentCommands::SetUpDevice(std::unique_ptr<IDeviceConnnect>& device, int& setUpWith,
                                     std::unique_ptr<IDeviceConnnect> (*make)(int)) {
  // A device of the kind the connection type asked for when it was last set up stays.
  if (!device || setUpWith != m_app.m_ConnectionType) {
    if (device) device->Close();
    device = make(m_app.m_ConnectionType);
  }
  SettingsDeviceStore store(Settings::Instance());
  device->LoadSettings(store);
  device->Setup();
  setUpWith = m_app.m_ConnectionType;
  m_app.SaveSettings();
}

void InstrumentCommands::OnDistoSetup() {
  // A worker reading the meter must let go of the device before it is closed or replaced.
  m_app.StopMeterReaders();
  SetUpDevice(m_app.m_pDisto, m_distoConnectionType, &MakeDistoDevice);
  UpdateDistoRibbonButtons();
  // Capture goes on with the meter as it is now set up.
  if (CKOVView* view = GetMainView(); view != nullptr && view->Mode() == kCaptureMode) view->StartBluetoothHandler();
}

void InstrumentCommands::UpdateDistoRibbonButtons() {
  CRibbonManager* ribbon = m_frame.Ribbon();
  if (ribbon == nullptr || !m_app.m_pDisto) return;
  const bool present = ribbon->GetElementText(kRibbonDeviceCategory, kDistoPanel, 0) == "View";
  if (HasMemoryDownload(m_app.m_pDisto->m_nDistoType)) {
    if (!present) {
      ribbon->AddButton(kRibbonDeviceCategory, kDistoPanel, 0, ID_VIEW_DISTO_BUFFER, "View", 8);
      ribbon->AddButton(kRibbonDeviceCategory, kDistoPanel, 1, ID_DOWNLOAD_DISTO, "Download", 9);
      ribbon->SetElementDrawFlag(kRibbonDeviceCategory, kDistoPanel, 0, 1);
      ribbon->SetElementDrawFlag(kRibbonDeviceCategory, kDistoPanel, 1, 1);
    }
  } else if (present) {
    ribbon->RemoveElement(kRibbonDeviceCategory, kDistoPanel, 0);
    ribbon->RemoveElement(kRibbonDeviceCategory, kDistoPanel, 0);
  }
}

void InstrumentCommands::OnInstrumentSetup() {
  SetUpDevice(m_app.m_pInstrument, m_instrumentConnectionType, &MakeInstrumentDevice);
}

void InstrumentCommands::OnConnectBluetooth() {
  if (!m_app.m_pDisto) {
    ShowMessage("Disto object is not instantiated.");
    return;
  }
  if (!SendsReadingsItself(m_app.m_pDisto->m_nDistoType)) return;
  CKOVView* view = GetMainView();
  // Opening closes the port first: no worker may be reading it then.
  m_app.StopMeterReaders();
  ShowMessage("Enable Bluetooth on Disto\nThen press OK or <Enter>");
  m_app.StopMeterReaders();
  m_app.m_pDisto->Open();
  QThread::msleep(200);
  if (view != nullptr && view->Mode() == kCaptureMode) view->StartBluetoothHandler();
}

void InstrumentCommands::OnVirtualComPort() {
  // The devices change kind at their next set-up command, which also saves the new type.
  m_app.m_ConnectionType = m_app.m_ConnectionType == 0 ? 1 : 0;
}

void InstrumentCommands::OnTriggerAtDisto() {
  if (CKOVView* view = GetMainView()) view->SetTriggerAtMeter(1);
}

void InstrumentCommands::OnTriggerAtLogger() {
  if (CKOVView* view = GetMainView()) view->SetTriggerAtMeter(0);
}

void InstrumentCommands::OnDownloadDisto() {
  CKOVDoc* doc = m_app.Document();
  if (doc == nullptr) return;
  // The download talks to the meter on this thread: the readers let go of it first.
  CKOVView* view = GetMainView();
  m_app.StopMeterReaders();
  CDloadDistoDlg dialog(
      m_app.m_pDisto.get(), doc->m_distoBuffer, [this] { OnViewDistoBuffer(); }, &m_frame);
  dialog.m_onBufferChanged = [this] {
    if (m_bufferView) m_bufferView->Refill();
  };
  dialog.DoModal();
  if (view != nullptr && view->Mode() == kCaptureMode) view->StartBluetoothHandler();
}

void InstrumentCommands::OnViewDistoBuffer() {
  CKOVDoc* doc = m_app.Document();
  CKOVView* view = GetMainView();
  if (doc == nullptr || view == nullptr) return;
  if (m_bufferView) {
    // A pane closed before stays made, hidden: it comes back with the buffer as it is now.
    if (!m_bufferView->isVisible()) {
      m_bufferView->Refill();
      m_bufferView->show();
      view->setFocus();
    }
    return;
  }
  auto* pane = new CBufferView(doc->m_distoBuffer, view);
  pane->setAttribute(Qt::WA_DeleteOnClose, false);
  QPointer<CKOVView> target(view);
  // The pane's keys take the next reading as wall capture's own 'O' and 'R' would.
  pane->m_onKey = [target](int key) {
    if (!target) return;
    PostMessageTo(target, WM_KEYDOWN, static_cast<std::uintptr_t>(key), 0);
    target->setFocus();
  };
  pane->m_onSelected = [target] {
    if (target) target->setFocus();
  };
  QPointer<CBufferView> closing(pane);
  pane->m_onClosed = [closing, target] {
    if (closing) closing->hide();
    if (target) target->setFocus();
  };
  m_bufferView = pane;
  pane->CreateModeless();
  pane->PlaceBeside(view);
  view->setFocus();
}
