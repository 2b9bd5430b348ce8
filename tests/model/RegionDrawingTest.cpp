// Drawing a region: wall pens, braces and freezes, vertex marks, placed items and labels, and
// drawing that survives bad indices and missing layers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "FakeViewHost.h"
#include "PlanBuilder.h"
#include "RecordingDrawingContext.h"
#include "ScriptedPrompts.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Symbol.h"

namespace {

// Pen i is red i, brush i green i and colour entry i blue 100 + i, so that every recorded
// selection names its index.
int IndexIn(const std::string& call, int channel) {
  int rgb[3] = {-1, -1, -1};
  const std::size_t at = call.find("rgb(");
  if (at == std::string::npos) return -1;
  std::sscanf(call.c_str() + at, "rgb(%d,%d,%d)", &rgb[0], &rgb[1], &rgb[2]);
  return rgb[channel];
}

// Each drawing call of the kind, prefixed with the pen in force: "<pen>:<call>".
std::vector<std::string> WithPens(const RecordingDrawingContext& dc, const std::string& kind) {
  // Walks the calls in the order they were made, carrying the last pen selected. The pen stays -1
  // until the first SelectPen, so a shape drawn before one shows up as "-1:...". Both comparisons
  // are prefix tests, since rfind from position 0 can match only at the start.
  std::vector<std::string> out;
  int pen = -1;
  for (const std::string& call : dc.calls) {
    if (call.rfind("SelectPen", 0) == 0) pen = IndexIn(call, 0);
    if (call.rfind(kind, 0) == 0) out.push_back(std::to_string(pen) + ":" + call);
  }
  return out;
}

// Takes the number before the first colon, so it depends on the "<pen>:" form that WithPens
// writes. A MoveTo adds no entry, which is why a side that is not drawn shortens the list.
std::vector<int> PensOfLines(const RecordingDrawingContext& dc) {
  std::vector<int> pens;
  for (const std::string& s : WithPens(dc, "LineTo")) pens.push_back(std::stoi(s.substr(0, s.find(':'))));
  return pens;
}

// The mark of radius 5 about a window point, as recorded.
std::string MarkAt(int pen, double x, double y) {
  // The casts truncate, and the half pixel goes to the first two numbers alone. About (400, 300)
  // this turns 395.5 into 395 and 305.5 into 305, then gives 405 and 295: "Ellipse 395 305 405
  // 295". The larger y comes first.
  return std::to_string(pen) + ":Ellipse " + std::to_string(static_cast<int>(x + 0.5 - 5)) + " " +
         std::to_string(static_cast<int>(y + 0.5 + 5)) + " " + std::to_string(static_cast<int>(x + 5)) + " " +
         std::to_string(static_cast<int>(y - 5));
}

// Gives each test a document with one square room, and pen, brush and colour tables whose entries
// can be told apart in the record. Tests set the region's fields directly, call Draw with a
// variation of How() and read back what the context recorded.
class RegionDrawingTest : public ::testing::Test {
 protected:
  RegionDrawingTest() : host(&doc) {
    for (int i = 0; i < 27; ++i) pens.push_back(Pen{PenStyle::solid, 1, Color{static_cast<std::uint8_t>(i), 0, 0}});
    for (int i = 0; i < 9; ++i)
      brushes.push_back(Brush{BrushStyle::solid, Color{0, static_cast<std::uint8_t>(i), 0}, 0});
    for (int i = 0; i < 16; ++i) colours[i] = Color{0, 0, static_cast<std::uint8_t>(100 + i)};
    // A layer's colour does not map to its pen by one fixed offset: colour 3 gives pen 2, but
    // colour 4 gives pen 4. Later tests also rely on ids 42, 77 and 99 having no layer.
    doc.m_layers.Add(std::make_unique<CCategory>(0, "WALLS", 3));  // green: pen 2, text entry 7
    doc.m_layers.Add(std::make_unique<CCategory>(5, "RED", 1));    // pen 0, text entry 4
    doc.m_layers.Add(std::make_unique<CCategory>(6, "CYAN", 4));   // pen 4, text entry 8

    // A 4 x 4 square: at scale 50 in an 800 x 600 window its corners lie at (400, 300),
    // (600, 300), (600, 100) and (400, 100).
    region = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::counterClockwise);
    room = region->m_pOwner;
  }

