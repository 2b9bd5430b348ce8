#pragma once
// The commands that connect and set up the instruments: the laser meter's and the total
// station's communications, the Bluetooth connect, the connection-type toggle, the trigger mode,
// and the meter's memory download with its reading buffer pane. They act on the application's
// device objects, so they live in the shell; their enabling follows the view's mode lists.

#include <QPointer>
#include <functional>
#include <memory>

#include "instruments/dialogs/BufferView.h"
#include "platform/gui/CommandRegistry.h"
#include "view/CommandIds.h"

class CKOVApp;
class CSplitterFrame;
class DeviceSetupService;
class IDeviceConnnect;

class InstrumentCommands {
 public:
  InstrumentCommands(CKOVApp& app, CSplitterFrame& frame);
  ~InstrumentCommands();

  // Defines the commands; modeRule gives each its enabling rule.
  void Define(CommandRegistry& commands, const std::function<CommandRegistry::Rule(int)>& modeRule);

  void OnDistoSetup();
  void OnInstrumentSetup();
  void OnConnectBluetooth();
  void OnVirtualComPort();
  void OnTriggerAtDisto();
  void OnTriggerAtLogger();
  void OnDownloadDisto();
  void OnViewDistoBuffer();

  // The reading buffer pane, once it has been made.
  CBufferView* BufferView() const { return m_bufferView; }

 private:
  // Makes the device anew when the connection type changed since its last set-up, then runs its
  // set-up and saves the settings.
  void SetUpDevice(std::unique_ptr<IDeviceConnnect>& device, int& setUpWith,
                   std::unique_ptr<IDeviceConnnect> (*make)(int));
  // The meters with a memory to download (types 0, 1 and 5) get the Device tab's "View" and
  // "Download" buttons; the others have none.
  void UpdateDistoRibbonButtons();

  CKOVApp& m_app;
  CSplitterFrame& m_frame;
  // The connection type each device's set-up last ran with; -1 before the first run, so that
  // the first set-up makes the device anew.
  int m_distoConnectionType = -1;
  int m_instrumentConnectionType = -1;
  QPointer<CBufferView> m_bufferView;
  std::unique_ptr<DeviceSetupService> m_setupService;
};
