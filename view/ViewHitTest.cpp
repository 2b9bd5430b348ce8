// The searches under the cursor (which room, wall, vertex, station or plane point the user
// points at) and the extents boxes the zoom fits to.
//
// Every search converts the cursor with ScreenToWorld and measures planar distance; a candidate
// replaces the best only when strictly nearer, so ties keep the earlier candidate in document
// order (rooms, then their regions, then their walls or vertices).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

#include "model/Shapes.h"
#include "platform/core/Prompt.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

namespace {

constexpr int kReturnKey = 0x0D;
constexpr int kEscapeKey = 0x1B;
// Start distances of the point searches.
constexpr double kStationStart = 9999999.0;
constexpr double kPlanePointStart = 99999999.0;
constexpr double kAreaVertexStart = 99999999.0;

bool IsOneOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value) return true;
  return false;
}

// Whether a region lies wholly outside the window at the current pan and scale.
bool IsOffScreen(const CKOVView& view, const CRegion& region) {
  return region.IsOffScreen(view.PanX(), view.PanY(), view.ViewScale(), view.WindowWidth() / 2,
                            view.WindowHeight() / 2);
}

// The distance from a point to the nearest wall of a region (the sides between consecutive
// vertices); kNearestStart for a region without a wall.
double DistanceToWalls(const CRegion& region, const CPrecisionPoint& point, int* nearestWall = nullptr) {
  double best = kNearestStart;
  const CPrecisionPointArray& v = region.m_vertices;
  for (int i = 0; i + 1 < v.GetSize(); ++i) {
    const double d = SegmentDistance(*v.GetAt(i), *v.GetAt(i + 1), point);
    if (d < best) {
      best = d;
      if (nearestWall != nullptr) *nearestWall = i + 1;
    }
  }
  return best;
}

// The extents box of a search: a coordinate still at its start value was not found.
struct ExtentsBox {
  double minX = kExtentStart, minY = kExtentStart;
  double maxX = -kExtentStart, maxY = -kExtentStart;

  void Add(double x, double y) {
    if (x < minX) minX = x;
    if (y < minY) minY = y;
    if (x > maxX) maxX = x;
    if (y > maxY) maxY = y;
  }
  void Add(const CPrecisionPoint& p) { Add(p.x, p.y); }
  void Add(const CLineArray& lines) {
    for (const CLine* line : lines) {
      Add(line->m_start);
      Add(line->m_end);
    }
  }
  // Coordinates not found are 0.
  void Finish(CPrecisionPoint& min, CPrecisionPoint& max) const {
    min.x = minX == kExtentStart ? 0.0 : minX;
    min.y = minY == kExtentStart ? 0.0 : minY;
    max.x = maxX == -kExtentStart ? 0.0 : maxX;
    max.y = maxY == -kExtentStart ? 0.0 : maxY;
  }
  // Without anything found the box is (-2, -2)-(2, 2), so that a fit shows the origin.
  void FinishAroundOrigin(CPrecisionPoint& min, CPrecisionPoint& max) const {
    min.x = minX == kExtentStart ? -2.0 : minX;
    min.y = minY == kExtentStart ? -2.0 : minY;
    max.x = maxX == -kExtentStart ? -min.x : maxX;
    max.y = maxY == -kExtentStart ? -min.y : maxY;
  }
};

void AddRegionOutline(ExtentsBox& box, const CRegion& region) {
  for (const CPrecisionPoint* v : region.m_vertices) box.Add(*v);
  box.Add(region.m_planeLines);
  box.Add(region.m_extraLines);
}

bool ShowMidPoints(const CKOVView& view) {
  // A view without the application behaves as a freshly installed program, which shows them.
  return view.AppSettings().m_ShowMidPoints != 0;
}

}  // namespace

// --- The room searches ---------------------------------------------------------------------

