#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Beam.h"
#include "model/GridManager.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "tests/support/PlanBuilder.h"
#include "tests/support/RecordingDrawingContext.h"

namespace {

// A beam of `owner` whose end lies in `endRegion`, linked to `linked` when given.
CBeam* AddBeam(CRegion& owner, CRegion& endRegion, CRoom* linked) {
  auto beam = std::make_unique<CBeam>(&owner);
  beam->m_nStartVertex = 0;
  beam->m_nStartWall = 1;
  beam->m_dStartDistance = 0.5;
  beam->m_dWidth = 0.3;
  if (linked != nullptr) {
    beam->m_nLinked = 1;
    beam->m_pLinkedRoom = linked;
  }
  auto end = std::make_unique<CBeamEnd>();
  end->m_pRegion = &endRegion;
  end->m_nEndVertex = 2;
  end->m_nEndWall = 3;
  end->m_dEndDistance = 0.5;
  CBeam* placed = owner.m_beams.AddBeam(std::move(beam));
  CBeamEnd* placedEnd = endRegion.m_beamEnds.AddBeamEnd(std::move(end));
  placed->SetBeamEnd(placedEnd);
  placedEnd->SetBeam(placed);
  return placed;
}

PenTable Pens() {
  PenTable pens;
  for (int i = 0; i < 21; ++i) pens.push_back(Pen{PenStyle::solid, 1, Color{static_cast<std::uint8_t>(i), 0, 0}});
  return pens;
}

// A drawing whose rooms point at one another both ways along the room list, so that freeing
// it meets every kind of link whichever room goes first: a beam room built on a host's beam,
// a second region handing its linked beams over to an earlier and to a later room, beam ends
// in other rooms, tile rooms of a converted grid, regions following another room's outline,
// beam ends held by one room while naming another, rooms in the transformations' room set and
// the plane region.
void BuildLinkedDrawing(CKOVDoc& doc) {
  CRegion* host = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise, "AUTO");
  CRegion* beamRoom = AddRectangularRoom(doc, 2, 0, 3, 10, Turn::clockwise, "AUTO");
  beamRoom->m_nBeamLink = 1;
  beamRoom->m_nBeamRoom = 1;
  CRegion* middle = AddRectangularRoom(doc, 20, 0, 30, 10, Turn::clockwise, "AUTO");
  CRegion* tiled = AddRectangularRoom(doc, 40, 0, 44, 4, Turn::clockwise, "AUTO");

  AddBeam(*host, *middle, beamRoom->m_pOwner);
  // The second region of the middle room hands its beams over when it goes.
  CRegion* handing = AddRegion(*middle->m_pOwner, {{21, 1}, {29, 1}, {29, 9}, {21, 9}, {21, 1}});
  handing->m_nBeamLink = 1;
  AddBeam(*handing, *host, host->m_pOwner);
  AddBeam(*handing, *tiled, tiled->m_pOwner);
  AddBeam(*tiled, *handing, nullptr);
  // Ends whose far wall was found in another room stay in the list they were made in: one
  // naming a later room, one an earlier room.
  AddBeam(*host, *host, nullptr)->m_pEnd->m_pRegion = tiled;
  AddBeam(*tiled, *tiled, nullptr)->m_pEnd->m_pRegion = host;

  CGridManager& grid = *tiled->m_pGrid;
  grid.m_bRotationFromSymbols = 0;
  RecordingDrawingContext dc;
  grid.UpdateTiles(doc, dc, Pens(), 0, 0, 10, 400, 300);
  EXPECT_TRUE(grid.TilesToRooms());

  CRegion* follower = AddRectangularRoom(doc, 50, 0, 60, 10, Turn::clockwise, "AUTO");
  follower->FollowSourceOutline(*host);
  host->FollowSourceOutline(*follower->m_pOwner->FirstRegion());
  middle->FollowSourceOutline(*tiled);

  doc.m_fileTransformations.m_rooms.Add(host->m_pOwner);
  doc.m_fileTransformations.m_rooms.Add(tiled->m_pOwner);
  doc.m_pPlaneRegion = middle;
}

