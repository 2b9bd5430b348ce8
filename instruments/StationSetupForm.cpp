/*
 * Holds the choice of AT and RO station with their heights, and carries it into the document and
 * the instrument. OnInitDialog must run first: it fills the name list in document order, and
 * stations created later are appended to it. OnSetRo records the chosen pair in the document and
 * orients the instrument on the RO; OnCheckRo then measures the RO from the recorded set-up
 * station and shows the deviation. Heights belong to the stations, so the handlers write them back
 * by name, while selecting a station loads its stored height into the field.
 */
#include "instruments/StationSetupForm.h"

#include "instruments/StationDialogs.h"
#include "instruments/SurveyMath.h"
#include "instruments/TotalStation.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

constexpr char kNewFwdStationText[] = "&New Fwd Station";

// Gives null for an unknown name, and callers must test for it. The station stays owned by the
// document's list.
CStation* StationNamed(const CKOVDoc& doc, const std::string& name) {
  const int index = doc.m_stations.FindByName(name);
  return index < 0 ? nullptr : doc.m_stations.GetAt(index);
}

}  // namespace

StationSetupForm::StationSetupForm(CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs)
    : m_doc(doc), m_station(station), m_dialogs(dialogs) {}

std::string StationSetupForm::ListName(int index) const {
  if (index < 0 || index >= static_cast<int>(m_stationNames.size())) return {};
  return m_stationNames[static_cast<std::size_t>(index)];
}

// The AT station takes the instrument height and the RO station the target height. If both names
// mean the same station, the second write wins: with 1.5 and 1.7 it ends up at 1.7.
void StationSetupForm::StoreHeights(const std::string& atName, const std::string& roName) {
  if (CStation* at = StationNamed(m_doc, atName)) at->m_dHeight = m_dInstrumentHeight;
  if (CStation* ro = StationNamed(m_doc, roName)) ro->m_dHeight = m_dTargetHeight;
}

void StationSetupForm::ShowAtStation() {
  // With nothing selected the fields keep what they last showed.
  if (m_nATIndex < 0 || m_nATIndex >= m_doc.m_stations.GetSize()) return;
  const CStation* at = m_doc.m_stations.GetAt(m_nATIndex);
  m_strATX = FormatC("%-8.3lf", at->m_position.x);
  m_strATY = FormatC("%-8.3lf", at->m_position.y);
  m_strATZ = FormatC("%-8.3lf", at->m_position.z);
  // Overwrites the field, so a typed height has to be stored before another station is shown.
  m_dInstrumentHeight = at->m_dHeight;
}

void StationSetupForm::ShowRoStation() {
  if (m_nROIndex < 0 || m_nROIndex >= m_doc.m_stations.GetSize()) return;
  const CStation* ro = m_doc.m_stations.GetAt(m_nROIndex);
  m_strROX = FormatC("%-8.3lf", ro->m_position.x);
  m_strROY = FormatC("%-8.3lf", ro->m_position.y);
  m_strROZ = FormatC("%-8.3lf", ro->m_position.z);
  m_dTargetHeight = ro->m_dHeight;
}

// Valid only straight after a station was appended to the document; called at another time it
// would list the last one twice and break the match between entry and station.
void StationSetupForm::AddLastStationToLists() {
  if (m_doc.m_stations.IsEmpty()) return;
  m_stationNames.push_back(m_doc.m_stations.GetLast()->m_strName);
}

void StationSetupForm::OnInitDialog() {
  const int count = m_doc.m_stations.GetSize();
  // The buttons lead the user through the first two stations: with none, only the plain button can
  // create one; with one, only the RO button can; from two on, the RO can be set and checked.
  if (count >= 2) {
    m_bNewStationRoVisible = false;
    m_strNewStationText = kNewFwdStationText;
    m_bSetRoEnabled = true;
    m_bCheckRoEnabled = true;
  } else if (count == 0) {
    m_bNewStationRoEnabled = false;
  } else {
    m_bNewStationEnabled = false;
  }

  m_bStationsChanged = 0;
  m_stationNames.clear();
  for (const CStation* station : m_doc.m_stations) m_stationNames.push_back(station->m_strName);

  m_nATIndex = -1;
  m_nROIndex = -1;
  if (count >= 1) {
    const int at = m_doc.m_stations.FindByName(m_doc.m_strSetupStation);
    // A recorded name that is no longer in the list falls back to the first station for the AT,
    // and to the AT's own entry for the RO. With stations A, B, C, set-up B and an unknown RO,
    // both indexes become 1, and OnSetRo refuses until the user picks another RO.
    m_nATIndex = at < 0 ? 0 : at;
    const int ro = m_doc.m_stations.FindByName(m_doc.m_strReferenceStation);
    m_nROIndex = ro < 0 ? m_nATIndex : ro;
    ShowAtStation();
    ShowRoStation();
  }
}

void StationSetupForm::OnSelchangeAtStation() {
  ShowAtStation();
}

void StationSetupForm::OnSelchangeRoStation() {
  ShowRoStation();
}

void StationSetupForm::OnKillfocusInstHeight() {
  // The height goes to the station selected at this moment, so this has to run before the index
  // moves to another entry.
  if (CStation* at = StationNamed(m_doc, ListName(m_nATIndex))) at->m_dHeight = m_dInstrumentHeight;
}

