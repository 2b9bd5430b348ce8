/*
 * Puts rooms straight into a drawing for tests and checks the geometry that results. The builders
 * stack up: a rectangle becomes an outline, the outline goes to a new room, and that room's region
 * takes the points one by one. The returned pointers are borrowed, as the document owns the room
 * and the room its region.
 */
#include "PlanBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/Wall.h"

CRoom* AddEmptyRoom(CKOVDoc& doc, const std::string& floor) {
  // The room knows its document from the start, so that its regions find the drawing's layers.
  CRoom* room = doc.m_rooms.Add(std::make_unique<CRoom>(&doc));
  room->m_strFloor = floor;
  return room;
}

CRegion* AddRegion(CRoom& room, const Outline& outline, int wallLayer) {
  CRegion* region = room.m_regions.AddRegion(std::make_unique<CRegion>(&room));
  for (const auto& [x, y] : outline) region->AddVertex(x, y);
  // The layer is set after the vertices because adding them is what makes the walls. A negative
  // wallLayer leaves each wall on the layer it already has.
  if (wallLayer >= 0)
    for (CWall* wall : region->m_walls) wall->m_nLayerId = wallLayer;
  return region;
}

CRegion* AddRoom(CKOVDoc& doc, const Outline& outline, const std::string& floor, int wallLayer) {
  return AddRegion(*AddEmptyRoom(doc, floor), outline, wallLayer);
}

CRegion* AddRectangularRoom(CKOVDoc& doc, double x0, double y0, double x1, double y1, Turn turn,
                            const std::string& floor, int wallLayer) {
  // The first point is repeated to close the ring, so corners (0,0) and (4,3) give five points;
  // clockwise they are (0,0), (0,3), (4,3), (4,0), (0,0).
  const Outline outline = turn == Turn::clockwise ? Outline{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}
                                                  : Outline{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  return AddRoom(doc, outline, floor, wallLayer);
}

void ExpectVertices(const CRegion& region, const Outline& expected, double tolerance) {
  // A wrong count ends this check at once, so the loop never reads past the shorter list; the
  // calling test itself goes on.
  ASSERT_EQ(region.m_vertices.GetSize(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(region.m_vertices.GetAt(static_cast<int>(i))->x, expected[i].first, tolerance) << "vertex " << i;
    EXPECT_NEAR(region.m_vertices.GetAt(static_cast<int>(i))->y, expected[i].second, tolerance) << "vertex " << i;
  }
}

void ExpectExtentsAreBounds(const CRegion& region) {
  ASSERT_GT(region.m_vertices.GetSize(), 0);
  ASSERT_TRUE(region.m_pTopLeft && region.m_pBottomRight);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < region.m_vertices.GetSize(); ++i) {
    const CPrecisionPoint& p = *region.m_vertices.GetAt(i);
    // The first vertex seeds the bounds. Starting from 0 would give a room between x = 5 and x = 9
    // a false minimum of 0.
    minX = i == 0 ? p.x : std::fmin(minX, p.x);
    maxX = i == 0 ? p.x : std::fmax(maxX, p.x);
    minY = i == 0 ? p.y : std::fmin(minY, p.y);
    maxY = i == 0 ? p.y : std::fmax(maxY, p.y);
  }
  EXPECT_DOUBLE_EQ(region.m_pTopLeft->x, minX);
  EXPECT_DOUBLE_EQ(region.m_pTopLeft->y, maxY);
  EXPECT_DOUBLE_EQ(region.m_pBottomRight->x, maxX);
  EXPECT_DOUBLE_EQ(region.m_pBottomRight->y, minY);
}