namespace {

// Which rooms and regions a room search looks at.
using RegionFilter = std::function<bool(const CRoom&, const CRegion&)>;

// The regions that may be on the window, in document order: those whose stored extents meet
// the window's plan area widened by a few pixels, so that rounding on the way to the screen
// cannot leave out one the on-screen test would take. `box` is that area (not numbers when the
// view's transform is not: every region is then taken).
const std::vector<RegionIndex::Entry>& RegionsNearWindow(CKOVView& view, const CKOVDoc& doc, double (&box)[4]) {
  const double s = view.ViewScale();
  const double ox = view.PanX();
  const double oy = view.PanY();
  const double cx = view.WindowWidth() / 2;
  const double cy = view.WindowHeight() / 2;
  if (!(s > 0.0) || !std::isfinite(s) || !std::isfinite(ox) || !std::isfinite(oy)) {
    std::fill(box, box + 4, std::numeric_limits<double>::quiet_NaN());
    return view.m_regionIndex.All(doc);
  }
  constexpr double kSlack = 4.0;  // pixels
  box[0] = (ox - cx - kSlack) / s;
  box[1] = (-cy - oy - kSlack) / s;
  box[2] = (ox + cx + kSlack) / s;
  box[3] = (cy - oy + kSlack) / s;
  return view.m_regionIndex.Meeting(doc, box[0], box[1], box[2], box[3]);
}

// The on-screen region with the wall nearest the cursor; null when no region has a wall. The
// regions near the window are taken nearest the cursor first; a strictly nearer region wins,
// so that of equally near regions the first in document order does.
CRegion* NearestRegionAtCursor(CKOVView& view, const RegionFilter& accept, double& distance) {
  distance = kNearestStart;
  CKOVDoc* doc = view.GetDocument();
  if (doc == nullptr) return nullptr;
  CPrecisionPoint cursor;
  view.ScreenToWorld(view.m_nav.cursor, cursor);
  double box[4];
  const std::vector<RegionIndex::Entry>& near = RegionsNearWindow(view, *doc, box);
  auto takes = [&](const CRoom& room, const CRegion& region) {
    return accept(room, region) && !IsOffScreen(view, region);
  };
  CRegion* found = view.m_wallIndex.Nearest(
      *doc, near, box, cursor.x, cursor.y, takes,
      [&cursor](const CRegion& region) { return DistanceToWalls(region, cursor); }, distance);
#ifndef NDEBUG
  // Checked builds (the tests among them) hold the indexes to the walk over every region: a
  // change that moved regions or walls without the indexes hearing of it shows here.
  double walked = kNearestStart;
  CRegion* first = nullptr;
  for (CRoom* room : doc->m_rooms)
    for (CRegion* region : room->m_regions) {
      if (!takes(*room, *region)) continue;
      const double d = DistanceToWalls(*region, cursor);
      if (d < walked) {
        walked = d;
        first = region;
      }
    }
  if (first != found || !(walked == distance || walked != walked)) {
    std::fprintf(stderr, "the region indexes and the walk over every region disagree\n");
    std::abort();
  }
#endif
  return found;
}

// Rooms of a referenced drawing are not picked, except by the steps that match against them.
bool SkipsReferencedRoom(const CKOVView& view, const CRoom& room) {
  return room.m_strFloor == kXrefFloor && !IsOneOf(view.PromptStep(), {42, 47, 60});
}

CRegion* MakeCurrent(CKOVView& view, CRegion* found) {
  view.m_regions.previous = view.m_regions.current;
  view.m_regions.current = found;
  found->m_nSelectedItem = -1;
  return found;
}

// While walls are being captured the room being captured is the one meant.
bool KeepsCapturedRoom(const CKOVView& view) {
  return view.PromptStep() == 49 && view.m_regions.current != nullptr;
}

}  // namespace

CRegion* CKOVView::FindRoomAtCursorRegion() {
  if (KeepsCapturedRoom(*this)) return m_regions.current;
  double distance = 0.0;
  CRegion* found = NearestRegionAtCursor(
      *this, [this](const CRoom& room, const CRegion&) { return !SkipsReferencedRoom(*this, room); }, distance);
  return found != nullptr ? MakeCurrent(*this, found) : nullptr;
}

