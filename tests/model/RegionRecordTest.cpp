// The region record of the drawing file under every version branch, checked against bytes
// written by hand, and the repairs a load makes.

#include <gtest/gtest.h>

#include <map>

#include "ByteBuilder.h"
#include "DrawingFixtures.h"
#include "FakeViewHost.h"
#include "ScriptedPrompts.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "platform/core/Archive.h"

namespace {

// The expected bytes come from the fixture and not from CRegion, so a reader and a writer that
// share the same mistake still fail against them.
std::string RegionBytes(const RegionFixture& f) {
  ByteBuilder b;
  AppendRegionRecord(b, f);
  return b.bytes;
}

// The layout read follows doc.m_strVersion, so a caller sets the tag before calling. Nothing may
// be left over: a loader that takes one field too few leaves bytes behind and fails the last
// check, even where the fields it did read look right. The region comes back owned by the caller
// and lies in no room.
std::unique_ptr<CRegion> Load(CKOVDoc& doc, const std::string& bytes) {
  Archive ar(bytes);
  ar.SetDocument(&doc);
  auto region = ar.ReadOwned<CRegion>(nullptr);
  ar.Close();
  EXPECT_EQ(ar.Remaining(), 0u);
  return region;
}

}  // namespace

// Fields that a layout stores must come back with the fixture's values; fields it lacks must get a
// set substitute, such as a time of 0 or a source region id of -1.
TEST(RegionRecord, EveryAcceptedVersionLoadsItsFields) {
  // The numbers in the tags do not sort the layouts: the 5.31 row has the same flags as 5.00,
  // while 5.10 already stores walls. The last number of a row is the count of walls written.
  const RegionFixture fixtures[] = {
      {"KOVVersion5.00", false, false, false, false, false, false, 0},
      {"KOVVersion5.31", false, false, false, false, false, false, 0},
      {"KOVVersion5.10", false, false, false, false, true, false, 3},
      {"KOVVersion5.20", true, false, false, false, true, true, 3},
      {"KOVVersion5.40", true, true, false, false, true, false, 3},
      {"KOVVersion5.41", true, true, true, false, true, false, 3},
      {"KOVVersion5.42", true, true, true, true, true, false, 3},
  };
  for (const RegionFixture& f : fixtures) {
    SCOPED_TRACE(f.tag);
    CKOVDoc doc;
    doc.m_strVersion = f.tag;
    // A region without a stored id gets the counter plus one, so 40 gives 41, which cannot be
    // mistaken for the stored id 7.
    doc.m_nRegionCounter = 40;
    FakeViewHost host(&doc);
    auto region = Load(doc, RegionBytes(f));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->m_strName, "Hall");
    EXPECT_EQ(region->m_nBeamRoom, 1);
    EXPECT_EQ(region->m_nClosed, 1);
    EXPECT_EQ(region->m_vertices.GetSize(), 3);
    ASSERT_EQ(region->m_ceilingMarkers.GetSize(), 1);
    EXPECT_EQ(region->m_ceilingMarkers.GetAt(0)->z, 2.5);
    ASSERT_EQ(region->m_braces.GetSize(), 1);
    EXPECT_EQ(region->m_braces.GetAt(0)->m_dLength, 5.0);
    EXPECT_EQ(region->m_braces.GetAt(0)->m_nTo, 2);
    EXPECT_EQ(region->m_referencePoint.x, 9.0);
    EXPECT_EQ(region->m_nSelectedItem, -1);
    ASSERT_NE(region->m_pGrid, nullptr);
    EXPECT_EQ(region->m_pGrid->m_pOwner, region.get());
    // Files without region ids number their regions from the document's counter.
    EXPECT_EQ(region->m_nId, f.times ? 7 : 41);
    EXPECT_EQ(region->m_nTime3, f.times ? 33 : 0);
    EXPECT_EQ(region->m_nSourceRegionId, f.fromD ? 5 : -1);
    // The fixture's vertices lie at y 0, so a top of 3 can only come from stored extents. Were
    // they computed again from the vertices, this would read 0.
    EXPECT_EQ(region->m_pTopLeft->y, f.fromD ? 3.0 : 0.0);
    EXPECT_EQ(region->m_strNote, f.note ? "N" : "");
    // One wall per vertex: stored, or made for files that keep none.
    ASSERT_EQ(region->m_walls.GetSize(), 3);
    EXPECT_EQ(region->m_walls.GetAt(1)->m_dLength, f.walls ? 3.0 : kUnsetLength);
    EXPECT_EQ(region->m_walls.GetAt(1)->m_nLayerId, f.walls ? 1 : 0);
  }
}

