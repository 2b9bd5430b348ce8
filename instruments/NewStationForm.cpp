/*
 * Fixes a new station from the current set-up, by one shot or by averaged rounds on both faces,
 * and appends it to the document. OnInitDialog sets the reference bearing that orients the rounds.
 * OnBeginTraverse leaves one round in the pending fields; OnAddRound averages it with the accepted
 * ones and rewrites the coordinate texts, while OnDiscardRound passes over it. OnSetStation builds
 * the station from those texts. The handlers do not test the enable flags themselves, so the
 * caller must keep to them.
 */
#include "instruments/NewStationForm.h"

#include <memory>

#include "instruments/StationDialogs.h"
#include "instruments/TotalStation.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

std::string AngleText(double radians) {
  return FormatC("%-8.4lf", DecimalToDms(radians * kRadiansToDegrees));
}

const CStation* StationNamed(const CKOVDoc& doc, const std::string& name) {
  const int index = doc.m_stations.FindByName(name);
  return index < 0 ? nullptr : doc.m_stations.GetAt(index);
}

// The station's mark raised by its instrument or target height.
CPrecisionPoint Raised(const CStation& station) {
  return CPrecisionPoint(station.m_position.x, station.m_position.y, station.m_position.z + station.m_dHeight);
}

}  // namespace

NewStationForm::NewStationForm(CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs, std::string caption)
    : m_strCaption(std::move(caption)), m_doc(doc), m_station(station), m_dialogs(dialogs) {}

void NewStationForm::OnInitDialog() {
  m_strName = m_doc.m_stations.NextFreeNumber(0);
  m_nReadings = 0;
  const int count = m_doc.m_stations.GetSize();
  if (count == 0) {
    m_bSingleMeasureEnabled = false;
    m_strHeightLabel = "&Instrument Height";
  } else {
    m_bSingleMeasureEnabled = true;
  }
  // A traverse needs two stations: one to stand on and one to sight as RO.
  if (count >= 2) m_bBeginTraverseEnabled = true;

  const CStation* at = StationNamed(m_doc, m_doc.m_strSetupStation);
  const CStation* ro = StationNamed(m_doc, m_doc.m_strReferenceStation);
  if (count >= 1 && at != nullptr && ro != nullptr) {
    m_strStnRo = ro->m_strName;
    m_strStnNew = m_strName;
    // The bearing runs between the raised points, not the marks; when none can be computed, 0 goes
    // into the averaging instead.
    const BearingResult bearing = BearingBetween(Raised(*at), Raised(*ro));
    m_dReferenceBearing = bearing.ok ? bearing.radians : 0.0;
  }
}

// Asks again until the name is free; a cancelled prompt puts the next free number in its place.
void NewStationForm::OnSetfocusName() {
  std::string name = m_strName;
  for (;;) {
    if (!m_dialogs.AskStationName(name)) {
      m_strName = m_doc.m_stations.NextFreeNumber(0);
      return;
    }
    if (m_doc.m_stations.FindByName(name) < 0) {
      m_strName = name;
      m_strStnNew = name;
      return;
    }
    ShowMessage(kStationNameUsedMessage);
  }
}

void NewStationForm::OnSingleMeasure() {
  const CStation* at = StationNamed(m_doc, m_doc.m_strSetupStation);
  if (at == nullptr) return;
  m_doc.m_dTargetHeight = CStringToDouble(m_strHeight);
  double dx = 0.0;
  double dy = 0.0;
  double dz = 0.0;
  if (!m_station.MeasurePoint(dx, dy, dz, 0)) return;
  // The measured offsets count from the raised set-up point: with the mark at z 100, a height of
  // 1.5 and dz 0.25, the new z reads 101.75000.
  const CPrecisionPoint from = Raised(*at);
  m_strX = FormatC("%-10.5lf", from.x + dx);
  m_strY = FormatC("%-10.5lf", from.y + dy);
  m_strZ = FormatC("%-10.5lf", from.z + dz);
}

