// Planes and elevation sections: choosing the vertical plane the elevation cuts along, planes
// parallel to it, the lines drawn on it, and the projection of those lines into the section
// lists the elevation display draws. Also the instrument's resection steps' key entry.
//
// The plane is the document's plane line (a wall chosen in plan) with the region that carries
// the lines drawn on it. A plane point picked by the line tools is kept only while it is still
// one of the drawing's points: rooms come and go under the tools.

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

#include "model/Geometry.h"
#include "model/Services.h"
#include "platform/core/Prompt.h"
#include "platform/gui/CommandRegistry.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"

namespace {

constexpr char kNoSelectedPlane[] = "There is no selected plane";
constexpr char kNoPlanes[] = "There are no planes to select";
// Asked by OnAddPlane, where a copy in the same place can be wanted. OnOffsetPlane drops a zero
// distance without asking, since moving by nothing changes nothing.
constexpr char kZeroOffsetQuestion[] =
    "An offset of zero will have no effect on the plane.  Add a new identical plane anyway?";
// One constant serves both the search for this floor and its creation in OnAddPlane, so a second
// added plane finds the floor the first one made.
constexpr char kPlaneFloor[] = "Plane Virtual Floor";

// Stands for a line end that is not measured yet. StartPlaneLine creates lines with two such ends,
// the key entry tests for them to decide which end comes next, and the section projection passes
// them through unchanged.
CPrecisionPoint UnsetPoint() {
  return CPrecisionPoint(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
}

// Resets the selection indices but leaves m_nState as it is; a caller that also wants another
// region state must set it itself.
void ClearPlaneSelection(CRegion& region) {
  region.m_nSelectedItem = -1;
  region.m_nCurrent = 0;
  region.m_nSecondIndex = -1;
}

// Both ends equal, in this order (0.00001).
bool SameEnds(const CPrecisionPoint& a1, const CPrecisionPoint& a2, const CPrecisionPoint& b1,
              const CPrecisionPoint& b2) {
  // The order counts: a line from A to B does not match B to A. DeleteLinesBetweenPoints therefore
  // tests twice, the second time with its points swapped.
  return a1.IsEqual(b1) && a2.IsEqual(b2);
}

}  // namespace

// --- The plane and its reference point ----------------------------------------------------------

bool CKOVView::HasSelectedPlane() const {
  // A true result also tells the caller that m_pDoc and m_pPlaneLine are not null. The commands
  // below dereference both on the strength of this test alone.
  if (m_pDoc == nullptr || !m_pDoc->m_pPlaneLine) return false;
  const CLine& plane = *m_pDoc->m_pPlaneLine;
  const CPrecisionPoint unset = UnsetPoint();
  // A line of no length has no direction to cut along (a new drawing's plane line is such a line).
  return !plane.m_start.IsEqual(unset) && !plane.m_end.IsEqual(unset) && !plane.m_start.IsEqual(plane.m_end);
}

// Falls back to the origin when there is no document or the set-up name is not among the stations.
// The result decides the side an offset goes to and the zero of the section, so choosing another
// set-up changes both.
CPrecisionPoint CKOVView::PlaneReferencePoint() const {
  if (m_pDoc != nullptr) {
    const int at = m_pDoc->m_stations.FindByName(m_pDoc->m_strSetupStation);
    if (at >= 0) return m_pDoc->m_stations.GetAt(at)->m_position;
  }
  return CPrecisionPoint(0.0, 0.0, 0.0);
}

// Returns the remembered point after finding it again in the drawing, or forgets it and returns
// null. The search compares addresses and does not read through the remembered pointer, which may
// refer to a point that has been deleted. Callers should use this instead of reading
// m_previousPlanePoint.
CPrecisionPoint* CKOVView::PreviousPlanePoint() {
  CPrecisionPoint* previous = m_previousPlanePoint;
  if (previous == nullptr || m_pDoc == nullptr) return nullptr;
  // The point may have gone with its room or line since it was picked.
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions) {
      for (CLineArray* lines : {&region->m_planeLines, &region->m_extraLines})
        for (CLine* line : *lines)
          if (&line->m_start == previous || &line->m_end == previous) return previous;
      for (CPrecisionPoint* p : region->m_extraPoints)
        if (p == previous) return previous;
    }
  m_previousPlanePoint = nullptr;
  return nullptr;
}

