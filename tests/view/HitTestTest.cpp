// The searches under the cursor and the extents boxes of the view.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "model/Category.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

namespace {

// A 400 x 300 view on a new drawing at scale 10: plan (x, y) is window pixel (200 + 10x, 150 - 10y).
class HitTest : public ::testing::Test {
 protected:
  HitTest() : view(&doc, nullptr) {
    doc.OnNewDocument();
    view.resize(400, 300);
    SetViewHost(&view);
  }
  ~HitTest() override { SetViewHost(nullptr); }

  // A rectangular room on the floor "AUTO" of a new drawing; its region.
  CRegion* AddRoom(double x0, double y0, double x1, double y1, const char* floor = "AUTO") {
    return AddRectangularRoom(doc, x0, y0, x1, y1, Turn::counterClockwise, floor);
  }
  static ScreenPoint At(double x, double y) { return ScreenPoint{int(200 + 10 * x), int(150 - 10 * y)}; }
  void CursorAt(double x, double y) { view.m_nav.cursor = At(x, y); }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  CKOVView view;
};

TEST_F(HitTest, ACursorOnASharedWallFindsTheFirstRoom) {
  CRegion* first = AddRoom(0, 0, 4, 4);
  CRegion* second = AddRoom(4, 0, 8, 4);
  view.m_regions.current = second;
  second->m_nSelectedItem = 3;
  first->m_nSelectedItem = 2;
  CursorAt(4, 2);
  EXPECT_EQ(view.FindRoomAtCursorRegion(), first);
  EXPECT_EQ(view.m_regions.current, first);
  EXPECT_EQ(view.m_regions.previous, second);
  EXPECT_EQ(first->m_nSelectedItem, -1);

  double distance = -5;
  EXPECT_TRUE(view.FindRegionAtCursorDistance(distance));
  EXPECT_DOUBLE_EQ(distance, 0.0);

  // The nearest wall is known by its end vertex: the side 1 -> 2.
  view.NearestWall();
  EXPECT_EQ(first->m_nSelectedItem, 2);
  EXPECT_EQ(first->m_nState, 1);
}

TEST_F(HitTest, ReferencedRoomsAreFoundOnlyAtTheStepsThatMatchAgainstThem) {
  CRegion* xref = AddRoom(0, 0, 4, 4, "XREF");
  CursorAt(2, 0);
  struct Case {
    int step;
    bool found;
  };
  for (const Case& c : {Case{0, false}, Case{31, false}, Case{42, true}, Case{47, true}, Case{60, true}}) {
    view.m_regions.current = nullptr;
    view.StorePromptDirectly(c.step);
    EXPECT_EQ(view.FindRoomAtCursorRegion(), c.found ? xref : nullptr) << c.step;
    EXPECT_EQ(view.FindRegionAtCursor(0), c.found ? xref : nullptr) << c.step;
  }
  view.StorePromptDirectly(0);
  EXPECT_EQ(view.PickRoomAtCursor(), 1);
  EXPECT_EQ(view.m_regions.current, xref);

  // Selecting every room leaves the referenced ones alone.
  CRegion* own = AddRoom(10, 0, 14, 4);
  view.SetAllRoomsSelected(1);
  EXPECT_EQ(own->m_nState, 6);
  EXPECT_EQ(xref->m_nState, 0);
}

TEST_F(HitTest, PickRoomPassesOverRoomsAlreadyChosenAndBeamRooms) {
  CRegion* first = AddRoom(0, 0, 4, 4);
  CRegion* second = AddRoom(4, 0, 8, 4);
  CursorAt(4, 2);
  ASSERT_NE(view.m_panes.selectRooms, nullptr);
  view.m_panes.selectRooms->m_rooms.Add(first->m_pOwner);
  EXPECT_EQ(view.PickRoomAtCursor(), 1);
  EXPECT_EQ(view.m_regions.current, second);
  second->m_nBeamLink = 1;
  view.m_regions.current = nullptr;
  EXPECT_EQ(view.PickRoomAtCursor(), 0);
  EXPECT_EQ(view.m_regions.current, nullptr);
}

TEST_F(HitTest, ARoomOutsideTheWindowIsNotFound) {
  CRegion* far = AddRoom(100, 0, 104, 4);
  // The cursor lies on the extension of the room's bottom wall.
  CursorAt(10, 0);
  EXPECT_EQ(view.FindRoomAtCursorRegion(), nullptr);
  EXPECT_EQ(view.m_regions.current, nullptr);
  EXPECT_EQ(view.IsAnyRegionVisible(), 0);
  // Zoomed out so that the room shows, the same cursor finds it.
  doc.m_dScale = 1;
  view.m_nav.cursor = {210, 150};
  EXPECT_EQ(view.IsAnyRegionVisible(), 1);
  EXPECT_EQ(view.FindRoomAtCursorRegion(), far);
}

TEST_F(HitTest, AreaAtCursorPrefersTheNestedRoomWithTheNearestCorner) {
  AddRoom(-10, -10, 10, 10);
  AddRoom(1, 1, 3, 3);
  AddRoom(20, 20, 30, 30, "UNLISTED");
  AddRoom(-30, -30, -20, -20, "OFF");
  doc.m_floors.Add(std::make_unique<CFloor>("OFF"))->m_nFlag = 0;
  struct Case {
    double x, y;
    std::pair<int, int> expected;
  };
  const Case cases[] = {
      {2, 2.5, {1, 0}}, {-5, -4, {0, 0}}, {25, 25, {-1, -1}}, {-25, -25, {-1, -1}}, {50, 50, {-1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(view.FindAreaAtCursor(At(c.x, c.y)), c.expected) << c.x << "," << c.y;
}

TEST_F(HitTest, NearestStationStartsAtSevenNines) {
  struct Case {
    std::vector<CPrecisionPoint> stations;
    int expected;
  };
  const Case cases[] = {
      {{}, -1},
      {{{1e8, 0}}, -1},
      {{{3, 4}}, 0},
      // Two at the same distance: the earlier one.
      {{{1e8, 0}, {3, 4}, {-4, 3}}, 1},
  };
  CursorAt(0, 0);
  for (const Case& c : cases) {
    doc.ClearStations();
    for (const CPrecisionPoint& p : c.stations) doc.m_stations.Add(std::make_unique<CStation>(p, "S", 0.0));
    EXPECT_EQ(view.FindNearestStation(), c.expected);
  }
}

TEST_F(HitTest, NearestVertexFollowsTheAdjustSteps) {
  CRegion* region = AddRoom(0, 0, 4, 4);  // vertices 0..4, the last repeating the first
  view.m_regions.current = region;
  struct Case {
    double x, y;
    int step, selected, side;
  };
  const Case cases[] = {
      {3.9, 3.8, 0, 2, 0},
      {0.1, 0.1, 0, 0, 0},  // the first of two equal candidates
      {0.1, 0.1, 13, 3, 0},
      {3.9, 3.8, 13, 1, 0},
      {3.9, 3.8, 8, 1, 0},
      {3.9, 3.8, 12, 2, 0},
      // Mid points of the walls count in the steps that pick them (and the setting is on).
      {2.1, 0.1, 31, 0, 1},
      {2.1, 0.1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    view.StorePromptDirectly(c.step);
    CursorAt(c.x, c.y);
    EXPECT_EQ(view.NearestVertex(), c.selected) << c.step;
    EXPECT_EQ(region->m_nSelectedItem, c.selected) << c.step;
    EXPECT_EQ(region->m_nSideFlag, c.side) << c.step;
  }
}

TEST_F(HitTest, NearestVertexOfAnyRoomLooksAtFirstRegionsOnly) {
  CursorAt(5, 5);
  EXPECT_EQ(view.FindNearestVertexOfAnyRoom(), nullptr);
  CRegion* room = AddRoom(0, 0, 4, 4);
  AddRegion(*room->m_pOwner, {{5, 5}, {6, 6}});
  EXPECT_EQ(view.FindNearestVertexOfAnyRoom(), room->m_vertices.GetAt(2));
}

TEST_F(HitTest, PlaneWallKeysWalkAcrossRoomsAndRoundToTheFirst) {
  CRegion* first = AddRoom(0, 0, 4, 4);
  CRegion* last = AddRoom(10, 0, 14, 4);
  view.m_regions.current = last;
  view.m_capture.walkRoom = 1;
  view.m_capture.walkRegion = 0;
  last->m_nSelectedItem = 4;
  view.OnKeySelectPlaneWall(VK_RIGHT);
  EXPECT_EQ(view.m_regions.current, first);
  EXPECT_EQ(first->m_nSelectedItem, 1);
  EXPECT_EQ(first->m_nState, 1);
  EXPECT_EQ(last->m_nSelectedItem, -1);
  view.OnKeySelectPlaneWall(VK_RIGHT);
  EXPECT_EQ(first->m_nSelectedItem, 2);
  view.OnKeySelectPlaneWall(VK_LEFT);
  view.OnKeySelectPlaneWall(VK_LEFT);
  EXPECT_EQ(view.m_regions.current, last);
  EXPECT_EQ(last->m_nSelectedItem, 4);
  // Enter takes the selected wall as the plane line.
  view.OnKeySelectPlaneWall(0x0D);
  EXPECT_DOUBLE_EQ(doc.m_pPlaneLine->m_start.x, 10);
  EXPECT_DOUBLE_EQ(doc.m_pPlaneLine->m_start.y, 4);
  EXPECT_DOUBLE_EQ(doc.m_pPlaneLine->m_end.y, 0);
  EXPECT_EQ(doc.m_pPlaneRegion, last);
  EXPECT_EQ(view.Mode(), 0);
  EXPECT_EQ(last->m_nSelectedItem, -1);
}

TEST_F(HitTest, PlanePointsAndTheFailureWhenProjectionsAreMissing) {
  CRegion* region = AddRoom(0, 0, 4, 4);
  EXPECT_EQ(view.FindNearestPoint(0), nullptr);  // no plane lines at all
  CLine* plane = region->m_planeLines.Add(std::make_unique<CLine>(CPrecisionPoint(1, 1), CPrecisionPoint(3, 1)));
  plane->m_start.mark = 1;
  CursorAt(2.9, 1.2);
  EXPECT_EQ(view.FindNearestPoint(1), &plane->m_end);
  EXPECT_EQ(plane->m_end.mark, 1);
  EXPECT_EQ(plane->m_start.mark, 0);
  // In elevation the plan lines are found through their projections, which are missing here.
  doc.m_nDisplayMode = 2;
  view.StoreModeDirectly(12);
  prompts.Expect(kSystemFailedMessage);
  EXPECT_EQ(view.FindNearestPoint(1), nullptr);
  EXPECT_EQ(view.Mode(), 0);
}

TEST_F(HitTest, ExtentsBoxes) {
  CPrecisionPoint min, max;
  view.GetPlanExtents(min, max);
  EXPECT_EQ(std::make_pair(min.x, min.y), std::make_pair(-2.0, -2.0));
  EXPECT_EQ(std::make_pair(max.x, max.y), std::make_pair(2.0, 2.0));
  view.GetElevationExtents(min, max);
  EXPECT_EQ(std::make_pair(min.x, max.y), std::make_pair(-2.0, 2.0));
  view.Get3DExtents(min, max);
  EXPECT_EQ(std::make_pair(min.x, max.y), std::make_pair(-2.0, 2.0));

  CRegion* region = AddRoom(1, 1, 4, 3);
  CRoom& room = *region->m_pOwner;
  view.GetPathExtents(room, min, max);
  EXPECT_EQ(std::make_pair(min.x, max.y), std::make_pair(0.0, 0.0));
  region->m_extraLines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 2), CPrecisionPoint(2, 2)));
  room.m_path.Add(7, -1);
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(-3, 2), "S1", 0.0));
  struct Case {
    int showPaths;
    double minX, minY, maxX, maxY;
  };
  for (const Case& c : {Case{1, -3, -1, 7, 3}, Case{0, -3, 1, 4, 3}}) {
    doc.m_bShowPaths = c.showPaths;
    view.GetPlanExtents(min, max);
    EXPECT_EQ(min.x, c.minX);
    EXPECT_EQ(min.y, c.minY);
    EXPECT_EQ(max.x, c.maxX);
    EXPECT_EQ(max.y, c.maxY);
  }
  view.GetRoomExtents(room, min, max);
  EXPECT_EQ(std::make_pair(min.x, max.x), std::make_pair(0.0, 4.0));

