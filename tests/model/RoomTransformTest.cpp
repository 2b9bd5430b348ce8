// Turning a region's walls about its first vertex, and moving a room with the rooms that hang
// on it.

#include <gtest/gtest.h>

#include <cmath>

#include "FakeViewHost.h"
#include "PlanBuilder.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Room.h"

namespace {

double SideLength(const CRegion& region, int i) {
  const CPrecisionPoint& a = *region.m_vertices.GetAt(i - 1);
  const CPrecisionPoint& b = *region.m_vertices.GetAt(i);
  return std::hypot(b.x - a.x, b.y - a.y);
}

class RoomTransforms : public ::testing::Test {
 protected:
  RoomTransforms() : host(&doc) {}

  // A 1 x 1 room at (x, 0) hanging on the room at `link`, with one path point at its corner.
  CRoom* AddLinked(double x, int link) {
    CRegion* region = AddRoom(doc, {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}, {x, 0}});
    CRoom* room = region->m_pOwner;
    room->m_nLinkIndex = link;
    room->m_path.Add(std::make_unique<CPrecisionPoint>(x, 0, 0));
    return room;
  }

  CKOVDoc doc;
  FakeViewHost host;
};

}  // namespace

TEST(RotateRoomWalls, TurnsTheOutlineAboutItsFirstVertexKeepingEverySide) {
  CKOVDoc doc;
  CRegion* region = AddRoom(doc, {{1, 1}, {5, 1}, {5, 3}, {1, 3}, {1, 1}});
  region->m_vertices.GetAt(2)->z = 2.5;
  RotateRoomWalls(*region, kPi / 2);
  const double expected[][2] = {{1, 1}, {1, 5}, {-1, 5}, {-1, 1}, {1, 1}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(region->m_vertices.GetAt(i)->x, expected[i][0], 1e-9);
    EXPECT_NEAR(region->m_vertices.GetAt(i)->y, expected[i][1], 1e-9);
  }
  // Heights stay with their vertices.
  EXPECT_DOUBLE_EQ(region->m_vertices.GetAt(2)->z, 2.5);
}

TEST(RotateRoomWalls, ZeroKeepsTheOutlineAndShortRegionsAreLeftAlone) {
  CKOVDoc doc;
  const Outline outline{{0, 0}, {3.2, 0.4}, {2.9, 4.1}, {-0.7, 3.3}, {0, 0}};
  CRegion* region = AddRoom(doc, outline);
  double before[5];
  for (int i = 1; i < 5; ++i) before[i] = SideLength(*region, i);
  RotateRoomWalls(*region, 0.0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(region->m_vertices.GetAt(i)->x, outline[static_cast<std::size_t>(i)].first, 1e-9);
    EXPECT_NEAR(region->m_vertices.GetAt(i)->y, outline[static_cast<std::size_t>(i)].second, 1e-9);
  }
  RotateRoomWalls(*region, 0.7);
  for (int i = 1; i < 5; ++i) EXPECT_NEAR(SideLength(*region, i), before[i], 1e-9);

  CRegion* single = AddRoom(doc, {{2, 3}});
  RotateRoomWalls(*single, 1.0);
  EXPECT_DOUBLE_EQ(single->m_vertices.GetAt(0)->x, 2.0);
  EXPECT_DOUBLE_EQ(single->m_vertices.GetAt(0)->y, 3.0);
  // A turn that is not a number changes nothing.
  RotateRoomWalls(*region, std::nan(""));
  EXPECT_NEAR(SideLength(*region, 1), before[1], 1e-9);
  EXPECT_TRUE(std::isfinite(region->m_vertices.GetAt(3)->x));
}

TEST_F(RoomTransforms, MovesTheRoomsHangingOnItDownTheLinks) {
  CRoom* a = AddLinked(0, -1);
  CRoom* b = AddLinked(10, 0);   // hangs on a
  CRoom* c = AddLinked(20, 1);   // hangs on b
  CRoom* d = AddLinked(30, -1);  // on its own
  const CPrecisionPoint v(1, 2, 0);
  EXPECT_EQ(OffsetLinkedRooms(doc.m_rooms, *a, v, true, false), 3);
  EXPECT_DOUBLE_EQ(a->FirstRegion()->m_vertices.GetAt(0)->x, 1.0);
  EXPECT_DOUBLE_EQ(b->FirstRegion()->m_vertices.GetAt(0)->x, 11.0);
  EXPECT_DOUBLE_EQ(c->FirstRegion()->m_vertices.GetAt(0)->y, 2.0);
  EXPECT_DOUBLE_EQ(d->FirstRegion()->m_vertices.GetAt(0)->x, 30.0);
  // The room asked for keeps its path when told so; the rooms hanging on it always move theirs.
  EXPECT_DOUBLE_EQ(a->m_path.GetAt(0)->x, 0.0);
  EXPECT_DOUBLE_EQ(b->m_path.GetAt(0)->x, 11.0);
  EXPECT_DOUBLE_EQ(c->m_path.GetAt(0)->x, 21.0);

  // Without cascade only the room moves.
  EXPECT_EQ(OffsetLinkedRooms(doc.m_rooms, *a, v, false, true), 1);
  EXPECT_DOUBLE_EQ(a->m_path.GetAt(0)->x, 1.0);
  EXPECT_DOUBLE_EQ(b->FirstRegion()->m_vertices.GetAt(0)->x, 11.0);
}

TEST_F(RoomTransforms, ACycleOfLinksMovesEachRoomOnceAndKeepsTheLinks) {
  // An older drawing may hold links that lead round: a -> c -> b -> a, and e hanging on itself.
  CRoom* a = AddLinked(0, 2);
  CRoom* b = AddLinked(10, 0);
  CRoom* c = AddLinked(20, 1);
  CRoom* e = AddLinked(40, 3);
  EXPECT_EQ(OffsetLinkedRooms(doc.m_rooms, *a, CPrecisionPoint(5, 0, 0), true, true), 3);
  EXPECT_DOUBLE_EQ(a->FirstRegion()->m_vertices.GetAt(0)->x, 5.0);
  EXPECT_DOUBLE_EQ(b->FirstRegion()->m_vertices.GetAt(0)->x, 15.0);
  EXPECT_DOUBLE_EQ(c->FirstRegion()->m_vertices.GetAt(0)->x, 25.0);
  EXPECT_EQ(a->m_nLinkIndex, 2);
  EXPECT_EQ(b->m_nLinkIndex, 0);
  EXPECT_EQ(c->m_nLinkIndex, 1);

  EXPECT_EQ(OffsetLinkedRooms(doc.m_rooms, *e, CPrecisionPoint(1, 0, 0), true, true), 1);
  EXPECT_DOUBLE_EQ(e->FirstRegion()->m_vertices.GetAt(0)->x, 41.0);
  EXPECT_EQ(e->m_nLinkIndex, 3);
}
