// The DXF file as a whole and the rooms in it, compared line for line with hand-written lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DxfLines.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "exchange/DxfExport.h"
#include "exchange/DxfPieces.h"
#include "exchange/DxfRooms.h"
#include "exchange/DxfTables.h"
#include "exchange/DxfWriter.h"
#include "model/AttributeData.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/core/FileIO.h"
#include "platform/core/Text.h"

namespace {

// The strings are compared as they stand, padding included, so "9" and "  9" are different codes
// here although a DXF reader takes them for the same.
const Lines kHeader = {"  0", "SECTION", "  2", "HEADER",   "9",   "$ACADVER", "1",   "AC1009", "  9", "$LUPREC",
                       " 70", "     3",  "  9", "$LTSCALE", " 40", "     0.2", "  0", "ENDSEC"};

// This runs up to and including the fixed WALLS layer; the tests append the drawing's own layers
// and then kTablesEnd. The 70 group of the LAYER table stays "5" however many layers follow, as
// the tests with one and with two layers show.
const Lines kTablesToLayers = {
    "  0", "SECTION",   "  2", "TABLES",                  //
    "  0", "TABLE",     "  2", "LTYPE",      " 70", "2",  //
    "  0", "LTYPE",     "  2", "CONTINUOUS", " 70", "64",     "  3", "Solid Line",
    " 72", "65",        " 73", "0",          " 40", "0.0",  //
    "  0", "LTYPE",     "  2", "DASHED2",    " 70", "64",     "  3", "Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _",
    " 72", "65",        " 73", "2",          " 40", "0.375",  " 49", "0.25",
    " 49", "-0.125",                                           //
    "  0", "ENDTAB",                                           //
    "  0", "TABLE",     "  2", "APPID",      " 70", "     9",  //
    "  0", "APPID",     "  2", "PE_URL",     " 70", "     0",  //
    "  0", "ENDTAB",                                           //
    "  0", "TABLE",     "  2", "LAYER",      " 70", "5",       //
    "  0", "LAYER",     "  2", "WALLS",      " 70", "64",     " 62", "5",
    "  6", "CONTINUOUS"};

const Lines kTablesEnd = {"  0", "ENDTAB", "  0", "ENDSEC"};

Lines Layer(const std::string& name, const std::string& colour) {
  return {"  0", "LAYER", "  2", name, " 70", "64", " 62", colour, "  6", "CONTINUOUS"};
}

// Group 66 announces the vertices that follow, up to a SEQEND. The zero point is a placeholder,
// written "0.0" and not with six decimals as real coordinates are.
Lines PolylineHeader(const std::string& layer) {
  return {"  0", "POLYLINE", "  8", layer, " 70", "0", " 66", "1", " 10", "0.0", " 20", "0.0", " 30", "0.0"};
}

Lines Vertex(const std::string& layer, const std::string& x, const std::string& y) {
  return {"  0", "VERTEX", "  8", layer, " 10", x, " 20", y, " 30", "0.000000"};
}

// The position is written twice, as 10/20 and as the alignment point 11/21, because DXF places a
// text by the second one as soon as 72 or 73 is not zero. The last two parameters are those
// groups: 72 across (0 left, 1 centre) and 73 upright (2 middle, 3 top).
Lines Text(const std::string& layer, const std::string& x, const std::string& y, const std::string& height,
           const std::string& text, const std::string& rotation, const std::string& h, const std::string& v) {
  return {"  0", "TEXT", "  8", layer,    " 10", x, " 20", y, " 30", "0.0", " 40", height,
          "  1", text,   " 50", rotation, " 11", x, " 21", y, " 72", h,     " 73", v};
}

const Lines kSeqend = {"  0", "SEQEND"};
const Lines kEndBlock = {"  0", "ENDBLK"};
// The codes between and inside the entities are four wide here, not three. Tests use that to tell
// inserts from blocks: Values with "  2" finds table and block names, with "   2" the section name
// ENTITIES and the insert names.
const Lines kToEntities = {"   0", "ENDSEC", "   0", "SECTION", "   2", "ENTITIES"};
const Lines kEnd = {"   0", "ENDSEC", "   0", "EOF"};
const Lines kBlocksOpening = {"  0", "SECTION", "  2", "BLOCKS"};

// What the block pieces write for the drawing; the layouts below place it.
Lines SymbolBlocks(const CKOVDoc& doc, const DxfExportSettings& settings) {
  // These lines come from the writer itself, so the layout tests prove where the blocks stand and
  // not what they hold; the tests of the symbol blocks compare their content with hand-written
  // lines.
  DxfWriter w;
  WriteSymbolBlocks(w, doc, settings);
  return SplitLines(w.Text());
}

DxfExportSettings Settings(int roomAsBlock, const std::string& blockName = "House") {
  DxfExportSettings settings;
  settings.roomAsBlock = roomAsBlock;
  settings.roomBlockName = blockName;
  // Attribute blocks stay out of the layouts compared here. A test that wants them has to set this
  // back to 1.
  settings.exportAttributes = 0;
  return settings;
}

TEST(DxfHeaderAndTables, TwoLayersOneLowerCase) {
  CKOVDoc doc;
  doc.m_layers.Add(std::make_unique<CCategory>(0, "walls", 256));
  doc.m_layers.Add(std::make_unique<CCategory>(1, "Wall Finishes", 0));

  for (int walls3D : {0, 1}) {
    DxfExportSettings settings = Settings(1);
    settings.walls3D = walls3D;
    DxfWriter w;
    WriteDxfHeader(w);
    WriteDxfTables(w, doc, settings);
    // The extra layer belongs after the fixed WALLS layer and before the drawing's layers. A
    // drawing layer called "walls" is still written, so WALLS then stands in the table twice.
    const Lines walls3DLayer = walls3D ? Layer("3DWALLS", "3") : Lines{};
    EXPECT_EQ(SplitLines(w.Text()), kHeader + kTablesToLayers + walls3DLayer + Layer("WALLS", "256") +
                                        Layer("WALL_FINISHES", "0") + kTablesEnd)
        << "3D walls " << walls3D;
  }
  // Writing leaves the drawing's names alone; the command renames them for good.
  EXPECT_EQ(doc.m_layers.GetAt(1)->m_strName, "Wall Finishes");
  // The command changes blanks and leaves the case alone, giving "Wall_Finishes"; the capitals of
  // WALL_FINISHES are made during the export.
  ReplaceBlanksInLayerNames(doc);
  EXPECT_EQ(doc.m_layers.GetAt(1)->m_strName, "Wall_Finishes");
}

TEST(DxfLayerNames, EntitiesUseTheTableSpelling) {
  CCategoryArray layers;
  // With no layer to fall back to, the name is "0", the layer every DXF drawing has.
  EXPECT_EQ(DxfLayerName(layers, 3), "0");  // a drawing without layers
  layers.Add(std::make_unique<CCategory>(4, "Inner walls", 1));
  layers.Add(std::make_unique<CCategory>(7, "doors", 2));
  EXPECT_EQ(DxfLayerName(layers, 7), "DOORS");
  EXPECT_EQ(DxfLayerName(layers, 99), "INNER_WALLS");  // an unknown id falls back to the first layer
}

// A square room, walls 1 and 2 on layer A and walls 3 and 4 on layer B.
struct SplitWallsPlan {
  // The region pointer refers to an object owned by doc, so it is valid as long as the plan lives.
  CKOVDoc doc;
  CRegion* region;
  SplitWallsPlan() {
    doc.m_layers.Add(std::make_unique<CCategory>(1, "a", 1));
    doc.m_layers.Add(std::make_unique<CCategory>(2, "B", 2));
    region = AddRoom(doc, {{0, 0}, {0, 3}, {4, 3}, {4, 0}, {0, 0}});
    // Entry i is the wall that ends at vertex i. Entries 1 and 2 are the two walls on layer 1,
    // entries 3 and 4 the two on layer 2, and entry 0 has no wall before it; the fifth vertex
    // repeats the first to close the room.
    const int layers[] = {1, 1, 1, 2, 2};
    for (int i = 0; i < 5; ++i) region->m_walls.GetAt(i)->m_nLayerId = layers[i];
  }
};

// A polyline has one layer, so the outline is split where the layer changes. The vertex (4, 3)
// ends the first part and starts the second; without the repetition the wall from there to (4, 0)
// would be missing.
const Lines kSplitWalls = PolylineHeader("A") + Vertex("A", "0.000000", "0.000000") +
                          Vertex("A", "0.000000", "3.000000") + Vertex("A", "4.000000", "3.000000") + kSeqend +
                          PolylineHeader("B") + Vertex("B", "4.000000", "3.000000") +
                          Vertex("B", "4.000000", "0.000000") + Vertex("B", "0.000000", "0.000000") + kSeqend;

TEST(DxfRooms, OneRoomsWallsInBothLayouts) {
  SplitWallsPlan plan;
  const Lines start = kHeader + kTablesToLayers + Layer("A", "1") + Layer("B", "2") + kTablesEnd + kBlocksOpening;

  // As a block, the walls stand in the BLOCKS section in drawing coordinates, so the insert goes
  // to the origin. The block's name is the given name plus the room's index, and the insert uses
  // it as its layer too.
  const DxfExportSettings asBlock = Settings(1);
  const Lines block = {"  0", "BLOCK", "  8",      "0",   "  2",      "House0", " 70",
                       "64",  " 10",   "0.000000", " 20", "0.000000", " 30",    "0.000000"};
  const Lines insert = {"   0", "INSERT",   "   8", "House0",   "   2", "House0",
                        " 10",  "0.000000", " 20",  "0.000000", " 30",  "0.000000"};
  EXPECT_EQ(SplitLines(DxfText(plan.doc, asBlock)),
            start + SymbolBlocks(plan.doc, asBlock) + block + kSplitWalls + kEndBlock + kToEntities + insert + kEnd);

  // Without room blocks the same wall lines move unchanged to the ENTITIES section; the BLOCKS
  // section remains, for the symbols.
  const DxfExportSettings inline_ = Settings(0);
  EXPECT_EQ(SplitLines(DxfText(plan.doc, inline_)),
            start + SymbolBlocks(plan.doc, inline_) + kToEntities + kSplitWalls + kEnd);
}

TEST(DxfRooms, SkippedAndSpecialRooms) {
  CKOVDoc doc;
  doc.m_layers.Add(std::make_unique<CCategory>(0, "W", 1));
  // This room takes index 0, so the next ones are R1 and R2 although nothing is written for it.
  AddRectangularRoom(doc, 0, 0, 1, 1, Turn::clockwise, "XREF");
  CRegion* beam = AddRectangularRoom(doc, 0, 0, 1, 1, Turn::clockwise);
  // A region with a beam link gets a block but no insert.
  beam->m_nBeamLink = 1;
  beam->m_floorLevelMarkers.Add(0.5, 0.5, 0.5);
  // Despite its name this floor is not skipped: the room has its block, its walls, its area of
  // 1.00 and its insert, R2.
  AddRectangularRoom(doc, 2, 2, 3, 3, Turn::clockwise, "INSERTED_XREF");
  AddEmptyRoom(doc);                  // a room without a region
  AddRegion(*AddEmptyRoom(doc), {});  // a room whose region has no vertex

  DxfExportSettings settings = Settings(1, "R");
  settings.roomAreas = 1;
  const Lines lines = SplitLines(DxfText(doc, settings));
  // The reference room is never written; the beam room's block holds its marker but no walls and
  // no area, and nothing inserts it; rooms without vertices are left out whole.
  EXPECT_EQ(Values(lines, "  2"), (Lines{"HEADER", "TABLES", "LTYPE", "CONTINUOUS", "DASHED2", "APPID", "PE_URL",
                                         "LAYER", "WALLS", "W", "BLOCKS", "FLOOR_MARKER", "STATION", "R1", "R2"}));
  EXPECT_EQ(Values(lines, "   2"), (Lines{"ENTITIES", "R2"}));
  EXPECT_EQ(Values(lines, "  1"), (Lines{"FL  0.50", "Area: 1.00"}));
  int polylines = 0, blocks = 0, ends = 0;
  for (const std::string& line : lines) {
    polylines += line == "POLYLINE";
    blocks += line == "BLOCK";
    ends += line == "ENDBLK";
  }
  // The one polyline is the outline of R2, as the beam room draws no walls.
  EXPECT_EQ(polylines, 1);
  // An ENDBLK must close every BLOCK, also where a room is left out halfway through the checks.
  EXPECT_EQ(blocks, ends);
}

TEST(DxfRooms, MultiLineTextsAndLabels) {
  CKOVDoc doc;
  doc.m_layers.Add(std::make_unique<CCategory>(0, "Walls", 1));
  doc.m_layers.Add(std::make_unique<CCategory>(5, "Site notes", 2));
  CRegion* region = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise);
  // The text mixes the three line ends "\r\n", "\n" and "\r", and each starts a new line. Blanks
  // around a line are cut, and a caret at the end of a line gets a blank after it, while the one
  // inside "x^y" stays as it is.
  auto text = std::make_unique<CTextMessage>(2, 10, "First\r\n  Second \nThird^\rx^y", 0.3);
  text->m_nLayerId = 5;
  region->m_texts.Add(std::move(text));
  auto label = std::make_unique<CTextMessage>(9, 9, "Kitchen", 0.2);
  // The label is placed by this second point and not by the (9, 9) it was made with.
  label->m_second = CPrecisionPoint(2, 1.5);
  region->m_roomLabels.Add(std::move(label));