CRegion* CKOVView::FindRegionAtCursor(int includeBeamRooms) {
  if (KeepsCapturedRoom(*this)) return m_regions.current;
  double distance = 0.0;
  CRegion* found = NearestRegionAtCursor(
      *this,
      [this, includeBeamRooms](const CRoom& room, const CRegion& region) {
        return !SkipsReferencedRoom(*this, room) && (includeBeamRooms != 0 || region.m_nBeamLink != 1) &&
               region.m_vertices.GetSize() >= 2;
      },
      distance);
  return found != nullptr ? MakeCurrent(*this, found) : nullptr;
}

bool CKOVView::FindRegionAtCursorDistance(double& distance) {
  if (KeepsCapturedRoom(*this)) {
    // The room being captured counts as the one under the cursor.
    distance = 0.0;
    return true;
  }
  CRegion* found = NearestRegionAtCursor(
      *this, [this](const CRoom& room, const CRegion&) { return !SkipsReferencedRoom(*this, room); }, distance);
  if (found == nullptr) {
    distance = -1.0;
    return false;
  }
  MakeCurrent(*this, found);
  return true;
}

int CKOVView::PickRegionForObject(const CRoom* room) {
  if (KeepsCapturedRoom(*this)) return 1;
  double distance = 0.0;
  CRegion* found = NearestRegionAtCursor(
      *this, [this](const CRoom& r, const CRegion&) { return !SkipsReferencedRoom(*this, r); }, distance);
  if (found == nullptr) return 0;
  // An object linked by beams may not be placed in a room that hangs on it.
  const CRegion* target = room != nullptr ? room->FirstRegion() : nullptr;
  if (target != nullptr && found->m_pOwner != nullptr && found->m_pOwner->IsLinkedByBeams(target->m_nId)) return 0;
  MakeCurrent(*this, found);
  return 1;
}

int CKOVView::PickRoomAtCursor() {
  if (KeepsCapturedRoom(*this)) return 1;
  const CRoomSet* chosen = m_panes.selectRooms != nullptr ? &m_panes.selectRooms->m_rooms : nullptr;
  double distance = 0.0;
  CRegion* found = NearestRegionAtCursor(
      *this,
      [chosen](const CRoom& room, const CRegion& region) {
        const CRegion* first = room.FirstRegion();
        if (first == nullptr || (chosen != nullptr && chosen->ContainsRegion(first))) return false;
        return region.m_nBeamLink == 0;
      },
      distance);
  if (found == nullptr) return 0;
  MakeCurrent(*this, found);
  return 1;
}

// --- Searches on the current region ----------------------------------------------------------

int CKOVView::NearestVertex() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return -1;
  CPrecisionPoint cursor;
  ScreenToWorld(m_nav.cursor, cursor);
  const CPrecisionPointArray& v = region->m_vertices;
  const bool midPoints = IsOneOf(m_state.promptStep, {31, 33, 60}) && ShowMidPoints(*this);
  double best = kNearestStart;
  int k = -1;
  for (int i = 0; i < v.GetSize(); ++i) {
    if (midPoints && i >= 1) {
      const double d = cursor.Distance(CLine(*v.GetAt(i - 1), *v.GetAt(i)).GetMidPoint());
      if (d < best) {
        best = d;
        k = i - 1;
        region->m_nSideFlag = 1;
      }
    }
    const double d = cursor.Distance(*v.GetAt(i));
    if (d < best) {
      best = d;
      k = i;
      region->m_nSideFlag = 0;
    }
  }
  if (k < 0) {
    ShowSelectionAndRepaint();
    return -1;
  }
  const int last = v.GetSize() - 1;
  switch (m_state.promptStep) {
    case 12:
      // The closing vertex is the first one.
      region->m_nSelectedItem = k == last ? 0 : k;
      break;
    case 13:
      region->m_nSelectedItem = (k == 0 ? last : k) - 1;
      break;
    case 8:
      region->m_nSelectedItem = k - 1;
      break;
    default:
      region->m_nSelectedItem = k;
      break;
  }
  ShowSelectionAndRepaint();
  return region->m_nSelectedItem;
}

