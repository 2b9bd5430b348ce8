// Placed symbols, cameras and stairs in the DXF file: where they land, how they turn, the photo
// link, and the regions the export must refuse or the objects it must leave out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DxfLines.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "exchange/DxfExport.h"
#include "exchange/DxfPieces.h"
#include "exchange/DxfSymbols.h"
#include "exchange/DxfWriter.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Stair.h"
#include "model/Symbol.h"

namespace {

// The whole text has to be consumed by strtod for it to count. Leading blanks are skipped, so a
// group code such as "  0" passes as a number too. Empty text must be turned away first, because
// strtod would stop at its start, which is also its end, and the final test would succeed.
bool IsNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// Line for line; numbers agree to the last written decimal (a computed 0 may carry its sign).
void ExpectLines(const Lines& actual, const Lines& expected) {
  // A size mismatch leaves this helper before the loop can index past the shorter list. It does
  // not end the calling test.
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
  for (std::size_t i = 0; i < actual.size(); ++i) {
    double a = 0.0, e = 0.0;
    // Only an actual line with a decimal point is compared by value. Codes and integers such as "
    // 0" or "        1" must match character for character, so their padding is checked as well.
    // With the tolerance of 1.5e-6, 1.000001 still passes for 1.000000 and 1.000002 does not. The
    // photo link holds a point but is no number, so it is compared as text.
    if (IsNumber(actual[i], a) && IsNumber(expected[i], e) && actual[i].find('.') != std::string::npos)
      EXPECT_NEAR(a, e, 1.5e-6) << "line " << i;
    else
      EXPECT_EQ(actual[i], expected[i]) << "line " << i;
  }
}

// std::to_string gives six decimals, the same form DxfNumber writes. There is no group 6, so these
// lines are expected without a line type, and both ends lie at height 0.
Lines LineOnStairs(double x1, double y1, double x2, double y2) {
  return {"  0", "LINE",     "  8", "STAIRS",           " 10", std::to_string(x1), " 20", std::to_string(y1),
          " 30", "0.000000", " 11", std::to_string(x2), " 21", std::to_string(y2), " 31", "0.000000"};
}

// A room whose first wall runs from (0, 0) to (4, 0), with the given winding value.
CRegion* WallAlongX(CKOVDoc& doc, int winding) {
  // The outline repeats its first point to close, and the room lies on the negative y side of the
  // wall. The winding is set after AddRoom, so it is the caller's value whatever the order of the
  // points suggests. The id 7 comes back in the camera's photo link.
  CRegion* region = AddRoom(doc, {{0, 0}, {4, 0}, {4, -3}, {0, -3}, {0, 0}});
  region->m_nOrientation = winding;
  region->m_nId = 7;
  return region;
}

void AddLibrarySymbol(CKOVDoc& doc, const std::string& name, int layerId, double width, double length) {
  auto symbol = std::make_unique<CSymbol>();
  symbol->m_strName = name;
  symbol->m_nLayerId = layerId;
  symbol->m_dNativeWidth = width;
  symbol->m_dNativeLength = length;
  doc.m_symbols.Add(std::move(symbol));
}

std::unique_ptr<CStair> Stair(int referenceVertex, int direction, int rotate, int flip, int treads) {
  auto stair = std::make_unique<CStair>();
  stair->m_nReferenceVertex = referenceVertex;
  stair->m_nWall = 1;
  stair->m_dPlacement = 1.0;
  stair->m_dLength = 2.0;
  stair->m_dWidth = 1.0;
  stair->m_nTreads = treads;
  stair->m_nDirection = direction;
  stair->m_bRotate = rotate;
  stair->m_bFlipText = flip;
  return stair;
}

// Stairs go into the writer ahead of symbols, and the expected lists depend on that order. Both
// writers must report success here, even when they leave everything out, so a region with an
// unknown winding cannot go through this helper.
Lines Pieces(const CKOVDoc& doc, const CRegion& region, const DxfExportSettings& settings = {}) {
  DxfWriter out;
  EXPECT_TRUE(WriteStairs(out, doc, settings, region));
  EXPECT_TRUE(WritePlacedSymbols(out, doc, settings, region));
  return SplitLines(out.Text());
}

class DxfPlacedObjects : public ::testing::Test {
 protected:
  // The standard layers are removed so that id 3 can only mean "inner doors", which the file then
  // shows as INNER_DOORS.
  void SetUp() override {
    doc.OnNewDocument();
    doc.m_layers.DeleteAllElements();
    doc.m_layers.Add(std::make_unique<CCategory>(3, "inner doors", 2));
    AddLibrarySymbol(doc, "DOOR", 3, 0.9, 0.1);
  }
  CKOVDoc doc;
};

TEST_F(DxfPlacedObjects, APlacedSymbolIsInsertedOnItsWallFromEitherEnd) {
  struct Case {
    int referenceVertex;
    double width, length;
    const char* x;
    const char* sx;
    const char* sy;
  };
  // A placement of 1.0 lands at x = 0 + 1 from the start and x = 4 - 1 = 3 from the end. The
  // scales are placed size over native size: 1.8 / 0.9 = 2 and 0.1 / 0.1 = 1, then 0.45 / 0.9 =
  // 0.5 and 0.2 / 0.1 = 2.
  const Case cases[] = {
      {0, 1.8, 0.1, "1.000000", "2.000000", "1.000000"},    // measured from the wall's start
      {1, -0.45, 0.2, "3.000000", "0.500000", "2.000000"},  // from its end; a negative size still scales up
  };
  for (const Case& c : cases) {
    // Each pass adds another region to the same document, but Pieces writes just the region it is
    // given, so the earlier symbol does not show up.
    CKOVDoc& d = doc;
    CRegion* region = WallAlongX(d, 0);
    // The stored name "door" finds the library's "DOOR", and the library's spelling is what the
    // insert carries. The offset 0.2 becomes y = -0.2 because winding 0 puts it on the negative
    // side of this wall.
    region->m_placedSymbols.Add(
        std::make_unique<CPlacedSymbol>("door", c.referenceVertex, 1, 1.0, c.length, c.width, 0.2, 0.0, 2.1));
    ExpectLines(Pieces(d, *region), {"  0", "INSERT", "  8", "INNER_DOORS", "  2", "DOOR", " 10", c.x, " 20",
                                     "-0.200000", " 30", "0", " 41", c.sx, " 42", c.sy, " 50", "-90.000000"});
  }
}

TEST_F(DxfPlacedObjects, WindingOneTurnsTheSymbolTheOtherWay) {
  CRegion* region = WallAlongX(doc, 1);
  region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 1.0, 0.1, 0.9, 0.2, 0.0, 2.1));
  const Lines lines = Pieces(doc, *region);
  // The first six lines are the entity, layer and block name pairs, which do not depend on the
  // winding. What changes against winding 0 is the sign of the offset, now y = +0.2, and the turn,
  // now -270 instead of -90 degrees.
  ExpectLines(Lines(lines.begin() + 6, lines.end()), {" 10", "1.000000", " 20", "0.200000", " 30", "0", " 41",
                                                      "1.000000", " 42", "1.000000", " 50", "-270.000000"});
}