  // The baseline settings, pointing at the fixture's own tables. A plan point maps to x = 400 +
  // 50x and y = 300 - 50y, so (4, 4) lands on (600, 100). Contents are off here; tests of symbols,
  // texts and height markers must switch them on.
  RegionDrawing How() {
    RegionDrawing how;
    how.pens = &pens;
    how.brushes = &brushes;
    how.colours = &colours;
    how.doc = &doc;
    how.showContents = false;
    how.scale = 50.0;
    how.halfWidth = 400;
    how.halfHeight = 300;
    return how;
  }

  // Declared before the host, whose constructor takes its address. Members are built in this order
  // and destroyed in reverse, so the document outlives the host.
  CKOVDoc doc;
  FakeViewHost host;
  ScriptedPrompts prompts;
  PenTable pens;
  BrushTable brushes;
  ColourTable colours{};
  CRoom* room = nullptr;
  CRegion* region = nullptr;
};

TEST_F(RegionDrawingTest, WallPensFollowStateSelectionLayersAndCompleteness) {
  // In the index columns -1 means none. Completeness runs 0, 1, 2 for no, some and all attributes.
  // The room-set row also turns on highlighting with all attributes, to show that state 6 wins:
  // pen 22, where the same flags in state 0 give pen 4.
  struct Case {
    const char* name;
    int state, selected, second, picked, highlight, completeness, closed;
    std::vector<int> pens;  // sides 1 to 4
  };
  // Walls 1 to 4 lie on the layers WALLS, RED, CYAN and a layer the drawing lacks.
  const Case cases[] = {
      {"layer colours", 0, -1, -1, -1, 0, 0, 1, {2, 0, 4, 11}},
      {"room-set selection", 6, 2, -1, -1, 1, 2, 1, {22, 22, 22, 22}},
      {"state 9", 9, -1, -1, -1, 0, 0, 1, {25, 25, 25, 25}},
      {"selected side in state 1", 1, 2, -1, -1, 0, 0, 1, {2, 25, 4, 11}},
      {"state 2 dotted, second index thick", 2, -1, 3, -1, 0, 0, 1, {21, 21, 25, 21}},
      {"second index in state 7", 7, 1, 3, -1, 0, 0, 1, {2, 0, 25, 11}},
      {"selected side in state 8", 8, 1, -1, -1, 0, 0, 1, {21, 0, 4, 11}},
      {"picked region", 0, -1, -1, 0, 0, 0, 1, {25, 25, 25, 25}},
      {"complete, closed, all attributes", 0, -1, -1, -1, 1, 2, 1, {4, 4, 4, 4}},
      {"complete, closed, some attributes", 0, -1, -1, -1, 1, 1, 1, {20, 20, 20, 20}},
      {"complete, closed, no attributes", 0, -1, -1, -1, 1, 0, 1, {6, 6, 6, 6}},
      {"complete, open, all attributes", 0, -1, -1, -1, 1, 2, 0, {5, 5, 5, 5}},
      {"complete, open, some attributes", 0, -1, -1, -1, 1, 1, 0, {15, 15, 15, 15}},
      {"complete, open, no attributes", 0, -1, -1, -1, 1, 0, 0, {2, 2, 2, 2}},
  };
  // Wall i is the side from vertex i - 1 to vertex i, so index 0 belongs to the first vertex and
  // draws no line. Wall 4 gets an id with no layer behind it and falls back to pen 11.
  region->m_walls.GetAt(2)->m_nLayerId = 5;
  region->m_walls.GetAt(3)->m_nLayerId = 6;
  region->m_walls.GetAt(4)->m_nLayerId = 99;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same region serves every row, so a row has to set each of these fields or it would
    // inherit the value of the row before.
    region->m_nState = c.state;
    region->m_nSelectedItem = c.selected;
    region->m_nSecondIndex = c.second;
    room->m_nPickedRegion = c.picked;
    room->m_nAttributeCompleteness = c.completeness;
    doc.m_bHighlightCompleteRooms = c.highlight;
    region->m_nClosed = c.closed;
    RecordingDrawingContext dc;
    EXPECT_TRUE(region->Draw(dc, How()));
    EXPECT_EQ(PensOfLines(dc), c.pens);
    EXPECT_EQ(region->m_nPick, 1);
    EXPECT_EQ(region->m_nScreen1, 800);
    EXPECT_EQ(region->m_nScreen2, 600);
  }
}

