/*
 * Runs one modal dialog for each device choice. The caller's values are copied into the dialog
 * before DoModal and copied back only when it returns true, so a cancelled dialog leaves them
 * untouched.
 */
#include "instruments/dialogs/QtDeviceSetupService.h"

#include <QApplication>

#include "instruments/dialogs/BluetoothDeviceDlg.h"
#include "instruments/dialogs/DistoDlg.h"
#include "instruments/dialogs/InstrumentSetupDlg.h"

QtDeviceSetupService::QtDeviceSetupService(QWidget* owner, PortLister ports)
    : m_owner(owner), m_ports(std::move(ports)) {}

// m_owner is a QPointer and turns null when its widget is destroyed, so a dialog never gets a
// dangling parent. The active window may itself be null; the dialog then opens without a parent.
QWidget* QtDeviceSetupService::Owner() const {
  return m_owner != nullptr ? m_owner.data() : QApplication::activeWindow();
}

bool QtDeviceSetupService::ChooseDisto(DistoChoice& choice) {
  CDistoDlg dialog(Owner(), m_ports);
  dialog.m_nPort = choice.port;
  dialog.m_strPortPath = choice.portPath;
  dialog.m_nDistoType = choice.type;
  dialog.m_bAssumeCarrier = choice.assumeCarrier;
  if (!dialog.DoModal()) return false;
  choice.assumeCarrier = dialog.m_bAssumeCarrier;
  choice.port = dialog.m_nPort;
  choice.portPath = dialog.m_strPortPath;
  choice.type = dialog.m_nDistoType;
  return true;
}

bool QtDeviceSetupService::ChooseInstrument(InstrumentChoice& choice, bool comObjectLayout) {
  CInstrumentSetupDlg dialog(Owner(), m_ports);
  dialog.SetChoice(choice, comObjectLayout);
  if (!dialog.DoModal()) return false;
  dialog.GetChoice(choice);
  return true;
}

bool QtDeviceSetupService::ChooseBluetoothDevice(std::string& address) {
  BluetoothDeviceDlg dialog(Owner());
  dialog.m_strAddress = address;
  if (!dialog.DoModal()) return false;
  address = dialog.m_strAddress;
  return true;
}
