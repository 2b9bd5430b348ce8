// Minor shapes and heights from spot heights.

#include <gtest/gtest.h>

#include <cmath>

#include "model/Shapes.h"
#include "platform/core/Archive.h"

namespace {

// Keeps the points in the order given, which matters to the height cases: coincident spots yield
// the first one's height, and a fourth spot has no effect.
CPrecisionPointArray Spots(std::initializer_list<CPrecisionPoint> points) {
  CPrecisionPointArray list;
  for (const CPrecisionPoint& p : points) list.Add(p);
  return list;
}

}  // namespace

TEST(HeightAtPoint, PlaneThroughTheSpotHeights) {
  struct Case {
    const char* what;
    CPrecisionPointArray spots;
    double x, y, height;
  };
  // The three-spot cases lie on the plane z = 1 + 0.1x + 0.2y, so (5, 5) gives 1 + 0.5 + 1 = 2.5.
  // With two spots the height varies only along their line: for (0, 0, 1) and (0, 10, 2), y = 5
  // gives 1.5 whatever x is.
  Case cases[] = {
      {"no spot height", Spots({}), 3, 3, 0.0},
      {"one spot height", Spots({{7, 7, 2.5}}), -40, 12, 2.5},
      {"three spot heights", Spots({{0, 0, 1}, {10, 0, 2}, {0, 10, 3}}), 5, 0, 1.5},
      {"three spot heights, inside", Spots({{0, 0, 1}, {10, 0, 2}, {0, 10, 3}}), 5, 5, 2.5},
      {"two spots: rises along the line", Spots({{0, 0, 1}, {0, 10, 2}}), 3, 5, 1.5},
      {"two spots on one y: level across", Spots({{0, 0, 1}, {10, 0, 2}}), 5, 3, 1.5},
      {"two spots on one y, off the line", Spots({{0, 0, 1}, {10, 0, 2}}), 10, -7, 2.0},
      {"two spots in one place", Spots({{4, 4, 1.2}, {4, 4, 3}}), 0, 0, 1.2},
      {"three spots in one place", Spots({{4, 4, 1.2}, {4, 4, 3}, {4, 4, 5}}), 9, 9, 1.2},
      {"further spots are ignored", Spots({{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {5, 5, 99}}), 5, 5, 2.5},
  };
  for (Case& c : cases) {
    const double h = HeightAtPoint(c.spots, c.x, c.y);
    // Coincident spots span no line or plane, so dividing by their separation would give NaN or
    // infinity; this check tells that apart from a merely wrong height.
    EXPECT_TRUE(std::isfinite(h)) << c.what;
    EXPECT_NEAR(h, c.height, 1e-6) << c.what;
  }
}

TEST(Area, BoxAndClosedPolygon) {
  CArea area;
  area.SetPoints(Spots({{0, 0}, {5, 0}, {10, 5}}), 7);
  EXPECT_EQ(area.m_nTag, 7);
  EXPECT_EQ(area.m_dMinX, 0.0);
  EXPECT_EQ(area.m_dMaxX, 10.0);
  EXPECT_EQ(area.m_dMinY, 0.0);
  EXPECT_EQ(area.m_dMaxY, 5.0);
  // Three open points become four, because SetPoints repeats the first point at the end.
  ASSERT_EQ(area.m_points.GetSize(), 4);
  EXPECT_TRUE(area.m_points.GetAt(3)->IsEqual(CPrecisionPoint(0, 0)));

  CArea square;
  square.SetPoints(Spots({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}), 1);
  EXPECT_EQ(square.m_points.GetSize(), 5);  // already closed
  EXPECT_TRUE(square.ContainsPoint(CPrecisionPoint(1, 2)));
  EXPECT_FALSE(square.ContainsPoint(CPrecisionPoint(5, 2)));
  EXPECT_FALSE(square.ContainsPoint(CPrecisionPoint(2, -0.5)));
  // Points whose diagonal runs through a corner are inside all the same.
  EXPECT_TRUE(square.ContainsPoint(CPrecisionPoint(2, 2)));
  EXPECT_TRUE(square.ContainsPoint(CPrecisionPoint(3, 3)));
  CArea diamond;
  diamond.SetPoints(Spots({{2, 0}, {4, 2}, {2, 4}, {0, 2}, {2, 0}}), 1);
  EXPECT_TRUE(diamond.ContainsPoint(CPrecisionPoint(2, 2)));
  EXPECT_TRUE(diamond.ContainsPoint(CPrecisionPoint(1, 2)));
  // Inside means |x - 2| + |y - 2| < 2. Here the sum is 3, so the point is outside although it
  // lies within the bounding box, which a box test alone would accept.
  EXPECT_FALSE(diamond.ContainsPoint(CPrecisionPoint(0.5, 0.5)));
}

TEST(MinorShapes, StoredRecords) {
  CSimpleLine line;
  line.x1 = 1;
  line.y1 = -2;
  line.x2 = 300;
  line.y2 = 4;
  Archive out;
  line.Serialize(out);
  ASSERT_EQ(out.Buffer().size(), 16u);
  // y1 is the second 4-byte integer, and -2 in little-endian two's complement is FE FF FF FF.
  EXPECT_EQ(out.Buffer().substr(4, 4), std::string("\xFE\xFF\xFF\xFF", 4));

  CCircle circle;
  circle.m_dRadius = 2.5;
  circle.m_points.Add(1, 2, 3);
  Archive c;
  circle.Serialize(c);
  Archive in(c.Buffer());
  CCircle loaded;
  loaded.Serialize(in);
  in.Close();
  EXPECT_EQ(loaded.m_dRadius, 2.5);
  ASSERT_EQ(loaded.m_points.GetSize(), 1);
  EXPECT_EQ(loaded.m_points.GetAt(0)->z, 3.0);
  // The radius comes first.
  double radius;
  // The round trip would still pass if saving and loading swapped fields alike, so the stored
  // bytes are checked directly.
  std::memcpy(&radius, c.Buffer().data(), 8);
  EXPECT_EQ(radius, 2.5);
}
