// The view's mouse buttons. The left button picks, places and measures by prompt step and mode;
// holding it (or the middle button) pans; a second press soon after in the same spot enters the
// realtime zoom; releasing it ends pans, zoom windows and distance queries. The select-rooms pane
// adds rooms to its set or removes them by click or by a crossing window.

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "ui/Units.h"
#include "view/KOVView.h"
#include "view/QueryDlg.h"
#include "view/SelectRoomsDlg.h"

namespace {

// A press held this long in the same spot enters the realtime zoom.
constexpr auto kLongPress = std::chrono::milliseconds(250);
constexpr int kLongPressSlack = 50;
// How long the line of a measured distance stays on the window.
constexpr int kQueryLineMs = 1000;

constexpr char kNoRoomToDelete[] = "Move the cursor to the room that you want to delete.";
constexpr char kNoRoomToModify[] = "You need to place the cursor in the room that you want to modify.";

bool IsOneOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// --- Press --------------------------------------------------------------------------------------

void CKOVView::PressForPanAndZoom(const ScreenPoint& point, std::chrono::steady_clock::time_point when) {
  m_nav.cursor = point;
  ScreenToWorld(m_nav.cursor, m_nav.panReference);
  if (!m_nav.panFlag) {
    m_nav.pressPosition = point;
    m_nav.pressTime = when;
  }
  m_nav.panFlag = true;
  // A press while the pan flag is still down (after a double click, with the middle button held)
  // keeps the earlier press time: held long enough in the same spot, it zooms.
  if (m_state.mode != kModeZoom && when - m_nav.pressTime > kLongPress &&
      std::abs(m_nav.cursor.x - m_nav.pressPosition.x) < kLongPressSlack &&
      std::abs(m_nav.cursor.y - m_nav.pressPosition.y) < kLongPressSlack) {
    SaveMode2();
    SetMode(kModeZoom);
  }
  RepaintOverlay();
}

void CKOVView::OnLButtonDown(int keyFlags, const ScreenPoint& point, std::chrono::steady_clock::time_point when) {
  PressForPanAndZoom(point, when);
  if (IsOneOf(m_state.mode, {kModeReady, kModeTransformRoom, kModeRoomProperties, kModeDeleteRooms, kModeMisclosures,
                             kModeFloorMarker}) &&
      !ClickSelectRoomsPane())
    return;
  bool handled = ClickByStep(keyFlags);
  if (!handled) handled = ClickByMode(keyFlags, point);
  if (handled) RepaintOverlay();
}

bool CKOVView::ClickSelectRoomsPane() {
  CSelectRoomsDlg* pane = m_panes.selectRooms.data();
  if (pane == nullptr || !pane->isVisible()) return true;
  const int kind = pane->m_nSelectionKind;
  if (kind != CSelectRoomsDlg::kIndividual && kind != CSelectRoomsDlg::kLinkedRooms) return true;
  if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) {
    ShowMessage(kNoRoomToDelete);
    return false;
  }
  CRegion* region = m_regions.current;
  CRoom* room = region->m_pOwner;
  const bool reference = room != nullptr && room->m_strFloor == kXrefFloor;
  const bool remove = pane->m_nAddOrRemove != 0 && pane->m_nAddOrRemove != -1;
  if (kind == CSelectRoomsDlg::kIndividual) {
    if (!reference) {
      region->m_nState = remove ? kRegionStateNone : kRegionStateMarked;
      if (region->m_nGridRegion == 1 && m_state.mode != kModeDeleteRooms) region->m_nState = kRegionStateNone;
    }
    if (region == m_regions.previous) {
      ShowSelectionAndRepaint();
    } else {
      if (IsOneOf(m_state.mode,
                  {kModeTransformRoom, kModeRoomProperties, kModeDeleteRooms, kModeMisclosures, kModeFloorMarker})) {
        if (m_pDoc != nullptr) m_pDoc->m_bHighlightRequest = 1;
      } else if (CRegion* previous = m_regions.previous) {
        previous->m_nSelectedItem = -1;
        previous->m_nSecondIndex = -1;
        previous->m_nCurrent = 0;
        previous->m_nState = kRegionStateNone;
      }
      ShowSelectionAndRedrawRegion();
    }
  } else if (!reference) {
    if (remove)
      SelectRoomAndLinked(room, 0);
    else
      SelectRoom(room);
    InvalidateAllAndHighlight();
  }
  return true;
}