// Gives the plan shift for an offset, perpendicular to the plane line. A positive distance goes
// towards the reference point and a negative one away from it; z stays zero. The caller must have
// checked HasSelectedPlane, because the plane line is dereferenced at once.
CPrecisionPoint CKOVView::PlaneOffsetVector(double distance) const {
  const CLine& plane = *m_pDoc->m_pPlaneLine;
  const double theta = SafeAtan2(plane.m_end.y - plane.m_start.y, plane.m_end.x - plane.m_start.x);
  // A quarter turn back from the plane's direction. For a plane from (0,0) to (10,0) theta is 0,
  // so a distance of 2 gives (0,-2) here, and (0,2) if the test below turns it round.
  const double a = theta - kPi / 2.0;
  double dx = distance * std::cos(a);
  double dy = distance * std::sin(a);
  // The normal is turned to the side of the plane the reference point (the set-up) is on.
  const CLine toReference(plane.m_start, PlaneReferencePoint());
  if (plane.AngleTo(toReference, 1) <= kPi) {
    dx = -dx;
    dy = -dy;
  }
  return CPrecisionPoint(dx, dy, 0.0);
}

// Works on copies, so the document's plane stays put until the caller stores the result. Both ends
// get the same shift, which keeps the new line parallel and of equal length; heights are
// unchanged.
std::pair<CPrecisionPoint, CPrecisionPoint> CKOVView::OffsetPlaneLine(double distance) const {
  const CPrecisionPoint v = PlaneOffsetVector(distance);
  CPrecisionPoint start = m_pDoc->m_pPlaneLine->m_start;
  CPrecisionPoint end = m_pDoc->m_pPlaneLine->m_end;
  start.x += v.x;
  start.y += v.y;
  end.x += v.x;
  end.y += v.y;
  return {start, end};
}

// On cancel, or on an entry that is not finite, returns false and leaves value untouched. The
// value passed in is what the dialog starts with.
bool CKOVView::AskPlaneValue(const std::string& caption, const std::string& label, double& value) {
  LengthEntry entry;
  entry.caption = caption;
  entry.prompt = label;
  entry.value = value;
  if (!Shell().Dialogs().EnterLength(entry)) return false;
  // A value that is not a number would spread through every point it moves.
  if (!std::isfinite(entry.value)) return false;
  value = entry.value;
  return true;
}

// --- Commands -------------------------------------------------------------------------------------

void CKOVView::OnSelectPlane() {
  if (m_pDoc == nullptr) return;
  // A negative room index means that the cursor is over no area. The command then falls back to
  // the first region in the drawing that has vertices, and shows a different prompt.
  const auto [roomIndex, regionIndex] = FindAreaAtCursor(m_nav.cursor);
  CRegion* region = nullptr;
  if (roomIndex >= 0) {
    region = m_pDoc->m_rooms.GetAt(roomIndex)->m_regions.GetAt(regionIndex);
    m_capture.walkRoom = roomIndex;
    m_capture.walkRegion = regionIndex;
    SetPrompt(kStepSelectPlaneSide);
  } else {
    for (int r = 0; r < m_pDoc->m_rooms.GetSize() && region == nullptr; ++r) {
      const CRoom* room = m_pDoc->m_rooms.GetAt(r);
      // The break below leaves this inner loop only; the outer loop stops because its condition
      // tests region.
      for (int g = 0; g < room->m_regions.GetSize(); ++g)
        if (!room->m_regions.GetAt(g)->m_vertices.IsEmpty()) {
          region = room->m_regions.GetAt(g);
          m_capture.walkRoom = r;
          m_capture.walkRegion = g;
          break;
        }
    }
    if (region == nullptr) {
      ShowMessage(kNoPlanes);
      InvalidateAll();
      return;
    }
    SetPrompt(kStepSelectPlaneWall);
  }
  // The old region is cleared only when the choice moves to another one. Repeating the command on
  // the same region keeps the wall already selected there.
  if (m_regions.current != nullptr && m_regions.current != region) ClearPlaneSelection(*m_regions.current);
  m_regions.current = region;
  // A side needs two vertices: vertex 0 is never the end of one.
  if (region->m_nSelectedItem < 1) region->m_nSelectedItem = 1;
  region->m_nState = kRegionStateWall;
  region->m_nCurrent = 1;
  InvalidateAll();
}

