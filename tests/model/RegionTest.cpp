// Regions: construction, the region list's numbering, copying and emptying.

#include <gtest/gtest.h>

#include "FakeViewHost.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"

namespace {

// Adds a room with one square region, closed by repeating the first corner as a fifth point. The
// room goes into the document first, and the region is built with it as owner. The returned
// pointer belongs to the room's list and dangles once the region is deleted.
CRegion* AddRoomWithSquare(CKOVDoc& doc, double x0, double size) {
  auto room = std::make_unique<CRoom>();
  CRoom* r = doc.m_rooms.Add(std::move(room));
  auto region = std::make_unique<CRegion>(r);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}, {0.0, 0.0}})
    region->AddVertex(x0 + x, y);
  return r->m_regions.AddRegion(std::move(region));
}

}  // namespace

TEST(Region, ANewRegionHasItsDefaults) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  CRegion region;
  EXPECT_EQ(region.m_nId, -1);
  EXPECT_EQ(region.m_nState, 0);
  EXPECT_EQ(region.m_nOrientation, 2);
  EXPECT_EQ(region.m_nSelectedItem, -1);
  EXPECT_NE(region.m_pGrid, nullptr);
  EXPECT_TRUE(region.SourceOutline().IsEmpty());
  EXPECT_EQ(region.m_pTopLeft->x, 0.0);
  EXPECT_EQ(region.m_pBottomRight->y, 0.0);
  // This region lies in no room, so it can reach its document only through the view host.
  EXPECT_EQ(region.Document(), &doc);
  CWall wall;
  EXPECT_EQ(wall.m_dLength, -999.0);
  EXPECT_EQ(wall.m_dBearing, -999.0);
}

// The counter holds the last number given out: a new drawing hands out 0 and 1, and the region
// that brings its own id 40 keeps it and leaves the counter at 1.
TEST(Region, TheRegionListNumbersOnlyRegionsWithoutAnId) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  CRegionArray regions;
  regions.AddRegion(std::make_unique<CRegion>());
  regions.AddRegion(std::make_unique<CRegion>());
  auto kept = std::make_unique<CRegion>();
  kept->m_nId = 40;
  regions.AddRegion(std::move(kept));
  EXPECT_EQ(regions.GetAt(0)->m_nId, 0);  // the first region of a new drawing gets 0
  EXPECT_EQ(regions.GetAt(1)->m_nId, 1);
  EXPECT_EQ(regions.GetAt(2)->m_nId, 40);
  EXPECT_EQ(doc.m_nRegionCounter, 1);
}

TEST(Region, CopyReplacesTheTargetsItemsAndKeepsKinds) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  CRegion source;
  for (int i = 0; i < 3; ++i) source.AddVertex(i, i * 2.0);
  source.m_falseCeilingMarkers.Add(1, 1, 2.4);
  source.m_cameras.Add(std::make_unique<CCamera>());
  source.m_gridLines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(1, 0)));
  source.m_extraLines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(0, 1)));
  source.m_nId = 5;
  source.m_nSourceRegionId = 9;
  source.m_strName = "Kitchen";
  source.m_pGrid->m_dGap = 0.003;

  CRegion target;
  // The target starts with items of its own: were the source's items appended instead of replacing
  // them, the sizes of 1 below would be 2.
  target.m_falseCeilingMarkers.Add(9, 9, 9);
  target.m_cameras.Add(std::make_unique<CCamera>());
  target.m_gridLines.Add(std::make_unique<CLine>());
  target.m_integers = {1, 2};
  target.Copy(source);

  EXPECT_EQ(target.m_falseCeilingMarkers.GetSize(), 1);
  EXPECT_EQ(target.m_falseCeilingMarkers.GetAt(0)->z, 2.4);
  ASSERT_EQ(target.m_cameras.GetSize(), 1);
  EXPECT_NE(dynamic_cast<CCamera*>(target.m_cameras.GetAt(0)), nullptr);
  EXPECT_EQ(target.m_gridLines.GetSize(), 1);
  ASSERT_EQ(target.m_extraLines.GetSize(), 1);
  EXPECT_EQ(target.m_extraLines.GetAt(0)->m_end.y, 1.0);
  EXPECT_EQ(target.m_vertices.GetSize(), 3);
  // The vertices are new objects, as each region owns its own; shared ones would be deleted twice.
  EXPECT_NE(target.m_vertices.GetAt(0), source.m_vertices.GetAt(0));
  EXPECT_EQ(target.m_walls.GetSize(), 3);
  EXPECT_EQ(target.m_nId, 5);
  EXPECT_EQ(target.m_nSourceRegionId, -1);  // not copied
  EXPECT_EQ(target.m_strName, "Kitchen");
  EXPECT_TRUE(target.m_integers.empty());
  ASSERT_NE(target.m_pGrid, nullptr);
  EXPECT_EQ(target.m_pGrid->m_dGap, 0.003);
  EXPECT_NE(target.m_pGrid.get(), source.m_pGrid.get());

  // Copy replaces the target's items, so without a check for this case the region would lose its
  // own outline.
  target.Copy(target);  // onto itself: nothing happens
  EXPECT_EQ(target.m_vertices.GetSize(), 3);
}

