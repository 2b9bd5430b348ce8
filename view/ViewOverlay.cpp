// The marks drawn straight on the window after every paint: the cursor cross, the zoom and pan
// marks, the zoom-window rubber rectangle, the measuring line and the bearing arrow. Each one
// records the window area it covered so that the next mouse move restores only that area.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "model/Geometry.h"
#include "model/Line.h"
#include "view/KOVView.h"
#include "view/QueryDlg.h"

namespace {

bool IsCrossStep(int step) {
  switch (step) {
    case 0:
    case 32:
    case 41:
    case 43:
    case 44:
    case 45:
    case 46:
    case 51:
    case kStepResectionSecondRoom:
    case kStepAddLinesBetweenPoints:
    case kStepDeleteLinesBetweenPoints:
    case kStepPlanePoint71:
    case kStepPlanePoint72:
    case 76:
    case 80:
      return true;
    default:
      return false;
  }
}

bool IsBearingStep(int step) {
  return step == 22 || step == 23 || step == 34 || step == 49 || step == 50 || step == 61;
}

ScreenRect Grown(const ScreenPoint& a, const ScreenPoint& b, int by) {
  return ScreenRect{OffsetPixel(std::min(a.x, b.x), -by), OffsetPixel(std::min(a.y, b.y), -by),
                    OffsetPixel(std::max(a.x, b.x), by), OffsetPixel(std::max(a.y, b.y), by)};
}

}  // namespace

void CKOVView::DrawOverlay(DrawingContext& dc) {
  if (m_pDoc == nullptr) return;
  const CKOVDoc& doc = *m_pDoc;
  const int step = m_state.promptStep;

  int pen = 2;
  if (step == 5) {
    pen = 15;
  } else if (IsBearingStep(step) && m_capture.baseBearing >= 1e-6 && m_capture.baseBearing <= 359.999999) {
    pen = 0;
  }
  const Pen previousPen = dc.SelectPen(m_pens[pen]);
  if (step == 5) dc.SetBackgroundMode(BackgroundMode::transparent);

  auto cross = [&] {
    const int x = m_nav.cursor.x;
    const int y = m_nav.cursor.y;
    dc.MoveTo(OffsetPixel(x, -5), y);
    dc.LineTo(OffsetPixel(x, 5), y);
    dc.MoveTo(x, OffsetPixel(y, -5));
    dc.LineTo(x, OffsetPixel(y, 5));
  };
  auto markRect = [&] {
    m_paint.overlayRect = ScreenRect{OffsetPixel(m_nav.cursor.x, -5), OffsetPixel(m_nav.cursor.y, 6),
                                     OffsetPixel(m_nav.cursor.x, 6), OffsetPixel(m_nav.cursor.y, -5)};
  };

  if (IsCrossStep(step)) {
    if (doc.m_bGridSnap) {
      CPrecisionPoint world;
      ScreenToWorld(m_nav.cursor, world);
      world.x = SnapToSpacing(world.x, doc.m_dMajorGrid);
      world.y = SnapToSpacing(world.y, doc.m_dMajorGrid);
      WorldToScreen(world, m_nav.cursor);
    }
    cross();
    markRect();
  } else if (step == 2) {
    const int x = m_nav.cursor.x;
    const int y = m_nav.cursor.y;
    dc.MoveTo(OffsetPixel(x, -5), OffsetPixel(y, -5));
    dc.LineTo(OffsetPixel(x, 5), OffsetPixel(y, -5));
    dc.LineTo(OffsetPixel(x, -5), OffsetPixel(y, 5));
    dc.LineTo(OffsetPixel(x, 5), OffsetPixel(y, 5));
    markRect();
  } else if (step == 3) {
    const int x = m_nav.cursor.x;
    const int y = m_nav.cursor.y;
    dc.MoveTo(x, OffsetPixel(y, -5));
    dc.LineTo(OffsetPixel(x, 5), y);
    dc.LineTo(x, OffsetPixel(y, 5));
    dc.LineTo(OffsetPixel(x, -5), y);
    dc.LineTo(x, OffsetPixel(y, -5));
    markRect();
  } else if (step == 4) {
    if (m_nav.anchor.x < 1) {
      cross();
      markRect();
    } else {
      const ScreenPoint a = m_nav.anchor;
      const ScreenPoint c = m_nav.cursor;
      dc.Polyline({a, {a.x, c.y}, c, {c.x, a.y}, a});
      m_paint.overlayRect = Grown(a, c, 1);
    }
  } else if (step == 5) {
    const ScreenPoint kept = m_nav.cursor;
    ScreenPoint snapped = m_nav.cursor;
    GetSnappedCursorScreenPoint(snapped);
    m_nav.cursor = snapped;
    const int w = WindowWidth();
    const int h = WindowHeight();
    const bool nearEdge = m_nav.cursor.x < 2 || m_nav.cursor.x > w - 2 || m_nav.cursor.y < 2 || m_nav.cursor.y > h - 2;
    if (!nearEdge) {
      if (!m_capture.queryFirstPoint || IsUnsetPoint(*m_capture.queryFirstPoint)) {
        cross();
        markRect();
      } else {
        const CPrecisionPoint& first = *m_capture.queryFirstPoint;
        WorldToScreen(first, m_nav.anchor);
        if (m_capture.snapMode == 2) {
          CPrecisionPoint at;
          ScreenToWorld(m_nav.cursor, at);
          if (std::unique_ptr<CLine> wall = FindWallNearPoint(at)) {
            CLine extended(*wall);
            extended.ExtendFrom(*wall, 1000.0, 0);
            // Only a foot that lies on the extended wall moves the cursor; without one the
            // cursor stays where the snapping put it.
            const double dx = extended.m_end.x - extended.m_start.x;
            const double dy = extended.m_end.y - extended.m_start.y;
            const double t =
                ((first.x - extended.m_start.x) * dx + (first.y - extended.m_start.y) * dy) / (dx * dx + dy * dy);
            if (t >= 0.0 && t <= 1.0) WorldToScreen(extended.PerpendicularFootOnSegment(first), m_nav.cursor);
          }
        } else if (m_capture.snapMode == 3) {
          PickSymbolByGrip(0);
          if (!IsUnsetPoint(m_capture.gripPoint)) WorldToScreen(m_capture.gripPoint, m_nav.cursor);
        }

        // The line starts where it enters the visible part of the window (below the query pane).
        const double top = (m_panes.query && m_panes.query->isVisible() ? m_panes.query->height() : 0) + 2;
        const CLine path(CPrecisionPoint(m_nav.anchor.x, m_nav.anchor.y, 0),
                         CPrecisionPoint(m_nav.cursor.x, m_nav.cursor.y, 0));
        const CLine edges[] = {
            CLine(CPrecisionPoint(0, top, 0), CPrecisionPoint(w, top, 0)),
            CLine(CPrecisionPoint(0, top, 0), CPrecisionPoint(0, h, 0)),
            CLine(CPrecisionPoint(w, top, 0), CPrecisionPoint(w, h, 0)),
            CLine(CPrecisionPoint(0, h, 0), CPrecisionPoint(w, h, 0)),
        };
        for (const CLine& edge : edges) {
          CPrecisionPoint crossing;
          if (path.Intersect(edge, &crossing)) {
            m_nav.anchor = ScreenPoint{ToPixel(crossing.x), ToPixel(crossing.y)};
            break;
          }
        }

        dc.MoveTo(m_nav.anchor.x, m_nav.anchor.y);
        dc.LineTo(m_nav.cursor.x, m_nav.cursor.y);
        m_paint.overlayRect = Grown(m_nav.anchor, m_nav.cursor, 2);
      }
    }
    m_nav.cursor = kept;
    dc.SetBackgroundMode(BackgroundMode::opaque);
  } else if (step == 22 || step == 23 || step == 34 || step == 61) {
    if (m_capture.capturePoint) DrawBearingArrow(dc, *m_capture.capturePoint);
  } else if (step == 49 || step == 50) {
    if (m_regions.current != nullptr && !m_regions.current->m_vertices.IsEmpty()) {
      const CPrecisionPointArray& vertices = m_regions.current->m_vertices;
      DrawBearingArrow(dc, *vertices.GetAt(step == 49 ? vertices.GetSize() - 1 : 0));
    }
  }

  // The line of the last distance measured, shown for a moment after the second click.
  if (m_capture.queryLineShown) {
    const ScreenPoint a = m_capture.queryLineStart;
    const ScreenPoint b = m_capture.queryLineEnd;
    dc.SelectPen(Pen{PenStyle::solid, 3, Color{0, 255, 0}});
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    const ScreenRect line = Grown(a, b, 3);
    ScreenRect& r = m_paint.overlayRect;
    r = ScreenRect{std::min({r.left, r.right, line.left}), std::min({r.top, r.bottom, line.top}),
                   std::max({r.left, r.right, line.right}), std::max({r.top, r.bottom, line.bottom})};
  }

  dc.SelectPen(previousPen);
}

