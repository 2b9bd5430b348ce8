/*
 * Checks placed symbols from record bytes to mouse picking. Door() and kDoorRecord describe the
 * same door, once as an object and once as bytes, so the record, comparison and copy tests share
 * one set of values. The later tests follow the drawing path: measuring a point against a wall,
 * laying out screen corners, setting the on-screen flag, then searching the list for the symbol
 * under a point. That order matters, because the search reads the corners and the flag that the
 * earlier steps leave in each symbol.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "RecordBytes.h"
#include "model/Geometry.h"
#include "model/PlacedSymbol.h"
#include "model/Symbol.h"
#include "platform/core/Archive.h"

namespace {

// The numeric arguments all differ, so two swapped fields show up in a comparison. The floor level
// is set separately because the constructor leaves it empty.
CPlacedSymbol Door() {
  CPlacedSymbol door("D", 1, 2, 1.5, 0.5, 0.25, 2.0, 0.0, 3.0);
  door.m_strFloorLevel = "ROOM";
  return door;
}

// The record order differs from the constructor order: placement and wall come first and the name
// fifth. Numbers are little-endian, so 1.5 (3FF8000000000000 in hex) starts with its zero bytes
// and ends in F8 3F. A string is preceded by its length in one byte, as in 04 for ROOM. Highlight,
// on-screen flag and selected grip have no bytes here.
constexpr const char* kDoorRecord =
    "00 00 00 00 00 00 F8 3F "  // placement 1.5
    "02 00 00 00 "              // wall
    "00 00 00 00 00 00 E0 3F "  // length 0.5
    "01 00 00 00 "              // reference vertex
    "01 44 "                    // name "D"
    "00 00 00 00 00 00 D0 3F "  // width 0.25
    "00 00 00 00 00 00 00 40 "  // offset 2
    "00 00 00 00 00 00 00 00 "  // base height 0
    "00 00 00 00 00 00 08 40 "  // top height 3
    "04 52 4F 4F 4D";           // floor level "ROOM"

TEST(PlacedSymbolTest, ConstructorsLeaveFlagsClearAndNoGripSelected) {
  const CPlacedSymbol empty;
  EXPECT_EQ(empty.m_strName, "");
  EXPECT_EQ(empty.m_nWall, 0);
  EXPECT_EQ(empty.m_bHighlight, 0);
  EXPECT_EQ(empty.m_bOnScreen, 0);
  // No selection is -1, not 0, in both constructors and again after a load.
  EXPECT_EQ(empty.m_nSelectedGrip, -1);

  const CPlacedSymbol door = CPlacedSymbol("D", 1, 2, 1.5, 0.5, 0.25, 2.0, 0.1, 3.0);
  EXPECT_EQ(door.m_strFloorLevel, "");
  EXPECT_EQ(door.m_nReferenceVertex, 1);
  EXPECT_EQ(door.m_nWall, 2);
  EXPECT_DOUBLE_EQ(door.m_dPlacement, 1.5);
  EXPECT_DOUBLE_EQ(door.m_dLength, 0.5);
  EXPECT_DOUBLE_EQ(door.m_dWidth, 0.25);
  EXPECT_DOUBLE_EQ(door.m_dOffset, 2.0);
  EXPECT_DOUBLE_EQ(door.m_dBaseHeight, 0.1);
  EXPECT_DOUBLE_EQ(door.m_dTopHeight, 3.0);
  EXPECT_EQ(door.m_nSelectedGrip, -1);

  const CCamera camera;
  EXPECT_EQ(camera.m_strName, "");
  EXPECT_DOUBLE_EQ(camera.m_dViewAngle, 0.0);
  EXPECT_EQ(camera.m_strPhotoPath, "");
  EXPECT_DOUBLE_EQ(camera.m_position.x, 0.0);
}

TEST(PlacedSymbolTest, RecordBytes) {
  CPlacedSymbol door = Door();
  // The comparison is on text, so the constant needs upper-case pairs with one space between them
  // and none at the end.
  EXPECT_EQ(ToHex(StoreRecord(door)), kDoorRecord);
}

TEST(PlacedSymbolTest, CameraRecordIsSymbolRecordThenViewAngleAndPhotoPath) {
  CCamera camera;
  // Copying a plain symbol into a camera fills just the shared fields; the camera's own fields are
  // set afterwards.
  camera.Copy(Door());
  camera.m_dViewAngle = 1.0;
  camera.m_strPhotoPath = "p";
  camera.m_position = CPrecisionPoint(5, 5);  // not stored
  // The first appended piece begins with a space because kDoorRecord ends without one. The camera
  // part follows the whole symbol record, so its start moves whenever a symbol field is added.
  EXPECT_EQ(ToHex(StoreRecord(camera)), std::string(kDoorRecord) +
                                            " 00 00 00 00 00 00 F0 3F"  // view angle 1
                                            " 01 70");                  // photo path "p"
}

TEST(PlacedSymbolTest, LoadRestoresStoredFieldsAndResetsGrip) {
  CPlacedSymbol source = Door();
  // The flags are raised in the source so that the zeros found after loading prove they did not
  // travel in the record.
  source.m_bHighlight = 1;
  source.m_bOnScreen = 1;
  const std::string bytes = StoreRecord(source);

  Archive ar(bytes);
  CPlacedSymbol loaded;
  // A stale grip is planted before loading, since a new object already holds -1 and would not show
  // the reset.
  loaded.m_nSelectedGrip = 3;
  loaded.Serialize(ar);
  // Nothing may be left over: a spare byte would mean that storing and loading disagree about the
  // record's length.
  EXPECT_EQ(ar.Remaining(), 0u);
  EXPECT_EQ(loaded.m_strName, "D");
  EXPECT_EQ(loaded.m_strFloorLevel, "ROOM");
  EXPECT_EQ(loaded.m_nReferenceVertex, 1);
  EXPECT_EQ(loaded.m_nWall, 2);
  EXPECT_DOUBLE_EQ(loaded.m_dPlacement, 1.5);
  EXPECT_DOUBLE_EQ(loaded.m_dLength, 0.5);
  EXPECT_DOUBLE_EQ(loaded.m_dWidth, 0.25);
  EXPECT_DOUBLE_EQ(loaded.m_dOffset, 2.0);
  EXPECT_DOUBLE_EQ(loaded.m_dBaseHeight, 0.0);
  EXPECT_DOUBLE_EQ(loaded.m_dTopHeight, 3.0);
  EXPECT_EQ(loaded.m_nSelectedGrip, -1);
  EXPECT_EQ(loaded.m_bHighlight, 0);
  EXPECT_EQ(loaded.m_bOnScreen, 0);
}

// The camera sits between two plain symbols, so reading too few or too many of its bytes would
// upset the third item. That item also repeats a class already written earlier in the same
// archive.
TEST(PlacedSymbolTest, ListWithBothClassesLoadsEachWithItsOwnRecord) {
  CPlacedSymbolArray list;
  list.Add(std::make_unique<CPlacedSymbol>(Door()));
  auto camera = std::make_unique<CCamera>();
  camera->m_strName = "CAM";
  camera->m_dViewAngle = -0.75;
  camera->m_strPhotoPath = "C:\\photos\\1.jpg";
  // Ownership moves to the list here; the local camera pointer is null afterwards.
  list.Add(std::move(camera));
  list.Add(std::make_unique<CPlacedSymbol>("W", 0, 1, 0, 1, 1, 0, 0, 0));
  Archive out;
  list.Serialize(out, nullptr);

  CPlacedSymbolArray loaded;
  Archive in(out.Buffer());
  loaded.Serialize(in, nullptr);
  in.Close();
  EXPECT_EQ(in.Remaining(), 0u);
  ASSERT_EQ(loaded.GetSize(), 3);
  // A null result from the cast proves that the item came back as a plain symbol, not as a camera.
  EXPECT_EQ(dynamic_cast<CCamera*>(loaded[0]), nullptr);
  const auto* cam = dynamic_cast<CCamera*>(loaded[1]);
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->m_strName, "CAM");
  EXPECT_DOUBLE_EQ(cam->m_dViewAngle, -0.75);
  EXPECT_EQ(cam->m_strPhotoPath, "C:\\photos\\1.jpg");
  EXPECT_EQ(dynamic_cast<CCamera*>(loaded[2]), nullptr);
  EXPECT_EQ(loaded[2]->m_strName, "W");
}

TEST(PlacedSymbolTest, IsEqualComparesPlacementSizesWallAndName) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(CPlacedSymbol&);
    bool equal;
  };
  // The tolerance on the placement lies between the two tested gaps: 5e-7 still counts as equal,
  // 1.1e-6 does not. Names differ by case alone, D against d. Heights and floor level may differ
  // without making two symbols unequal, so equality here does not mean identical records.
  const Case cases[] = {
      {"same", [](CPlacedSymbol&) {}, true},
      {"placement within 1e-6", [](CPlacedSymbol& s) { s.m_dPlacement = 1.5000005; }, true},
      {"placement 1.1e-6 off", [](CPlacedSymbol& s) { s.m_dPlacement = 1.5000011; }, false},
      {"length", [](CPlacedSymbol& s) { s.m_dLength += 0.01; }, false},
      {"width", [](CPlacedSymbol& s) { s.m_dWidth -= 0.01; }, false},
      {"offset", [](CPlacedSymbol& s) { s.m_dOffset += 0.01; }, false},
      {"wall", [](CPlacedSymbol& s) { s.m_nWall = 3; }, false},
      {"reference vertex", [](CPlacedSymbol& s) { s.m_nReferenceVertex = 2; }, false},
      {"name", [](CPlacedSymbol& s) { s.m_strName = "d"; }, false},
      {"heights", [](CPlacedSymbol& s) { s.m_dBaseHeight = 9, s.m_dTopHeight = 9; }, true},
      {"floor level", [](CPlacedSymbol& s) { s.m_strFloorLevel = "1.2"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both doors are built anew for each case, so one change cannot leak into the next. Comparing
    // in both directions catches a test that favours one side.
    const CPlacedSymbol a = Door();
    CPlacedSymbol b = Door();
    c.change(b);
    EXPECT_EQ(a.IsEqual(b), c.equal);
    EXPECT_EQ(b.IsEqual(a), c.equal);
  }
}

TEST(PlacedSymbolTest, CopyTakesStoredFieldsAndHighlightOnly) {
  CPlacedSymbol source = Door();
  // The fields outside the record get values unlike the defaults, so whichever of them Copy
  // carries over becomes visible in the target.
  source.m_bHighlight = 1;
  source.m_bOnScreen = 1;
  source.m_nSelectedGrip = 2;
  source.m_screenCorners[0] = {5, 5};

  CPlacedSymbol target;
  target.Copy(source);
  EXPECT_TRUE(target.IsEqual(source));
  EXPECT_EQ(target.m_strFloorLevel, "ROOM");
  EXPECT_DOUBLE_EQ(target.m_dTopHeight, 3.0);
  // Highlight is the exception: it is missing from the record, yet Copy transfers it.
  EXPECT_EQ(target.m_bHighlight, 1);
  EXPECT_EQ(target.m_bOnScreen, 0);
  EXPECT_EQ(target.m_nSelectedGrip, -1);
  EXPECT_EQ(target.m_screenCorners[0], ScreenPoint{});
}

TEST(PlacedSymbolTest, CameraCopyAndCloneKeepCameraFields) {
  CCamera source;
  source.Copy(Door());
  source.m_dViewAngle = 2.5;
  source.m_strPhotoPath = "x.jpg";
  // The position is not part of the record, but copying and cloning must both preserve it.
  source.m_position = CPrecisionPoint(1, 2, 3);

  CCamera copy;
  copy.CopyFrom(source);
  EXPECT_TRUE(copy.IsEqual(source));
  EXPECT_DOUBLE_EQ(copy.m_dViewAngle, 2.5);
  EXPECT_EQ(copy.m_strPhotoPath, "x.jpg");
  EXPECT_DOUBLE_EQ(copy.m_position.z, 3.0);

  // The call goes through the base type, as a list of symbols would make it, so a camera can
  // result only if Clone dispatches on the real type.
  const std::unique_ptr<CPlacedSymbol> clone = static_cast<const CPlacedSymbol&>(source).Clone();
  const auto* cameraClone = dynamic_cast<const CCamera*>(clone.get());
  ASSERT_NE(cameraClone, nullptr);
  EXPECT_EQ(cameraClone->m_strPhotoPath, "x.jpg");
  EXPECT_DOUBLE_EQ(cameraClone->m_position.y, 2.0);
}

TEST(PlacedSymbolTest, AppendCopiesKeepsCamerasAsCamerasAndCopiesDeeply) {
  CPlacedSymbolArray list;
  list.Add(std::make_unique<CPlacedSymbol>(Door()));
  auto camera = std::make_unique<CCamera>();
  camera->m_strPhotoPath = "a.jpg";
  list.Add(std::move(camera));

  // The list is its own source. The append has to stop after the two items present at the start,
  // or it would chase its own growing end; two items become four.
  list.AppendCopies(list);
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(dynamic_cast<CCamera*>(list[2]), nullptr);
  ASSERT_NE(dynamic_cast<CCamera*>(list[3]), nullptr);
  EXPECT_EQ(dynamic_cast<CCamera*>(list[3])->m_strPhotoPath, "a.jpg");
  // Item 2 is the copy of item 0, so renaming it must leave the original's name alone.
  list[2]->m_strName = "changed";
  EXPECT_EQ(list[0]->m_strName, "D");
}

// A room 10 x 10 with its corners counter-clockwise from the origin; wall 1 runs east along y = 0.
class WallMeasureTest : public testing::Test {
 protected:
  // Five vertices describe four walls, as the last vertex repeats the first. Wall n runs from
  // vertex n - 1 to vertex n, so wall 1 joins (0, 0) and (10, 0).
  WallMeasureTest() {
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) vertices.Add(x, y);
  }
  CPrecisionPointArray vertices;
};

TEST_F(WallMeasureTest, DistancesAlongAndFromWall) {
  struct Case {
    int reference;
    double px, py;
    // The distance along is positive from the reference vertex towards the wall's other end. The
    // distance from the wall is positive on the right of its start-to-end direction, whichever end
    // is the reference. Point (3, -2) thus gives 3 and 2 from the start, but 10 - 3 = 7 and still
    // 2 from the end.
    double along, from;
  };
  const Case cases[] = {
      // Measured from the wall's start: along runs east, the right of east is south.
      {0, 3, 0, 3, 0},
      {0, 3, -2, 3, 2},
      {0, 3, 2, 3, -2},
      {0, -2, 1, -2, -1},  // behind the reference vertex
      {0, 12, -1, 12, 1},  // beyond the wall's end
      // Measured from the wall's end: along runs west, and the sides stay as they are.
      {1, 3, 0, 7, 0},
      {1, 3, -2, 7, 2},
      {1, 3, 2, 7, -2},
      {1, 12, 0, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reference " << c.reference << " point " << c.px << "," << c.py);
    CPlacedSymbol symbol("D", c.reference, 1, 0, 1, 1, 0, 0, 0);
    const CPrecisionPoint p(c.px, c.py);
    EXPECT_NEAR(symbol.OffsetAlongWall(p, vertices), c.along, 1e-6);
    EXPECT_NEAR(symbol.OffsetFromWall(p, vertices), c.from, 1e-6);
  }
}

TEST_F(WallMeasureTest, SymbolWithoutValidWallMeasuresMinusOne) {
  struct Case {
    int reference, wall;
  };
  // Vertex indexes run from 0 to 4 and walls from 1 to 4. Reference 5 and wall 5 are the first
  // values past the end; -1, 0 and -3 fall below the range.
  const Case cases[] = {{-1, 1}, {0, 0}, {0, -3}, {5, 1}, {0, 5}, {0, 99}, {1000, 1000}};
  // On wall 1 with reference 0 this point would measure 3 and 2, so a result of -1 cannot be
  // mistaken for a real distance.
  const CPrecisionPoint p(3, -2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reference << " on wall " << c.wall);
    CPlacedSymbol symbol("D", c.reference, c.wall, 0, 1, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(symbol.OffsetAlongWall(p, vertices), -1.0);
    EXPECT_DOUBLE_EQ(symbol.OffsetFromWall(p, vertices), -1.0);
  }
  // The symbol itself is valid here; it is the empty vertex list that leaves its wall without
  // ends.
  CPlacedSymbol symbol("D", 0, 1, 0, 1, 1, 0, 0, 0);
  EXPECT_DOUBLE_EQ(symbol.OffsetAlongWall(p, CPrecisionPointArray()), -1.0);
}

TEST(PlacedSymbolTest, IsOnScreenWhenCornersOverlapWindow) {
  struct Case {
    // Touching an edge counts as on screen: a box ending at x = 0 or starting at x = 100 is on,
    // one ending at -1 or starting at 101 is off.
    int minX, minY, maxX, maxY;
    bool on;
  };
  // Window centre (50, 40): the window runs from (0, 0) to (100, 80).
  const Case cases[] = {
      {10, 10, 20, 20, true},    {-20, 10, -1, 20, false}, {-20, 10, 0, 20, true}, {100, 10, 120, 20, true},
      {101, 10, 120, 20, false}, {10, -20, 20, -1, false}, {10, 80, 20, 90, true}, {10, 81, 20, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minX << "," << c.minY << " - " << c.maxX << "," << c.maxY);
    CPlacedSymbol symbol;
    // Corners in an order where neither the first nor the last holds the extremes.
    symbol.m_screenCorners[0] = {c.minX, c.maxY};
    symbol.m_screenCorners[1] = {c.maxX, c.maxY};
    symbol.m_screenCorners[2] = {c.maxX, c.minY};
    symbol.m_screenCorners[3] = {c.minX, c.minY};
    // The flag starts as the opposite of the expected answer, which proves that IsOnScreen writes
    // it in both directions.
    symbol.m_bOnScreen = c.on ? 0 : 1;
    EXPECT_EQ(symbol.IsOnScreen(50, 40), c.on);
    EXPECT_EQ(symbol.m_bOnScreen, c.on ? 1 : 0);
  }
}

TEST(PointInPolygonTest, CrossingTestOnRectangleAndTriangle) {
  const int rx[] = {0, 10, 10, 0};
  const int ry[] = {0, 0, 10, 10};
  struct Case {
    int x, y, inside;
  };
  // The sides with the smallest x and y count as inside, those with the largest as outside.
  const Case rectangle[] = {{5, 5, 1}, {0, 5, 1},  {10, 5, 0}, {5, 0, 1},  {5, 10, 0},
                            {0, 0, 1}, {-1, 5, 0}, {11, 5, 0}, {5, -1, 0}, {10, 10, 0}};
  for (const Case& c : rectangle) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(PointInPolygon(4, rx, ry, c.x, c.y), c.inside);
  }

  const int tx[] = {0, 10, 0};
  const int ty[] = {0, 0, 3};
  // At y = 2 the slanted side is at x = 3.33, so (9, 2) is within the triangle's bounding box but
  // outside the triangle.
  EXPECT_EQ(PointInPolygon(3, tx, ty, 2, 1), 1);
  EXPECT_EQ(PointInPolygon(3, tx, ty, 9, 2), 0);
  // On y = 1 the slanted side crosses at 6.67, which the integer division truncates to 6.
  EXPECT_EQ(PointInPolygon(3, tx, ty, 5, 1), 1);
  EXPECT_EQ(PointInPolygon(3, tx, ty, 6, 1), 0);
}

// Fewer than three points, a negative count or a null array gives 0. The point (5, 0) lies on the
// segment between the first two vertices, so even a point on the line is not inside.
TEST(PointInPolygonTest, DegenerateInputIsOutside) {
  const int xs[] = {0, 10, 10};
  const int ys[] = {0, 0, 10};
  EXPECT_EQ(PointInPolygon(2, xs, ys, 5, 0), 0);
  EXPECT_EQ(PointInPolygon(0, xs, ys, 5, 0), 0);
  EXPECT_EQ(PointInPolygon(-4, xs, ys, 5, 0), 0);
  EXPECT_EQ(PointInPolygon(3, nullptr, ys, 5, 0), 0);
  // With all vertices at one height no side crosses the scan line, and there is no height
  // difference to divide by.
  const int flatY[] = {5, 5, 5};
  EXPECT_EQ(PointInPolygon(3, xs, flatY, 1, 5), 0);
}

TEST(PointInPolygonTest, WindowCoordinatesFarOutDoNotOverflow) {
  // The sides span 4,000,000,000 units, beyond the 2,147,483,647 a 32-bit int can hold, so
  // differences need a wider type. At y = 1000000000 the right side is at x = 500000000, which
  // puts the second point outside.
  const int xs[] = {-2000000000, 2000000000, 0};
  const int ys[] = {-2000000000, -2000000000, 2000000000};
  EXPECT_EQ(PointInPolygon(3, xs, ys, 0, 0), 1);
  EXPECT_EQ(PointInPolygon(3, xs, ys, 1500000000, 1000000000), 0);
}

// Three symbols: A (first) and B on screen, C off screen, each a square outline of 10 pixels
// whose corners are laid out by the library symbol, in the order the layout keeps them.
class FindSymbolTest : public testing::Test {
 protected:
  FindSymbolTest() {
    box.m_dX2 = 1.0;
    box.m_dY2 = 1.0;
    a = Add(0, 0, 1);
    b = Add(100, 0, 1);
    c = Add(50, 50, 0);
  }
  CPlacedSymbol* Add(int x, int y, int onScreen) {
    auto symbol = std::make_unique<CPlacedSymbol>();
    // The shared box is overwritten on each call, so its corners are copied into the new symbol
    // before the next one is laid out.
    box.ComputeScreenCorners(x, y, 10.0, 10.0, 0.0);
    std::copy(std::begin(box.m_screenCorners), std::end(box.m_screenCorners), symbol->m_screenCorners);
    symbol->m_bOnScreen = onScreen;
    // Highlight starts raised so the tests can see which symbols the search clears.
    symbol->m_bHighlight = 1;
    return list.Add(std::move(symbol));
  }
  CSymbol box;
  CPlacedSymbolArray list;
  // These pointers do not own the symbols; they stay usable while the list holds them.
  CPlacedSymbol* a;
  CPlacedSymbol* b;
  CPlacedSymbol* c;
};

TEST_F(FindSymbolTest, PointInsideOutlineWinsAtDistanceZero) {
  CPlacedSymbol* result = nullptr;
  // The caller passes in the largest distance it accepts and gets the winning distance back. A
  // huge start value lets any symbol here win.
  double best = 1e9;
  EXPECT_EQ(list.FindSymbolAtPoint({105, 5}, result, best), 1);
  EXPECT_EQ(result, b);
  EXPECT_DOUBLE_EQ(best, 0.0);
  EXPECT_EQ(a->m_bHighlight, 0);
  // Even the winner loses its highlight, so a caller that wants it lit has to set it after the
  // search.
  EXPECT_EQ(b->m_bHighlight, 0);
  EXPECT_EQ(c->m_bHighlight, 1);  // off screen: not considered
}

TEST_F(FindSymbolTest, NearestOutlineWhenNoneContainsThePoint) {
  CPlacedSymbol* result = nullptr;
  double best = 1e9;
  EXPECT_EQ(list.FindSymbolAtPoint({40, 5}, result, best), 1);  // 30 from A, 60 from B
  EXPECT_EQ(result, a);
  EXPECT_DOUBLE_EQ(best, 30.0);

  best = 1e9;
  EXPECT_EQ(list.FindSymbolAtPoint({80, 5}, result, best), 1);  // 70 from A, 20 from B
  EXPECT_EQ(result, b);
  EXPECT_DOUBLE_EQ(best, 20.0);

  // The off-screen symbol is skipped even when the point lies inside it.
  best = 1e9;
  // The nearest corners of A (10, 10) and B (100, 10) are both 45 across and 45 up or down from
  // this point, so the distances tie and the test just rules out C.
  EXPECT_EQ(list.FindSymbolAtPoint({55, 55}, result, best), 1);
  EXPECT_NE(result, c);
}

TEST_F(FindSymbolTest, NothingNearerThanBestLeavesFirstSymbolAsProvisionalResult) {
  CPlacedSymbol* result = nullptr;
  double best = 10.0;
  // B is 20 away, which does not beat the limit of 10. The result pointer is set all the same, so
  // the return value decides whether something was found.
  EXPECT_EQ(list.FindSymbolAtPoint({80, 5}, result, best), 0);
  EXPECT_EQ(result, a);
  EXPECT_DOUBLE_EQ(best, 10.0);
}

// A door laid out on walls of several directions, as the region drawing lays it out: a click
// in any quarter of its outline picks it, and a click just outside any side is that far away.
TEST(FindSymbolLayoutTest, EveryPartOfALaidOutSymbolPicksIt) {
  CSymbol door;
  door.m_dX2 = 1.0;
  door.m_dY2 = 2.0;
  // The native size equals the width 1 and length 2 given to the placed symbol below.
  door.m_dNativeWidth = 1.0;
  door.m_dNativeLength = 2.0;
  for (double degrees : {0.0, 30.0, 90.0, 135.0, 200.0}) {
    SCOPED_TRACE(degrees);
    const double a = degrees * kPi / 180.0;
    CPrecisionPointArray wall;
    wall.Add(0, 0);
    wall.Add(10 * std::cos(a), 10 * std::sin(a));
    CPlacedSymbolArray list;
    CPlacedSymbol* placed = list.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 3.0, 2.0, 1.0, 0.0, 0.0, 2.1));
    placed->Layout(door, wall, 0, 0.0, 0.0, 40.0, 400, 300);
    // This call is also a needed step: it sets the on-screen flag, without which the search would
    // skip the symbol.
    ASSERT_TRUE(placed->IsOnScreen(400, 300));

    // The outline as a ring: the layout keeps (x1, y2), (x2, y2), (x1, y1), (x2, y1).
    const ScreenPoint* c = placed->m_screenCorners;
    // Swapping the last two corners makes neighbours adjacent. Joined in stored order, the sides
    // would cross in the middle like a bow tie.
    const ScreenPoint ring[4] = {c[0], c[1], c[3], c[2]};
    double cx = 0.0, cy = 0.0;
    for (const ScreenPoint& p : ring) {
      cx += p.x / 4.0;
      cy += p.y / 4.0;
    }
    for (const ScreenPoint& corner : ring) {
      // Halfway between the centre and a corner lies one point in each quarter of the outline.
      const ScreenPoint quarter{static_cast<int>(std::lround((cx + corner.x) / 2)),
                                static_cast<int>(std::lround((cy + corner.y) / 2))};
      CPlacedSymbol* result = nullptr;
      double best = 1e9;
      EXPECT_EQ(list.FindSymbolAtPoint(quarter, result, best), 1) << quarter.x << "," << quarter.y;
      EXPECT_EQ(result, placed);
      EXPECT_EQ(best, 0.0);
    }
    for (int i = 0; i < 4; ++i) {
      const ScreenPoint& p = ring[i];
      const ScreenPoint& q = ring[(i + 1) % 4];
      const double mx = (p.x + q.x) / 2.0, my = (p.y + q.y) / 2.0;
      const double len = std::hypot(mx - cx, my - cy);
      // The line from the centre through a side's midpoint meets the side at a right angle, so 6
      // pixels further out is also 6 pixels from the side. The tolerance of 1.5 absorbs the
      // rounding of corners and point to whole pixels.
      const ScreenPoint outside{static_cast<int>(std::lround(mx + 6 * (mx - cx) / len)),
                                static_cast<int>(std::lround(my + 6 * (my - cy) / len))};
      CPlacedSymbol* result = nullptr;
      double best = 1e9;
      EXPECT_EQ(list.FindSymbolAtPoint(outside, result, best), 1);
      EXPECT_NEAR(best, 6.0, 1.5) << "side " << i;
    }
  }
}

TEST(FindSymbolEmptyTest, EmptyListFindsNothing) {
  CPlacedSymbolArray list;
  CPlacedSymbol* result = nullptr;
  double best = 5.0;
  // With no first symbol to offer, the result keeps the caller's null, and the limit stays as
  // passed.
  EXPECT_EQ(list.FindSymbolAtPoint({0, 0}, result, best), 0);
  EXPECT_EQ(result, nullptr);
  EXPECT_DOUBLE_EQ(best, 5.0);
}

}  // namespace