// Return and Escape leave the switch by break and so reach the clearing of the selection at the
// end. The arrow keys return early to keep the selection, and an unhandled key returns false
// without changing anything.
bool CKOVView::OnKeyDown_PlaneSide(int key, int, int) {
  CRegion* region = m_regions.current;
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      SelectWallByArrowKey(key);
      return true;
    case VK_RETURN:
      if (region != nullptr && m_pDoc != nullptr) {
        const int selected = region->m_nSelectedItem;
        // The selected item is the index of the wall's end vertex, so item 3 is the wall from
        // vertex 2 to vertex 3. Item 0 has no vertex before it. An index out of range leaves the
        // old plane in place, but the step still ends.
        if (selected >= 1 && selected < region->m_vertices.GetSize()) {
          if (!m_pDoc->m_pPlaneLine) m_pDoc->m_pPlaneLine = std::make_unique<CLine>();
          // The coordinates are copied, so later changes to the wall do not move the plane by
          // themselves. Start and end keep the region's vertex order, which OnOffsetPlane needs to
          // find the wall again.
          m_pDoc->m_pPlaneLine->m_start = *region->m_vertices.GetAt(selected - 1);
          m_pDoc->m_pPlaneLine->m_end = *region->m_vertices.GetAt(selected);
          // Lines drawn on the plane are stored in this region, so it has to change together with
          // the plane line.
          m_pDoc->m_pPlaneRegion = region;
          m_pDoc->SetModifiedFlag();
        }
      }
      SetPrompt(kStepNone);
      break;
    case VK_ESCAPE:
      SetMode(kModeReady);
      break;
    default:
      return false;
  }
  if (m_regions.current != nullptr) ClearPlaneSelection(*m_regions.current);
  return true;
}

// Stores the new plane as a room of its own, with one region of two vertices, on the virtual
// floor. The room, the plane line and the plane region are changed together so that they describe
// the same wall.
void CKOVView::OnAddPlane() {
  if (!HasSelectedPlane()) {
    ShowMessage(kNoSelectedPlane);
    return;
  }
  double distance = 0.0;
  if (!AskPlaneValue("Offset Distance", "Offset:", distance)) return;
  if (distance == 0.0 && ShowMessage(kZeroOffsetQuestion, PromptButtons::yesNo, PromptResult::no) != PromptResult::yes)
    return;
  // Computed from the current plane before anything is stored. As the new plane becomes the
  // current one below, a second Add Plane measures its distance from this one and not from the
  // first wall.
  const auto [p1, p2] = OffsetPlaneLine(distance);
  bool hasFloor = false;
  for (const CFloor* floor : m_pDoc->m_floors)
    if (floor->m_strName == kPlaneFloor) hasFloor = true;
  if (!hasFloor) m_pDoc->m_floors.Add(std::make_unique<CFloor>(kPlaneFloor));
  auto room = std::make_unique<CRoom>(m_pDoc);
  room->m_strFloor = kPlaneFloor;
  room->m_strName = "Plane";
  room->m_nLinkIndex = 0;
  // The raw pointer stays valid after the room is moved into the document: moving the unique_ptr
  // hands over ownership without moving the room or its region.
  CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room.get()));
  region->AddVertex(p1.x, p1.y, p1.z);
  region->AddVertex(p2.x, p2.y, p2.z);
  m_pDoc->m_pPlaneRegion = region;
  m_pDoc->m_rooms.Add(std::move(room));
  m_pDoc->SetModifiedFlag();
  m_pDoc->m_pPlaneLine->m_start = p1;
  m_pDoc->m_pPlaneLine->m_end = p2;
  InvalidateAll();
}

