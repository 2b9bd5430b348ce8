#include "model/Stair.h"

#include <algorithm>
#include <cmath>

#include "model/Geometry.h"
#include "model/Line.h"
#include "model/PlacedSymbol.h"
#include "platform/core/Archive.h"

namespace {

constexpr int kHighlightPen = 20;
constexpr int kStairPen = 4;
// A stair drawn with more treads than this shows them as a solid block anyway; a damaged
// drawing must not keep the painter busy for billions of lines.
constexpr int kMaxTreadLines = 10000;

// Places the stair's local pixel coordinates on the window: turned by rho about the origin.
class StairTransform {
 public:
  StairTransform(int originX, int originY, double rho) : m_x(originX), m_y(originY), m_rho(rho) {}

  ScreenPoint operator()(double x, double y) const {
    double r = 0.0;
    double theta = 0.0;
    PolarFromXY(x, y, r, theta);
    return ScreenPoint{ToPixel(m_x + 0.5 + r * std::cos(theta + m_rho)),
                       ToPixel(m_y + 0.5 + r * std::sin(theta + m_rho))};
  }

 private:
  double m_x;
  double m_y;
  double m_rho;
};

// The quarter of the turn in which the text offsets are chosen: 0 around 0 (from 7pi/4 to
// pi/4), 1 around pi/2, 2 around pi, 3 around 3pi/2.
int Sector(double rho) {
  if (rho >= 7.0 * kPi / 4.0 || rho < kPi / 4.0) return 0;
  if (rho < 3.0 * kPi / 4.0) return 1;
  if (rho < 5.0 * kPi / 4.0) return 2;
  return 3;
}

// The offset of the direction text from its anchor, by the stair's axes and the sector.
ScreenPoint TextOffset(bool rotate, bool flip, int sector, const ScreenSize& extent) {
  const int cx = extent.cx;
  const int cy = extent.cy;
  const int hx = cx / 2;
  const int hy = cy / 2;
  if (!rotate && !flip) {
    const ScreenPoint table[4] = {{-cx - 10, -hy}, {-cy - 10, hx}, {-10, hy}, {-cy - 10, -hx}};
    return table[sector];
  }
  if (!rotate && flip) {
    const ScreenPoint table[4] = {{10, -hy}, {cy + 10, hx}, {cx + 10, hy}, {cy + 10, -hx}};
    return table[sector];
  }
  if (rotate && flip) {
    const ScreenPoint table[4] = {{-hx, -cy - 10}, {-hy, -10}, {hx, -10}, {hy, -cx - 10}};
    return table[sector];
  }
  const ScreenPoint table[4] = {{-hx, 10}, {-hy, cx + 10}, {hx, cy + 10}, {hy, 10}};
  return table[sector];
}

}  // namespace

CStair::CStair(const CStair& other) : Persistent() {
  *this = other;
}

CStair& CStair::operator=(const CStair& other) {
  if (&other == this) return *this;
  m_strLabel = other.m_strLabel;
  m_nReferenceVertex = other.m_nReferenceVertex;
  m_nWall = other.m_nWall;
  m_dPlacement = other.m_dPlacement;
  m_dLength = other.m_dLength;
  m_dWidth = other.m_dWidth;
  m_dOffset = other.m_dOffset;
  m_dStartLevel = other.m_dStartLevel;
  m_dEndLevel = other.m_dEndLevel;
  m_nTreads = other.m_nTreads;
  m_bFlipText = other.m_bFlipText;
  m_nDirection = other.m_nDirection;
  m_bRotate = other.m_bRotate;
  m_bHighlight = 0;
  return *this;
}

bool CStair::IsEqual(const CStair& other) const {
  auto close = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
  return close(m_dPlacement, other.m_dPlacement) && close(m_dLength, other.m_dLength) &&
         close(m_dWidth, other.m_dWidth) && close(m_dOffset, other.m_dOffset) && m_nWall == other.m_nWall &&
         m_nReferenceVertex == other.m_nReferenceVertex;
}