TEST_F(RegionDrawingTest, SidesWhollyOutsideTheWindowOnlyMoveThePen) {
  region->m_vertices.DeleteAllElements();
  region->m_walls.DeleteAllElements();
  // The side from (-20, 4) to (-20, 0) lies wholly left of the window; -599.5 becomes -599.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 4.0}, {-20.0, 4.0}, {-20.0, 0.0}, {0.0, 0.0}}) region->AddVertex(x, y);
  RecordingDrawingContext dc;
  region->Draw(dc, How());
  // x = -20 maps to 400 - 1000 = -600, and adding 0.5 before truncation gives -599. The third side
  // is replaced by a move to its end, so that the fourth still starts from the right place.
  EXPECT_EQ(dc.CallsStartingWith("LineTo"),
            (std::vector<std::string>{"LineTo 400 100", "LineTo -599 100", "LineTo 400 300"}));
  EXPECT_EQ(dc.CallsStartingWith("MoveTo"), (std::vector<std::string>{"MoveTo 400 300", "MoveTo -599 300"}));
}

TEST_F(RegionDrawingTest, ARegionOfABeamRoomIsNotDrawnUnlessItIsATile) {
  region->m_nBeamLink = 1;
  region->m_nCurrent = 1;
  region->m_braces.Add(std::make_unique<CBrace>(0, 2, 5.0));
  RecordingDrawingContext dc;
  region->Draw(dc, How());
  EXPECT_EQ(region->m_nPick, 0);
  EXPECT_TRUE(dc.CallsStartingWith("LineTo").empty());
  EXPECT_TRUE(dc.CallsStartingWith("Ellipse").empty());

  region->m_nTile = 1;
  RecordingDrawingContext tile;
  region->Draw(tile, How());
  EXPECT_EQ(region->m_nPick, 1);
  EXPECT_EQ(tile.CallsStartingWith("LineTo").size(), 5u);  // the brace and four walls
}

TEST_F(RegionDrawingTest, BracesAndFreezesOfTheCurrentRegion) {
  region->m_nCurrent = 1;
  region->m_nState = 4;
  region->m_nSelectedItem = 1;
  // -277 in place of a second vertex puts the brace or freeze on a single vertex, drawn as a
  // rectangle about it and not as a line. Here that is vertex 1 at (600, 300); for the freeze
  // below it is vertex 2 at (600, 100).
  region->m_braces.Add(std::make_unique<CBrace>(1, -277, -2.0));  // a fixed vertex
  region->m_braces.Add(std::make_unique<CBrace>(0, 2, 5.0));      // selected in state 4
  region->m_freezes.Add(std::make_unique<CBrace>(2, -277, -2.0));
  region->m_freezes.Add(std::make_unique<CBrace>(3, 1, 0.0));  // runs 3, 4 and round to 1
  RecordingDrawingContext dc;
  region->Draw(dc, How());

  // Half-sizes 0.3 and 0.2 of the mark scale, which stops at 20: 6 and 4 pixels, not 15 and 10.
  EXPECT_EQ(WithPens(dc, "Rectangle"),
            (std::vector<std::string>{"6:Rectangle 594 306 606 294", "6:Rectangle 596 104 604 96"}));
  const std::vector<std::string> lines = WithPens(dc, "LineTo");
  // The order is the selected brace, the four walls, then the two lines of the freeze's run: 1 + 4
  // + 2.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "24:LineTo 600 100");  // the brace 0-2
  EXPECT_EQ(lines[5], "1:LineTo 400 300");   // the freeze's run: vertex 4, then vertex 1
  EXPECT_EQ(lines[6], "1:LineTo 600 300");

  // Braces are hidden while symbols are picked.
  RegionDrawing how = How();
  how.promptStep = 30;
  RecordingDrawingContext picking;
  region->Draw(picking, how);
  EXPECT_TRUE(picking.CallsStartingWith("Rectangle").empty());
  // Four lines are the walls alone, so the freeze's run is hidden along with the braces.
  EXPECT_EQ(picking.CallsStartingWith("LineTo").size(), 4u);
}