TEST_F(DxfPlacedObjects, ACameraLinksToItsPhotoBesideTheDrawing) {
  AddLibrarySymbol(doc, "CAM", 3, 0.5, 0.5);
  doc.SetPathName("/plans/House.kov");
  CRegion* region = WallAlongX(doc, 0);
  auto camera = std::make_unique<CCamera>();
  camera->m_strName = "CAM";
  camera->m_nWall = 1;
  // The wall is 4 long, so 2.0 is its middle and x = 2 is expected whichever end the placement is
  // measured from.
  camera->m_dPlacement = 2.0;
  camera->m_dWidth = 0.5;
  camera->m_dLength = 0.5;
  // The angle is in radians and its sign is turned over in the file: -pi/2 becomes a rotation of
  // 90 degrees.
  camera->m_dViewAngle = -3.141592653589793 / 2.0;  // looking north
  camera->m_strPhotoPath = "2";
  region->m_cameras.Add(std::move(camera));
  // The folder comes from the drawing's name without its extension, and the file name joins the
  // region's id and the camera's photo path: "7" and "2" give 7_2.jpg. The link is expected twice
  // in the extended data, and the 1002 braces opened around it must all be closed again.
  const std::string link = ".\\House_Images\\7_2.jpg";
  ExpectLines(Pieces(doc, *region), {"  0",      "INSERT",    "  8",      "INNER_DOORS", "  2",  "CAM",    " 10",
                                     "2.000000", " 20",       "0.000000", " 30",         "0",    " 41",    "1.000000",
                                     " 42",      "1.000000",  " 50",      "90.000000",   "1001", "PE_URL", "1000",
                                     link,       "1002",      "{",        "1000",        link,   "1002",   "{",
                                     "1071",     "        1", "1002",     "}",           "1002", "}"});
}