void CKOVView::DrawBearingArrow(DrawingContext& dc, const CPrecisionPoint& at) {
  if (m_pDoc == nullptr) return;
  const double scale = ViewScale();
  // The arrow grows with the zoom between two limits.
  const double u = (scale > 30.0 ? 30.0 : (scale >= 3.0 ? scale : 3.0)) * 0.6;
  const double length = 5.0 * u;
  ScreenPoint p;
  WorldToScreen(at, p);
  const int px = p.x;
  const int py = p.y;

  dc.Ellipse(OffsetPixel(px, -2), OffsetPixel(py, -2), OffsetPixel(px, 2), OffsetPixel(py, 2));

  const double b = m_capture.bearing;
  const ScreenPoint tip{ToPixel(px + length * SinDegrees(b) + 0.5), ToPixel(py + 0.5 - length * CosDegrees(b))};
  dc.MoveTo(px, py);
  dc.LineTo(tip.x, tip.y);
  for (const double e : {150.0 - b, 210.0 - b}) {
    dc.MoveTo(tip.x, tip.y);
    dc.LineTo(ToPixel(tip.x - u * SinDegrees(e)), ToPixel(tip.y - u * CosDegrees(e)));
  }

  m_paint.overlayRect = ScreenRect{ToPixel(px - length - 5), ToPixel(py + 1 + length + 5), ToPixel(px + 1 + length + 5),
                                   ToPixel(py - length - 5)};
}
