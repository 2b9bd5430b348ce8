// Growing, editing and measuring regions.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "FakeViewHost.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "model/KOVDoc.h"
#include "model/Line.h"
#include "model/Region.h"
#include "model/Room.h"

namespace {

struct XY {
  double x, y;
};

// Gives the tests a document with its host, a square of side 10 and helpers that build outlines.
// Most regions are made inside a test and stand alone, without a room; the joining test builds two
// rooms because it checks that one is removed.
class RegionEditing : public ::testing::Test {
 protected:
  RegionEditing() : host(&doc) {}

  // A region through the points, with plane lines along its sides for containment.
  void Make(CRegion& region, const std::vector<XY>& points, bool planeLines = false) {
    // The outline is not closed for the caller: a closed one has to repeat its first point at the
    // end, as square does.
    for (const XY& p : points) region.AddVertex(p.x, p.y);
    if (planeLines)
      for (std::size_t i = 0; i + 1 < points.size(); ++i)
        region.m_planeLines.Add(std::make_unique<CLine>(CPrecisionPoint(points[i].x, points[i].y),
                                                        CPrecisionPoint(points[i + 1].x, points[i + 1].y)));
  }

  // wall is the side from vertex wall - 1 to vertex wall, and referenceVertex is the end of it
  // from which placement is measured. The region owns the symbol, so the returned pointer must not
  // be used once an edit has removed it.
  CPlacedSymbol* AddSymbol(CRegion& region, int referenceVertex, int wall, double placement = 1.0) {
    return region.m_placedSymbols.Add(
        std::make_unique<CPlacedSymbol>("S", referenceVertex, wall, placement, 0.9, 0.1, 0, 0, 2));
  }

  CKOVDoc doc;
  FakeViewHost host;
  const std::vector<XY> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
};

}  // namespace

TEST_F(RegionEditing, AddingAVertexAddsItsWallOnTheChosenLayerAndShowsTheSide) {
  doc.m_layers.AddCategory("WALLS", 1);
  doc.m_layers.AddCategory("DOORS", 2);
  host.selectedLayer = 1;
  CRegion region;
  region.AddVertex(0, 0);
  EXPECT_EQ(host.keypadDistance, "");
  region.AddVertexWithLengths(std::make_unique<CPrecisionPoint>(3.25, 0), 3.25, 90.0);
  EXPECT_EQ(host.keypadDistance, "3.250   ");
  // There is one wall per vertex. Wall 0 belongs to the first vertex and is no side; wall 1 is the
  // side from vertex 0 to vertex 1.
  ASSERT_EQ(region.m_walls.GetSize(), 2);
  EXPECT_EQ(region.m_walls.GetAt(1)->m_nLayerId, 1);
  EXPECT_EQ(region.m_walls.GetAt(1)->m_dBearing, 90.0);
  EXPECT_EQ(region.m_pBottomRight->x, 3.25);
  EXPECT_TRUE(doc.IsModified());

  // A point that is not a number never reaches the region.
  EXPECT_FALSE(region.AddVertex(std::nan(""), 1.0));
  EXPECT_FALSE(region.AddVertex(INFINITY, 1.0));
  EXPECT_EQ(region.m_vertices.GetSize(), 2);
  EXPECT_EQ(region.m_walls.GetSize(), 2);
}