TEST_F(DxfPlacedObjects, ThePhotoFolderIsNamedInTheDrawingsOwnText) {
  // The drawing's path is the file system's (UTF-8); the link in the file is 8-bit text.
  const struct {
    std::string path;
    // The last literal is split after \xFC because a hex escape swallows every hex digit that
    // follows it, and the "c" of "che" is one.
    std::string folder;
  } cases[] = {
      {"/plans/House.kov", "House_Images"},
      {"/Pläne/Küche.kov",
       "K\xFC"
       "che_Images"},
  };
  for (const auto& c : cases) {
    doc.SetPathName(c.path);
    EXPECT_EQ(DxfImagesFolderName(doc), c.folder) << c.path;
  }
}

TEST_F(DxfPlacedObjects, DimensionTextsOnlyWithTheExportFlagAndOnTheInsertLayer) {
  // The symbol's own switches are all on, so the export flag alone decides between the two passes.
  CSymbol& door = *doc.m_symbols.GetAt(0);
  door.m_bUseSettings = 1;
  door.m_bSymbolText = 1;
  door.m_strSymbolText = "D1";
  CRegion* region = WallAlongX(doc, 0);
  region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 1.0, 0.1, 0.9, 0.2, 0.0, 2.1));
  for (int flag : {0, 1}) {
    DxfExportSettings settings;
    settings.useSymbolDxfSettings = flag;
    const Lines lines = Pieces(doc, *region, settings);
    const auto text = std::find(lines.begin(), lines.end(), "TEXT");
    if (flag == 0) {
      EXPECT_EQ(text, lines.end());
    } else {
      ASSERT_NE(text, lines.end());
      // The iterator stands on the value "TEXT"; one step on is the code "  8" and two steps on
      // its layer.
      EXPECT_EQ(*(text + 2), "INNER_DOORS");
      EXPECT_NE(std::find(text, lines.end(), "D1"), lines.end());
    }
  }
}

TEST_F(DxfPlacedObjects, AnUnknownSymbolOrAnIndexOutsideTheRegionIsLeftOut) {
  // Each object has exactly one thing wrong: a name the library lacks, a vertex below 0, wall 0,
  // wall 99, and for the stair vertex 99. Leaving them out is no failure, as Pieces still expects
  // both writers to return true.
  CRegion* region = WallAlongX(doc, 0);
  region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("WINDOW", 0, 1, 1.0, 0.1, 0.9, 0.2, 0.0, 2.1));
  region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", -1, 1, 1.0, 0.1, 0.9, 0.2, 0.0, 2.1));
  region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 0, 1.0, 0.1, 0.9, 0.2, 0.0, 2.1));
  region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 99, 1.0, 0.1, 0.9, 0.2, 0.0, 2.1));
  auto stair = Stair(0, 0, 1, 0, 2);
  stair->m_nReferenceVertex = 99;
  region->m_stairs.Add(std::move(stair));
  EXPECT_TRUE(Pieces(doc, *region).empty());
}

TEST_F(DxfPlacedObjects, AnUpStairAlongTheWallHasTreadsMarkerTextAndOutline) {
  CRegion* region = WallAlongX(doc, 0);
  // The flight is 2 long with 2 treads, so its single inner edge lies at u = 1, which is y = -1.
  // The marker's tip at u = 0.07 points into the flight while its base stays 0.05 outside. The
  // text sits 0.3 before the foot at mid-width, (1 + 0.5, 0.3), and the turn of -90 is written as
  // 270.
  region->m_stairs.Add(Stair(0, 0, 1, 0, 2));
  // Flight along local u, turned by -90 degrees about (1, 0): local (u, v) lies at (1 + v, -u).
  const Lines expected = Concat({
      LineOnStairs(1, -1, 2, -1),  // the one inner tread edge
      LineOnStairs(1.55, 0.05, 1.5, -0.07),
      LineOnStairs(1.5, -0.07, 1.45, 0.05),
      LineOnStairs(1.45, 0.05, 1.55, 0.05),
      {"  0", "TEXT", "  8", "STAIRS",     " 10", "1.500000", " 20", "0.300000", " 30", "0.0", " 40", "0.150000",
       "  1", "UP",   " 50", "270.000000", " 11", "1.500000", " 21", "0.300000", " 72", "1",   " 73", "2"},
      LineOnStairs(1, 0, 1, -2),
      LineOnStairs(1, -2, 2, -2),
      LineOnStairs(2, -2, 2, 0),
      LineOnStairs(2, 0, 1, 0),
  });
  ExpectLines(Pieces(doc, *region), expected);
}

