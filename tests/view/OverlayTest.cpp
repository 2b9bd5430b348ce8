// The overlay drawn on the window after each paint: cursor marks, grid snapping of the cursor,
// the zoom-window rectangle, the measuring line's edge rules and the bearing arrow.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "PlanBuilder.h"
#include "platform/gui/QtDrawingContext.h"
#include "view/KOVView.h"

namespace {

// With no pan and the document's initial scale of 10, plan (x, y) falls on pixel (200 + 10x, 150 -
// 10y), so every pixel expected below depends on this window size.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

using PixelSet = std::set<std::pair<int, int>>;

// qRgb sets alpha to opaque, as pixel() does for an RGB32 image, so the two can be compared for
// equality.
QRgb Rgb(Color c) {
  return qRgb(c.r, c.g, c.b);
}

class Overlay : public ::testing::Test {
 protected:
  Overlay() : view(&doc, nullptr) {
    view.resize(kWidth, kHeight);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
  }

  // Each call starts from a fresh black image, so nothing drawn earlier can be counted. The view
  // keeps its state, though: drawing can move the cursor or anchor and records overlayRect, which
  // the tests read afterwards.
  QImage Draw() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QtDrawingContext dc(image);
    view.DrawOverlay(dc);
    return image;
  }

  static PixelSet PixelsOf(const QImage& image, Color c) {
    PixelSet result;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == Rgb(c)) result.insert({x, y});
    return result;
  }
  // The arms run from -5 to +4, not evenly about the centre. Both loops insert the centre but the
  // set keeps it once, which gives 10 + 10 - 1 = 19 pixels.
  static PixelSet Cross(int x, int y) {
    PixelSet result;
    for (int d = -5; d < 5; ++d) {
      result.insert({x + d, y});
      result.insert({x, y + d});
    }
    return result;
  }
  static int NotBlack(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(0, 0, 0);
    return n;
  }
  Color Green() const { return view.Colours()[7]; }
  Color Red() const { return view.Colours()[4]; }

  // Declared before the view, which is built with its address and must be destroyed first.
  CKOVDoc doc;
  CKOVView view;
};

TEST_F(Overlay, CrossAtTheCursor) {
  view.StorePromptDirectly(0);
  view.m_nav.cursor = ScreenPoint{100, 80};
  const QImage image = Draw();
  EXPECT_EQ(PixelsOf(image, Green()), Cross(100, 80));
  EXPECT_EQ(NotBlack(image), 19);
  // The second value is the larger y here: the y bounds come as 86 then 75, so this rectangle is
  // not normalised like the zoom window's.
  EXPECT_EQ(view.m_paint.overlayRect, (ScreenRect{95, 86, 106, 75}));
}

TEST_F(Overlay, GridSnapMovesTheCursorToTheNearestMajorGridPoint) {
  doc.m_bGridSnap = 1;
  doc.m_dMajorGrid = 5.0;
  struct Case {
    ScreenPoint cursor;   // plan (7.4, -7.6) and (7.5, 2.4) at scale 10
    ScreenPoint snapped;  // plan (5, -10) and (10, 0)
  };
  // In the first case 7.4 / 5 = 1.48 rounds to 1 and -7.6 / 5 = -1.52 rounds to -2, giving plan
  // (5, -10). In the second, 7.5 lies exactly halfway and goes up to 10.
  for (const Case c : {Case{{274, 226}, {250, 250}}, Case{{275, 126}, {300, 150}}}) {
    view.m_nav.cursor = c.cursor;
    const QImage image = Draw();
    EXPECT_EQ(view.m_nav.cursor, c.snapped);
    EXPECT_EQ(PixelsOf(image, Green()), Cross(c.snapped.x, c.snapped.y));
  }
}

TEST_F(Overlay, ZoomWindowShowsACrossUntilTheFirstCornerThenTheRectangle) {
  view.StorePromptDirectly(4);
  view.m_nav.cursor = ScreenPoint{100, 80};
  // An anchor of (-1, -1) means that no first corner has been picked.
  view.m_nav.anchor = ScreenPoint{-1, -1};
  EXPECT_EQ(PixelsOf(Draw(), Green()), Cross(100, 80));

  view.m_nav.anchor = ScreenPoint{50, 40};
  const QImage image = Draw();
  for (const auto& [x, y] : {std::pair{50, 40}, {100, 40}, {50, 80}, {100, 80}, {75, 40}, {50, 60}})
    EXPECT_EQ(image.pixel(x, y), Rgb(Green())) << x << "," << y;
  // The outline spans 51 by 41 pixels; counting each corner once leaves 2 * 50 + 2 * 40 = 180, so
  // the inside must stay black.
  EXPECT_EQ(NotBlack(image), 2 * 50 + 2 * 40);
  EXPECT_EQ(view.m_paint.overlayRect, (ScreenRect{49, 39, 101, 81}));
}