  DxfWriter w;
  WriteDxfRegionTexts(w, doc, *region);
  const std::string layer = "SITE_NOTES";
  // Each line is a TEXT of its own, 0.4 below the one before at height 0.3: 10, 9.6, 9.2 and 8.8.
  // Message lines are set from their top left corner, the label is centred on its point.
  EXPECT_EQ(SplitLines(w.Text()),
            Text(layer, "2.000000", "10.000000", "0.300000", "First", "0.000000", "0", "3") +
                Text(layer, "2.000000", "9.600000", "0.300000", "Second", "0.000000", "0", "3") +
                Text(layer, "2.000000", "9.200000", "0.300000", "Third^ ", "0.000000", "0", "3") +
                Text(layer, "2.000000", "8.800000", "0.300000", "x^y", "0.000000", "0", "3") +
                Text("WALLS", "2.000000", "1.500000", "0.200000", "Kitchen", "0.000000", "1", "2"));
}

TEST(DxfRooms, HeightMarkerTexts) {
  // When reduction is on and there is a floor marker, the ceiling text adds the floor level and
  // changes its prefix from SCH to SCL: 2.4 + 0.15 = 2.55. The floor number is padded to five
  // characters, which gives "FL  0.50" two blanks and "FL -1.50" one.
  const struct {
    int reduce;
    std::vector<double> ceilings, falseCeilings, floors;
    Lines texts;
  } cases[] = {
      {0, {2.4}, {2.1}, {0.5}, {"SCH 2.40", "FCH 2.10", "FL  0.50"}},
      {1, {2.4}, {}, {0.1, 0.15}, {"SCL 2.55", "FL  0.10", "FL  0.15"}},  // the last floor level counts
      {1, {2.4}, {2.1}, {}, {"SCH 2.40", "FCH 2.10"}},                    // nothing to reduce to
      {0, {12.345}, {}, {-1.5}, {"SCH 12.35", "FL -1.50"}},
  };
  for (const auto& c : cases) {
    CKOVDoc doc;
    doc.m_bReduceCeilingToFloor = c.reduce;
    CRegion* region = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise);
    // The third argument is the height that the text shows; x and y just place the marker.
    for (double z : c.ceilings) region->m_ceilingMarkers.Add(1, 1, z);
    for (double z : c.falseCeilings) region->m_falseCeilingMarkers.Add(1, 2, z);
    for (double z : c.floors) region->m_floorLevelMarkers.Add(1, 3, z);
    DxfExportSettings settings;
    // A quarter is exact in a float, so it prints as 0.250000 with no rounding error.
    settings.ceilingTextSize = 0.25f;
    DxfWriter w;
    WriteDxfHeightMarkers(w, doc, settings, *region);
    const Lines lines = SplitLines(w.Text());
    EXPECT_EQ(Values(lines, "  1"), c.texts);
    const Lines layers = Values(lines, "  8");
    if (!c.ceilings.empty()) {
      // Ceiling texts are written before the others, so the first layer and the first text height
      // belong to one of them.
      EXPECT_EQ(layers.front(), "CEILING_HEIGHTS");
      EXPECT_EQ(Values(lines, " 40").front(), "0.250000");
    }
  }
}