  // 3D: the projected vertices (scale 10, a new drawing's angles) around the window centre.
  doc.ClearRooms();
  doc.ClearStations();
  view.m_regions.current = view.m_regions.previous = nullptr;
  AddRegion(*AddEmptyRoom(doc), {{1, 0}});
  view.Get3DExtents(min, max);
  EXPECT_EQ(std::make_pair(min.x, min.y), std::make_pair(208.0, 155.0));
  EXPECT_EQ(std::make_pair(max.x, max.y), std::make_pair(208.0, 155.0));
}

TEST_F(HitTest, RoomElevationExtentsSeeWhatIsInFrontOfTheOrigin) {
  CRegion* region = AddRoom(-6, 4, 6, 8);
  CRoom& room = *region->m_pOwner;
  CPrecisionPoint min(9, 9), max(9, 9);
  doc.m_pPlaneLine->m_start = CPrecisionPoint::Unset();
  prompts.Expect("There is no selected plane");
  view.GetRoomElevationExtents(room, min, max);
  EXPECT_EQ(min.x, 9);

  // A plane due north of the origin: the elevation keeps x and shows heights upwards.
  doc.m_pPlaneLine->m_start = CPrecisionPoint(-5, 5);
  doc.m_pPlaneLine->m_end = CPrecisionPoint(5, 5);
  region->m_planeLines.Add(std::make_unique<CLine>(CPrecisionPoint(-2, 5, 1), CPrecisionPoint(3, 5, 2)));
  region->m_extraLines.Add(std::make_unique<CLine>(CPrecisionPoint(-9, -1, 7), CPrecisionPoint(9, -2, 8)));
  view.GetRoomElevationExtents(room, min, max);
  EXPECT_NEAR(min.x, -2, 1e-9);
  EXPECT_NEAR(min.y, 1, 1e-9);
  EXPECT_NEAR(max.x, 3, 1e-9);
  EXPECT_NEAR(max.y, 2, 1e-9);
}

}  // namespace