TEST_F(RegionDrawingTest, VertexMarksShowWhatCanBePickedInTheStep) {
  const std::pair<double, double> v[] = {{400, 300}, {600, 300}, {600, 100}, {400, 100}, {400, 300}};
  auto mark = [&](int pen, int i) { return MarkAt(pen, v[i].first, v[i].second); };
  auto mid = [&](int pen, int a, int b) {
    return MarkAt(pen, (v[a].first + v[b].first) / 2, (v[a].second + v[b].second) / 2);
  };
  struct Case {
    const char* name;
    int step, saved;
    bool symbolPick, midPoints;
    int state, selected, second, side;
    // Compared in drawing order, pen included. In these rows pen 0 is the ordinary mark, 10 the
    // item being edited, 5 a mid-point, and 2 the selected vertex while continuing or in state 2.
    std::vector<std::string> marks;
  };
  // The side flag changes what the selected index means. With flag 0, item 2 highlights vertex 2;
  // with flag 1 and a saved step 60, item 1 leaves vertex 1 plain and highlights the middle of the
  // side from 1 to 2. In state 2, second index 1 puts a mark on vertex 0, one before it.
  const Case cases[] = {
      {"every vertex, last first",
       0,
       0,
       false,
       false,
       0,
       -1,
       0,
       0,
       {mark(0, 4), mark(0, 3), mark(0, 2), mark(0, 1), mark(0, 0)}},
      {"the edited vertex",
       0,
       0,
       false,
       false,
       3,
       2,
       0,
       0,
       {mark(0, 4), mark(0, 3), mark(10, 2), mark(0, 1), mark(0, 0)}},
      {"continuing: first and last only", 48, 0, false, false, 3, 0, 0, 0, {mark(2, 0), mark(0, 4)}},
      {"bracing: from the vertex before the last",
       12,
       0,
       false,
       false,
       0,
       -1,
       0,
       0,
       {mark(0, 3), mark(0, 2), mark(0, 1), mark(0, 0)}},
      {"symbol pick hides the marks", 30, 0, true, false, 0, -1, 0, 0, {}},
      {"symbol pick hides them in step 60 too", 60, 0, true, true, 0, -1, 0, 0, {}},
      {"mid-points between the marks",
       60,
       0,
       false,
       true,
       0,
       -1,
       0,
       0,
       {mark(0, 4), mid(5, 3, 4), mark(0, 3), mid(5, 2, 3), mark(0, 2), mid(5, 1, 2), mark(0, 1), mid(5, 0, 1),
        mark(0, 0)}},
      {"a selected side in a saved step 60",
       0,
       60,
       false,
       false,
       3,
       1,
       0,
       1,
       {mark(0, 4), mark(0, 3), mark(0, 2), mark(0, 1), mid(10, 1, 2), mark(0, 0)}},
      {"state 2: the selected and the one before the second", 0, 0, false, false, 2, 1, 1, 0, {mark(2, 1), mark(0, 0)}},
  };
  region->m_nCurrent = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    region->m_nState = c.state;
    region->m_nSelectedItem = c.selected;
    region->m_nSecondIndex = c.second;
    region->m_nSideFlag = c.side;
    RegionDrawing how = How();
    how.promptStep = c.step;
    how.savedPromptStep = c.saved;
    how.symbolPick = c.symbolPick;
    how.showMidPoints = c.midPoints;
    RecordingDrawingContext dc;
    region->Draw(dc, how);
    EXPECT_EQ(WithPens(dc, "Ellipse"), c.marks);
  }

  // Frozen vertices carry no mark.
  region->m_nState = 0;
  region->m_nSelectedItem = -1;
  // A freeze from 0 to 2 takes the mark from the vertex between its ends, so vertex 1 loses it
  // while 0 and 2 keep theirs.
  region->m_freezes.Add(std::make_unique<CBrace>(0, 2, 0.0));
  RecordingDrawingContext frozen;
  region->Draw(frozen, How());
  EXPECT_EQ(WithPens(frozen, "Ellipse"), (std::vector<std::string>{mark(0, 4), mark(0, 3), mark(0, 2), mark(0, 0)}));
}

