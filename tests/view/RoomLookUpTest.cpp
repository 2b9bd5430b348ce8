// The view's room look-ups and its room deletion: a room's index, a region by its id, and the
// links of the rooms after a deleted one.

#include <gtest/gtest.h>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "platform/core/Prompt.h"
#include "view/KOVView.h"

namespace {

// Exercises the view's handling of rooms that refer to each other by index. A room's link is the
// index of the room it hangs on, or -1 for none, so removing a room shifts the links above it. The
// tests build small separate triangles, set links by hand, then delete or merge through the view
// and compare the links left and the region pointers the view still holds. Messages a call raises
// are queued on the prompts beforehand.
class RoomLookUp : public ::testing::Test {
 protected:
  RoomLookUp() { view.resize(400, 300); }

  // n rooms, each a small triangle of its own.
  std::vector<CRoom*> AddRooms(int n) {
    std::vector<CRoom*> rooms;
    // The rooms start 10 apart and are 2 wide, so a point such as (10.5, 0.5) lies in room 1
    // alone.
    for (int i = 0; i < n; ++i)
      rooms.push_back(AddRoom(doc, {{i * 10.0, 0}, {i * 10.0 + 2, 0}, {i * 10.0, 2}})->m_pOwner);
    return rooms;
  }
  std::vector<int> Links() const {
    std::vector<int> links;
    for (const CRoom* room : doc.m_rooms) links.push_back(room->m_nLinkIndex);
    return links;
  }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

}  // namespace

TEST_F(RoomLookUp, ARoomIsFoundByItsFirstRegionsIdOrByItself) {
  std::vector<CRoom*> rooms = AddRooms(3);
  CRoom* empty = AddEmptyRoom(doc);
  EXPECT_EQ(view.GetRoomIndex(*rooms[2]), 2);
  EXPECT_EQ(view.GetRoomIndex(*empty), 3);

  // A copy outside the document is found through the id of its first region.
  CRoom copy(&doc);
  auto region = std::make_unique<CRegion>(&copy);
  region->m_nId = rooms[1]->FirstRegion()->m_nId;
  copy.m_regions.Add(std::move(region));
  EXPECT_EQ(view.GetRoomIndex(copy), 1);

  CRoom stranger(&doc);
  // The stranger has neither a region nor a place in the document, so both ways of matching fail:
  // the message appears and -1 comes back.
  prompts.Expect(kSystemFailedMessage);
  EXPECT_EQ(view.GetRoomIndex(stranger), -1);
}

TEST_F(RoomLookUp, ARegionIsFoundByIdOrTheLastOneExaminedIsGiven) {
  EXPECT_EQ(view.FindRegionById(1), nullptr);
  std::vector<CRoom*> rooms = AddRooms(2);
  CRegion* second = AddRegion(*rooms[0], {{0, 0}, {1, 0}, {0, 1}});
  EXPECT_EQ(view.FindRegionById(second->m_nId), second);
  EXPECT_EQ(view.FindRegionById(rooms[1]->FirstRegion()->m_nId), rooms[1]->FirstRegion());
  // An unknown id gives null only while the document is empty, as above; here the search ends on
  // the last region it looked at, room 1's. A caller must compare the id to know it was found.
  EXPECT_EQ(view.FindRegionById(-12345), rooms[1]->FirstRegion());
}

TEST_F(RoomLookUp, DeletingARoomRenumbersTheLinksAfterIt) {
  struct Case {
    const char* name;
    std::vector<int> links;  // before
    int deleted;
    bool recursive;
    std::vector<int> after;  // the links of the rooms that remain
  };
  // Links to a deleted room become -1 and links above it drop by one. Deleting 2 from {-1, 2, -1,
  // 3, 4} clears room 1's link and turns 3 and 4 into 2 and 3. The recursive form also removes
  // rooms that lead to the deleted one through others: in {-1, 0, 1, -1, 2} rooms 1, 2 and 4 go
  // with room 0.
  const Case cases[] = {
      {"room 2 of five", {-1, 2, -1, 3, 4}, 2, false, {-1, -1, 2, 3}},
      {"rooms linked to later rooms", {3, 4, -1, -1, -1}, 2, false, {2, 3, -1, -1}},
      {"recursive takes the rooms hanging on it", {-1, 0, 1, -1, 2}, 0, true, {-1}},
      {"recursive keeps the others", {-1, 0, -1, 2, 3}, 1, true, {-1, -1, 1, 2}},
      {"a cycle of links ends the recursive walk", {2, -1, 0, 2, -1}, 0, true, {-1, -1}},
      {"a room hanging on itself", {-1, 1, 1, -1}, 1, true, {-1, -1}},
      {"a cycle without recursion", {1, 0, -1}, 0, false, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view has to drop its pointers before the rooms they lead to are destroyed.
    view.ForgetDocumentObjects();
    doc.DeleteAllContent();
    std::vector<CRoom*> rooms = AddRooms(static_cast<int>(c.links.size()));
    for (std::size_t i = 0; i < rooms.size(); ++i) rooms[i]->m_nLinkIndex = c.links[i];
    view.DeleteRoom(*rooms[static_cast<std::size_t>(c.deleted)], c.recursive);
    EXPECT_EQ(Links(), c.after);
  }
}

TEST_F(RoomLookUp, TheViewLetsGoOfEveryRegionOfADeletedRoom) {
  std::vector<CRoom*> rooms = AddRooms(4);
  // Room 2 hangs on room 1, so the recursive deletion below takes both; rooms 0 and 3 stay.
  rooms[2]->m_nLinkIndex = 1;
  CRegion* kept = rooms[0]->FirstRegion();
  view.m_regions.current = kept;
  view.m_regions.previous = rooms[1]->FirstRegion();
  view.m_regions.second = rooms[2]->FirstRegion();
  view.m_regions.transform = rooms[3]->FirstRegion();
  view.m_selectedRooms.Add(rooms[2]);
  view.m_selectedRooms.Add(rooms[3]);

  view.DeleteRoom(*rooms[1], true);

  EXPECT_EQ(doc.m_rooms.GetSize(), 2);
  EXPECT_EQ(view.m_regions.current, nullptr);  // deleting always leaves no current region
  EXPECT_EQ(view.m_regions.previous, nullptr);
  EXPECT_EQ(view.m_regions.second, nullptr);
  EXPECT_EQ(view.m_regions.transform, rooms[3]->FirstRegion());
  ASSERT_EQ(view.m_selectedRooms.GetSize(), 1);
  EXPECT_EQ(view.m_selectedRooms.GetAt(0), rooms[3]);
  EXPECT_TRUE(view.IsRegionInDocument(kept));

  // A room that is not the document's changes nothing.
  CRoom stranger(&doc);
  prompts.Expect(kSystemFailedMessage);
  view.DeleteRoom(stranger, false);
  EXPECT_EQ(doc.m_rooms.GetSize(), 2);
}

TEST_F(RoomLookUp, MergeRoomsJoinsTheRoomUnderTheCursorToTheMarkedRoom) {
  doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
  std::vector<CRoom*> rooms = AddRooms(4);
  view.ZoomTo(1);
  rooms[3]->m_nLinkIndex = 1;  // hangs on the room that joins
  auto cursorAt = [&](double x, double y) {
    ScreenPoint s;
    view.WorldToScreen(CPrecisionPoint(x, y, 0), s);
    view.m_nav.cursor = s;
  };
  auto key = [&](int k) { view.OnKeyDown(k, 1, 0); };

  cursorAt(0.5, 0.5);
  view.OnMergeRooms();
  ASSERT_EQ(view.PromptStep(), kStepMergeRooms);
  CRegion* primary = rooms[0]->m_regions.GetAt(0);
  // The marked room itself cannot join itself.
  prompts.Expect("Select a different room to merge into the marked room");
  key(VK_RETURN);
  EXPECT_EQ(view.PromptStep(), kStepMergeRooms);

  CRegion* joining = rooms[1]->m_regions.GetAt(0);
  cursorAt(10.5, 0.5);
  prompts.Expect("Merge Rooms?", PromptResult::yes);
  key(VK_RETURN);
  ASSERT_EQ(doc.m_rooms.GetSize(), 3);
  ASSERT_EQ(rooms[0]->m_regions.GetSize(), 2);
  // The region itself moves over, not a copy: same pointer, new owner.
  EXPECT_EQ(rooms[0]->m_regions.GetAt(1), joining);
  EXPECT_EQ(joining->m_pOwner, rooms[0]);
  // Room 3's link to the joined room 1 now leads to the marked room, 0; a plain deletion would
  // have left -1.
  EXPECT_EQ(Links(), (std::vector<int>{-1, -1, 0}));
  EXPECT_EQ(view.PromptStep(), kStepNone);
  EXPECT_EQ(view.m_regions.current, primary);
  EXPECT_EQ(primary->m_nState, 0);

  // Esc leaves the step without a change.
  view.OnMergeRooms();
  key(VK_ESCAPE);
  EXPECT_EQ(view.PromptStep(), kStepNone);
  EXPECT_EQ(doc.m_rooms.GetSize(), 3);
}
