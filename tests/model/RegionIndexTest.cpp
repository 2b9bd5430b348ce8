// The grid of regions: every answer holds each region whose stored extents meet the box, in
// document order, and follows the drawing through the changes that move regions.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PlanBuilder.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/RegionIndex.h"
#include "model/Room.h"

namespace {

// The regions a walk over the whole drawing finds meeting the box, in document order.
std::vector<CRegion*> Walk(const CKOVDoc& doc, double minX, double minY, double maxX, double maxY) {
  std::vector<CRegion*> regions;
  for (CRoom* room : doc.m_rooms)
    for (CRegion* region : room->m_regions) {
      const double x0 = std::min(region->m_pTopLeft->x, region->m_pBottomRight->x);
      const double x1 = std::max(region->m_pTopLeft->x, region->m_pBottomRight->x);
      const double y0 = std::min(region->m_pTopLeft->y, region->m_pBottomRight->y);
      const double y1 = std::max(region->m_pTopLeft->y, region->m_pBottomRight->y);
      if (x1 >= minX && x0 <= maxX && y1 >= minY && y0 <= maxY) regions.push_back(region);
    }
  return regions;
}

// What the index answers, less the regions outside the box (it may add some), in its order.
std::vector<CRegion*> Asked(RegionIndex& index, const CKOVDoc& doc, double minX, double minY, double maxX,
                            double maxY) {
  const std::vector<CRegion*> inside = Walk(doc, minX, minY, maxX, maxY);
  std::vector<CRegion*> regions;
  for (const RegionIndex::Entry& entry : index.Meeting(doc, minX, minY, maxX, maxY)) {
    EXPECT_TRUE(entry.region->m_pOwner == entry.room);
    if (std::find(inside.begin(), inside.end(), entry.region) != inside.end()) regions.push_back(entry.region);
  }
  return regions;
}

void ExpectSameAsWalk(RegionIndex& index, const CKOVDoc& doc) {
  const double boxes[][4] = {{-1, -1, 1, 1},     {0, 0, 50, 50}, {13, 7, 13.5, 7.5},  {-100, -100, 100, 100},
                             {49, 49, 200, 200}, {5, -3, 5, 60}, {200, 200, 300, 300}};
  for (const auto& b : boxes) EXPECT_EQ(Asked(index, doc, b[0], b[1], b[2], b[3]), Walk(doc, b[0], b[1], b[2], b[3]));
}

TEST(RegionIndex, AnswersAsAWalkAndFollowsTheDrawing) {
  CKOVDoc doc;
  RegionIndex index;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) AddRectangularRoom(doc, i * 5.0, j * 5.0, i * 5.0 + 4, j * 5.0 + 3, Turn::clockwise);
  AddRectangularRoom(doc, -20, -20, 80, 80, Turn::clockwise);  // over every cell
  ExpectSameAsWalk(index, doc);

  // A room moved and its extents taken again.
  CRegion* moved = doc.m_rooms.GetAt(3)->FirstRegion();
  for (CPrecisionPoint* p : moved->m_vertices) p->x += 30.0;
  moved->ComputeExtents();
  ExpectSameAsWalk(index, doc);

  // Rooms deleted, inserted at the front, a second region added to a room.
  doc.DeleteRoom(*doc.m_rooms.GetAt(10), false);
  auto front = std::make_unique<CRoom>(&doc);
  CRoom* first = front.get();
  doc.m_rooms.InsertAt(0, std::move(front));
  AddRegion(*first, {{12, 12}, {14, 12}, {14, 14}, {12, 12}});
  AddRegion(*doc.m_rooms.GetAt(5), {{40, 40}, {45, 40}, {45, 45}, {40, 40}});
  ExpectSameAsWalk(index, doc);

  // Extents that are not numbers are in every answer.
  moved->m_pTopLeft->x = std::numeric_limits<double>::quiet_NaN();
  CRegion::ExtentsChanged();
  const auto& all = index.Meeting(doc, 200, 200, 300, 300);
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const RegionIndex::Entry& e) { return e.region == moved; }));

  // Another drawing is another index.
  CKOVDoc other;
  AddRectangularRoom(other, 0, 0, 1, 1, Turn::clockwise);
  ASSERT_EQ(index.All(other).size(), 1u);
  EXPECT_EQ(index.All(doc).size(), static_cast<std::size_t>(doc.m_rooms.GetSize() + 1));
}

}  // namespace
