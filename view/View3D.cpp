// The 3D display: every wall as a floor edge and a ceiling edge, and a vertical edge at every
// vertex, in an isometric projection turned by the drawing's turn angle and tilted by its tilt
// angle.

#include <climits>
#include <cmath>
#include <cstdint>

#include "model/Shapes.h"
#include "view/KOVView.h"

namespace {

// Pen 6: solid, one pixel, the scheme's foreground (entry 0), so that the wireframe shows on
// either background, and the erase pass (whose pens are all the background) wipes it.
constexpr int kWireframePen = 6;

// Draws the edges of regions into the window: projection, window centre and 3D screen offset.
class WireframePainter {
 public:
  WireframePainter(const CKOVView& view, const CKOVDoc& doc, DrawingContext& dc)
      : m_view(view),
        m_dc(dc),
        m_beta(doc.m_dTiltAngle),
        m_alpha(doc.m_dTurnAngle),
        m_originX(static_cast<std::int64_t>(view.WindowWidth() / 2) + doc.m_n3DOffsetX),
        m_originY(static_cast<std::int64_t>(view.WindowHeight() / 2) + doc.m_n3DOffsetY) {}

  // The floor edge and the ceiling edge of every wall.
  void FloorAndCeilingEdges(const CRegion& region) {
    const CPrecisionPointArray& v = region.m_vertices;
    for (int i = 1; i < v.GetSize(); ++i) {
      const CPrecisionPoint& p = *v.GetAt(i - 1);
      const CPrecisionPoint& q = *v.GetAt(i);
      const double fp = Floor(region, p);
      const double fq = Floor(region, q);
      Line(p, fp, q, fq);
      Line(p, fp + Ceiling(region, p), q, fq + Ceiling(region, q));
    }
  }

  // The vertical edge at every vertex of the list, the closing repeat of the first included.
  void VerticalEdges(const CRegion& region) {
    for (const CPrecisionPoint* p : region.m_vertices) {
      const double f = Floor(region, *p);
      Line(*p, f, *p, f + Ceiling(region, *p));
    }
  }

 private:
  static double Floor(const CRegion& region, const CPrecisionPoint& p) {
    return HeightAtPoint(region.m_floorLevelMarkers, p.x, p.y);
  }
  static double Ceiling(const CRegion& region, const CPrecisionPoint& p) {
    return HeightAtPoint(region.m_ceilingMarkers, p.x, p.y);
  }

  ScreenPoint Project(const CPrecisionPoint& p, double z) const {
    int sx = 0;
    int sy = 0;
    m_view.ProjectIsometric(sx, sy, p, z, m_beta, m_alpha);
    return ScreenPoint{ToPixel(m_originX + sx), ToPixel(m_originY + sy)};
  }

  void Line(const CPrecisionPoint& p, double zp, const CPrecisionPoint& q, double zq) {
    const ScreenPoint a = Project(p, zp);
    const ScreenPoint b = Project(q, zq);
    m_dc.MoveTo(a.x, a.y);
    m_dc.LineTo(b.x, b.y);
  }

  const CKOVView& m_view;
  DrawingContext& m_dc;
  double m_beta;
  double m_alpha;
  std::int64_t m_originX;
  std::int64_t m_originY;
};

}  // namespace

void CKOVView::ProjectIsometric(int& x, int& y, const CPrecisionPoint& p, double z, double beta, double alpha) const {
  const double scale = ViewScale();
  const double r = p.x * std::cos(alpha) + p.y * std::sin(alpha);
  const double h = p.y * std::cos(alpha) - p.x * std::sin(alpha);
  const double t = h * std::cos(beta) + z * std::sin(beta);
  x = ToPixel((t + r) * 0.8660254037844 * scale);
  y = ToPixel((z * std::cos(beta) - h * std::sin(beta) + (t - r) * 0.5) * scale);
}

void CKOVView::Draw3DWireframe(DrawingContext& dc) {
  if (m_pDoc == nullptr) return;
  const Pen previousPen = dc.SelectPen(m_pens[kWireframePen]);
  if (m_regions.current != nullptr && m_regions.current->m_vertices.GetSize() >= 3) {
    WireframePainter painter(*this, *m_pDoc, dc);
    painter.FloorAndCeilingEdges(*m_regions.current);
    painter.VerticalEdges(*m_regions.current);
  }
  dc.SelectPen(previousPen);
}

void CKOVView::DrawStatic3D(DrawingContext& dc) {
  if (m_pDoc == nullptr) return;
  const CKOVDoc& doc = *m_pDoc;
  const Pen previousPen = dc.SelectPen(m_pens[kWireframePen]);
  WireframePainter painter(*this, doc, dc);
  for (const CRoom* room : doc.m_rooms) {
    // Hiding symbols hides the stair rooms too, in this display only.
    if (doc.m_bHideSymbols && room->m_strFloor == "Stairs") continue;
    for (const CRegion* region : room->m_regions) {
      if (region->m_vertices.GetSize() < 3) break;
      painter.FloorAndCeilingEdges(*region);
    }
    for (const CRegion* region : room->m_regions) painter.VerticalEdges(*region);
  }
  dc.SelectPen(previousPen);
}