// The region has three vertices but fewer stored walls. From 5.20 on the load adds walls until
// there is one per vertex; a 5.10 file keeps its single wall, so one wall per vertex cannot be
// counted on for a region from such a file.
TEST(RegionRecord, AShortWallListIsRepairedFromVersion520AndReportedOnce) {
  struct Case {
    RegionFixture f;
    bool repaired;
  };
  const Case cases[] = {
      {{"KOVVersion5.10", false, false, false, false, true, false, 1}, false},
      {{"KOVVersion5.20", true, false, false, false, true, true, 1}, true},
      {{"KOVVersion5.40", true, true, false, false, true, false, 1}, true},
      {{"KOVVersion5.42", true, true, true, true, true, false, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f.tag);
    CKOVDoc doc;
    doc.m_strVersion = c.f.tag;
    FakeViewHost host(&doc);
    ScriptedPrompts prompts;
    if (c.repaired) prompts.Expect("A file error has occured and has been fixed");
    auto first = Load(doc, RegionBytes(c.f));
    EXPECT_EQ(first->m_walls.GetSize(), c.repaired ? 3 : c.f.storedWalls);
    if (c.repaired) {
      // New walls go at the end: with one stored wall of length 2, wall 0 keeps its length and
      // wall 2 is unset. Put in front, they would shift the stored walls to other vertices.
      EXPECT_EQ(first->m_walls.GetAt(2)->m_dLength, kUnsetLength);
      EXPECT_EQ(first->m_walls.GetAt(0)->m_dLength, 2.0);
    }
  }
}

// Both regions in the archive need the repair, yet only one message is scripted: it belongs to the
// load as a whole and not to a region.
TEST(RegionRecord, TheRepairIsReportedOnceForAWholeLoad) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  OwningArray<CRegion> regions;
  for (int r = 0; r < 2; ++r) {
    auto region = std::make_unique<CRegion>();
    // Adding straight to m_vertices skips AddVertex, which would add a wall with each vertex. That
    // leaves five vertices with one wall, and storing writes the short list as it is.
    for (int i = 0; i < 5; ++i) region->m_vertices.Add(i, 0);
    region->m_walls.Add(std::make_unique<CWall>());
    regions.Add(std::move(region));
  }
  Archive out;
  regions.SerializeElements(out, nullptr);

  doc.m_strVersion = kCurrentVersionTag;
  ScriptedPrompts prompts;
  prompts.Expect("A file error has occured and has been fixed");
  Archive in(out.TakeBuffer());
  in.SetDocument(&doc);
  OwningArray<CRegion> loaded;
  loaded.SerializeElements(in, nullptr);
  EXPECT_TRUE(prompts.shown.empty());  // not before the load has succeeded
  in.Close();
  for (const CRegion* region : loaded) EXPECT_EQ(region->m_walls.GetSize(), 5);
}

// The writer's side of the loading test: the fixture's values must give exactly the 5.42 bytes.
// Two fields swapped in both the writer and the reader would pass a round trip but fail here.
TEST(RegionRecord, StoredLayoutMatchesTheHandWrittenBytes) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  CRegion region;
  region.m_strName = "Hall";
  region.m_nBeamRoom = 1;
  region.m_nClosed = 1;
  region.m_nOrientation = 0;
  region.m_nTime1 = 11;
  region.m_nTime2 = 22;
  region.m_nTime3 = 33;
  region.m_nId = 7;
  region.m_nGridRegion = 1;
  region.m_nBeamLink = 1;
  region.m_nTile = 1;
  region.m_nSourceRegionId = 5;
  *region.m_pTopLeft = CPrecisionPoint(0, 3, 0);
  *region.m_pBottomRight = CPrecisionPoint(4, 0, 0);
  region.m_strNote = "N";
  region.m_ceilingMarkers.Add(1, 1, 2.5);
  // Added directly, the points bring neither walls nor extents with them. The extents set above
  // reach up to y 3, which these points do not.
  for (double x : {0.0, 4.0, 4.0}) region.m_vertices.Add(x, 0.0, 0.0);
  region.m_braces.Add(std::make_unique<CBrace>(0, 2, 5.0));
  for (int i = 0; i < 3; ++i) region.m_walls.Add(std::make_unique<CWall>(2.0 + i, 90.0, 1));
  region.m_referencePoint = CPrecisionPoint(9, 8, 7);

  Archive ar;
  ar.WriteObject(&region);
  EXPECT_EQ(ar.Buffer(), RegionBytes({"KOVVersion5.42", true, true, true, true, true, false, 3}));
}