TEST(DxfRooms, BraceRotations) {
  // Texts must not stand on their heads, so a direction from 90 up to but not including 270
  // degrees is turned by 180. Straight up, 90, becomes 270; (-1, 1) at 135 becomes 315; (-1, -1)
  // at 225 becomes 45. Swapping the two ends therefore gives the same rotation.
  const struct {
    double dx, dy, rotation;
  } cases[] = {
      {0, 0, 0},  // coincident ends: level, never "nan"
      {0, 3, 270}, {0, -3, 270}, {3, 0, 0}, {-3, 0, 0}, {1, 1, 45}, {-1, -1, 45}, {1, -1, 315}, {-1, 1, 315},
  };
  for (const auto& c : cases) EXPECT_NEAR(DxfBraceRotation(c.dx, c.dy), c.rotation, 1e-9) << c.dx << ", " << c.dy;
}

TEST(DxfRooms, Braces) {
  CKOVDoc doc;
  CRegion* region = AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  // The room has the vertices 0 (0, 0), 1 (0, 3), 2 (4, 3), 3 (4, 0) and 4 (0, 0) again. A brace
  // from 0 to 4 thus has no length, and still has to give a valid rotation.
  region->m_braces.Add(std::make_unique<CBrace>(0, 4, 0.0));   // vertex 4 repeats vertex 0
  // A negative length means that the distance between the vertices is measured: 4 across and 3 up
  // give 5.00, at 36.87 degrees.
  region->m_braces.Add(std::make_unique<CBrace>(0, 2, -1.0));  // the present distance
  region->m_braces.Add(std::make_unique<CBrace>(0, 1, 3.0));   // vertical
  region->m_braces.Add(std::make_unique<CBrace>(-1, 2, 3.0));  // unset
  region->m_braces.Add(std::make_unique<CBrace>(1, 9, 3.0));   // a vertex the region lacks

  DxfWriter w;
  WriteDxfBraces(w, *region);
  const Lines lines = SplitLines(w.Text());
  // Three braces are written; the last two are dropped because -1 and 9 lie outside the vertex
  // indices 0 to 4.
  EXPECT_EQ(Values(lines, "  1"), (Lines{"0.00", "5.00", "3.00"}));
  EXPECT_EQ(Values(lines, " 50"), (Lines{"0.000000", "36.869898", "270.000000"}));
  const Lines vertical = {"  0", "LINE",     "  8", "CROSS_BRACE", " 10", "0.000000", " 20", "0.000000",
                          " 30", "0.000000", " 11", "0.000000",    " 21", "3.000000", " 31", "0.000000"};
  // A brace is a LINE of 16 elements and a TEXT of 24, so the last 40 are the whole of the last
  // brace written. Its text stands halfway along, at (0, 1.5).
  const Lines tail(lines.end() - 40, lines.end());
  EXPECT_EQ(tail, vertical + Text("CROSS_BRACE", "0.000000", "1.500000", "0.150000", "3.00", "270.000000", "1", "3"));
}