TEST_F(RegionDrawingTest, HeightLabelsBelowAPixelAndUnsetMarkersAreNotWritten) {
  region->m_ceilingMarkers.Add(1.0, 1.0, 2.5);
  region->m_ceilingMarkers.Add(-27777777777.0, -27777777777.0, 9.0);
  region->m_ceilingMarkers.Add(-27777777777.0, 1.0, 3.0);  // only x unset: still drawn
  region->m_floorLevelMarkers.Add(2.0, 2.0, 0.1);
  struct Case {
    double scale;
    std::vector<std::string> texts;
  };
  // The two scales lie either side of the point where the text reaches one pixel; at 6.67 the font
  // selected is 1 high. Ceiling heights are written before floor levels.
  const Case cases[] = {{6.0, {}}, {6.67, {"SCH 2.500", "SCH 3.000", "FL 0.100"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    RegionDrawing how = How();
    how.showContents = true;
    how.scale = c.scale;
    how.ceilingColour = Color{1, 2, 3};
    RecordingDrawingContext dc;
    region->Draw(dc, how);
    std::vector<std::string> written;
    for (const std::string& call : dc.CallsStartingWith("TextOutClipped")) {
      // Finds the third space, which follows the call's name and two coordinates. Searching from
      // the back would not do, since the text has a space of its own: "SCH 2.500" would shrink to
      // "2.500".
      const std::size_t third = call.find(' ', call.find(' ', call.find(' ') + 1) + 1);
      written.push_back(call.substr(third + 1));
    }
    EXPECT_EQ(written, c.texts);
    if (!c.texts.empty()) {
      EXPECT_FALSE(dc.CallsStartingWith("SelectFont Arial 1 0 100").empty());
      EXPECT_FALSE(dc.CallsStartingWith("TextColor rgb(1,2,3)").empty());
    }
  }
}

TEST_F(RegionDrawingTest, PlacedSymbolsAreLaidOutOnTheirWallAndUnknownNamesSkipped) {
  auto symbol = std::make_unique<CSymbol>();
  symbol->m_strName = "DOOR";
  symbol->m_nLayerId = 42;  // a layer the drawing lacks: pen 11
  symbol->m_dNativeLength = symbol->m_dNativeWidth = 1.0;
  symbol->m_dX2 = symbol->m_dY2 = 1.0;
  symbol->m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(1, 0)));
  doc.m_symbols.Add(std::move(symbol));
  // The unknown name goes first, so that the door drawn after it proves the item is skipped and
  // does not end the loop. Both are measured from vertex 0 along wall 1, at a distance of 1.0.
  region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("GHOST", 0, 1, 1.0, 1.0, 1.0, 0.0, 0.0, 2.0));
  CPlacedSymbol* door =
      region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 1.0, 1.0, 1.0, 0.0, 0.0, 2.0));

  RegionDrawing how = How();
  how.showContents = true;
  RecordingDrawingContext dc;
  EXPECT_TRUE(region->Draw(dc, how));
  // One metre along the bottom wall; the symbol's x axis points across the wall, to its right.
  const std::vector<std::string> drawn = WithPens(dc, "LineTo");
  ASSERT_EQ(drawn.size(), 5u);
  // The origin (1, 0) maps to (450, 300). The symbol's line runs one metre along its x axis, which
  // points down the window here, so it ends at (450, 350).
  EXPECT_EQ(drawn.back(), "11:LineTo 450 350");
  EXPECT_EQ(door->m_dOriginX, 1.0);
  EXPECT_EQ(door->m_dOriginY, 0.0);
  EXPECT_EQ(door->m_bOnScreen, 1);
}

