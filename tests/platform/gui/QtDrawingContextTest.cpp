// The drawing context over QImage: exact pixels of lines, shapes, pens, brushes and clipping,
// safety with far coordinates, and bit-block copies between layers.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/gui/QtDrawingContext.h"

namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kBlue{0, 0, 255};
// The side of the square test canvas, 4096 pixels in all. It must stay at 64 or less for Gradient,
// whose colour channels are four times a coordinate: 63 * 4 = 252 still fits a byte.
constexpr int kSize = 64;

using PixelSet = std::set<std::pair<int, int>>;

// qRgb sets the alpha byte to 255, and QImage::pixel reports the same for an RGB32 image, so the
// two can be compared as whole 32-bit values.
QRgb Rgb(Color c) {
  return qRgb(c.r, c.g, c.b);
}

// RGB32 has no transparency, so what a test reads back is the colour drawn over the fill.
QImage Canvas(Color fill = kWhite) {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(QColor(fill.r, fill.g, fill.b));
  return image;
}

// The match is exact: a pixel blended between two colours belongs to neither set. The tests lean
// on this to notice smoothing at edges, by checking the white pixels as well as the coloured ones.
PixelSet PixelsOf(const QImage& image, Color c) {
  PixelSet result;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == Rgb(c)) result.insert({x, y});
  return result;
}

// Right and bottom are exclusive, as in the rectangles the context draws: Box(10, 10, 20, 15)
// holds 10 * 5 = 50 pixels. With right at or before left, or bottom at or above top, the set is
// empty.
PixelSet Box(int left, int top, int right, int bottom) {
  PixelSet result;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) result.insert({x, y});
  return result;
}

Pen MakePen(Color c, int width = 1, PenStyle style = PenStyle::solid) {
  return Pen{style, width, c};
}
Brush SolidBrush(Color c) {
  return Brush{BrushStyle::solid, c, 0};
}
Brush HollowBrush() {
  return Brush{BrushStyle::hollow, Color{}, 0};
}

// One line and the pixels it must colour: `from` is among them and `to` is not, so a line with
// both ends equal expects an empty set.
struct LineCase {
  const char* name;
  ScreenPoint from, to;
  PixelSet expected;
};

TEST(QtDrawingContextTest, LinesLeaveOutTheirLastPixel) {
  const LineCase cases[] = {
      {"right", {10, 10}, {15, 10}, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}}},
      {"left", {15, 10}, {10, 10}, {{15, 10}, {14, 10}, {13, 10}, {12, 10}, {11, 10}}},
      {"down", {10, 10}, {10, 14}, {{10, 10}, {10, 11}, {10, 12}, {10, 13}}},
      {"up", {10, 14}, {10, 10}, {{10, 14}, {10, 13}, {10, 12}, {10, 11}}},
      {"diagonal", {10, 10}, {13, 13}, {{10, 10}, {11, 11}, {12, 12}}},
      {"zero length", {10, 10}, {10, 10}, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = Canvas();
    QtDrawingContext dc(image);
    dc.SelectPen(MakePen(kRed));
    dc.MoveTo(c.from.x, c.from.y);
    dc.LineTo(c.to.x, c.to.y);
    EXPECT_EQ(PixelsOf(image, kRed), c.expected);
    // Red and white together must account for the whole canvas: for five red pixels, 4096 - 5 =
    // 4091 white ones. A stray pixel in a third colour, such as a blended edge, fails here
    // although the red set is right.
    EXPECT_EQ(PixelsOf(image, kWhite).size(), size_t(kSize * kSize) - c.expected.size());
  }
}

TEST(QtDrawingContextTest, ConnectedLinesDrawEachJointOnceAndLeaveOutTheEnd) {
  // The corner (13, 10) comes from the second line. The first stops at x = 12, the second starts
  // on the corner and stops at y = 12, so (13, 13) stays white.
  const PixelSet expected = {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {13, 11}, {13, 12}};
  QImage byLineTo = Canvas();
  {
    QtDrawingContext dc(byLineTo);
    dc.SelectPen(MakePen(kRed));
    dc.MoveTo(10, 10);
    dc.LineTo(13, 10);
    dc.LineTo(13, 13);
    // The current position moves to the end point even though that pixel is not drawn; this is
    // what lets the next LineTo begin with it and leave no hole at a joint.
    EXPECT_EQ(dc.GetCurrentPosition(), (ScreenPoint{13, 13}));
  }
  EXPECT_EQ(PixelsOf(byLineTo, kRed), expected);

  QImage byPolyline = Canvas();
  {
    QtDrawingContext dc(byPolyline);
    dc.SelectPen(MakePen(kRed));
    dc.Polyline({{10, 10}, {13, 10}, {13, 13}});
  }
  EXPECT_EQ(byPolyline, byLineTo);

  // Closed: the polygon's outline runs back to its first point and covers every vertex.
  QImage byPolygon = Canvas();
  {
    QtDrawingContext dc(byPolygon);
    dc.SelectPen(MakePen(kRed));
    dc.SelectBrush(HollowBrush());
    dc.Polygon({{10, 10}, {13, 10}, {13, 13}, {10, 13}});
  }
  // The 4 by 4 box less its 2 by 2 middle leaves 12 pixels. The vertices at 13 are part of the
  // outline, so the ring reaches to 14 exclusive.
  PixelSet ring = Box(10, 10, 14, 14);
  for (const auto& p : Box(11, 11, 13, 13)) ring.erase(p);
  EXPECT_EQ(PixelsOf(byPolygon, kRed), ring);
}

TEST(QtDrawingContextTest, NullPenDrawsNothing) {
  QImage image = Canvas();
  QtDrawingContext dc(image);
  // The pen still carries a width and a visible colour, so the style alone has to suppress the
  // drawing. The hollow brush is needed too, or the closed shapes would be filled.
  dc.SelectPen(Pen{PenStyle::null, 1, kRed});
  dc.SelectBrush(HollowBrush());
  dc.MoveTo(0, 0);
  dc.LineTo(50, 50);
  dc.Polyline({{0, 5}, {40, 5}, {40, 30}});
  dc.Polygon({{5, 5}, {30, 5}, {30, 30}});
  dc.Rectangle(2, 2, 20, 20);
  dc.Ellipse(2, 2, 20, 20);
  EXPECT_EQ(image, Canvas());
}

