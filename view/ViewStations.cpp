// The total station in the view: the measure-point service's entry points, measuring on a wall's
// vertical plane, positioning the instrument from two vertices of captured rooms, and the station
// commands (set-up, resection, editing, options, control points, the control-station files).

#include <QKeySequence>
#include <cmath>

#include "instruments/LeicaProtocols.h"
#include "instruments/StationDialogs.h"
#include "instruments/StationFiles.h"
#include "instruments/SurveyMath.h"
#include "instruments/TotalStation.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/CommandRegistry.h"
#include "platform/gui/Messages.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"
#include "view/ViewShell.h"

namespace {

// Turns instrument readings into plan coordinates, points on wall planes and new stations in the
// document. The thin methods at the top fetch the shell's instrument and pass the call on;
// MeasureFromSetupStation and MeasureOnPlane build on them. The two positioning commands only put
// the view into a mode and a step. TwoPointResection then takes the keys, keeps the two vertices
// in m_capture.toolPoint1 and toolPoint2, and hands them to ResectFromTwoVertices, which measures,
// computes and adds two stations. The set-up station is kept in the document by name, so it is
// looked up again wherever its position is needed.
constexpr char kNoRoomForResection[] =
    "You need to place the cursor in the region that contains the vertex you want to position from";
constexpr char kSamePoints[] = "The two points you selected were the same - cannot continue";
constexpr char kAimFirstVertex[] = "Aim the instrument at the first vertex and press OK to measure";
constexpr char kAimSecondVertex[] = "Aim the instrument at the second vertex and press OK to measure";
constexpr char kNoSelectedPlane[] = "There is no selected plane";
constexpr char kNotPointingAtPlane[] = "The instrument is not pointing at the plane";
constexpr char kNoStationsToEdit[] = "No stations to edit";
constexpr char kTwoStationsNeeded[] = "At least 2 Stations are required to perform that operation";
constexpr char kNoActiveControlPoint[] = "There is currently no active control point, defaulting to origin.";
constexpr char kSelectFirstVertex[] = "Select the first vertex to position from \r\nPress Enter when correct";
constexpr char kMoveToSecondRoom[] =
    "Place the cursor in the room containing\r\nthe second vertex\r\nand press <ENTER>";
constexpr char kInconsistentResection[] =
    "The two measurements do not agree with the two vertices: no position can be worked out.\n"
    "Check the vertices and measure again.";
constexpr char kBadSight[] = "The instrument's angles give no point on the plane: measure again.";

// The mark for a point that is not there. MeasureOnPlane tests for it, so a missing plane line can
// be passed on as two such points.
CPrecisionPoint Unset() {
  return CPrecisionPoint(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
}

}  // namespace

// --- The measure-point service ---------------------------------------------------------------

int CKOVView::MeasurePoint(double& x, double& y, double& z, int addStation) {
  TotalStation* station = Shell().Instrument();
  if (station == nullptr) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return 0;
  }
  // The station's answer is reduced to 1 or 0; the polar and angle readings below hand back the
  // station's own value instead.
  return station->MeasurePoint(x, y, z, addStation) ? 1 : 0;
}

// Callers take zero as failure, which is also the answer when no instrument is connected, so they
// need no second check or message for that case.
int CKOVView::ReadInstrumentPolar(double& hz, double& v, double& d) {
  TotalStation* station = Shell().Instrument();
  if (station == nullptr) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return 0;
  }
  return station->ReadInstrumentPolar(hz, v, d);
}

int CKOVView::ReadInstrumentAngles(double& hz, double& v) {
  TotalStation* station = Shell().Instrument();
  if (station == nullptr) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return 0;
  }
  return station->ReadInstrumentAngles(hz, v);
}

// Without an instrument this does nothing and shows no message, unlike the measuring calls.
void CKOVView::OnTurnOn3DDisto() {
  if (TotalStation* station = Shell().Instrument()) station->TurnOn3DDisto();
}

int CKOVView::PointInstrumentAt(double horizontal, double vertical) {
  TotalStation* station = Shell().Instrument();
  if (station == nullptr) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return 0;
  }
  return station->PointAt(horizontal, vertical);
}