TEST(DxfRooms, TileRoomOutlineAndTileGrid) {
  CKOVDoc doc;
  doc.m_layers.Add(std::make_unique<CCategory>(0, "Walls", 1));
  doc.m_layers.Add(std::make_unique<CCategory>(3, "GRID", 2));
  CRegion* tileRoom = AddRectangularRoom(doc, 0, 0, 1, 1, Turn::clockwise, "", 0);
  // This flag makes the wall pass write the region's grid lines, as single LINEs that keep their
  // z, after a polyline without any vertex.
  tileRoom->m_nGridRegion = 1;
  tileRoom->m_gridLines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0, 0), CPrecisionPoint(0, 1, 0.5)));

  const Lines outline = {"  0", "LINE",     "  8", "GRID",     " 10", "0.000000", " 20", "0.000000",
                         " 30", "0.000000", " 11", "0.000000", " 21", "1.000000", " 31", "0.500000"};
  DxfWriter walls;
  WriteDxfWalls(walls, doc, *tileRoom);
  EXPECT_EQ(SplitLines(walls.Text()), PolylineHeader("WALLS") + kSeqend + outline);

  CRegion* region = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise);
  region->m_pGrid = std::make_unique<CGridManager>(region);
  auto tile = std::make_unique<Tile>();
  tile->m_pieces.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0, 0), CPrecisionPoint(0, 1, 0.5)));
  region->m_pGrid->m_tiles.Add(std::move(tile));
  // The tile pieces are written only while the grid is shown; hidden, the pass gives no output at
  // all, not even an empty entity.
  for (int shown : {0, 1}) {
    region->m_pGrid->m_bShow = shown;
    DxfWriter grid;
    WriteDxfGrid(grid, doc, *region);
    EXPECT_EQ(SplitLines(grid.Text()), shown ? outline : Lines{}) << "lines shown " << shown;
  }
}