TEST_F(RegionEditing, InsertingRenumbersWhatLiesBeyondTheSplitSide) {
  CRegion region;
  Make(region, square);
  CPlacedSymbol* onSplit = AddSymbol(region, 2, 3);   // side 2 to 3
  CPlacedSymbol* beyond = AddSymbol(region, 3, 4);    // side 3 to 4
  CPlacedSymbol* atVertex = AddSymbol(region, 3, 3);  // measured from vertex 3
  region.m_braces.Add(std::make_unique<CBrace>(1, 3, -1));

  // Halves the side from (10, 10) to (0, 10). Vertex numbers from 3 up rise by one, so the brace
  // 1-3 becomes 1-4. A symbol on the split side stays with the vertex it is measured from: from
  // vertex 2 it keeps side 3, while from old vertex 3, now 4, it moves to side 4.
  region.InsertVertex(3, std::make_unique<CPrecisionPoint>(5, 10));
  EXPECT_EQ(region.m_vertices.GetSize(), 6);
  EXPECT_EQ(region.m_vertices.GetAt(3)->x, 5.0);
  EXPECT_EQ(onSplit->m_nReferenceVertex, 2);
  EXPECT_EQ(onSplit->m_nWall, 3);
  EXPECT_EQ(beyond->m_nReferenceVertex, 4);
  EXPECT_EQ(beyond->m_nWall, 5);
  EXPECT_EQ(atVertex->m_nReferenceVertex, 4);
  EXPECT_EQ(atVertex->m_nWall, 4);
  EXPECT_EQ(region.m_braces.GetAt(0)->m_nFrom, 1);
  EXPECT_EQ(region.m_braces.GetAt(0)->m_nTo, 4);
  // The two new sides carry their lengths and bearings.
  ASSERT_EQ(region.m_walls.GetSize(), 6);
  EXPECT_DOUBLE_EQ(region.m_walls.GetAt(3)->m_dLength, 5.0);
  // Bearings run clockwise from the positive y axis, so a side going towards smaller x has 270.
  EXPECT_NEAR(region.m_walls.GetAt(3)->m_dBearing, 270.0, 1e-9);
  EXPECT_DOUBLE_EQ(region.m_walls.GetAt(4)->m_dLength, 5.0);

  EXPECT_THROW(region.InsertVertex(99, std::make_unique<CPrecisionPoint>(1, 1)), InvalidArgumentException);
  EXPECT_EQ(region.m_vertices.GetSize(), 6);
}

