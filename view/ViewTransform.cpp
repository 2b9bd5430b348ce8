// World-to-screen transform, zoom, pan, the zoom history and snapping of the cursor.
//
// A plan point (x, y) is at window pixel (W/2 - pan.x + scale * x, H/2 - pan.y - scale * y),
// truncated toward zero; scale and pan live in the document so that a drawing reopens where it
// was left. Conversions to window pixels saturate at the int range: a zoom onto a tiny wall can
// put far-away plan points billions of pixels off the window, and those must stay harmless.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/core/Prompt.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

namespace {

constexpr int kEscapeKey = 0x1B;
constexpr double kDefaultScale = 10.0;
constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 1000.0;
constexpr char kZoomToRoomMessage[] = "Move the cursor to the room that you want to zoom to.";
constexpr char kNeedRoomMessage[] = "File must contain a room";
constexpr char kNoPlaneMessage[] = "There is no selected plane";

bool IsOneOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value) return true;
  return false;
}

// Whether the first region of some room has a wall (the perpendicular snap looks at those).
bool HasAnyWall(const CKOVDoc& doc) {
  for (const CRoom* room : doc.m_rooms) {
    const CRegion* region = room->FirstRegion();
    if (region != nullptr && region->m_vertices.GetSize() >= 2) return true;
  }
  return false;
}

// While the select-rooms pane chooses rooms by a crossing window, the zoom window's rectangle
// selects rooms instead of zooming.
bool CrossingSelection(const CKOVView& view) {
  return view.m_panes.selectRooms != nullptr &&
         view.m_panes.selectRooms->m_nSelectionKind == CSelectRoomsDlg::kByCrossing;
}

}  // namespace

double CKOVView::ViewScale() const {
  const double s = m_pDoc != nullptr ? m_pDoc->m_dScale : kDefaultScale;
  return std::isfinite(s) && s > 0.0 ? s : kDefaultScale;
}

double CKOVView::PanX() const {
  return m_pDoc != nullptr && m_pDoc->m_pPanPoint ? m_pDoc->m_pPanPoint->x : 0.0;
}

double CKOVView::PanY() const {
  return m_pDoc != nullptr && m_pDoc->m_pPanPoint ? m_pDoc->m_pPanPoint->y : 0.0;
}

CPrecisionPoint& CKOVView::PanPoint() {
  if (!m_pDoc->m_pPanPoint) m_pDoc->m_pPanPoint = std::make_unique<CPrecisionPoint>();
  return *m_pDoc->m_pPanPoint;
}

double SnapToSpacing(double value, double spacing) {
  if (!std::isfinite(spacing) || spacing <= 0.0) return value;
  const double v = value / spacing;
  // A spacing so fine that the count of steps overflows leaves the value too.
  if (!std::isfinite(v)) return value;
  const double t = std::trunc(v);
  if (std::fabs(v) - std::fabs(t) < 0.5) return t * spacing;
  return v >= 0.0 ? (t + 1.0) * spacing : (t - 1.0) * spacing;
}

// --- The transform ------------------------------------------------------------------------

void CKOVView::WorldToScreen(const CPrecisionPoint& world, ScreenPoint& screen) const {
  const double scale = ViewScale();
  screen.x = ToPixel((WindowWidth() / 2 - PanX()) + scale * world.x);
  screen.y = ToPixel((WindowHeight() / 2 - PanY()) - scale * world.y);
}

void CKOVView::ScreenToWorld(const ScreenPoint& screen, CPrecisionPoint& world) const {
  ScreenToWorldKeepZ(screen, world);
  world.z = 0.0;
}

void CKOVView::ScreenToWorld(const ScreenPoint& window, double& x, double& y) {
  CPrecisionPoint p;
  ScreenToWorld(window, p);
  x = p.x;
  y = p.y;
}

void CKOVView::ScreenToWorldKeepZ(const ScreenPoint& screen, CPrecisionPoint& world) const {
  const double scale = ViewScale();
  world.x = (screen.x - (WindowWidth() / 2 - PanX())) / scale;
  world.y = ((WindowHeight() / 2 - PanY()) - screen.y) / scale;
}

