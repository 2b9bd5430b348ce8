#pragma once
// What model classes draw through: a device context with selectable pens, brushes and fonts,
// lines, shapes, text and its extent, and polygon clipping. The view implements it over its
// off-screen images; tests record the calls.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

struct ScreenPoint {
  int x = 0, y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenSize {
  int cx = 0, cy = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Window coordinates are held within the coordinate space of the window system's drawing
// calls: far or damaged geometry stays at the edge of it instead of wrapping around, with room
// left for the offsets drawing code adds (a mark's radius, a label's width).
inline constexpr int kPixelLimit = 134217727;

// A window coordinate from a computed position: truncated toward zero, held within the limit,
// and 0 for a value that is not a number.
inline int ToPixel(double v) {
  if (v != v) return 0;
  if (v >= kPixelLimit) return kPixelLimit;
  if (v <= -kPixelLimit) return -kPixelLimit;
  return static_cast<int>(v);
}
inline int ToPixel(std::int64_t v) {
  return v >= kPixelLimit ? kPixelLimit : v <= -kPixelLimit ? -kPixelLimit : static_cast<int>(v);
}
// A window coordinate moved by an offset, held within the limit.
inline int OffsetPixel(int v, std::int64_t d) {
  return ToPixel(static_cast<std::int64_t>(v) + d);
}

enum class PenStyle { solid, dash, dot, dashDot, dashDotDot, null };

struct Pen {
  PenStyle style = PenStyle::solid;
  int width = 1;
  Color color;
  friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle { solid, hollow, hatched };

struct Brush {
  BrushStyle style = BrushStyle::solid;
  Color color;
  int hatch = 0;
  friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
  std::string face;
  int height = 0;  // character height in pixels; 0 lets the system choose
  int width = 0;   // average character width in pixels; 0 lets the system choose
  int weight = 400;
  int escapement = 0;  // tenths of a degree
  friend bool operator==(const Font&, const Font&) = default;
};

enum class BackgroundMode { transparent, opaque };

// The view's pen and brush tables, indexed by the numbers the drawing code uses.
using PenTable = std::vector<Pen>;
using BrushTable = std::vector<Brush>;

class DrawingContext {
 public:
  virtual ~DrawingContext() = default;

  // Each Select returns what was selected before, so that callers can put it back.
  virtual Pen SelectPen(const Pen& pen) = 0;
  virtual Brush SelectBrush(const Brush& brush) = 0;
  virtual Font SelectFont(const Font& font) = 0;
  virtual BackgroundMode SetBackgroundMode(BackgroundMode mode) = 0;
  virtual Color SetTextColor(Color color) = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Polyline(const std::vector<ScreenPoint>& points) = 0;
  virtual void Polygon(const std::vector<ScreenPoint>& points) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void SetPixel(int x, int y, Color color) = 0;

  // Text in Windows-1252 bytes, with its top-left corner at (x, y).
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // The same, drawn only inside the clip rectangle.
  virtual void TextOutClipped(int x, int y, const ScreenRect& clip, std::string_view text) = 0;
  virtual ScreenSize GetTextExtent(std::string_view text) = 0;
  // What text is measured with now (this device and its selected font): under equal non-zero
  // keys every text measures alike, so a measurement may be kept with its key and used again.
  // Keys are never reused for other metrics. 0 when the context has no such key.
  virtual std::uint64_t TextMetricsKey() { return 0; }

  // Limits drawing to a polygon until ClearClip.
  virtual void SetClipPolygon(const std::vector<ScreenPoint>& points) = 0;
  virtual void ClearClip() = 0;
};

// A context that draws nothing: fonts are selected in, and text measured by, the context it
// wraps, so that code run through it leaves behind exactly what it would after a real drawing
// (text boxes, label anchors, layouts), without the cost of the pixels.
class MeasuringContext final : public DrawingContext {
 public:
  explicit MeasuringContext(DrawingContext& measure) : m_measure(measure) {}

  Pen SelectPen(const Pen& pen) override { return Exchange(m_pen, pen); }
  Brush SelectBrush(const Brush& brush) override { return Exchange(m_brush, brush); }
  Font SelectFont(const Font& font) override { return m_measure.SelectFont(font); }
  BackgroundMode SetBackgroundMode(BackgroundMode mode) override { return Exchange(m_mode, mode); }
  Color SetTextColor(Color color) override { return Exchange(m_textColor, color); }

  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Polyline(const std::vector<ScreenPoint>&) override {}
  void Polygon(const std::vector<ScreenPoint>&) override {}
  void Ellipse(int, int, int, int) override {}
  void Rectangle(int, int, int, int) override {}
  void SetPixel(int, int, Color) override {}
  void TextOut(int, int, std::string_view) override {}
  void TextOutClipped(int, int, const ScreenRect&, std::string_view) override {}
  ScreenSize GetTextExtent(std::string_view text) override { return m_measure.GetTextExtent(text); }
  std::uint64_t TextMetricsKey() override { return m_measure.TextMetricsKey(); }
  void SetClipPolygon(const std::vector<ScreenPoint>&) override {}
  void ClearClip() override {}

 private:
  template <class T>
  static T Exchange(T& held, const T& value) {
    T previous = held;
    held = value;
    return previous;
  }

  DrawingContext& m_measure;
  Pen m_pen;
  Brush m_brush;
  BackgroundMode m_mode = BackgroundMode::opaque;
  Color m_textColor;
};