void StationSetupForm::OnKillfocusTargetHeight() {
  if (CStation* ro = StationNamed(m_doc, ListName(m_nROIndex))) ro->m_dHeight = m_dTargetHeight;
}

void StationSetupForm::OnOK() {
  StoreHeights(ListName(m_nATIndex), ListName(m_nROIndex));
}

void StationSetupForm::OnNewStation() {
  StoreHeights(m_doc.m_strSetupStation, m_doc.m_strReferenceStation);
  if (m_dialogs.NewStation(m_doc, "New Station")) {
    AddLastStationToLists();
    // The very first station becomes the set-up station without being chosen.
    if (m_doc.m_stations.GetSize() == 1) m_doc.m_strSetupStation = m_doc.m_stations.GetAt(0)->m_strName;
    m_bStationsChanged = 1;
  }
  const int count = m_doc.m_stations.GetSize();
  // A lone station fills both lists, and the plain button is switched off so that the next station
  // is made through OnNewStationRo.
  if (count == 1) {
    m_nATIndex = 0;
    m_nROIndex = 0;
    ShowAtStation();
    ShowRoStation();
    m_bNewStationEnabled = false;
  }
  if (count >= 1) m_bNewStationRoEnabled = true;
}

void StationSetupForm::OnNewStationRo() {
  if (!m_dialogs.NewStation(m_doc, "New Station (Ro)")) return;
  // Stored while the old RO is still selected, because ShowRoStation below replaces the target
  // height with the new station's.
  StoreHeights(ListName(m_nATIndex), ListName(m_nROIndex));
  AddLastStationToLists();
  m_nROIndex = static_cast<int>(m_stationNames.size()) - 1;
  ShowRoStation();
  // The new station is oriented on at once. The buttons below change whatever comes of it, since
  // the station now exists.
  OnSetRo();

  m_bNewStationEnabled = true;
  m_strNewStationText = kNewFwdStationText;
  m_bNewStationRoVisible = false;
  m_bSetRoEnabled = true;
  m_bCheckRoEnabled = true;
  m_bStationsChanged = 1;
}

void StationSetupForm::OnSetRo() {
  // Also true when nothing is selected in either list, as both indexes are then -1.
  if (m_nATIndex == m_nROIndex) {
    ShowMessage(kSameStationsMessage);
    return;
  }
  if (m_doc.m_stations.GetSize() < 2) return;

  const std::string roName = ListName(m_nROIndex);
  // The pair is recorded before the instrument is asked, so it stays in the document even if
  // setting the angle fails.
  m_doc.m_strSetupStation = ListName(m_nATIndex);
  m_doc.m_strReferenceStation = roName;
  StoreHeights(m_doc.m_strSetupStation, m_doc.m_strReferenceStation);

  const std::string prompt = kAimAtStationMessage + roName + kPressOkToMeasureMessage;
  double angle = -1.0;
  if (!m_station.SetHorizontalAngle(prompt, angle)) return;
  m_bStationsChanged = 1;

  if (m_station.InstrumentType() != kS6InstrumentType) {
    ShowMessage(kRoSetAtMessage + FormatC(" %-8.4lf", DecimalToDms(angle)));
    return;
  }
  // The surveyor turns the S6's circle by hand; it is read back until it is on the bearing.
  m_station.HandSetS6(angle, kAimAtStationMessage + roName + "\n");
}

void StationSetupForm::OnCheckRo() {
  if (m_nATIndex == m_nROIndex) {
    ShowMessage(kSameStationsMessage);
    return;
  }
  // The measurement starts from the recorded set-up station; the AT selection in the list only
  // serves the comparison above.
  const CStation* at = StationNamed(m_doc, m_doc.m_strSetupStation);
  if (at == nullptr) {
    ShowMessage(kNoSetupStationMessage);
    return;
  }
  const CStation* ro = StationNamed(m_doc, ListName(m_nROIndex));
  if (ro == nullptr) {
    ShowMessage(kNoRoStationMessage);
    return;
  }
  // Must come before the instrument point is built, which reads the AT station's stored height.
  StoreHeights(m_doc.m_strSetupStation, ro->m_strName);
  m_doc.m_dTargetHeight = m_dTargetHeight;

  PlanOffsetResult offset;
  if (!m_station.MeasurePoint(offset.dx, offset.dy, offset.dz, 0)) return;
  // MeasurePoint fills only the three offsets, so the flag is set by hand once it has succeeded.
  offset.ok = true;
  // The offsets count from the instrument's axis, which stands its height above the station mark.
  const CPrecisionPoint instrument(at->m_position.x, at->m_position.y, at->m_position.z + at->m_dHeight);
  const OrientationCheck check = CheckOrientation(instrument, offset, ro->m_position);
  // Errors are known minus measured: an RO at X 100.000 measured at 100.020 shows -0.020. A
  // positive distance error means that the measured point lies nearer than the known one.
  ShowMessage("Error\nX " + FormatC("%-8.3lf", check.errorX) + "\nY " + FormatC("%-8.3lf", check.errorY) + "\nZ " +
              FormatC("%-8.3lf", check.errorZ) + "\nDistance error =" + FormatC("%-5.3lf", check.distanceError));
}