// No instrument counts as switched off, and asking shows no message.
bool CKOVView::DistoSwitchedOn() {
  TotalStation* station = Shell().Instrument();
  return station != nullptr && station->DistoFlag() != 0;
}

// Shifts a measured point by the set-up station's position. A reading of (2, 3, 0.5) from a
// station at (10, 20, 1) with height 1.5 gives (12, 23, 3.0) with the instrument height and (12,
// 23, 1.5) without it.
bool CKOVView::MeasureFromSetupStation(CPrecisionPoint& point, bool withInstrumentHeight) {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  // The caller's point is written only after a successful measurement, so on failure it keeps its
  // old value.
  if (m_pDoc == nullptr || !MeasurePoint(x, y, z, 0)) return false;
  point = CPrecisionPoint(x, y, z);
  const int at = m_pDoc->m_stations.FindByName(m_pDoc->m_strSetupStation);
  // When no station has the set-up name, the reading is returned unshifted and still counts as a
  // success.
  if (at >= 0) {
    const CStation& station = *m_pDoc->m_stations.GetAt(at);
    point.x += station.m_position.x;
    point.y += station.m_position.y;
    point.z += station.m_position.z + (withInstrumentHeight ? station.m_dHeight : 0.0);
  }
  return true;
}

bool CKOVView::MeasureControlPoint(double& x, double& y) {
  // The count is checked before the instrument is used, so no measurement is made that would have
  // to be thrown away.
  if (m_pDoc == nullptr || m_pDoc->m_stations.GetSize() < 2) {
    ShowMessage(kTwoStationsNeeded);
    return false;
  }
  CPrecisionPoint point;
  // Only x and y are handed back, so the instrument height, which changes nothing but z, is left
  // out.
  if (!MeasureFromSetupStation(point, false)) return false;
  x = point.x;
  y = point.y;
  return true;
}

// --- Measuring on a vertical plane -----------------------------------------------------------

int CKOVView::MeasureOnPlane(const CPrecisionPoint& p1, const CPrecisionPoint& p2, CPrecisionPoint& point) {
  // Missing end points are caught before the instrument is read.
  if (m_pDoc == nullptr || IsUnsetPoint(p1) || IsUnsetPoint(p2)) {
    ShowMessage(kNoSelectedPlane);
    return 0;
  }
  double hz = 0.0;
  double v = 0.0;
  if (!ReadInstrumentAngles(hz, v)) return 0;
  CPrecisionPoint found;
  // Only the two angles are read, no distance: the point is where the line of sight from the
  // reference point meets the plane through p1 and p2. The caller's point changes only in the Ok
  // case.
  switch (IntersectSightWithPlane(PlaneReferencePoint(), p1, p2, hz, v, m_pDoc->m_dTargetHeight, found)) {
    case PlaneResult::Ok:
      point = found;
      return 1;
    case PlaneResult::NoPlane:
      // A plane line of no length has no direction: it is no plane.
      ShowMessage(kNoSelectedPlane);
      return 0;
    case PlaneResult::NotPointing:
      ShowMessage(kNotPointingAtPlane);
      return 0;
    case PlaneResult::BadReading:
      ShowMessage(kBadSight);
      return 0;
  }
  return 0;
}

int CKOVView::MeasurePointOnPlane(CPrecisionPoint& point) {
  // A missing document or plane line becomes two unset points, and MeasureOnPlane then reports
  // that there is no plane.
  const CPrecisionPoint p1 = m_pDoc != nullptr && m_pDoc->m_pPlaneLine ? m_pDoc->m_pPlaneLine->m_start : Unset();
  const CPrecisionPoint p2 = m_pDoc != nullptr && m_pDoc->m_pPlaneLine ? m_pDoc->m_pPlaneLine->m_end : Unset();
  if (!MeasureOnPlane(p1, p2, point)) return 0;
  if (TotalStation* station = Shell().Instrument()) station->Beep(800, 200);
  return 1;
}

