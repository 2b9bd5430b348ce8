// The static layer's first pass: background, the two grids and the origin cross; the control
// stations with their pens, labels and symbol sizes.

#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeViewShell.h"
#include "RecordingDrawingContext.h"
#include "platform/gui/QtDrawingContext.h"
#include "view/KOVView.h"

namespace {

// With no pan the world origin falls on the centre of this window, pixel (200, 150). The pixel
// positions and counts in the tests below are worked out from this size.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// qRgb sets the alpha to 255, which is also what pixel() returns for an RGB32 image, so the two
// can be compared directly.
QRgb Rgb(Color c) {
  return qRgb(c.r, c.g, c.b);
}

class Background : public ::testing::Test {
 protected:
  // A null shell is enough for these tests. The pan point is created here because the fixture
  // never calls OnNewDocument; tests that need another pan replace it.
  Background() : view(&doc, nullptr) {
    view.resize(kWidth, kHeight);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
  }

  // The image starts out magenta, so a pixel the background pass failed to cover counts as a
  // difference in PixelsNot instead of passing as background.
  QImage Render(int drawGrid = 1) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QtDrawingContext dc(image);
    view.DrawBackgroundAndGrid(dc, drawGrid);
    return image;
  }

  // Colour 3 is also the colour of the origin cross, so columns and rows meant to show the grid
  // alone have to be chosen clear of the cross.
  bool IsGrid(QRgb pixel) const { return pixel == Rgb(view.Colours()[2]) || pixel == Rgb(view.Colours()[3]); }
  int GridPixelsInColumn(const QImage& image, int x) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) n += IsGrid(image.pixel(x, y));
    return n;
  }
  int GridPixelsInRow(const QImage& image, int y) const {
    int n = 0;
    for (int x = 0; x < kWidth; ++x) n += IsGrid(image.pixel(x, y));
    return n;
  }
  int PixelsNot(const QImage& image, Color c) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += image.pixel(x, y) != Rgb(c);
    return n;
  }

  CKOVDoc doc;
  CKOVView view;
};

TEST_F(Background, OriginCrossWithTheGridHiddenAndNothingIn3D) {
  doc.m_bShowGrid = 0;
  struct Case {
    int displayMode;
    int crossPixels;
  };
  // The two arms of ten pixels each run from -5 to +4 around the origin and share the centre: 10 +
  // 10 - 1 = 19. In display mode 3 the background must be all there is.
  for (const Case c : {Case{1, 19}, Case{3, 0}}) {
    SCOPED_TRACE(c.displayMode);
    doc.m_nDisplayMode = c.displayMode;
    const QImage image = Render();
    EXPECT_EQ(PixelsNot(image, view.Colours()[15]), c.crossPixels);
    if (c.crossPixels > 0) {
      for (int d = -5; d < 5; ++d) {
        EXPECT_EQ(image.pixel(200, 150 + d), Rgb(view.Colours()[3]));
        EXPECT_EQ(image.pixel(200 + d, 150), Rgb(view.Colours()[3]));
      }
    }
  }
}

TEST_F(Background, GridLinesPassThroughTheOriginAtEveryMultipleOfTheSpacing) {
  // Origin at (187, 157); minor lines every 10 pixels, major lines every 50.
  doc.m_pPanPoint = std::make_unique<CPrecisionPoint>(13.0, -7.0, 0.0);
  const QImage image = Render();

  // Column 237 is the first major line right of the origin, 187 + 50, and row 157 is the line
  // through the origin itself. Major lines are solid, so each pixel has to match.
  for (int y = 0; y < kHeight; ++y) ASSERT_EQ(image.pixel(237, y), Rgb(view.Colours()[3])) << y;
  for (int x = 0; x < kWidth; ++x) ASSERT_EQ(image.pixel(x, 157), Rgb(view.Colours()[3])) << x;

  // A minor line: the dotted pen's gaps take the main grid's colour.
  EXPECT_EQ(GridPixelsInColumn(image, 197), kHeight);
  int dots = 0;
  for (int y = 0; y < kHeight; ++y) dots += image.pixel(197, y) == Rgb(view.Colours()[2]);
  // Only a lower bound: the test does not depend on the exact dot pattern of the pen, just on the
  // minor colour really being used.
  EXPECT_GT(dots, 100);
  EXPECT_EQ(GridPixelsInRow(image, 167), kWidth);

  // Between the lines only the crossing lines show: rows 7, 17, ..., 297 and columns 7, ..., 397.
  EXPECT_EQ(GridPixelsInColumn(image, 192), 30);
  EXPECT_EQ(GridPixelsInRow(image, 152), 40);
  EXPECT_EQ(image.pixel(192, 152), Rgb(view.Colours()[15]));
}