void NewStationForm::OnBeginTraverse() {
  double roLeft = 0.0;
  double newLeft = 0.0;
  double newRight = 0.0;
  double roRight = 0.0;
  // Takes the vertical angle of both RO sights, which goes unused because the RO gives only
  // direction.
  double v = 0.0;

  ShowMessage(kSightRoMessage);
  if (!m_station.ReadInstrumentAngles(roLeft, v)) return;
  m_strFaceLeftRo = AngleText(roLeft);

  ShowMessage(kSightNewMessage);
  if (!m_station.ReadInstrumentPolar(newLeft, m_dFaceLeftVertical, m_dFaceLeftDistance)) return;
  m_strFaceLeftNew = AngleText(newLeft);

  ShowMessage(kTransitMessage);
  if (!m_station.ReadInstrumentPolar(newRight, m_dFaceRightVertical, m_dFaceRightDistance)) return;
  m_strFaceRightNew = AngleText(newRight);
  m_strMeanSd = FormatC("%-9.3lf", (m_dFaceLeftDistance + m_dFaceRightDistance) / 2.0);

  ShowMessage(kSightRoMessage);
  if (!m_station.ReadInstrumentAngles(roRight, v)) return;
  m_strFaceRightRo = AngleText(roRight);

  // Each face is reduced against the RO reading taken on that same face, so both faces need their
  // own RO sight.
  m_dFaceLeftAngle = AngleBetweenReadings(roLeft, newLeft);
  m_dFaceRightAngle = AngleBetweenReadings(roRight, newRight);
  m_strAngleFaceLeft = AngleText(m_dFaceLeftAngle);
  m_strAngleFaceRight = AngleText(m_dFaceRightAngle);

  // Another traverse would overwrite the pending round, so it has to be added or discarded first.
  m_bAddEnabled = true;
  m_bDiscardEnabled = true;
  m_bBeginTraverseEnabled = false;
  m_bSetStationEnabled = false;
}

void NewStationForm::OnAddRound() {
  // The round is tried on a copy, so a refused one leaves the accepted rounds as they were.
  TraverseRounds rounds = m_rounds;
  rounds.leftAngles.push_back(m_dFaceLeftAngle);
  rounds.leftVerticals.push_back(m_dFaceLeftVertical);
  rounds.rightAngles.push_back(m_dFaceRightAngle);
  rounds.rightVerticals.push_back(m_dFaceRightVertical);
  // Both faces share one distance list: after three rounds it holds six distances, against three
  // angles per face.
  rounds.distances.push_back(m_dFaceLeftDistance);
  rounds.distances.push_back(m_dFaceRightDistance);

  const double targetHeight = CStringToDouble(m_strHeight);
  const TraverseResult result =
      AverageTraverseRounds(rounds, m_dReferenceBearing, m_station.InstrumentOffset(), targetHeight);
  if (!result.ok) {
    ShowMessage(kObservationUnusableMessage);
    return;
  }
  m_rounds = std::move(rounds);
  m_strMeanSd = FormatC("%-9.3lf", result.meanDistance);
  m_doc.m_dTargetHeight = targetHeight;

  const CStation* at = StationNamed(m_doc, m_doc.m_strSetupStation);
  if (at == nullptr) return;
  // Height difference from the set-up mark, not from the instrument: height 1.5 and dz -0.2 show
  // 1.300.
  m_strZDiff = FormatC("%-8.3lf", at->m_dHeight + result.offset.dz);
  const CPrecisionPoint from = Raised(*at);
  m_strX = FormatC("%-10.5lf", from.x + result.offset.dx);
  m_strY = FormatC("%-10.5lf", from.y + result.offset.dy);
  m_strZ = FormatC("%-10.5lf", from.z + result.offset.dz);

  ++m_nReadings;
  m_bAddEnabled = false;
  m_bDiscardEnabled = false;
  m_bBeginTraverseEnabled = true;
  m_bSetStationEnabled = true;
}

void NewStationForm::OnDiscardRound() {
  m_bAddEnabled = false;
  m_bDiscardEnabled = false;
  m_bBeginTraverseEnabled = true;
  m_bSetStationEnabled = true;
}

void NewStationForm::OnSetStation() {
  const CPrecisionPoint position(CStringToDouble(m_strX), CStringToDouble(m_strY), CStringToDouble(m_strZ));
  m_doc.m_stations.Add(std::make_unique<CStation>(position, m_strName, CStringToDouble(m_strHeight)));
  m_doc.SetModifiedFlag();
  // Rounds kept past this point would be averaged into the next station observed with this form.
  Clear();
}

void NewStationForm::OnCancel() {
  Clear();
}

void NewStationForm::Clear() {
  m_rounds = TraverseRounds{};
}