int CKOVView::MeasureSymbolPointOnPlane(CPrecisionPoint& point) {
  CRegion* region = m_regions.current;
  // A region that the document no longer holds is refused before its members are read.
  if (region == nullptr || !IsRegionInDocument(region)) return 0;
  // A wall chosen for an item is kept as its end vertex; the item's measuring end may be either.
  const int wall = region->m_nState == kRegionStateWallSpan ? region->m_nSecondIndex : region->m_nSelectedItem;
  // A wall is numbered by its end vertex and starts at the one before, so four vertices give walls
  // 1 to 3. Index 0 would read the vertex at -1.
  if (wall < 1 || wall >= region->m_vertices.GetSize()) return 0;
  const CPrecisionPoint p1 = *region->m_vertices.GetAt(wall);
  const CPrecisionPoint p2 = *region->m_vertices.GetAt(wall - 1);
  if (!MeasureOnPlane(p1, p2, point)) return 0;
  if (TotalStation* station = Shell().Instrument()) station->InformationSound();
  return 1;
}

// --- Positioning the instrument from two vertices ------------------------------------------

void CKOVView::OnPositionInstrument() {
  if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) {
    ShowMessage(kNoRoomForResection);
    return;
  }
  ShowPromptText(kSelectFirstVertex);
  CRegion* region = m_regions.current;
  // A vertex already picked is kept; only a region without a selection starts at vertex 1.
  if (region->m_nSelectedItem == -1) region->m_nSelectedItem = 1;
  region->m_nState = kRegionStateVertex;
  region->m_nCurrent = 1;
  m_state.promptStep = kStepResectionFirstVertex;
  m_state.mode = kModeTwoPointResection;
  *m_capture.toolPoint1 = Unset();
  *m_capture.toolPoint2 = Unset();
  ShowPickedRegion();
}

void CKOVView::OnWallResection() {
  if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) {
    ShowMessage(kNoRoomForResection);
    return;
  }
  // The wall picked here is read back by TwoPointResection from m_nSelectedItem. Both of its ends
  // are known at once, so this mode needs a single Enter where the two-vertex mode needs a pick
  // for each vertex.
  NearestWall();
  CRegion* region = m_regions.current;
  region->m_nState = kRegionStateWall;
  SetPrompt(kStepWallResection);
  SetMode(kModeWallResection);
  ShowPickedRegion();
}

void CKOVView::ShowPickedRegion() {
  CRegion* region = m_regions.current;
  CRegion* before = m_regions.previous;
  // There is an old selection to clear only when the previous region is a different one and is
  // still in the document; its members must not be touched otherwise.
  if (region == before || before == nullptr || !IsRegionInDocument(before)) {
    ShowSelectionAndRepaint();
    return;
  }
  // The region left behind loses its selection, so that only the newly picked one shows any.
  before->m_nSelectedItem = -1;
  before->m_nSecondIndex = -1;
  before->m_nCurrent = 0;
  before->m_nState = kRegionStateNone;
  ShowSelectionAndRedrawRegion();
}

bool CKOVView::TwoPointResection(int key, int, int keyFlags) {
  // An arrow key that moves no vertex falls through and is returned as not handled.
  if ((key == VK_LEFT || key == VK_RIGHT) && SelectVertexByArrowKey(key, keyFlags)) return true;
  // A region no longer in the document is treated as none. Escape must still leave the mode then,
  // which is why this does not return early.
  CRegion* region = m_regions.current != nullptr && IsRegionInDocument(m_regions.current) ? m_regions.current : nullptr;
  if (key == VK_ESCAPE) {
    SetMode(kModeReady);
    if (region != nullptr) {
      region->m_nSelectedItem = -1;
      region->m_nCurrent = 0;
    }
    ShowSelectionAndRepaint();
    return true;
  }
  if (key != VK_RETURN || region == nullptr) return false;
  const int selected = region->m_nSelectedItem;
  const int count = region->m_vertices.GetSize();
  // Enter with no vertex picked has nothing to position from.
  if (selected < 0 || selected >= count) return true;
  const int step = m_state.promptStep;
  if (step == kStepResectionFirstVertex) {
    *m_capture.toolPoint1 = *region->m_vertices.GetAt(selected);
    m_state.promptStep = kStepResectionSecondRoom;
    InvalidateAll();
    ShowPromptText(kMoveToSecondRoom);
    // The vertex was copied into toolPoint1 above, so dropping the selection loses nothing.
    region->m_nSelectedItem = -1;
    region->m_nCurrent = 0;
    return true;
  }
  if (step == kStepResectionSecondVertex) {
    *m_capture.toolPoint2 = *region->m_vertices.GetAt(selected);
  } else if (step == kStepWallResection) {
    // The wall ends at the picked vertex; at the first vertex that is the wall closing the room
    // onto it, from the last vertex.
    if (count < 2) return true;
    // With four vertices, picking 2 gives the pair 1 and 2, and picking 0 gives 3 and 0.
    const int before = selected > 0 ? selected - 1 : count - 1;
    *m_capture.toolPoint1 = *region->m_vertices.GetAt(before);
    *m_capture.toolPoint2 = *region->m_vertices.GetAt(selected);
  } else {
    // Enter in any other step, such as while moving to the second room, is left to the caller.
    return false;
  }
  ResectFromTwoVertices(*m_capture.toolPoint1, *m_capture.toolPoint2);
  return true;
}