TEST_F(Background, GridCloserThanEightPixelsIsNotDrawn) {
  // A spacing of zero switches the major grid off, so whatever shows in column 207 comes from the
  // minor grid. At scale 10 its lines are 0.7 * 10 = 7 pixels apart and are dropped; at 10.01 they
  // are 7.007 apart and drawn. Column 207 also lies outside the cross, which ends at 204.
  doc.m_dMajorGrid = 0.0;
  doc.m_dMinorGrid = 0.7;
  struct Case {
    double scale;
    int pixelsInColumn207;
  };
  for (const Case c : {Case{10.0, 0}, Case{10.01, kHeight}}) {
    SCOPED_TRACE(c.scale);
    doc.m_dScale = c.scale;
    EXPECT_EQ(GridPixelsInColumn(Render(), 207), c.pixelsInColumn207);
  }
}

TEST_F(Background, UnusableSpacingDrawsNoGrid) {
  // Zero and negative steps never advance across the window, and NaN fails every ordered
  // comparison, so each value has to be rejected before lines are stepped out.
  for (const double spacing : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e308}) {
    SCOPED_TRACE(spacing);
    doc.m_dMajorGrid = spacing;
    doc.m_dMinorGrid = spacing;
    EXPECT_EQ(PixelsNot(Render(), view.Colours()[15]), 19);  // the origin cross alone
  }
}

TEST_F(Background, FarPanStillDrawsTheLinesAcrossTheWindow) {
  // Only the major lines remain, 50 pixels apart, so about 400 / 50 = 8 full columns are expected.
  // At 1e15 neighbouring doubles are already 0.125 apart, and at 1e300 far more than a window, so
  // the exact phase is lost and one line more or less is accepted.
  doc.m_dMinorGrid = 0.0;
  for (const double pan : {1e15, 1e300, -1e300}) {
    SCOPED_TRACE(pan);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>(pan, pan, 0.0);
    const QImage image = Render();
    int columns = 0;
    // Horizontal lines put a few grid pixels into every column; only a vertical line fills all
    // rows of one.
    for (int x = 0; x < kWidth; ++x) columns += GridPixelsInColumn(image, x) == kHeight;
    EXPECT_GE(columns, 7);
    EXPECT_LE(columns, 9);
  }
}

TEST_F(Background, NoGridWithoutTheDrawGridFlag) {
  EXPECT_EQ(PixelsNot(Render(0), view.Colours()[15]), 19);
}

// --- Stations ------------------------------------------------------------------------------

class BackgroundStations : public Background {
 protected:
  // The document owns the station; the returned reference is good only until the station list is
  // emptied.
  CStation& AddStation(const std::string& name, double x, double y, double z = 0.0) {
    return *doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(x, y, z), name, 0.0));
  }
  RecordingDrawingContext Record() {
    RecordingDrawingContext dc;
    view.DrawStations(dc);
    return dc;
  }
  // Returns the label texts in drawing order. A recorded call reads "TextOutClipped x y text", and
  // taking the rest of the line keeps labels with a blank in them, such as "AT S1", whole.
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (const std::string& call : Record().CallsStartingWith("TextOutClipped ")) {
      std::istringstream in(call);
      std::string word, x, y, text;
      in >> word >> x >> y;
      std::getline(in, text);
      // Drops the blank that separates y from the text.
      labels.push_back(text.substr(1));
    }
    return labels;
  }
};

