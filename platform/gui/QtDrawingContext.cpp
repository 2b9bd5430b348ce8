#include "QtDrawingContext.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <unordered_map>

#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"

namespace {

constexpr int kDefaultFontPixels = 16;
// Glyphs larger than this are never seen whole on a window; bigger sizes only cost time.
constexpr int kMaxFontPixels = 16384;

using Int64 = std::int64_t;

QColor ToQColor(Color c) {
  return QColor(c.r, c.g, c.b);
}

// An opaque colour has the same 32-bit value in all three formats written directly.
quint32 OpaqueValue(Color c) {
  return 0xFF000000u | (quint32(c.r) << 16) | (quint32(c.g) << 8) | quint32(c.b);
}

Int64 FloorDiv(Int64 a, Int64 b) {
  Int64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// n / d rounded to the nearest integer, halves upwards; d > 0. The product of two coordinate
// differences does not fit 64 bits, hence the wider type.
Int64 RoundDiv(__int128 n, Int64 d) {
  // Most lines are short: the same sums in 64 bits give the same quotient and are far cheaper.
  constexpr Int64 kSmall = Int64{1} << 60;
  if (n > -kSmall && n < kSmall && d < kSmall) {
    const Int64 num = 2 * static_cast<Int64>(n) + d;
    const Int64 den = 2 * d;
    Int64 q = num / den;
    if ((num % den != 0) && (num < 0)) --q;
    return q;
  }
  __int128 num = 2 * n + d;
  __int128 den = 2 * static_cast<__int128>(d);
  __int128 q = num / den;
  if ((num % den != 0) && (num < 0)) --q;
  return static_cast<Int64>(q);
}

Int64 Clamp64(Int64 v, Int64 lo, Int64 hi) {
  return std::min(std::max(v, lo), hi);
}

// A double made safe for conversion to a pixel coordinate near an image of the given extent.
Int64 ClampPixel(double v, Int64 limit) {
  if (std::isnan(v)) return -1;
  if (v < -1.0) return -1;
  if (v > static_cast<double>(limit) + 1.0) return limit + 1;
  return static_cast<Int64>(v);
}

// A broken pen style: made of its on and off lengths in pixels (in pen widths for wide pens),
// it keeps the length of its period and which positions of it are on (bit p for position p; a
// period is at most 32 long).
struct Pattern {
  Pattern(std::initializer_list<int> onOff) {
    bool on = true;
    for (const int length : onOff) {
      for (int n = 0; n < length; ++n, ++total)
        if (on) lit |= std::uint32_t{1} << total;
      on = !on;
    }
  }
  int total = 0;
  std::uint32_t lit = 0;
};

const Pattern* PatternOf(PenStyle style) {
  static const Pattern dot{1, 1};
  static const Pattern dash{18, 6};
  static const Pattern dashDot{9, 6, 3, 6};
  static const Pattern dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PenStyle::dot:
      return &dot;
    case PenStyle::dash:
      return &dash;
    case PenStyle::dashDot:
      return &dashDot;
    case PenStyle::dashDotDot:
      return &dashDotDot;
    default:
      return nullptr;
  }
}

// The position of a step within the pattern's period.
int PatternPosition(const Pattern& pattern, Int64 step) {
  Int64 p = step % pattern.total;
  if (p < 0) p += pattern.total;
  return static_cast<int>(p);
}

bool PatternOn(const Pattern& pattern, Int64 position) {
  return ((pattern.lit >> PatternPosition(pattern, position)) & 1u) != 0;
}

// A run [x0, x1) of pixels of one row.
struct Span {
  Int64 x0 = 0, x1 = 0;
  bool Empty() const { return x0 >= x1; }
};

Span Intersect(Span a, Span b) {
  return Span{std::max(a.x0, b.x0), std::min(a.x1, b.x1)};
}

// The pixels of an ellipse inscribed in the half-open box [left, right) x [top, bottom): a pixel
// belongs to it when its centre lies in the ellipse through the box's edges. So that even a flat
// or narrow shape touches all four sides, the middle row(s) run the box's whole width and a row
// whose chord misses every pixel centre keeps the middle column(s).
class EllipseShape {
 public:
  EllipseShape(Int64 left, Int64 top, Int64 right, Int64 bottom)
      : m_left(left),
        m_right(right),
        m_top(top),
        m_bottom(bottom),
        m_cx((static_cast<double>(left) + static_cast<double>(right)) / 2.0),
        m_cy((static_cast<double>(top) + static_cast<double>(bottom)) / 2.0),
        m_a((static_cast<double>(right) - static_cast<double>(left)) / 2.0),
        m_b((static_cast<double>(bottom) - static_cast<double>(top)) / 2.0),
        m_empty(right <= left || bottom <= top) {}

  bool HasRow(Int64 row) const { return !m_empty && row >= m_top && row < m_bottom; }

  Span Row(Int64 row) const {
    if (!HasRow(row)) return {};
    if (static_cast<double>(row) >= std::ceil(m_cy - 1.0) && static_cast<double>(row) <= std::floor(m_cy))
      return Span{m_left, m_right};
    double dy = (static_cast<double>(row) + 0.5 - m_cy) / m_b;
    double dx = m_a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    constexpr double kEps = 1e-9;
    double lo = std::ceil(m_cx - dx - 0.5 - kEps);
    double hi = std::floor(m_cx + dx - 0.5 + kEps);
    if (lo > hi) {
      lo = std::ceil(m_cx - 1.0);
      hi = std::floor(m_cx);
    }
    return Span{static_cast<Int64>(lo), static_cast<Int64>(hi) + 1};
  }

