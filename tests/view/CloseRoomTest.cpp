// Closing a room: on its own first vertex (Ctrl+X) with the misclosure box and its questions,
// the rectangle from two walls, and closing on another room's vertex (Ctrl+P) with the offer to
// merge the two rooms.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <memory>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "ViewStationFixture.h"
#include "model/Station.h"
#include "view/KOVView.h"

namespace {

using Answer = ScriptedModalDialogs::RoomErrorAnswer;

// The first two questions alternate after an accepted misclosure until one gets Yes: Yes to
// adjusting moves the walk onto its target, Yes to leaving open ends the capture with the error
// still in it. The merge question comes after them, on a Ctrl+P close that was adjusted.
constexpr char kAdjust[] = "Adjust error?";
constexpr char kLeaveOpen[] = "Leave room open?";
constexpr char kMerge[] = "Merge Rooms?";

class CloseRoom : public ::testing::Test {
 protected:
  // SetViewHost is handed a plain pointer to the fixture's own view, so the destructor has to take
  // it back. Its body runs before the members are destroyed, so the view still exists when the
  // host is cleared.
  CloseRoom() {
    view.resize(400, 300);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    view.m_nav.cursor = ScreenPoint{200, 150};
    SetViewHost(&view);
  }
  ~CloseRoom() override { SetViewHost(nullptr); }

  // A room being captured wall by wall through the points, at the capture step.
  CRegion* Capture(const Outline& outline, int step = kStepPlaceWalls) {
    // The outline goes straight into the document instead of being typed wall by wall, so a test
    // can start from a misclosure of an exact size. The last point of the outline is where the
    // walk ends, closed or not.
    CRegion* region = AddRoom(doc, outline);
    region->m_pOwner->m_strName = "Hall";
    view.m_regions.current = region;
    view.m_regions.previous = region;
    view.SetMode(kModeAddingRoom);
    // Stored after SetMode, so that the step the test asks for is the one in force, whatever the
    // mode change left there.
    view.StorePromptDirectly(step);
    return region;
  }

  void Type(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, QString());
    // sendEvent delivers the key at once, so the view has dealt with it, prompts and boxes
    // included, when this returns. Expected answers must therefore be scripted before the call.
    QCoreApplication::sendEvent(&view, &press);
  }

  // Ctrl+P, then the other room's vertex picked as a click picks it, then Enter.
  void CloseOn(CRegion* other, int vertex) {
    // A failed ASSERT in here leaves this helper and not the test that called it; the checks after
    // the call still run.
    view.OnEndRoomAtAnotherRoom();
    ASSERT_EQ(view.Mode(), kModeCloseOnAnotherRoom);
    ASSERT_EQ(view.PromptStep(), kStepCloseOnVertex);
    // The pick replaces the captured region as the current one. The view has to find its way back
    // to the captured region by itself, which the tests check through m_regions.current after the
    // close.
    view.m_regions.current = other;
    other->m_nSelectedItem = vertex;
    other->m_nState = 3;
    other->m_nCurrent = 1;
    Type(Qt::Key_Return);
  }

  // Every region the view holds is one of the document's.
  void ExpectNoDanglingRegion() {
    // The slots are plain pointers, so one that still named a region of a deleted room would
    // dangle. An empty slot is fine and is skipped.
    for (CRegion* slot : {view.m_regions.current, view.m_regions.previous, view.m_regions.second,
                          view.m_regions.transform, view.m_regions.beamReturn})
      if (slot != nullptr) {
        EXPECT_TRUE(view.IsRegionInDocument(slot));
      }
  }

  // Members are destroyed in reverse order: the view goes first, while the document and the shell
  // it was given pointers to still exist. Keep the view declared after both.
  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

}  // namespace

