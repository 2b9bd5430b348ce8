#pragma once
// "Disto Comms": the laser meter's serial port and type.

#include <QDialog>
#include <string>
#include <vector>

#include "instruments/dialogs/PortEntries.h"

class QComboBox;
class QCheckBox;

// Fills a port combo box with the entries and selects the stored port's entry; the box is
// editable, so that a device path can be typed.
void FillPortCombo(QComboBox* combo, const std::vector<PortEntry>& entries, int selected);

class CDistoDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 202;
  enum { IDC_SERIAL_PORT = 1012, IDC_DISTO_TYPE = 1013, IDC_ASSUME_CARRIER = 1014 };

  explicit CDistoDlg(QWidget* parent = nullptr, PortLister ports = DefaultPortLister());

  // Lists the ports, selects the stored port and type, and runs the dialog; true on OK with the
  // choice in the members.
  bool DoModal();
  // The set-up done on opening (DoModal calls it; tests call it to look at the lists).
  void OnInitDialog();

  QComboBox* PortCombo() const { return m_pPort; }
  QComboBox* TypeCombo() const { return m_pType; }
  const std::vector<PortEntry>& Entries() const { return m_entries; }

  int m_nPort = 1;            // in and out
  std::string m_strPortPath;  // in and out; empty when the number names the port
  int m_nDistoType = -1;      // in and out
  int m_nPortIndex = -1;      // the selected entry
  // A port whose adapter has no carrier-detect line (or a pseudo-terminal) counts as connected.
  int m_bAssumeCarrier = 0;  // in and out

 public slots:
  void accept() override;

 private:
  PortLister m_lister;
  std::vector<PortEntry> m_entries;
  QComboBox* m_pPort = nullptr;
  QComboBox* m_pType = nullptr;
  QCheckBox* m_pAssumeCarrier = nullptr;
};
