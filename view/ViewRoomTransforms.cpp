// Transforming rooms (moving, rotating, placing by measured points), the file transformation's
// pane, and matching the bearing to a wall.
//
// Not built yet: the transform mode's keys are reported as not handled, and there is no
// file-transformation pane to be open, until the transformation tools fill them in.

#include <cmath>

#include "model/Room.h"
#include "platform/core/Prompt.h"
#include "view/KOVView.h"
#include "view/MatchBearing.h"
#include "view/SelectRoomsDlg.h"

bool CKOVView::TransformKey(int, int, int) {
  return false;
}

bool CKOVView::FileTransformPaneOpen() const {
  return false;
}

void CKOVView::CancelFileTransformPane() {}

// --- Room geometry -------------------------------------------------------------------------

void CKOVView::RotateRoomWalls(CRegion& region, double angle) {
  ::RotateRoomWalls(region, angle);
}

void CKOVView::OffsetLinkedRooms(CRoom& room, const CPrecisionPoint& vector, bool cascade, bool withPath) {
  if (m_pDoc == nullptr) {
    room.Offset(vector, withPath);
    return;
  }
  ::OffsetLinkedRooms(m_pDoc->m_rooms, room, vector, cascade, withPath);
  m_pDoc->SetModifiedFlag();
}

// --- Matching the bearing to a wall --------------------------------------------------------

double RoundToDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double p = scale * 10.0;
  const double shifted = value >= 0.0 ? (p * value + 5.0) / 10.0 : (p * value - 5.0) / 10.0;
  return std::trunc(shifted) / scale;
}

double FoldBearingToNorth(double bearing) {
  if (!std::isfinite(bearing)) return 0.0;
  double b = std::fmod(bearing, 360.0);
  if (b < 0.0) b += 360.0;
  if (b > 45.0)
    while (b <= 315.0) b += 90.0;
  while (b >= 360.0) b -= 360.0;
  return b;
}

double WallBearingForMatch(const CPrecisionPoint& p, const CPrecisionPoint& q) {
  const double phi = SafeAtan2(q.y - p.y, q.x - p.x);
  const double c = 90.0 - phi * 180.0 / kPi;
  return c < 0.0 ? c + 360.0 : c;
}

double PaneBearingForWall(const CLine& wall, const CLine& matchLine) {
  const double alpha = wall.AngleTo(matchLine, 2);
  return RoundToDecimals(alpha > kPi / 2 ? wall.GetReverseBearing() : wall.GetBearing(), 2);
}

bool CKOVView::StartMatchAngle() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return false;
  const int k = region->m_nSelectedItem;
  if (k < 1 || k >= region->m_vertices.GetSize()) return false;
  SaveMode2();
  SaveMode();
  m_regions.previous = region;
  m_regions.second = region;
  m_capture.matchLine = CLine(*region->m_vertices.GetAt(k - 1), *region->m_vertices.GetAt(k));
  m_capture.matchedWall = k;
  SetMode(kModeMatchAngle);
  SetPrompt(kStepMatchWall);
  return true;
}

bool CKOVView::RotateToWallKey(int key, int, int) {
  switch (m_state.promptStep) {
    case kStepMatchRegion:
      return MatchPickRegion(key);
    case kStepMatchWall:
      return MatchPickWall(key);
    default:
      return false;
  }
}

bool CKOVView::MatchPickRegion(int key) {
  if (key == VK_RETURN) {
    m_regions.previous = m_regions.current;
    if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) {
      ShowMessage("You need to place the cursor in the region that contains the wall you want to match to.");
      return true;
    }
    CRegion* region = m_regions.current;
    if (region->m_nSelectedItem == -1) region->m_nSelectedItem = 1;
    region->m_nState = 1;
    SetPrompt(kStepMatchWall);
  } else if (key == VK_ESCAPE) {
    RestoreMode();
    if (CRegion* region = m_regions.current) {
      region->m_nCurrent = 0;
      region->m_nSelectedItem = -1;
    }
  } else {
    return false;
  }
  RedrawNewCurrentRegion();
  return true;
}