TEST_F(Overlay, MeasuringLineDrawsNothingWithinTwoPixelsOfTheEdge) {
  view.StorePromptDirectly(5);
  // One cursor for each edge, a pixel away from it or on the last column or row.
  for (const ScreenPoint cursor :
       {ScreenPoint{1, 100}, ScreenPoint{399, 150}, ScreenPoint{200, 1}, ScreenPoint{200, 299}}) {
    view.m_nav.cursor = cursor;
    EXPECT_EQ(NotBlack(Draw()), 0) << cursor.x << "," << cursor.y;
    EXPECT_EQ(view.m_nav.cursor, cursor);
  }
}

TEST_F(Overlay, MeasuringLineStartsWhereItEntersTheWindow) {
  view.StorePromptDirectly(5);
  view.m_nav.cursor = ScreenPoint{200, 200};
  view.m_capture.queryFirstPoint = std::make_unique<CPrecisionPoint>(0.0, 100.0, 0.0);  // 850 pixels above the top
  const QImage image = Draw();
  // Plan (0, 100) is at y = 150 - 1000 = -850. The line is vertical, so clipping keeps x at 200
  // and moves the start to y = 2, which the view stores as its anchor.
  EXPECT_EQ(view.m_nav.anchor, (ScreenPoint{200, 2}));
  EXPECT_EQ(image.pixel(200, 2), Rgb(Green()));
  EXPECT_EQ(image.pixel(200, 1), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(200, 3), qRgb(0, 0, 0));  // dotted
  // The clipped line from (200, 2) to (200, 200), grown by two pixels on each side.
  EXPECT_EQ(view.m_paint.overlayRect, (ScreenRect{198, 0, 202, 202}));
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{200, 200}));
}

struct ArrowCase {
  double scale;
  double bearing;
  ScreenPoint tip;
};

TEST_F(Overlay, BearingArrowPointsAlongTheBearingAndGrowsWithTheScale) {
  view.StorePromptDirectly(22);
  view.m_capture.capturePoint = std::make_unique<CPrecisionPoint>(0.0, 0.0, 0.0);  // window (200, 150)
  // 9 pixels long at scale 1 (u = 1.8), 90 pixels at scale 100 (u = 18).
  for (const ArrowCase c : {ArrowCase{1.0, 0.0, {200, 141}}, ArrowCase{1.0, 90.0, {209, 150}},
                            ArrowCase{100.0, 0.0, {200, 60}}, ArrowCase{100.0, 90.0, {290, 150}}}) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.bearing);
    doc.m_dScale = c.scale;
    view.m_capture.bearing = c.bearing;
    const PixelSet pixels = PixelsOf(Draw(), Green());
    ASSERT_TRUE(pixels.count({c.tip.x, c.tip.y}));
    for (const auto& [x, y] : pixels) {
      // Nothing beyond the tip: the head leans back towards the start.
      if (c.bearing == 0.0) {
        EXPECT_GE(y, c.tip.y);
      } else {
        EXPECT_LE(x, c.tip.x);
      }
    }
    // The shaft runs from the start to the tip.
    const int steps = std::max(c.tip.x - 200, 150 - c.tip.y);
    for (int i = 0; i <= steps; ++i) {
      const int x = c.bearing == 0.0 ? 200 : 200 + i;
      const int y = c.bearing == 0.0 ? 150 - i : 150;
      EXPECT_TRUE(pixels.count({x, y})) << x << "," << y;
    }
  }
  // The loop leaves the scale at 100, so it is set back before the rectangle is checked.
  doc.m_dScale = 1.0;
  view.m_capture.bearing = 0.0;
  Draw();
  // The bounds lie 14 or 15 pixels from the start (200, 150), well clear of the 9-pixel shaft,
  // again with the larger y first.
  EXPECT_EQ(view.m_paint.overlayRect, (ScreenRect{186, 165, 215, 136}));
}

TEST_F(Overlay, BearingArrowIsRedWhileABaseBearingIsSet) {
  view.m_regions.current = AddRoom(doc, {{0, 0}, {5, 0}});
  view.StorePromptDirectly(49);
  struct Case {
    double baseBearing;
    bool red;
  };
  // The test for zero wraps round the circle: 1e-7 short of 360 counts as no base bearing, while
  // 1e-6 above zero already counts as one.
  for (const Case c : {Case{90.0, true}, Case{0.0, false}, Case{359.9999999, false}, Case{1e-6, true}}) {
    SCOPED_TRACE(c.baseBearing);
    view.m_capture.baseBearing = c.baseBearing;
    const QImage image = Draw();
    EXPECT_EQ(PixelsOf(image, Red()).empty(), !c.red);
    EXPECT_EQ(PixelsOf(image, Green()).empty(), c.red);
    // The shaft starts at the region's last vertex, plan (5, 0).
    EXPECT_EQ(image.pixel(250, 140), Rgb(c.red ? Red() : Green()));
  }
  view.m_regions.current = nullptr;
}

}  // namespace
