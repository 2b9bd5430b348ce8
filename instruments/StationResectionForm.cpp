/*
 * Computes where the instrument stands from sightings of two known stations and makes that place
 * the document's set-up station. Each side pairs a list choice with a polar reading, and OK is
 * enabled once both sides have been measured. OnOK passes the two sides to IntersectTwoDistances,
 * reports the result, has the user confirm it, then orients the instrument and adds the station.
 * OnInitDialog must run first, as it fills the name list and resets both sides.
 */
#include "instruments/StationResectionForm.h"

#include <memory>
#include <string>

#include "instruments/LeicaProtocols.h"
#include "instruments/StationDialogs.h"
#include "instruments/TotalStation.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

constexpr char kResectionSamePointsMessage[] = "The two points you selected were the same - cannot continue";
constexpr char kResectionInconsistentMessage[] =
    "The measurements do not fit the two stations: no position can be computed.\n"
    "Check the stations chosen and measure them again.";
// The arguments in OnOK must follow this order: the two distances, then a name with X, Y and Z for
// each station, then the mean.
constexpr char kResectionReportFormat[] =
    "Current Distance = %-8.3lf\nCalculated Distance = %-8.3lf\n\nPosition\n\nFrom Station %s:\n"
    "X:%-8.3lf Y:%-8.3lf Z:%-8.3lf\n\nFrom Station %s:\nX:%-8.3lf Y:%-8.3lf Z:%-8.3lf\n\nMean:\n"
    "X:%-8.3lf Y:%-8.3lf Z:%-8.3lf";

}  // namespace

StationResectionForm::StationResectionForm(CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs)
    : m_doc(doc), m_station(station), m_dialogs(dialogs) {}

void StationResectionForm::OnInitDialog() {
  m_bStationsChanged = 0;
  m_stationNames.clear();
  // Names are taken in document order, so a list entry's index is also the station's index.
  for (const CStation* s : m_doc.m_stations) m_stationNames.push_back(s->m_strName);
  m_left = Side{};
  m_right = Side{};
  ShowStation(m_left, 0);
  // With a single station this call changes nothing: the right side keeps index -1 and OnOK
  // refuses it.
  ShowStation(m_right, 1);
  m_bOkEnabled = false;
}

void StationResectionForm::ShowStation(Side& side, int index) {
  // An index outside the list leaves the side's earlier choice and texts standing.
  if (index < 0 || index >= m_doc.m_stations.GetSize()) return;
  const CStation* s = m_doc.m_stations[index];
  side.index = index;
  side.x = FormatC("%-8.3lf", s->m_position.x);
  side.y = FormatC("%-8.3lf", s->m_position.y);
  side.z = FormatC("%-8.3lf", s->m_position.z);
  // The stored height is only a starting value; OnOK reads this text, so what the surveyor types
  // over it counts.
  side.targetHeight = FormatC("%-8.3lf", s->m_dHeight);
}

// A sighting taken earlier stays with its side: the surveyor may correct a wrong list choice
// without measuring again.
void StationResectionForm::OnSelchangeFirstStation(int index) {
  ShowStation(m_left, index);
}
void StationResectionForm::OnSelchangeSecondStation(int index) {
  ShowStation(m_right, index);
}

void StationResectionForm::OnMeasureFirst() {
  Measure(m_left);
}
void StationResectionForm::OnMeasureSecond() {
  Measure(m_right);
}

void StationResectionForm::Measure(Side& side) {
  // Read into temporaries so that a failed read leaves an earlier sighting intact.
  double hz = 0.0;
  double v = 0.0;
  double d = 0.0;
  if (!m_station.ReadInstrumentPolar(hz, v, d)) {
    // Shown only if the station has not already reported the failure, so that the user does not
    // get two boxes for one error.
    if (!m_station.LastFailureShown()) ShowMessage(kInstrumentNotConnectedMessage);
    return;
  }
  side.reading = PolarReading{hz, v, d};
  side.measured = 1;
  m_bOkEnabled = m_left.measured && m_right.measured;
}