void CKOVView::NearestWall() {
  CRegion* region = m_regions.current;
  if (region == nullptr || region->m_vertices.GetSize() < 2) return;
  CPrecisionPoint cursor;
  ScreenToWorld(m_nav.cursor, cursor);
  int k = -1;
  DistanceToWalls(*region, cursor, &k);
  if (k < 1) return;
  region->m_nSelectedItem = k;
  region->m_nState = kRegionStateWall;
  if (region->m_nBeamLink == 1) region->m_nTile = 1;
  if (m_state.mode == 8 || m_state.mode == 24) {
    // An item placed on the wall is measured from the wall's end nearer the cursor.
    region->m_nSecondIndex = k;
    region->m_nState = kRegionStateWallSpan;
    region->m_nCurrent = 1;
    const CPrecisionPointArray& v = region->m_vertices;
    if (cursor.Distance(*v.GetAt(k - 1)) < cursor.Distance(*v.GetAt(k))) region->m_nSelectedItem = k - 1;
    if (m_state.mode == 24 && m_panes.recess != nullptr) {
      m_panes.recess->pendingValue.clear();
      m_panes.recess->FocusPane();
    } else if (m_state.mode == 8 && IsPaneOpen(m_panes.newSymbol)) {
      m_panes.newSymbol->RefreshPlacedSymbol();
    }
  }
  ShowSelectionAndRepaint();
}

// --- Point searches over the plan ------------------------------------------------------------

CPrecisionPoint* CKOVView::FindNearestVertexOfAnyRoom() {
  if (m_pDoc == nullptr) return nullptr;
  CPrecisionPoint cursor;
  ScreenToWorld(m_nav.cursor, cursor);
  double best = kNearestStart;
  CPrecisionPoint* found = nullptr;
  for (CRoom* room : m_pDoc->m_rooms) {
    const CRegion* region = room->FirstRegion();
    if (region == nullptr) continue;
    for (CPrecisionPoint* v : region->m_vertices) {
      const double d = cursor.Distance(*v);
      if (d < best) {
        best = d;
        found = v;
      }
    }
  }
  return found;
}

void CKOVView::SnapToAreaOutline(CPrecisionPoint& point) {
  if (m_pDoc == nullptr) return;
  double best = kNearestStart;
  CPrecisionPoint nearest;
  bool found = false;
  auto consider = [&](const CPrecisionPoint& candidate) {
    const double d = point.Distance(candidate);
    if (d < best) {
      best = d;
      nearest = candidate;
      found = true;
    }
  };
  for (CRoom* room : m_pDoc->m_rooms) {
    const CRegion* region = room->FirstRegion();
    if (region == nullptr) continue;
    const CPrecisionPointArray& v = region->m_vertices;
    for (int i = 0; i < v.GetSize(); ++i) {
      consider(*v.GetAt(i));
      if (i + 1 < v.GetSize()) consider(CLine(*v.GetAt(i), *v.GetAt(i + 1)).GetMidPoint());
    }
  }
  if (found) {
    point.x = nearest.x;
    point.y = nearest.y;
    point.z = nearest.z;
  }
}

CPrecisionPoint& CKOVView::NearestPerpendicularPoint(CPrecisionPoint& out, const CPrecisionPoint& point) {
  const CPrecisionPoint from = point;  // out and point may be the same object
  out.x = out.y = out.z = 0.0;
  if (m_pDoc == nullptr) return out;
  double best = kNearestStart;
  for (CRoom* room : m_pDoc->m_rooms) {
    const CRegion* region = room->FirstRegion();
    if (region == nullptr || region->m_vertices.GetSize() < 2) continue;
    const CPrecisionPointArray& v = region->m_vertices;
    for (int i = 0; i + 1 < v.GetSize(); ++i) {
      const CPrecisionPoint foot = CLine(*v.GetAt(i), *v.GetAt(i + 1)).PerpendicularFootOnSegment(from);
      const double d = from.Distance(foot);
      if (d < best) {
        best = d;
        out.x = foot.x;
        out.y = foot.y;
        out.z = foot.z;
      }
    }
  }
  return out;
}