// Fills lists that the fixture leaves empty, such as stairs, symbols and texts. A list handled on
// one side only shifts all that follows it in the stream, so the checks on later members catch it
// too.
TEST(RegionRecord, RoundTripKeepsEveryStoredMember) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  CRegion region;
  region.m_nId = 12;
  region.m_nTime2 = 99;
  region.m_nGridRegion = 1;
  region.m_strNote = "note";
  region.m_nSelectedItem = 4;
  // AddVertex keeps walls and extents in step: these four points, the last closing the outline,
  // give four walls and extents from 0 to 5 both ways, which are checked after the load.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 5.0}, {0.0, 0.0}}) region.AddVertex(x, y);
  region.m_falseCeilingMarkers.Add(1, 1, 2.2);
  region.m_floorLevelMarkers.Add(2, 2, 0.1);
  region.m_freezes.Add(std::make_unique<CBrace>(1, 3, 0.0));
  region.m_planeLines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(5, 0)));
  region.m_gridLines.Add(std::make_unique<CLine>(CPrecisionPoint(1, 1), CPrecisionPoint(2, 2)));
  region.m_extraPoints.Add(7, 7, 7);
  region.m_texts.Add(std::make_unique<CTextMessage>(1.0, 2.0, "Text", 0.2));
  region.m_roomLabels.Add(std::make_unique<CTextMessage>(1.0, 2.0, "Label", 0.2));
  region.m_stairs.Add(std::make_unique<CStair>());
  region.m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 1, 2, 0.5, 0.9, 0.1, 0, 0, 2.1));
  region.m_cameras.Add(std::make_unique<CCamera>());
  region.m_pGrid->m_dTileWidth = 0.6;
  region.m_pGrid->m_tileRoomIds = {3, 4, 5};
  region.m_referencePoint = CPrecisionPoint(1, 2, 3);

  Archive out;
  out.WriteObject(&region);
  // Storing changes the region itself: the selected item set to 4 above is reset to -1 in memory.
  EXPECT_EQ(region.m_nSelectedItem, -1);

  doc.m_strVersion = kCurrentVersionTag;
  auto loaded = Load(doc, out.Buffer());
  EXPECT_EQ(loaded->m_nId, 12);
  EXPECT_EQ(loaded->m_nTime2, 99);
  EXPECT_EQ(loaded->m_nGridRegion, 1);
  EXPECT_EQ(loaded->m_strNote, "note");
  EXPECT_EQ(loaded->m_nSelectedItem, -1);
  EXPECT_EQ(loaded->m_vertices.GetSize(), 4);
  EXPECT_EQ(loaded->m_walls.GetSize(), 4);
  EXPECT_EQ(loaded->m_pTopLeft->y, 5.0);
  EXPECT_EQ(loaded->m_pBottomRight->x, 5.0);
  EXPECT_EQ(loaded->m_falseCeilingMarkers.GetAt(0)->z, 2.2);
  EXPECT_EQ(loaded->m_floorLevelMarkers.GetSize(), 1);
  EXPECT_EQ(loaded->m_freezes.GetAt(0)->m_nTo, 3);
  EXPECT_EQ(loaded->m_planeLines.GetSize(), 1);
  EXPECT_EQ(loaded->m_gridLines.GetAt(0)->m_end.x, 2.0);
  EXPECT_EQ(loaded->m_extraPoints.GetSize(), 1);
  EXPECT_EQ(loaded->m_texts.GetAt(0)->m_strText, "Text");
  EXPECT_EQ(loaded->m_roomLabels.GetAt(0)->m_strText, "Label");
  EXPECT_EQ(loaded->m_stairs.GetSize(), 1);
  EXPECT_EQ(loaded->m_placedSymbols.GetAt(0)->m_strName, "DOOR");
  ASSERT_EQ(loaded->m_cameras.GetSize(), 1);
  EXPECT_NE(dynamic_cast<CCamera*>(loaded->m_cameras.GetAt(0)), nullptr);
  EXPECT_EQ(loaded->m_pGrid->m_dTileWidth, 0.6);
  EXPECT_EQ(loaded->m_pGrid->m_tileRoomIds, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(loaded->m_referencePoint.z, 3.0);

  // The 5.41 layout has no cameras: the same region read as 5.41 would misread; a 5.41 file
  // simply yields none.
  RegionFixture f41{"KOVVersion5.41", true, true, true, false, true, false, 3};
  doc.m_strVersion = f41.tag;
  EXPECT_EQ(Load(doc, RegionBytes(f41))->m_cameras.GetSize(), 0);
}