// Moves the existing plane instead of copying it: the whole room that holds the wall shifts with
// the plane line. If no room has a side with the plane's ends, nothing moves.
void CKOVView::OnOffsetPlane() {
  if (!HasSelectedPlane()) {
    ShowMessage(kNoSelectedPlane);
    return;
  }
  double distance = 0.0;
  if (!AskPlaneValue("Offset Distance", "Offset:", distance) || distance == 0.0) return;
  CLine& plane = *m_pDoc->m_pPlaneLine;
  CRoom* planeRoom = nullptr;
  for (CRoom* room : m_pDoc->m_rooms) {
    for (const CRegion* region : room->m_regions) {
      const int n = region->m_vertices.GetSize();
      // Looks at sides between neighbouring vertices in stored order and does not try the side
      // from the last vertex back to the first. The first match ends all three loops.
      for (int i = 0; i + 1 < n && planeRoom == nullptr; ++i)
        if (SameEnds(*region->m_vertices.GetAt(i), *region->m_vertices.GetAt(i + 1), plane.m_start, plane.m_end))
          planeRoom = room;
      if (planeRoom != nullptr) break;
    }
    if (planeRoom != nullptr) break;
  }
  if (planeRoom == nullptr) return;
  // The shift is taken once, before any point moves. It is derived from the plane line, so
  // computing it again halfway could give the vertices and the line different shifts.
  const CPrecisionPoint v = PlaneOffsetVector(distance);
  for (CRegion* region : planeRoom->m_regions)
    for (CPrecisionPoint* vertex : region->m_vertices) {
      vertex->x += v.x;
      vertex->y += v.y;
    }
  m_pDoc->SetModifiedFlag();
  // The plane line holds its own copy of the wall's ends and must get the same shift as the
  // vertices. Otherwise the next Offset Plane would find no matching side.
  for (CPrecisionPoint* end : {&plane.m_start, &plane.m_end}) {
    end->x += v.x;
    end->y += v.y;
  }
  InvalidateAll();
}

void CKOVView::OnTargetHeight() {
  if (m_pDoc == nullptr) return;
  double height = m_pDoc->m_dTargetHeight;
  if (AskPlaneValue("Target Height", "Height:", height)) m_pDoc->m_dTargetHeight = height;
  m_pDoc->SetModifiedFlag();
}

// Adds a line with both ends unset and sets the step in which OnKeyDown_PlaneLine fills it. The
// flag picks the list: extra lines go to m_extraLines, the others to m_planeLines. Escape in that
// step removes the line again if an end is still unset.
void CKOVView::StartPlaneLine(bool extra) {
  if (!HasSelectedPlane()) {
    ShowMessage(kNoSelectedPlane);
    return;
  }
  CRegion* region = m_pDoc->m_pPlaneRegion;
  if (region == nullptr) {
    ShowMessage(kSystemFailedMessage);
    return;
  }
  auto line = std::make_unique<CLine>(UnsetPoint(), UnsetPoint(), m_capture.newLineStyle);
  (extra ? region->m_extraLines : region->m_planeLines).Add(std::move(line));
  SetPrompt(extra ? kStepPlanePoints : kStepPlaneLines);
  m_pDoc->SetModifiedFlag();
  InvalidateAll();
}

void CKOVView::OnAddPlaneLines() {
  StartPlaneLine(false);
}

void CKOVView::OnAddPlanePoints() {
  StartPlaneLine(true);
}

void CKOVView::OnAddLinesBetweenPoints() {
  // Forgets any earlier pick, so that the first point chosen now starts a new chain and is not
  // joined to an old one.
  m_previousPlanePoint = nullptr;
  SetPrompt(kStepAddLinesBetweenPoints);
  FindNearestPoint(1);
}