namespace {

// The room search as a plain walk: every on-screen region measured wall by wall, a strictly
// nearer one winning, so the first of equally near regions stays.
CRegion* NearestByWalk(CKOVView& view, CKOVDoc& doc) {
  CPrecisionPoint cursor;
  view.ScreenToWorld(view.m_nav.cursor, cursor);
  CRegion* found = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (CRoom* room : doc.m_rooms)
    for (CRegion* region : room->m_regions) {
      if (region->IsOffScreen(view.PanX(), view.PanY(), view.ViewScale(), view.WindowWidth() / 2,
                              view.WindowHeight() / 2))
        continue;
      for (int i = 0; i + 1 < region->m_vertices.GetSize(); ++i) {
        const double d = CLine(*region->m_vertices.GetAt(i), *region->m_vertices.GetAt(i + 1)).DistanceToPoint(cursor);
        if (d < best) {
          best = d;
          found = region;
        }
      }
    }
  return found;
}

}  // namespace

// The search skips regions that cannot be nearer; it must answer as the plain walk does over
// rooms sharing walls, nested, overlapping, turned and partly off the window, at two scales.
TEST_F(HitTest, TheRoomUnderTheCursorIsTheOneAPlainWalkFinds) {
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 6; ++col) AddRoom(-24 + col * 8.0, -16 + row * 6.0, -16 + col * 8.0, -10 + row * 6.0);
  AddRoom(-3, -3, 3, 3);                                      // overlapping four rooms
  AddRoom(-1, -1, 1, 1);                                      // inside that one
  AddRoom(-24, -16, -16, -10);                                // the very outline of the first room: a tie at every wall
  ::AddRoom(doc, {{5, 5}, {9, 6}, {8, 11}, {4, 9}, {5, 5}});  // turned sides
  ::AddRoom(doc, {{-30, 2}, {30, 2.5}, {30, 3}, {-30, 2}});   // a sliver across the window
  for (const double scale : {10.0, 3.7}) {
    doc.m_dScale = scale;
    for (int x = 0; x <= 400; x += 9)
      for (int y = 0; y <= 300; y += 7) {
        view.m_nav.cursor = ScreenPoint{x, y};
        CRegion* expected = NearestByWalk(view, doc);
        view.m_regions.current = nullptr;
        ASSERT_EQ(view.FindRoomAtCursorRegion(), expected) << scale << " at " << x << ", " << y;
      }
  }
}