// The document changes only at the end, once both readings, the computation, the box and the
// orientation have succeeded. Each earlier exit leaves the mode and the step as they were, so
// pressing Enter again repeats the measurement with the same first vertex.
void CKOVView::ResectFromTwoVertices(const CPrecisionPoint& first, const CPrecisionPoint& second) {
  if (m_pDoc == nullptr) return;
  if (first.IsEqual(second)) {
    ShowMessage(kSamePoints);
    return;
  }
  PolarReading toFirst;
  PolarReading toSecond;
  // The order matters: the first reading must belong to the first vertex, and the instrument must
  // end up aimed at the second one for the orientation below. Each pointer fills its reading in
  // place.
  for (auto [prompt, reading] : {std::pair{kAimFirstVertex, &toFirst}, std::pair{kAimSecondVertex, &toSecond}}) {
    if (ShowMessage(prompt, PromptButtons::okCancel) != PromptResult::ok) return;
    if (!ReadInstrumentPolar(reading->hz, reading->v, reading->distance)) {
      InvalidateAll();
      return;
    }
  }
  // Only the plan position is wanted here: the vertices' heights play no part.
  const CPrecisionPoint v1(first.x, first.y, 0.0);
  const CPrecisionPoint v2(second.x, second.y, 0.0);
  const TwoDistanceResult r = IntersectTwoDistances(v1, v2, toFirst, toSecond, 0.0);
  // This failure has its own message, built from the values in the result; the others share fixed
  // texts.
  if (r.failure == ResectionFailure::SightsDisagree) {
    ShowMessage(DisagreeingSightsMessage(r, "Vertex 1", "Vertex 2"));
    InvalidateAll();
    return;
  }
  if (!r.ok()) {
    ShowMessage(r.failure == ResectionFailure::SamePoints ? kSamePoints : kInconsistentResection);
    InvalidateAll();
    return;
  }
  ShowMessage(
      FormatC("Current Distance = %-8.3lf\nCalculated Distance = %-8.3lf\n\nPosition from Vertex 1 = %-8.3lf  x  "
              "%-8.3lf  y\nPosition from Vertex 2 = %8.3lf  x  %8.3lf  y\n\nMean Position            = %-8.3lf "
              " x  %-8.3lf  y",
              r.knownDistance, r.calculatedDistance, r.fromFirst.x, r.fromFirst.y, r.fromSecond.x, r.fromSecond.y,
              r.mean.x, r.mean.y));

  TotalStation* station = Shell().Instrument();
  // With no instrument there are no dialogs either, so once the test on dialogs below has passed,
  // station can be used without another check.
  StationDialogs* dialogs = station != nullptr ? station->Dialogs() : nullptr;
  TwoPointStationEntry entry;
  // These texts only fill the box, 12.5 becoming 12.500 padded to nine characters. The station
  // stored below takes its plan position from r.mean, unrounded.
  entry.x = FormatC("%9.3lf", r.mean.x);
  entry.y = FormatC("%9.3lf", r.mean.y);
  entry.atName = m_pDoc->m_stations.NextFreeNumber(0);
  entry.roName = m_pDoc->m_stations.NextFreeNumber(1);
  if (dialogs == nullptr || !dialogs->TwoPointStation(*m_pDoc, entry)) {
    InvalidateAll();
    return;
  }
  // The instrument was last aimed at the second vertex, so the bearing from the new position to
  // that vertex is the one to orient by.
  const BearingResult bearing = BearingBetween(r.mean, v2);
  // Orientation comes before the stations are added, so a failure here leaves no station behind.
  if (!station->OrientAfterTwoPointResection(bearing.degrees)) {
    InvalidateAll();
    return;
  }
  const double z = CStringToDouble(entry.z);
  const double height = CStringToDouble(entry.instrumentHeight);
  m_pDoc->m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(r.mean.x, r.mean.y, z), entry.atName, height));
  // The second vertex becomes the reference station. It takes the same z as the instrument's
  // station, because the vertex's own height is not used, and an instrument height of zero.
  m_pDoc->m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(second.x, second.y, z), entry.roName, 0.0));
  // These names must be the ones just added, since MeasureFromSetupStation finds the station by
  // name.
  m_pDoc->m_strSetupStation = entry.atName;
  m_pDoc->m_strReferenceStation = entry.roName;
  m_pDoc->SetModifiedFlag();
  SetMode(kModeReady);
  if (CRegion* region = m_regions.current; region != nullptr && IsRegionInDocument(region)) {
    region->m_nSelectedItem = -1;
    region->m_nCurrent = 0;
  }
  InvalidateAll();
}

