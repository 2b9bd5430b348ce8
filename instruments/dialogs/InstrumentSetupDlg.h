#pragma once
// "Total Station Comms": the total station's type and, for a serial connection, its port and line
// settings. The Bluetooth serial-link kind shows only the type.

#include <QDialog>
#include <string>
#include <vector>

#include "instruments/dialogs/PortEntries.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct InstrumentChoice;

// The names of the total-station types, as the protocol table knows them (in this order; the
// dialog shows them sorted).
const std::vector<std::string>& InstrumentTypeNames();

// The index of the first of the texts that begins with the prefix, ignoring case; -1 when none.
int FindPrefixIgnoringCase(const std::vector<std::string>& texts, const std::string& prefix);

class CInstrumentSetupDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 141;
  enum {
    IDC_OFFSET = 1005,
    IDC_INSTRUMENT = 1009,
    IDC_BAUD_RATE = 1010,
    IDC_PARITY = 1011,
    IDC_SERIAL_PORT = 1012,
    IDC_DATA_BITS = 1013,
    IDC_BLUETOOTH = 1235,
  };
  // The port every list offers in addition to the machine's, for serial-port emulators.
  static constexpr int kEmulatorPort = 70;

  explicit CInstrumentSetupDlg(QWidget* parent = nullptr, PortLister ports = DefaultPortLister());

  // Takes the device's values (the port index from its number); comObjectLayout shows only the
  // type.
  void SetChoice(const InstrumentChoice& choice, bool comObjectLayout);
  // The values chosen, back into the choice (offset passed through).
  void GetChoice(InstrumentChoice& choice) const;

  bool DoModal();
  void OnInitDialog();

  QComboBox* TypeCombo() const { return m_pType; }
  QComboBox* PortCombo() const { return m_pPort; }
  const std::vector<PortEntry>& Entries() const { return m_entries; }

  int m_nPort = 1;  // in (to select) and out
  std::string m_strPortPath;
  std::string m_strBaudRate;
  std::string m_strInstrumentType;
  std::string m_strParity;
  double m_dOffset = 0.0;  // passes through unchanged
  int m_nPortIndex = -1;
  int m_nDataBits = -1;  // index: 0 for 7, 1 for 8
  int m_bBluetooth = 0;
  int m_nLayout = 1;  // 0 serial layout, 1 Bluetooth serial-link layout

 public slots:
  void accept() override;

 private:
  PortLister m_lister;
  std::vector<PortEntry> m_entries;
  QComboBox* m_pBaud = nullptr;
  QComboBox* m_pType = nullptr;
  QComboBox* m_pParity = nullptr;
  QComboBox* m_pPort = nullptr;
  QComboBox* m_pDataBits = nullptr;
  QCheckBox* m_pBluetooth = nullptr;
  QLineEdit* m_pOffset = nullptr;
  std::vector<QWidget*> m_serialOnly;  // shown only in the serial layout
};