TEST(DxfRooms, WallFaces) {
  CKOVDoc doc;
  // Two vertices make one wall and so one face; nothing closes the outline.
  CRegion* region = AddRoom(doc, {{0, 0}, {2, 0}});
  region->m_floorLevelMarkers.Add(5, 5, 0.1);
  // The ceiling height counts from the floor, so the face reaches from 0.1 up to 0.1 + 2.5 = 2.6.
  // Its corners run along the bottom edge and then back along the top, since the other order would
  // give a twisted face.
  region->m_ceilingMarkers.Add(5, 5, 2.5);
  DxfExportSettings settings;
  settings.walls3D = 1;
  DxfWriter w;
  WriteDxf3DWalls(w, settings, *region);
  EXPECT_EQ(SplitLines(w.Text()),
            (Lines{"  0", "3DFACE",   "  8", "3DWALLS",  " 10", "0.000000", " 20", "0.000000", " 30", "0.100000",
                   " 11", "2.000000", " 21", "0.000000", " 31", "0.100000", " 12", "2.000000", " 22", "0.000000",
                   " 32", "2.600000", " 13", "0.000000", " 23", "0.000000", " 33", "2.600000"}));
}

TEST(DxfExport, ShortWholeFile) {
  CKOVDoc doc;
  doc.m_layers.Add(std::make_unique<CCategory>(0, "Inner Walls", 3));
  // The closed triangle has the area 4 x 3 / 2 = 6.00. Its text stands at (2, 1.5), the middle of
  // the 4 x 3 extent, and not at the centre of gravity, which would be (2.67, 1).
  AddRoom(doc, {{0, 0}, {4, 0}, {4, 3}, {0, 0}}, "", 0);
  // The path's z of 9 does not reach the file, where the vertices are written with z zero.
  doc.m_rooms.GetAt(0)->m_path.Add(1, 1, 9);
  doc.m_rooms.GetAt(0)->m_path.Add(2, 1, 9);
  // The insert is flat too: the 3.5 appears as the text "3.500", 0.45 below the station, under its
  // name at 0.2 below. The last value, 1.6, is not exported.
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(1, 2, 3.5), "S1", 1.6));
  DxfExportSettings settings = Settings(1, "R");
  settings.roomAreas = 1;

  // The order is part of the format tested here: in a room block path, area and walls, and among
  // the entities the stations before the room inserts.
  const Lines expected =
      kHeader + kTablesToLayers + Layer("INNER_WALLS", "3") + kTablesEnd + kBlocksOpening +
      SymbolBlocks(doc, settings) + Lines{"  0", "BLOCK", "  8",      "0",   "  2",      "R0",  " 70",
                                          "64",  " 10",   "0.000000", " 20", "0.000000", " 30", "0.000000"} +
      Lines{"  0", "POLYLINE", "  8", "PATHS", " 66", "1",        " 10", "0.0",
            " 20", "0.0",      " 30", "0.0",   " 40", "0.000000", " 41", "0.000000"} +
      Vertex("PATHS", "1.000000", "1.000000") + Vertex("PATHS", "2.000000", "1.000000") + kSeqend +
      Text("ROOM_AREAS", "2.000000", "1.500000", "0.150000", "Area: 6.00", "0.000000", "1", "2") +
      PolylineHeader("INNER_WALLS") + Vertex("INNER_WALLS", "0.000000", "0.000000") +
      Vertex("INNER_WALLS", "4.000000", "0.000000") + Vertex("INNER_WALLS", "4.000000", "3.000000") +
      Vertex("INNER_WALLS", "0.000000", "0.000000") + kSeqend + kEndBlock + kToEntities +
      Lines{"   0", "INSERT",   "   8", "STATIONS", "   2", "STATION",
            " 10",  "1.000000", " 20",  "2.000000", " 30",  "0.000000"} +
      Text("STATIONS", "1.000000", "1.800000", "0.150000", "S1", "0.000000", "1", "2") +
      Text("STATIONS", "1.000000", "1.550000", "0.150000", "3.500", "0.000000", "1", "2") +
      Lines{"   0", "INSERT", "   8", "R0", "   2", "R0", " 10", "0.000000", " 20", "0.000000", " 30", "0.000000"} +
      kEnd;
  const std::string text = DxfText(doc, settings);
  EXPECT_EQ(SplitLines(text), expected);

  TempFolder folder;
  const std::string path = folder.Path("plan.dxf");
  // With an older file in place, the test also shows that an export replaces it whole and leaves
  // nothing of it behind.
  WriteFileAtomically(path, "an older export");
  ASSERT_TRUE(WriteDxf(doc, settings, path));
  EXPECT_EQ(ReadWholeFile(path), text);
}