void CKOVView::OnDeleteLinesBetweenPoints() {
  SetPrompt(kStepDeleteLinesBetweenPoints);
}

void CKOVView::OnPlanePointStep71() {
  SetPrompt(kStepPlanePoint71);
}

void CKOVView::OnPlanePointStep72() {
  SetPrompt(kStepPlanePoint72);
}

void CKOVView::OnPlaneLineStyleOn() {
  // Applies to lines created from now on; each line stores its style when it is made, and existing
  // lines keep theirs.
  m_capture.newLineStyle = 1;
}

void CKOVView::OnPlaneLineStyleOff() {
  m_capture.newLineStyle = 0;
}

// --- Lines between points ------------------------------------------------------------------------

void CKOVView::AddLineBetweenPoints() {
  CPrecisionPoint* point = FindNearestPoint(1);
  if (point == nullptr || m_pDoc == nullptr) return;
  CPrecisionPoint* previous = PreviousPlanePoint();
  if (previous != nullptr) {
    CRegion* region = m_pDoc->m_pPlaneRegion;
    if (region == nullptr) {
      ShowMessage(kSystemFailedMessage);
    } else {
      // The line gets its own copies of both points and belongs to the plane's region, even if the
      // points were picked in other regions.
      region->m_planeLines.Add(std::make_unique<CLine>(*previous, *point, m_capture.newLineStyle));
      // The section lists hold projected copies, so they must be rebuilt after the line is added
      // or the elevation would not show it.
      BuildPlaneSection();
      m_pDoc->SetModifiedFlag();
      InvalidateAll();
    }
  }
  m_previousPlanePoint = point;
}

// The first pick is remembered, and the second deletes the lines between the two points in either
// direction, in both line lists of all rooms. Matching is by coordinates, so duplicates of a line
// go together.
void CKOVView::DeleteLinesBetweenPoints() {
  CPrecisionPoint* point = FindNearestPoint(1);
  if (point == nullptr || m_pDoc == nullptr) return;
  CPrecisionPoint* previous = PreviousPlanePoint();
  if (previous == nullptr) {
    m_previousPlanePoint = point;
    return;
  }
  // The ends are compared by value before any line goes: either may belong to a removed line.
  const CPrecisionPoint a = *previous;
  const CPrecisionPoint b = *point;
  bool pointGone = false;
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions)
      for (CLineArray* lines : {&region->m_planeLines, &region->m_extraLines})
        for (int i = lines->GetSize() - 1; i >= 0; --i) {
          CLine* line = lines->GetAt(i);
          if (SameEnds(line->m_start, line->m_end, a, b) || SameEnds(line->m_start, line->m_end, b, a)) {
            // Must be tested before DeleteAt, while the line's ends still exist to compare
            // addresses with.
            if (&line->m_start == point || &line->m_end == point) pointGone = true;
            lines->DeleteAt(i);
          }
        }
  BuildPlaneSection();
  m_pDoc->SetModifiedFlag();
  InvalidateAll();
  // The picked point is kept only while its line still exists.
  m_previousPlanePoint = pointGone ? nullptr : point;
  // Called for its side effect: it clears the remembered point if the drawing no longer holds it.
  // The return value is not needed.
  PreviousPlanePoint();
}

// --- The section ---------------------------------------------------------------------------------