bool StationResectionForm::OnOK() {
  const int count = m_doc.m_stations.GetSize();
  // The stations are fetched by index below, so both indexes are checked against the list as it is
  // now, not as it was when the dialog opened.
  if (m_left.index < 0 || m_right.index < 0 || m_left.index >= count || m_right.index >= count) return false;
  if (!m_left.measured || !m_right.measured) return false;
  const CStation& left = *m_doc.m_stations[m_left.index];
  const CStation& right = *m_doc.m_stations[m_right.index];
  // The sight goes to the target on its pole, so the known point is raised by the target height.
  // The intersection takes the instrument height off again, which leaves the mean at ground level:
  // Z 100.000 with a 1.500 target is 101.500, and a level sight with the instrument at 1.600 gives
  // 99.900.
  const CPrecisionPoint p1(left.m_position.x, left.m_position.y,
                           left.m_position.z + CStringToDouble(m_left.targetHeight));
  const CPrecisionPoint p2(right.m_position.x, right.m_position.y,
                           right.m_position.z + CStringToDouble(m_right.targetHeight));
  const double h = CStringToDouble(m_strInstrumentHeight);

  const TwoDistanceResult fix = IntersectTwoDistances(p1, p2, m_left.reading, m_right.reading, h);
  if (fix.failure == ResectionFailure::SamePoints) {
    ShowMessage(kResectionSamePointsMessage);
    m_bStationsChanged = 1;
    return false;
  }
  // This case has two computed positions to show, so it gets a message of its own instead of the
  // general one below.
  if (fix.failure == ResectionFailure::SightsDisagree) {
    ShowMessage(DisagreeingSightsMessage(fix, "Station " + left.m_strName, "Station " + right.m_strName));
    return false;
  }
  // Readings that no triangle fits (a zero calculated distance) would place the station nowhere:
  // refuse before anything is shown or made.
  const BearingResult ro = fix.ok() ? BearingBetween(fix.mean, right.m_position) : BearingResult{};
  // Catches the remaining failures, invalid readings and triangles without a solution, and also a
  // mean that falls on the right station, from which no bearing to it exists.
  if (!fix.ok() || !ro.ok) {
    ShowMessage(kResectionInconsistentMessage);
    return false;
  }

  ShowMessage(FormatC(kResectionReportFormat, fix.knownDistance, fix.calculatedDistance, left.m_strName.c_str(),
                      fix.fromFirst.x, fix.fromFirst.y, fix.fromFirst.z, right.m_strName.c_str(), fix.fromSecond.x,
                      fix.fromSecond.y, fix.fromSecond.z, fix.mean.x, fix.mean.y, fix.mean.z));

  TwoPointStationEntry entry;
  entry.caption = "Resection - Station Setup";
  entry.x = FormatC("%9.3lf", fix.mean.x);
  entry.y = FormatC("%9.3lf", fix.mean.y);
  entry.z = FormatC("%-8.3lf", fix.mean.z);
  entry.instrumentHeight = FormatC("%-8.3lf", h);
  entry.atName = m_doc.m_stations.NextFreeNumber(0);
  entry.roName = right.m_strName;
  // Cancelling here returns before the circle is oriented or the new station is added.
  if (!m_dialogs.TwoPointStation(m_doc, entry)) {
    m_bStationsChanged = 1;
    return false;
  }
  // Z and the instrument height are read back from the box, so a correction typed there is used; X
  // and Y are taken from the computed mean.
  const double stationZ = CStringToDouble(entry.z);
  const double stationHeight = CStringToDouble(entry.instrumentHeight);
  // Keep the name itself: the station list grows below.
  const std::string roName = right.m_strName;

  // The bearing runs from the computed mean to the right station, so the surveyor should still be
  // sighting that one.
  m_station.OrientAfterResection(ro.degrees, roName);
  ShowMessage(std::string(kRoSetAtMessage) + FormatC(" %-8.4lf", DecimalToDms(ro.degrees)));

  // The shown coordinates are rounded; the station keeps the unrounded mean.
  m_doc.m_stations.Add(
      std::make_unique<CStation>(CPrecisionPoint(fix.mean.x, fix.mean.y, stationZ), entry.atName, stationHeight));
  // The set-up is recorded by name, and StationSetupForm finds both stations again through these
  // names.
  m_doc.m_strSetupStation = entry.atName;
  m_doc.m_strReferenceStation = roName;
  // The target stays on the pole as it was on the reference station: the points measured from
  // here on are lowered by its height.
  m_doc.m_dTargetHeight = CStringToDouble(m_right.targetHeight);
  m_doc.SetModifiedFlag();
  m_bStationsChanged = 1;
  return true;
}