TEST(DxfExport, UnwritableFolderIsReportedAndLeavesNoFile) {
  CKOVDoc doc;
  AddRectangularRoom(doc, 0, 0, 1, 1, Turn::clockwise);
  TempFolder folder;
  const std::string path = folder.Path("missing/plan.dxf");
  ScriptedPrompts prompts;
  // The message is set up before the call that shows it, with the full path in quotes.
  prompts.Expect("Error Exporting File:\n\n\"" + path + "\"");
  EXPECT_FALSE(WriteDxf(doc, Settings(1), path));
  EXPECT_FALSE(FileExists(path));
}

// The names after "  2" of the BLOCKs and INSERTs of an export.
struct BlockUse {
  std::vector<std::string> defined, inserted;
};

BlockUse BlocksOf(const std::string& text) {
  const Lines lines = SplitLines(text);
  BlockUse use;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    // BLOCK codes are three wide and INSERT codes four, so the code is trimmed before it is
    // compared.
    if (Trim(lines[i]) != "0" || (lines[i + 1] != "BLOCK" && lines[i + 1] != "INSERT")) continue;
    // An entity without a name is kept under this text, so it fails the comparisons instead of
    // vanishing from the lists.
    std::string name = "(none)";
    // The search covers the three groups after the entity. That is just enough for an insert with
    // attributes, where the layer and the 66 group come before the name.
    for (std::size_t k = i + 2; k + 1 < lines.size() && k < i + 8; k += 2)
      if (Trim(lines[k]) == "2") {
        name = lines[k + 1];
        break;
      }
    (lines[i + 1] == "BLOCK" ? use.defined : use.inserted).push_back(name);
  }
  return use;
}