TEST_F(RegionDrawingTest, TextColoursByMarkLayerAndPass) {
  struct Case {
    const char* name;
    int layer, marked;
    bool background;
    int entry;
  };
  const Case cases[] = {
      {"layer colour", 5, 0, false, 4},
      {"missing layer", 77, 0, false, 0},
      {"marked", 5, 1, false, 3},
      {"erase pass", 5, 0, true, 15},
  };
  CTextMessage* text = region->m_texts.Add(std::make_unique<CTextMessage>(1.0, 3.0, "Hall\r\nStore", 0.2));
  CTextMessage* label = region->m_roomLabels.Add(std::make_unique<CTextMessage>(0.0, 0.0, "Kitchen", 0.2));
  label->m_second = CPrecisionPoint(2.0, 2.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text->m_nLayerId = label->m_nLayerId = c.layer;
    text->m_bMarked = label->m_bMarked = c.marked;
    RegionDrawing how = How();
    how.showContents = true;
    how.textsInBackground = c.background;
    RecordingDrawingContext dc;
    region->Draw(dc, how);
    const std::string colour = "TextColor rgb(0,0," + std::to_string(100 + c.entry) + ")";
    EXPECT_EQ(dc.CallsStartingWith(colour).size(), 2u);
    // The colour is set once per item, but there are three lines of text: "Hall", "Store" and
    // "Kitchen". The space after TextOut keeps TextOutClipped from matching.
    EXPECT_EQ(dc.CallsStartingWith("TextOut ").size(), 3u);
  }
  // The free text's screen position lies below its last line; the label is anchored at the
  // top-left corner of what was written, centred on its second point (500, 200).
  EXPECT_EQ(text->m_nScreenX, 450);
  EXPECT_GT(text->m_nScreenY, 150);
  EXPECT_LT(label->m_nScreenX, 500);
  EXPECT_LT(label->m_nScreenY, 200);
  // Undoes the window mapping, with y turned over, to get plan coordinates from the pixel corner.
  // Draw thus writes to the label itself, replacing the anchor (0, 0) it was made with.
  EXPECT_DOUBLE_EQ(label->m_anchor.x, (label->m_nScreenX - 400) / 50.0);
  EXPECT_DOUBLE_EQ(label->m_anchor.y, (300 - label->m_nScreenY) / 50.0);
}