// --- Zoom ---------------------------------------------------------------------------------

void CKOVView::SetZoom(double scale) {
  if (m_pDoc == nullptr || std::isnan(scale)) return;
  if (scale > kMaxZoom)
    scale = kMaxZoom;
  else if (scale < kMinZoom)
    scale = kMinZoom;
  const double old = ViewScale();
  // The plan point under the cursor stays under it.
  const double h = static_cast<double>(WindowWidth() / 2) - m_nav.cursor.x;
  const double l = static_cast<double>(WindowHeight() / 2) - m_nav.cursor.y;
  CPrecisionPoint& pan = PanPoint();
  pan.x = scale * ((pan.x - h) / old) + h;
  pan.y = scale * ((pan.y - l) / old) + l;
  m_pDoc->m_dScale = scale;
}

void CKOVView::ZoomTo(int kind) {
  if (m_pDoc == nullptr) return;
  CPrecisionPoint min(0.0, 0.0), max(0.0, 0.0);
  const int display = m_pDoc->m_nDisplayMode;
  const bool threeD = display == kDisplay3D;
  if (threeD) {
    if (kind == 1) Get3DExtents(min, max);
  } else if (display == kDisplayElevation) {
    if (kind == 1) {
      GetElevationExtents(min, max);
    } else {
      // The region whose wall is the selected plane line.
      CRegion* found = nullptr;
      if (m_pDoc->m_pPlaneLine) {
        const CLine& plane = *m_pDoc->m_pPlaneLine;
        for (CRoom* room : m_pDoc->m_rooms) {
          for (CRegion* region : room->m_regions) {
            const CPrecisionPointArray& v = region->m_vertices;
            for (int i = 0; i + 1 < v.GetSize() && found == nullptr; ++i)
              if (v.GetAt(i)->IsEqual(plane.m_start) && v.GetAt(i + 1)->IsEqual(plane.m_end)) found = region;
            if (found != nullptr) break;
          }
          if (found != nullptr) break;
        }
      }
      if (found == nullptr || found->m_pOwner == nullptr) {
        ShowMessage(kNoPlaneMessage);
        return;
      }
      m_regions.previous = m_regions.current;
      m_regions.current = found;
      GetRoomElevationExtents(*found->m_pOwner, min, max);
    }
  } else {
    switch (kind) {
      case 1:
        GetPlanExtents(min, max);
        break;
      case 2: {
        // In capture and placement modes the room worked on is meant, not the one under the cursor.
        if (!IsOneOf(m_state.mode, {2, 7, 8, 24, 25}) && FindRoomAtCursorRegion() == nullptr) {
          ShowMessage(kZoomToRoomMessage);
          return;
        }
        if (m_regions.current == nullptr || m_regions.current->m_pOwner == nullptr) {
          ShowMessage(kZoomToRoomMessage);
          return;
        }
        GetRoomExtents(*m_regions.current->m_pOwner, min, max);
        break;
      }
      case 3: {
        CPrecisionPoint a, b;
        ScreenToWorld(m_nav.anchor, a);
        ScreenToWorld(m_nav.zoomCorner2, b);
        min = CPrecisionPoint(std::fmin(a.x, b.x), std::fmin(a.y, b.y));
        max = CPrecisionPoint(std::fmax(a.x, b.x), std::fmax(a.y, b.y));
        break;
      }
      case 4: {
        CRegion* region = FindRoomAtCursorRegion();
        if (region == nullptr || region->m_vertices.GetSize() < 2) {
          ShowMessage(kNeedRoomMessage);
          return;
        }
        const int last = region->m_vertices.GetSize() - 1;
        if (m_state.promptStep == 49)
          region->m_nSelectedItem = last;
        else
          NearestWall();
        // A wall is known by its end vertex.
        const int wall = std::clamp(region->m_nSelectedItem, 1, last);
        const CPrecisionPoint& p = *region->m_vertices.GetAt(wall - 1);
        const CPrecisionPoint& q = *region->m_vertices.GetAt(wall);
        min = CPrecisionPoint(std::fmin(p.x, q.x), std::fmin(p.y, q.y));
        max = CPrecisionPoint(std::fmax(p.x, q.x), std::fmax(p.y, q.y));
        break;
      }
      case 5:
        if (!m_pDoc->m_rooms.IsEmpty()) GetPathExtents(*m_pDoc->m_rooms.GetLast(), min, max);
        break;
      default:
        break;
    }
  }

  const int halfW = WindowWidth() / 2;
  const int halfH = WindowHeight() / 2;
  const double dx = max.x - min.x;
  const double dy = max.y - min.y;
  double f = dx == 0.0 ? 0.0 : std::fabs((WindowWidth() - 10) / dx);
  double e = dy == 0.0 ? 0.0 : std::fabs((WindowHeight() - 15) / dy);
  const bool fit3D = threeD && kind == 1;
  if (fit3D) {
    // The 3D extents are pixels at the current scale.
    f *= ViewScale();
    e *= ViewScale();
  }
  if (std::fabs(f) < 1e-5) f = e;
  if (std::fabs(e) < 1e-5) e = f;
  if (std::fabs(f) < 1e-5 && std::fabs(e) < 1e-5) return;
  const double scale = 0.9 * std::min(f, e);
  // A box with a coordinate that is not a number, or too small for a finite scale, changes nothing.
  if (!std::isfinite(scale) || scale <= 0.0) return;
  m_pDoc->m_dScale = scale;
  m_pDoc->SetViewModified();
  const double cx = min.x / 2 + max.x / 2;
  const double cy = min.y / 2 + max.y / 2;
  // The centre lands 3 pixels left of and 5 pixels above the window centre.
  CPrecisionPoint& pan = PanPoint();
  pan.x = static_cast<double>(ToPixel(cx * scale + halfW)) + 3 - halfW;
  pan.y = static_cast<double>(ToPixel(halfH - cy * scale + 5.0)) - halfH;
  if (fit3D) {
    CPrecisionPoint min3, max3;
    Get3DExtents(min3, max3);
    const double cx3 = min3.x / 2 + max3.x / 2;
    const double cy3 = min3.y / 2 + max3.y / 2;
    m_pDoc->m_n3DOffsetX = ToPixel(halfW - static_cast<double>(ToPixel(cx3)));
    m_pDoc->m_n3DOffsetY = ToPixel(halfH - static_cast<double>(ToPixel(cy3)));
  }
  InvalidateAll();
}