bool CKOVView::MatchPickWall(int key) {
  if (SelectWallByArrowKey(key)) return true;
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  CRegion* region = m_regions.current;
  auto clearSelection = [region] {
    if (region == nullptr) return;
    region->m_nCurrent = 0;
    region->m_nSecondIndex = -1;
    region->m_nSelectedItem = -1;
  };
  // After the walk of a transformation the transform region takes over again.
  auto backToTransform = [this, region] {
    if (region != nullptr) {
      const bool inSet = m_panes.selectRooms != nullptr && m_panes.selectRooms->m_rooms.ContainsRegion(region);
      region->m_nState = inSet ? 6 : 0;
    }
    m_regions.previous = region;
    return m_regions.transform;
  };

  CRegion* next = nullptr;
  if (key == VK_RETURN) {
    const int k = region != nullptr ? region->m_nSelectedItem : -1;
    if (region == nullptr || k < 1 || k >= region->m_vertices.GetSize()) {
      // No wall is chosen (the arrows can step off the walls): the step waits for one.
      ShowSelectionAndRepaint();
      return true;
    }
    const CPrecisionPoint& p = *region->m_vertices.GetAt(k - 1);
    const CPrecisionPoint& q = *region->m_vertices.GetAt(k);
    // The change-length pane would take the wall's bearing here (PaneBearingForWall); that pane
    // is not built yet.
    m_capture.bearing = WallBearingForMatch(p, q);
    m_capture.baseBearing = FoldBearingToNorth(m_capture.bearing);
    m_capture.bearing = m_capture.baseBearing;
    RestoreMode();
    clearSelection();
    if (m_state.promptStep == kStepMeasuredPath) {
      next = backToTransform();
    } else {
      m_regions.previous = region;
      next = m_regions.second;
    }
  } else {
    RestoreMode();
    clearSelection();
    if (WallLengthPaneOpen()) {
      m_regions.previous = m_regions.current;
      m_regions.current = m_regions.second;
      return true;
    }
    const int step = m_state.promptStep;
    if (step == kStepMeasuredPath)
      next = backToTransform();
    else if (step == kStepPlaceWalls || step == kStepPlaceWallsBefore)
      next = m_regions.second;
    else
      next = m_regions.previous;
  }
  m_regions.current = next;
  if (m_regions.current == m_regions.previous)
    ShowSelectionAndRepaint();
  else
    ShowSelectionAndRedrawRegion();
  return true;
}

// --- Wall picks ------------------------------------------------------------------------------

bool CKOVView::PickWallForMode(int continueFlag) {
  const int mode = m_state.mode;
  // The beam pane's own choice of region (its linked room) is the beam tool's; without that
  // pane the room under the cursor is taken as for every other mode.
  if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) {
    ShowMessage("No rooms in the display");
    return false;
  }
  CRegion* region = m_regions.current;
  if (WallLengthPaneOpen() && region == m_regions.second) {
    m_regions.current = m_regions.previous;
    ShowSelectionAndRepaint();
    return true;
  }
  region->m_nSelectedItem = -1;
  region->m_nState = 0;
  region->m_nCurrent = 0;
  region->m_nSecondIndex = -1;

  CPrecisionPoint cursor;
  ScreenToWorld(m_nav.cursor, cursor);
  const CPrecisionPointArray& v = region->m_vertices;
  double best = kNearestStart;
  int k = -1;
  for (int i = 1; i < v.GetSize(); ++i) {
    const double d = CLine(*v.GetAt(i - 1), *v.GetAt(i)).DistanceToPoint(cursor);
    if (d < best) {
      best = d;
      k = i;
    }
  }
  if (k >= 1) {
    region->m_nSelectedItem = k;
    region->m_nSecondIndex = k;
    region->m_nState = 1;
    if (region->m_nBeamLink == 1) region->m_nTile = 1;
    if (continueFlag == 1 &&
        (mode == kModeAddStairs || mode == kModeAddSymbol || mode == kModeAddRecess || mode == kModeAddBeam)) {
      // An item on the wall is measured from the wall's end nearer the cursor. What the
      // placement panes then do with the pick is theirs.
      region->m_nState = 7;
      region->m_nCurrent = 1;
      region->m_nSelectedItem = cursor.Distance(*v.GetAt(k - 1)) < cursor.Distance(*v.GetAt(k)) ? k - 1 : k;
    }
  }

  if (m_regions.previous == nullptr) m_regions.previous = m_regions.current;
  if (m_regions.previous == m_regions.current) {
    ShowSelectionAndRepaint();
  } else {
    CRegion* previous = m_regions.previous;
    previous->m_nSelectedItem = -1;
    previous->m_nSecondIndex = -1;
    previous->m_nCurrent = 0;
    const int step = m_state.promptStep;
    if ((step == 40 || step == 42) && m_panes.selectRooms != nullptr &&
        m_panes.selectRooms->m_rooms.ContainsRegion(previous))
      previous->m_nState = 6;
    ShowSelectionAndRedrawRegion();
  }
  return true;
}

void CKOVView::NearestItemByMode(int mode) {
  if (mode == 1) NearestWall();
}

void CKOVView::DefineTransformCommands(CommandRegistry&) {}