  // The pixels of the row whose four neighbours all belong to the shape.
  Span Interior(Int64 row) const {
    if (!HasRow(row - 1) || !HasRow(row + 1)) return {};
    Span s = Row(row);
    Span inner{s.x0 + 1, s.x1 - 1};
    return Intersect(inner, Intersect(Row(row - 1), Row(row + 1)));
  }

  // Whether the outline runs more across (x) than down at the pixel; broken pens count their
  // pattern along that axis.
  bool RunsAcross(Int64 x, Int64 y) const {
    if (m_a <= 0 || m_b <= 0) return m_a > m_b;
    double u = std::abs(static_cast<double>(x) + 0.5 - m_cx) / (m_a * m_a);
    double v = std::abs(static_cast<double>(y) + 0.5 - m_cy) / (m_b * m_b);
    return v >= u;
  }

  Int64 Top() const { return m_top; }
  Int64 Bottom() const { return m_bottom; }

 private:
  Int64 m_left, m_right, m_top, m_bottom;
  double m_cx, m_cy, m_a, m_b;
  bool m_empty;
};

// Odd-even spans of a polygon whose vertices are pixel centres: a pixel is inside when its centre
// is, left and top edges included, right and bottom ones not. Rows [rowBegin, rowEnd) only;
// spans are clamped to [colBegin, colEnd).
void ForEachPolygonSpan(const std::vector<ScreenPoint>& points, Int64 rowBegin, Int64 rowEnd, Int64 colBegin,
                        Int64 colEnd, const std::function<void(Int64 row, Span)>& visit) {
  struct Edge {
    Int64 top, bottom;  // rows [top, bottom)
    double x0, y0, slope;
  };
  std::vector<Edge> edges;
  const size_t n = points.size();
  if (n < 3) return;
  Int64 minY = std::numeric_limits<Int64>::max(), maxY = std::numeric_limits<Int64>::min();
  for (size_t i = 0; i < n; ++i) {
    const ScreenPoint& p = points[i];
    const ScreenPoint& q = points[(i + 1) % n];
    if (p.y == q.y) continue;
    const ScreenPoint& a = p.y < q.y ? p : q;
    const ScreenPoint& b = p.y < q.y ? q : p;
    edges.push_back(Edge{a.y, b.y, static_cast<double>(a.x), static_cast<double>(a.y),
                         (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y)});
    minY = std::min<Int64>(minY, a.y);
    maxY = std::max<Int64>(maxY, b.y);
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.top < r.top; });
  const Int64 first = std::max(rowBegin, minY);
  const Int64 last = std::min(rowEnd, maxY);
  size_t next = 0;
  std::vector<const Edge*> active;
  std::vector<double> crossings;
  for (Int64 row = first; row < last; ++row) {
    while (next < edges.size() && edges[next].top <= row) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [row](const Edge* e) { return e->bottom <= row; }),
                 active.end());
    crossings.clear();
    for (const Edge* e : active) crossings.push_back(e->x0 + (static_cast<double>(row) - e->y0) * e->slope);
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      Int64 x0 = Clamp64(ClampPixel(std::ceil(crossings[i]), colEnd), colBegin, colEnd);
      Int64 x1 = Clamp64(ClampPixel(std::ceil(crossings[i + 1]), colEnd), colBegin, colEnd);
      if (x0 < x1) visit(row, Span{x0, x1});
    }
  }
}

}  // namespace

// Collects pixels and rectangles and hands them on as few, larger rectangles: runs along a row
// or down a column and rows of equal width are joined before they are drawn.
class QtDrawingContext::PixelRuns {
 public:
  explicit PixelRuns(std::function<void(const QRect&)> sink, bool enabled = true)
      : m_sink(std::move(sink)), m_enabled(enabled) {}
  ~PixelRuns() { Flush(); }
  PixelRuns(const PixelRuns&) = delete;
  PixelRuns& operator=(const PixelRuns&) = delete;

  bool Enabled() const { return m_enabled; }
  void Add(Int64 x, Int64 y) { Add(QRect(static_cast<int>(x), static_cast<int>(y), 1, 1)); }
  void AddSpan(Int64 row, Span span) {
    if (!span.Empty())
      Add(QRect(static_cast<int>(span.x0), static_cast<int>(row), static_cast<int>(span.x1 - span.x0), 1));
  }
  void Add(const QRect& r) {
    if (!m_enabled || r.isEmpty()) return;
    if (m_has) {
      if (r.top() == m_run.top() && r.height() == m_run.height()) {
        if (r.left() == m_run.right() + 1) return m_run.setRight(r.right());
        if (r.right() + 1 == m_run.left()) return m_run.setLeft(r.left());
      }
      if (r.left() == m_run.left() && r.width() == m_run.width()) {
        if (r.top() == m_run.bottom() + 1) return m_run.setBottom(r.bottom());
        if (r.bottom() + 1 == m_run.top()) return m_run.setTop(r.top());
      }
      Flush();
    }
    m_run = r;
    m_has = true;
  }
  void Flush() {
    if (m_has) m_sink(m_run);
    m_has = false;
  }