TEST(QtDrawingContextTest, RectangleCoversLeftTopToRightBottomExclusive) {
  // The outline is the 50 pixels of the box less the 8 * 3 = 24 inside it, which leaves 26. It
  // lies within the box, so the brush fills what remains one pixel in from each side.
  PixelSet outline = Box(10, 10, 20, 15);
  const PixelSet inside = Box(11, 11, 19, 14);
  for (const auto& p : inside) outline.erase(p);

  QImage image = Canvas();
  {
    QtDrawingContext dc(image);
    dc.SelectPen(MakePen(kRed));
    dc.SelectBrush(SolidBrush(kBlue));
    dc.Rectangle(10, 10, 20, 15);
  }
  EXPECT_EQ(PixelsOf(image, kRed), outline);
  EXPECT_EQ(PixelsOf(image, kBlue), inside);

  QImage swapped = Canvas();
  {
    QtDrawingContext dc(swapped);
    dc.SelectPen(MakePen(kRed));
    dc.SelectBrush(SolidBrush(kBlue));
    // The corners come in the opposite order on both axes. The context has to sort them before it
    // applies the exclusive right and bottom, or the box would shift by a pixel.
    dc.Rectangle(20, 15, 10, 10);
  }
  EXPECT_EQ(swapped, image);

  // Without a pen the brush covers the whole box.
  QImage filled = Canvas();
  {
    QtDrawingContext dc(filled);
    dc.SelectPen(Pen{PenStyle::null, 1, kRed});
    dc.SelectBrush(SolidBrush(kBlue));
    dc.Rectangle(10, 10, 20, 15);
  }
  EXPECT_EQ(PixelsOf(filled, kBlue), Box(10, 10, 20, 15));
}

TEST(QtDrawingContextTest, VertexMarkTouchesItsBoxAndIsSymmetric) {
  // A vertex mark: Ellipse(x - 5, y - 5, x + 5, y + 5), outline and inside in one colour.
  const int x = 30, y = 30;
  QImage image = Canvas();
  {
    QtDrawingContext dc(image);
    dc.SelectPen(MakePen(kRed));
    dc.SelectBrush(SolidBrush(kRed));
    dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
  }
  const PixelSet mark = PixelsOf(image, kRed);
  // The limits start inside out, so if nothing was drawn they keep these values and the four
  // extent checks below fail, while the loop itself would pass without testing anything.
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  for (const auto& [px, py] : mark) {
    // The box covers x from 25 to 34, so its centre line runs between pixels 29 and 30 and the
    // mirror of px is 59 - px: 25 pairs with 34, and 29 with 30. The same holds for y.
    minX = std::min(minX, px), maxX = std::max(maxX, px);
    minY = std::min(minY, py), maxY = std::max(maxY, py);
    // Mirror images about the box's centre lines belong to the mark too.
    EXPECT_TRUE(mark.count({2 * x - 1 - px, py})) << px << "," << py;
    EXPECT_TRUE(mark.count({px, 2 * y - 1 - py})) << px << "," << py;
  }
  EXPECT_EQ(minX, x - 5);
  EXPECT_EQ(maxX, x + 4);
  EXPECT_EQ(minY, y - 5);
  EXPECT_EQ(maxY, y + 4);
  // The extremes are the middle of each side; the corners stay out.
  for (const std::pair<int, int>& p : {std::pair{x - 1, y - 5}, {x, y - 5}, {x - 5, y}, {x + 4, y}, {x, y + 4}})
    EXPECT_TRUE(mark.count(p)) << p.first << "," << p.second;
  // These are the four corner pixels of the box. The extent checks would accept a full square as
  // well, so this is what tells the mark from a rectangle.
  for (const std::pair<int, int>& p : {std::pair{x - 5, y - 5}, {x + 4, y - 5}, {x - 5, y + 4}, {x + 4, y + 4}})
    EXPECT_FALSE(mark.count(p)) << p.first << "," << p.second;
  EXPECT_TRUE(mark.count({x, y}));

  // The region drawing hands the box over bottom-up; the mark is the same.
  QImage flipped = Canvas();
  {
    QtDrawingContext dc(flipped);
    dc.SelectPen(MakePen(kRed));
    dc.SelectBrush(SolidBrush(kRed));
    dc.Ellipse(x - 5, y + 5, x + 5, y - 5);
  }
  EXPECT_EQ(flipped, image);

  // With a blue brush the outline keeps the extremes and the inside turns blue.
  QImage twoColours = Canvas();
  {
    QtDrawingContext dc(twoColours);
    dc.SelectPen(MakePen(kRed));
    dc.SelectBrush(SolidBrush(kBlue));
    dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
  }
  EXPECT_EQ(twoColours.pixel(x, y), Rgb(kBlue));
  EXPECT_EQ(twoColours.pixel(x, y - 5), Rgb(kRed));
  EXPECT_EQ(twoColours.pixel(x - 5, y), Rgb(kRed));
  // Equal white areas mean the brush colour does not change the silhouette: red outline and blue
  // inside together cover just what the one-coloured mark covered, with no gap between them.
  EXPECT_EQ(PixelsOf(twoColours, kWhite), PixelsOf(image, kWhite));
}