bool CKOVView::ClickByStep(int keyFlags) {
  CRegion* region = m_regions.current;
  CPrecisionPoint at;
  ScreenToWorld(m_nav.cursor, at);
  switch (m_state.promptStep) {
    case kStepNone:
      ShowCursorCoordinates();
      return false;
    case kStepSelectBrace:
      if (region != nullptr) region->m_nSelectedItem = region->m_braces.FindNearestBrace(region->m_vertices, at);
      ShowBraceLength();
      return true;
    case kStepSelectFreeze:
      if (region != nullptr) region->m_nSelectedItem = region->m_freezes.FindNearestFreeze(region->m_vertices, at);
      ShowSelectionAndRepaint();
      return true;
    case 7:
    case 8:
    case kStepDeleteVertex:
    case 12:
    case 13:
    case kStepResectionFirstVertex:
    case kStepResectionSecondVertex:
      return PickAtCursor(0, 0, 0);
    case kStepEditWall:
    case 47:
    case kStepWallResection:
      return ClickWallForEdit(0);
    case kStepPlaceSymbol:
      return ClickPlacement(keyFlags);
    case 30:
    case 33:
    case 35:
    case 39:
      return PickAtCursor(1, 1, m_state.promptStep == 33 ? 2 : 0);
    case 31:
      return PickAtCursor(1, 1, 1);
    case 37:
    case 38:
      if (m_pDoc != nullptr) m_pDoc->m_fileTransformations.StartMeasure(at, *m_pDoc);
      InvalidateAll();
      return false;
    case 40:
    case 42:
      return ClickWallForEdit(1);
    case kStepContinueRoom: {
      if (!PickAtCursor(0, 0, 0)) return false;
      // Continuing a room goes on from the nearer end of the region.
      if (CRegion* picked = m_regions.current) {
        const int n = picked->m_vertices.GetSize();
        picked->m_nSelectedItem = (n - 1) / 2 < n - picked->m_nSelectedItem - 1 ? 0 : n - 1;
      }
      return true;
    }
    case kStepPathCorner:
    case kStepCloseOnVertex:
      return PickAtCursor(1, 0, 0);
    case kStepPlaceCeilingMarkers:
    case kStepPlaceFloorMarkers:
    case kStepPlaceAttributes:
    case kStepPickMarkerRegion: {
      if (m_state.promptStep != kStepPickMarkerRegion &&
          (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr)) {
        ShowMessage(kNoRoomToModify);
        return false;
      }
      if (m_regions.current == m_regions.previous) {
        ShowSelectionAndRepaint();
      } else if (CRegion* previous = m_regions.previous) {
        previous->m_nSelectedItem = -1;
        ShowSelectionAndRedrawRegion();
      }
      if (m_state.promptStep == kStepPickMarkerRegion)
        PickMarkerRegion();
      else
        PlaceMarkerAtCursor();
      return false;
    }
    case kStepRoomProperties:
      SetRoomProperties();
      return false;
    default:
      return false;
  }
}

bool CKOVView::ClickByMode(int keyFlags, const ScreenPoint& point) {
  switch (m_state.mode) {
    case kModeAddingRoom:
    case kModeAddingPath:
    case kModeTransformRoom:
      return ClickBearing(point);
    case kModeAddStairs:
      return PickStairsAtCursor();
    case kModeAddSymbol:
      return PickSymbolAtCursor();
    case kModeEdit:
      return ClickItemByMode(keyFlags);
    case kModeZoom:
    case kModePan:
      return ZoomPanMouseMove(keyFlags, point);
    case kModeAddRecess:
      return ClickWallForEdit(0);
    case kModeAddBeam:
      return PickBeamAtCursor();
    case kModeTileGrid:
      return ClickTilePane();
    case kModePhoto:
      return ClickPhotoPane(point);
    default:
      return false;
  }
}

void CKOVView::OnLButtonDblClk(int, const ScreenPoint& point) {
  m_nav.cursor = point;
  m_nav.panFlag = true;
}

void CKOVView::OnMButtonDown(const ScreenPoint& point) {
  m_nav.cursor = point;
  m_nav.panFlag = true;
}

void CKOVView::OnMButtonUp() {
  if (m_paint.compositeOffset.x != 0 || m_paint.compositeOffset.y != 0) {
    m_paint.compositeOffset = ScreenPoint{};
    InvalidateAll();
  }
  m_nav.panFlag = false;
}

// --- Release ------------------------------------------------------------------------------------