struct StationCase {
  const char* what;
  const char* name;
  int picked;
  const char* setup;
  const char* reference;
  int pen;
  const char* label;
};

// The rows also fix the precedence: a picked station keeps pen 6 and its bare name even when it is
// the set-up station, and set-up wins over reference. "NULL" is plain text here that matches none
// of the station names.
constexpr StationCase kStationCases[] = {
    {"picked", "X", 1, "X", "NULL", 6, "X"},
    {"set-up", "S1", 0, "S1", "NULL", 1, "AT S1"},
    {"reference", "S2", 0, "NULL", "S2", 1, "RO S2"},
    {"set-up and reference", "S1", 0, "S1", "S1", 1, "AT S1"},
    {"plain", "Q", 0, "S1", "S2", 0, "Q"},
};

TEST_F(BackgroundStations, PenAndLabelByKind) {
  for (const StationCase& c : kStationCases) {
    SCOPED_TRACE(c.what);
    doc.m_stations.DeleteAllElements();
    AddStation(c.name, 0, 0, 1.5).m_bHighlight = c.picked;
    doc.m_strSetupStation = c.setup;
    doc.m_strReferenceStation = c.reference;

    EXPECT_EQ(Labels(), (std::vector<std::string>{c.label, "1.500"}));

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      // The inner block ends the drawing context before the pixels are read.
      QtDrawingContext dc(image);
      view.DrawStations(dc);
    }
    // The stroke from the centre up to the apex.
    EXPECT_EQ(image.pixel(200, 147), Rgb(view.Pens()[c.pen].color));
  }
}

TEST_F(BackgroundStations, TextsReachingIntoTheWindowAreWrittenThoseFarBeyondAreNot) {
  // The world height whose station stands on window row y (the origin is on row 150).
  auto onRow = [&](double y) { return (150.0 - y) / view.ViewScale(); };
  AddStation("FARUP", 0, onRow(-200.0));
  AddStation("ABOVE", 0, onRow(-25.0), 8.888);         // only the height's lower rows in the window
  AddStation("BELOW", 0, onRow(kHeight - 14.0), 0.0);  // only the name's upper rows
  AddStation("FARDOWN", 0, onRow(kHeight + 200.0));
  // Each station writes its name, then its height. The two stations 200 pixels outside write
  // neither.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"ABOVE", "8.888", "BELOW", "0.000"}));

  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QtDrawingContext dc(image);
    view.DrawStations(dc);
  }
  // The symbols stay out of these rows: what is lit there is text.
  auto litInRows = [&](int from, int to) {
    int lit = 0;
    for (int y = from; y <= to; ++y)
      for (int x = 0; x < kWidth; ++x) lit += image.pixel(x, y) != qRgb(0, 0, 0);
    return lit;
  };
  EXPECT_GT(litInRows(0, 6), 0);
  EXPECT_GT(litInRows(kHeight - 6, kHeight - 1), 0);
}

TEST_F(BackgroundStations, OccupiedStationOnTheLightBackgroundTakesPenNine) {
  FakeViewShell shell;
  // Set before the view is built. Without a shell, the same set-up station takes pen 1, as the
  // table above shows.
  shell.settings.m_BackGroundBlack = 0;
  CKOVView light(&doc, &shell);
  light.resize(kWidth, kHeight);
  AddStation("S1", 0, 0);
  doc.m_strSetupStation = "S1";
  RecordingDrawingContext dc;
  light.DrawStations(dc);
  const Pen& pen9 = light.Pens()[9];
  const std::string expected = "SelectPen 0 1 rgb(" + std::to_string(pen9.color.r) + "," +
                               std::to_string(pen9.color.g) + "," + std::to_string(pen9.color.b) + ")";
  // The second pen selected is the one checked; at() throws if there were fewer, which fails the
  // test instead of reading past the end.
  EXPECT_EQ(dc.CallsStartingWith("SelectPen ").at(1), expected);
}