 private:
  std::function<void(const QRect&)> m_sink;
  bool m_enabled;
  bool m_has = false;
  QRect m_run;
};

QtDrawingContext::QtDrawingContext(QImage& image) : m_image(image), m_bounds(image.rect()) {
  if (!m_image.isNull()) {
    m_dpiX = m_image.logicalDpiX();
    m_dpiY = m_image.logicalDpiY();
  }
  if (!m_image.isNull()) m_painter.begin(&m_image);
  if (m_painter.isActive()) {
    switch (m_image.format()) {
      case QImage::Format_RGB32:
      case QImage::Format_ARGB32:
      case QImage::Format_ARGB32_Premultiplied:
        m_bits = m_image.bits();
        m_bytesPerLine = m_image.bytesPerLine();
        break;
      default:
        break;
    }
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Opaque backgrounds are painted here explicitly; Qt's own would use its background brush.
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setBrushOrigin(0, 0);
  } else {
    m_bounds = QRect();
  }
}

QtDrawingContext::~QtDrawingContext() {
  if (m_painter.isActive()) m_painter.end();
}

Pen QtDrawingContext::SelectPen(const Pen& pen) {
  Pen previous = m_pen;
  m_pen = pen;
  m_linePhase = 0;
  return previous;
}

Brush QtDrawingContext::SelectBrush(const Brush& brush) {
  Brush previous = m_brush;
  m_brush = brush;
  return previous;
}

Font QtDrawingContext::SelectFont(const Font& font) {
  Font previous = m_font;
  if (!(font == m_font)) {
    m_font = font;
    m_cachedFont.reset();
  }
  return previous;
}

BackgroundMode QtDrawingContext::SetBackgroundMode(BackgroundMode mode) {
  BackgroundMode previous = m_backgroundMode;
  m_backgroundMode = mode;
  return previous;
}

Color QtDrawingContext::SetTextColor(Color color) {
  Color previous = m_textColor;
  m_textColor = color;
  return previous;
}

void QtDrawingContext::SetBackgroundColor(Color color) {
  m_backgroundColor = color;
}

bool QtDrawingContext::FillsPenGaps() const {
  return m_backgroundMode == BackgroundMode::opaque && PatternOf(m_pen.style) != nullptr;
}

void QtDrawingContext::FillSolid(const QRect& rect, Color color) {
  if (m_bits == nullptr) {
    const QRect r = rect & m_bounds;
    if (!r.isEmpty()) m_painter.fillRect(r, ToQColor(color));
    return;
  }
  const quint32 value = OpaqueValue(color);
  // Dotted lines and the gaps between their dots come here one pixel at a time.
  if (!m_clipped && rect.width() == 1 && rect.height() == 1) {
    if (m_bounds.contains(rect.topLeft()))
      reinterpret_cast<quint32*>(m_bits + rect.top() * m_bytesPerLine)[rect.left()] = value;
    return;
  }
  const QRect r = rect & m_bounds;
  if (r.isEmpty()) return;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    quint32* line = reinterpret_cast<quint32*>(m_bits + y * m_bytesPerLine);
    if (!m_clipped) {
      std::fill(line + r.left(), line + r.right() + 1, value);
      continue;
    }
    for (int i = m_clipRowStart[y]; i < m_clipRowStart[y + 1]; ++i) {
      const int x0 = std::max(r.left(), m_clipSpans[i].first);
      const int x1 = std::min(r.right() + 1, m_clipSpans[i].second);
      if (x0 < x1) std::fill(line + x0, line + x1, value);
    }
  }
}

namespace {

// The pixels of a one-pixel line, in order from a, each given to `on` or (in a gap of the
// pattern, when gaps are painted) to `off`: one pixel per step along the longer axis, from a up
// to but without b, the other coordinate rounded to the nearest pixel. Only the steps that fall
// on the image are walked, so the cost is bounded by the image's size whatever the end points.
template <class On, class Off>
void WalkThin(ScreenPoint a, ScreenPoint b, const QRect& bounds, const Pattern* pattern, bool gaps, Int64& phase, On on,
              Off off) {
  const Int64 dx = static_cast<Int64>(b.x) - a.x;
  const Int64 dy = static_cast<Int64>(b.y) - a.y;
  if (dx == 0 && dy == 0) return;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const Int64 major0 = alongX ? a.x : a.y;
  const Int64 minor0 = alongX ? a.y : a.x;
  const Int64 length = alongX ? std::abs(dx) : std::abs(dy);
  const Int64 minorDelta = alongX ? dy : dx;
  const Int64 step = (alongX ? dx : dy) > 0 ? 1 : -1;
  const Int64 majorLimit = alongX ? bounds.width() : bounds.height();
  const Int64 minorLimit = alongX ? bounds.height() : bounds.width();
  const Int64 start = phase;
  phase += length;
  // A line along an axis outside the image leaves nothing.
  if (minorDelta == 0 && (minor0 < 0 || minor0 >= minorLimit)) return;

  // Steps k in [0, length) whose major coordinate major0 + step * k lies in [0, majorLimit).
  Int64 kLo, kHi;
  if (step > 0) {
    kLo = std::max<Int64>(0, -major0);
    kHi = std::min<Int64>(length - 1, majorLimit - 1 - major0);
  } else {
    kLo = std::max<Int64>(0, major0 - (majorLimit - 1));
    kHi = std::min<Int64>(length - 1, major0);
  }
  // The pattern position of step k is followed along rather than divided out at each pixel.
  const std::uint32_t lit = pattern != nullptr ? pattern->lit : 0;
  const int period = pattern != nullptr ? pattern->total : 1;
  int position = pattern != nullptr && kLo <= kHi ? PatternPosition(*pattern, start + kLo) : 0;
  for (Int64 k = kLo; k <= kHi; ++k, position = position + 1 == period ? 0 : position + 1) {
    const Int64 minor = minorDelta == 0 ? minor0 : minor0 + RoundDiv(static_cast<__int128>(k) * minorDelta, length);
    if (minor < 0 || minor >= minorLimit) continue;
    const Int64 major = major0 + step * k;
    const Int64 x = alongX ? major : minor;
    const Int64 y = alongX ? minor : major;
    if (pattern == nullptr || ((lit >> position) & 1u) != 0) {
      on(x, y);
    } else if (gaps) {
      off(x, y);
    }
  }
}

}  // namespace

