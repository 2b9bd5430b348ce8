/*
 * Forwards each station box to the Run function of its dialog and returns that function's result
 * unchanged. Dialogs that can open further boxes also get this object as their StationDialogs, so
 * nested boxes take the same route and the same parent.
 */
#include "instruments/dialogs/QtStationDialogs.h"

#include "instruments/dialogs/ModifyStationDlg.h"
#include "instruments/dialogs/NewStationDlg.h"
#include "instruments/dialogs/StationNameDlg.h"
#include "instruments/dialogs/StationResectionDlg.h"
#include "instruments/dialogs/StationSetupDlg.h"
#include "instruments/dialogs/TpsManualInputDlg.h"
#include "instruments/dialogs/TpsOptionsDlg.h"
#include "instruments/dialogs/TwoPointStationDlg.h"

// The station is kept by reference and must outlive this object. The parent may go earlier: its
// QPointer then turns null.
QtStationDialogs::QtStationDialogs(QWidget* parent, TotalStation& station, std::function<int()> meterType)
    : m_parent(parent), m_station(station), m_meterType(std::move(meterType)) {}

bool QtStationDialogs::EnterManualReading(ManualReading& reading) {
  return RunTpsManualInputDlg(m_parent, reading);
}

bool QtStationDialogs::AskStationName(std::string& name) {
  return RunStationNameDlg(m_parent, name);
}

// MeterType() is asked at each call, so a meter changed between two boxes takes effect in the next
// one.
bool QtStationDialogs::NewStation(CKOVDoc& doc, const std::string& caption) {
  return RunNewStationDlg(m_parent, doc, m_station, *this, caption, MeterType());
}

bool QtStationDialogs::TwoPointStation(CKOVDoc& doc, TwoPointStationEntry& entry) {
  return RunTwoPointStationDlg(m_parent, doc, *this, entry, MeterType());
}

bool QtStationDialogs::StationSetup(CKOVDoc& doc) {
  return RunStationSetupDlg(m_parent, doc, m_station, *this, MeterType());
}

bool QtStationDialogs::StationResection(CKOVDoc& doc) {
  return RunStationResectionDlg(m_parent, doc, m_station, *this, MeterType());
}

bool QtStationDialogs::ModifyStation(CKOVDoc& doc) {
  return RunModifyStationDlg(m_parent, doc, MeterType());
}

bool QtStationDialogs::TpsOptions(int& choice) {
  return RunTpsOptionsDlg(m_parent, choice);
}