TEST(QtDrawingContextTest, EveryEllipseReachesAllFourSidesOfItsBox) {
  // Each box is left, top, width and height. Very narrow, flat and single-pixel boxes are here
  // because rounding the curve could easily lose a side of them; the 64 by 64 box touches all the
  // canvas edges.
  const QRect boxes[] = {{10, 10, 2, 30}, {5, 30, 55, 2}, {20, 20, 1, 1}, {0, 0, 64, 64}, {7, 3, 3, 50}, {9, 9, 40, 7}};
  for (const QRect& box : boxes) {
    SCOPED_TRACE(box.x() * 1000 + box.y());
    for (bool withPen : {true, false}) {
      QImage image = Canvas();
      {
        QtDrawingContext dc(image);
        dc.SelectPen(withPen ? MakePen(kRed) : Pen{PenStyle::null, 1, kRed});
        dc.SelectBrush(SolidBrush(kRed));
        // QRect::right() is left + width - 1, the last column inside, while Ellipse takes
        // exclusive edges. The box {10, 10, 2, 30} therefore passes 12 and 40.
        dc.Ellipse(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
      }
      // Starts as a null rectangle, which a union ignores, and grows to the bounding box of the
      // red pixels. If nothing is drawn it stays null and matches no box.
      QRect extent;
      for (const auto& [x, y] : PixelsOf(image, kRed)) extent |= QRect(x, y, 1, 1);
      EXPECT_EQ(extent, box);
    }
  }
}

TEST(QtDrawingContextTest, HollowBrushLeavesTheInsideUntouched) {
  // The canvas is green, not white, so that an inside painted in the context's default white would
  // show up.
  QImage image = Canvas(kGreen);
  QtDrawingContext dc(image);
  dc.SelectPen(MakePen(kRed));
  dc.SelectBrush(HollowBrush());
  dc.Rectangle(5, 5, 25, 25);
  dc.Ellipse(35, 5, 55, 25);
  dc.Polygon({{5, 35}, {25, 35}, {15, 55}});
  // The first three probes lie well inside the rectangle, the ellipse and the triangle; the next
  // three lie on their outlines, which proves that the shapes were drawn at all.
  EXPECT_EQ(image.pixel(15, 15), Rgb(kGreen));
  EXPECT_EQ(image.pixel(45, 15), Rgb(kGreen));
  EXPECT_EQ(image.pixel(15, 40), Rgb(kGreen));
  EXPECT_EQ(image.pixel(5, 15), Rgb(kRed));
  EXPECT_EQ(image.pixel(35, 15), Rgb(kRed));
  EXPECT_EQ(image.pixel(15, 35), Rgb(kRed));
}

TEST(QtDrawingContextTest, DottedPenAlternatesAndFillsItsGapsOnlyWhenOpaque) {
  struct Case {
    BackgroundMode mode;
    Color gap;
  };
  // The background colour is green in both rounds. In transparent mode the gaps must show the
  // white canvas, so the mode decides and not the colour that was set.
  for (const Case& c : {Case{BackgroundMode::opaque, kGreen}, Case{BackgroundMode::transparent, kWhite}}) {
    SCOPED_TRACE(c.mode == BackgroundMode::opaque ? "opaque" : "transparent");
    QImage image = Canvas();
    {
      QtDrawingContext dc(image);
      dc.SetBackgroundColor(kGreen);
      dc.SetBackgroundMode(c.mode);
      dc.SelectPen(MakePen(kRed, 1, PenStyle::dot));
      dc.MoveTo(10, 10);
      dc.LineTo(30, 10);
      // The pattern runs on from one LineTo to the next.
      dc.MoveTo(10, 20);
      dc.LineTo(13, 20);
      dc.LineTo(13, 23);
      // Lines that start off the image keep the pattern counted from their start.
      dc.MoveTo(-5, 40);
      dc.LineTo(20, 40);
      dc.MoveTo(50, -6);
      dc.LineTo(50, 20);
      dc.MoveTo(kSize + 2, 45);
      dc.LineTo(kSize - 20, 45);
    }
    for (int x = 10; x < 30; ++x) EXPECT_EQ(image.pixel(x, 10), Rgb(x % 2 == 0 ? kRed : c.gap)) << x;
    // The line starts five pixels left of the image, so x = 0 is step 5 of the pattern, an odd
    // one, and is a gap. Restarting the count at the image's edge would make it red.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(image.pixel(x, 40), Rgb((x + 5) % 2 == 0 ? kRed : c.gap)) << x;
    for (int y = 0; y < 20; ++y) EXPECT_EQ(image.pixel(50, y), Rgb((y + 6) % 2 == 0 ? kRed : c.gap)) << y;
    // This line runs leftwards from x = 66: x = 63 is step 3, a gap, and x = 62 is step 4, red. It
    // ends at 44, which is left out, so the last pixel is 45.
    for (int x = kSize - 19; x < kSize; ++x)
      EXPECT_EQ(image.pixel(x, 45), Rgb((kSize + 2 - x) % 2 == 0 ? kRed : c.gap)) << x;
    EXPECT_EQ(image.pixel(9, 10), Rgb(kWhite));
    EXPECT_EQ(image.pixel(30, 10), Rgb(kWhite));
    // The pixels of the two joined lines in drawing order. The first line uses steps 0 to 2, so
    // the corner (13, 20) is step 3 and a gap; a pattern begun anew at each LineTo would make it
    // red.
    const std::pair<int, int> run[] = {{10, 20}, {11, 20}, {12, 20}, {13, 20}, {13, 21}, {13, 22}};
    for (size_t i = 0; i < std::size(run); ++i)
      EXPECT_EQ(image.pixel(run[i].first, run[i].second), Rgb(i % 2 == 0 ? kRed : c.gap)) << i;
  }
}

// A single thin segment is written pixel by pixel; a path gathers its pixels into runs first.
// Both give the same pixels for a fan of segments of every slope, in every pattern, opaque or
// not, starting and ending on and off the image, on every format written directly.
TEST(QtDrawingContextTest, ASegmentByItselfGivesTheSamePixelsAsAPathOfIt) {
  std::vector<std::pair<ScreenPoint, ScreenPoint>> segments;
  for (int i = 0; i < 24; ++i) {
    // The extra 0.1 radians turns the whole fan off the axes, so no spoke is exactly horizontal or
    // vertical. Those two slopes are added by hand after the loop.
    const double turn = i * 6.2831853 / 24 + 0.1;
    const ScreenPoint centre{i % 3 == 0 ? 5 : 32, i % 4 == 0 ? 60 : 30};
    // A reach of 25 keeps many ends on the image; a reach of 90 moves at least one coordinate by
    // 63 or more and carries the end off it. The centres near the left and bottom edges bring in
    // more crossings.
    const int reach = i % 2 == 0 ? 25 : 90;
    segments.push_back(
        {centre,
         {centre.x + static_cast<int>(reach * std::cos(turn)), centre.y + static_cast<int>(reach * std::sin(turn))}});
  }
  // The spokes all start on the image. These two start off it and cross to the other side, so
  // clipping at both ends is tested along with the pattern's phase at the point of entry.
  segments.push_back({{-5, 7}, {70, 7}});
  segments.push_back({{40, -3}, {40, 70}});
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
    for (const PenStyle style : {PenStyle::solid, PenStyle::dot, PenStyle::dash, PenStyle::dashDot})
      for (const BackgroundMode mode : {BackgroundMode::opaque, BackgroundMode::transparent}) {
        SCOPED_TRACE(static_cast<int>(style) * 10 + static_cast<int>(mode));
        // Draws all segments on a fresh image in one order for both ways. Segments cross and share
        // centres, and later ones paint over earlier ones, so a different order could change the
        // picture by itself.
        auto draw = [&](bool asPath) {
          QImage image(kSize, kSize, format);
          image.fill(Qt::white);
          QtDrawingContext dc(image);
          dc.SetBackgroundColor(kGreen);
          dc.SetBackgroundMode(mode);
          dc.SelectPen(MakePen(kRed, 1, style));
          for (const auto& [from, to] : segments) {
            if (asPath) {
              dc.Polyline({from, to});
            } else {
              dc.MoveTo(from.x, from.y);
              dc.LineTo(to.x, to.y);
            }
          }
          return image;
        };
        EXPECT_TRUE(draw(false) == draw(true));
      }
}

TEST(QtDrawingContextTest, ThreePixelPenDrawsThreePixelsWide) {
  struct Case {
    const char* name;
    ScreenPoint from, to;
    bool across;  // the probe runs across x (a vertical line) rather than y
    int probe;    // the row or column probed
  };
  // Both probes cut the line at 25, midway between its ends at 10 and 40, so the shape of the
  // line's ends has no influence on the width measured.
  const Case cases[] = {{"horizontal", {10, 20}, {40, 20}, false, 25}, {"vertical", {20, 10}, {20, 40}, true, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = Canvas();
    {
      QtDrawingContext dc(image);
      dc.SelectPen(MakePen(kRed, 3));
      dc.MoveTo(c.from.x, c.from.y);
      dc.LineTo(c.to.x, c.to.y);
    }
    std::set<int> covered;
    for (int i = 0; i < kSize; ++i) {
      const QRgb p = c.across ? image.pixel(i, c.probe) : image.pixel(c.probe, i);
      if (p == Rgb(kRed)) covered.insert(i);
    }
    // The width is centred on the line's coordinate: one pixel on each side of 20. An offset of a
    // pixel would keep the width at three but fail here.
    EXPECT_EQ(covered, (std::set<int>{19, 20, 21}));
  }
}

TEST(QtDrawingContextTest, HatchedBrushFillsItsGapsOnlyWhenOpaque) {
  for (BackgroundMode mode : {BackgroundMode::opaque, BackgroundMode::transparent}) {
    QImage image = Canvas();
    {
      QtDrawingContext dc(image);
      dc.SetBackgroundColor(kGreen);
      dc.SetBackgroundMode(mode);
      dc.SelectPen(Pen{PenStyle::null, 1, kRed});
      dc.SelectBrush(Brush{BrushStyle::hatched, kRed, 0});
      dc.Rectangle(8, 8, 40, 40);
    }
    const PixelSet box = Box(8, 8, 40, 40);
    const PixelSet red = PixelsOf(image, kRed);
    const PixelSet gaps = PixelsOf(image, mode == BackgroundMode::opaque ? kGreen : kWhite);
    EXPECT_FALSE(red.empty());
    // Counted over the box and not taken from gaps.size(), because in transparent mode the gap
    // colour is the canvas white and the set also holds everything outside the box.
    size_t gapsInBox = 0;
    for (const auto& p : box) {
      EXPECT_TRUE(red.count(p) || gaps.count(p));
      gapsInBox += gaps.count(p);
    }
    // The hatch must be thin lines: the gaps take up more than half of the box. A solid fill would
    // pass the checks that each pixel is red or gap.
    EXPECT_GT(gapsInBox, red.size());
    for (const auto& p : red) EXPECT_TRUE(box.count(p));
  }
}

TEST(QtDrawingContextTest, ClipPolygonLimitsDrawingUntilCleared) {
  QImage image = Canvas();
  QtDrawingContext dc(image);
  dc.SelectPen(MakePen(kRed));
  dc.SetClipPolygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  dc.MoveTo(0, 15);
  dc.LineTo(40, 15);
  // The clip's right edge is exclusive like a filled polygon's, so of the line from 0 to 40 the
  // pixels 10 to 19 remain.
  PixelSet expected;
  for (int x = 10; x < 20; ++x) expected.insert({x, 15});
  EXPECT_EQ(PixelsOf(image, kRed), expected);

  // Clearing the clip affects later drawing alone. The expected set is therefore extended, not
  // replaced: the short first line stays beside the full second one.
  dc.ClearClip();
  dc.MoveTo(0, 30);
  dc.LineTo(40, 30);
  for (int x = 0; x < 40; ++x) expected.insert({x, 30});
  EXPECT_EQ(PixelsOf(image, kRed), expected);
}

TEST(QtDrawingContextTest, ClipAdmitsExactlyWhatPolygonFillsByTheOddEvenRule) {
  // Two overlapping squares traced as one outline: by the odd-even rule the overlap is outside.
  const std::vector<ScreenPoint> outline = {{5, 5},   {30, 5},  {30, 30}, {5, 30},  {5, 5},
                                            {20, 20}, {50, 20}, {50, 50}, {20, 50}, {20, 20}};
  // The outline goes from the first square to the second and closes back along the same diagonal.
  // The two passes cancel under the odd-even rule, so the connection leaves no mark.
  QImage filled = Canvas();
  {
    QtDrawingContext dc(filled);
    dc.SelectPen(Pen{PenStyle::null, 1, kBlue});
    dc.SelectBrush(SolidBrush(kBlue));
    dc.Polygon(outline);
  }
  QImage clipped = Canvas();
  {
    QtDrawingContext dc(clipped);
    dc.SelectPen(Pen{PenStyle::null, 1, kBlue});
    dc.SelectBrush(SolidBrush(kBlue));
    dc.SetClipPolygon(outline);
    // Filling the whole canvas through the clip makes the clip's own shape visible, pixel for
    // pixel, so it can be compared with the polygon filled directly.
    dc.Rectangle(0, 0, kSize, kSize);
  }
  EXPECT_EQ(clipped, filled);
  // Point (25, 25) lies in both squares, is enclosed twice and so counts as outside; (10, 10) and
  // (40, 40) lie in one square each and are filled.
  EXPECT_EQ(filled.pixel(25, 25), Rgb(kWhite));
  EXPECT_EQ(filled.pixel(10, 10), Rgb(kBlue));
  EXPECT_EQ(filled.pixel(40, 40), Rgb(kBlue));
  EXPECT_EQ(filled.pixel(30, 10), Rgb(kWhite));  // right edge left out

  // A clip polygon without area admits nothing.
  QImage empty = Canvas();
  {
    QtDrawingContext dc(empty);
    // No pen is selected here, so the black one-pixel pen of a new context is active. The empty
    // clip has to hold back that outline as well as the blue fill.
    dc.SelectBrush(SolidBrush(kBlue));
    dc.SetClipPolygon({{5, 5}, {40, 40}});
    dc.Rectangle(0, 0, kSize, kSize);
  }
  EXPECT_EQ(empty, Canvas());
}

TEST(QtDrawingContextTest, FarCoordinatesAreSafeAndDrawTheirVisiblePart) {
  // The distance from -kFar to kFar is 268435454 and still fits an int. From INT_MIN to INT_MAX it
  // is 4294967295, which does not, so the cases at the extremes also test that differences are not
  // taken in plain int.
  constexpr int kFar = 134217727;
  // The calls are plain function pointers, so their lambdas capture nothing and get the context as
  // an argument. With `check` false a call has only to return; its pixels are not compared.
  struct Call {
    const char* name;
    void (*draw)(QtDrawingContext&);
    PixelSet expected;  // the red pixels, when checked
    bool check;
  };
  PixelSet row5, diagonal, all = Box(0, 0, kSize, kSize);
  for (int i = 0; i < kSize; ++i) row5.insert({i, 5}), diagonal.insert({i, i});
  const Call calls[] = {
      {"horizontal line", [](QtDrawingContext& dc) { dc.MoveTo(-kFar, 5), dc.LineTo(kFar, 5); }, row5, true},
      {"diagonal line", [](QtDrawingContext& dc) { dc.MoveTo(-kFar, -kFar), dc.LineTo(kFar, kFar); }, diagonal, true},
      {"int extremes",
       [](QtDrawingContext& dc) { dc.MoveTo(INT_MIN, INT_MIN), dc.LineTo(INT_MAX, INT_MAX); },
       {},
       false},
      {"filled rectangle", [](QtDrawingContext& dc) { dc.Rectangle(-kFar, -kFar, kFar, kFar); }, all, true},
      {"filled ellipse", [](QtDrawingContext& dc) { dc.Ellipse(-kFar, -kFar, kFar, kFar); }, all, true},
      {"ellipse edge", [](QtDrawingContext& dc) { dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, {}, false},
      {"polygon",
       [](QtDrawingContext& dc) {
         dc.Polygon({{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}});
       },
       all, true},
      {"wide line",
       [](QtDrawingContext& dc) {
         // Replaces the pen that the loop below selected before making the call. Each call gets
         // its own image and context, so the change does not reach the next case.
         dc.SelectPen(MakePen(kRed, 3));
         dc.Polyline({{-kFar, 5}, {kFar, 5}, {kFar, -kFar}, {INT_MIN, INT_MAX}});
       },
       {},
       false},
      {"dotted line",
       [](QtDrawingContext& dc) {
         dc.SelectPen(MakePen(kRed, 1, PenStyle::dot));
         dc.MoveTo(-kFar, 7), dc.LineTo(kFar, 9);
       },
       {},
       false},
      {"clipped text",
       [](QtDrawingContext& dc) {
         dc.SetClipPolygon({{-kFar, -kFar}, {kFar, -kFar}, {0, kFar}});
         dc.SelectFont(Font{"Arial", kFar, kFar, 700, 450});
         dc.TextOut(-kFar, kFar, "far");
         dc.TextOutClipped(kFar, -kFar, ScreenRect{-kFar, -kFar, kFar, kFar}, "far");
         dc.SelectFont(Font{"Arial", 12, 0, 400, 0});
         dc.TextOut(INT_MAX, INT_MIN, "far");
       },
       {},
       false},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    QImage image = Canvas();
    {
      QtDrawingContext dc(image);
      dc.SelectPen(MakePen(kRed));
      dc.SelectBrush(SolidBrush(kRed));
      call.draw(dc);
    }
    if (call.check) {
      EXPECT_EQ(PixelsOf(image, kRed), call.expected);
    }
  }

  // The top of a huge ellipse crosses the image as an almost straight outline.
  QImage image = Canvas();
  {
    QtDrawingContext dc(image);
    dc.SelectPen(MakePen(kRed));
    dc.SelectBrush(HollowBrush());
    // The top edge lies on row 10. Across 64 columns an ellipse this wide drops by far less than a
    // thousandth of a pixel, so the outline must look level, with white above it and the hollow
    // inside below.
    dc.Ellipse(-kFar, 10, kFar, 10 + kFar);
  }
  for (int x = 0; x < kSize; ++x) {
    EXPECT_EQ(image.pixel(x, 10), Rgb(kRed)) << x;
    EXPECT_EQ(image.pixel(x, 9), Rgb(kWhite)) << x;
    EXPECT_EQ(image.pixel(x, 12), Rgb(kWhite)) << x;
  }
}

TEST(QtDrawingContextTest, OpaqueTextFillsItsExtentWithTheBackground) {
  // A blank has no ink: what an opaque text draws is its background box alone.
  QImage image = Canvas();
  ScreenSize extent;
  {
    QtDrawingContext dc(image);
    dc.SelectFont(Font{"Arial", 14, 0, 400, 0});
    dc.SetBackgroundColor(kGreen);
    // Measured under the same font that draws the text, since the expected box is built from it.
    extent = dc.GetTextExtent("  ");
    dc.TextOut(10, 12, "  ");
    dc.TextOutClipped(10, 40, ScreenRect{12, 42, 15, 46}, "  ");
    dc.TextOutClipped(30, 10, ScreenRect{100, 100, 120, 120}, "  ");  // the clip misses the image
    dc.SetBackgroundMode(BackgroundMode::transparent);
    dc.TextOut(30, 30, "  ");
  }
  // A zero extent would make the expected box empty, and a context that drew nothing for the first
  // text would then pass that part; the test stops here instead.
  ASSERT_GT(extent.cx, 0);
  ASSERT_GT(extent.cy, 0);
  // The clipped text adds just its clip rectangle, 3 by 4 pixels inside the text's own box. The
  // text whose clip misses the image and the transparent one add nothing.
  PixelSet expected = Box(10, 12, 10 + extent.cx, 12 + extent.cy);
  for (const auto& p : Box(12, 42, 15, 46)) expected.insert(p);
  EXPECT_EQ(PixelsOf(image, kGreen), expected);
}

TEST(QtDrawingContextTest, TextExtentFollowsTheFontsHeightAndWidth) {
  QImage image = Canvas();
  QtDrawingContext dc(image);
  const std::string text = "Kitchen 12.50";
  dc.SelectFont(Font{"Arial", 20, 0, 400, 0});
  const ScreenSize natural = dc.GetTextExtent(text);
  EXPECT_EQ(dc.GetTextExtent("").cx, 0);
  EXPECT_EQ(dc.GetTextExtent("").cy, natural.cy);
  EXPECT_GE(natural.cy, 20);

  dc.SelectFont(Font{"Arial", 40, 0, 400, 0});
  const ScreenSize doubleHeight = dc.GetTextExtent(text);
  // Widths are whole pixels and glyphs may be fitted to the pixel grid, so doubling the height
  // doubles the width only roughly; hence the tolerance.
  EXPECT_NEAR(double(doubleHeight.cx) / natural.cx, 2.0, 0.2);

  // The width asks for an average character width: twice the width, twice the extent.
  dc.SelectFont(Font{"Arial", 20, 5, 400, 0});
  const ScreenSize narrow = dc.GetTextExtent(text);
  dc.SelectFont(Font{"Arial", 20, 10, 400, 0});
  const ScreenSize wide = dc.GetTextExtent(text);
  EXPECT_NEAR(double(wide.cx) / narrow.cx, 2.0, 0.25);
  // The requested character width stretches the text sideways alone; the line height stays that of
  // the natural font.
  EXPECT_EQ(wide.cy, natural.cy);

  // Windows-1252 bytes are measured as their characters: "\xB2" is one superscript two.
  const Font font{"Arial", 20, 0, 400, 0};
  dc.SelectFont(font);
  // Both the font and the metrics are tied to the image, because sizes in pixels depend on the
  // resolution of the device measured for.
  const QFontMetrics metrics(QtDrawingContext::QFontFor(font, &image), &image);
  EXPECT_EQ(dc.GetTextExtent("m\xB2").cx, metrics.horizontalAdvance(QString::fromUtf8("m\xC2\xB2")));
}

TEST(QtDrawingContextTest, SelectionsReturnWhatWasSelectedBefore) {
  QImage image = Canvas();
  QtDrawingContext dc(image);
  const Pen pen = MakePen(kRed, 3, PenStyle::dot);
  const Brush brush = Brush{BrushStyle::hatched, kBlue, 2};
  const Font font{"Arial", 12, 0, 700, 900};
  // A fresh context starts like a fresh device context.
  EXPECT_EQ(dc.SelectPen(pen), (Pen{PenStyle::solid, 1, Color{0, 0, 0}}));
  EXPECT_EQ(dc.SelectPen(Pen{}), pen);
  EXPECT_EQ(dc.SelectBrush(brush), SolidBrush(kWhite));
  EXPECT_EQ(dc.SelectBrush(Brush{}), brush);
  dc.SelectFont(font);
  EXPECT_EQ(dc.SelectFont(Font{}), font);
  EXPECT_EQ(dc.SetBackgroundMode(BackgroundMode::transparent), BackgroundMode::opaque);
  EXPECT_EQ(dc.SetBackgroundMode(BackgroundMode::opaque), BackgroundMode::transparent);
  EXPECT_EQ(dc.SetTextColor(kRed), (Color{0, 0, 0}));
  EXPECT_EQ(dc.SetTextColor(kBlue), kRed);
  EXPECT_EQ(dc.GetBackgroundColor(), kWhite);
}

TEST(QtDrawingContextTest, AnImageThatCannotBePaintedIsLeftAlone) {
  QImage indexed(8, 8, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  indexed.fill(1);
  // Taken by value: the elements of the list are const and the context needs an image it may write
  // to.
  for (QImage image : {QImage(), indexed}) {
    // The copy shares its pixels until one side is written to; Qt then separates them, so `before`
    // keeps the old content if the context does draw.
    const QImage before = image;
    QtDrawingContext dc(image);
    dc.MoveTo(0, 0);
    dc.LineTo(7, 7);
    dc.Rectangle(0, 0, 8, 8);
    dc.Ellipse(0, 0, 8, 8);
    dc.SetClipPolygon({{0, 0}, {8, 0}, {0, 8}});
    dc.TextOut(0, 0, "x");
    // Measuring needs no paintable image, so layout code gets usable sizes even when nothing can
    // be drawn.
    EXPECT_GT(dc.GetTextExtent("x").cx, 0);
    EXPECT_EQ(image, before);
  }
}

// Mixes pens, brushes, clip, text and modes in one context, so that state left by one call acts on
// the next. The order matters: the clip set for the hatched rectangle also cuts the first text and
// is cleared before the second.
void DrawScene(QImage& image) {
  QtDrawingContext dc(image);
  dc.SetBackgroundColor(Color{20, 20, 40});
  dc.SelectPen(MakePen(Color{0, 180, 180}, 1, PenStyle::dot));
  dc.Polyline({{3, 3}, {60, 17}, {12, 50}, {44, 61}});
  dc.SelectPen(MakePen(kRed, 3));
  dc.SelectBrush(SolidBrush(Color{180, 180, 0}));
  dc.Ellipse(20, 20, 33, 29);
  dc.Polygon({{40, 2}, {62, 30}, {35, 25}, {50, 10}});
  dc.SelectBrush(Brush{BrushStyle::hatched, kBlue, 5});
  dc.SetClipPolygon({{0, 30}, {40, 34}, {30, 63}, {2, 60}});
  dc.Rectangle(0, 0, 64, 64);
  dc.SetTextColor(kGreen);
  dc.SelectFont(Font{"Arial", 13, 6, 100, 0});
  dc.TextOut(5, 40, "Room 1 \xB2");
  dc.ClearClip();
  dc.SetBackgroundMode(BackgroundMode::transparent);
  dc.SelectFont(Font{"Arial", 11, 0, 700, 900});
  dc.TextOutClipped(50, 60, ScreenRect{40, 20, 64, 64}, "UP");
  dc.SetPixel(63, 0, kBlue);
}

TEST(QtDrawingContextTest, TheSameCallsGiveTheSamePicture) {
  QImage first = Canvas(), second = Canvas();
  DrawScene(first);
  DrawScene(second);
  EXPECT_EQ(first, second);
  // More than a quarter of the canvas, over 1024 pixels, must have changed, or two pictures that
  // are equal because almost nothing was drawn would pass.
  EXPECT_GT(kSize * kSize - PixelsOf(first, kWhite).size(), size_t(kSize * kSize / 4));

  // Layers of another pixel format are drawn through the painter: the picture is the same.
  QImage packed(kSize, kSize, QImage::Format_RGB888);
  packed.fill(Qt::white);
  DrawScene(packed);
  // Images of different formats do not compare equal whatever they show, so the packed one is
  // converted first.
  EXPECT_EQ(packed.convertToFormat(QImage::Format_RGB32), first);
}

// Labels in several fonts, switching back and forth between them as the plan's labels do. With
// `cold`, the font cache is emptied before every text, so each font is built afresh.
QImage DrawLabels(bool cold, std::vector<ScreenSize>* extents = nullptr) {
  // The last two descriptions repeat the first two, so a font comes back after others were used in
  // between. A zero height, a negative height and turned texts are included because their
  // descriptions are easy to mix up.
  const Font fonts[] = {
      {"Arial", 12, 0, 400, 0},  {"Arial", 20, 0, 700, 0},   {"Arial", 0, 0, 400, 0},
      {"Arial", 14, 9, 100, 0},  {"Arial", 16, 0, 400, 900}, {"Arial", 16, 0, 400, 450},
      {"Arial", -18, 5, 700, 0}, {"Arial", 12, 0, 400, 0},   {"Arial", 20, 0, 700, 0},
  };
  QImage image(200, 160, QImage::Format_RGB32);
  image.fill(Qt::white);
  QtDrawingContext dc(image);
  dc.SetBackgroundColor(Color{230, 230, 200});
  int y = 4;
  for (int round = 0; round < 2; ++round) {
    for (const Font& font : fonts) {
      if (cold) QtDrawingContext::ClearFontCache();
      dc.SelectFont(font);
      dc.SetBackgroundMode(round == 0 ? BackgroundMode::opaque : BackgroundMode::transparent);
      if (extents != nullptr) extents->push_back(dc.GetTextExtent("Room 12 \xB2"));
      // The first round writes its labels at x = 4, the second at x = 94, so opaque and
      // transparent labels stand in separate columns.
      dc.TextOut(4 + 90 * round, y, "Room 12 \xB2");
      // The labels step down by 17 and wrap at 150: the nine of the first round start at 4, 21 and
      // so on to 140, and the next round begins at 157 % 150 = 7.
      y = (y + 17) % 150;
    }
  }
  return image;
}

TEST(QtDrawingContextTest, CachedFontsDrawAndMeasureAsFreshlyBuiltOnes) {
  std::vector<ScreenSize> coldExtents, warmExtents;
  const QImage cold = DrawLabels(true, &coldExtents);
  // Fills the cache; its picture is not used. The cold run emptied the cache before each label, so
  // without this pass the next run would still build most of its fonts for the first time.
  DrawLabels(false);
  const QImage warm = DrawLabels(false, &warmExtents);
  EXPECT_EQ(warm, cold);
  QImage blank(cold.size(), cold.format());
  blank.fill(Qt::white);
  // Equal pictures prove nothing if no text came out, so the labels must differ from a blank
  // image.
  EXPECT_NE(cold, blank);
  ASSERT_EQ(warmExtents.size(), coldExtents.size());
  for (size_t i = 0; i < coldExtents.size(); ++i) {
    EXPECT_EQ(warmExtents[i].cx, coldExtents[i].cx) << i;
    EXPECT_EQ(warmExtents[i].cy, coldExtents[i].cy) << i;
  }
}

TEST(QtDrawingContextTest, FontCacheKeepsOneFontPerDescriptionWithinItsBound) {
  // The cache is static and shared by all contexts. It is emptied first so that the count below
  // does not depend on tests that ran earlier.
  QtDrawingContext::ClearFontCache();
  QImage image = Canvas();
  QtDrawingContext dc(image);
  const Font first{"Arial", 12, 0, 400, 0};
  dc.SelectFont(first);
  const ScreenSize firstExtent = dc.GetTextExtent("Hall");
  // The same description again, or only turned, is the same font.
  for (int escapement : {0, 900, 0, 450}) {
    dc.SelectFont(Font{"Arial", 12, 0, 400, escapement});
    dc.TextOut(2, 2, "Hall");
  }
  // Four selections and a turn of the text leave one entry: the angle is not part of what
  // identifies a cached font.
  EXPECT_EQ(QtDrawingContext::FontCacheSize(), 1u);

  // A plan of ever new sizes does not grow the cache without end.
  for (int height = 1; height <= int(QtDrawingContext::kFontCacheLimit) + 40; ++height) {
    dc.SelectFont(Font{"Arial", height, 0, 400, 0});
    dc.GetTextExtent("Hall");
    ASSERT_LE(QtDrawingContext::FontCacheSize(), QtDrawingContext::kFontCacheLimit);
  }
  dc.SelectFont(first);
  // The first font may have been dropped by now. Whether it is still cached or built again, it
  // must measure the same.
  EXPECT_EQ(dc.GetTextExtent("Hall").cx, firstExtent.cx);
  EXPECT_EQ(dc.GetTextExtent("Hall").cy, firstExtent.cy);
}

TEST(QtDrawingContextTest, TextMetricsKeyNamesOneFontOnOneDeviceAndIsNeverReused) {
  QtDrawingContext::ClearFontCache();
  QImage image = Canvas();
  QImage other = Canvas();
  QtDrawingContext dc(image);
  QtDrawingContext second(other);
  const Font hall{"Arial", 12, 0, 400, 0};
  dc.SelectFont(hall);
  // The key stands for a set of text measurements, so that equal keys mean equal metrics. Zero is
  // never expected for a selected font, which leaves it free to mean no key.
  const std::uint64_t key = dc.TextMetricsKey();
  EXPECT_NE(key, 0u);
  // The same description, turned or not, on any image of the same resolution: the same metrics.
  dc.SelectFont(Font{"Arial", 12, 0, 400, 900});
  EXPECT_EQ(dc.TextMetricsKey(), key);
  second.SelectFont(hall);
  EXPECT_EQ(second.TextMetricsKey(), key);

  dc.SelectFont(Font{"Arial", 13, 0, 400, 0});
  const std::uint64_t taller = dc.TextMetricsKey();
  EXPECT_NE(taller, key);
  QImage finer = Canvas();
  // Changes the image's resolution but not its size in pixels. The same font description then
  // gives another font on this device, so the key must differ.
  finer.setDotsPerMeterX(finer.dotsPerMeterX() * 2);
  QtDrawingContext fine(finer);
  fine.SelectFont(hall);
  EXPECT_NE(fine.TextMetricsKey(), key);

  // A font made again after the cache was emptied gets a key never given before.
  QtDrawingContext::ClearFontCache();
  QtDrawingContext fresh(image);
  fresh.SelectFont(hall);
  // Measurements kept under an old key must not be taken for those of a rebuilt font, so even the
  // same description gets a new key, and not one that another font had before.
  EXPECT_NE(fresh.TextMetricsKey(), key);
  EXPECT_NE(fresh.TextMetricsKey(), taller);
}

// Every pixel has its own colour, so a copy that is off by one is noticed: pixel (3, 4) is (12,
// 16, 7). The constant blue of 7 keeps all of them different from the white canvas.
QImage Gradient(QImage::Format format = QImage::Format_RGB32) {
  QImage image(kSize, kSize, format);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) image.setPixel(x, y, qRgb(x * 4, y * 4, 7));
  return image;
}

TEST(QtDrawingContextTest, CopyImageCopiesExactlyTheRectangle) {
  struct Case {
    const char* name;
    QPoint toTopLeft;
    QRect fromRect;
    QRect expectedTarget;  // where pixels land
  };
  // The copy is cut to both images. Source columns 60 to 69 leave 60 to 63, so four columns land
  // at 20 to 23; a source that begins at -5 loses five columns and rows, and the rest lands at 0,
  // not at -5.
  const Case cases[] = {
      {"in place", {5, 6}, {5, 6, 10, 7}, {5, 6, 10, 7}},
      {"partly outside the source", {-5, -5}, {-5, -5, 10, 10}, {0, 0, 5, 5}},
      {"moved", {0, 0}, {3, 4, 10, 10}, {0, 0, 10, 10}},
      {"off the source's far side", {20, 20}, {60, 60, 10, 10}, {20, 20, 4, 4}},
      {"off the target's far side", {60, 61}, {0, 0, 10, 10}, {60, 61, 4, 3}},
      {"empty", {0, 0}, {}, {}},
  };
  const QImage from = Gradient();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage to = Canvas();
    CopyImage(to, c.toTopLeft, from, c.fromRect);
    // Added to a target position, this gives the source position: in the moved case it is (3, 4),
    // so target (0, 0) must show source (3, 4).
    const QPoint shift = c.fromRect.topLeft() - c.toTopLeft;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const QRgb expected = c.expectedTarget.contains(x, y) ? from.pixel(x + shift.x(), y + shift.y()) : Rgb(kWhite);
        // Stops at the first wrong pixel, which spares up to 4096 messages for one misplaced copy.
        ASSERT_EQ(to.pixel(x, y), expected) << x << "," << y;
      }
  }

  // The same place in the target, and a source of another pixel format.
  QImage to = Canvas();
  CopyImage(to, Gradient(QImage::Format_ARGB32_Premultiplied), QRect(8, 9, 20, 3));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      ASSERT_EQ(to.pixel(x, y), QRect(8, 9, 20, 3).contains(x, y) ? from.pixel(x, y) : Rgb(kWhite)) << x << "," << y;
}

TEST(QtDrawingContextTest, CopyImageWithinOneImageReadsBeforeItWrites) {
  // Scrolling a layer by its own copy: overlapping in both directions.
  for (const QPoint& move : {QPoint(3, 5), QPoint(-4, -2), QPoint(2, -6)}) {
    SCOPED_TRACE(move.x() * 100 + move.y());
    QImage image = Gradient();
    // A deep copy taken before the move, as the image is both source and target and its old pixels
    // are gone afterwards.
    const QImage before = image.copy();
    const QRect source(10, 10, 30, 30);
    CopyImage(image, source.topLeft() + move, image, source);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool moved = source.translated(move).contains(x, y);
        // With the move (3, 5), pixel (13, 15) must show the old (10, 10). It lies inside the
        // source too, so copying from the top down would read pixels already overwritten; moving
        // up reverses the order that works. Source pixels that the move does not cover keep their
        // old value.
        ASSERT_EQ(image.pixel(x, y), moved ? before.pixel(x - move.x(), y - move.y()) : before.pixel(x, y))
            << x << "," << y;
      }
  }
}

}  // namespace