// --- Lines ------------------------------------------------------------------------------

void QtDrawingContext::MoveTo(int x, int y) {
  m_position = ScreenPoint{x, y};
  m_linePhase = 0;
}

void QtDrawingContext::LineTo(int x, int y) {
  ScreenPoint from = m_position;
  m_position = ScreenPoint{x, y};
  if (!HasPen() || !m_painter.isActive()) return;
  if (m_bits != nullptr && !m_clipped && PenWidth() == 1) {
    // One segment of a thin line meets each pixel once, so writing each pixel at once leaves
    // what gathering them into runs would (dotted lines such as the grid are most pixels here).
    const quint32 onValue = OpaqueValue(m_pen.color);
    const quint32 offValue = OpaqueValue(m_backgroundColor);
    uchar* const bits = m_bits;
    const qsizetype stride = m_bytesPerLine;
    auto plot = [bits, stride](quint32 value) {
      return [bits, stride, value](Int64 x, Int64 y) { reinterpret_cast<quint32*>(bits + y * stride)[x] = value; };
    };
    WalkThin(from, m_position, m_bounds, PatternOf(m_pen.style), FillsPenGaps(), m_linePhase, plot(onValue),
             plot(offValue));
    return;
  }
  PixelRuns on([this](const QRect& r) { FillSolid(r, m_pen.color); });
  PixelRuns off([this](const QRect& r) { FillSolid(r, m_backgroundColor); }, FillsPenGaps());
  StrokeSegment(from, m_position, m_linePhase, on, off);
}

void QtDrawingContext::Polyline(const std::vector<ScreenPoint>& points) {
  StrokePath(points, false);
}

void QtDrawingContext::StrokePath(const std::vector<ScreenPoint>& points, bool closed) {
  if (!HasPen() || !m_painter.isActive() || points.size() < 2) return;
  PixelRuns on([this](const QRect& r) { FillSolid(r, m_pen.color); });
  PixelRuns off([this](const QRect& r) { FillSolid(r, m_backgroundColor); }, FillsPenGaps());
  Int64 phase = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) StrokeSegment(points[i], points[i + 1], phase, on, off);
  if (closed) StrokeSegment(points.back(), points.front(), phase, on, off);
}

void QtDrawingContext::StrokeSegment(ScreenPoint a, ScreenPoint b, Int64& phase, PixelRuns& on, PixelRuns& off) {
  if (PenWidth() > 1) {
    StrokeWide(a, b, phase, on, off);
  } else {
    StrokeThin(a, b, phase, on, off);
  }
}

void QtDrawingContext::StrokeThin(ScreenPoint a, ScreenPoint b, Int64& phase, PixelRuns& on, PixelRuns& off) {
  WalkThin(
      a, b, m_bounds, PatternOf(m_pen.style), off.Enabled(), phase, [&on](Int64 x, Int64 y) { on.Add(x, y); },
      [&off](Int64 x, Int64 y) { off.Add(x, y); });
}