TEST_F(RegionEditing, DeletingAVertexRenumbersOrRemovesObjectsOnItsSides) {
  struct Case {
    const char* what;
    // k is the vertex deleted; a and b are the symbol's reference vertex and wall. a2, b2 and s2
    // are the values expected afterwards, s2 being the distance, and go unread when kept is false.
    int k, a, b;
    bool kept;
    int a2, b2;
    double s2;
  };
  // Square of 5 vertices (last index 4); symbol placed 1.0 from its reference vertex.
  const Case cases[] = {
      {"on the first side, vertex 0 goes", 0, 0, 1, false, 0, 0, 0},
      {"on the last side, last vertex goes", 4, 3, 4, false, 0, 0, 0},
      {"on the side ending at k", 2, 1, 2, true, 1, 2, 1.0},
      {"on the side after k, measured from its end", 2, 3, 3, true, 2, 2, 1.0},
      {"on the side after k, measured from k", 2, 2, 3, true, 2, 2, 10.0 - 1.0},
      {"measured from k on the side ending at k", 2, 2, 2, true, 1, 2, 10.0 - 1.0},
      {"further on", 1, 3, 4, true, 2, 3, 1.0},
      {"before k", 3, 0, 1, true, 0, 1, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRegion region;
    Make(region, square);
    AddSymbol(region, c.a, c.b);
    // A symbol measured from the deleted vertex has to be measured from the other end of its side.
    // With k = 2, a = 2, b = 3 and distance 1.0, old vertex 3 becomes number 2 and the distance 10
    // - 1 = 9. Deleting the first or last vertex takes the end side away, and the symbol on it.
    region.DeleteVertex(c.k);
    EXPECT_EQ(region.m_vertices.GetSize(), 4);
    EXPECT_EQ(region.m_walls.GetSize(), 4);
    ASSERT_EQ(region.m_placedSymbols.GetSize(), c.kept ? 1 : 0);
    if (!c.kept) continue;
    const CPlacedSymbol* s = region.m_placedSymbols.GetAt(0);
    EXPECT_EQ(s->m_nReferenceVertex, c.a2);
    EXPECT_EQ(s->m_nWall, c.b2);
    EXPECT_DOUBLE_EQ(s->m_dPlacement, c.s2);
  }
}

TEST_F(RegionEditing, DeletingAVertexMendsTheSpanningWallAndItsBraces) {
  CRegion region;
  Make(region, square);
  region.m_braces.Add(std::make_unique<CBrace>(1, 3, 14.1));
  region.m_braces.Add(std::make_unique<CBrace>(0, 2, 14.1));
  // Leaves (0, 0), (10, 10), (0, 10) and (0, 0). Side 1 now spans the diagonal, with length root
  // 200 and bearing 45. Brace 1-3 loses an end and is removed; brace 0-2 is renumbered to 0-1.
  region.DeleteVertex(1);
  EXPECT_DOUBLE_EQ(region.m_walls.GetAt(1)->m_dLength, std::sqrt(200.0));
  EXPECT_DOUBLE_EQ(region.m_walls.GetAt(1)->m_dBearing, 45.0);
  ASSERT_EQ(region.m_braces.GetSize(), 1);
  EXPECT_EQ(region.m_braces.GetAt(0)->m_nFrom, 0);
  EXPECT_EQ(region.m_braces.GetAt(0)->m_nTo, 1);

  // Removing a vertex that only duplicates its successor keeps the braces on it.
  CRegion doubled;
  Make(doubled, {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 0}});
  doubled.m_braces.Add(std::make_unique<CBrace>(1, 3, 10));
  // Vertices 1 and 2 both lie at (10, 0), so the brace can pass to the twin, which takes over
  // number 1. Its far end drops from 3 to 2.
  doubled.DeleteVertex(1);
  ASSERT_EQ(doubled.m_braces.GetSize(), 1);
  EXPECT_EQ(doubled.m_braces.GetAt(0)->m_nFrom, 1);
  EXPECT_EQ(doubled.m_braces.GetAt(0)->m_nTo, 2);

  EXPECT_THROW(region.DeleteVertex(-1), InvalidArgumentException);
  EXPECT_THROW(region.DeleteVertex(4), InvalidArgumentException);
}

TEST_F(RegionEditing, DuplicatesAndDoublingBackAreRemoved) {
  CRegion region;
  // Two of the seven points are duplicates: one lies 0.0005 from its neighbour, which counts as
  // equal, and one is exact. The closing point repeats the first but is kept, giving five.
  Make(region, {{0, 0}, {10, 0}, {10, 0.0005}, {10, 10}, {10, 10}, {0, 10}, {0, 0}});
  region.RemoveDuplicateVertices();
  EXPECT_EQ(region.m_vertices.GetSize(), 5);
  EXPECT_EQ(region.m_walls.GetSize(), 5);

  // A spike: the outline runs out to (15, 5) and back along the same line.
  CRegion spike;
  Make(spike, {{0, 0}, {10, 0}, {10, 5}, {15, 5}, {10, 5.0}, {10, 10}, {0, 10}, {0, 0}});
  // The tip at x = 15 duplicates no other point, so this pass alone would leave it; the collinear
  // pass is what takes it out.
  spike.RemoveDuplicateVertices();
  spike.RemoveCollinearVertices();
  for (const CPrecisionPoint* p : spike.m_vertices) EXPECT_LT(p->x, 10.001);

  // A square with a corner at the origin keeps all its corners.
  CRegion plain;
  Make(plain, square);
  plain.RemoveCollinearVertices();
  EXPECT_EQ(plain.m_vertices.GetSize(), 5);
}

