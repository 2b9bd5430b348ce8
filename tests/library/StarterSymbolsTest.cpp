// The starter library: drawn sound, written as .SML files, and copied into a new user's empty
// symbol folder without ever touching a folder that holds symbols of the user's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "library/StarterSymbols.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Symbol.h"
#include "platform/core/FileIO.h"

namespace {

// Kept in alphabetical order, because it is compared with a sorted list, with the order in which a
// document loads its symbols and, with .SML added, with the folder's file names. A new starter
// symbol has to be inserted at its place.
const std::vector<std::string> kStarterNames = {"BASIN", "DOOR",     "DOUBLEDOOR",  "GRIDL",         "GRIDO", "GRIDP",
                                                "GRIDW", "RADIATOR", "SLIDINGDOOR", "SLIDINGWINDOW", "WC",    "WINDOW"};

// Keeps the stored order, so a comparison of the result also checks the order in which the symbols
// were loaded.
std::vector<std::string> Names(const CSymbolArray& symbols) {
  std::vector<std::string> names;
  for (const CSymbol* s : symbols) names.push_back(s->m_strName);
  return names;
}

// A point on the edge counts as inside; the slack absorbs rounding in the sines and cosines of arc
// ends.
bool Inside(const CSymbol& s, double x, double y) {
  constexpr double kSlack = 1e-9;
  return x >= s.m_dX1 - kSlack && x <= s.m_dX2 + kSlack && y >= s.m_dY1 - kSlack && y <= s.m_dY2 + kSlack;
}

TEST(StarterSymbols, EachIsDrawnInsideItsOwnSizeAndReadsBackFromItsFile) {
  const std::vector<std::unique_ptr<CSymbol>> symbols = MakeStarterSymbols();
  std::vector<std::string> names;
  for (const auto& symbol : symbols) {
    const CSymbol& s = *symbol;
    SCOPED_TRACE(s.m_strName);
    names.push_back(s.m_strName);
    EXPECT_TRUE(IsSafeSymbolFileName(s.m_strName));
    EXPECT_GT(s.m_dNativeLength, 0.0);
    EXPECT_GT(s.m_dNativeWidth, 0.0);
    // The width runs along x and the length along y, so the drawn box has to match the native size
    // on both axes.
    EXPECT_DOUBLE_EQ(s.m_dX2 - s.m_dX1, s.m_dNativeWidth);
    EXPECT_DOUBLE_EQ(s.m_dY2 - s.m_dY1, s.m_dNativeLength);
    EXPECT_TRUE(Inside(s, s.m_referencePoint.x, s.m_referencePoint.y));
    // One kind of shape is enough, but a symbol with none would pass the loops below without a
    // single check.
    EXPECT_GT(s.m_lines.GetSize() + s.m_arcs.GetSize() + s.m_circles.GetSize(), 0);
    for (const CLine* line : s.m_lines) {
      EXPECT_TRUE(Inside(s, line->m_start.x, line->m_start.y));
      EXPECT_TRUE(Inside(s, line->m_end.x, line->m_end.y));
    }
    for (const CCircle* circle : s.m_circles) {
      const CPrecisionPoint& c = *circle->m_points.GetAt(0);
      // Two opposite corners of the square around the circle are enough: if both are inside, so is
      // the whole circle.
      EXPECT_TRUE(Inside(s, c.x - circle->m_dRadius, c.y - circle->m_dRadius));
      EXPECT_TRUE(Inside(s, c.x + circle->m_dRadius, c.y + circle->m_dRadius));
    }
    for (const CArc* arc : s.m_arcs) {
      const CPrecisionPoint& c = *arc->m_points.GetAt(0);
      // The second point is no position: x and y hold the two end angles in radians and z the
      // radius. Only the arc's ends are checked, not the curve between them.
      const CPrecisionPoint& angles = *arc->m_points.GetAt(1);
      EXPECT_TRUE(Inside(s, c.x + angles.z * std::cos(angles.x), c.y + angles.z * std::sin(angles.x)));
      EXPECT_TRUE(Inside(s, c.x + angles.z * std::cos(angles.y), c.y + angles.z * std::sin(angles.y)));
    }
    CSymbol reread;
    const std::string bytes = SymbolFileBytes(*symbol);
    ReadSymbolFileBytes(bytes, reread);
    // Comparing the bytes of a second writing covers whatever the file stores, without a check for
    // each field.
    EXPECT_EQ(SymbolFileBytes(reread), bytes);
    EXPECT_EQ(reread.m_strName, s.m_strName);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, kStarterNames);
}

TEST(StarterSymbols, TheGridMarkersMarkTheirCentre) {
  for (const auto& symbol : MakeStarterSymbols()) {
    const CSymbol& s = *symbol;
    // With start position 0, rfind matches only at the beginning of the name: GRIDL gives 0, DOOR
    // gives npos and is skipped.
    if (s.m_strName.rfind("GRID", 0) != 0) continue;
    SCOPED_TRACE(s.m_strName);
    EXPECT_DOUBLE_EQ(s.m_referencePoint.x, (s.m_dX1 + s.m_dX2) / 2.0);
    EXPECT_DOUBLE_EQ(s.m_referencePoint.y, (s.m_dY1 + s.m_dY2) / 2.0);
    EXPECT_EQ(s.m_bQuick, 0);
  }
}

// The wall runs 10 along the x axis and each symbol is placed at 3. One with a native length of 1
// is laid out 2 long and has to cover x from 3 to 5.
TEST(StarterSymbols, PlacedOnAWallTheyCoverItFromThePlacementOnForTheirLength) {
  CPrecisionPointArray wall;
  wall.Add(0, 0);
  wall.Add(10, 0);
  for (const auto& symbol : MakeStarterSymbols()) {
    CSymbol& s = *symbol;
    if (s.m_strName.rfind("GRID", 0) == 0) continue;
    SCOPED_TRACE(s.m_strName);
    // Twice the default length; the width follows it.
    const double length = 2.0 * s.m_dNativeLength;
    const double width = s.WidthForLength(length).value_or(0.0);
    CPlacedSymbol placed(s.m_strName, 0, 1, 3.0, length, width, 0.0, 0.0, 2.0);
    placed.Layout(s, wall, 0, 0.0, 0.0, 10.0, 100, 50);
    EXPECT_NEAR(placed.m_worldReference[0], 3.0, 1e-9);
    EXPECT_NEAR(placed.m_worldReference[1], 0.0, 1e-9);
    // The limits start far outside the wall, so the first corner replaces all four, and the order
    // of the corners does not matter.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& corner : placed.m_worldCorners) {
      minX = std::min(minX, corner[0]);
      maxX = std::max(maxX, corner[0]);
      minY = std::min(minY, corner[1]);
      maxY = std::max(maxY, corner[1]);
    }
    EXPECT_NEAR(minX, 3.0, 1e-9);
    EXPECT_NEAR(maxX, 3.0 + length, 1e-9);
    // On one side of the wall, as deep as the width.
    EXPECT_NEAR(maxY - minY, width, 1e-9);
    // Either side will do: y from 0 to the width passes, as does y from minus the width to 0. A
    // symbol straddling the wall fails.
    EXPECT_TRUE(std::fabs(maxY) < 1e-9 || std::fabs(minY) < 1e-9);
  }
}