// A wide line: every pixel whose centre lies within half the pen width of the segment between
// the two pixel centres (round ends). Broken patterns count in pen widths along the segment.
void QtDrawingContext::StrokeWide(ScreenPoint a, ScreenPoint b, Int64& phase, PixelRuns& on, PixelRuns& off) {
  const int width = PenWidth();
  const double r = width / 2.0;
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  const double length = std::hypot(bx - ax, by - ay);
  const Pattern* pattern = PatternOf(m_pen.style);
  const Int64 start = phase;
  phase += static_cast<Int64>(std::floor(length / width));

  // Unit direction and a normal pointing down (or right), so that "below r" is one-sided.
  double ux = 0, uy = 0, nx = 0, ny = 0;
  if (length > 0) {
    ux = (bx - ax) / length;
    uy = (by - ay) / length;
    nx = -uy;
    ny = ux;
    if (ny < 0 || (ny == 0 && nx < 0)) {
      nx = -nx;
      ny = -ny;
    }
  }
  const Int64 W = m_bounds.width(), H = m_bounds.height();
  const Int64 rowLo = std::max<Int64>(0, static_cast<Int64>(std::floor(std::min(ay, by) - r)));
  const Int64 rowHi = std::min<Int64>(H - 1, static_cast<Int64>(std::ceil(std::max(ay, by) + r)));
  for (Int64 row = rowLo; row <= rowHi; ++row) {
    const double py = static_cast<double>(row);
    double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
    auto addDisc = [&](double cx, double cy) {
      double h2 = r * r - (py - cy) * (py - cy);
      if (h2 <= 0) return;
      double h = std::sqrt(h2);
      lo = std::min(lo, cx - h);
      hi = std::max(hi, cx + h);
    };
    addDisc(ax, ay);
    addDisc(bx, by);
    if (length > 0) {
      // x with 0 <= (p - a).u <= length and -r <= (p - a).n < r, p = (x, row).
      double xlo = -std::numeric_limits<double>::infinity(), xhi = std::numeric_limits<double>::infinity();
      bool none = false;
      auto constrain = [&](double coef, double offset, double min, double max, bool openMax) {
        if (std::abs(coef) < 1e-12) {
          if (offset < min || offset > max || (openMax && offset >= max)) none = true;
          return;
        }
        double x1 = (min - offset) / coef, x2 = (max - offset) / coef;
        xlo = std::max(xlo, std::min(x1, x2));
        xhi = std::min(xhi, std::max(x1, x2));
      };
      constrain(ux, (py - ay) * uy - ax * ux, 0.0, length, false);
      constrain(nx, (py - ay) * ny - ax * nx, -r, r, true);
      if (!none && xlo < xhi) {
        lo = std::min(lo, xlo);
        hi = std::max(hi, xhi);
      }
    }
    if (!(lo < hi)) continue;
    // Pixel x is covered when lo <= x < hi.
    const Int64 x0 = Clamp64(ClampPixel(std::ceil(lo), W), 0, W);
    const Int64 x1 = Clamp64(ClampPixel(std::ceil(hi), W), 0, W);
    if (x0 >= x1) continue;
    if (pattern == nullptr) {
      on.AddSpan(row, Span{x0, x1});
      continue;
    }
    for (Int64 x = x0; x < x1; ++x) {
      double along = std::clamp((x - ax) * ux + (py - ay) * uy, 0.0, length);
      if (PatternOn(*pattern, start + static_cast<Int64>(std::floor(along / width)))) {
        on.Add(x, row);
      } else if (off.Enabled()) {
        off.Add(x, row);
      }
    }
  }
}

// --- Shapes -----------------------------------------------------------------------------

void QtDrawingContext::FillRect(const QRect& rect) {
  const QRect r = rect & m_bounds;
  if (r.isEmpty()) return;
  switch (m_brush.style) {
    case BrushStyle::hollow:
      return;
    case BrushStyle::solid:
      FillSolid(r, m_brush.color);
      return;
    case BrushStyle::hatched: {
      static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      const bool known = m_brush.hatch >= 0 && m_brush.hatch < 6;
      if (m_backgroundMode == BackgroundMode::opaque) FillSolid(r, m_backgroundColor);
      m_painter.fillRect(r, QBrush(ToQColor(m_brush.color), known ? kHatches[m_brush.hatch] : Qt::HorPattern));
      return;
    }
  }
}

namespace {

// The half-open box [left, right) x [top, bottom), limited to the image (one pixel of margin
// so that empty and non-empty stay apart).
QRect BoxOnImage(Int64 left, Int64 top, Int64 right, Int64 bottom, const QRect& bounds) {
  const Int64 W = bounds.width(), H = bounds.height();
  left = Clamp64(left, -1, W + 1);
  right = Clamp64(right, -1, W + 1);
  top = Clamp64(top, -1, H + 1);
  bottom = Clamp64(bottom, -1, H + 1);
  if (right <= left || bottom <= top) return QRect();
  return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
               static_cast<int>(bottom - top)) &
         bounds;
}

}  // namespace

void QtDrawingContext::Rectangle(int left, int top, int right, int bottom) {
  if (!m_painter.isActive()) return;
  Int64 l = std::min(left, right), r = std::max(left, right);
  Int64 t = std::min(top, bottom), b = std::max(top, bottom);
  if (l == r || t == b) return;
  if (!HasPen()) {
    FillRect(BoxOnImage(l, t, r, b, m_bounds));
    return;
  }
  FillRect(BoxOnImage(l + 1, t + 1, r - 1, b - 1, m_bounds));
  const ScreenPoint tl{static_cast<int>(l), static_cast<int>(t)};
  const ScreenPoint br{static_cast<int>(r - 1), static_cast<int>(b - 1)};
  if (r - l == 1 || b - t == 1) {
    // A box one pixel thin: its outline is the whole box.
    if (PenWidth() > 1) {
      StrokePath({tl, br}, false);
    } else {
      FillSolid(BoxOnImage(l, t, r, b, m_bounds), m_pen.color);
    }
    return;
  }
  StrokePath({tl, ScreenPoint{br.x, tl.y}, br, ScreenPoint{tl.x, br.y}}, true);
}