// Emptying leaves m_pGrid null, though a new region has a grid; code that goes on using the region
// must allow for that.
TEST(Region, EmptyingLeavesNoListFilledAndNoGrid) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  CRegion region;
  for (int i = 0; i < 3; ++i) region.AddVertex(i, 0);
  region.m_texts.Add(std::make_unique<CTextMessage>());
  region.m_braces.Add(std::make_unique<CBrace>(0, 2, 1.0));
  region.m_stairs.Add(std::make_unique<CStair>());
  region.m_extraPoints.Add(1, 1);
  region.DeleteAll(true);
  EXPECT_TRUE(region.m_vertices.IsEmpty());
  EXPECT_TRUE(region.m_walls.IsEmpty());
  EXPECT_TRUE(region.m_texts.IsEmpty());
  EXPECT_TRUE(region.m_braces.IsEmpty());
  EXPECT_TRUE(region.m_stairs.IsEmpty());
  EXPECT_TRUE(region.m_extraPoints.IsEmpty());
  EXPECT_EQ(region.m_pGrid, nullptr);
}

// The beam belongs to region a and its end to region b, tied by pointers both ways. Emptying b
// with false removes the beam from a as well, which would otherwise keep a pointer to a deleted
// end.
TEST(Region, EmptyingWithoutRelinkDeletesABeamWhoseEndItHolds) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  CRegion* a = AddRoomWithSquare(doc, 0, 4);
  CRegion* b = AddRoomWithSquare(doc, 10, 4);
  auto beam = std::make_unique<CBeam>(a);
  beam->m_nStartVertex = 0;
  beam->m_nStartWall = 1;
  CBeam* placed = a->m_beams.AddBeam(std::move(beam));
  auto end = std::make_unique<CBeamEnd>();
  end->m_pRegion = b;
  CBeamEnd* placedEnd = b->m_beamEnds.AddBeamEnd(std::move(end));
  placed->SetBeamEnd(placedEnd);
  placedEnd->SetBeam(placed);

  b->DeleteAll(false);
  EXPECT_TRUE(b->m_beamEnds.IsEmpty());
  EXPECT_TRUE(a->m_beams.IsEmpty());
}

TEST(Region, RemovingFromTheRoomDeletesTheRegion) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  CRegion* region = AddRoomWithSquare(doc, 0, 2);
  // The room is noted first: RemoveFromRoom deletes the region, so the pointer must not be used
  // after that call.
  CRoom* room = region->m_pOwner;
  room->m_regions.AddRegion(std::make_unique<CRegion>(room));
  region->RemoveFromRoom();
  EXPECT_EQ(room->m_regions.GetSize(), 1);
}
