// The grids of regions: every answer holds each region whose stored extents meet the box, in
// document order, and follows the drawing through the changes that move regions; the region
// with the nearest wall is the one a walk in document order finds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PlanBuilder.h"
#include "model/KOVDoc.h"
#include "model/Line.h"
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

// The walls' distance as the searches under the cursor measure it.
double ToWalls(const CRegion& region, double x, double y) {
  double best = kNearestStart;
  const CPrecisionPoint p(x, y);
  for (int i = 0; i + 1 < region.m_vertices.GetSize(); ++i)
    best = std::min(best, SegmentDistance(*region.m_vertices.GetAt(i), *region.m_vertices.GetAt(i + 1), p));
  return best;
}

// Every point of a table of cursor positions gets the region and distance of a walk, in
// document order, over the regions near a window that the filter admits, taking only a
// strictly nearer region; for the whole plan and a part of it in turn.
void ExpectNearestAsWalk(WallIndex& index, const CKOVDoc& doc, const WallIndex::Takes& takes) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double points[][2] = {{2, 1.5},  {4, 1.5},    {4.5, 4},  {12.5, 7},  {0, 0},      {-30, 20}, {60, 60},
                              {25, -40}, {1e9, -1e9}, {48, 2.5}, {22.5, 22}, {kNaN, 3.0}, {47, 47},  {5, 5},
                              {-3, 25},  {-10, 1.5},  {32, 3.6}, {30, 30.2}, {50, 1},     {14.9, 9}, {1e300, 1e300}};
  // Ending where it starts, so that a next check starts with the index current.
  const double windows[][4] = {
      {-100, -100, 100, 100}, {10, 0, 40, 20}, {kNaN, kNaN, kNaN, kNaN}, {-100, -100, 100, 100}};
  RegionIndex regions;
  for (const auto& window : windows)
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1] << " in " << window[0] << ", " << window[1]);
      const std::vector<RegionIndex::Entry>& candidates =
          regions.Meeting(doc, window[0], window[1], window[2], window[3]);
      CRegion* walked = nullptr;
      double best = kNearestStart;
      for (const RegionIndex::Entry& entry : candidates) {
        if (!takes(*entry.room, *entry.region)) continue;
        const double d = ToWalls(*entry.region, p[0], p[1]);
        if (d < best) {
          best = d;
          walked = entry.region;
        }
      }
      double distance = kNearestStart;
      CRegion* found = index.Nearest(
          doc, candidates, window, p[0], p[1], takes,
          [&](const CRegion& region) { return ToWalls(region, p[0], p[1]); }, distance);
      EXPECT_EQ(found, walked);
      if (walked != nullptr) {
        EXPECT_EQ(distance, best);
      }
    }
}

TEST(WallIndex, FindsTheRegionAWalkInDocumentOrderFinds) {
  CKOVDoc doc;
  WallIndex index;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) AddRectangularRoom(doc, i * 5.0, j * 5.0, i * 5.0 + 4, j * 5.0 + 3, Turn::clockwise);
  // Rooms on top of others: equally near, the first in the document wins.
  AddRectangularRoom(doc, 0, 0, 4, 3, Turn::counterClockwise);
  AddRectangularRoom(doc, 45, 45, 49, 48, Turn::clockwise);
  AddRectangularRoom(doc, -20, -20, 80, 80, Turn::clockwise);  // over every cell
  AddRegion(*doc.m_rooms.GetAt(7), {{12, 12}});                // no wall
  CRegion* broken = AddRegion(*doc.m_rooms.GetAt(8), {{30, 30}, {31, 30}, {31, 31}, {30, 30}});
  broken->m_vertices.GetAt(1)->y = std::numeric_limits<double>::quiet_NaN();
  const WallIndex::Takes every = [](const CRoom&, const CRegion&) { return true; };
  ExpectNearestAsWalk(index, doc, every);
  // A filter that turns regions away (as rooms of a referenced drawing are).
  ExpectNearestAsWalk(index, doc,
                      [&](const CRoom& room, const CRegion&) { return doc.m_rooms.IndexOf(&room) % 3 != 0; });

  // Walls moved in place by an edit, which marks the drawing modified.
  CRegion* moved = doc.m_rooms.GetAt(3)->FirstRegion();
  for (CPrecisionPoint* p : moved->m_vertices) p->x += 30.0;
  moved->ComputeExtents();
  doc.SetModifiedFlag();
  ExpectNearestAsWalk(index, doc, every);

  // An edit during a paint is not taken for the paint's own lists of points.
  index.BeginPaint(doc);
  for (CPrecisionPoint* p : moved->m_vertices) p->y -= 12.0;
  doc.SetModifiedFlag();
  CPrecisionPointArray scratch;
  scratch.Add(1.0, 1.0);
  index.EndPaint(doc);
  ExpectNearestAsWalk(index, doc, every);

  // Rooms deleted and added.
  doc.DeleteRoom(*doc.m_rooms.GetAt(10), false);
  AddRectangularRoom(doc, 47, 1, 49, 4, Turn::clockwise);
  ExpectNearestAsWalk(index, doc, every);
}

}  // namespace
