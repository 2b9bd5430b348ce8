#pragma once
// The choice of the Bluetooth device to connect to: the devices in reach, found by an inquiry
// that runs off the user-interface thread, or an address typed by hand.

#include <QDialog>
#include <QThread>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices/BluetoothLink.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Whether the text is a Bluetooth address: six pairs of hexadecimal digits separated by ':'.
bool IsBluetoothAddress(const std::string& text);
// "name (address)", or just the address for a device without a name.
std::string BluetoothEntryText(const devices::BluetoothDevice& device);

class BluetoothDeviceDlg : public QDialog {
  Q_OBJECT

 public:
  enum { IDC_DEVICES = 1001, IDC_ADDRESS = 1002, IDC_SEARCH = 1003, IDC_STATUS = 1004 };
  using DeviceLister = std::function<std::vector<devices::BluetoothDevice>()>;

  // lister runs on a worker thread; the default is the real inquiry.
  explicit BluetoothDeviceDlg(QWidget* parent = nullptr, DeviceLister lister = devices::ListBluetoothDevices);
  // Waits for a running inquiry: the worker never outlives the dialog.
  ~BluetoothDeviceDlg() override;

  // Runs the dialog with the address proposed; starts a search at once. True on OK with the
  // chosen address in m_strAddress.
  bool DoModal();

  // Starts an inquiry unless one is running.
  void Search();
  bool IsSearching() const { return m_pWorker != nullptr; }

  QListWidget* DeviceList() const { return m_pList; }
  QLineEdit* AddressEdit() const { return m_pAddress; }
  QLabel* StatusText() const { return m_pStatus; }
  QPushButton* SearchButton() const { return m_pSearch; }

  std::string m_strAddress;  // in and out

 signals:
  // The inquiry's end (the list is filled by then).
  void searchFinished();

 public slots:
  void accept() override;

 private:
  void ShowDevices(const std::vector<devices::BluetoothDevice>& found);

  DeviceLister m_lister;
  QThread* m_pWorker = nullptr;
  std::vector<devices::BluetoothDevice> m_devices;
  QListWidget* m_pList = nullptr;
  QLineEdit* m_pAddress = nullptr;
  QLabel* m_pStatus = nullptr;
  QPushButton* m_pSearch = nullptr;
};