void CKOVView::BuildPlaneSection() {
  if (!HasSelectedPlane()) {
    ShowMessage(kNoSelectedPlane);
    return;
  }
  const CLine& plane = *m_pDoc->m_pPlaneLine;
  const CPrecisionPoint r = PlaneReferencePoint();
  const CPrecisionPoint& s = plane.m_start;
  const CLine toReference(s, r);
  const double phi = plane.AngleTo(toReference, 2);
  const double sr = std::hypot(r.x - s.x, r.y - s.y);
  // The distance along the plane from its start to the foot of the perpendicular from the
  // reference point. With the plane from (0,5) to (10,5) and the reference at (4,0), p is 4 and
  // the foot is (4,5).
  const double p = sr * std::cos(phi);
  const double length = std::hypot(plane.m_end.x - s.x, plane.m_end.y - s.y);
  // A plane with no length in plan gets a zero direction instead of a division by zero; the foot
  // then falls on its start.
  const double ux = length > 0.0 ? (plane.m_end.x - s.x) / length : 0.0;
  const double uy = length > 0.0 ? (plane.m_end.y - s.y) / length : 0.0;
  const double fx = s.x + p * ux;
  const double fy = s.y + p * uy;
  double j = SafeAtan2(fy - r.y, fx - r.x);
  if (j < 0.0) j += 2.0 * kPi;
  // The horizontal axis of the section is a quarter turn back from the line of sight to the foot.
  // In the example j is a quarter turn, so w is 0 and the axis runs along x.
  const double w = j - kPi / 2.0;
  const double cw = std::cos(w);
  const double sw = std::sin(w);
  auto project = [&](const CPrecisionPoint& point) {
    // An unset end must stay recognisable. Projected like a real point, its marker coordinates
    // would turn into ordinary-looking numbers.
    if (point.IsUnset()) return UnsetPoint();
    const double dx = point.x - r.x;
    const double dy = point.y - r.y;
    const double dz = point.z - r.z;
    // The first value is the distance along the section axis and the other two both hold the
    // height, each relative to the reference point. With the reference at (4,0,0), the point
    // (7,5,2) becomes (3,2,2).
    return CPrecisionPoint(cw * dx + sw * dy, dz, dz);
  };
  m_pDoc->ClearLines();
  m_pDoc->ClearSecondLines();
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions) {
      for (const CLine* line : region->m_planeLines)
        m_pDoc->m_sectionLines.Add(
            std::make_unique<CLine>(project(line->m_start), project(line->m_end), line->m_nStyle));
      for (const CLine* line : region->m_extraLines)
        m_pDoc->m_secondSectionLines.Add(
            std::make_unique<CLine>(project(line->m_start), project(line->m_end), line->m_nStyle));
    }
}

// --- Plane line keys (steps 65 and 66) --------------------------------------------------------