void CKOVView::PushScreenView() {
  CPrecisionPoint first, second;
  ScreenToWorld(ScreenPoint{0, 0}, first);
  ScreenToWorld(ScreenPoint{WindowWidth(), WindowHeight()}, second);
  m_nav.zoomHistory.Add(std::make_unique<CScreenView>(first, second));
}

void CKOVView::OnZoomToFit() {
  ZoomTo(1);
  PushScreenView();
}

void CKOVView::OnViewZoomPrevious() {
  const int n = m_nav.zoomHistory.GetSize();
  if (n == 0) return;
  // The window used stays in the history, so repeating walks back and stops at the oldest.
  int used = 0;
  if (n >= 2) {
    m_nav.zoomHistory.DeleteAt(n - 1);
    used = n - 2;
  }
  const CScreenView* view = m_nav.zoomHistory.GetAt(used);
  WorldToScreen(*view->m_pFirst, m_nav.anchor);
  WorldToScreen(*view->m_pSecond, m_nav.zoomCorner2);
  ZoomTo(3);
  RepaintOverlay();
}

void CKOVView::OnViewZoomToFitRoom() {
  ZoomTo(2);
}

void CKOVView::OnViewZoomToFitWall() {
  ZoomTo(4);
}

void CKOVView::OnZoomToPath() {
  ZoomTo(5);
}

// --- Realtime zoom and pan, zoom window --------------------------------------------------

void CKOVView::OnViewZoomToWindow() {
  if (m_state.mode == 14 || m_state.mode == 15) {
    m_nav.anchor.x = -1;
    SetMode(16);
  } else if (m_state.mode == 16 && !CrossingSelection(*this)) {
    RestoreMode2();
    m_nav.zoomWindowToggle = false;
  } else {
    m_nav.anchor.x = -1;
    SetMode(16);
    m_nav.zoomWindowToggle = !m_nav.zoomWindowToggle;
  }
  RepaintOverlay();
}

