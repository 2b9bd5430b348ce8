/*
 * Checks a grid's defaults, its stored byte layout, its copying, its layer look-up and the moving
 * of the rooms it lists. Sample() supplies one filled grid, which the storing, loading,
 * damaged-count and copying tests share as their known state. The fixture's tests put a document
 * behind the view host first, because a region makes its grid on construction and that grid
 * searches the document's layers at once. So layers have to be added before the region that is to
 * find them. Tile rooms are held as region ids and resolved through the document when a move is
 * asked for.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <numbers>

#include "RecordBytes.h"
#include "model/GridManager.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "platform/core/Archive.h"
#include "tests/support/FakeViewHost.h"

namespace {

// A fresh grid has no owner, so no layer look-up has happened and the layer id is still -1, which
// differs from the 0 given when a look-up finds nothing. The limits are compared exactly with the
// smallest positive normal double, not with zero.
TEST(GridManagerTest, DefaultsLayOutAtFirstShowing) {
  const CGridManager grid;
  EXPECT_EQ(grid.m_nState, -1);
  EXPECT_EQ(grid.m_bShow, 0);
  EXPECT_EQ(grid.m_bSelect, 0);
  EXPECT_EQ(grid.m_bConverted, 0);
  EXPECT_EQ(grid.m_bHighlight, 0);
  EXPECT_EQ(grid.m_bRotationFromSymbols, 1);
  EXPECT_DOUBLE_EQ(grid.m_dTileWidth, 2.0);
  EXPECT_DOUBLE_EQ(grid.m_dTileLength, 2.0);
  EXPECT_DOUBLE_EQ(grid.m_dGap, 0.0);
  EXPECT_DOUBLE_EQ(grid.m_dCachedRotation, -720.0);
  for (double limit : grid.m_limits) EXPECT_EQ(limit, 2.2250738585072014e-308);
  EXPECT_EQ(grid.m_nGridLayerId, -1);
  EXPECT_EQ(grid.m_pOwner, nullptr);
  EXPECT_TRUE(grid.m_cachedOrigin.IsUnset());
  EXPECT_TRUE(grid.m_tileRoomIds.empty());
  for (const std::string& name : grid.m_strNames) EXPECT_EQ(name, "");
}

// The six doubles all differ and so do the four names, so two of them exchanged in a record or a
// copy would show up. Each double is an exact binary fraction, which makes its stored bytes
// predictable. The negative id shows that ids keep their sign.
CGridManager Sample() {
  CGridManager grid;
  grid.m_bShow = 1;
  grid.m_dTileLength = 3.0;
  grid.m_dTileWidth = 2.0;
  grid.m_dGap = 0.5;
  grid.m_dRotation = 0.25;
  grid.m_dLengthCount = 4.0;
  grid.m_dWidthCount = 1.0;
  grid.m_strNames[0] = "a";
  grid.m_strNames[1] = "b";
  grid.m_strNames[2] = "c";
  grid.m_strNames[3] = "d";
  grid.m_bConverted = 1;
  grid.m_bHighlight = 0;
  grid.m_nState = 1;
  grid.m_bSelect = 0;
  grid.m_tileRoomIds = {5, -2, 7};
  return grid;
}

// The record is 90 bytes: 4 for show, 48 for six doubles, 8 for four one-letter names with a
// length byte each, 16 for four flags, 2 for the count and 12 for the ids. Numbers are
// little-endian. The names do not follow their index order, so storing them in a plain loop from 0
// to 3 would break existing records.
TEST(GridManagerTest, RecordBytes) {
  CGridManager grid = Sample();
  EXPECT_EQ(ToHex(StoreRecord(grid)),
            "01 00 00 00 "              // show
            "00 00 00 00 00 00 08 40 "  // tile length 3
            "00 00 00 00 00 00 00 40 "  // tile width 2
            "00 00 00 00 00 00 E0 3F "  // gap 0.5
            "00 00 00 00 00 00 D0 3F "  // rotation 0.25
            "00 00 00 00 00 00 10 40 "  // length tile count 4
            "00 00 00 00 00 00 F0 3F "  // width tile count 1
            "01 63 01 64 01 61 01 62 "  // names 3, 4, 1, 2
            "01 00 00 00 "              // converted
            "00 00 00 00 "              // highlight
            "01 00 00 00 "              // state
            "00 00 00 00 "              // select
            "03 00 "                    // three tile-room ids
            "05 00 00 00 FE FF FF FF 07 00 00 00");
}

TEST(GridManagerTest, RoundTripKeepsTileRoomsAndConvertedFlag) {
  CGridManager source = Sample();
  const std::string bytes = StoreRecord(source);

  CGridManager loaded;
  loaded.m_tileRoomIds = {99, 98};  // replaced, not added to
  // An archive built over existing bytes loads, so the same Serialize call that wrote the record
  // now reads it.
  Archive ar(bytes);
  loaded.Serialize(ar);
  // Nothing may be left over: a field read with a smaller width than it was written with would
  // leave bytes behind.
  EXPECT_EQ(ar.Remaining(), 0u);
  EXPECT_EQ(loaded.m_tileRoomIds, (std::vector<int>{5, -2, 7}));
  EXPECT_EQ(loaded.m_bConverted, 1);
  EXPECT_EQ(loaded.m_bShow, 1);
  EXPECT_EQ(loaded.m_nState, 1);
  EXPECT_DOUBLE_EQ(loaded.m_dTileLength, 3.0);
  EXPECT_DOUBLE_EQ(loaded.m_dTileWidth, 2.0);
  EXPECT_DOUBLE_EQ(loaded.m_dGap, 0.5);
  EXPECT_DOUBLE_EQ(loaded.m_dRotation, 0.25);
  EXPECT_DOUBLE_EQ(loaded.m_dLengthCount, 4.0);
  EXPECT_DOUBLE_EQ(loaded.m_dWidthCount, 1.0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.m_strNames[i], source.m_strNames[i]);
}

TEST(GridManagerTest, IdCountLongerThanTheStreamIsRefused) {
  CGridManager source = Sample();
  // The record ends with a two-byte count and three four-byte ids, 2 + 12 = 14 bytes, so the count
  // begins 14 bytes before the end.
  std::string bytes = StoreRecord(source);
  // Claim 1000 ids where three follow.
  const std::size_t countAt = bytes.size() - 14;
  // The low byte comes first: E8 03 reads as 0x03E8, which is 1000. That many ids would need 4000
  // bytes while 12 remain, so loading has to throw.
  bytes[countAt] = static_cast<char>(0xE8);
  bytes[countAt + 1] = 0x03;
  Archive ar(bytes);
  CGridManager loaded;
  EXPECT_THROW(loaded.Serialize(ar), ArchiveException);
}

// Unlike loading, which replaces the id list, CopyFrom adds the source's ids behind those already
// there: {1} and {5, -2, 7} give {1, 5, -2, 7}. The other copied settings overwrite the target's
// values.
TEST(GridManagerTest, CopyFromTakesSettingsAndAppendsTileRooms) {
  CGridManager source = Sample();
  source.m_limits[3] = 12.5;
  source.m_dWidthDistance = 6;
  source.m_dLengthDistance = 7;
  source.m_nFullTiles = 10;
  source.m_nBrokenTiles = 4;
  source.m_dCachedWidth = 2;
  source.m_dCachedRotation = 30;
  source.m_dCachedScale = 55;
  source.m_bSelect = 1;
  source.m_bHighlight = 1;
  source.m_cachedOrigin = CPrecisionPoint(1, 2, 3);
  source.m_bRotationFromSymbols = 0;
  source.m_nGridLayerId = 8;

  CGridManager target;
  target.m_tileRoomIds = {1};
  target.CopyFrom(source);
  EXPECT_DOUBLE_EQ(target.m_limits[3], 12.5);
  EXPECT_EQ(target.m_bConverted, 1);
  EXPECT_EQ(target.m_bShow, 1);
  EXPECT_DOUBLE_EQ(target.m_dTileLength, 3.0);
  EXPECT_DOUBLE_EQ(target.m_dGap, 0.5);
  EXPECT_DOUBLE_EQ(target.m_dWidthDistance, 6);
  EXPECT_DOUBLE_EQ(target.m_dLengthDistance, 7);
  EXPECT_DOUBLE_EQ(target.m_dLengthCount, 4.0);
  EXPECT_DOUBLE_EQ(target.m_dRotation, 0.25);
  EXPECT_EQ(target.m_nFullTiles, 10);
  EXPECT_EQ(target.m_nBrokenTiles, 4);
  EXPECT_DOUBLE_EQ(target.m_dCachedWidth, 2);
  EXPECT_DOUBLE_EQ(target.m_dCachedRotation, 30);
  EXPECT_DOUBLE_EQ(target.m_dCachedScale, 55);
  EXPECT_EQ(target.m_bSelect, 1);
  EXPECT_EQ(target.m_bHighlight, 1);
  EXPECT_EQ(target.m_nState, 1);
  EXPECT_DOUBLE_EQ(target.m_cachedOrigin.z, 3);
  EXPECT_EQ(target.m_tileRoomIds, (std::vector<int>{1, 5, -2, 7}));
  // Neither the names nor the layer look-up nor the symbol rotation are copied.
  EXPECT_EQ(target.m_strNames[0], "");
  EXPECT_EQ(target.m_nGridLayerId, -1);
  EXPECT_EQ(target.m_bRotationFromSymbols, 1);

  // Appending its own list would turn four ids into eight, so copying onto itself has to leave the
  // list alone.
  target.CopyFrom(target);  // copying onto itself changes nothing
  EXPECT_EQ(target.m_tileRoomIds.size(), 4u);
}

// A document behind the view host, with rooms whose first regions carry given ids.
class GridDocumentTest : public testing::Test {
 protected:
  GridDocumentTest() : host(&doc) {}

  // Gives the region a single vertex, so its position can be followed through m_vertices[0].
  // Ownership passes from region to room to document; the returned pointer is borrowed and must
  // not be deleted.
  CRegion* AddRoom(int regionId, double x, double y) {
    auto room = std::make_unique<CRoom>();
    auto region = std::make_unique<CRegion>(room.get());
    region->m_nId = regionId;
    region->AddVertex(x, y);
    CRegion* added = room->m_regions.Add(std::move(region));
    doc.m_rooms.Add(std::move(room));
    return added;
  }

  // The document is declared before the host, which takes its address, so it is constructed first
  // and destroyed last.
  CKOVDoc doc;
  FakeViewHost host;
};

TEST_F(GridDocumentTest, GridLayerIdIsLookedUpByName) {
  doc.m_layers.Add(std::make_unique<CCategory>(0, "WALLS", 1));
  doc.m_layers.Add(std::make_unique<CCategory>(7, "GRID", 4));
  CRegion region(nullptr);
  EXPECT_EQ(region.m_pGrid->m_nGridLayerId, 7);  // looked up when the region made its grid

  CGridManager grid(&region);
  EXPECT_EQ(grid.m_nGridLayerId, 7);
  // Looked up once: a later change of the layers is not seen.
  doc.m_layers.GetAt(1)->m_nId = 9;
  EXPECT_EQ(grid.GetGridLayerIndex(), 7);
}

// Layer id 3 is not returned for "grid", since only the exact name "GRID" counts. Zero is thus the
// answer both for a missing layer and for a missing document.
TEST_F(GridDocumentTest, GridLayerIdIsZeroWithoutGridLayerOrDocument) {
  doc.m_layers.Add(std::make_unique<CCategory>(3, "grid", 1));  // names compare exactly
  CRegion region(nullptr);
  CGridManager grid(&region);
  EXPECT_EQ(grid.GetGridLayerIndex(), 0);

  // Without a document nothing is remembered, so the grid looks again once it has one.
  CGridManager unowned;
  EXPECT_EQ(unowned.GetGridLayerIndex(), 0);
  EXPECT_EQ(unowned.m_nGridLayerId, -1);
  doc.m_layers.Add(std::make_unique<CCategory>(5, "GRID", 4));
  // The stored id is still -1, so this look-up runs afresh and finds the layer added just before.
  unowned.m_pOwner = &region;
  EXPECT_EQ(unowned.GetGridLayerIndex(), 5);
}

// Only id 7 leads to a move: (1, 0) shifted by (1, 2) gives (2, 2). The owner stays put although
// its id is in the list, and the room with id 9 stays because it is not listed.
TEST_F(GridDocumentTest, OffsetAndRotateMoveTheTileRoomsOnly) {
  CRegion* owner = AddRoom(1, 0, 0);
  CRegion* tile = AddRoom(7, 1, 0);
  CRegion* other = AddRoom(9, 5, 5);
  // A missing id and the owner's own id are passed over.
  owner->m_pGrid->m_tileRoomIds = {42, 7, 1};

  owner->m_pGrid->OffsetTileRooms(CPrecisionPoint(1, 2, 0));
  EXPECT_DOUBLE_EQ(tile->m_vertices[0]->x, 2);
  EXPECT_DOUBLE_EQ(tile->m_vertices[0]->y, 2);
  EXPECT_DOUBLE_EQ(owner->m_vertices[0]->x, 0);
  EXPECT_DOUBLE_EQ(other->m_vertices[0]->x, 5);

  // Clockwise for a positive angle: (2, 2) about (0, 0) by 90 degrees goes to (2, -2).
  owner->m_pGrid->RotateTileRooms(CPrecisionPoint(0, 0), std::numbers::pi / 2);
  EXPECT_NEAR(tile->m_vertices[0]->x, 2, 1e-12);
  EXPECT_NEAR(tile->m_vertices[0]->y, -2, 1e-12);
  EXPECT_DOUBLE_EQ(owner->m_vertices[0]->y, 0);
  EXPECT_DOUBLE_EQ(other->m_vertices[0]->y, 5);
}

// The two grids name each other, so following the ids from grid to grid without a stop would never
// end. The listed room moves once per call: x goes from 10 to 11, then half a turn about the
// origin takes it to -11.
TEST_F(GridDocumentTest, TileRoomsPointingBackDoNotMoveForever) {
  CRegion* a = AddRoom(1, 0, 0);
  CRegion* b = AddRoom(2, 10, 0);
  a->m_pGrid->m_tileRoomIds = {2};
  b->m_pGrid->m_tileRoomIds = {1};

  a->m_pGrid->OffsetTileRooms(CPrecisionPoint(1, 0));
  EXPECT_DOUBLE_EQ(b->m_vertices[0]->x, 11);  // moved once
  a->m_pGrid->RotateTileRooms(CPrecisionPoint(0, 0), std::numbers::pi);
  EXPECT_NEAR(b->m_vertices[0]->x, -11, 1e-9);

  // A grid that names its own region's room as a tile room moves nothing.
  a->m_pGrid->m_tileRoomIds = {1, 1};
  a->m_pGrid->OffsetTileRooms(CPrecisionPoint(1, 0));
  EXPECT_NEAR(b->m_vertices[0]->x, -11, 1e-9);
}

// Uses no fixture, so the grid has neither an owner nor a document to resolve its ids with. Both
// moves return quietly and keep the ids.
TEST(GridManagerTest, MovingTileRoomsWithoutOwnerOrDocumentDoesNothing) {
  CGridManager grid;
  grid.m_tileRoomIds = {1, 2};
  grid.OffsetTileRooms(CPrecisionPoint(1, 1));
  grid.RotateTileRooms(CPrecisionPoint(0, 0), 1.0);
  EXPECT_EQ(grid.m_tileRoomIds.size(), 2u);
}

}  // namespace