// A tile region's outline refers to the vertex objects of its source region. Whichever region is
// read first meets these objects first, and in both orders the source must end up owning them and
// the tile only following, or they would be deleted twice.
TEST(RegionRecord, TileOutlinePointsHaveOneOwnerInEitherReadOrder) {
  CKOVDoc doc;
  doc.m_strVersion = kCurrentVersionTag;
  FakeViewHost host(&doc);
  for (bool sourceFirst : {true, false}) {
    SCOPED_TRACE(sourceFirst ? "source region first" : "tile region first");
    OwningArray<CRegion> regions;
    auto source = std::make_unique<CRegion>();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 4.0}, {0.0, 0.0}}) source->AddVertex(x, y);
    auto tile = std::make_unique<CRegion>();
    tile->AddVertex(1, 1);
    tile->FollowSourceOutline(*source);
    CRegion* s = source.get();
    CRegion* t = tile.get();
    if (sourceFirst) {
      regions.Add(std::move(source));
      regions.Add(std::move(tile));
    } else {
      regions.Add(std::move(tile));
      regions.Add(std::move(source));
    }
    // The outline is stored in place as references to the source's vertex objects.
    Archive out;
    regions.SerializeElements(out, nullptr);
    EXPECT_EQ(&t->SourceOutline(), &s->m_vertices);

    Archive in(out.TakeBuffer());
    in.SetDocument(&doc);
    OwningArray<CRegion> loaded;
    loaded.SerializeElements(in, nullptr);
    in.Close();
    CRegion* ls = loaded.GetAt(sourceFirst ? 0 : 1);
    CRegion* lt = loaded.GetAt(sourceFirst ? 1 : 0);
    EXPECT_EQ(&lt->SourceOutline(), &ls->m_vertices);

    // When the source goes, the tile keeps its own copy of the outline to draw from.
    loaded.Delete(ls);
    // Four points, with y 4 at index 2 as in the deleted source, show that the copy was made
    // before the source's vertices went.
    ASSERT_EQ(lt->SourceOutline().GetSize(), 4);
    EXPECT_EQ(lt->SourceOutline().GetAt(2)->y, 4.0);
  }
}

// The stream holds the outline points but no region that owns them, so the loaded tile has to take
// them over itself.
TEST(RegionRecord, AnOutlineWhoseSourceIsNotStoredBecomesAnOwnedCopy) {
  CKOVDoc doc;
  doc.m_strVersion = kCurrentVersionTag;
  FakeViewHost host(&doc);
  CRegion source;
  source.AddVertex(0, 0);
  source.AddVertex(2, 0);
  CRegion tile;
  tile.FollowSourceOutline(source);
  Archive out;
  out.WriteObject(&tile);  // the source itself is not in the stream

  auto loaded = Load(doc, out.Buffer());
  ASSERT_EQ(loaded->SourceOutline().GetSize(), 2);
  EXPECT_EQ(loaded->SourceOutline().GetAt(1)->x, 2.0);
}