TEST_F(DxfPlacedObjects, StairDirectionTextAndEnds) {
  struct Case {
    int referenceVertex, direction, rotate, flip, treads;
    const char* text;  // null: no marker, no text
    double textX, textY;
    // Inner tread edges number one less than the treads, the marker adds 3 lines and the outline
    // 4. Twelve treads without a marker give 11 + 4, and one tread with a marker gives 0 + 3 + 4.
    int lineCount;
  };
  // The wall runs along +x from (0, 0); local (u, v) lies at (x0 + v, -u).
  const Case cases[] = {
      {0, 2, 1, 0, 12, nullptr, 0, 0, 11 + 4},    // None: treads and outline only
      {0, 1, 1, 1, 1, "DOWN", 1.5, -2.5, 3 + 4},  // flipped: beyond the far end
      {0, 0, 0, 0, 1, "UP", 0.7, -0.5, 3 + 4},    // along v: (h, -d) lies at (x0 - d, -h)
      {1, 1, 1, 0, 1, "DOWN", 3.5, 0.5, 3 + 4},   // from the wall's end: x0 = 3, same turn
  };
  // UP stands 0.3 and DOWN 0.5 outside the flight. Flipped DOWN is therefore at u = 2 + 0.5, y =
  // -2.5, and from the wall's end it is at u = -0.5, y = 0.5. With rotate 0 the flight runs along
  // v, so UP moves to x = 1 - 0.3 = 0.7.
  for (const Case& c : cases) {
    CKOVDoc& d = doc;
    CRegion* region = WallAlongX(d, 0);
    region->m_stairs.Add(Stair(c.referenceVertex, c.direction, c.rotate, c.flip, c.treads));
    const Lines lines = Pieces(d, *region);
    const auto count = [&](const std::string& kind) { return std::count(lines.begin(), lines.end(), kind); };
    SCOPED_TRACE(c.text ? c.text : "none");
    EXPECT_EQ(count("LINE"), c.lineCount);
    if (c.text == nullptr) {
      EXPECT_EQ(count("TEXT"), 0);
      continue;
    }
    const auto text = std::find(lines.begin(), lines.end(), "TEXT");
    ASSERT_NE(text, lines.end());
    // This guards the reads below: the x value is 4 lines after "TEXT", the y value 6 and the
    // string 12.
    ASSERT_GT(lines.end() - text, 12);
    ExpectLines({*(text + 4), *(text + 6), *(text + 12)}, {std::to_string(c.textX), std::to_string(c.textY), c.text});
  }
}

TEST_F(DxfPlacedObjects, ARegionOfUnknownWindingStopsTheExportWithoutAFile) {
  for (const bool stairs : {true, false}) {
    // WriteDxf takes the whole document, so a region left over from the first pass would stop the
    // second one by itself. With a new document the stair and the symbol each have to cause the
    // refusal alone.
    CKOVDoc d;
    d.OnNewDocument();
    AddLibrarySymbol(d, "DOOR", 0, 0.9, 0.1);
    CRegion* region = WallAlongX(d, 5);
    if (stairs)
      region->m_stairs.Add(Stair(0, 0, 1, 0, 2));
    else
      region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 1.0, 0.1, 0.9, 0.2, 0.0, 2.1));
    TempFolder folder;
    const std::string path = folder.Path("plan.dxf");
    ScriptedPrompts prompts;
    // The message has to be scripted before the export runs, since it appears during the call.
    prompts.Expect(kSystemFailedMessage);
    EXPECT_FALSE(WriteDxf(d, DxfExportSettings{}, path));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