TEST(DxfExport, EveryBlockHasANameOfItsOwnAndEveryInsertFindsIt) {
  // A name already taken gets "_2" added, and case makes no difference: "door" meets the symbol's
  // DOOR and becomes "door_2". "station0" meets nothing, as its number sets it apart from STATION.
  // Attribute blocks are named before room blocks, so it is the room blocks R0 and R1 that give
  // way.
  const struct {
    const char* what;
    int single;
    std::string prefix;
    int digits;
    std::string roomBlockName;
    std::vector<std::string> blocks;  // after the two markers and the symbol "DOOR"
  } cases[] = {
      {"numbered attribute blocks", 0, "RM", 3, "House", {"RM000", "RM001", "House0", "House1"}},
      {"one attribute block under the empty prefix", 1, "", 5, "House", {"ROOM_ATTRIBUTES", "House0", "House1"}},
      {"room blocks named like the attribute blocks", 0, "R", 1, "R", {"R0", "R1", "R0_2", "R1_2"}},
      {"names that differ only in case", 1, "door", 5, "station", {"door_2", "station0", "station1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CKOVDoc doc;
    auto door = std::make_unique<CSymbol>();
    door->m_strName = "door";
    doc.m_symbols.Add(std::move(door));
    // Two rooms side by side, from x 0 to 4 and from 5 to 9, give the indices 0 and 1.
    for (double x0 : {0.0, 5.0}) {
      CRoom* room = AddRectangularRoom(doc, x0, 0, x0 + 4, 4, Turn::clockwise)->m_pOwner;
      auto table = std::make_unique<CRoomTable>();
      auto field = std::make_unique<CRoomDataField>();
      field->m_strName = "Name";
      field->m_strValue = "Kitchen";
      table->m_fields.Add(std::move(field));
      room->m_tables.Add(std::move(table));
    }
    doc.m_bSingleBlockReference = c.single;
    doc.m_strBlockPrefix = c.prefix;
    doc.m_nAttributeDigits = c.digits;
    DxfExportSettings settings = Settings(1, c.roomBlockName);
    // Settings() switches the attributes off, and without them there would be no second set of
    // names to clash.
    settings.exportAttributes = 1;
    const BlockUse use = BlocksOf(DxfText(doc, settings));
    std::vector<std::string> expected = {"FLOOR_MARKER", "STATION", "DOOR"};
    expected.insert(expected.end(), c.blocks.begin(), c.blocks.end());
    EXPECT_EQ(use.defined, expected);
    for (const std::string& name : use.inserted)
      EXPECT_NE(std::find(use.defined.begin(), use.defined.end(), name), use.defined.end()) << name;
    // The count keeps the loop above from passing on an empty list: two rooms with two inserts
    // each make four.
    EXPECT_EQ(use.inserted.size(), 4u);  // each room: its block and its attribute block
  }
}

}  // namespace
