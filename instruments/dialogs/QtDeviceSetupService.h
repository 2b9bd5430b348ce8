#pragma once
// The device set-up choices through the real dialogs; the application installs it with
// SetDeviceSetupService.

#include <QPointer>
#include <QWidget>

#include "instruments/DeviceConnect.h"
#include "instruments/dialogs/PortEntries.h"

class QtDeviceSetupService : public DeviceSetupService {
 public:
  // The dialogs open over the owner (the main window; null: the active window).
  explicit QtDeviceSetupService(QWidget* owner = nullptr, PortLister ports = DefaultPortLister());

  bool ChooseDisto(DistoChoice& choice) override;
  bool ChooseInstrument(InstrumentChoice& choice, bool comObjectLayout) override;
  bool ChooseBluetoothDevice(std::string& address) override;

 private:
  QWidget* Owner() const;

  QPointer<QWidget> m_owner;
  PortLister m_ports;
};