// --- Station commands ------------------------------------------------------------------------

StationDialogs* CKOVView::StationBoxes() {
  TotalStation* station = Shell().Instrument();
  // Null stands for no instrument as well as for no dialogs, and the commands below then return
  // without a message.
  return station != nullptr ? station->Dialogs() : nullptr;
}

void CKOVView::OnStationSetup() {
  StationDialogs* dialogs = StationBoxes();
  if (dialogs == nullptr || m_pDoc == nullptr) return;
  if (dialogs->StationSetup(*m_pDoc)) InvalidateAll();
}

void CKOVView::OnStationResection() {
  StationDialogs* dialogs = StationBoxes();
  if (dialogs == nullptr || m_pDoc == nullptr) return;
  if (m_pDoc->m_stations.GetSize() < 2) {
    ShowMessage(kTwoStationsNeeded);
    return;
  }
  if (dialogs->StationResection(*m_pDoc)) {
    // A completed resection also ends whatever mode the view was in; the set-up and edit commands
    // leave the mode alone.
    SetMode(kModeReady);
    InvalidateAll();
  }
}

void CKOVView::OnModifyStation() {
  StationDialogs* dialogs = StationBoxes();
  if (dialogs == nullptr || m_pDoc == nullptr) return;
  if (m_pDoc->m_stations.IsEmpty()) {
    ShowMessage(kNoStationsToEdit);
    return;
  }
  if (dialogs->ModifyStation(*m_pDoc)) InvalidateAll();
}

void CKOVView::OnTpsOptions() {
  StationDialogs* dialogs = StationBoxes();
  if (dialogs == nullptr) return;
  // The box works on a copy, so the member keeps its value when the box is not accepted.
  int choice = m_nReadingChoice;
  if (dialogs->TpsOptions(choice)) m_nReadingChoice = choice;
}

void CKOVView::OnTpsIntersect() {
  // The command and the key share the intersect-wall step of capture.
  PostMessageTo(this, WM_KEYDOWN, 'I', 0);
}