void CStair::Draw(DrawingContext& dc, const PenTable& pens, const std::vector<Color>& colours, double scale,
                  int originX, int originY, double angle, int highlight, Color textColour) {
  const double s = scale;
  double rho = angle - kPi / 2.0;
  if (!std::isfinite(rho)) rho = 0.0;
  // The turn is what matters; brought into [0, 2pi) so that the text sectors see it too.
  rho = std::fmod(rho, 2.0 * kPi);
  if (rho < 0.0) rho += 2.0 * kPi;
  const StairTransform at(originX, originY, rho);

  // Pen and text colour. A table too short for the index leaves the current pen in place.
  bool penSelected = false;
  Pen previousPen;
  auto selectPen = [&](int index) {
    if (index < 0 || index >= static_cast<int>(pens.size())) return;
    previousPen = dc.SelectPen(pens[static_cast<std::size_t>(index)]);
    penSelected = true;
  };
  if (highlight != 0) {
    dc.SetBackgroundMode(BackgroundMode::transparent);
    selectPen(kHighlightPen);
    dc.SetTextColor(colours.empty() ? textColour : colours.front());
  } else {
    selectPen(kStairPen);
    dc.SetTextColor(textColour);
  }

  // The direction text and its extent.
  const bool withArrow = m_nDirection != 2;
  const double textHeight = s * 0.19995;
  std::string text;
  ScreenSize extent;
  bool fontSelected = false;
  Font previousFont;
  if (withArrow) {
    dc.SetBackgroundMode(BackgroundMode::transparent);
    if (m_nDirection == 0)
      text = "UP";
    else if (m_nDirection == 1)
      text = "DOWN";
    Font font;
    font.face = "Arial";
    font.height = ToPixel(textHeight);
    font.width = 0;
    font.weight = 100;
    previousFont = dc.SelectFont(font);
    fontSelected = true;
    extent = dc.GetTextExtent(text);
  }

  const bool rotate = m_bRotate != 0;
  const bool flip = m_bFlipText != 0;
  // Corners 0 to 3 in local units; the run lies along local x, or along local y when rotated.
  const double sizeX = rotate ? m_dWidth : m_dLength;
  const double sizeY = rotate ? m_dLength : m_dWidth;
  const double corners[4][2] = {{0.0, 0.0}, {sizeX, 0.0}, {sizeX, sizeY}, {0.0, sizeY}};

  // Treads: a line across the flight at every step but the last.
  if (m_nTreads > 1) {
    const double step = m_dLength / m_nTreads;
    const int lines = std::min(m_nTreads - 1, kMaxTreadLines);
    for (int k = 1; k <= lines; ++k) {
      const double d = k * step * s;
      const ScreenPoint a = rotate ? at(0.0, d) : at(d, 0.0);
      const ScreenPoint b = rotate ? at(m_dWidth * s, d) : at(d, m_dWidth * s);
      dc.MoveTo(a.x, a.y);
      dc.LineTo(b.x, b.y);
    }
  }

  // The arrow at one end of the run, around the middle of the width, and the text beside it.
  if (withArrow) {
    const double m = m_dWidth * 0.5 * s;
    const double L = m_dLength * s;
    const ScreenPoint offset = TextOffset(rotate, flip, Sector(rho), extent);
    const double o = offset.x;
    const double n = offset.y;
    double triangle[3][2];
    double anchor[2];
    if (!rotate && !flip) {
      const double t[3][2] = {{-2.0, m - 2.0}, {4.0, m}, {-2.0, m + 2.0}};
      std::copy(&t[0][0], &t[0][0] + 6, &triangle[0][0]);
      anchor[0] = o;
      anchor[1] = m + n;
    } else if (!rotate && flip) {
      const double t[3][2] = {{L + 2.0, m - 2.0}, {L + 2.0, m + 2.0}, {L - 4.0, m}};
      std::copy(&t[0][0], &t[0][0] + 6, &triangle[0][0]);
      anchor[0] = L + o;
      anchor[1] = m + n;
    } else if (rotate && flip) {
      const double t[3][2] = {{m - 2.0, -2.0}, {m, 4.0}, {m + 2.0, -2.0}};
      std::copy(&t[0][0], &t[0][0] + 6, &triangle[0][0]);
      anchor[0] = m + o;
      anchor[1] = n;
    } else {
      const double t[3][2] = {{m - 2.0, L + 2.0}, {m, L - 4.0}, {m + 2.0, L + 2.0}};
      std::copy(&t[0][0], &t[0][0] + 6, &triangle[0][0]);
      anchor[0] = m + o;
      anchor[1] = L + n;
    }
    dc.Polygon(
        {at(triangle[0][0], triangle[0][1]), at(triangle[1][0], triangle[1][1]), at(triangle[2][0], triangle[2][1])});
    if (textHeight >= 1.0 && !text.empty()) {
      const ScreenPoint p = at(anchor[0], anchor[1]);
      dc.TextOut(p.x, p.y, text);
    }
  }

  // The outline; its window corners are kept for the hit test, corner 0 last.
  ScreenPoint window[4];
  for (int i = 0; i < 4; ++i) window[i] = at(corners[i][0] * s, corners[i][1] * s);
  dc.MoveTo(window[0].x, window[0].y);
  for (int i : {1, 2, 3, 0}) dc.LineTo(window[i].x, window[i].y);
  m_screenCorners[0] = window[1];
  m_screenCorners[1] = window[2];
  m_screenCorners[2] = window[3];
  m_screenCorners[3] = window[0];

  if (fontSelected) dc.SelectFont(previousFont);
  if (penSelected) dc.SelectPen(previousPen);
}

void CStair::Serialize(Archive& ar) {
  ar.Exchange(m_strLabel);
  ar.Exchange(m_nReferenceVertex);
  ar.Exchange(m_nWall);
  ar.Exchange(m_dPlacement);
  ar.Exchange(m_dLength);
  ar.Exchange(m_dWidth);
  ar.Exchange(m_dOffset);
  ar.Exchange(m_dStartLevel);
  ar.Exchange(m_dEndLevel);
  ar.Exchange(m_nTreads);
  ar.Exchange(m_bFlipText);
  ar.Exchange(m_nDirection);
  ar.Exchange(m_bRotate);
  ar.Exchange(m_bHighlight);
  if (ar.IsLoading()) {
    // A stair always stands on a wall: wall 0 describes no side.
    if (m_nWall <= 0) m_nWall = 1;
    if (m_nReferenceVertex < 0) m_nReferenceVertex = 0;
  }
}

void CPlacedStairsArray::AppendCopies(const CPlacedStairsArray& other) {
  // Counted first, so that appending a list to itself copies each stair once.
  const int n = other.GetSize();
  for (int i = 0; i < n; ++i) Add(std::make_unique<CStair>(*other.GetAt(i)));
}

int CPlacedStairsArray::FindStairAtPoint(const ScreenPoint& point, CStair*& result, double& best) {
  // Corners 1, 2, 3 and 0 of the last drawing already run round the flight.
  return FindOutlineAtPoint(
      *this, point, result, best, [](const CStair&) { return true; },
      [](const CStair& stair) {
        const ScreenPoint* c = stair.m_screenCorners;
        return ScreenRing{c[0], c[1], c[2], c[3]};
      });
}

void PolarFromXY(double x, double y, double& radius, double& angle) {
  radius = std::sqrt(x * x + y * y);
  angle = SafeAtan2(y, x);
}