void CKOVView::OnZoomMode() {
  if (m_state.mode == 15 || m_state.mode == 16) {
    SetMode(14);
  } else if (m_state.mode == 14) {
    RestoreMode2();
    PushScreenView();
  } else {
    SaveMode2();
    SetMode(14);
  }
  RepaintOverlay();
}

void CKOVView::OnPanMode() {
  if (m_state.mode == 14 || m_state.mode == 16) {
    SetMode(15);
  } else if (m_state.mode == 15) {
    RestoreMode2();
    PushScreenView();
    m_nav.panFlag = false;
  } else {
    SaveMode2();
    SetMode(15);
  }
  RepaintOverlay();
}

bool CKOVView::ZoomPanMouseMove(int, const ScreenPoint& point) {
  switch (m_state.promptStep) {
    case 2:
      m_nav.realtimeZoomStart = point;
      m_nav.realtimeZoomScale = ViewScale();
      return true;
    case 3:
      m_nav.cursor = point;
      m_nav.panFlag = true;
      return true;
    default:
      return false;
  }
}

bool CKOVView::ZoomPanDrag(int buttons, const ScreenPoint& point) {
  switch (m_state.promptStep) {
    case 2:
      if (buttons == MK_LBUTTON) {
        const double s0 = m_nav.realtimeZoomScale;
        const double scale = s0 + (m_nav.realtimeZoomStart.y - point.y) / 10.0 * (s0 / 15);
        if (scale > 0.0 && scale < 10000.0) {
          SetZoom(scale);
          InvalidateAll();
        }
      }
      return true;
    case 3:
      // The pan itself is the drag pan of the mouse-move handler.
      return true;
    case 4:
      if (m_nav.anchor.x > 0) {
        m_nav.cursor = point;
        RepaintOverlay();
      }
      return true;
    case 5:
      if (m_capture.queryFirstPoint && !IsUnsetPoint(*m_capture.queryFirstPoint)) {
        m_nav.cursor = point;
        RepaintOverlay();
      }
      return true;
    default:
      return false;
  }
}

bool CKOVView::ZoomPanKey(int virtualKey) {
  if (m_state.promptStep != 2 && m_state.promptStep != 3) return false;
  if (virtualKey != kEscapeKey) return false;
  const bool panning = m_state.promptStep == 3;
  RestoreMode2();
  PushScreenView();
  RepaintOverlay();
  if (panning) m_nav.panFlag = false;
  return true;
}

void CKOVView::DragPan(int buttons, const ScreenPoint& point) {
  if ((buttons & (MK_LBUTTON | MK_MBUTTON)) == 0) return;
  if (m_nav.panFlag && m_state.mode != 14 && m_pDoc != nullptr) {
    const int dx = ToPixel(static_cast<double>(m_nav.cursor.x) - point.x);
    const int dy = ToPixel(static_cast<double>(m_nav.cursor.y) - point.y);
    m_paint.compositeOffset.x = OffsetPixel(m_paint.compositeOffset.x, dx);
    m_paint.compositeOffset.y = OffsetPixel(m_paint.compositeOffset.y, dy);
    CPrecisionPoint& pan = PanPoint();
    pan.x += dx;
    pan.y += dy;
    ShowSelectionAndRepaint();
  } else {
    RepaintOverlay();
  }
  if (m_state.mode != 14) m_nav.cursor = point;
}

// --- Keyboard and wheel ------------------------------------------------------------------