TEST_F(RegionEditing, AreaPerimeterAndExtents) {
  CRegion closed;
  Make(closed, square);
  EXPECT_DOUBLE_EQ(closed.GetArea(), 100.0);
  EXPECT_DOUBLE_EQ(closed.GetPerimeter(), 40.0);
  EXPECT_EQ(closed.m_pTopLeft->y, 10.0);
  EXPECT_EQ(closed.m_pBottomRight->x, 10.0);

  CRegion open;
  // Without the closing point the area is still taken as if the outline were closed, while the
  // perimeter leaves out the missing side: 30, not 40.
  Make(open, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_DOUBLE_EQ(open.GetArea(), 100.0);
  EXPECT_DOUBLE_EQ(open.GetPerimeter(), 30.0);
  EXPECT_EQ(CRegion().GetArea(), 0.0);
}

TEST_F(RegionEditing, ContainmentCountsARayThroughAVertexOnce) {
  CRegion region;
  // A diamond: the upward ray from (5, 1) passes exactly through the top vertex (5, 10).
  Make(region, {{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}}, true);
  struct Case {
    double x, y;
    bool inside;
  };
  // The ray from (1, 1) crosses the outline at y = 4 and y = 6, an even count, so the point is
  // outside. From (5, -1) it passes through the bottom and top vertices, again two. Points on the
  // outline, such as (7.5, 2.5) and (0, 5), count as inside.
  const Case cases[] = {
      {5, 1, true}, {5, 5, true}, {7.5, 2.5, true}, {5, -1, false}, {11, 5, false}, {1, 1, false}, {0, 5, true},
  };
  for (const Case& c : cases) EXPECT_EQ(region.ContainsPoint(CPrecisionPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;

  // A ray touching the outline at a vertex without crossing it there.
  CRegion notch;
  Make(notch, {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 0}}, true);
  // From (5, 2) the ray meets the outline once, at the notch's tip (5, 5); from (5, 7) it meets
  // nothing.
  EXPECT_TRUE(notch.ContainsPoint(CPrecisionPoint(5, 2)));
  EXPECT_FALSE(notch.ContainsPoint(CPrecisionPoint(5, 7)));
}

TEST_F(RegionEditing, RebuildingFromMeasuredLengths) {
  CRegion region;
  Make(region, {{0, 0}, {3.1, 0.2}, {3.0, 4.1}, {0, 0}});
  const double lengths[] = {0, 3, 4, 5};
  // Entry 0 goes unused, as wall 0 is no side. The last bearing leads back to the start: 5 times
  // its sine is -3 and 5 times its cosine is -4.
  const double bearings[] = {0, 90, 0, 216.86989764584402};
  for (int i = 1; i < 4; ++i) {
    region.m_walls.GetAt(i)->m_dLength = lengths[i];
    region.m_walls.GetAt(i)->m_dBearing = bearings[i];
  }
  region.m_nClosed = 1;
  ASSERT_TRUE(region.RestoreOriginalLengths());
  EXPECT_DOUBLE_EQ(region.m_vertices.GetAt(1)->x, 3.0);
  EXPECT_DOUBLE_EQ(region.m_vertices.GetAt(1)->y, 0.0);  // exact at 90 degrees
  EXPECT_DOUBLE_EQ(region.m_vertices.GetAt(2)->y, 4.0);
  EXPECT_NEAR(region.m_vertices.GetAt(3)->x, 0.0, 1e-9);
  EXPECT_EQ(region.m_nClosed, 0);

  ScriptedPrompts prompts;
  prompts.Expect("One of the Original Lengths has been lost.");
  // A single unset length is enough to refuse the rebuild, with the message expected above and
  // vertex 2 left in place.
  region.m_walls.GetAt(3)->m_dLength = kUnsetLength;
  const double before = region.m_vertices.GetAt(2)->x;
  EXPECT_FALSE(region.RestoreOriginalLengths());
  EXPECT_EQ(region.m_vertices.GetAt(2)->x, before);
}

TEST_F(RegionEditing, JoiningAppendsTheOtherOutlineAndRemovesItsRoom) {
  CRoom* a = doc.m_rooms.Add(std::make_unique<CRoom>());
  CRoom* b = doc.m_rooms.Add(std::make_unique<CRoom>());
  b->m_strName = "B";
  CRegion* ra = a->m_regions.AddRegion(std::make_unique<CRegion>(a));
  CRegion* rb = b->m_regions.AddRegion(std::make_unique<CRegion>(b));
  Make(*ra, {{0, 0}, {10, 0}, {10, 10}});
  Make(*rb, {{10, 10}, {0, 10}, {0, 0}});
  rb->m_walls.GetAt(1)->m_dLength = 10.0;
  AddSymbol(*rb, 0, 1);
  rb->m_braces.Add(std::make_unique<CBrace>(0, 2, 14.0));
  rb->m_texts.Add(std::make_unique<CTextMessage>());

  // The first outline ends where the second begins, so that point is kept once: 3 + 3 - 1 = 5
  // vertices. The second region's numbers rise by 2: wall 1 becomes 3 and brace end 2 becomes 4.
  // Its room is removed from the document, so b and rb must not be used after this.
  ra->JoinRegion(*rb, 0);
  ASSERT_EQ(ra->m_vertices.GetSize(), 5);
  EXPECT_EQ(ra->m_vertices.GetAt(4)->x, 0.0);
  EXPECT_EQ(ra->m_walls.GetAt(3)->m_dLength, 10.0);
  ASSERT_EQ(ra->m_placedSymbols.GetSize(), 1);
  EXPECT_EQ(ra->m_placedSymbols.GetAt(0)->m_nWall, 3);
  EXPECT_EQ(ra->m_braces.GetAt(0)->m_nTo, 4);
  EXPECT_EQ(ra->m_texts.GetSize(), 1);
  ASSERT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(host.deletedRooms, std::vector<std::string>{"B"});
}

TEST_F(RegionEditing, MatchingHeightsAcrossASharedSide) {
  CRegion a, b;
  Make(a, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  Make(b, {{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 0}});
  b.m_floorLevelMarkers.Add(15, 5, 0.2);
  b.m_ceilingMarkers.Add(15, 5, 2.5);
  a.m_floorLevelMarkers.Add(5, 5, 0.1);
  EXPECT_TRUE(a.SharesSide(b));
  // A ceiling height is relative to its region's own floor: b's ceiling is at 0.2 + 2.5 = 2.7,
  // which is 2.6 above a's floor at 0.1. The ceiling is matched before the floor because a's floor
  // level enters this sum.
  a.MatchCeilingHeight(b);
  ASSERT_EQ(a.m_ceilingMarkers.GetSize(), 2);
  EXPECT_DOUBLE_EQ(a.m_ceilingMarkers.GetAt(0)->z, 0.2 + 2.5 - 0.1);
  a.MatchFloorLevel(b);
  ASSERT_EQ(a.m_floorLevelMarkers.GetSize(), 2);
  EXPECT_DOUBLE_EQ(a.m_floorLevelMarkers.GetAt(1)->z, 0.2);

  CRegion apart;
  Make(apart, {{50, 50}, {60, 50}, {60, 60}, {50, 50}});
  ScriptedPrompts prompts;
  prompts.Expect(kSystemFailedMessage);
  a.MatchFloorLevel(apart);
  EXPECT_EQ(a.m_floorLevelMarkers.GetSize(), 2);
}

TEST_F(RegionEditing, OffsetMovesContentsAndRotationsTurnAsStated) {
  CRegion region;
  Make(region, square, true);
  region.m_ceilingMarkers.Add(1, 1, 2);
  region.m_texts.Add(std::make_unique<CTextMessage>(1.0, 1.0, "T", 0.2));
  region.m_extraPoints.Add(3, 3);
  // Moves by +5 in x and -2 in y: vertex (10, 0) gets x 15 and the marker's y goes from 1 to -1,
  // while its height stays. The stored extent corner has to follow.
  region.Offset(CPrecisionPoint(5, -2));
  EXPECT_EQ(region.m_vertices.GetAt(1)->x, 15.0);
  EXPECT_EQ(region.m_ceilingMarkers.GetAt(0)->y, -1.0);
  EXPECT_EQ(region.m_ceilingMarkers.GetAt(0)->z, 2.0);
  EXPECT_EQ(region.m_texts.GetAt(0)->m_anchor.x, 6.0);
  EXPECT_EQ(region.m_planeLines.GetAt(0)->m_end.x, 15.0);
  EXPECT_EQ(region.m_extraPoints.GetAt(0)->x, 3.0);  // extra points stay
  EXPECT_EQ(region.m_pTopLeft->x, 5.0);

  CPrecisionPoint p(1, 0);
  CRegion::RotatePoint(p, CPrecisionPoint(0, 0), kPi / 2);  // counter-clockwise
  EXPECT_NEAR(p.x, 0.0, 1e-15);
  EXPECT_NEAR(p.y, 1.0, 1e-15);

  CWallArray walls;
  walls.Add(std::make_unique<CWall>(1.0, 350.0));
  // The angle is given in radians but bearings are stored in degrees: 350 + 20 = 370 wraps to 10.
  walls.RotateBearings(kPi / 9);  // 20 degrees
  EXPECT_NEAR(walls.GetAt(0)->m_dBearing, 10.0, 1e-9);
}

TEST_F(RegionEditing, ScreenTests) {
  CRegion region;
  Make(region, square);
  // Scale 10 with the view centred: the square spans x 400..500 and y 200..300 on screen.
  EXPECT_FALSE(region.IsOffScreen(0, 0, 10, 400, 300));
  // A half width of -200 puts the square at x from -200 to -100, wholly left of the window.
  EXPECT_TRUE(region.IsOffScreen(0, 0, 10, -200, 300));
  host.selectionRect = ScreenRect{450, 150, 550, 250};
  EXPECT_TRUE(region.HasVertexInRect(0, 0, 10, 400, 300));
  host.selectionRect = ScreenRect{500, 150, 550, 250};  // vertex on the edge: not strictly inside
  EXPECT_FALSE(region.HasVertexInRect(0, 0, 10, 400, 300));
}

TEST(RegionText, TextAfterTheFirstLine) {
  EXPECT_EQ(TextAfterFirstLine("Kitchen\r\n  2.40 m  "), "2.40 m");
  EXPECT_EQ(TextAfterFirstLine("Kitchen"), "##LINENOTFOUND##");
  // A carriage return alone does not end the first line, so this text has no second line and
  // yields the same marker string as "Kitchen".
  EXPECT_EQ(TextAfterFirstLine("A\rB"), "##LINENOTFOUND##");
}

// The searches for the room under a point trust the stored extent corners: every operation that
// moves, adds or removes vertices leaves them at the bounds of the vertices.
TEST_F(RegionEditing, EveryChangeOfTheVerticesLeavesTheExtentsAtTheirBounds) {
  struct Case {
    const char* name;
    std::function<void(CRegion&)> change;
  };
  const Case cases[] = {
      {"a vertex inserted beyond them",
       [](CRegion& r) { r.InsertVertex(2, std::make_unique<CPrecisionPoint>(15, 5)); }},
      {"the vertices of one side deleted",
       [](CRegion& r) {
         // The higher index goes first, since deleting 1 would renumber 2. What is left lies on x
         // = 0, so the extents have to shrink.
         r.DeleteVertex(2);
         r.DeleteVertex(1);
       }},
      {"the vertices moved to other positions",
       [](CRegion& r) {
         CPrecisionPointArray moved;
         for (const CPrecisionPoint* p : r.m_vertices) moved.Add(p->x * 2.0 - 3.0, p->y * 0.5 + 1.0);
         r.CopyVertices(moved);
       }},
      {"rebuilt from measured lengths",
       [](CRegion& r) {
         for (int i = 1; i < r.m_walls.GetSize(); ++i) r.m_walls.GetAt(i)->m_dLength = 20.0;
         ASSERT_TRUE(r.RestoreOriginalLengths());
       }},
      {"turned about the first vertex", [](CRegion& r) { RotateRoomWalls(r, 0.5); }},
      {"the sides after a vertex turned", [](CRegion& r) { ASSERT_TRUE(r.TurnSidesAfter(1.0, 1)); }},
      {"the misclosure spread",
       [](CRegion& r) {
         // Moves the last vertex beyond the stored extents by writing to it directly, and opens a
         // gap of 2 to the first vertex for the spread to close.
         r.m_vertices.GetLast()->x = -2.0;
         ASSERT_TRUE(r.SpreadMisclosure());
       }},
      {"the misclosure spread onto a point",
       [](CRegion& r) { ASSERT_TRUE(r.SpreadMisclosureToPoint(CPrecisionPoint(-3, -4), 1)); }},
      {"the misclosure spread from the first vertex",
       [](CRegion& r) { ASSERT_TRUE(r.SpreadMisclosureToPoint(CPrecisionPoint(12, -3), 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRegion region;
    Make(region, square);
    // Gives the walls the true length and bearing of their sides, because the rebuild from
    // measured lengths works from these values and not from the vertices.
    for (int i = 1; i < region.m_walls.GetSize(); ++i) {
      const CPrecisionPoint& a = *region.m_vertices.GetAt(i - 1);
      const CPrecisionPoint& b = *region.m_vertices.GetAt(i);
      region.m_walls.GetAt(i)->m_dLength = a.Distance(b);
      region.m_walls.GetAt(i)->m_dBearing = CLine(a, b).GetBearing();
    }
    c.change(region);
    ExpectExtentsAreBounds(region);
  }
}

TEST_F(RegionEditing, ASpreadOrTurnThatWouldNotGiveNumbersLeavesTheRegionAsItWas) {
  struct Case {
    const char* name;
    std::function<bool(CRegion&)> change;
  };
  const Case cases[] = {
      {"the misclosure spread", [](CRegion& r) { return r.SpreadMisclosure(); }},
      {"the misclosure spread onto a point",
       [](CRegion& r) { return r.SpreadMisclosureToPoint(CPrecisionPoint(0, 0), 1); }},
      {"onto a point beyond doubles",
       [](CRegion& r) { return r.SpreadMisclosureToPoint(CPrecisionPoint(1e308, 0), 1); }},
      {"the sides after a vertex turned", [](CRegion& r) { return r.TurnSidesAfter(0.3, 0); }},
      {"positions that are not numbers",
       [](CRegion& r) {
         CPrecisionPointArray moved;
         moved.CopyFrom(r.m_vertices);
         moved.GetAt(2)->y = std::nan("");
         return r.CopyVertices(moved);
       }},
  };
  // Sides of 1e200 have lengths beyond doubles.
  const std::vector<XY> huge{{0, 0}, {1e200, 0}, {1e200, 1e200}, {0, 1e200}, {0.5, 0.5}};
  // The coordinates themselves are finite, so AddVertex accepts them; it is the square of a side,
  // 1e400, that overflows. The last point differs from the first, which leaves a misclosure to
  // spread.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRegion region;
    Make(region, huge);
    // Given a recognisable value, so that a change made to it before the refusal would show below.
    region.m_referencePoint = CPrecisionPoint(1, 2);
    EXPECT_FALSE(c.change(region));
    for (int i = 0; i < region.m_vertices.GetSize(); ++i) {
      EXPECT_EQ(region.m_vertices.GetAt(i)->x, huge[static_cast<std::size_t>(i)].x) << i;
      EXPECT_EQ(region.m_vertices.GetAt(i)->y, huge[static_cast<std::size_t>(i)].y) << i;
    }
    EXPECT_EQ(region.m_referencePoint.x, 1.0);
    EXPECT_EQ(region.m_referencePoint.y, 2.0);
  }
}