std::unique_ptr<CLine> CKOVView::FindWallNearPoint(const CPrecisionPoint& point) {
  auto line = std::make_unique<CLine>();
  if (m_pDoc == nullptr) return line;
  double best = kNearestStart;
  for (CRoom* room : m_pDoc->m_rooms) {
    for (CRegion* region : room->m_regions) {
      if (IsOffScreen(*this, *region)) continue;
      const CPrecisionPointArray& v = region->m_vertices;
      for (int i = 0; i + 1 < v.GetSize(); ++i) {
        const CLine wall(*v.GetAt(i), *v.GetAt(i + 1));
        const double d = wall.DistanceToPoint(point);
        if (d < best) {
          best = d;
          line->m_start = wall.m_start;
          line->m_end = wall.m_end;
        }
      }
    }
  }
  return line;
}

int CKOVView::FindNearestStation() {
  if (m_pDoc == nullptr) return -1;
  CPrecisionPoint cursor;
  ScreenToWorld(m_nav.cursor, cursor);
  double best = kStationStart;
  int found = -1;
  for (int i = 0; i < m_pDoc->m_stations.GetSize(); ++i) {
    const double d = cursor.Distance(m_pDoc->m_stations.GetAt(i)->m_position);
    if (d < best) {
      best = d;
      found = i;
    }
  }
  return found;
}

CPrecisionPoint* CKOVView::FindNearestPoint(int redraw) {
  if (m_pDoc == nullptr) return nullptr;
  bool anyCandidate = false;
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions)
      if (!region->m_planeLines.IsEmpty() || !region->m_extraLines.IsEmpty() || !region->m_extraPoints.IsEmpty())
        anyCandidate = true;
  if (!anyCandidate) return nullptr;
  const int display = m_pDoc->m_nDisplayMode;
  if (display == kDisplay3D) return nullptr;

  CPrecisionPoint cursor;
  ScreenToWorld(m_nav.cursor, cursor);
  double best = kPlanePointStart;
  CPrecisionPoint* found = nullptr;
  CPrecisionPoint* foundProjection = nullptr;
  // measured: the point the distance is taken to; answer: the plan point that is returned.
  auto consider = [&](CPrecisionPoint& measured, CPrecisionPoint& answer) {
    const double d = cursor.Distance(measured);
    if (d < best) {
      best = d;
      found = &answer;
      foundProjection = &measured == &answer ? nullptr : &measured;
    }
  };
  if (display == kDisplayElevation) {
    // The section lists hold the projected copies in the order of the plan's lines.
    int planeIndex = 0;
    int extraIndex = 0;
    auto considerProjected = [&](const CLineArray& projections, int& index, CLine& line) {
      line.m_start.mark = line.m_end.mark = 0;
      if (index < projections.GetSize()) {
        CLine* projected = projections.GetAt(index);
        projected->m_start.mark = projected->m_end.mark = 0;
        consider(projected->m_start, line.m_start);
        consider(projected->m_end, line.m_end);
      }
      ++index;
    };
    for (CRoom* room : m_pDoc->m_rooms) {
      for (CRegion* region : room->m_regions) {
        for (CLine* line : region->m_planeLines) considerProjected(m_pDoc->m_sectionLines, planeIndex, *line);
        for (CLine* line : region->m_extraLines) considerProjected(m_pDoc->m_secondSectionLines, extraIndex, *line);
      }
    }
  } else {
    for (CRoom* room : m_pDoc->m_rooms) {
      for (CRegion* region : room->m_regions) {
        for (CLineArray* lines : {&region->m_planeLines, &region->m_extraLines}) {
          for (CLine* line : *lines) {
            line->m_start.mark = line->m_end.mark = 0;
            consider(line->m_start, line->m_start);
            consider(line->m_end, line->m_end);
          }
        }
        for (CPrecisionPoint* p : region->m_extraPoints) {
          p->mark = 0;
          consider(*p, *p);
        }
      }
    }
  }
  if (found == nullptr) {
    SetMode(0);
    ShowMessage(kSystemFailedMessage);
    return nullptr;
  }
  found->mark = 1;
  if (foundProjection != nullptr) foundProjection->mark = 1;
  if (CPrecisionPoint* previous = PreviousPlanePoint()) previous->mark = 1;
  if (redraw != 0) InvalidateAll();
  return found;
}

