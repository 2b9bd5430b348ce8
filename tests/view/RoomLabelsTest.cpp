// The default placement of a room's labels: the name at the room's centre and the floor
// covering, ceiling heights and floor level stacked below it.

#include <gtest/gtest.h>

#include <cmath>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "view/KOVView.h"

namespace {

// Checks where the view puts a room's labels and that placing them again moves them. The rooms
// share one 4 by 2 rectangle, so the topmost label is expected at its centre (2, 1) and the rest
// at falling y. One test reaches the placement through the command that closes a room; the others
// run the placing calls directly, top of the stack first. Their place argument of 1 takes the
// room's centre, while 0 keeps its stored label position.
class RoomLabels : public ::testing::Test {
 protected:
  RoomLabels() {
    view.resize(400, 300);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    // The ids 3, 7 and 9 differ from the list positions 0 to 2, so a label that took a position
    // for its id would fail the layer checks.
    doc.m_layers.Add(std::make_unique<CCategory>(3, "WALLS", 0));
    doc.m_layers.Add(std::make_unique<CCategory>(7, "ROOM_NAME", 0));
    doc.m_layers.Add(std::make_unique<CCategory>(9, "FLOOR_COVERING", 0));
  }

  // A closed room over (0, 0) to (4, 2).
  CRegion* Room(const std::string& name, const std::string& covering, double sch, double fch, double fl) {
    // The last point repeats the first to close the outline. The expected centre is (2, 1); a
    // plain average of all five points would give (1.6, 0.8), as the corner (0, 0) counts twice.
    CRegion* region = AddRoom(doc, {{0, 0}, {0, 2}, {4, 2}, {4, 0}, {0, 0}});
    CRoom* room = region->m_pOwner;
    room->m_strName = name;
    room->m_strFloorCovering = covering;
    room->m_dCeilingHeight = sch;
    room->m_dFalseCeilingHeight = fch;
    room->m_dFloorLevel = fl;
    return region;
  }
  void PlaceAll(CRegion& region, int place) {
    view.PlaceRoomNameLabel(region, place);
    view.PlaceFloorCoveringLabel(region, place);
    view.PlaceCeilingHeightLabels(region, place);
    view.PlaceFloorLevelLabel(region, place);
  }
  static void ExpectAt(const CPrecisionPoint& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
  }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

}  // namespace

TEST_F(RoomLabels, AClosedRectangleGetsItsLabelsStackedBelowTheName) {
  // Captured and closed with Ctrl+X, the labels follow by themselves.
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 2}, {4, 2}, {4, 0}, {0, 0}});
  CRoom* room = region->m_pOwner;
  room->m_strName = "Hall";
  room->m_dCeilingHeight = 2.5;
  room->m_dFloorLevel = 0.0;
  view.m_regions.current = region;
  view.SetMode(kModeAddingRoom);
  shell.dialogs.ExpectRoomError(ScriptedModalDialogs::RoomErrorAnswer::yes);
  view.OnEndRoomAtStartOfRoom();

  ASSERT_EQ(region->m_roomLabels.GetSize(), 1);
  const CTextMessage& name = *region->m_roomLabels.GetAt(0);
  EXPECT_EQ(name.m_strText, "Hall");
  ExpectAt(name.m_second, 2, 1, 0);
  EXPECT_EQ(name.m_nLayerId, 7);
  EXPECT_DOUBLE_EQ(name.m_dHeight, 0.15);
  ScreenPoint centre;
  view.WorldToScreen(CPrecisionPoint(2, 1, 0), centre);
  EXPECT_EQ(name.m_nScreenX, centre.x);
  EXPECT_EQ(name.m_nScreenY, centre.y);
  ASSERT_EQ(region->m_ceilingMarkers.GetSize(), 1);
  // Without a covering the ceiling marker stands 0.2 below the name, 1 - 0.2 = 0.8, and the floor
  // level another 0.2 below that. A marker's z is the height it shows, here 2.5.
  ExpectAt(*region->m_ceilingMarkers.GetAt(0), 2, 0.8, 2.5);
  EXPECT_TRUE(region->m_falseCeilingMarkers.IsEmpty());
  ASSERT_EQ(region->m_floorLevelMarkers.GetSize(), 1);
  ExpectAt(*region->m_floorLevelMarkers.GetAt(0), 2, 0.6, 0.0);
  EXPECT_TRUE(region->m_floorCoveringLabels.IsEmpty());
}