// With kind 2 the box works relative to the set-up station. For a cursor at (15, 27) and a station
// at (10, 20, 1) it opens with (5, 7, 0), and accepting that unchanged stores (15, 27, 1). The z
// entered is thus a height above the station. Any other kind uses plan coordinates throughout.
void CKOVView::OnAddControlStation(int kind) {
  if (m_pDoc == nullptr) return;
  MarkerEntry entry;
  entry.kind = 3;
  entry.caption = "Add Marker:";
  CPrecisionPoint cursor;
  ScreenToWorld(m_nav.cursor, cursor);
  entry.x = cursor.x;
  entry.y = cursor.y;
  entry.z = 0.0;
  const int at = m_pDoc->m_stations.FindByName(m_pDoc->m_strSetupStation);
  const CStation* setup = at >= 0 ? m_pDoc->m_stations.GetAt(at) : nullptr;
  if (kind == 2) {
    if (setup != nullptr) {
      entry.x -= setup->m_position.x;
      entry.y -= setup->m_position.y;
    } else {
      // The command still goes on: with nothing subtracted, the entry stays in plan coordinates.
      ShowMessage(kNoActiveControlPoint);
    }
  }
  // The box's own measurement gives plan coordinates.
  entry.measure = [this](double& x, double& y, double& z) { return MeasurePoint(x, y, z, 1) != 0; };
  if (!Shell().Dialogs().EditMarker(entry)) return;
  // This must test the same condition as the subtraction above, or the point would be shifted in
  // one direction only.
  if (kind == 2 && setup != nullptr) {
    entry.x += setup->m_position.x;
    entry.y += setup->m_position.y;
    entry.z += setup->m_position.z;
  }
  m_pDoc->m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(entry.x, entry.y, entry.z),
                                                    m_pDoc->m_stations.NextFreeNumber(0), 0.0));
  // There is no redraw here; the commands that call this method repaint afterwards, also when the
  // box was cancelled.
  m_pDoc->SetModifiedFlag();
}

void CKOVView::OnImportControlFile() {
  if (m_pDoc != nullptr) ImportStationsFile(*m_pDoc);
  // The plan is redrawn whatever came of it.
  InvalidateAll();
}

void CKOVView::OnExportControlFile(int withHeight) {
  if (m_pDoc != nullptr) SaveStationsFile(*m_pDoc, withHeight);
}

void CKOVView::DefineStationCommands(CommandRegistry& commands) {
  // Looks up the update rule by the same id as the command, so the two cannot be mismatched. The
  // registry reference is used only during this call, but the actions hold the view's pointer and
  // must not run after the view is gone.
  auto define = [this, &commands](int id, const QString& text, CommandRegistry::Action action,
                                  const QKeySequence& shortcut = {}) {
    commands.Define(id, text, std::move(action), UpdateRuleFor(id), shortcut);
  };
  define(
      ID_STATION_SETUP, "&Station Setup...", [this] { OnStationSetup(); }, QKeySequence(Qt::CTRL | Qt::Key_1));
  define(
      ID_TOOLS_MODIFYSTATION, "&Edit Station...", [this] { OnModifyStation(); }, QKeySequence(Qt::CTRL | Qt::Key_2));
  define(
      ID_STATION_RESECTION, "Station &Resection...", [this] { OnStationResection(); },
      QKeySequence(Qt::CTRL | Qt::Key_3));
  define(
      ID_INSTRUMENT_TPS_NEWSETUP_WALLRESECTION, "&Wall Resection", [this] { OnWallResection(); },
      QKeySequence(Qt::CTRL | Qt::Key_4));
  define(
      ID_POSITIONINSTRUMENT, "2 Points Resection", [this] { OnPositionInstrument(); },
      QKeySequence(Qt::CTRL | Qt::Key_5));
  // The commands from here on pass no key sequence and so get the empty default.
  define(ID_TPS_OPTIONS, "Options", [this] { OnTpsOptions(); });
  define(ID_TURN_ON_3D_DISTO, "Turn On Leica 3D Disto", [this] { OnTurnOn3DDisto(); });
  define(ID_TPS_INTERSECT, "&Intersect Wall", [this] { OnTpsIntersect(); });
  define(ID_STATION_ADD_AT_CURSOR, "Add Station at Cursor", [this] {
    OnAddControlStation(1);
    InvalidateAll();
  });
  define(ID_STATION_ADD_FROM_AT, "Add Station from AT", [this] {
    OnAddControlStation(2);
    InvalidateAll();
  });
}