std::pair<int, int> CKOVView::FindAreaAtCursor(const ScreenPoint& point) {
  if (m_pDoc == nullptr) return {-1, -1};
  CPrecisionPoint p;
  ScreenToWorld(point, p);
  std::vector<std::pair<int, int>> hits;
  for (int r = m_pDoc->m_rooms.GetSize() - 1; r >= 0; --r) {
    const CRoom* room = m_pDoc->m_rooms.GetAt(r);
    // Only rooms on a floor that is listed and shown.
    bool shown = false;
    for (const CFloor* floor : m_pDoc->m_floors)
      if (floor->m_strName == room->m_strFloor) {
        shown = floor->m_nFlag == 1;
        break;
      }
    if (!shown) continue;
    for (int g = room->m_regions.GetSize() - 1; g >= 0; --g) {
      const CRegion* region = room->m_regions.GetAt(g);
      CArea area;
      area.SetPoints(region->m_vertices, region->m_nOrientation);
      if (area.ContainsPoint(p)) hits.emplace_back(r, g);
    }
  }
  if (hits.empty()) return {-1, -1};
  if (hits.size() == 1) return hits.front();
  // Nested areas: the one with a corner nearest the point is meant.
  double best = kAreaVertexStart;
  std::pair<int, int> result = hits.front();
  for (const auto& hit : hits) {
    const CRegion* region = m_pDoc->m_rooms.GetAt(hit.first)->m_regions.GetAt(hit.second);
    for (const CPrecisionPoint* v : region->m_vertices) {
      const double d = p.Distance(*v);
      if (d < best) {
        best = d;
        result = hit;
      }
    }
  }
  return result;
}

int CKOVView::IsAnyRegionVisible() {
  if (m_pDoc == nullptr) return 0;
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions)
      if (!IsOffScreen(*this, *region)) return 1;
  return 0;
}

void CKOVView::SetAllRoomsSelected(int flag) {
  if (m_pDoc == nullptr) return;
  for (CRoom* room : m_pDoc->m_rooms) {
    if (room->m_strFloor == kXrefFloor) continue;
    for (CRegion* region : room->m_regions) {
      region->m_nState = flag == 1 ? kRegionStateMarked : kRegionStateNone;
      region->m_nSelected = 1;
    }
  }
}

void CKOVView::ClearRoomSelectionFlags() {
  if (m_pDoc == nullptr) return;
  for (CRoom* room : m_pDoc->m_rooms) {
    CRegion* region = room->FirstRegion();
    if (region != nullptr && region->m_nBeamLink == 1) region->m_nTile = 0;
  }
}

// --- Plane wall selection keys -------------------------------------------------------------------