TEST_F(RoomLabels, PlacingAgainMovesTheLabelsInsteadOfAddingMore) {
  CRegion* region = Room("Hall", "Carpet", 2.5, 2.4, 0.1);
  PlaceAll(*region, 1);
  region->m_pOwner->Offset(CPrecisionPoint(10, 0, 0), false);
  PlaceAll(*region, 1);
  ASSERT_EQ(region->m_roomLabels.GetSize(), 1);
  ASSERT_EQ(region->m_floorCoveringLabels.GetSize(), 1);
  ASSERT_EQ(region->m_ceilingMarkers.GetSize(), 1);
  ASSERT_EQ(region->m_floorLevelMarkers.GetSize(), 1);
  ExpectAt(region->m_roomLabels.GetAt(0)->m_second, 12, 1, 0);
  ExpectAt(region->m_floorCoveringLabels.GetAt(0)->m_second, 12, 0.8, 0);
  EXPECT_EQ(region->m_floorCoveringLabels.GetAt(0)->m_nLayerId, 9);
  // The gap under the covering is 0.3, so 0.8 becomes 0.5; the two markers after it follow at
  // steps of 0.2.
  ExpectAt(*region->m_ceilingMarkers.GetAt(0), 12, 0.5, 2.5);
  ExpectAt(*region->m_falseCeilingMarkers.GetAt(0), 12, 0.3, 2.4);
  ExpectAt(*region->m_floorLevelMarkers.GetAt(0), 12, 0.1, 0.1);
}

TEST_F(RoomLabels, EachLabelStandsWhereTheOnesAboveItLeaveRoom) {
  struct Case {
    const char* name;
    std::string roomName, covering;
    double sch, fch, fl;
    double coveringY, schY, fchY, flY;  // NaN: not placed
  };
  const double none = std::nan("");
  // The gap depends on what is above: the floor level stands 0.2 below a covering (0.8 to 0.6) but
  // only 0.1 below a bare name (1.0 to 0.9). A label with nothing above it takes the centre's y of
  // 1.0.
  const Case cases[] = {
      {"no name: the covering takes the centre", "", "Tiles", 2.5, 2.4, 0.0, 1.0, 0.7, 0.5, 0.3},
      {"no ceilings: the floor level below the covering", "Hall", "Tiles", kUnsetHeight, kUnsetHeight, 0.0, 0.8, none,
       none, 0.6},
      {"no ceilings nor covering: the floor level below the name", "Hall", "", kUnsetHeight, kUnsetHeight, 0.0, none,
       none, none, 0.9},
      {"only the false ceiling", "Hall", "", kUnsetHeight, 2.4, kUnsetHeight, none, none, 0.8, none},
      {"nothing but the floor level", "", "", kUnsetHeight, kUnsetHeight, 0.2, none, none, none, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRegion* region = Room(c.roomName, c.covering, c.sch, c.fch, c.fl);
    PlaceAll(*region, 1);
    EXPECT_EQ(region->m_roomLabels.GetSize(), c.roomName.empty() ? 0 : 1);
    auto check = [](const CPrecisionPoint* p, double y) {
      if (std::isnan(y)) {
        EXPECT_EQ(p, nullptr);
      } else {
        // A failed ASSERT leaves just this lambda, so the checks of the other labels still run; it
        // also keeps the null pointer from being read below.
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->x, 2.0, 1e-9);
        EXPECT_NEAR(p->y, y, 1e-9);
      }
    };
    check(region->m_floorCoveringLabels.IsEmpty() ? nullptr : &region->m_floorCoveringLabels.GetAt(0)->m_second,
          c.coveringY);
    check(region->m_ceilingMarkers.IsEmpty() ? nullptr : region->m_ceilingMarkers.GetAt(0), c.schY);
    check(region->m_falseCeilingMarkers.IsEmpty() ? nullptr : region->m_falseCeilingMarkers.GetAt(0), c.fchY);
    check(region->m_floorLevelMarkers.IsEmpty() ? nullptr : region->m_floorLevelMarkers.GetAt(0), c.flY);
  }
}

TEST_F(RoomLabels, WithoutPlacingAnewTheRoomsOwnLabelPointIsKept) {
  CRegion* region = Room("Hall", "Carpet", kUnsetHeight, kUnsetHeight, 0.0);
  region->m_pOwner->m_nameLabelPosition = CPrecisionPoint(1, 1.5, 0);
  // With 0 the stack hangs from the stored (1, 1.5): the covering at 1.5 - 0.2 = 1.3 and, with no
  // ceilings, the floor level at 1.3 - 0.2 = 1.1.
  PlaceAll(*region, 0);
  ExpectAt(region->m_roomLabels.GetAt(0)->m_second, 1, 1.5, 0);
  ExpectAt(region->m_floorCoveringLabels.GetAt(0)->m_second, 1, 1.3, 0);
  ExpectAt(*region->m_floorLevelMarkers.GetAt(0), 1, 1.1, 0.0);
  ExpectAt(region->m_pOwner->m_nameLabelPosition, 1, 1.5, 0);

  // Placing anew takes the centre again.
  PlaceAll(*region, 1);
  ExpectAt(region->m_roomLabels.GetAt(0)->m_second, 2, 1, 0);
  // Placing anew also writes the centre back to the room, so the position set by hand above is
  // lost.
  ExpectAt(region->m_pOwner->m_nameLabelPosition, 2, 1, 0);
}