void CKOVView::OnLButtonUp(int keyFlags, const ScreenPoint& point) {
  m_nav.panFlag = false;
  DragPan(keyFlags, point);
  // The drag moved a copy of the static layer; the plan is drawn again where it now is. Looking
  // elsewhere changes nothing in the drawing.
  if (m_paint.compositeOffset.x != 0 || m_paint.compositeOffset.y != 0) {
    m_paint.compositeOffset = ScreenPoint{};
    InvalidateAll();
  }
  switch (m_state.mode) {
    case kModeEdit:
      ModeCharClick(keyFlags, point);
      return;
    case kModeZoom:
    case kModePan:
    case kModeQueryDistance:
      GetSnappedCursorScreenPoint(m_nav.cursor);
      break;
    case kModeZoomToWindow:
      break;
    default:
      return;
  }
  switch (m_state.promptStep) {
    case kStepPan:
      m_nav.panFlag = false;
      break;
    case kStepZoomWindow:
      if (m_nav.anchor.x == -1) {
        m_nav.anchor = m_nav.cursor;
        break;
      }
      m_nav.zoomCorner2 = m_nav.cursor;
      if (m_panes.selectRooms != nullptr && m_panes.selectRooms->m_nSelectionKind == CSelectRoomsDlg::kByCrossing &&
          !m_nav.zoomWindowToggle) {
        SelectRoomsInWindow();
        m_nav.anchor.x = -1;
        break;
      }
      ZoomTo(3);
      m_nav.anchor.x = -1;
      PushScreenView();
      RestoreMode2();
      RepaintOverlay();
      m_nav.zoomWindowToggle = false;
      break;
    case kStepQueryDistance:
      QueryDistanceClick();
      break;
    default:
      break;
  }
}