// A user's folder and the shipped files, as a new drawing finds them.
class StarterFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStarterSymbols(temp.Path("shipped"));
    // The first folder searched holds none; the second does.
    SetStarterSymbolFolders({temp.Path("not-installed"), temp.Path("shipped")});
    doc.LoadSymbols(0);
    folder = doc.m_strSymbolFolder;
  }
  // The list of starter folders is set outside the document and would outlast this test, so it is
  // emptied before another test can search these temporary paths.
  void TearDown() override { SetStarterSymbolFolders({}); }

  std::vector<std::string> FilesInFolder() const { return FileNamesIn(folder); }

  TempFolder temp;
  CKOVDoc doc;
  // Ends with a separator, since the tests append file names to it directly.
  std::string folder;
};

TEST_F(StarterFolderTest, ANewDrawingWithAnEmptyOrMissingFolderLoadsTheStarterSymbols) {
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing folder" : "empty folder");
    // The first pass leaves the folder full of starter files, so each pass has to clear it. The
    // document is reused too, so its symbols must be replaced, not added to.
    std::filesystem::remove_all(folder);
    if (!missing) std::filesystem::create_directories(folder);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(Names(doc.m_symbols), kStarterNames);
    // The paths show that the symbols were loaded from the user's copies and not from the shipped
    // folder.
    for (const CSymbol* s : doc.m_symbols) EXPECT_EQ(s->m_strFilePath, folder + s->m_strName + ".SML");
    std::vector<std::string> files;
    for (const std::string& name : kStarterNames) files.push_back(name + ".SML");
    EXPECT_EQ(FilesInFolder(), files);
  }
}

// One file is enough to hold back the whole set, whether its name is unknown to the starter
// library or matches a starter symbol in another case.
TEST_F(StarterFolderTest, AFolderWithSymbolsOfTheUsersOwnGetsNoStarterFile) {
  const struct {
    const char* file;
    std::string name;
  } cases[] = {{"MYDOOR.SML", "MYDOOR"}, {"door.sml", "DOOR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    CSymbol own;
    own.m_strName = c.name;
    // With its own layer name and no shapes, this symbol differs from a starter DOOR, so
    // overwriting it would show in the bytes.
    own.m_strLayerName = "MINE";
    const std::string bytes = SymbolFileBytes(own);
    WriteFileAtomically(folder + c.file, bytes);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(Names(doc.m_symbols), std::vector<std::string>{c.name});
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{c.file});
    EXPECT_EQ(ReadWholeFile(folder + c.file), bytes);
  }
}

TEST_F(StarterFolderTest, AUsersOtherFilesStayAsTheyAre) {
  // A file that is no symbol does not stop the copy, and is neither replaced nor loaded.
  WriteFileAtomically(folder + "DOOR.txt", "notes");
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(Names(doc.m_symbols), kStarterNames);
  EXPECT_EQ(ReadWholeFile(folder + "DOOR.txt"), "notes");
}

TEST_F(StarterFolderTest, TheStarterDoorTakesTheWidthOfItsLength) {
  // The door's swing stays a quarter circle as the width follows the length.
  ASSERT_TRUE(doc.OnNewDocument());
  const int door = doc.m_symbols.FindByName("DOOR");
  // Stops the test before a negative index could reach GetAt.
  ASSERT_GE(door, 0);
  const CSymbol& s = *doc.m_symbols.GetAt(door);
  ASSERT_TRUE(s.WidthForLength(1.0).has_value());
  // A quarter circle reaches one radius along both axes, so width and length have to be equal.
  EXPECT_DOUBLE_EQ(*s.WidthForLength(1.0), 1.0);
}

}  // namespace