void CKOVView::OnKeyDown_PlaneLine(int key) {
  if (m_pDoc == nullptr) return;
  // Read once at the start, so the mode and prompt changes below cannot switch the handling to the
  // other list halfway.
  const bool extra = m_state.promptStep == kStepPlanePoints;
  CRegion* region = m_pDoc->m_pPlaneRegion;
  CLineArray* lines = region == nullptr ? nullptr : (extra ? &region->m_extraLines : &region->m_planeLines);
  if (key == VK_ESCAPE) {
    SetMode(kModeReady);
    if (lines == nullptr || lines->IsEmpty()) {
      ShowMessage(kSystemFailedMessage);
      return;
    }
    CLine* last = lines->GetLast();
    // A line left with an unset end is dropped on leaving; completed lines stay.
    if (last->m_start.IsUnset() || last->m_end.IsUnset()) lines->DeleteAt(lines->GetSize() - 1);
    m_pDoc->SetModifiedFlag();
    return;
  }
  if (key != 'D' && key != 'I') return;
  if (lines == nullptr || lines->IsEmpty()) {
    ShowMessage(kSystemFailedMessage);
    if (extra) SetPrompt(kStepNone);
    return;
  }
  if (key == 'I') {
    CLine* last = lines->GetLast();
    // The unset ends show how far the line has got: the first press fills the start and the second
    // the end. A further press continues plane lines from the last end, while a finished extra
    // line is not continued.
    if (last->m_start.IsUnset()) {
      MeasurePointOnPlane(last->m_start);
    } else if (last->m_end.IsUnset()) {
      const bool measured = MeasurePointOnPlane(last->m_end) != 0;
      if (extra) SetMode(kModeReady);
      if (measured) {
        BuildPlaneSection();
        m_pDoc->SetModifiedFlag();
      }
    } else if (!extra) {
      auto next = std::make_unique<CLine>(last->m_end, UnsetPoint(), m_capture.newLineStyle);
      // Taken before the move, which leaves next empty.
      CLine* added = next.get();
      lines->Add(std::move(next));
      if (!MeasurePointOnPlane(added->m_end)) added->m_end = UnsetPoint();
    }
    InvalidateAll();
    return;
  }
  CLine* last = lines->GetLast();
  // D works on a line whose start is still unset; otherwise it just repaints.
  if (!last->m_start.IsUnset()) {
    InvalidateAll();
    return;
  }
  auto measure = [this](CPrecisionPoint& into) {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!MeasurePoint(x, y, z, 0)) return false;
    into = CPrecisionPoint(x, y, z);
    return true;
  };
  CPrecisionPoint start;
  if (!measure(start)) return;
  last->m_start = start;
  if (last->m_end.IsUnset()) {
    CPrecisionPoint end;
    if (!measure(end)) return;
    last->m_end = end;
    // Moves both measured points from instrument coordinates to the drawing by adding the set-up
    // station. With the station at (10,20,1), a reading of (1,2,0.5) becomes (11,22,1.5). If the
    // station is not found, the readings are kept as they are.
    const int at = m_pDoc->m_stations.FindByName(m_pDoc->m_strSetupStation);
    if (at >= 0) {
      const CPrecisionPoint& station = m_pDoc->m_stations.GetAt(at)->m_position;
      for (CPrecisionPoint* p : {&last->m_start, &last->m_end}) {
        p->x += station.x;
        p->y += station.y;
        p->z += station.z;
      }
    }
  } else {
    auto next = std::make_unique<CLine>(last->m_end, UnsetPoint(), m_capture.newLineStyle);
    CPrecisionPoint end;
    if (!measure(end)) return;
    next->m_end = end;
    lines->Add(std::move(next));
  }
  if (extra) SetMode(kModeReady);
  BuildPlaneSection();
  m_pDoc->SetModifiedFlag();
  InvalidateAll();
}

// --- Commands ----------------------------------------------------------------------------------

void CKOVView::DefinePlaneCommands(CommandRegistry& commands) {
  // Gives the commands their update rule by id and no shortcut. The registered actions capture
  // this, so the view has to exist whenever one of them runs.
  auto define = [this, &commands](int id, const QString& text, CommandRegistry::Action action) {
    commands.Define(id, text, std::move(action), UpdateRuleFor(id), QKeySequence());
  };
  define(ID_SELECT_PLANE, "Select Plane", [this] { OnSelectPlane(); });
  define(ID_ADD_PLANE, "Add Plane", [this] { OnAddPlane(); });
  define(ID_OFFSET_PLANE, "Offset Plane", [this] { OnOffsetPlane(); });
  define(ID_TARGET_HEIGHT, "Target Height", [this] { OnTargetHeight(); });
  define(ID_ADD_PLANE_LINES, "Add Plane Lines", [this] { OnAddPlaneLines(); });
  define(ID_ADD_PLANE_POINTS, "Add Plane Points", [this] { OnAddPlanePoints(); });
  define(ID_ADD_LINES_BETWEEN_POINTS, "Add Lines Between Points", [this] { OnAddLinesBetweenPoints(); });
  define(ID_DELETE_LINES_BETWEEN_POINTS, "Delete Lines Between Points", [this] { OnDeleteLinesBetweenPoints(); });
  define(ID_PLANE_POINT_STEP71, "Plane Point Step 71", [this] { OnPlanePointStep71(); });
  define(ID_PLANE_POINT_STEP72, "Plane Point Step 72", [this] { OnPlanePointStep72(); });
  define(ID_PLANE_LINE_STYLE_ON, "Plane Line Style On", [this] { OnPlaneLineStyleOn(); });
  define(ID_PLANE_LINE_STYLE_OFF, "Plane Line Style Off", [this] { OnPlaneLineStyleOff(); });
}