void CKOVView::QueryDistanceClick() {
  CPrecisionPoint& first = *m_capture.queryFirstPoint;
  CPrecisionPoint& second = *m_capture.querySecondPoint;
  if (IsUnsetPoint(first)) {
    GetSnappedCursorPoint(first);
    return;
  }
  if (m_capture.snapMode == 2) {
    CPrecisionPoint at;
    ScreenToWorld(m_nav.cursor, at);
    if (std::unique_ptr<CLine> wall = FindWallNearPoint(at)) {
      CLine extended(*wall);
      extended.ExtendFrom(*wall, 1000.0, 0);
      second = extended.PerpendicularFootOnSegment(first);
    } else {
      GetSnappedCursorPoint(second);
    }
  } else {
    GetSnappedCursorPoint(second);
  }
  WorldToScreen(first, m_capture.queryLineStart);
  WorldToScreen(second, m_capture.queryLineEnd);
  m_capture.queryLineShown = true;

  std::string distance = TrimRight(FormatC("%-10.3lf", first.Distance(second)));
  const std::string bearing = TrimRight(FormatC("%-8.4lf", DecimalToDms(CLine(first, second).GetBearing())));
  const int room = 18 - static_cast<int>(bearing.size()) - static_cast<int>(distance.size());
  if (room >= 0) distance.append(static_cast<std::size_t>(room + 1), '_');
  if (m_panes.query != nullptr) m_panes.query->AddResult(distance + bearing);

  first = CPrecisionPoint(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  second = CPrecisionPoint(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_nav.anchor.x = -1;
  RepaintOverlay();
  // The line stays a moment, then the overlay is drawn without it.
  QTimer::singleShot(kQueryLineMs, this, [this] {
    m_capture.queryLineShown = false;
    RepaintOverlay();
  });
}

// --- Picks ----------------------------------------------------------------------------------------

void CKOVView::ShowCursorCoordinates() {
  CPrecisionPoint world;
  ScreenToWorld(m_nav.cursor, world);
  ShowCoordinates(CoordinatesText(world));
}

bool CKOVView::PickAtCursor(int roomPick, int roomSet, int kind) {
  CPrecisionPoint at;
  ScreenToWorld(m_nav.cursor, at);
  if (roomPick == 1) {
    CRoomSet* paneSet = m_panes.selectRooms != nullptr ? &m_panes.selectRooms->m_rooms : nullptr;
    if (roomSet == 1) {
      CRegion* current = m_regions.current;
      if (current != nullptr && (kind == 1 || (paneSet != nullptr && paneSet->ContainsRegion(current)))) {
        current->m_nCurrent = 0;
        current->m_nState = kRegionStateMarked;
      }
      if (kind == 1) {
        m_regions.previous = m_regions.current;
        if (paneSet != nullptr) paneSet->SelectNearestWall(at);
      } else if (kind == 2) {
        PickRoomAtCursor();
      } else {
        FindRoomAtCursorRegion();
      }
    } else if (kind == 2) {
      PickRoomAtCursor();
    } else {
      FindRoomAtCursorRegion();
    }
    if (m_regions.current == nullptr) return false;
    m_regions.current->m_nCurrent = 1;
    m_regions.current->m_nState = kRegionStateVertex;
  }
  if (m_regions.current == nullptr) return false;
  if (m_paint.symbolPick) {
    if (m_pDoc != nullptr)
      for (CRoom* room : m_pDoc->m_rooms)
        if (CRegion* first = room->FirstRegion())
          for (CPlacedSymbol* symbol : first->m_placedSymbols) symbol->m_nSelectedGrip = -1;
    PickSymbolByGrip(1);
    ShowSelectionAndRepaint();
  } else {
    NearestVertex();
  }
  CRegion* previous = m_regions.previous;
  if (previous != nullptr && previous != m_regions.current) {
    previous->m_nSelectedItem = -1;
    previous->m_nSecondIndex = -1;
    previous->m_nCurrent = 0;
    if (m_state.mode != kModeTransformRoom) previous->m_nState = kRegionStateNone;
    ShowSelectionAndRedrawRegion();
  } else {
    ShowSelectionAndRepaint();
  }
  return true;
}

bool CKOVView::ClickWallForEdit(int roomSet) {
  const int step = m_state.promptStep;
  if (step == kStepEditWall || step == 88) {
    NearestWall();
  } else {
    CRegion* current = m_regions.current;
    if (roomSet == 1 && current != nullptr && m_panes.selectRooms != nullptr &&
        m_panes.selectRooms->m_rooms.ContainsRegion(current)) {
      current->m_nCurrent = 0;
      current->m_nState = kRegionStateMarked;
    }
    PickWallForMode(0);
  }
  CRegion* region = m_regions.current;
  if (step == kStepEditWall && region != nullptr) {
    const int k = region->m_nSelectedItem;
    if (k >= 1 && k < region->m_vertices.GetSize()) {
      const CPrecisionPoint& a = *region->m_vertices.GetAt(k - 1);
      const CPrecisionPoint& b = *region->m_vertices.GetAt(k);
      const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
      const CWall* wall = k < region->m_walls.GetSize() ? region->m_walls.GetAt(k) : nullptr;
      if (wall != nullptr && m_pDoc != nullptr) {
        const int layer = m_pDoc->m_layers.FindIndexById(wall->m_nLayerId);
        if (layer >= 0 && layer < m_pDoc->m_layers.GetSize())
          Shell().SetLayerSelection(m_pDoc->m_layers.GetAt(layer)->m_strName);
      }
      const double bearing = CLine(a, b).GetBearing();
      FillEditWallPane(length, bearing, wall != nullptr ? wall->m_dLength : kUnsetLength, bearing);
    }
    setFocus();
  }
  return true;
}

void CKOVView::SelectRoomsInWindow() {
  if (m_pDoc == nullptr) return;
  const bool remove = m_panes.selectRooms != nullptr && m_panes.selectRooms->m_nAddOrRemove != 0 &&
                      m_panes.selectRooms->m_nAddOrRemove != -1;
  const bool deleting = m_panes.selectRooms != nullptr && m_panes.selectRooms->m_nStartingStep == kStepDeleteRooms;
  // The regions test their vertices against the rubber band of the view that hosts the model; a
  // view that is not the host tests them itself.
  const ScreenRect band = GetSelectionRect();
  const int left = std::min(band.left, band.right);
  const int right = std::max(band.left, band.right);
  const int top = std::min(band.top, band.bottom);
  const int bottom = std::max(band.top, band.bottom);
  auto hasVertexInBand = [&](CRegion& region) {
    if (GetViewHost() == this)
      return region.HasVertexInRect(PanX(), PanY(), ViewScale(), WindowWidth() / 2, WindowHeight() / 2);
    for (const CPrecisionPoint* v : region.m_vertices) {
      ScreenPoint s;
      WorldToScreen(*v, s);
      if (s.x > left && s.x < right && s.y > top && s.y < bottom) return true;
    }
    return false;
  };
  for (CRoom* room : m_pDoc->m_rooms) {
    if (room->m_strFloor == kXrefFloor) continue;
    for (CRegion* region : room->m_regions) {
      const bool inside = hasVertexInBand(*region);
      // Rooms made by a tile grid are taken only by the delete command.
      if (inside && (region->m_nGridRegion != 1 || deleting)) {
        region->m_nSelected = 1;
        region->m_nState = remove ? kRegionStateNone : kRegionStateMarked;
      }
    }
  }
  InvalidateAllAndHighlight();
}

void CKOVView::SelectRoom(CRoom* room) {
  // The room and the rooms hanging on it, marked as chosen.
  SelectRoomAndLinked(room, 1);
}

bool CKOVView::DragPlacementCursor(int keyFlags, const ScreenPoint& point) {
  const int step = m_state.promptStep;
  if ((step != kStepPlaceText && step != kStepPlaceCeilingMarker && step != kStepPlaceFloorMarker) ||
      keyFlags != MK_LBUTTON)
    return false;
  if (m_capture.movedPoint != nullptr) ScreenToWorldKeepZ(point, *m_capture.movedPoint);
  ShowSelectionAndRepaint();
  return true;
}