void QtDrawingContext::Ellipse(int left, int top, int right, int bottom) {
  if (!m_painter.isActive()) return;
  Int64 l = std::min(left, right), r = std::max(left, right);
  Int64 t = std::min(top, bottom), b = std::max(top, bottom);
  if (l == r || t == b) return;
  const Int64 W = m_bounds.width(), H = m_bounds.height();
  const EllipseShape shape(l, t, r, b);
  auto clampSpan = [W](Span s) { return Span{Clamp64(s.x0, 0, W), Clamp64(s.x1, 0, W)}; };

  // Inside: the whole shape without a pen, else what the outline leaves.
  if (m_brush.style != BrushStyle::hollow) {
    PixelRuns fill([this](const QRect& rect) { FillRect(rect); });
    for (Int64 row = std::max<Int64>(t, 0); row < std::min<Int64>(b, H); ++row)
      fill.AddSpan(row, clampSpan(HasPen() ? shape.Interior(row) : shape.Row(row)));
  }
  if (!HasPen()) return;

  // Outline: a ring centred on the shape's border pixels, PenWidth() pixels thick.
  const int width = PenWidth();
  const Int64 grow = (width - 1) / 2, shrink = width - 1 - grow;
  const EllipseShape outer(l - grow, t - grow, r + grow, b + grow);
  const EllipseShape inner(l + shrink, t + shrink, r - shrink, b - shrink);
  const Pattern* pattern = PatternOf(m_pen.style);
  PixelRuns on([this](const QRect& rect) { FillSolid(rect, m_pen.color); });
  PixelRuns off([this](const QRect& rect) { FillSolid(rect, m_backgroundColor); }, FillsPenGaps());
  for (Int64 row = std::max<Int64>(outer.Top(), 0); row < std::min<Int64>(outer.Bottom(), H); ++row) {
    const Span all = outer.Row(row);
    const Span hole = inner.Interior(row);
    Span parts[2] = {all, {}};
    if (!hole.Empty()) parts[0] = Span{all.x0, hole.x0}, parts[1] = Span{hole.x1, all.x1};
    for (Span part : parts) {
      part = clampSpan(part);
      if (part.Empty()) continue;
      if (pattern == nullptr) {
        on.AddSpan(row, part);
        continue;
      }
      for (Int64 x = part.x0; x < part.x1; ++x) {
        const Int64 along = shape.RunsAcross(x, row) ? x : row;
        if (PatternOn(*pattern, FloorDiv(along, width))) {
          on.Add(x, row);
        } else if (off.Enabled()) {
          off.Add(x, row);
        }
      }
    }
  }
}

void QtDrawingContext::Polygon(const std::vector<ScreenPoint>& points) {
  if (!m_painter.isActive() || points.size() < 2) return;
  if (m_brush.style != BrushStyle::hollow) {
    PixelRuns fill([this](const QRect& rect) { FillRect(rect); });
    ForEachPolygonSpan(points, 0, m_bounds.height(), 0, m_bounds.width(),
                       [&](Int64 row, Span span) { fill.AddSpan(row, span); });
  }
  StrokePath(points, true);
}

void QtDrawingContext::SetPixel(int x, int y, Color color) {
  if (!m_painter.isActive() || !m_bounds.contains(x, y)) return;
  FillSolid(QRect(x, y, 1, 1), color);
}

// --- Clipping ---------------------------------------------------------------------------

void QtDrawingContext::SetClipPolygon(const std::vector<ScreenPoint>& points) {
  if (!m_painter.isActive()) return;
  // The clip is made of the same spans as a polygon fill, so a clip polygon admits exactly the
  // pixels that Polygon would fill. The spans serve the pixels written here; the painter gets
  // them as a region (rows of equal spans joined into bands) for the text.
  m_clipRowStart.assign(static_cast<size_t>(m_bounds.height()) + 1, 0);
  m_clipSpans.clear();
  std::vector<QRect> rects;
  size_t bandStart = 0;   // first rectangle of the last band
  Int64 bandRowEnd = -1;  // row after the last band
  std::vector<Span> rowSpans;
  Int64 currentRow = -1;
  auto finishRow = [&]() {
    if (rowSpans.empty()) return;
    for (const Span& span : rowSpans) m_clipSpans.emplace_back(static_cast<int>(span.x0), static_cast<int>(span.x1));
    m_clipRowStart[static_cast<size_t>(currentRow) + 1] = static_cast<int>(rowSpans.size());
    const size_t bandSize = rects.size() - bandStart;
    bool same = currentRow == bandRowEnd && bandSize == rowSpans.size();
    for (size_t i = 0; same && i < rowSpans.size(); ++i)
      same = rects[bandStart + i].left() == rowSpans[i].x0 && rects[bandStart + i].right() + 1 == rowSpans[i].x1;
    if (same) {
      for (size_t i = bandStart; i < rects.size(); ++i) rects[i].setBottom(static_cast<int>(currentRow));
    } else {
      bandStart = rects.size();
      for (const Span& span : rowSpans)
        rects.emplace_back(static_cast<int>(span.x0), static_cast<int>(currentRow), static_cast<int>(span.x1 - span.x0),
                           1);
    }
    bandRowEnd = currentRow + 1;
    rowSpans.clear();
  };
  ForEachPolygonSpan(points, 0, m_bounds.height(), 0, m_bounds.width(), [&](Int64 row, Span span) {
    if (row != currentRow) {
      finishRow();
      currentRow = row;
    }
    // Spans arrive left to right; touching ones become one.
    if (!rowSpans.empty() && rowSpans.back().x1 >= span.x0) {
      rowSpans.back().x1 = std::max(rowSpans.back().x1, span.x1);
    } else {
      rowSpans.push_back(span);
    }
  });
  finishRow();
  for (size_t y = 1; y < m_clipRowStart.size(); ++y) m_clipRowStart[y] += m_clipRowStart[y - 1];
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
  m_painter.setClipRegion(region);
  m_clipped = true;
}

