#pragma once
// The drawing context of the view's off-screen layers: draws into a QImage with the rules the
// drawing code was written for, so that the same calls always give the same pixels.
//
// - Nothing is antialiased. Lines, rectangles, ellipses and polygon fills are rasterised here
//   into runs of pixels, written straight into 32-bit images (through QPainter into others);
//   text goes through QPainter with antialiasing off. Both honour the clip.
// - A point (x, y) names the pixel (x, y): line ends and polygon vertices are pixel centres.
// - A line leaves out its last pixel; LineTo moves the current position. Polyline and Polygon
//   do the same per segment. Dotted pens draw one pixel on, one off; their pattern runs on
//   along connected lines (LineTo after LineTo, the segments of one polyline) and starts again
//   at MoveTo.
// - Rectangle and Ellipse cover x in [left, right) and y in [top, bottom) (corners in either
//   order): the outline with the pen, the inside with the brush. A pen wider than one pixel is
//   centred on the outline and has round ends.
// - Polygon fills and clip polygons use the odd-even rule with pixel centres: a pixel is inside
//   when its centre is, left and top edges included, right and bottom ones not.
// - Opaque background mode fills the gaps of dotted and dashed lines, the gaps of hatched
//   brushes and the box behind text with the background colour; transparent mode leaves them.
// - Coordinates anywhere in the int range are safe; work is bounded by the image's size.
//
// The painter is open on the image for the context's whole life: make one context per drawing
// pass, and copy between layers with CopyImage once the passes that draw into them are over.
// Images are expected at a device pixel ratio of 1 (one coordinate, one pixel).

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/DrawingContext.h"

class QtDrawingContext : public DrawingContext {
 public:
  // Defaults as on a fresh device context: a 1-pixel black solid pen, a white solid brush, the
  // default font (Arial, 16 pixels), opaque background mode, black text on white background.
  explicit QtDrawingContext(QImage& image);
  ~QtDrawingContext() override;
  QtDrawingContext(const QtDrawingContext&) = delete;
  QtDrawingContext& operator=(const QtDrawingContext&) = delete;

  Pen SelectPen(const Pen& pen) override;
  Brush SelectBrush(const Brush& brush) override;
  Font SelectFont(const Font& font) override;
  BackgroundMode SetBackgroundMode(BackgroundMode mode) override;
  Color SetTextColor(Color color) override;
  // The colour behind text and in the gaps of dotted lines and hatches in opaque mode.
  void SetBackgroundColor(Color color);
  Color GetBackgroundColor() const { return m_backgroundColor; }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const std::vector<ScreenPoint>& points) override;
  void Polygon(const std::vector<ScreenPoint>& points) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, Color color) override;

  void TextOut(int x, int y, std::string_view text) override;
  void TextOutClipped(int x, int y, const ScreenRect& clip, std::string_view text) override;
  ScreenSize GetTextExtent(std::string_view text) override;
  std::uint64_t TextMetricsKey() override;

  void SetClipPolygon(const std::vector<ScreenPoint>& points) override;
  void ClearClip() override;

  ScreenPoint GetCurrentPosition() const { return m_position; }

  // The Qt font a Font selects (face, pixel size, weight and horizontal stretch), measured
  // against the given device (null: the screen's metrics).
  static QFont QFontFor(const Font& font, const QPaintDevice* device);

  // Fonts built for a description are kept for the contexts of this thread, so that switching
  // between a plan's few label fonts costs no font database look-ups. The number of
  // descriptions kept is bounded; the cache is emptied when full.
  static constexpr std::size_t kFontCacheLimit = 256;
  static std::size_t FontCacheSize();
  static void ClearFontCache();
  struct CachedFont;  // a cached font with its metrics, opaque outside the context

 private:
  class PixelRuns;

  // One pen stroke from a to b; phase is the pattern position of its first pixel and moves on
  // by the stroke's length.
  void StrokeSegment(ScreenPoint a, ScreenPoint b, std::int64_t& phase, PixelRuns& on, PixelRuns& off);
  void StrokeThin(ScreenPoint a, ScreenPoint b, std::int64_t& phase, PixelRuns& on, PixelRuns& off);
  void StrokeWide(ScreenPoint a, ScreenPoint b, std::int64_t& phase, PixelRuns& on, PixelRuns& off);
  // Draws the closed or open run of points with the pen.
  void StrokePath(const std::vector<ScreenPoint>& points, bool closed);
  // Fills the rectangle (limited to the image) with the brush.
  void FillRect(const QRect& rect);
  // Sets the rectangle's pixels inside the image and the clip to the colour.
  void FillSolid(const QRect& rect, Color color);
  // Whether the gaps of the pen's pattern are painted in the background colour.
  bool FillsPenGaps() const;
  void DrawText(int x, int y, std::string_view text, const ScreenRect* clip);
  // The selected font, taken from the cache (or built into it) on first use after SelectFont.
  CachedFont& CurrentQFont();
  bool HasPen() const { return m_pen.style != PenStyle::null; }
  int PenWidth() const { return m_pen.width > 1 ? m_pen.width : 1; }

  QImage& m_image;
  QPainter m_painter;
  QRect m_bounds;  // the image's pixels
  Pen m_pen;
  Brush m_brush{BrushStyle::solid, Color{255, 255, 255}, 0};
  Font m_font{"Arial", 0, 0, 400, 0};
  BackgroundMode m_backgroundMode = BackgroundMode::opaque;
  Color m_textColor{0, 0, 0};
  Color m_backgroundColor{255, 255, 255};
  ScreenPoint m_position;
  std::int64_t m_linePhase = 0;  // pattern position where the next LineTo starts
  // Shared with the thread's font cache; held here so that emptying the cache while this
  // context draws leaves the selected font valid.
  std::shared_ptr<CachedFont> m_cachedFont;
  std::shared_ptr<CachedFont> m_painterFont;  // the font last given to the painter
  int m_dpiX = 0, m_dpiY = 0;                 // the image's logical resolution (0: the screen's)
  bool m_clipped = false;
  // 32-bit images are written directly, a pixel run at a time; others go through the painter.
  uchar* m_bits = nullptr;
  qsizetype m_bytesPerLine = 0;
  // The clip's pixels while clipped: the spans [first, second) of row y are
  // m_clipSpans[m_clipRowStart[y]] up to m_clipSpans[m_clipRowStart[y + 1]].
  std::vector<int> m_clipRowStart;
  std::vector<std::pair<int, int>> m_clipSpans;
};

// Bit-block copies between layers: the pixels of rect (clipped to both images) go unchanged to
// the same place in `to`.
void CopyImage(QImage& to, const QImage& from, const QRect& rect);
// The pixels of fromRect in `from` go to `to` with their top-left corner at toTopLeft. Parts of
// fromRect outside `from` leave `to` unchanged; `to` and `from` may be the same image.
void CopyImage(QImage& to, const QPoint& toTopLeft, const QImage& from, const QRect& fromRect);
