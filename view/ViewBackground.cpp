// The first things of the static layer: the background, the two grids with the origin cross,
// and the control stations with their names and heights.

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Text.h"
#include "platform/gui/QtDrawingContext.h"
#include "view/KOVView.h"

namespace {

// Draws one direction of a grid: lines at origin + i * spacing that fall within [0, extent],
// each from 0 to across. The first line is the one nearest the window centre, so the number
// of lines drawn is bounded by the window size, whatever the pan.
void DrawGridLines(DrawingContext& dc, double origin, int centre, double spacing, int extent, int across,
                   bool vertical) {
  double start = origin - std::trunc((origin - centre) / spacing) * spacing;
  // With a pan far beyond the plan the quotient above loses its fraction; the remainder is
  // exact and keeps the start next to the centre.
  if (!std::isfinite(start) || std::fabs(start - centre) > spacing)
    start = centre + std::fmod(origin - centre, spacing);
  if (!std::isfinite(start)) return;

  auto line = [&](double at) {
    const int p = ToPixel(at + 0.5);
    if (vertical) {
      dc.MoveTo(p, 0);
      dc.LineTo(p, across);
    } else {
      dc.MoveTo(0, p);
      dc.LineTo(across, p);
    }
  };
  for (double at = start; at <= extent; at += spacing) line(at);
  for (double at = start; at >= 0; at -= spacing) line(at);
}

// One grid in pixels of spacing s, or nothing when its lines would be 7 pixels apart or closer
// (or the spacing is no usable number).
void DrawGrid(DrawingContext& dc, const Pen& pen, double spacing, double scale, double x0, double y0, int w, int h) {
  if (!std::isfinite(spacing) || spacing <= 0.0) return;
  const double s = spacing * scale;
  if (!std::isfinite(s) || !(s > 7.0)) return;
  dc.SelectPen(pen);
  DrawGridLines(dc, x0, w / 2, s, w, h, true);
  DrawGridLines(dc, y0, h / 2, s, h, w, false);
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

void CKOVView::DrawBackgroundAndGrid(DrawingContext& dc, int drawGrid) {
  if (m_pDoc == nullptr) return;
  const CKOVDoc& doc = *m_pDoc;
  const int w = WindowWidth();
  const int h = WindowHeight();

  // The gaps of the dotted grid pen take this colour while the background mode is opaque.
  if (auto* qt = dynamic_cast<QtDrawingContext*>(&dc)) qt->SetBackgroundColor(m_colours[3]);

  const Brush previousBrush = dc.SelectBrush(m_brushes[8]);
  const Pen previousPen = dc.SelectPen(m_pens[12]);
  dc.Rectangle(0, 0, w, h);

  const double x0 = w / 2 - PanX();
  const double y0 = h / 2 - PanY();
  const bool plan = doc.m_nDisplayMode == kDisplayPlan;
  if (doc.m_bShowGrid && drawGrid == 1 && plan) {
    DrawGrid(dc, m_pens[19], doc.m_dMinorGrid, ViewScale(), x0, y0, w, h);
    DrawGrid(dc, m_pens[8], doc.m_dMajorGrid, ViewScale(), x0, y0, w, h);
  }

  if (plan) {
    dc.SelectPen(m_pens[8]);
    const int cx = ToPixel(x0);
    const int cy = ToPixel(y0);
    dc.MoveTo(cx, OffsetPixel(cy, -5));
    dc.LineTo(cx, OffsetPixel(cy, 5));
    dc.MoveTo(OffsetPixel(cx, -5), cy);
    dc.LineTo(OffsetPixel(cx, 5), cy);
  }

  dc.SelectPen(previousPen);
  dc.SelectBrush(previousBrush);
}

void CKOVView::DrawStations(DrawingContext& dc) {
  if (m_pDoc == nullptr) return;
  const CKOVDoc& doc = *m_pDoc;
  if (doc.m_nDisplayMode != kDisplayPlan || doc.m_bHideSymbols) return;

  const int w = WindowWidth();
  const int h = WindowHeight();
  const double scale = ViewScale();
  const bool dark = AppSettings().m_BackGroundBlack == 1;

  const Pen previousPen = dc.SelectPen(m_pens[0]);
  const Brush previousBrush = dc.SelectBrush(Brush{BrushStyle::hollow, Color{}, 0});
  const BackgroundMode previousMode = dc.SetBackgroundMode(BackgroundMode::transparent);
  std::optional<Color> previousText;

  double k = 15.000060000240001;
  if (scale > 100.0)
    k = scale / 6.0;
  else if (scale > 25.0)
    k = scale / 3.0;
  const double u = 0.866 * k;
  const double a = 0.432 * k;
  const double b = 0.08660254037844 * 8.66 * k;
  const ScreenRect window{0, 0, w, h};

  for (const CStation* station : doc.m_stations) {
    int pen = 0;
    int textEntry = 4;
    std::string label = station->m_strName;
    if (station->m_bHighlight) {
      pen = 6;
      textEntry = 0;
    } else if (station->m_strName == doc.m_strSetupStation || station->m_strName == doc.m_strReferenceStation) {
      pen = dark ? 1 : 9;
      textEntry = dark ? 5 : 6;
      label = (station->m_strName == doc.m_strSetupStation ? "AT " : "RO ") + station->m_strName;
    }
    dc.SelectPen(m_pens[pen]);
    const Color old = dc.SetTextColor(m_colours[textEntry]);
    if (!previousText) previousText = old;

    const CPrecisionPoint& p = station->m_position;
    ScreenPoint at;
    WorldToScreen(p, at);
    const int sx = at.x;
    const int sy = at.y;

    if (k * 1.038 > 2.0) {
      const Font previousFont = dc.SelectFont(Font{"Arial", ToPixel(k * 1.038), 0, 100, 0});
      const ScreenSize extent = dc.GetTextExtent(label);
      // The name and the height below it lie in the rows from half a line to two and a quarter
      // lines under the station (the lines of one font are of one height). Wholly above or
      // below the window, with a line to spare for glyphs reaching out of their box, they
      // would leave no pixel, and the height is not written out.
      const double line = extent.cy;
      const bool rowsInWindow = sy - 0.5 * line <= h && sy + 3.25 * line >= 0.0;
      if (rowsInWindow) {
        dc.TextOutClipped(ToPixel(static_cast<std::int64_t>(sx) - extent.cx / 2),
                          ToPixel(static_cast<std::int64_t>(sy) + extent.cy / 2), window, label);
        const std::string z = WithoutTrailingBlanks(FormatC("%-8.3lf", p.z));
        const ScreenSize zExtent = dc.GetTextExtent(z);
        dc.TextOutClipped(ToPixel(static_cast<std::int64_t>(sx) - zExtent.cx / 2), ToPixel(sy + 1.25 * zExtent.cy),
                          window, z);
      }
      dc.SelectFont(previousFont);
    }

    const ScreenPoint apex{sx, ToPixel(sy - u)};
    const ScreenPoint right{ToPixel(sx + b), ToPixel(sy + a)};
    const ScreenPoint left{ToPixel(sx - b), ToPixel(sy + a)};
    dc.MoveTo(apex.x, apex.y);
    dc.LineTo(right.x, right.y);
    dc.LineTo(left.x, left.y);
    dc.LineTo(apex.x, apex.y);
    for (const ScreenPoint& corner : {apex, right, left}) {
      dc.MoveTo(sx, sy);
      dc.LineTo(corner.x, corner.y);
    }
  }

  if (previousText) dc.SetTextColor(*previousText);
  dc.SetBackgroundMode(previousMode);
  dc.SelectBrush(previousBrush);
  dc.SelectPen(previousPen);
}