TEST(DocumentFreeing, ALinkedDrawingIsFreedWithoutDanglingReferences) {
  const std::vector<std::pair<const char*, std::function<void(CKOVDoc&)>>> ways = {
      {"rooms cleared", [](CKOVDoc& doc) { doc.ClearRooms(); }},
      {"contents deleted", [](CKOVDoc& doc) { doc.DeleteContents(); }},
  };
  for (const auto& [name, free] : ways) {
    SCOPED_TRACE(name);
    CKOVDoc doc;
    BuildLinkedDrawing(doc);
    ASSERT_GT(doc.m_rooms.GetSize(), 5);  // the tile rooms were made
    free(doc);
    EXPECT_TRUE(doc.m_rooms.IsEmpty());
    EXPECT_EQ(doc.m_fileTransformations.m_rooms.GetSize(), 0);
    EXPECT_EQ(doc.m_pPlaneRegion, nullptr);

    // The emptied document takes a drawing again and frees it once more.
    BuildLinkedDrawing(doc);
    doc.ClearRooms();
    EXPECT_TRUE(doc.m_rooms.IsEmpty());
  }
}

TEST(DocumentFreeing, ALinkedDrawingGoesWithItsDocument) {
  auto doc = std::make_unique<CKOVDoc>();
  BuildLinkedDrawing(*doc);
  doc.reset();  // the address sanitizer reports any room read after it was freed
}

// A room's own clean-up still runs for every room, whichever end of the list it stands at.
TEST(DocumentFreeing, EveryRoomLetsGoOfWhatItHolds) {
  CKOVDoc doc;
  std::vector<CRegion*> regions;
  for (int i = 0; i < 4; ++i) regions.push_back(AddRectangularRoom(doc, i * 10.0, 0, i * 10.0 + 5, 5, Turn::clockwise));
  // Each region follows the next one's outline and the last follows the first: a ring.
  for (std::size_t i = 0; i < regions.size(); ++i) regions[i]->FollowSourceOutline(*regions[(i + 1) % regions.size()]);
  // Beams across the whole list: each room holds the end of the beam of the room before it.
  for (std::size_t i = 0; i < regions.size(); ++i)
    AddBeam(*regions[i], *regions[(i + 1) % regions.size()], regions[(i + 2) % regions.size()]->m_pOwner);
  doc.ClearRooms();
  EXPECT_TRUE(doc.m_rooms.IsEmpty());
}

// A beam laid out from its walls whose far wall belongs to another room: the end moves into
// that room's list, so deleting the room takes the end with it instead of leaving the host a
// beam whose end names a freed region.
TEST(DocumentFreeing, ABeamEndingInAnotherRoomGoesWithThatRoom) {
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "end moved back by an edit" : "end found in the inner room");
    CKOVDoc doc;
    CRegion* host = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
    CRegion* inner = AddRectangularRoom(doc, 2, 2, 8, 8, Turn::clockwise);
    CBeam* beam = AddBeam(*host, *host, nullptr);
    beam->m_dStartDistance = 5.0;
    beam->ComputeFromWalls(doc.m_rooms);
    ASSERT_EQ(beam->m_pEnd->m_pRegion, inner);  // the inner room's wall is the nearest across
    EXPECT_TRUE(host->m_beamEnds.IsEmpty());
    ASSERT_EQ(inner->m_beamEnds.GetSize(), 1);
    EXPECT_EQ(inner->m_beamEnds.GetAt(0)->m_pBeam, beam);
    EXPECT_EQ(beam->m_nEndRegionId, inner->m_nId);

    if (edited) {
      beam->MoveEndToRegion(host);
      EXPECT_TRUE(inner->m_beamEnds.IsEmpty());
      ASSERT_EQ(host->m_beamEnds.GetSize(), 1);
      doc.DeleteRoom(*inner->m_pOwner, false);
      EXPECT_EQ(host->m_beams.GetSize(), 1);
      EXPECT_EQ(beam->m_pEnd->m_pRegion, host);
    } else {
      doc.DeleteRoom(*inner->m_pOwner, false);
      ASSERT_EQ(host->m_beams.GetSize(), 1);
      EXPECT_EQ(beam->m_pEnd, nullptr);
    }
    doc.ClearRooms();  // the address sanitizer reports a freed region read on the way
  }
}

}  // namespace