namespace {

// Moves the walk of the plane-wall keys to the previous (direction -1) or next (+1) region
// with a wall, across rooms and round from the last to the first; null when there is none.
CRegion* WalkToRegion(CKOVView& view, int direction) {
  const CRoomArray& rooms = view.GetDocument()->m_rooms;
  const int roomCount = rooms.GetSize();
  int total = 0;
  for (const CRoom* room : rooms) total += room->m_regions.GetSize();
  if (total == 0) return nullptr;
  auto regionsOf = [&rooms](int r) { return rooms.GetAt(r)->m_regions.GetSize(); };
  int room = std::clamp(view.m_capture.walkRoom, 0, roomCount - 1);
  int region = std::clamp(view.m_capture.walkRegion, 0, std::max(regionsOf(room) - 1, 0));
  for (int attempt = 0; attempt <= total; ++attempt) {
    if (direction < 0) {
      --region;
      while (region < 0) {
        room = (room - 1 + roomCount) % roomCount;
        region = regionsOf(room) - 1;
      }
    } else {
      ++region;
      while (region >= regionsOf(room)) {
        room = (room + 1) % roomCount;
        region = 0;
      }
    }
    CRegion* candidate = rooms.GetAt(room)->m_regions.GetAt(region);
    if (candidate->m_vertices.GetSize() >= 2) {
      view.m_capture.walkRoom = room;
      view.m_capture.walkRegion = region;
      return candidate;
    }
  }
  return nullptr;
}

}  // namespace

void CKOVView::OnKeySelectPlaneWall(int virtualKey) {
  if (m_pDoc == nullptr) return;
  CRegion* current = m_regions.current;
  switch (virtualKey) {
    case kReturnKey:
      if (current != nullptr) {
        const int selected = current->m_nSelectedItem;
        if (selected >= 1 && selected < current->m_vertices.GetSize()) {
          if (!m_pDoc->m_pPlaneLine) m_pDoc->m_pPlaneLine = std::make_unique<CLine>();
          m_pDoc->m_pPlaneLine->m_start = *current->m_vertices.GetAt(selected - 1);
          m_pDoc->m_pPlaneLine->m_end = *current->m_vertices.GetAt(selected);
          m_pDoc->m_pPlaneRegion = current;
          m_pDoc->SetModifiedFlag();
        }
      }
      [[fallthrough]];
    case kEscapeKey:
      SetMode(0);
      if (m_regions.current != nullptr) {
        m_regions.current->m_nSelectedItem = -1;
        m_regions.current->m_nCurrent = 0;
        m_regions.current->m_nSecondIndex = -1;
      }
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      const bool left = virtualKey == VK_LEFT;
      const int last = current != nullptr ? current->m_vertices.GetSize() - 1 : 0;
      if (current != nullptr && left && current->m_nSelectedItem >= 2) {
        --current->m_nSelectedItem;
      } else if (current != nullptr && !left && current->m_nSelectedItem < last) {
        ++current->m_nSelectedItem;
      } else if (CRegion* next = WalkToRegion(*this, left ? -1 : 1)) {
        if (current != nullptr) ResetSelection(*current);  // the region's, not the view's
        m_regions.previous = current;
        m_regions.current = next;
        next->m_nSelectedItem = left ? next->m_vertices.GetSize() - 1 : 1;
        next->m_nState = kRegionStateWall;
      }
      InvalidateAll();
      return;
    }
    default:
      return;
  }
}

// --- Extents -------------------------------------------------------------------------------------

void CKOVView::GetPlanExtents(CPrecisionPoint& min, CPrecisionPoint& max) {
  ExtentsBox box;
  if (m_pDoc != nullptr) {
    for (const CRoom* room : m_pDoc->m_rooms) {
      if (m_pDoc->m_bShowPaths)
        for (const CPrecisionPoint* p : room->m_path) box.Add(*p);
      for (const CRegion* region : room->m_regions) AddRegionOutline(box, *region);
    }
    for (const CStation* station : m_pDoc->m_stations) box.Add(station->m_position);
  }
  box.FinishAroundOrigin(min, max);
}

void CKOVView::GetElevationExtents(CPrecisionPoint& min, CPrecisionPoint& max) {
  ExtentsBox box;
  if (m_pDoc != nullptr) {
    box.Add(m_pDoc->m_sectionLines);
    box.Add(m_pDoc->m_secondSectionLines);
  }
  box.FinishAroundOrigin(min, max);
}

void CKOVView::GetRoomExtents(const CRoom& room, CPrecisionPoint& min, CPrecisionPoint& max) {
  ExtentsBox box;
  for (const CRegion* region : room.m_regions) AddRegionOutline(box, *region);
  box.Finish(min, max);
}