TEST_F(BackgroundStations, SymbolSizeFollowsTheScale) {
  AddStation("P", 0, 0, 1.5);
  struct Case {
    double scale;
    int fontHeight;
    int apexY;  // 150 - 0.866 k, truncated
  };
  // k = 15.000060000240001 up to 25, scale / 3 up to 100 (inclusive), scale / 6 above.
  for (const Case c : {Case{10.0, 15, 137}, Case{25.0, 15, 137}, Case{100.0, 34, 121}, Case{100.5, 17, 135}}) {
    SCOPED_TRACE(c.scale);
    doc.m_dScale = c.scale;
    doc.m_stations.GetAt(0)->m_position = CPrecisionPoint(0, 0, 1.5);
    const RecordingDrawingContext dc = Record();
    EXPECT_EQ(dc.CallsStartingWith("SelectFont ").at(0), "SelectFont Arial " + std::to_string(c.fontHeight) + " 0 100");
    // The symbol starts at its apex. At scale 100, k is 33.33 and 150 - 28.87 gives row 121; at
    // 100.5, k drops to 16.75 and 150 - 14.5 gives row 135.
    EXPECT_EQ(dc.CallsStartingWith("MoveTo ").at(0), "MoveTo 200 " + std::to_string(c.apexY));
  }
  // The height below the name: centred, 1.25 text heights below the station.
  doc.m_dScale = 10.0;
  // Index 1 is the height, since the name is written first. Its row is 150 + 1.25 * 15 = 168.75,
  // cut to 168.
  EXPECT_EQ(Record().CallsStartingWith("TextOutClipped ").at(1), "TextOutClipped 183 168 1.500");
}

TEST_F(BackgroundStations, HiddenWithSymbolsAndOutsidePlanDisplay) {
  AddStation("P", 0, 0);
  doc.m_bHideSymbols = 1;
  EXPECT_TRUE(Record().CallsStartingWith("LineTo ").empty());
  // Symbols are shown again, so the display mode alone must suppress them in the second check.
  doc.m_bHideSymbols = 0;
  doc.m_nDisplayMode = 3;
  EXPECT_TRUE(Record().CallsStartingWith("LineTo ").empty());
}

TEST_F(BackgroundStations, FarStationDoesNotWrapAround) {
  struct Case {
    double x, y;
    // Window rows grow downwards, so a world y of -1e12 has sign 1. Zero means the station is
    // level with the window and y is not checked.
    int signX, signY;  // of every window coordinate: the far station lies past that end of the int range
    int coordinates;   // the triangle and its three spokes, and the two labels unless far above or below
  };
  for (const Case c : {Case{1e12, -1e12, 1, 1, 10}, Case{-1e12, 1e12, -1, -1, 10}, Case{1e12, 0.0, 1, 0, 12},
                       Case{-1e12, 0.0, -1, 0, 12}}) {
    SCOPED_TRACE(c.x);
    SCOPED_TRACE(c.y);
    doc.m_stations.DeleteAllElements();
    AddStation("FAR", c.x, c.y);
    int coordinates = 0;
    for (const std::string& call : Record().calls) {
      std::istringstream in(call);
      std::string word;
      // Wider than the recorded ints, so the products with the sign cannot overflow at the ends of
      // the range.
      long long x = 0, y = 0;
      in >> word;
      if (word != "MoveTo" && word != "LineTo" && word != "TextOutClipped") continue;
      in >> x >> y;
      // A coordinate that wrapped around would change sign or land near the window; one held at
      // the limit stays far out on its own side.
      EXPECT_GT(x * c.signX, kPixelLimit / 2) << call;
      if (c.signY != 0) {
        EXPECT_GT(y * c.signY, kPixelLimit / 2) << call;
      }
      ++coordinates;
    }
    // Without this count the test would pass when nothing was drawn. Ten calls draw the symbol;
    // the two labels make twelve when the station is far only sideways.
    EXPECT_EQ(coordinates, c.coordinates);
  }
}

}  // namespace
