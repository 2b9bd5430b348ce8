/*
 * Checks a stair record through its whole life: default values, copying, comparing, storing as
 * bytes, loading, drawing and picking with a point. Flight() supplies one stair with mostly
 * distinct values for the record tests, so that a swapped or lost field shows up. The drawing
 * tests send a stair to a recording context and compare the text of the recorded calls. Drawing
 * also leaves the four window corners in the stair, and the search for a stair at a point works on
 * those corners, so a stair has to be drawn, or have its corners filled in by hand, before it can
 * be picked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "RecordBytes.h"
#include "model/Stair.h"
#include "platform/core/Archive.h"
#include "tests/support/RecordingDrawingContext.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The fractions 0.5 and 0.25 have exact binary forms, so the stored bytes can be written out by
// hand. The highlight is on because the copy and storage tests treat it differently: a copy drops
// it, the record keeps it.
CStair Flight() {
  CStair stair;
  stair.m_strLabel = "S";
  stair.m_nReferenceVertex = 1;
  stair.m_nWall = 2;
  stair.m_dPlacement = 0.5;
  stair.m_dLength = 3.0;
  stair.m_dWidth = 1.0;
  stair.m_dOffset = 0.25;
  stair.m_dStartLevel = 0.0;
  stair.m_dEndLevel = 2.0;
  stair.m_nTreads = 4;
  stair.m_bFlipText = 1;
  stair.m_nDirection = 0;
  stair.m_bRotate = 0;
  stair.m_bHighlight = 1;
  return stair;
}

// One tread means no tread line, and direction 3 gives an arrow without a word beside it, so a
// fresh stair needs no further setting to be drawable.
TEST(StairTest, DefaultsDrawAnArrowWithOneTread) {
  const CStair stair;
  EXPECT_EQ(stair.m_strLabel, "");
  EXPECT_EQ(stair.m_nReferenceVertex, 0);
  EXPECT_EQ(stair.m_nWall, 0);
  EXPECT_DOUBLE_EQ(stair.m_dLength, 0.0);
  EXPECT_DOUBLE_EQ(stair.m_dEndLevel, 0.0);
  EXPECT_EQ(stair.m_nTreads, 1);
  EXPECT_EQ(stair.m_bFlipText, 0);
  EXPECT_EQ(stair.m_nDirection, 3);
  EXPECT_EQ(stair.m_bRotate, 0);
  EXPECT_EQ(stair.m_bHighlight, 0);
}

TEST(StairTest, CopyTakesEverythingButTheHighlight) {
  const CStair source = Flight();
  CStair assigned;
  // Switched on beforehand, so that the 0 expected below proves that assignment clears the flag.
  // Without this line an assignment that left the target's flag alone would pass too.
  assigned.m_bHighlight = 1;
  assigned = source;
  const CStair constructed(source);
  // The cast gives both list elements the same pointer type. &assigned is a plain CStair*,
  // &constructed points to const, and the type of a braced list cannot be deduced from a mixture.
  for (const CStair* copy : {static_cast<const CStair*>(&assigned), &constructed}) {
    EXPECT_EQ(copy->m_strLabel, "S");
    EXPECT_EQ(copy->m_nReferenceVertex, 1);
    EXPECT_EQ(copy->m_nWall, 2);
    EXPECT_DOUBLE_EQ(copy->m_dPlacement, 0.5);
    EXPECT_DOUBLE_EQ(copy->m_dLength, 3.0);
    EXPECT_DOUBLE_EQ(copy->m_dWidth, 1.0);
    EXPECT_DOUBLE_EQ(copy->m_dOffset, 0.25);
    EXPECT_DOUBLE_EQ(copy->m_dEndLevel, 2.0);
    EXPECT_EQ(copy->m_nTreads, 4);
    EXPECT_EQ(copy->m_bFlipText, 1);
    EXPECT_EQ(copy->m_nDirection, 0);
    EXPECT_EQ(copy->m_bHighlight, 0);
  }
}

// Two stairs count as equal when they stand in the same place with the same size: wall, reference
// vertex, placement, length, width and offset. Each case changes one Flight() and compares it with
// an untouched one.
TEST(StairTest, IsEqualIgnoresLevelsTreadsAndFlags) {
  struct Case {
    const char* what;
    void (*change)(CStair&);
    bool equal;
  };
  // The two placement cases enclose the tolerance: a shift of 5e-7 stays below 1e-6 and is still
  // equal, a shift of 2e-6 is not. The lambdas capture nothing, which is what lets them convert to
  // the plain function pointer in Case.
  const Case cases[] = {
      {"levels", [](CStair& s) { s.m_dStartLevel = 5, s.m_dEndLevel = 9; }, true},
      {"treads and flags", [](CStair& s) { s.m_nTreads = 9, s.m_nDirection = 2, s.m_bRotate = 1; }, true},
      {"label", [](CStair& s) { s.m_strLabel = "other"; }, true},
      {"placement within 1e-6", [](CStair& s) { s.m_dPlacement += 5e-7; }, true},
      {"placement", [](CStair& s) { s.m_dPlacement += 2e-6; }, false},
      {"length", [](CStair& s) { s.m_dLength += 0.1; }, false},
      {"width", [](CStair& s) { s.m_dWidth += 0.1; }, false},
      {"offset", [](CStair& s) { s.m_dOffset += 0.1; }, false},
      {"wall", [](CStair& s) { s.m_nWall = 1; }, false},
      {"reference vertex", [](CStair& s) { s.m_nReferenceVertex = 2; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CStair a = Flight();
    CStair b = Flight();
    c.change(b);
    EXPECT_EQ(a.IsEqual(b), c.equal);
  }
}

// Pins the stored layout, since reordering or resizing a field would make existing records
// unreadable. The label is a length byte and its characters, integers take 4 bytes and doubles 8,
// lowest byte first: 0.5 is 3FE0000000000000 in hex and so ends in E0 3F. The record has 2 + 7 * 4
// + 6 * 8 = 78 bytes.
TEST(StairTest, RecordBytes) {
  CStair stair = Flight();
  EXPECT_EQ(ToHex(StoreRecord(stair)),
            "01 53 "                    // label "S"
            "01 00 00 00 "              // reference vertex
            "02 00 00 00 "              // wall
            "00 00 00 00 00 00 E0 3F "  // placement 0.5
            "00 00 00 00 00 00 08 40 "  // length 3
            "00 00 00 00 00 00 F0 3F "  // width 1
            "00 00 00 00 00 00 D0 3F "  // offset 0.25
            "00 00 00 00 00 00 00 00 "  // start level 0
            "00 00 00 00 00 00 00 40 "  // end level 2
            "04 00 00 00 "              // treads
            "01 00 00 00 "              // flip text
            "00 00 00 00 "              // direction
            "00 00 00 00 "              // rotate
            "01 00 00 00");             // highlight
}

TEST(StairTest, RoundTripKeepsEveryStoredField) {
  CStair source = Flight();
  const std::string bytes = StoreRecord(source);
  Archive ar(bytes);
  CStair loaded;
  loaded.Serialize(ar);
  // Nothing left over means that loading takes exactly as many bytes as storing wrote. In a list,
  // a difference here would shift every record that follows.
  EXPECT_EQ(ar.Remaining(), 0u);
  // Covers the position and size fields. IsEqual passes over the label, levels, treads and flags,
  // so those need the separate checks below.
  EXPECT_TRUE(loaded.IsEqual(source));
  EXPECT_EQ(loaded.m_strLabel, "S");
  EXPECT_DOUBLE_EQ(loaded.m_dEndLevel, 2.0);
  EXPECT_EQ(loaded.m_nTreads, 4);
  EXPECT_EQ(loaded.m_bFlipText, 1);
  EXPECT_EQ(loaded.m_nDirection, 0);
  EXPECT_EQ(loaded.m_bHighlight, 1);
}

TEST(StairTest, LoadPutsStairOnAValidWall) {
  struct Case {
    int wall, reference, loadedWall, loadedReference;
  };
  // Loading raises a wall below 1 to 1 and a reference vertex below 0 to 0, each independently of
  // the other: wall -5 with reference 3 gives 1 and 3. Values already in range, such as 3 and 2,
  // pass unchanged.
  const Case cases[] = {{0, -1, 1, 0}, {-5, 3, 1, 3}, {2, -7, 2, 0}, {3, 2, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wall " << c.wall << " reference " << c.reference);
    CStair source = Flight();
    source.m_nWall = c.wall;
    source.m_nReferenceVertex = c.reference;
    const std::string bytes = StoreRecord(source);
    Archive ar(bytes);
    CStair loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.m_nWall, c.loadedWall);
    EXPECT_EQ(loaded.m_nReferenceVertex, c.loadedReference);
  }
}

TEST(StairTest, ListRoundTripAndAppendCopies) {
  CPlacedStairsArray stairs;
  stairs.Add(std::make_unique<CStair>(Flight()));
  stairs.Add(std::make_unique<CStair>());
  // The list element was constructed from another stair, and copying drops the highlight. It is
  // set here so that the 0 expected of the appended copy at the end has something to differ from.
  stairs[0]->m_bHighlight = 1;
  Archive out;
  stairs.Serialize(out, nullptr);
  CPlacedStairsArray loaded;
  Archive in(out.Buffer());
  loaded.Serialize(in, nullptr);
  in.Close();
  ASSERT_EQ(loaded.GetSize(), 2);
  EXPECT_EQ(loaded[0]->m_strLabel, "S");
  EXPECT_EQ(loaded[1]->m_nWall, 1);  // stored as 0, read as wall 1

  // Source and target are the same list. The two stairs present at the start must be copied once,
  // giving 4; a loop that kept asking the growing list for its size would not end.
  stairs.AppendCopies(stairs);
  ASSERT_EQ(stairs.GetSize(), 4);
  EXPECT_TRUE(stairs[2]->IsEqual(*stairs[0]));
  // Different pointers show that the appended elements are stairs of their own, so changing one
  // leaves its origin alone.
  EXPECT_NE(stairs[2], stairs[0]);
  EXPECT_EQ(stairs[2]->m_bHighlight, 0);
}

TEST(StairTest, PolarFromXY) {
  struct Case {
    double x, y, radius, angle;
  };
  // The angle for (-1, 0) is the shortened literal and not kPi: the two differ by about 2e-13, far
  // more than EXPECT_DOUBLE_EQ allows. For (2, 1e-6) a plain atan2 would give 5e-7, but so small a
  // y counts as lying on the axis and gives 0. The point (0, 0) has radius and angle 0.
  const Case cases[] = {
      {3, 4, 5, std::atan2(4.0, 3.0)}, {0, 0, 0, 0},    {0, 2, 2, kPi / 2},
      {-1, 0, 1, 3.14159265359},       {2, 1e-6, 2, 0}, {0, -3, 3, -kPi / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // Starting at -1, which no case expects, reveals an output that PolarFromXY leaves unset.
    double r = -1, a = -1;
    PolarFromXY(c.x, c.y, r, a);
    EXPECT_NEAR(r, c.radius, 1e-12);
    EXPECT_DOUBLE_EQ(a, c.angle);
  }
}

// Draws stairs into a recorder with a pen table whose pens tell their index by their width.
class StairDrawTest : public testing::Test {
 protected:
  // With 25 pens, both index 4 for a normal stair and index 20 for a highlighted one exist. The
  // recorded pen width then tells which index was chosen.
  StairDrawTest() {
    for (int i = 0; i < 25; ++i) pens.push_back(Pen{PenStyle::solid, i, Color{}});
  }

  // Draws at origin (100, 200) with the angle pi/2, so that local x runs right and local y down.
  void Draw(CStair& stair, double scale, double angle = kPi / 2, int highlight = 0) {
    // The stair is passed as non-const because drawing writes its window corners back into it. The
    // text colour (1, 2, 3) differs from the single table colour (9, 9, 9), so the recorded colour
    // shows which of the two was used.
    stair.Draw(dc, pens, colours, scale, 100, 200, angle, highlight, Color{1, 2, 3});
  }
  int Count(const std::string& prefix) const { return static_cast<int>(dc.CallsStartingWith(prefix).size()); }

  RecordingDrawingContext dc;
  PenTable pens;
  std::vector<Color> colours{Color{9, 9, 9}};
};

TEST_F(StairDrawTest, OutlineAndScreenCache) {
  CStair stair;
  stair.m_dLength = 4;
  stair.m_dWidth = 2;
  // Direction 2 draws neither arrow nor text, which leaves the outline as the sole source of lines
  // here. With the default single tread there is one MoveTo in all.
  stair.m_nDirection = 2;
  Draw(stair, 10);
  EXPECT_EQ(dc.CallsStartingWith("MoveTo"), std::vector<std::string>{"MoveTo 100 200"});
  // At scale 10 the 4 by 2 flight is 40 by 20 pixels, so from (100, 200) the outline goes to x
  // 140, down to y 220, back to x 100 and closes at its start.
  EXPECT_EQ(dc.CallsStartingWith("LineTo"),
            (std::vector<std::string>{"LineTo 140 200", "LineTo 140 220", "LineTo 100 220", "LineTo 100 200"}));
  // Corners 1, 2, 3, then corner 0.
  EXPECT_EQ(stair.m_screenCorners[0], (ScreenPoint{140, 200}));
  EXPECT_EQ(stair.m_screenCorners[1], (ScreenPoint{140, 220}));
  EXPECT_EQ(stair.m_screenCorners[2], (ScreenPoint{100, 220}));
  EXPECT_EQ(stair.m_screenCorners[3], (ScreenPoint{100, 200}));
}

// Ties drawing and picking together: the corners come from Draw, not from the test, so a corner
// order that crosses over itself would make the search fail. Turning the flight by several angles
// covers sides that are not parallel to the axes.
TEST_F(StairDrawTest, ADrawnStairIsPickedAnywhereInsideAndByItsNearestSide) {
  for (double angle : {kPi / 2, 0.4, 2.5, 4.0}) {
    SCOPED_TRACE(angle);
    CPlacedStairsArray stairs;
    CStair* stair = stairs.Add(std::make_unique<CStair>());
    stair->m_dLength = 4;
    stair->m_dWidth = 2;
    Draw(*stair, 10, angle);
    // Corners 1, 2, 3 and 0 run round the flight.
    const ScreenPoint* c = stair->m_screenCorners;
    const double cx = (c[0].x + c[1].x + c[2].x + c[3].x) / 4.0;
    const double cy = (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0;
    for (int i = 0; i < 4; ++i) {
      // Halfway from the centre to a corner, far enough inside for rounding to do no harm. For the
      // first angle the centre is (120, 210) and corner 1 is (140, 200), which gives (130, 205).
      const ScreenPoint inside{static_cast<int>(std::lround((cx + c[i].x) / 2)),
                               static_cast<int>(std::lround((cy + c[i].y) / 2))};
      CStair* result = nullptr;
      double best = 1e9;
      EXPECT_EQ(stairs.FindStairAtPoint(inside, result, best), 1);
      EXPECT_EQ(best, 0.0);
      const ScreenPoint& next = c[(i + 1) % 4];
      const double mx = (c[i].x + next.x) / 2.0, my = (c[i].y + next.y) / 2.0;
      const double len = std::hypot(mx - cx, my - cy);
      // Five pixels beyond the middle of the side, on the line from the centre. In a rectangle
      // that line meets the side at a right angle, so the distance to the side is 5 as well: for
      // the first angle and side 0, (140, 210) becomes (145, 210). Rounding to whole pixels
      // accounts for the tolerance of 1.5.
      const ScreenPoint outside{static_cast<int>(std::lround(mx + 5 * (mx - cx) / len)),
                                static_cast<int>(std::lround(my + 5 * (my - cy) / len))};
      // Reset before searching again, because the value is also the limit to beat. The 0 left by
      // the inside hit would keep any side from being nearer.
      best = 1e9;
      EXPECT_EQ(stairs.FindStairAtPoint(outside, result, best), 1);
      EXPECT_NEAR(best, 5.0, 1.5) << "side " << i;
    }
  }
}

TEST_F(StairDrawTest, RotateFlagSwapsTheAxes) {
  CStair stair;
  stair.m_dLength = 4;
  stair.m_dWidth = 2;
  stair.m_nDirection = 2;
  stair.m_nTreads = 2;
  stair.m_bRotate = 1;
  Draw(stair, 10);
  // The width, 20 pixels, now lies along x and the length, 40 pixels, along y, so corner 1 is at x
  // 120 and corner 2 at y 240.
  EXPECT_EQ(stair.m_screenCorners[0], (ScreenPoint{120, 200}));
  EXPECT_EQ(stair.m_screenCorners[1], (ScreenPoint{120, 240}));
  EXPECT_EQ(stair.m_screenCorners[2], (ScreenPoint{100, 240}));
  // The tread runs across the flight, at half the run along local y.
  EXPECT_EQ(dc.calls[2], "MoveTo 100 220");
  EXPECT_EQ(dc.calls[3], "LineTo 120 220");
}

TEST_F(StairDrawTest, TurnedByTheAngle) {
  CStair stair;
  stair.m_dLength = 4;
  stair.m_dWidth = 2;
  stair.m_nDirection = 2;
  Draw(stair, 10, kPi);  // a quarter turn: local x runs down, local y left
  EXPECT_EQ(stair.m_screenCorners[0], (ScreenPoint{100, 240}));
  EXPECT_EQ(stair.m_screenCorners[1], (ScreenPoint{80, 240}));
  EXPECT_EQ(stair.m_screenCorners[2], (ScreenPoint{80, 200}));
  EXPECT_EQ(stair.m_screenCorners[3], (ScreenPoint{100, 200}));
}

TEST_F(StairDrawTest, TreadLinesOneFewerThanTreads) {
  struct Case {
    int treads, lines;
  };
  // Four treads are separated by three lines. Zero and negative counts, which a record may
  // contain, draw no line and leave the outline intact.
  const Case cases[] = {{1, 0}, {4, 3}, {0, 0}, {-3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.treads);
    // The recorder lives for the whole test, so without clearing it the calls of earlier cases
    // would be counted again.
    dc.calls.clear();
    CStair stair;
    stair.m_dLength = 4;
    stair.m_dWidth = 2;
    stair.m_nDirection = 2;
    stair.m_nTreads = c.treads;
    Draw(stair, 10);
    EXPECT_EQ(Count("MoveTo"), 1 + c.lines);
  }
}

TEST_F(StairDrawTest, TreadPositions) {
  CStair stair;
  stair.m_dLength = 4;
  stair.m_dWidth = 2;
  stair.m_nDirection = 2;
  stair.m_nTreads = 4;
  Draw(stair, 10);
  // Four treads share 40 pixels, which puts a line every 10 pixels, at x 110, 120 and 130, each
  // across the full width of 20.
  const std::vector<std::string> expected = {"MoveTo 110 200", "LineTo 110 220", "MoveTo 120 200",
                                             "LineTo 120 220", "MoveTo 130 200", "LineTo 130 220"};
  // The first two calls select the pen and set the text colour; the tread lines follow at index 2,
  // ahead of the outline.
  EXPECT_EQ(std::vector<std::string>(dc.calls.begin() + 2, dc.calls.begin() + 8), expected);
}

TEST_F(StairDrawTest, ArrowAndTextByDirectionAndScale) {
  struct Case {
    int direction;
    double scale;
    bool arrow;
    const char* text;  // null: none written
  };
  // Direction 0 writes UP, 1 writes DOWN, 2 suppresses arrow and text, and other values give the
  // arrow alone. At scale 5.002 the font height is 5.002 * 0.19995 = 1.00015, just enough for one
  // pixel, so the word appears; at scale 5 the arrow is still drawn without it.
  const Case cases[] = {
      {0, 10, true, "UP"},    {1, 10, true, "DOWN"},  {2, 10, false, nullptr},
      {3, 10, true, nullptr}, {7, 10, true, nullptr}, {0, 5, true, nullptr},  // 5 * 0.19995 is below one pixel
      {0, 5.002, true, "UP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " scale " << c.scale);
    dc.calls.clear();
    CStair stair;
    stair.m_dLength = 4;
    stair.m_dWidth = 2;
    stair.m_nDirection = c.direction;
    Draw(stair, c.scale);
    EXPECT_EQ(Count("Polygon"), c.arrow ? 1 : 0);
    EXPECT_EQ(Count("SelectFont"), c.arrow ? 2 : 0);  // selected and put back
    const std::vector<std::string> texts = dc.CallsStartingWith("TextOut");
    if (c.text == nullptr) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u);
      // The blank in front of the word makes sure that it is the whole text and not the end of a
      // longer one.
      EXPECT_TRUE(texts[0].ends_with(std::string(" ") + c.text)) << texts[0];
    }
  }
}

// At scale 50 the font is 9 pixels high; the recorder makes "UP" 8 wide and 9 high. The flight
// is 4 x 2: run L = 200 and middle m = 50 pixels.
TEST_F(StairDrawTest, ArrowAndTextPlacementByRotateAndFlip) {
  struct Case {
    int rotate, flip;
    const char* triangle;
    const char* text;
  };
  // Unrotated, flip 0 puts the arrow at the start, tip at 104 pointing along the run, and flip 1
  // at the far end, x 300, pointing back. With rotate the roles of flip are exchanged: flip 1
  // gives the start and flip 0 the far end, y 400. The text stays 10 pixels clear of the flight,
  // which is why at the start its own size is subtracted too: 200 - 10 - 9 = 181.
  const Case cases[] = {
      {0, 0, "Polygon 98,248 104,250 98,252", "TextOut 82 246 UP"},
      {0, 1, "Polygon 302,248 302,252 296,250", "TextOut 310 246 UP"},
      {1, 1, "Polygon 148,198 150,204 152,198", "TextOut 146 181 UP"},
      {1, 0, "Polygon 148,402 150,396 152,402", "TextOut 146 410 UP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotate " << c.rotate << " flip " << c.flip);
    dc.calls.clear();
    CStair stair;
    stair.m_dLength = 4;
    stair.m_dWidth = 2;
    stair.m_nDirection = 0;
    stair.m_bRotate = c.rotate;
    stair.m_bFlipText = c.flip;
    Draw(stair, 50);
    // The height is cut off, not rounded: 50 * 0.19995 = 9.9975 becomes 9.
    EXPECT_EQ(dc.CallsStartingWith("SelectFont")[0], "SelectFont Arial 9 0 100");
    EXPECT_EQ(dc.CallsStartingWith("Polygon"), std::vector<std::string>{c.triangle});
    EXPECT_EQ(dc.CallsStartingWith("TextOut"), std::vector<std::string>{c.text});
  }
}

// The text offset follows the quarter of the turn; the text itself is never rotated.
TEST_F(StairDrawTest, TextOffsetBySector) {
  struct Case {
    double angle;
    const char* text;
  };
  // Local anchor (o, m + n) with m = 50; "UP" is 8 x 9 pixels.
  const Case cases[] = {
      {kPi / 2, "TextOut 82 246 UP"},            // rho 0: (-cx - 10, -cy/2) = (-18, -4)
      {kPi, "TextOut 46 181 UP"},                // rho pi/2: (-cy - 10, cx/2) = (-19, 4)
      {3 * kPi / 2, "TextOut 110 146 UP"},       // rho pi: (-10, cy/2) = (-10, 4)
      {2 * kPi, "TextOut 146 219 UP"},           // rho 3pi/2: (-cy - 10, -cx/2) = (-19, -4)
      {kPi / 2 + 2 * kPi, "TextOut 82 246 UP"},  // a whole turn more is the same turn
      {kPi / 2 - 4 * kPi, "TextOut 82 246 UP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    dc.calls.clear();
    CStair stair;
    stair.m_dLength = 4;
    stair.m_dWidth = 2;
    stair.m_nDirection = 0;
    // The offsets in the table are local and turn with the flight. For kPi the anchor is at (50,
    // 200), local x runs down and local y left, so (-19, 4) leads to 50 - 4 = 46 and 200 - 19 =
    // 181.
    Draw(stair, 50, c.angle);
    EXPECT_EQ(dc.CallsStartingWith("TextOut"), std::vector<std::string>{c.text});
  }
}

TEST_F(StairDrawTest, PenAndColoursByHighlight) {
  CStair stair;
  stair.m_dLength = 1;
  stair.m_dWidth = 1;
  stair.m_nDirection = 0;
  const Pen initial = dc.pen;
  Draw(stair, 10, kPi / 2, 0);
  EXPECT_EQ(dc.calls[0], "SelectPen 0 4 rgb(0,0,0)");
  EXPECT_EQ(dc.calls[1], "TextColor rgb(1,2,3)");
  // Draw has to hand the context back with the pen it found, or whatever is drawn next would
  // inherit the stair's pen.
  EXPECT_EQ(dc.pen, initial);  // put back

  dc.calls.clear();
  Draw(stair, 10, kPi / 2, 1);
  // Highlighting puts one more call in front, so pen and text colour move to index 1 and 2. The
  // pen is now number 20 and the colour comes from the table, not from the argument.
  EXPECT_EQ(dc.calls[0], "Background transparent");
  EXPECT_EQ(dc.calls[1], "SelectPen 0 20 rgb(0,0,0)");
  EXPECT_EQ(dc.calls[2], "TextColor rgb(9,9,9)");
  EXPECT_EQ(dc.pen, initial);
}

TEST_F(StairDrawTest, ShortTablesKeepTheCurrentPenAndTheGivenColour) {
  pens.resize(5);  // pen 4 exists, pen 20 does not
  colours.clear();
  CStair stair;
  stair.m_dLength = 1;
  stair.m_dWidth = 1;
  stair.m_nDirection = 2;
  // Pen 20 and the table colour are both out of reach here. Drawing goes on with the pen already
  // selected and the colour passed in, and the outline stays complete.
  Draw(stair, 10, kPi / 2, 1);
  EXPECT_EQ(Count("SelectPen"), 0);
  EXPECT_EQ(dc.CallsStartingWith("TextColor"), std::vector<std::string>{"TextColor rgb(1,2,3)"});
  EXPECT_EQ(Count("LineTo"), 4);

  pens.clear();
  dc.calls.clear();
  Draw(stair, 10);
  EXPECT_EQ(Count("SelectPen"), 0);
  EXPECT_EQ(Count("LineTo"), 4);
}

TEST_F(StairDrawTest, DamagedValuesDrawWithoutCrashing) {
  CStair stair;
  stair.m_dLength = std::nan("");
  stair.m_dWidth = 1e300;
  stair.m_nTreads = 2000000000;
  stair.m_nDirection = 0;
  Draw(stair, 10, std::numeric_limits<double>::infinity());
  // At most 10001 tread lines plus the MoveTo of the outline. The bound on the tread count keeps a
  // damaged record with two billion treads from blocking the program. The NaN, the infinite angle
  // and the huge width also have to get through the conversion to pixels.
  EXPECT_LE(Count("MoveTo"), 10001 + 1);
}

// Two stairs with square window outlines: A (first) at (0, 0) and B at (100, 0), 10 wide.
class FindStairTest : public testing::Test {
 protected:
  FindStairTest() {
    a = Add(0, 0);
    b = Add(100, 0);
  }
  // Fills the corners in the order Draw leaves them, 1, 2, 3 and then 0, so the search can be
  // tested without drawing. The list owns the stair; the returned pointer stays usable as long as
  // the list keeps it. The highlight is set so that a search can be seen to clear it.
  CStair* Add(int x, int y) {
    auto stair = std::make_unique<CStair>();
    stair->m_screenCorners[0] = {x + 10, y};
    stair->m_screenCorners[1] = {x + 10, y + 10};
    stair->m_screenCorners[2] = {x, y + 10};
    stair->m_screenCorners[3] = {x, y};
    stair->m_bHighlight = 1;
    return stairs.Add(std::move(stair));
  }
  CPlacedStairsArray stairs;
  CStair* a;
  CStair* b;
};

TEST_F(FindStairTest, InsideNearestAndNothingNearer) {
  CStair* result = nullptr;
  double best = 1e9;
  EXPECT_EQ(stairs.FindStairAtPoint({105, 5}, result, best), 1);
  EXPECT_EQ(result, b);
  EXPECT_DOUBLE_EQ(best, 0.0);
  // A search clears the highlight of every stair here, the one it finds included.
  EXPECT_EQ(a->m_bHighlight, 0);
  EXPECT_EQ(b->m_bHighlight, 0);

  best = 1e9;
  EXPECT_EQ(stairs.FindStairAtPoint({80, 5}, result, best), 1);
  EXPECT_EQ(result, b);
  // From x 80 the left side of B at x 100 is 20 away and the right side of A at x 10 is 70 away.
  EXPECT_DOUBLE_EQ(best, 20.0);

  result = nullptr;
  // B is 20 away and so does not beat a limit of 15. The call returns 0 and keeps the limit, yet
  // the result pointer has been set to the first stair, so a caller must go by the return value
  // and not by a non-null result.
  best = 15.0;
  EXPECT_EQ(stairs.FindStairAtPoint({80, 5}, result, best), 0);
  EXPECT_EQ(result, a);  // the provisional result
  EXPECT_DOUBLE_EQ(best, 15.0);
}

}  // namespace