void CKOVView::GetPathExtents(const CRoom& room, CPrecisionPoint& min, CPrecisionPoint& max) {
  ExtentsBox box;
  for (const CPrecisionPoint* p : room.m_path) box.Add(*p);
  box.Finish(min, max);
}

void CKOVView::Get3DExtents(CPrecisionPoint& min, CPrecisionPoint& max) {
  ExtentsBox box;
  if (m_pDoc != nullptr) {
    const int halfW = WindowWidth() / 2;
    const int halfH = WindowHeight() / 2;
    for (const CRoom* room : m_pDoc->m_rooms) {
      for (const CRegion* region : room->m_regions) {
        // A single marker gives the region's floor or ceiling height.
        const double floorZ =
            region->m_floorLevelMarkers.GetSize() == 1 ? region->m_floorLevelMarkers.GetAt(0)->z : 0.0;
        const double ceilingZ = region->m_ceilingMarkers.GetSize() == 1 ? region->m_ceilingMarkers.GetAt(0)->z : 0.0;
        for (const CPrecisionPoint* v : region->m_vertices) {
          for (double z : {floorZ, ceilingZ}) {
            int x = 0, y = 0;
            ProjectIsometric(x, y, *v, z, m_pDoc->m_dTiltAngle, m_pDoc->m_dTurnAngle);
            box.Add(static_cast<double>(x) + halfW, static_cast<double>(y) + halfH);
          }
        }
      }
    }
  }
  box.FinishAroundOrigin(min, max);
}

void CKOVView::GetRoomElevationExtents(const CRoom& room, CPrecisionPoint& min, CPrecisionPoint& max) {
  if (m_pDoc == nullptr) return;
  const CLine* plane = m_pDoc->m_pPlaneLine.get();
  if (plane == nullptr || plane->m_start.IsUnset() || plane->m_end.IsUnset()) {
    ShowMessage("There is no selected plane");
    return;
  }
  // The elevation is seen from the set-up station, or from the origin without one.
  CPrecisionPoint origin(0.0, 0.0, 0.0);
  const int station = m_pDoc->m_stations.FindByName(m_pDoc->m_strSetupStation);
  if (station >= 0) origin = m_pDoc->m_stations.GetAt(station)->m_position;
  const CPrecisionPoint& p1 = plane->m_start;
  const double alpha = plane->AngleTo(CLine(p1, origin), 2);
  const double d = p1.Distance(origin);
  // The foot of the perpendicular from the origin on the plane line.
  CPrecisionPoint foot = p1;
  const double length = std::hypot(plane->m_end.x - p1.x, plane->m_end.y - p1.y);
  if (length > 0.0) {
    foot.x += d * std::cos(alpha) * (plane->m_end.x - p1.x) / length;
    foot.y += d * std::cos(alpha) * (plane->m_end.y - p1.y) / length;
  }
  double theta = SafeAtan2(foot.y - origin.y, foot.x - origin.x);
  if (theta < 0.0) theta += 2 * kPi;
  theta -= kPi / 2;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  ExtentsBox box;
  auto addLine = [&](const CLine& line) {
    const double ax = line.m_start.x - origin.x, ay = line.m_start.y - origin.y;
    const double bx = line.m_end.x - origin.x, by = line.m_end.y - origin.y;
    const double ax2 = c * ax + s * ay, ay2 = c * ay - s * ax;
    const double bx2 = c * bx + s * by, by2 = c * by - s * bx;
    // Only lines in front of the origin are seen.
    if (ay2 < 0.0 && by2 < 0.0) return;
    box.Add(ax2, line.m_start.z);
    box.Add(bx2, line.m_end.z);
  };
  for (const CRegion* region : room.m_regions) {
    for (const CLine* line : region->m_planeLines) addLine(*line);
    for (const CLine* line : region->m_extraLines) addLine(*line);
  }
  box.Finish(min, max);
}
