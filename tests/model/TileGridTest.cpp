/*
 * Drives a region's tile grid through real document, room and region objects, with the view,
 * drawing surface, instrument and prompts replaced by fakes that record what they are asked to do.
 * A typical test adds a rectangular room, changes fields of its grid, draws it so that the tiles
 * are laid out, and then compares tile counts, limits, recorded drawing calls or the document's
 * rooms. Conversion to rooms needs tiles, so a drawing comes before it, whereas selecting and
 * measuring a corner can start without one. Rooms added in a test stay in its document, so counts
 * of rooms include the grid's own room.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "model/GridManager.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Services.h"
#include "model/Station.h"
#include "tests/support/FakeViewHost.h"
#include "tests/support/RecordingDrawingContext.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// For a double, min() is the smallest positive normal value, not the most negative one. Fresh
// limits are compared with it exactly.
constexpr double kNoLimit = std::numeric_limits<double>::min();

// A view host that also reports grid updates, gives a chosen plan point for every window
// point, and can fail on the nth keypad update (which every added vertex makes).
class GridHost : public FakeViewHost {
 public:
  using FakeViewHost::FakeViewHost;
  void PostGridUpdated() override { ++gridUpdates; }
  void ScreenToWorld(const ScreenPoint&, double& x, double& y) override {
    x = windowCorner.x;
    y = windowCorner.y;
  }
  void SetKeypadDistance(const std::string& text) override {
    // The count advances only while failAtKeypadCall is above 0, because && stops early otherwise;
    // vertices added while setting up a room therefore do not use it up. Once the count is
    // reached, later calls throw too until the field is set back to 0.
    if (failAtKeypadCall > 0 && ++keypadCalls >= failAtKeypadCall) throw std::runtime_error("view failed");
    FakeViewHost::SetKeypadDistance(text);
  }

  int gridUpdates = 0;
  CPrecisionPoint windowCorner;
  int failAtKeypadCall = 0;
  int keypadCalls = 0;
};

// Registers itself as the instrument service for its lifetime and puts the previous one back on
// destruction, so nested fakes must end in reverse order of creation. It records aims and
// measurements instead of moving anything.
class FakeInstrument : public InstrumentService {
 public:
  FakeInstrument() : m_previous(SetInstrumentService(this)) {}
  ~FakeInstrument() override { SetInstrumentService(m_previous); }

  // The coordinates are written even when the result is false, so a caller that ignored the result
  // would pick up measuredZ and fail the "no point measured" case.
  bool MeasurePoint(double& x, double& y, double& z, int mode) override {
    ++measures;
    lastMode = mode;
    x = 1.0;
    y = 2.0;
    z = measuredZ;
    return measureSucceeds;
  }
  void PointInstrumentAt(double horizontal, double vertical) override { aims.push_back({horizontal, vertical}); }

  // Both angles are in degrees. The tests expect the vertical one as the elevation angle plus 90,
  // so a level sight is 90.
  struct Aim {
    double horizontal, vertical;
  };
  std::vector<Aim> aims;
  int measures = 0;
  int lastMode = -1;
  double measuredZ = 0.0;
  bool measureSucceeds = true;

 private:
  // Declared last so that it is initialised last: the fake is registered only after its recording
  // fields exist.
  InstrumentService* m_previous;
};

// The red value equals the pen's index, so a recorded colour tells which pen was selected:
// rgb(20,0,0) is pen 20.
PenTable Pens() {
  PenTable pens;
  for (int i = 0; i < 21; ++i) pens.push_back(Pen{PenStyle::solid, 1, Color{static_cast<std::uint8_t>(i), 0, 0}});
  return pens;
}

// The index goes into green here, which keeps brushes distinguishable from pens in a recording.
BrushTable Brushes() {
  BrushTable brushes;
  for (int i = 0; i < 21; ++i)
    brushes.push_back(Brush{BrushStyle::solid, Color{0, static_cast<std::uint8_t>(i), 0}, 0});
  return brushes;
}

// Closes the outline by repeating its first point, so four corners give five points. The list must
// not be empty, since the first point is read back.
CPrecisionPointArray Outline(std::initializer_list<CPrecisionPoint> points) {
  CPrecisionPointArray outline;
  for (const CPrecisionPoint& p : points) outline.Add(p);
  outline.Add(*outline.GetAt(0));
  return outline;
}

// Shoelace formula: positive for a counter-clockwise outline, negative for a clockwise one. The
// loop does not wrap round, so the last point must repeat the first. (0,0) (0,2) (2,2) (2,0) (0,0)
// sums to -8 and gives -4.
double SignedArea(const CPrecisionPointArray& points) {
  double sum = 0.0;
  for (int i = 0; i + 1 < points.GetSize(); ++i)
    sum += points.GetAt(i)->x * points.GetAt(i + 1)->y - points.GetAt(i + 1)->x * points.GetAt(i)->y;
  return sum / 2;
}

// A document with one rectangular room whose region carries the grid under test.
class TileGridTest : public testing::Test {
 protected:
  TileGridTest() : host(&doc) {
    doc.m_layers.Add(std::make_unique<CCategory>(0, "WALLS", 1));
    doc.m_layers.Add(std::make_unique<CCategory>(6, "GRID", 4));
  }

  // Builds a closed rectangle from five vertices and hands the room to the document, which owns it
  // from then on; the returned pointer is borrowed. Rotation from symbols is switched off because
  // a drawing would otherwise overwrite the m_dRotation a test sets.
  CRegion* AddRoom(double width, double height) {
    auto room = std::make_unique<CRoom>(&doc);
    auto region = std::make_unique<CRegion>(room.get());
    for (const CPrecisionPoint& p : {CPrecisionPoint(0, 0), CPrecisionPoint(width, 0), CPrecisionPoint(width, height),
                                     CPrecisionPoint(0, height), CPrecisionPoint(0, 0)})
      region->AddVertex(p.x, p.y);
    CRegion* added = room->m_regions.AddRegion(std::move(region));
    doc.m_rooms.Add(std::move(room));
    added->m_pGrid->m_bRotationFromSymbols = 0;
    return added;
  }

  void Draw(CRegion& region, double scale = 10.0) {
    region.m_pGrid->UpdateTiles(doc, dc, pens, 0.0, 0.0, scale, 400, 300);
  }

  // Must stay above host: the host is constructed with the document's address, and members are
  // destroyed in reverse order, so the document outlives it.
  CKOVDoc doc;
  GridHost host;
  RecordingDrawingContext dc;
  PenTable pens = Pens();
  BrushTable brushes = Brushes();
};

TEST_F(TileGridTest, FirstDrawingLaysOutAndScaleAloneDoesNotRebuild) {
  CRegion* region = AddRoom(4, 4);
  CGridManager& grid = *region->m_pGrid;
  Draw(*region);
  // A lower bound, because the list may also hold tiles outside the room; the exact count is
  // checked through m_nFullTiles.
  ASSERT_GE(grid.m_tiles.GetSize(), 4);
  EXPECT_EQ(grid.m_nFullTiles, 4);
  // Counts layouts, not paintings: it stays at 1 after the second drawing below and rises to 2
  // once the gap changes.
  EXPECT_EQ(host.gridUpdates, 1);
  EXPECT_EQ(grid.m_nGridLayerId, 6);
  EXPECT_EQ(grid.m_tiles.GetAt(0)->m_nPenCode, 4);  // the GRID layer's colour
  EXPECT_DOUBLE_EQ(grid.m_dCachedRotation, 0.0);
  EXPECT_DOUBLE_EQ(grid.m_dCachedScale, 10.0);
  EXPECT_EQ(region->m_planeLines.GetSize(), 4);  // the walls were made from the vertices
  EXPECT_FALSE(dc.CallsStartingWith("LineTo").empty());

  const Tile* first = grid.m_tiles.GetAt(0);
  dc.calls.clear();
  Draw(*region, 25.0);
  EXPECT_EQ(grid.m_tiles.GetAt(0), first);  // the same tiles, only drawn again
  EXPECT_EQ(host.gridUpdates, 1);
  // The cached scale belongs to the last layout, so drawing at 25 leaves it at 10.
  EXPECT_DOUBLE_EQ(grid.m_dCachedScale, 10.0);
  EXPECT_EQ(dc.CallsStartingWith("LineTo").size(), 16u);  // four full tiles of four sides

  // Unlike the scale, the gap decides where tiles lie, so changing it must lead to a new layout at
  // the next drawing.
  grid.m_dGap = 0.1;
  Draw(*region);
  EXPECT_EQ(host.gridUpdates, 2);
  EXPECT_DOUBLE_EQ(grid.m_dCachedGap, 0.1);
}

TEST_F(TileGridTest, HighlightedTilesUseTheHighlightPen) {
  CRegion* region = AddRoom(4, 4);
  region->m_pGrid->m_bHighlight = 1;
  Draw(*region);
  int highlighted = 0;
  // The pen is selected anew for each side, so four full tiles of four sides give 16 matching
  // calls. The text is that of pen 20 from Pens().
  for (const std::string& call : dc.CallsStartingWith("SelectPen"))
    if (call == "SelectPen 0 1 rgb(20,0,0)") ++highlighted;
  EXPECT_EQ(highlighted, 16);
  EXPECT_EQ(dc.pen, Pen{});  // every pen put back
}

// One room and tile size with the expected counts. The counts cover tiles that belong to the room,
// not the length of the tile list.
struct CountCase {
  const char* name;
  double roomWidth, roomHeight;
  double tileWidth, tileLength, gap;
  int full, broken;
};

TEST_F(TileGridTest, FullAndBrokenTilesOfSmallRooms) {
  // Tiles are laid from the room's centre. In the 5 by 4 room that is x = 2.5, so full tiles span
  // 0.5 to 4.5 and the next column on either side is cut: 2 columns of 2 rows make 4 broken. With
  // tiles of 1.5 and a gap of 0.2 the step is 1.7; in the 2 units from centre to wall one tile
  // fits and a second is cut, so 4 by 4 tiles less the 4 full ones leave 12.
  const CountCase cases[] = {
      {"tiles fit exactly", 4, 4, 2, 2, 0, 4, 0},
      // The walls at x = 0 and x = 5 cut one tile of each quadrant; the tiles beyond the
      // walls that only share a wall with the room are not the room's.
      {"walls cut the outer tiles", 5, 4, 2, 2, 0, 4, 4},
      {"width 0 is laid as 2.0", 4, 4, 0, 2, 0, 4, 0},
      {"negative width is laid as 2.0", 4, 4, -3, 2, 0, 4, 0},
      {"no width at all is laid as 2.0", 4, 4, kNaN, 2, 0, 4, 0},
      {"a negative gap is laid as none", 4, 4, 2, 2, -5, 4, 0},
      {"a gap leaves the outer tiles broken", 4, 4, 1.5, 1.5, 0.2, 4, 12},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a new room with its own grid, so no cached layout carries over from the case
    // before.
    CRegion* region = AddRoom(c.roomWidth, c.roomHeight);
    CGridManager& grid = *region->m_pGrid;
    grid.m_dTileWidth = c.tileWidth;
    grid.m_dTileLength = c.tileLength;
    grid.m_dGap = c.gap;
    Draw(*region);
    EXPECT_EQ(grid.m_nFullTiles, c.full);
    EXPECT_EQ(grid.m_nBrokenTiles, c.broken);
    // The grid keeps the values it was given.
    EXPECT_TRUE(grid.m_dTileWidth == c.tileWidth || (std::isnan(grid.m_dTileWidth) && std::isnan(c.tileWidth)));
    EXPECT_EQ(grid.m_dGap, c.gap);
  }
}

TEST_F(TileGridTest, BoundingRectangleAtFortyFiveDegrees) {
  CRegion* region = AddRoom(4, 2);
  auto origin = std::make_unique<CPlacedSymbol>();
  origin->m_strName = "GRIDP";
  origin->m_worldReference[0] = 1;
  origin->m_worldReference[1] = 1;
  region->m_placedSymbols.Add(std::move(origin));
  CGridManager& grid = *region->m_pGrid;
  // The angle stays at 45 because AddRoom switched off rotation from symbols; the GRIDP symbol
  // then serves just to move the origin to (1, 1).
  grid.m_dRotation = 45;
  Draw(*region);

  // Sides at 45 degrees through the corners of the extent box (0, 0) - (4, 2).
  const CPrecisionPoint expected[] = {{2, 4}, {5, 1}, {2, -2}, {-1, 1}};
  // The corners are crossings of the side lines x + y = 6, x - y = 4, x + y = 0 and x - y = -2.
  // The first two meet at (5, 1), for example. The order matters, as the points are compared by
  // index.
  ASSERT_EQ(grid.m_boundingRect.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(grid.m_boundingRect.GetAt(i)->x, expected[i].x, 1e-6) << i;
    EXPECT_NEAR(grid.m_boundingRect.GetAt(i)->y, expected[i].y, 1e-6) << i;
  }
  // From (1, 1) the tile width runs down-right towards the side 2.83 away and the length
  // up-right towards the side 2.83 away; the other two sides are 1.41 away.
  const double far = 4 / std::sqrt(2.0), near = 2 / std::sqrt(2.0);
  // Read in pairs, the values match width then length for the quadrants in turn: both far, width
  // near, both near, length near. The distance from (1, 1) to x + y = 6 is 4 / sqrt(2), to x + y =
  // 0 it is 2 / sqrt(2).
  const double limits[8] = {far, far, near, far, near, near, far, near};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(grid.m_limits[i], limits[i], 1e-6) << i;
  EXPECT_DOUBLE_EQ(grid.m_origin.x, 1);
}

TEST_F(TileGridTest, RotationThreeHundredKeepsThePreviousLimits) {
  CRegion* region = AddRoom(4, 4);
  CGridManager& grid = *region->m_pGrid;
  for (double limit : grid.m_limits) EXPECT_EQ(limit, kNoLimit);
  Draw(*region);
  double before[8];
  std::copy(std::begin(grid.m_limits), std::end(grid.m_limits), std::begin(before));
  // Half the room's width: the origin is the centre (2, 2) and the wall lies at x = 4.
  EXPECT_NEAR(before[0], 2.0, 1e-6);

  grid.m_dRotation = 300;
  Draw(*region);
  EXPECT_EQ(grid.m_boundingRect.GetSize(), 0);  // no side lines cross
  // Compared exactly, not within a tolerance, because the limits are expected to be left
  // unwritten. The layout at 300 degrees thus depends on the drawing before it.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(grid.m_limits[i], before[i]) << i;
  EXPECT_GT(grid.m_tiles.GetSize(), 0);
  EXPECT_GT(grid.m_nFullTiles + grid.m_nBrokenTiles, 0);
}

TEST_F(TileGridTest, RotationFromTheGridSymbols) {
  CRegion* region = AddRoom(4, 4);
  CGridManager& grid = *region->m_pGrid;
  grid.m_bRotationFromSymbols = 1;
  grid.m_dRotation = 30;
  Draw(*region);
  // The 30 set above is overwritten in the grid itself, not merely ignored for this layout.
  EXPECT_DOUBLE_EQ(grid.m_dRotation, 0.0);  // without both symbols

  // GRIDP gives the origin and GRIDL the direction: from (1, 1) to (2, 2) is 45 degrees. No grid
  // field changes before the next drawing, so the new symbols alone must bring about a new layout.
  for (auto [name, x, y] : {std::tuple{"GRIDP", 1.0, 1.0}, std::tuple{"GRIDL", 2.0, 2.0}}) {
    auto symbol = std::make_unique<CPlacedSymbol>();
    symbol->m_strName = name;
    symbol->m_worldReference[0] = x;
    symbol->m_worldReference[1] = y;
    region->m_placedSymbols.Add(std::move(symbol));
  }
  Draw(*region);
  EXPECT_NEAR(grid.m_dRotation, 45.0, 1e-9);  // the length runs north-east
  EXPECT_DOUBLE_EQ(grid.m_origin.x, 1.0);
}

TEST_F(TileGridTest, TooManyTilesAreRefusedOnceWithAMessage) {
  // In a room of 10 by 10, tiles of 0.01 would number about 1000 by 1000. A width of 1e-300 is
  // lost when added to a coordinate such as 5, so a loop stepping by it would never reach the
  // wall; the refusal must not depend on such a loop ending.
  struct Case {
    const char* name;
    double width, length;
  } cases[] = {{"small tiles", 0.01, 0.01}, {"tiles too small to move on", 1e-300, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRegion* region = AddRoom(10, 10);
    CGridManager& grid = *region->m_pGrid;
    grid.m_dTileWidth = c.width;
    grid.m_dTileLength = c.length;
    {
      ScriptedPrompts prompts;
      // One answer is scripted for the three drawings in this block, including the one at another
      // scale.
      prompts.Expect("The tile grid would need more than 20000 tiles. Make the tiles larger.");
      Draw(*region);
      EXPECT_EQ(grid.m_tiles.GetSize(), 0);
      EXPECT_EQ(grid.m_nFullTiles, 0);
      EXPECT_EQ(grid.m_nBrokenTiles, 0);
      EXPECT_EQ(grid.m_dTileWidth, c.width);
      // Repainting with the same settings does not ask again.
      Draw(*region);
      Draw(*region, 20.0);
    }
    // Larger tiles lay out again.
    grid.m_dTileWidth = 2;
    grid.m_dTileLength = 2;
    Draw(*region);
    // From the centre to a wall is 5, which holds two whole tiles of 2 each way, so 4 by 4 are
    // full. The earlier refusal must not outlast the settings that caused it.
    EXPECT_EQ(grid.m_nFullTiles, 16);
  }
}

TEST_F(TileGridTest, BrokenValuesLayNothingAndDoNotHang) {
  CRegion* region = AddRoom(4, 4);
  auto origin = std::make_unique<CPlacedSymbol>();
  origin->m_strName = "GRIDP";
  // One undefined coordinate is enough to spoil the origin; the grid must then stay empty instead
  // of looping on comparisons that are false for NaN.
  origin->m_worldReference[0] = kNaN;
  region->m_placedSymbols.Add(std::move(origin));
  CGridManager& grid = *region->m_pGrid;
  Draw(*region);
  EXPECT_EQ(grid.m_tiles.GetSize(), 0);

  // With the symbol gone, the origin returns to the room's centre, and the next drawing can lay
  // tiles again.
  region->m_placedSymbols.DeleteAllElements();
  grid.m_dRotation = -std::numeric_limits<double>::infinity();
  Draw(*region);
  EXPECT_EQ(grid.m_nFullTiles, 4);  // laid as if not rotated
  // Finite, but so large that adding 360 leaves it unchanged, so bringing it into range by
  // repeated addition would never end. The resulting angle is not predicted here; some tiles must
  // merely be laid.
  grid.m_dRotation = -1e300;
  Draw(*region);
  EXPECT_GT(grid.m_tiles.GetSize(), 0);
}

// The test line runs from windowCorner to point. The host returns windowCorner for whatever window
// point the tile asks about.
struct ContainsCase {
  const char* name;
  CPrecisionPoint windowCorner;
  CPrecisionPoint point;
  bool inside;
};

TEST_F(TileGridTest, ContainsPointKeepsParityAtCorners) {
  Tile square(Outline({{0, 0}, {0, 2}, {2, 2}, {2, 0}}), 6, &doc.m_layers);
  // Whether a point is inside follows from the parity of crossings. From (-1, -1) to (1, 1) the
  // line meets two sides at the corner (0, 0), which must count once; going on to (3, 3) adds the
  // corner (2, 2) and makes the count even. A corner merely touched must not change the parity.
  // When the window corner itself lies in the tile, the meaning of odd and even is reversed.
  const ContainsCase squareCases[] = {
      {"through a side", {-1, 1}, {1, 1}, true},
      {"through a corner into the tile", {-1, -1}, {1, 1}, true},
      {"through two corners out again", {-1, -1}, {3, 3}, false},
      {"touching a corner only", {0, 4}, {4, 0}, false},
      {"along a side", {-1, 0}, {3, 0}, false},
      {"on the outline", {-1, 1}, {2, 1.5}, true},
      {"window corner over the tile", {1.5, 1.5}, {0.5, 0.5}, true},
      {"window corner over the tile, point outside", {1.5, 1.5}, {3, 3}, false},
      {"no point", {-1, 1}, {kNaN, 1}, false},
  };
  for (const ContainsCase& c : squareCases) {
    SCOPED_TRACE(c.name);
    // Must be set before the query, since the tile reads the window corner through the document's
    // view.
    host.windowCorner = c.windowCorner;
    EXPECT_EQ(square.ContainsPoint(c.point), c.inside);
  }

  // A tile turned by 45 degrees, quadrant-2 sense.
  Tile diamond(Outline({{1, 0}, {0, 1}, {1, 2}, {2, 1}}), 6, &doc.m_layers);
  // The same rules with slanted sides. The line from (-1, 3) to (3, 1) passes x = 1 at y = 2, so
  // it touches the top corner without entering.
  const ContainsCase diamondCases[] = {
      {"through the left corner", {-1, 1}, {1, 1}, true},
      {"through both side corners", {-1, 1}, {3, 1}, false},
      {"touching the top corner", {-1, 3}, {3, 1}, false},
  };
  for (const ContainsCase& c : diamondCases) {
    SCOPED_TRACE(c.name);
    host.windowCorner = c.windowCorner;
    EXPECT_EQ(diamond.ContainsPoint(c.point), c.inside);
  }
}

TEST_F(TileGridTest, SelectionMarksTheNearestCornerWithoutMeasuring) {
  FakeInstrument instrument;
  CRegion* region = AddRoom(4, 4);
  CGridManager& grid = *region->m_pGrid;
  Draw(*region);  // the origin (2, 2) of the last layout
  doc.m_lastClick = CPrecisionPoint(2.6, 2.7);
  // Station and set-up name are complete, so measuring would be possible; the empty aims below
  // then show that selection really leaves the instrument alone.
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(0, 0, 0), "S1", 1.5));
  doc.m_strSetupStation = "S1";

  dc.calls.clear();
  // With scale 10 and the plan's zero at pixel (400, 300), y pointing up, corner (2, 2) falls on
  // (420, 280). Its mark reaches 5 pixels to every side: 415 275 425 285.
  grid.DrawForSelection(doc, dc, pens, brushes, 0.0, 0.0, 10.0, 400, 300);
  EXPECT_DOUBLE_EQ(grid.m_selectedCorner.x, 2.0);
  EXPECT_DOUBLE_EQ(grid.m_selectedCorner.y, 2.0);
  EXPECT_EQ(grid.m_tiles.GetSize(), 0);  // the tiles go after the selection drawing
  // The four corners of the tile (2, 2) - (4, 4), then the nearest again.
  EXPECT_EQ(dc.CallsStartingWith("Ellipse"),
            (std::vector<std::string>{"Ellipse 415 275 425 285", "Ellipse 415 255 425 265", "Ellipse 435 255 445 265",
                                      "Ellipse 435 275 445 285", "Ellipse 415 275 425 285"}));
  EXPECT_EQ(dc.pen, Pen{});
  EXPECT_EQ(dc.brush, Brush{});
  EXPECT_TRUE(instrument.aims.empty());
  EXPECT_EQ(instrument.measures, 0);

  // A view without pen 6 marks only the nearest corner, one without pen 2 none; the corner is
  // found all the same. A click off the grid finds none.
  for (std::size_t penCount : {3u, 2u}) {
    PenTable fewPens(pens.begin(), pens.begin() + static_cast<std::ptrdiff_t>(penCount));
    dc.calls.clear();
    // The previous call removed the tiles, so each of these calls has to lay them out again before
    // it can find a corner.
    grid.DrawForSelection(doc, dc, fewPens, brushes, 0.0, 0.0, 10.0, 400, 300);
    EXPECT_EQ(dc.CallsStartingWith("Ellipse").size(), penCount == 3 ? 1u : 0u);
  }
  EXPECT_DOUBLE_EQ(grid.m_selectedCorner.x, 2.0);
  doc.m_lastClick = CPrecisionPoint(50, 50);
  grid.DrawForSelection(doc, dc, pens, brushes, 0.0, 0.0, 10.0, 400, 300);
  // The corner found earlier must be cleared, or measuring would aim at a corner that is no longer
  // selected.
  EXPECT_TRUE(grid.m_selectedCorner.IsUnset());
  EXPECT_FALSE(grid.MeasureSelectedCorner(doc));
}

TEST_F(TileGridTest, SelectionBeforeAnyLayoutStartsAtTheGridOrigin) {
  // A drawing opened in selection mode: the grid was never laid out in this session.
  CRegion* region = AddRoom(5, 4);
  CGridManager& grid = *region->m_pGrid;
  doc.m_lastClick = CPrecisionPoint(2.6, 2.7);
  grid.DrawForSelection(doc, dc, pens, brushes, 0.0, 0.0, 10.0, 400, 300);
  // Tells the two possible origins apart: tiles laid from (0, 0) would put the nearest corner at x
  // = 2.0.
  EXPECT_DOUBLE_EQ(grid.m_selectedCorner.x, 2.5);  // tiles laid from the room's centre (2.5, 2)
  EXPECT_DOUBLE_EQ(grid.m_selectedCorner.y, 2.0);
}

TEST_F(TileGridTest, MeasuringTheCornerOfTheClickedTile) {
  // The expected corner height is measuredZ plus the station's 1.5: 0.5 gives 2.0. For -1.49995
  // the sum is 0.00005, too small a change to count, so the corner keeps height 0 and there is no
  // second aim. A cornerZ of NaN stands for "no corner selected".
  struct Case {
    const char* name;
    CPrecisionPoint click;
    const char* setupStation;
    bool measureSucceeds;
    double measuredZ;
    bool result;
    int aims;
    double cornerZ;
  } cases[] = {
      {"a new height aims again", {2.6, 2.7}, "S1", true, 0.5, true, 2, 2.0},
      {"the same height aims once", {2.6, 2.7}, "S1", true, -1.49995, true, 1, 0.0},
      {"no point measured", {2.6, 2.7}, "S1", false, 0.5, false, 1, 0.0},
      {"no set-up station", {2.6, 2.7}, "S9", true, 0.5, false, 0, 0.0},
      {"a click off the grid", {50, 50}, "S1", true, 0.5, false, 0, kNaN},
  };
  CRegion* region = AddRoom(4, 4);
  CGridManager& grid = *region->m_pGrid;
  Draw(*region);  // the origin (2, 2) of the last layout
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created afresh in each pass, so aims start empty, and the previous service is back before
    // the next case, even after the continue below.
    FakeInstrument instrument;
    instrument.measureSucceeds = c.measureSucceeds;
    instrument.measuredZ = c.measuredZ;
    doc.ClearStations();
    // Ten units due south of the corner (2, 2) and at height 1. The first aim, at height 0,
    // therefore rises -1 over 10; the second, at height 2, rises 1 over 10.
    doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(2, -8, 1), "S1", 1.5));
    doc.m_strSetupStation = c.setupStation;
    // Clicked after the last painting: the corner is the one nearest this click.
    doc.m_lastClick = c.click;

    EXPECT_EQ(grid.MeasureSelectedCorner(doc), c.result);
    ASSERT_EQ(static_cast<int>(instrument.aims.size()), c.aims);
    if (std::isnan(c.cornerZ)) {
      EXPECT_TRUE(grid.m_selectedCorner.IsUnset());
      continue;
    }
    EXPECT_DOUBLE_EQ(grid.m_selectedCorner.x, 2.0);
    EXPECT_DOUBLE_EQ(grid.m_selectedCorner.y, 2.0);
    EXPECT_DOUBLE_EQ(grid.m_selectedCorner.z, c.cornerZ);
    EXPECT_EQ(grid.m_tiles.GetSize(), 0);
    if (c.aims >= 1) {
      EXPECT_EQ(instrument.lastMode, 0);
      EXPECT_NEAR(instrument.aims[0].horizontal, 0.0, 1e-9);  // due north
      EXPECT_NEAR(instrument.aims[0].vertical, std::atan2(-1.0, 10.0) * 180 / std::numbers::pi + 90, 1e-9);
    }
    if (c.aims == 2) {
      EXPECT_NEAR(instrument.aims[1].vertical, std::atan2(1.0, 10.0) * 180 / std::numbers::pi + 90, 1e-9);
    }
  }
}

TEST_F(TileGridTest, TilesBecomeRoomsAndGoAgain) {
  CRegion* region = AddRoom(5, 4);
  CGridManager& grid = *region->m_pGrid;
  EXPECT_FALSE(grid.TilesToRooms());  // no tiles yet
  Draw(*region);
  ASSERT_TRUE(grid.TilesToRooms());
  EXPECT_EQ(grid.m_bConverted, 1);
  ASSERT_EQ(grid.m_tileRoomIds.size(), 8u);  // the full and broken tiles
  ASSERT_EQ(doc.m_rooms.GetSize(), 9);
  double firstSense = 0.0;
  // Room 0 is the grid's own, so tile rooms start at 1 and room i matches id i - 1.
  for (int i = 1; i < doc.m_rooms.GetSize(); ++i) {
    const CRoom* room = doc.m_rooms.GetAt(i);
    const CRegion* tile = room->FirstRegion();
    EXPECT_EQ(tile->m_nId, grid.m_tileRoomIds[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(tile->m_nGridRegion, 1);
    EXPECT_EQ(tile->m_nSourceRegionId, region->m_nId);
    // Compared by address: the tile room refers to the source region's own vertices, not to a
    // copy.
    EXPECT_EQ(&tile->SourceOutline(), &region->m_vertices);
    EXPECT_EQ(room->m_nLinkIndex, 0);
    EXPECT_EQ(tile->m_vertices.GetSize(), 5);
    EXPECT_FALSE(tile->m_gridLines.IsEmpty());
    for (const CWall* wall : tile->m_walls) EXPECT_EQ(wall->m_nLayerId, 6);
    const double sense = SignedArea(tile->m_vertices);
    if (i == 1) firstSense = sense;
    // A positive product means both areas have the same sign, and it also rules out a tile room
    // with no area.
    EXPECT_GT(sense * firstSense, 0.0);  // every tile room turns the same way
  }

  EXPECT_FALSE(grid.TilesToRooms());  // converting twice makes no second set
  EXPECT_EQ(doc.m_rooms.GetSize(), 9);

  // The result is a flag, not a count: it is 1 although eight rooms go.
  EXPECT_EQ(grid.RemoveTileRooms(), 1);
  EXPECT_EQ(host.deletedRooms.size(), 8u);  // through the view
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(grid.m_bConverted, 0);
  EXPECT_TRUE(grid.m_tileRoomIds.empty());
  EXPECT_TRUE(region->m_vertices.GetSize() == 5);
}

TEST_F(TileGridTest, RemovingPassesOverBadIdsAndNeedsTheConvertedFlag) {
  CRegion* region = AddRoom(4, 4);
  CRegion* other = AddRoom(1, 1);
  CGridManager& grid = *region->m_pGrid;
  // Ids alone must not delete anything; without the converted flag even a valid id is left in the
  // list.
  grid.m_tileRoomIds = {other->m_nId};
  EXPECT_EQ(grid.RemoveTileRooms(), 0);  // flag 0: nothing changes
  EXPECT_EQ(doc.m_rooms.GetSize(), 2);
  EXPECT_EQ(grid.m_tileRoomIds.size(), 1u);

  grid.m_bConverted = 1;
  // In order: an id no room has, the grid's own region, a valid room, and that room again. The
  // second mention must find nothing to delete. Do not use the pointer other after the removal.
  grid.m_tileRoomIds = {4242, region->m_nId, other->m_nId, other->m_nId};
  EXPECT_EQ(grid.RemoveTileRooms(), 1);
  ASSERT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(doc.m_rooms.GetAt(0)->FirstRegion(), region);  // its own room stays
  EXPECT_TRUE(grid.m_tileRoomIds.empty());
}

TEST_F(TileGridTest, AFailedConversionLeavesNoRooms) {
  CRegion* region = AddRoom(4, 4);
  CGridManager& grid = *region->m_pGrid;
  Draw(*region);
  host.failAtKeypadCall = 10;  // each tile room adds five vertices: fails in the third room
  // The view's exception must not reach the caller: it becomes a false result, and the rooms
  // already made are taken back.
  EXPECT_FALSE(grid.TilesToRooms());
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(grid.m_bConverted, 0);
  EXPECT_TRUE(grid.m_tileRoomIds.empty());
  EXPECT_EQ(host.deletedRooms.size(), 2u);

  host.failAtKeypadCall = 0;
  // There is no drawing in between, so this also shows that the failed attempt kept the tiles.
  // Four tile rooms and the grid's own make 5.
  EXPECT_TRUE(grid.TilesToRooms());
  EXPECT_EQ(doc.m_rooms.GetSize(), 5);
}

TEST_F(TileGridTest, RoomFromATileWithoutLayerTakesTheGridLayer) {
  CRegion* region = AddRoom(4, 4);
  // Layer -1 matches neither layer of the document. The tile's colour then comes from the first
  // layer, while the walls of the room made from it go to the grid layer 6.
  Tile tile(Outline({{0, 0}, {0, 2}, {2, 2}, {2, 0}}), -1, &doc.m_layers);
  EXPECT_EQ(tile.m_nPenCode, 1);  // the first layer's colour
  // A piece of the tile becomes a grid line of the new region, which is why exactly one is
  // expected below.
  tile.m_pieces.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(0, 2)));
  const int id = RoomFromGrid(doc, tile, *region);
  ASSERT_EQ(doc.m_rooms.GetSize(), 2);
  const CRegion* made = doc.m_rooms.GetAt(1)->FirstRegion();
  EXPECT_EQ(made->m_nId, id);
  EXPECT_NE(id, region->m_nId);
  for (const CWall* wall : made->m_walls) EXPECT_EQ(wall->m_nLayerId, 6);
  EXPECT_EQ(made->m_gridLines.GetSize(), 1);
}

TEST(TileGridHeadlessTest, RemovingWithoutAViewDeletesFromTheDocument) {
  // A bare document, without the fixture, because the fixture would attach a view host. Both
  // converting and removing have to work without one.
  CKOVDoc doc;
  auto room = std::make_unique<CRoom>(&doc);
  auto region = std::make_unique<CRegion>(room.get());
  for (const CPrecisionPoint& p : {CPrecisionPoint(0, 0), CPrecisionPoint(4, 0), CPrecisionPoint(4, 4),
                                   CPrecisionPoint(0, 4), CPrecisionPoint(0, 0)})
    region->AddVertex(p.x, p.y);
  CRegion* owner = room->m_regions.AddRegion(std::move(region));
  doc.m_rooms.Add(std::move(room));
  CGridManager& grid = *owner->m_pGrid;
  grid.m_bRotationFromSymbols = 0;

  RecordingDrawingContext dc;
  grid.UpdateTiles(doc, dc, Pens(), 0, 0, 10, 400, 300);
  ASSERT_TRUE(grid.TilesToRooms());
  EXPECT_EQ(doc.m_rooms.GetSize(), 5);
  EXPECT_EQ(grid.RemoveTileRooms(), 1);
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
}

TEST_F(TileGridTest, ImportedTileRoomsFollowTheGrid) {
  CRegion* region = AddRoom(4, 4);
  CGridManager& grid = *region->m_pGrid;
  // The rooms of a reference drawing, two of them made from this grid's tiles.
  CRoomArray reference;
  for (int id : {7, 8}) {
    auto room = std::make_unique<CRoom>(&doc);
    auto tile = std::make_unique<CRegion>(room.get());
    tile->m_nId = id;
    tile->AddVertex(0, 0);
    tile->AddVertex(1, 0);
    tile->AddVertex(1, 1);
    tile->m_nGridRegion = 1;
    room->m_regions.Add(std::move(tile));
    reference.Add(std::move(room));
  }
  // Id 99 has no room in the reference drawing and must be dropped from the list without stopping
  // the import of 8 after it.
  grid.m_tileRoomIds = {7, 99, 8};
  grid.ImportTileRooms(reference, doc.m_layers);  // not converted: nothing
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);

  grid.m_bConverted = 1;
  // The imported rooms are new ones with new ids, and the list is rewritten to match; keeping 7
  // and 8 would tie the grid to ids of the other drawing.
  grid.ImportTileRooms(reference, doc.m_layers);
  ASSERT_EQ(doc.m_rooms.GetSize(), 3);
  ASSERT_EQ(grid.m_tileRoomIds.size(), 2u);
  for (int id : grid.m_tileRoomIds) {
    const CRegion* made = nullptr;
    for (const CRoom* room : doc.m_rooms)
      if (room->FirstRegion()->m_nId == id) made = room->FirstRegion();
    ASSERT_NE(made, nullptr) << id;
    EXPECT_NE(id, 7);
    EXPECT_NE(id, 8);
    EXPECT_EQ(made->m_nTile, 1);
    EXPECT_EQ(made->m_nGridRegion, 1);
    EXPECT_EQ(made->m_nSourceRegionId, region->m_nId);
    // The source outline must be this region's, since the reference rooms were built without one
    // being set.
    EXPECT_EQ(&made->SourceOutline(), &region->m_vertices);
  }
}

}  // namespace