TEST_F(CloseRoom, TheMisclosureIsShownAndAnsweredAsTheSurveyorChooses) {
  struct Case {
    const char* name;
    double endX, endY;  // where the walk ends; it should end at (0, 0)
    Answer box;
    // The questions in the order the close asks them, each with its answer; empty where the box
    // alone settles it.
    std::vector<std::pair<const char*, PromptResult>> questions;
    const char* text;  // found in the box's message
    int closed;        // the closed flag afterwards (left open: it keeps its former 0)
  };
  // The error is compared with 0.00001 on each axis: 0.000009 passes as none, while 0.00001 itself
  // already brings up the adjust question, although the box prints both as 0.000. In the real
  // errors, 0.03 and 0.04 give the distance sqrt(0.0009 + 0.0016) = 0.050.
  const Case cases[] = {
      {"exact", 0, 0, Answer::yes, {}, "X difference: 0.000\nY difference: 0.000\n Distance: 0.000\nAcceptable?", 1},
      {"under the threshold counts as none", 0.000009, 0, Answer::yes, {}, "X difference: 0.000", 1},
      {"at the threshold is an error",
       0.00001,
       0,
       Answer::yes,
       {{kAdjust, PromptResult::yes}},
       "X difference: 0.000",
       1},
      {"at the threshold in y", 0, -0.00001, Answer::yes, {{kAdjust, PromptResult::yes}}, "Y difference: 0.000", 1},
      {"a real error adjusted",
       0.03,
       0.04,
       Answer::yes,
       {{kAdjust, PromptResult::yes}},
       "X difference: 0.030\nY difference: 0.040\n Distance: 0.050\nAcceptable?",
       1},
      {"a real error left open",
       0.03,
       0.04,
       Answer::yes,
       {{kAdjust, PromptResult::no}, {kLeaveOpen, PromptResult::yes}},
       "Distance: 0.050",
       0},
      {"the two questions repeat until one is answered Yes",
       0.03,
       0.04,
       Answer::yes,
       {{kAdjust, PromptResult::no},
        {kLeaveOpen, PromptResult::no},
        {kAdjust, PromptResult::no},
        {kLeaveOpen, PromptResult::no},
        {kAdjust, PromptResult::yes}},
       "Distance: 0.050",
       1},
      {"a huge error is an error", 1e30, 0, Answer::yes, {{kAdjust, PromptResult::yes}}, "Acceptable?", 1},
      {"No goes to adjusting", 0.03, 0.04, Answer::no, {}, "Distance: 0.050", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view lets go of its region pointers before the rooms they point into are deleted; the
    // other order would leave it holding deleted regions for the next case.
    view.ForgetDocumentObjects();
    doc.DeleteAllContent();
    // The boxes shown pile up over the cases, and the check below wants exactly one for this case.
    shell.dialogs.roomErrorBoxes.clear();
    // Four walls and five vertices: vertex 4 is the end of the walk, and its distance from vertex
    // 0 is the misclosure.
    CRegion* region = Capture({{0, 0}, {0, 3}, {4, 3}, {4, 0}, {c.endX, c.endY}});
    shell.dialogs.ExpectRoomError(c.box);
    for (const auto& [text, answer] : c.questions) prompts.Expect(text, answer);

    view.OnEndRoomAtStartOfRoom();

    ASSERT_EQ(shell.dialogs.roomErrorBoxes.size(), 1u);
    EXPECT_NE(shell.dialogs.roomErrorBoxes[0].message.find(c.text), std::string::npos)
        << shell.dialogs.roomErrorBoxes[0].message;
    // "Continue As Displayed" belongs to the adjust menu only.
    EXPECT_EQ(shell.dialogs.roomErrorBoxes[0].continueDisabled, 1);
    // The flag tells whether the outline meets itself, not whether the capture ended: a room left
    // open on purpose ends in Ready mode with its label placed, yet keeps 0.
    EXPECT_EQ(region->m_nClosed, c.closed);
    // True for the room left open as well, since its box was also answered Yes; the questions come
    // after that answer.
    const bool closedByUser = c.box == Answer::yes;
    if (closedByUser) {
      // A successful close places the labels and returns to Ready.
      EXPECT_EQ(view.Mode(), kModeReady);
      EXPECT_EQ(region->m_roomLabels.GetSize(), 1);
      EXPECT_EQ(view.SavedSlot2().promptStep, 0);
    } else {
      EXPECT_NE(view.Mode(), kModeReady);
      EXPECT_EQ(region->m_roomLabels.GetSize(), 0);
    }
    // A negligible misclosure moves no vertex.
    if (c.questions.empty() && closedByUser) {
      // The end stays at 0.000009 and is not snapped to 0. The No case has no questions either,
      // which is why the condition also asks for an accepted box.
      EXPECT_DOUBLE_EQ(region->m_vertices.GetAt(4)->x, c.endX);
    }
  }
}

TEST_F(CloseRoom, TwoWallsMayBecomeARectangle) {
  CRegion* region = Capture({{0, 0}, {3, 0}, {3, 4}});
  prompts.Expect("Do you wish to create a rectangle?", PromptResult::yes);
  view.OnEndRoomAtStartOfRoom();
  ASSERT_EQ(region->m_vertices.GetSize(), 5);
  // The fourth corner is the first plus the third minus the second: (0 + 3 - 3, 0 + 4 - 0) = (0,
  // 4). The fifth vertex repeats the start.
  const double expected[][2] = {{0, 0}, {3, 0}, {3, 4}, {0, 4}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(region->m_vertices.GetAt(i)->x, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(region->m_vertices.GetAt(i)->y, expected[i][1], 1e-9) << i;
  }
  // Wall i leads to vertex i. Wall 3 runs from (3, 4) to (0, 4), due west, and wall 4 from (0, 4)
  // down to (0, 0), due south, with bearings counted clockwise from the y axis.
  EXPECT_DOUBLE_EQ(region->m_walls.GetAt(3)->m_dLength, 3.0);
  EXPECT_DOUBLE_EQ(region->m_walls.GetAt(3)->m_dBearing, 270.0);
  EXPECT_DOUBLE_EQ(region->m_walls.GetAt(4)->m_dLength, 4.0);
  EXPECT_DOUBLE_EQ(region->m_walls.GetAt(4)->m_dBearing, 180.0);
  EXPECT_EQ(region->m_nClosed, 1);
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_TRUE(shell.dialogs.roomErrorBoxes.empty());

  // Declined, the room stays open as captured.
  CRegion* open = Capture({{10, 0}, {13, 0}, {13, 4}});
  prompts.Expect("Do you wish to create a rectangle?", PromptResult::no);
  view.OnEndRoomAtStartOfRoom();
  EXPECT_EQ(open->m_vertices.GetSize(), 3);
  EXPECT_EQ(open->m_nClosed, 0);
  EXPECT_EQ(view.Mode(), kModeReady);
}

TEST_F(CloseRoom, AtTheAdjustMenuTwoWallsShowTheBoxWithContinueAsDisplayed) {
  CRegion* region = Capture({{0, 0}, {3, 0}, {3, 4}});
  // The same two walls as in the rectangle test, but at this step no rectangle is offered: the
  // close goes straight to the misclosure box, here with its third button enabled.
  view.StorePromptDirectly(kStepAdjustMenu);
  shell.dialogs.ExpectRoomError(Answer::continueAsDisplayed);
  int continueAsDisplayed = 0;
  // False means the room was not closed. The argument is set to 1 to tell the caller that this was
  // the choice to continue as displayed, and the walls stay as they were.
  EXPECT_FALSE(view.CloseRoomAtStart(continueAsDisplayed));
  EXPECT_EQ(continueAsDisplayed, 1);
  ASSERT_EQ(shell.dialogs.roomErrorBoxes.size(), 1u);
  EXPECT_EQ(shell.dialogs.roomErrorBoxes[0].continueDisabled, 0);
  EXPECT_EQ(region->m_vertices.GetSize(), 3);
}

TEST_F(CloseRoom, RefusalsOfTooFewWalls) {
  // One vertex is a start without a wall, so the close is refused before any box is shown and
  // capture goes on.
  CRegion* region = Capture({{0, 0}});
  prompts.Expect("Room must contain at least one wall");
  view.OnEndRoomAtStartOfRoom();
  EXPECT_EQ(view.Mode(), kModeAddingRoom);

  // Three more vertices make three walls, one more than a rectangle can be built from.
  region->AddVertex(1, 0);
  region->AddVertex(1, 1);
  region->AddVertex(0, 1);
  prompts.Expect("You can only create a rectangle\nfrom two walls");
  view.OnCreateRectangle();
}

TEST_F(CloseRoom, CtrlPOnTheFarEndOffersTheMergeOnlyOnTheOtherRoomsFirstVertex) {
  struct Case {
    const char* name;
    int vertex;  // picked in the other room
    bool offered;
  };
  for (const Case& c : {Case{"its first vertex", 0, true}, Case{"another of its vertices", 3, false}}) {
    SCOPED_TRACE(c.name);
    view.ForgetDocumentObjects();
    doc.DeleteAllContent();
    CRegion* other = AddRoom(doc, {{4, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 0}});
    // Captured from (0, 3) round to near the other room's corner (4, 0), or (4, 3).
    const double endY = c.vertex == 0 ? 0.02 : 3.02;
    CRegion* captured = Capture({{0, 3}, {0, 0}, {2, 0}, {4, endY}});
    shell.dialogs.ExpectRoomError(Answer::yes);
    prompts.Expect(kAdjust, PromptResult::yes);
    if (c.offered) prompts.Expect(kMerge, PromptResult::no);

    CloseOn(other, c.vertex);

    EXPECT_EQ(view.Mode(), kModeReady);
    EXPECT_EQ(view.PromptStep(), 0);
    EXPECT_EQ(view.m_regions.current, captured);
    EXPECT_EQ(captured->m_nClosed, 0);  // closed on another room, not on itself
    EXPECT_EQ(captured->m_roomLabels.GetSize(), 1);
    EXPECT_EQ(other->m_nSelectedItem, -1);
    EXPECT_EQ(doc.m_rooms.GetSize(), 2);
  }
}

TEST_F(CloseRoom, CtrlPOnTheNearEndNeverOffersTheMerge) {
  CRegion* other = AddRoom(doc, {{4, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 0}});
  // Walls added before the first vertex: the walk's first vertex is the free end.
  CRegion* captured = Capture({{4, 0.02}, {2, 0}, {0, 0}, {0, 3}}, kStepPlaceWallsBefore);
  shell.dialogs.ExpectRoomError(Answer::yes);
  prompts.Expect(kAdjust, PromptResult::yes);
  CloseOn(other, 0);
  ASSERT_EQ(shell.dialogs.roomErrorBoxes.size(), 1u);
  EXPECT_NE(shell.dialogs.roomErrorBoxes[0].message.find("Y difference: 0.020"), std::string::npos);
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_EQ(view.m_regions.current, captured);
  EXPECT_EQ(doc.m_rooms.GetSize(), 2);
}

TEST_F(CloseRoom, CtrlPExactlyOnTheVertexClosesWithoutQuestions) {
  CRegion* other = AddRoom(doc, {{4, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 0}});
  // 0.000009 lies under the 0.00001 threshold, so the close is done after the box. The merge is
  // not offered either, although the other room's first vertex was picked, and the end of the walk
  // is not moved onto it.
  CRegion* captured = Capture({{0, 3}, {0, 0}, {4, 0.000009}});
  shell.dialogs.ExpectRoomError(Answer::yes);
  CloseOn(other, 0);
  EXPECT_EQ(captured->m_nClosed, 0);
  EXPECT_DOUBLE_EQ(captured->m_vertices.GetAt(2)->y, 0.000009);
  EXPECT_EQ(view.Mode(), kModeReady);
}

// The close as Enter at the vertex pick starts it: the captured region current again, the other
// region picked.
class MergeRooms : public CloseRoom {
 protected:
  CRegion* PrepareClose(CRegion* captured) {
    view.OnEndRoomAtAnotherRoom();
    // Set after the command, so that CloseRoomOnVertex, which the tests call directly in place of
    // pressing Enter, works on the captured region.
    view.m_regions.current = captured;
    return captured;
  }
};

TEST_F(MergeRooms, TheMergedRoomGoesThroughDeletionWithItsLinksRenumbered) {
  CRegion* first = AddRoom(doc, {{-10, 0}, {-8, 0}, {-8, 2}, {-10, 0}});
  CRegion* other = AddRoom(doc, {{4, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 0}});
  other->m_roomLabels.Add(std::make_unique<CTextMessage>(6, 1, "Store", 0.15));
  CRegion* hanging = AddRoom(doc, {{20, 0}, {22, 0}, {22, 2}, {20, 0}});
  CRegion* after = AddRoom(doc, {{30, 0}, {32, 0}, {32, 2}, {30, 0}});
  CRegion* captured = Capture({{4, 3}, {0, 3}, {0, 0}, {4, 0.02}});
  // Rooms: 0 first, 1 other, 2 hanging (on 1), 3 after (on 4, the captured room).
  hanging->m_pOwner->m_nLinkIndex = 1;
  // The merge takes room 1 out of the list, and links are room indices. The link to room 1 itself
  // becomes -1, the link to room 4 becomes 3 because that room moves down one place, and the link
  // to room 0 stays.
  after->m_pOwner->m_nLinkIndex = 4;
  captured->m_pOwner->m_nLinkIndex = 0;
  // The other region was the compared one of an earlier close left open.
  PrepareClose(captured);
  // Points a further slot at the region about to be deleted; the merge has to empty it, not just
  // the slots of the current close.
  view.m_regions.transform = other;

  shell.dialogs.ExpectRoomError(Answer::yes);
  prompts.Expect(kAdjust, PromptResult::yes).Expect(kMerge, PromptResult::yes);
  EXPECT_TRUE(view.CloseRoomOnVertex(other, *other->m_vertices.GetAt(0), 1));

  ASSERT_EQ(doc.m_rooms.GetSize(), 4);
  EXPECT_EQ(doc.m_rooms.GetAt(0)->FirstRegion(), first);
  EXPECT_EQ(hanging->m_pOwner->m_nLinkIndex, -1);
  EXPECT_EQ(after->m_pOwner->m_nLinkIndex, 3);
  EXPECT_EQ(captured->m_pOwner->m_nLinkIndex, 0);
  // The other outline and its labels joined the captured region.
  EXPECT_EQ(captured->m_vertices.GetSize(), 4 + 4);
  ASSERT_EQ(captured->m_roomLabels.GetSize(), 1);
  EXPECT_EQ(captured->m_roomLabels.GetAt(0)->m_strText, "Store");
  EXPECT_EQ(view.m_regions.current, captured);
  EXPECT_EQ(view.m_regions.transform, nullptr);
  ExpectNoDanglingRegion();
  // Painting walks every region the view holds.
  view.InvalidateAll();
  // Renders the view here and now, so a region pointer left dangling would be used within this
  // test and not at some later paint.
  view.grab();
}

TEST_F(MergeRooms, NoMergeWithTheCapturedRoomOrARoomOfSeveralRegions) {
  for (const char* kind : {"a region of the captured room", "a room of two regions"}) {
    SCOPED_TRACE(kind);
    view.ForgetDocumentObjects();
    doc.DeleteAllContent();
    CRegion* captured = Capture({{4, 3}, {0, 3}, {0, 0}, {4, 0.02}});
    CRegion* other = nullptr;
    // Compared as a std::string because two const char pointers would be compared by address, not
    // by text.
    if (std::string(kind) == "a region of the captured room") {
      other = AddRegion(*captured->m_pOwner, {{4, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 0}});
    } else {
      other = AddRoom(doc, {{4, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 0}});
      AddRegion(*other->m_pOwner, {{5, 1}, {6, 1}, {6, 2}, {5, 1}});
    }
    PrepareClose(captured);
    shell.dialogs.ExpectRoomError(Answer::yes);
    // No merge question is scripted. A merge removes the other region's room from the document: in
    // the first case that room also holds the captured region, in the second a further region that
    // takes no part in the close.
    prompts.Expect(kAdjust, PromptResult::yes);
    EXPECT_TRUE(view.CloseRoomOnVertex(other, *other->m_vertices.GetAt(0), 1));
    EXPECT_TRUE(view.IsRegionInDocument(other));
    EXPECT_EQ(other->m_vertices.GetSize(), 5);
  }
}

TEST_F(MergeRooms, WithoutAnOtherRegionTheCloseStillWorksAndOffersNoMerge) {
  const CPrecisionPoint measured(4, 0, 0);
  struct Case {
    const char* name;
    Answer box;
    std::vector<std::pair<const char*, PromptResult>> questions;
  };
  const Case cases[] = {
      {"adjusted", Answer::yes, {{kAdjust, PromptResult::yes}}},
      {"left open", Answer::yes, {{kAdjust, PromptResult::no}, {kLeaveOpen, PromptResult::yes}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRegion* captured = Capture({{4, 3}, {0, 3}, {0, 0}, {4, 0.02}});
    // With no other region there is nothing to delete, so the view's slots must come through the
    // close untouched.
    view.m_regions.second = captured;
    shell.dialogs.ExpectRoomError(c.box);
    for (const auto& [text, answer] : c.questions) prompts.Expect(text, answer);
    EXPECT_TRUE(view.CloseRoomOnVertex(nullptr, measured, 1));
    EXPECT_EQ(view.m_regions.second, captured);
  }
  // Exactly on the point: done at once.
  CRegion* exact = Capture({{4, 3}, {0, 3}, {0, 0}, {4, 0}});
  shell.dialogs.ExpectRoomError(Answer::yes);
  EXPECT_TRUE(view.CloseRoomOnVertex(nullptr, measured, 1));
  EXPECT_EQ(exact->m_nClosed, 0);
}

// --- What a close leaves behind: the adjust mode's undo copy, numbers only, true extents -----

namespace {

constexpr char kAccept[] = "Accept changes to room?";
constexpr char kTwoRegions[] = "This room is made up of more than one region.  Unable to continue.";
// The first refusal comes before the box, when the misclosure itself is not a finite number. The
// second comes after the box and a Yes to adjusting, when sharing out a finite error overflows.
constexpr char kNotComputable[] =
    "The misclosure of this room is too large to compute.\nCheck the lengths of its walls; the room is left as it "
    "was.";
constexpr char kSpreadNotComputable[] =
    "The error cannot be spread over the walls: the result is too large to compute.\nThe room is left as it was.";

// A drawing with its undo copy, and a total station (typed readings) set up at the origin.
class CloseAndAdjust : public ViewStationFixture {
 protected:
  CloseAndAdjust() {
    AddStation(0, 0, 0, "1");
    doc.m_strSetupStation = "1";
  }

  CRegion* Capture(const Outline& outline, int step = kStepPlaceWalls) {
    CRegion* region = AddRoom(doc, outline);
    view.m_regions.current = region;
    view.m_regions.previous = region;
    view.SetMode(kModeAddingRoom);
    view.StorePromptDirectly(step);
    return region;
  }

  // A reading straight along a bearing, level: the point lies that far from the station.
  void MeasureAt(double bearing, double distance) {
    ManualReading r;
    r.horizontal = bearing;
    // The vertical angle is counted from straight up, so 90 is level and the whole distance lies
    // in the plan. From the station at the origin, bearing 90 and distance 4 give the point (4,
    // 0).
    r.vertical = 90.0;
    r.distance = distance;
    boxes.ManualReadings({r});
  }

  static Outline VerticesOf(const CRegion& region) {
    // Copies the coordinates, not the vertex pointers, so the result still shows the earlier walk
    // after the region has been changed.
    Outline points;
    for (const CPrecisionPoint* p : region.m_vertices) points.emplace_back(p->x, p->y);
    return points;
  }
};

}  // namespace

TEST_F(CloseAndAdjust, NoAfterQAdjustsThisRoomFromItsOwnCopyAndStartsNoNextRoom) {
  AddRectangularRoom(doc, -20, 0, -16, 4, Turn::clockwise);
  // An earlier adjustment's copy, older than the rooms captured since.
  doc.SaveUndoState();
  AddRectangularRoom(doc, 20, 0, 24, 4, Turn::clockwise);
  CRegion* region = Capture({{0, 3}, {0, 0}, {3.9, 0.1}});
  const Outline walked = VerticesOf(*region);
  // The reading gives (4, 0) and the walk ends at (3.9, 0.1), so the point is missed by 0.1 on
  // each axis and the box comes up.
  MeasureAt(90.0, 4.0);
  shell.dialogs.ExpectRoomError(Answer::no);

  view.OnKeyDown('Q', 1, 0);

  ASSERT_EQ(shell.dialogs.roomErrorBoxes.size(), 1u);
  EXPECT_EQ(doc.m_rooms.GetSize(), 3);  // no next room was started
  EXPECT_EQ(view.Mode(), kModeAdjustingRoom);
  EXPECT_EQ(view.m_regions.current, region);

  // Esc and No go back to the room as adjusting found it; the rooms captured since stay.
  region->m_vertices.GetAt(1)->x = 50.0;
  prompts.Expect(kAccept, PromptResult::no);
  EXPECT_TRUE(view.DispatchModeKey(VK_ESCAPE, 1, 0));
  ASSERT_EQ(doc.m_rooms.GetSize(), 3);
  // The rooms are looked up in the document again and not through the region pointer, so the check
  // does not depend on the old objects outliving the return to the copy.
  ExpectVertices(*doc.m_rooms.GetAt(2)->FirstRegion(), walked);
  EXPECT_DOUBLE_EQ(doc.m_rooms.GetAt(1)->FirstRegion()->m_vertices.GetAt(0)->x, 20.0);
}

TEST_F(CloseAndAdjust, NoOnARoomOfTwoRegionsIsRefusedBeforeAdjustingBegins) {
  AddRectangularRoom(doc, 20, 0, 24, 4, Turn::clockwise);
  CRegion* region = Capture({{0, 0}, {0, 3}, {4, 3}, {4, 0}, {0.03, 0.04}});
  // The second region is what blocks adjusting. The misclosure box still comes first, and the
  // refusal follows its No.
  AddRegion(*region->m_pOwner, {{1, 1}, {1, 2}, {2, 2}, {1, 1}});
  shell.dialogs.ExpectRoomError(Answer::no);
  prompts.Expect(kTwoRegions);

  view.OnEndRoomAtStartOfRoom();

  // Capture goes on with the room as it was.
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(view.PromptStep(), kStepPlaceWalls);
  EXPECT_EQ(view.m_regions.current, region);
  EXPECT_EQ(region->m_vertices.GetSize(), 5);
  EXPECT_EQ(region->m_nClosed, 0);
  EXPECT_EQ(doc.m_rooms.GetSize(), 2);
}

TEST_F(CloseAndAdjust, AnAdjustedCloseLeavesTheExtentsAtTheBoundsOfTheAdjustedWalk) {
  struct Case {
    const char* name;
    Outline walk;
    int step;
    bool onAnotherRoom;  // Ctrl+P on the other room's corner (4, 0), else Ctrl+X
  };
  // Each walk ends outside the bounds it has once adjusted, such as x = -0.1 where the adjusted
  // room starts at 0. Extents that merely grow as vertices move would keep the old value and fail
  // the check.
  const Case cases[] = {
      {"Ctrl+X", {{0, 0}, {0, 10}, {5, 10}, {5, 0}, {-0.1, 0}}, kStepPlaceWalls, false},
      {"Ctrl+P from the last vertex", {{4, 3}, {0, 3}, {0, 0}, {4.3, -0.2}}, kStepPlaceWalls, true},
      {"Ctrl+P from the first vertex", {{4.3, -0.2}, {0, 0}, {0, 3}, {4, 3}}, kStepPlaceWallsBefore, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.ForgetDocumentObjects();
    doc.DeleteAllContent();
    CRegion* other = AddRoom(doc, {{4, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 0}});
    CRegion* region = Capture(c.walk, c.step);
    shell.dialogs.ExpectRoomError(Answer::yes);
    prompts.Expect(kAdjust, PromptResult::yes);
    if (c.onAnotherRoom) {
      // The merge is offered when the last vertex is the one brought onto the other room, not when
      // the first is.
      if (c.step == kStepPlaceWalls) prompts.Expect(kMerge, PromptResult::no);
      view.OnEndRoomAtAnotherRoom();
      view.m_regions.current = other;
      other->m_nSelectedItem = 0;
      view.OnKeyDown(VK_RETURN, 1, 0);
    } else {
      view.OnEndRoomAtStartOfRoom();
    }
    EXPECT_EQ(view.Mode(), kModeReady);
    ExpectExtentsAreBounds(*region);
  }
}

TEST_F(CloseAndAdjust, ACloseWhoseArithmeticIsNotFiniteIsRefusedAndLeavesTheRoomAsItWas) {
  struct Case {
    const char* name;
    Outline walk;
    bool onPoint;  // Ctrl+P onto the point, else Ctrl+X
    CPrecisionPoint target;
    bool boxShown;  // the misclosure itself is a number: the box is shown, the spread is refused
    const char* message;
  };
  // The largest double is about 1.8e308, so the step from 1e308 to -1e308, a wall in the first
  // case and the misclosure in the third, overflows at 2e308. With walls of 1e200 the misclosure
  // of 0.5 is an ordinary number and the box appears, but a square such as 1e400 does not fit.
  const Case cases[] = {
      {"a misclosure beyond doubles",
       {{0, 0}, {1e308, 0}, {1e308, 1e308}, {-1e308, 1e308}},
       false,
       {},
       false,
       kNotComputable},
      {"a spread that overflows",
       {{0, 0}, {1e200, 0}, {1e200, 1e200}, {0, 1e200}, {0.5, 0.5}},
       false,
       {},
       true,
       kSpreadNotComputable},
      {"Ctrl+P onto a point beyond doubles", {{0, 0}, {0, 3}, {-1e308, 3}}, true, {1e308, 0, 0}, false, kNotComputable},
      {"Ctrl+P with a spread that overflows",
       {{0, 0}, {1e200, 0}, {1e200, 1e200}, {0.5, 0.5}},
       true,
       {0, 0, 0},
       true,
       kSpreadNotComputable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.ForgetDocumentObjects();
    doc.DeleteAllContent();
    shell.dialogs.roomErrorBoxes.clear();
    CRegion* region = Capture(c.walk);
    const Outline walked = VerticesOf(*region);
    if (c.boxShown) {
      shell.dialogs.ExpectRoomError(Answer::yes);
      prompts.Expect(kAdjust, PromptResult::yes);
    }
    prompts.Expect(c.message);

    if (c.onPoint)
      EXPECT_FALSE(view.CloseRoomOnVertex(nullptr, c.target, 1));
    else
      view.OnEndRoomAtStartOfRoom();

    ASSERT_EQ(shell.dialogs.roomErrorBoxes.size(), c.boxShown ? 1u : 0u);
    for (const RoomErrorEntry& box : shell.dialogs.roomErrorBoxes) {
      EXPECT_EQ(box.message.find("inf"), std::string::npos) << box.message;
      EXPECT_EQ(box.message.find("nan"), std::string::npos) << box.message;
    }
    EXPECT_EQ(view.Mode(), kModeAddingRoom);
    EXPECT_EQ(region->m_nClosed, 0);
    // Tolerance 0: a spread that moved some vertices before it found the overflow would fail here,
    // however small the move.
    ExpectVertices(*region, walked, 0.0);
    EXPECT_TRUE(region->m_referencePoint.IsFinite());
  }
}