TEST_F(RegionDrawingTest, ItemsWithVerticesOutsideTheRegionAreSkipped) {
  region->m_nCurrent = 1;
  region->m_nState = 2;
  region->m_nSelectedItem = 30;
  region->m_nSecondIndex = 31;
  region->m_braces.Add(std::make_unique<CBrace>(0, 17, 5.0));
  region->m_braces.Add(std::make_unique<CBrace>(17, -277, -2.0));
  region->m_freezes.Add(std::make_unique<CBrace>(1, 99, 0.0));
  region->m_freezes.Add(std::make_unique<CBrace>(40, -277, 0.0));
  // A symbol named DOOR is added to the document below, so the name can be found and the vertex
  // numbers are what rule the item out.
  region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 40, 41, 1.0, 1.0, 1.0, 0.0, 0.0, 2.0));
  auto stair = std::make_unique<CStair>();
  stair->m_nWall = 50;
  region->m_stairs.Add(std::move(stair));
  region->m_walls.DeleteAt(4);  // fewer walls than sides: the last side has no layer
  auto symbol = std::make_unique<CSymbol>();
  symbol->m_strName = "DOOR";
  doc.m_symbols.Add(std::move(symbol));

  RegionDrawing how = How();
  how.showContents = true;
  RecordingDrawingContext dc;
  EXPECT_NO_THROW(region->Draw(dc, how));
  // Four walls in the pen of state 2, including the side without a record. No entry is 25, since
  // second index 31 matches no side.
  EXPECT_EQ(PensOfLines(dc), (std::vector<int>{21, 21, 21, 21}));  // walls only
  EXPECT_TRUE(dc.CallsStartingWith("Rectangle").empty());
  EXPECT_TRUE(dc.CallsStartingWith("Ellipse").empty());
  EXPECT_TRUE(prompts.shown.empty());

  // Marks in a step that consults the freezes: the unreadable one freezes nothing and raises
  // no message while painting.
  region->m_nState = 0;
  RecordingDrawingContext marks;
  EXPECT_NO_THROW(region->Draw(marks, How()));
  EXPECT_EQ(marks.CallsStartingWith("Ellipse").size(), 5u);
  EXPECT_EQ(PensOfLines(marks).back(), 11);  // the side without a wall record
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(RegionDrawingTest, AGridRegionClipsToItsWholeSourceOutline) {
  CRegion source(room);
  // Runs to 300 inclusive, which makes 301 points on a circle of radius 1 about (2, 2), the last
  // repeating the first up to rounding.
  for (int i = 0; i <= 300; ++i) source.AddVertex(2.0 + std::cos(i * 2 * kPi / 300), 2.0 + std::sin(i * 2 * kPi / 300));
  region->FollowSourceOutline(source);
  region->m_nGridRegion = 1;
  RegionDrawing how = How();
  how.showContents = true;
  RecordingDrawingContext dc;
  region->Draw(dc, how);
  const std::vector<std::string> clips = dc.CallsStartingWith("Clip");
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(std::count(clips[0].begin(), clips[0].end(), ','), 300);  // one "x,y" per point but the last
  // The clip ends with the beams, before the symbols and labels.
  const auto clip = std::find(dc.calls.begin(), dc.calls.end(), clips[0]);
  EXPECT_NE(std::find(clip, dc.calls.end(), "ClearClip"), dc.calls.end());
}

TEST_F(RegionDrawingTest, DrawingPutsBackWhatTheDeviceContextHad) {
  RecordingDrawingContext dc;
  // The fixture's tables hold none of these values, so an object that Draw left selected would
  // compare as different.
  const Pen pen{PenStyle::dash, 2, Color{9, 9, 9}};
  const Brush brush{BrushStyle::hatched, Color{8, 8, 8}, 1};
  const Font font{"Courier", 12, 6, 400, 0};
  dc.SelectPen(pen);
  dc.SelectBrush(brush);
  dc.SelectFont(font);
  region->m_nCurrent = 1;
  region->m_ceilingMarkers.Add(1.0, 1.0, 2.5);
  region->m_texts.Add(std::make_unique<CTextMessage>(1.0, 3.0, "Hall", 0.2));
  RegionDrawing how = How();
  how.showContents = true;
  region->Draw(dc, how);
  EXPECT_EQ(dc.pen, pen);
  EXPECT_EQ(dc.brush, brush);
  EXPECT_EQ(dc.font, font);
  EXPECT_EQ(dc.background, BackgroundMode::opaque);

  // Without a document, and for a region without vertices, drawing is safe all the same.
  CRegion empty;
  empty.m_pDocument = nullptr;
  how.doc = nullptr;
  RecordingDrawingContext bare;
  EXPECT_TRUE(empty.Draw(bare, how));
  EXPECT_TRUE(bare.CallsStartingWith("LineTo").empty());
  EXPECT_TRUE(region->Draw(bare, how));
  // The same context served the empty region first, so exactly four entries also shows that it
  // added no lines.
  EXPECT_EQ(PensOfLines(bare), (std::vector<int>{11, 11, 11, 11}));  // no layers to look in
}

}  // namespace
