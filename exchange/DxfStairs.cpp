/*
 * Draws each stair of a region as plain lines and a direction text. WriteStairs finds the place
 * and turn of a flight with DxfPlaceOnWall, then WriteDxfStair lays it out in a local u, v frame
 * and converts every point to plan coordinates just before writing it.
 */
#include "exchange/DxfStairs.h"

#include <cmath>

#include "exchange/DxfPieces.h"
#include "exchange/DxfSymbols.h"
#include "model/Geometry.h"
#include "model/Region.h"
#include "model/Stair.h"

namespace {

// Values of m_nDirection; a stair with another value gets no marker and no text.
constexpr int kUp = 0;
constexpr int kDown = 1;

struct Local {
  double u, v;
};

}  // namespace

void WriteDxfStair(DxfWriter& out, const CStair& stair, double x0, double y0, double rotation, std::string_view layer) {
  const auto toPlan = [&](Local p, double& x, double& y) {
    // Turns the point through its polar form: with a rotation of 90 degrees, local (1, 0) lands at
    // (x0, y0 + 1). The local origin has r = 0 and lands on (x0, y0) at any rotation.
    const double r = std::sqrt(p.u * p.u + p.v * p.v);
    const double a = SafeAtan2(p.v, p.u);
    x = x0 + r * std::cos(a + rotation);
    y = y0 + r * std::sin(a + rotation);
  };
  const auto line = [&](Local from, Local to) {
    double x1, y1, x2, y2;
    toPlan(from, x1, y1);
    toPlan(to, x2, y2);
    out.WriteDxfLine(x1, y1, 0.0, x2, y2, 0.0, layer, "");
  };

  const double length = stair.m_dLength;
  const double width = stair.m_dWidth;
  const double h = width / 2.0;
  const bool rotate = stair.m_bRotate != 0;
  const bool flip = stair.m_bFlipText != 0;

  // Readable from below or from the right.
  double textAngle = rotation * kRadToDeg;
  if (textAngle > -270.0 && textAngle < -90.0) textAngle -= 180.0;
  // Together with the step above, -135 becomes -315 and then 45.
  if (textAngle < 0.0) textAngle += 360.0;

  // Starts at 1 and stops before m_nTreads because the outline draws both ends: length 3 with 4
  // treads gives edges at 0.75, 1.5 and 2.25. With 0 or 1 treads the loop never runs, so nothing
  // is divided by zero.
  for (int k = 1; k < stair.m_nTreads; ++k) {
    const double s = k * length / stair.m_nTreads;
    if (rotate)
      line({s, 0.0}, {s, width});
    else
      line({0.0, s}, {width, s});
  }

  if (stair.m_nDirection == kUp || stair.m_nDirection == kDown) {
    const bool up = stair.m_nDirection == kUp;
    const double d = up ? 0.3 : 0.5;
    Local p1, p2, p3, t;
    double textRotation = 0.0;
    // The marker triangle has its tip 0.07 inside the flight and its base 0.05 outside; flip moves
    // it from the starting edge to the far one. The text sits d beyond that edge.
    if (rotate && flip) {
      p1 = {length + 0.05, h + 0.05}, p2 = {length - 0.07, h}, p3 = {length + 0.05, h - 0.05}, t = {length + d, h};
    } else if (rotate) {
      p1 = {-0.05, h + 0.05}, p2 = {0.07, h}, p3 = {-0.05, h - 0.05}, t = {-d, h};
      textRotation = textAngle;
    } else if (flip) {
      p1 = {h - 0.05, length + 0.05}, p2 = {h + 0.05, length + 0.05}, p3 = {h, length - 0.07}, t = {h, length + d};
    } else {
      p1 = {h - 0.05, -0.05}, p2 = {h, 0.07}, p3 = {h + 0.05, -0.05}, t = {h, -d};
    }
    line(p1, p2);
    line(p2, p3);
    line(p3, p1);
    double tx, ty;
    toPlan(t, tx, ty);
    out.WriteDxfText(tx, ty, textRotation, 1, 2, 0.15, up ? "UP" : "DOWN", std::string(layer));
  }

  const Local c1{0.0, 0.0};
  // Rotate swaps the axes: length runs along u when it is set, along v otherwise. The tread lines
  // follow the same choice, so both must change together.
  const Local c2 = rotate ? Local{length, 0.0} : Local{0.0, length};
  const Local c3 = rotate ? Local{length, width} : Local{width, length};
  const Local c4 = rotate ? Local{0.0, width} : Local{width, 0.0};
  line(c1, c2);
  line(c2, c3);
  line(c3, c4);
  line(c4, c1);
}

bool WriteStairs(DxfWriter& out, const CKOVDoc&, const DxfExportSettings&, const CRegion& region) {
  for (const CStair* stair : region.m_stairs) {
    DxfWallPlacement at;
    const DxfPlaceResult placed =
        DxfPlaceOnWall(region, stair->m_nReferenceVertex, stair->m_nWall, stair->m_dPlacement, stair->m_dOffset, at);
    // Stops at once, with the earlier flights already written; a skipped stair costs only itself.
    if (placed == DxfPlaceResult::failed) return false;
    if (placed == DxfPlaceResult::skipped) continue;
    // The flight turns with its wall, whichever end the placement was measured from.
    WriteDxfStair(out, *stair, at.x, at.y, at.wallAngle - at.baseAngle, "STAIRS");
  }
  return true;
}