void QtDrawingContext::ClearClip() {
  if (!m_painter.isActive()) return;
  m_painter.setClipping(false);
  m_clipped = false;
  m_clipRowStart.clear();
  m_clipSpans.clear();
}

// --- Text -------------------------------------------------------------------------------

QFont QtDrawingContext::QFontFor(const Font& font, const QPaintDevice* device) {
  QFont result;
  const QString face = font.face.empty() ? QStringLiteral("Arial") : FromProgram(font.face);
  // Arial is served by its metric twin where it is not installed.
  result.setFamilies({face, QStringLiteral("Liberation Sans")});
  Int64 pixels = font.height == 0 ? kDefaultFontPixels : std::abs(static_cast<Int64>(font.height));
  result.setPixelSize(static_cast<int>(Clamp64(pixels, 1, kMaxFontPixels)));
  // Qt's weights are the same 1-1000 scale: Thin 100, Normal 400, Bold 700.
  const int weight = font.weight <= 0 ? 400 : std::min(font.weight, 1000);
  result.setWeight(static_cast<QFont::Weight>(weight));
  result.setStyleStrategy(QFont::NoAntialias);
  result.setKerning(false);
  if (font.width != 0) {
    const QFontMetricsF natural = device != nullptr ? QFontMetricsF(result, device) : QFontMetricsF(result);
    const double average = natural.averageCharWidth();
    if (average > 0) {
      const double wanted = std::abs(static_cast<double>(font.width));
      result.setStretch(static_cast<int>(std::clamp(std::lround(100.0 * wanted / average), 1L, 4000L)));
    }
  }
  return result;
}

// A font built for one description, with its metrics and the widths of the texts measured in
// it. The plan's labels are measured at every repaint of the static layer (to centre them, and
// to leave out those off the window), and shaping is most of what drawing them costs; the same
// labels come back at every repaint.
struct QtDrawingContext::CachedFont {
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  QFont font;
  QFontMetrics metrics;
  std::unordered_map<std::string, int, TextHash, std::equal_to<>> advances;
  std::uint64_t key = NextKey();  // its metrics key, never given to another font

  static std::uint64_t NextKey() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
};

namespace {

// Everything that goes into a CachedFont: the description without its escapement (the
// painter turns the text) and the resolution the metrics are taken at.
struct FontKey {
  std::string face;
  int height = 0, width = 0, weight = 0;
  int dpiX = 0, dpiY = 0;
  friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct FontKeyHash {
  std::size_t operator()(const FontKey& key) const {
    std::size_t h = std::hash<std::string>{}(key.face);
    for (int value : {key.height, key.width, key.weight, key.dpiX, key.dpiY})
      h = h * 1000003u ^ std::hash<int>{}(value);
    return h;
  }
};

// Drawing contexts live on the UI thread; each thread that draws has a cache of its own, so no
// font is shared between threads.
class FontCache {
 public:
  using Entry = std::shared_ptr<QtDrawingContext::CachedFont>;

  // Widths kept over all fonts; beyond this they are measured afresh.
  static constexpr std::size_t kMaxAdvances = 1 << 16;

  static FontCache& ForThisThread() {
    thread_local FontCache cache;
    return cache;
  }

