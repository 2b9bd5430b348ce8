/*
 * Lets the user pick or type a Bluetooth address while a worker thread looks for devices. DoModal
 * puts the proposed address in the field, starts the search and runs the dialog; the result comes
 * back to the user-interface thread, which fills the list. Selecting a row only copies its address
 * into the edit field, and accept reads that field alone, so listed and typed addresses pass the
 * same check.
 */
#include "instruments/dialogs/BluetoothDeviceDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cctype>
#include <memory>

#include "platform/core/Prompt.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"

bool IsBluetoothAddress(const std::string& text) {
  if (text.size() != 17) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool separator = i % 3 == 2;
    if (separator ? text[i] != ':' : std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  return true;
}

std::string BluetoothEntryText(const devices::BluetoothDevice& device) {
  if (device.name.empty()) return device.address;
  return device.name + " (" + device.address + ")";
}

BluetoothDeviceDlg::BluetoothDeviceDlg(QWidget* parent, DeviceLister lister)
    : QDialog(parent), m_lister(std::move(lister)) {
  setWindowTitle("Bluetooth Device");
  auto* label = new QLabel("Devices in reach", this);
  m_pList = new QListWidget(this);
  SetControlId(m_pList, IDC_DEVICES);
  m_pStatus = new QLabel(this);
  SetControlId(m_pStatus, IDC_STATUS);
  auto* addressLabel = new QLabel("Address", this);
  m_pAddress = new QLineEdit(this);
  m_pAddress->setPlaceholderText("00:11:22:33:44:55");
  SetControlId(m_pAddress, IDC_ADDRESS);
  m_pSearch = new QPushButton("&Search", this);
  m_pSearch->setAutoDefault(false);
  SetControlId(m_pSearch, IDC_SEARCH);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &BluetoothDeviceDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &BluetoothDeviceDlg::reject);
  connect(m_pSearch, &QPushButton::clicked, this, [this] { Search(); });
  connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < static_cast<int>(m_devices.size()))
      m_pAddress->setText(FromProgram(m_devices[static_cast<std::size_t>(row)].address));
  });
  connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(m_pList);
  layout->addWidget(m_pStatus);
  layout->addWidget(addressLabel);
  layout->addWidget(m_pAddress);
  layout->addWidget(m_pSearch);
  layout->addWidget(buttons);
}

BluetoothDeviceDlg::~BluetoothDeviceDlg() {
  if (m_pWorker != nullptr) {
    m_pWorker->wait();
    delete m_pWorker;
  }
}

void BluetoothDeviceDlg::Search() {
  if (m_pWorker != nullptr || !m_lister) return;
  m_pStatus->setText("Searching for Bluetooth devices...");
  m_pSearch->setEnabled(false);
  // The result travels by value to the user-interface thread; the worker touches no widget.
  auto found = std::make_shared<std::vector<devices::BluetoothDevice>>();
  DeviceLister lister = m_lister;
  m_pWorker = QThread::create([found, lister] { *found = lister(); });
  connect(m_pWorker, &QThread::finished, this, [this, found] {
    m_pWorker->wait();
    m_pWorker->deleteLater();
    m_pWorker = nullptr;
    m_pSearch->setEnabled(true);
    ShowDevices(*found);
    emit searchFinished();
  });
  m_pWorker->start();
}

void BluetoothDeviceDlg::ShowDevices(const std::vector<devices::BluetoothDevice>& found) {
  m_devices = found;
  m_pList->clear();
  for (const devices::BluetoothDevice& device : m_devices) m_pList->addItem(FromProgram(BluetoothEntryText(device)));
  m_pStatus->setText(m_devices.empty() ? "No Bluetooth devices found." : QString());
  // The proposed address stays selected when the device is in reach.
  for (std::size_t i = 0; i < m_devices.size(); ++i)
    if (m_devices[i].address == ToProgram(m_pAddress->text())) m_pList->setCurrentRow(static_cast<int>(i));
}

bool BluetoothDeviceDlg::DoModal() {
  m_pAddress->setText(FromProgram(m_strAddress));
  Search();
  return exec() == QDialog::Accepted;
}

void BluetoothDeviceDlg::accept() {
  const std::string address = ToProgram(m_pAddress->text().trimmed().toUpper());
  if (!IsBluetoothAddress(address)) {
    ShowMessage("Choose a Bluetooth device from the list or type its address, such as 00:11:22:33:44:55.");
    m_pAddress->setFocus(Qt::OtherFocusReason);
    return;
  }
  m_strAddress = address;
  QDialog::accept();
}