bool CKOVView::PanByKey(int virtualKey, int keyFlags) {
  if (m_pDoc == nullptr) return false;
  // A key that was up before this message moves a little; a repeating key moves on faster.
  const int step = keyFlags < 16000 ? 2 : 30;
  CPrecisionPoint& pan = PanPoint();
  int cursorDx = 0, cursorDy = 0;
  switch (virtualKey) {
    case VK_NEXT:
    case 'J':
      pan.x -= step;
      cursorDx = step;
      break;
    case VK_END:
    case 'H':
      pan.y -= step;
      cursorDy = step;
      break;
    case VK_HOME:
    case 'Y':
      pan.y += step;
      cursorDy = -step;
      break;
    case VK_DELETE:
    case 'G':
      pan.x += step;
      cursorDx = -step;
      break;
    case VK_ADD:
    case VK_OEM_PLUS:
      SetZoom(ViewScale() * (1 + step / 100.0));
      break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      SetZoom(ViewScale() - step * ViewScale() / 100);
      break;
    default:
      return false;
  }
  if (m_nav.panFlag && (cursorDx != 0 || cursorDy != 0)) {
    // The cursor moves with the plan and stays inside the window.
    m_nav.cursor.x = std::clamp(OffsetPixel(m_nav.cursor.x, cursorDx), 0, std::max(0, WindowWidth()));
    m_nav.cursor.y = std::clamp(OffsetPixel(m_nav.cursor.y, cursorDy), 0, std::max(0, WindowHeight()));
  }
  InvalidateAll();
  m_pDoc->SetViewModified();
  m_capture.markerPick = false;
  return true;
}

void CKOVView::OnMouseWheel(int delta) {
  if (m_pDoc == nullptr) return;
  RepaintOverlay();
  const double s = ViewScale();
  SetZoom(delta <= 0 ? s - s * 40 / 100 : s + s * 40 / 100);
  InvalidateAll();
  m_pDoc->SetViewModified();
}

// --- Snapping and centring -----------------------------------------------------------------

void CKOVView::GetSnappedCursorPoint(CPrecisionPoint& out) {
  ScreenToWorld(m_nav.cursor, out);
  if (m_pDoc == nullptr) return;
  if (m_pDoc->m_bGridSnap) {
    out.x = SnapToSpacing(out.x, m_pDoc->m_dMajorGrid);
    out.y = SnapToSpacing(out.y, m_pDoc->m_dMajorGrid);
    return;
  }
  switch (m_capture.snapMode) {
    case 1:
      if (const CPrecisionPoint* vertex = FindNearestVertexOfAnyRoom()) out = *vertex;
      break;
    case 2:
      // Without any wall there is no foot to snap to, and the point stays where the cursor is.
      if (HasAnyWall(*m_pDoc)) {
        const CPrecisionPoint cursor = out;
        NearestPerpendicularPoint(out, cursor);
      }
      break;
    case 3:
      PickSymbolByGrip(0);
      // Without any symbol grip found so far the point stays where the cursor is.
      if (!IsUnsetPoint(m_capture.gripPoint)) out = m_capture.gripPoint;
      break;
    default:
      break;
  }
}

void CKOVView::GetSnappedCursorScreenPoint(ScreenPoint& out) {
  CPrecisionPoint p;
  ScreenToWorld(m_nav.cursor, p);
  if (m_pDoc != nullptr && m_pDoc->m_bGridSnap) {
    p.x = SnapToSpacing(p.x, m_pDoc->m_dMajorGrid);
    p.y = SnapToSpacing(p.y, m_pDoc->m_dMajorGrid);
  } else if (m_capture.snapMode == 1) {
    if (const CPrecisionPoint* vertex = FindNearestVertexOfAnyRoom()) p = *vertex;
  }
  WorldToScreen(p, out);
}

void CKOVView::CenterOnCapturePoint() {
  if (m_pDoc == nullptr) return;
  const CPrecisionPoint* point = nullptr;
  if (m_state.promptStep == 49 || m_state.promptStep == 50) {
    if (m_regions.current == nullptr || m_regions.current->m_vertices.IsEmpty()) return;
    point = m_state.promptStep == 49 ? m_regions.current->m_vertices.GetLast() : m_regions.current->m_vertices.GetAt(0);
  } else {
    if (!m_capture.capturePoint) return;
    point = m_capture.capturePoint.get();
  }
  // The window size of the last paint: the picture the user sees.
  const double scale = ViewScale();
  CPrecisionPoint& pan = PanPoint();
  const double originX = m_paint.windowWidth / 2 - pan.x;
  const double originY = m_paint.windowHeight / 2 - pan.y;
  pan.x = ToPixel(point->x * scale + originX) - originX;
  pan.y = ToPixel(originY - point->y * scale) - originY;
  m_pDoc->SetViewModified();
}