  template <typename Build>
  Entry Find(FontKey&& key, const Build& build) {
    if (const auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    if (m_fonts.size() >= QtDrawingContext::kFontCacheLimit) Clear();
    RegisterCleanup();
    Entry entry = build();
    m_fonts.emplace(std::move(key), entry);
    return entry;
  }

  int Advance(QtDrawingContext::CachedFont& font, std::string_view text) {
    if (const auto it = font.advances.find(text); it != font.advances.end()) return it->second;
    if (m_advances >= kMaxAdvances) {
      for (auto& [key, entry] : m_fonts) entry->advances.clear();
      font.advances.clear();
      m_advances = 0;
    }
    const int width = font.metrics.horizontalAdvance(FromProgram(text));
    font.advances.emplace(std::string(text), width);
    ++m_advances;
    return width;
  }

  std::size_t Size() const { return m_fonts.size(); }

  void Clear() {
    m_fonts.clear();
    m_advances = 0;
  }

 private:
  // Qt's fonts must not outlive the application object: the cache of the thread that destroys
  // it (the UI thread) is emptied then. A later application object registers again.
  void RegisterCleanup() {
    if (m_cleanupRegistered || QCoreApplication::instance() == nullptr) return;
    m_cleanupRegistered = true;
    qAddPostRoutine([] {
      FontCache& cache = ForThisThread();
      cache.Clear();
      cache.m_cleanupRegistered = false;
    });
  }

  std::unordered_map<FontKey, Entry, FontKeyHash> m_fonts;
  std::size_t m_advances = 0;
  bool m_cleanupRegistered = false;
};

}  // namespace

std::size_t QtDrawingContext::FontCacheSize() {
  return FontCache::ForThisThread().Size();
}

void QtDrawingContext::ClearFontCache() {
  FontCache::ForThisThread().Clear();
}

QtDrawingContext::CachedFont& QtDrawingContext::CurrentQFont() {
  if (!m_cachedFont) {
    m_cachedFont = FontCache::ForThisThread().Find(
        FontKey{m_font.face, m_font.height, m_font.width, m_font.weight, m_dpiX, m_dpiY}, [this] {
          const QPaintDevice* device = m_image.isNull() ? nullptr : &m_image;
          QFont font = QFontFor(m_font, device);
          QFontMetrics metrics = device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
          return std::make_shared<CachedFont>(CachedFont{std::move(font), std::move(metrics), {}});
        });
  }
  return *m_cachedFont;
}

std::uint64_t QtDrawingContext::TextMetricsKey() {
  return CurrentQFont().key;
}

ScreenSize QtDrawingContext::GetTextExtent(std::string_view text) {
  CachedFont& font = CurrentQFont();
  return ScreenSize{FontCache::ForThisThread().Advance(font, text), font.metrics.height()};
}

void QtDrawingContext::TextOut(int x, int y, std::string_view text) {
  DrawText(x, y, text, nullptr);
}

void QtDrawingContext::TextOutClipped(int x, int y, const ScreenRect& clip, std::string_view text) {
  DrawText(x, y, text, &clip);
}

void QtDrawingContext::DrawText(int x, int y, std::string_view text, const ScreenRect* clip) {
  if (!m_painter.isActive() || text.empty()) return;
  CachedFont& font = CurrentQFont();
  const Int64 width = FontCache::ForThisThread().Advance(font, text);
  const Int64 height = font.metrics.height();
  // Text wholly off the image is not handed to Qt (far coordinates would only cost time).
  // Turned text may reach its length in any direction.
  const Int64 reach = m_font.escapement % 3600 != 0 ? width + height : 0;
  if (static_cast<Int64>(x) + width + reach < 0 || static_cast<Int64>(y) + height + reach < 0 ||
      static_cast<Int64>(x) - reach > m_bounds.width() || static_cast<Int64>(y) - reach > m_bounds.height())
    return;

  // The painter keeps the font between texts: giving it the same font again would have it
  // resolve the font against the image anew.
  if (m_painterFont != m_cachedFont) {
    m_painter.setFont(font.font);
    m_painterFont = m_cachedFont;
  }
  m_painter.save();
  if (clip != nullptr) {
    const QRect box = BoxOnImage(std::min(clip->left, clip->right), std::min(clip->top, clip->bottom),
                                 std::max(clip->left, clip->right), std::max(clip->top, clip->bottom), m_bounds);
    m_painter.setClipRect(box, m_clipped ? Qt::IntersectClip : Qt::ReplaceClip);
  }
  m_painter.translate(x, y);
  // The escapement turns the text counter-clockwise on the screen.
  if (m_font.escapement % 3600 != 0) m_painter.rotate(-m_font.escapement / 10.0);
  if (m_backgroundMode == BackgroundMode::opaque)
    m_painter.fillRect(QRect(0, 0, static_cast<int>(width), static_cast<int>(height)), ToQColor(m_backgroundColor));
  m_painter.setPen(ToQColor(m_textColor));
  m_painter.drawText(0, font.metrics.ascent(), FromProgram(text));
  m_painter.restore();
}

// --- Copies between layers --------------------------------------------------------------

void CopyImage(QImage& to, const QImage& from, const QRect& rect) {
  CopyImage(to, rect.topLeft(), from, rect);
}

void CopyImage(QImage& to, const QPoint& toTopLeft, const QImage& from, const QRect& fromRect) {
  if (to.isNull() || from.isNull()) return;
  const QPoint offset = toTopLeft - fromRect.topLeft();
  const QRect target = (fromRect & from.rect()).translated(offset) & to.rect();
  if (target.isEmpty()) return;
  QRect source = target.translated(-offset);

  QImage converted;
  const QImage* src = &from;
  if (from.format() != to.format()) {
    converted = from.copy(source).convertToFormat(to.format());
    source.moveTopLeft(QPoint(0, 0));
    src = &converted;
  }
  if (to.depth() < 8 || to.depth() % 8 != 0) {
    for (int row = 0; row < target.height(); ++row)
      for (int col = 0; col < target.width(); ++col)
        to.setPixelColor(target.left() + col, target.top() + row,
                         src->pixelColor(source.left() + col, source.top() + row));
    return;
  }
  to.bits();  // detach now, so that the rows read below are not moved away by it
  const int bytesPerPixel = to.depth() / 8;
  const size_t rowBytes = static_cast<size_t>(target.width()) * bytesPerPixel;
  // Within one image a copy downwards runs bottom-up, so no row is overwritten before it is read.
  const bool upwards = src == &to && target.top() > source.top();
  for (int i = 0; i < target.height(); ++i) {
    const int row = upwards ? target.height() - 1 - i : i;
    const uchar* in = src->constScanLine(source.top() + row) + static_cast<size_t>(source.left()) * bytesPerPixel;
    uchar* out = to.scanLine(target.top() + row) + static_cast<size_t>(target.left()) * bytesPerPixel;
    std::memmove(out, in, rowBytes);
  }
}
