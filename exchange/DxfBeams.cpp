/*
 * Turns the beams of a region into dashed side lines and, on request, a level text. WriteBeams
 * passes each beam that has both an owner and an end to WriteDxfBeam, which has the beam compute
 * its outline and hands the two point lists to WriteSide. The same lists then fix the text's angle
 * and position, so the outline must come first.
 */
#include "exchange/DxfBeams.h"

#include <algorithm>
#include <cmath>

#include "exchange/DxfPieces.h"
#include "exchange/DxfTables.h"
#include "model/Beam.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "platform/core/Text.h"

namespace {

constexpr double kRadToDeg = 57.29577951308232;
// Widths up to this, of either sign, count as none, and side 2 is then not drawn.
constexpr double kNoWidth = 1e-5;

// Consecutive pairs of the side's points are the dashes; an odd last point stays alone.
void WriteSide(DxfWriter& out, const CPrecisionPointArray& side, const std::string& layer) {
  for (int i = 0; i + 1 < side.GetSize(); i += 2) {
    const CPrecisionPoint& a = *side.GetAt(i);
    const CPrecisionPoint& b = *side.GetAt(i + 1);
    out.WriteDxfLine(a.x, a.y, 0.0, b.x, b.y, 0.0, layer, "DASHED2");
  }
}

// The text follows side 1 but never reads upside down.
double TextAngle(const CPrecisionPoint& from, const CPrecisionPoint& to) {
  double a = SafeAtan2(to.y - from.y, to.x - from.x) * kRadToDeg;
  if (a < 0) a += 360.0;
  // 135 degrees becomes -45 and then 315, while 270 stays. The limits lie just below 90 and 270,
  // so a vertical side gives about 270 whichever way it runs, even with a rounding error.
  if (a > 89.999 && a < 269.999) a -= 180.0;
  if (a < 0) a += 360.0;
  return a;
}

CPrecisionPoint Midpoint(const CPrecisionPoint& a, const CPrecisionPoint& b) {
  return CPrecisionPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// Where the text goes: the beam's centre, or, when the beam is too narrow for it, beside side 1
// by the text height, on the side away from the beam.
CPrecisionPoint TextPosition(const CPrecisionPointArray& side1, const CPrecisionPointArray& side2, double width,
                             double textHeight) {
  const CPrecisionPoint& s0 = *side1.GetAt(0);
  // The middle between side 1's start and side 2's end is the centre when both sides run the same
  // way: (0,0) and (4,1) give (2,0.5).
  if (textHeight <= std::fabs(width) && !side2.IsEmpty()) return Midpoint(s0, *side2.GetAt(side2.GetSize() - 1));
  const CPrecisionPoint& s1 = *side1.GetAt(side1.GetSize() - 1);
  CPrecisionPoint at = Midpoint(s0, s1);
  const double dx = s1.x - s0.x, dy = s1.y - s0.y;
  const double length = std::hypot(dx, dy);
  if (length <= 0.0) return at;
  double nx = -dy / length, ny = dx / length;
  if (!side2.IsEmpty()) {
    const CPrecisionPoint other = Midpoint(*side2.GetAt(0), *side2.GetAt(side2.GetSize() - 1));
    // The normal is turned round when it points to side 2. With side 1 from (0,0) to (4,0) and
    // side 2 at y 0.1, (0,1) becomes (0,-1), and a text height of 0.2 gives (2,-0.2).
    if ((other.x - at.x) * nx + (other.y - at.y) * ny > 0.0) nx = -nx, ny = -ny;
  }
  at.x += nx * textHeight;
  at.y += ny * textHeight;
  return at;
}

}  // namespace

std::string DxfBeamLevelText(const DxfBeamSettings& settings, double level) {
  // A negative precision would make the format fall back to six decimals, hence the 0. The number
  // is padded on the right to eight places, so the blanks must go before the suffix is added.
  std::string text = FormatC("%s%-8.*lf", settings.prefix.c_str(), std::max(0, settings.precision), level);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text + settings.suffix;
}

void WriteDxfBeam(DxfWriter& out, const CKOVDoc& doc, const DxfBeamSettings& settings, CBeam& beam) {
  CPrecisionPoint c1, c2, c3, c4;
  CPrecisionPointArray side1, side2;
  beam.ComputeOutline(c1, c2, c3, c4, side1, side2);
  const std::string layer = DxfLayerName(doc.m_layers, beam.m_nLayerId);

  if (!(c1.IsUnset() && c4.IsUnset())) WriteSide(out, side1, layer);
  if (std::fabs(beam.m_dWidth) > kNoWidth && !(c2.IsUnset() && c3.IsUnset())) WriteSide(out, side2, layer);

  if (settings.exportHeights != 1) return;
  // Without side 1 there is nowhere to put the text.
  if (side1.IsEmpty()) return;

  const double angle = TextAngle(*side1.GetAt(0), *side1.GetAt(side1.GetSize() - 1));
  double level = beam.m_dUnderside;
  const CRegion& owner = *beam.m_pOwner;
  if (settings.reduceToFloorLevel == 1 && !owner.m_floorLevelMarkers.IsEmpty())
    level += owner.m_floorLevelMarkers.GetAt(0)->z;
  const CPrecisionPoint at = TextPosition(side1, side2, beam.m_dWidth, settings.textHeight);
  out.WriteDxfText(at.x, at.y, angle, 1, 2, settings.textHeight, DxfBeamLevelText(settings, level), layer);
}

void WriteBeams(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRegion& region) {
  for (CBeam* beam : region.m_beams)
    if (beam->m_pOwner != nullptr && beam->m_pEnd != nullptr) WriteDxfBeam(out, doc, settings.beams, *beam);
}
