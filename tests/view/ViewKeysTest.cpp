// The view's keys: one entry for keys typed and keys posted, the dispatch by mode and step, the
// cursor and selection keys, splitting a region, deleting a vertex, closing on another room.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "view/KOVView.h"

namespace {

// Drives a real view over a document, with a fake shell and scripted prompts standing in for the
// frame and the message boxes. Keys arrive as Qt events, as posted messages or by direct calls to
// the handlers, and the checks then read the cursor, pan, mode, step and regions they leave
// behind. Most tests store the mode and step directly, because the same key does different work at
// different steps. The square repeats its first vertex at the end, so it has five vertices, 0 to
// 4, but four corners.
const Outline kSquare{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};

class ViewKeys : public ::testing::Test {
 protected:
  // The cursor starts at the centre of a 400 by 300 window, which is the plan's origin while the
  // pan is zero. The pan point is created here because the tests read and reset it through the
  // document.
  ViewKeys() {
    view.resize(400, 300);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    view.m_nav.cursor = ScreenPoint{200, 150};
  }

  // A key typed on the keyboard.
  void Type(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(&view, &press);
  }
  // A key posted as a command posts it: lParam's high word the key flags.
  void Post(int key, int keyFlags = 0) {
    // The flags go into the high word of lParam, so kKeyRepeatFlag passed here marks the key as
    // held, as autoRepeat does for a typed one.
    PostMessageTo(&view, WM_KEYDOWN, static_cast<std::uintptr_t>(key), static_cast<std::intptr_t>(keyFlags) << 16);
    // A posted message waits in the queue, so without this the checks would run before the key was
    // handled. sendEvent in Type delivers at once.
    QCoreApplication::processEvents();
  }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  // Declared last because it takes pointers to the document and the shell: members are destroyed
  // in reverse order, so the view goes while both still exist.
  CKOVView view{&doc, &shell};
};

}  // namespace

TEST_F(ViewKeys, KeysTypedAndKeysPostedTakeTheSameRoad) {
  struct Case {
    const char* name;
    int qtKey;
    int key;
    bool repeat;
    ScreenPoint cursor;  // after the key, from (200, 150)
    double panX;
  };
  // A single arrow press moves the cursor 4 pixels and a held one 30, so Left from 200 gives 170.
  // The pan keys leave the cursor alone and change the pan instead, by 2 for a single press and 30
  // for a held one.
  const Case cases[] = {
      {"Right moves the cursor 4 pixels", Qt::Key_Right, VK_RIGHT, false, {204, 150}, 0},
      {"Up", Qt::Key_Up, VK_UP, false, {200, 146}, 0},
      {"a held Left moves 30", Qt::Key_Left, VK_LEFT, true, {170, 150}, 0},
      {"J pans", Qt::Key_J, 'J', false, {200, 150}, -2},
      {"a held Page Down pans further", Qt::Key_PageDown, VK_NEXT, true, {200, 150}, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool posted : {false, true}) {
      // Both are put back for each road, otherwise the posted key would start from where the typed
      // one ended.
      view.m_nav.cursor = ScreenPoint{200, 150};
      doc.m_pPanPoint->x = 0;
      if (posted)
        Post(c.key, c.repeat ? kKeyRepeatFlag : 0);
      else
        Type(c.qtKey, Qt::NoModifier, c.repeat);
      EXPECT_EQ(view.m_nav.cursor, c.cursor) << (posted ? "posted" : "typed");
      EXPECT_DOUBLE_EQ(doc.m_pPanPoint->x, c.panX) << (posted ? "posted" : "typed");
    }
  }
  // In Ready the arrows show where the cursor now is.
  view.m_nav.cursor = ScreenPoint{200, 150};
  doc.m_pPanPoint->x = 0;
  Type(Qt::Key_Right);
  // Four pixels right of the origin at 10 pixels to the plan unit is 0.400.
  EXPECT_EQ(shell.coordinates, "0.400 , 0.000");
}

TEST_F(ViewKeys, EscInReadyClearsTheMarkedRoomsByEitherRoad) {
  CRegion* region = AddRoom(doc, kSquare);
  for (bool posted : {false, true}) {
    // Marked afresh on each pass, since the first Esc has already cleared the state.
    region->m_nState = 6;
    if (posted)
      Post(VK_ESCAPE);
    else
      Type(Qt::Key_Escape);
    EXPECT_EQ(region->m_nState, 0);
  }
}

TEST_F(ViewKeys, ControlKeysRunTheirCommandsAndNeverReachTheHandlers) {
  Type(Qt::Key_X, Qt::ControlModifier);
  Type(Qt::Key_P, Qt::ControlModifier);
  Type(Qt::Key_V, Qt::ShiftModifier);
  // The fake shell records the command ids in the order they were sent, so both the choice of
  // command and the order are checked.
  EXPECT_EQ(shell.commands, (std::vector<int>{ID_ENDROOM_ATSTARTOFROOM, ID_ENDROOM_ATANOTHERROOM, ID_KILLVERTEX}));
  // Ctrl alone is no key at all.
  Type(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(shell.commands.size(), 3u);
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{200, 150}));
}

TEST_F(ViewKeys, AKeyboardMoveOfTheCursorSurvivesTheNextMouseMove) {
  Type(Qt::Key_Right);
  Type(Qt::Key_Right);
  ASSERT_EQ(view.m_nav.cursor, (ScreenPoint{208, 150}));
  // The fourth argument is the button that changed, none for a move, and the fifth is the buttons
  // held. Only the fifth differs between this move and the drag below.
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 60), QPointF(50, 60), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &move);
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{208, 150}));
  // With the button held the cursor follows the mouse.
  QMouseEvent drag(QEvent::MouseMove, QPointF(50, 60), QPointF(50, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &drag);
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{50, 60}));
}

TEST_F(ViewKeys, CursorKeysStepByTheGridAndPanWhileThePanFlagIsSet) {
  doc.m_bGridSnap = 1;
  doc.m_dMajorGrid = 2.0;
  doc.m_dScale = 10.0;
  EXPECT_TRUE(view.MoveCursorByKey(VK_RIGHT, 1, 0));
  // With grid snap on, a step is one major grid: 2.0 units at scale 10 is 20 pixels, so 200
  // becomes 220.
  EXPECT_EQ(view.m_nav.cursor.x, 220);
  view.OnTogglePanFlag();
  EXPECT_TRUE(view.MoveCursorByKey(VK_DOWN, 1, 0));
  // While the flag is set, one key moves both the cursor, from 150 to 170, and the pan, by the
  // same 20 pixels.
  EXPECT_EQ(view.m_nav.cursor.y, 170);
  EXPECT_DOUBLE_EQ(doc.m_pPanPoint->y, -20);
  // The cursor stays inside the window.
  view.m_nav.cursor = ScreenPoint{3, 297};
  view.OnTogglePanFlag();
  view.MoveCursorByKey(VK_LEFT, 1, 0);
  view.MoveCursorByKey(VK_DOWN, 1, 0);
  // Steps of 20 would give -17 and 317. They are held to 0 and 300, so the window's full height is
  // itself an allowed position.
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{0, 300}));
  // False tells the caller that the key was not a cursor key.
  EXPECT_FALSE(view.MoveCursorByKey('A', 1, 0));
}

TEST_F(ViewKeys, WallAndVertexSteppingWrapRoundTheRegion) {
  CRegion* region = AddRoom(doc, kSquare);
  region->m_nClosed = 1;
  view.m_regions.current = region;
  struct Case {
    bool wall;
    int from;
    int key;
    int to;
  };
  // Walls wrap over 1 to 4, though stepping right from no selection (-1) lands on 0. Vertices of a
  // closed region wrap over 0 to 3, because vertex 4 is vertex 0 again.
  const Case cases[] = {
      {true, -1, VK_RIGHT, 0}, {true, 4, VK_RIGHT, 1},  {true, 1, VK_LEFT, 4},   {true, 2, VK_LEFT, 1},
      {false, 0, VK_LEFT, 3},  {false, 3, VK_RIGHT, 0}, {false, 1, VK_RIGHT, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.wall ? " wall" : " vertex"));
    region->m_nSelectedItem = c.from;
    EXPECT_TRUE(c.wall ? view.SelectWallByArrowKey(c.key) : view.SelectVertexByArrowKey(c.key, 0));
    EXPECT_EQ(region->m_nSelectedItem, c.to);
  }
  // In an open region the last vertex counts in its own right, so Left from 0 now reaches 4
  // instead of 3.
  region->m_nClosed = 0;
  region->m_nSelectedItem = 0;
  view.SelectVertexByArrowKey(VK_LEFT, 0);
  EXPECT_EQ(region->m_nSelectedItem, 4);
  // Shift toggles the mid-point marks when the settings show them.
  view.SelectVertexByArrowKey(VK_SHIFT, 0);
  EXPECT_EQ(region->m_nSpare, 1);
  shell.settings.m_ShowMidPoints = 0;
  view.SelectVertexByArrowKey(VK_SHIFT, 0);
  EXPECT_EQ(region->m_nSpare, 0);
}

TEST_F(ViewKeys, EnterSplitsTheRegionAlongTheChordAndTheViewLetsGoOfIt) {
  CRegion* region = AddRoom(doc, kSquare);
  // The room is fetched first because the split destroys the region, and its owner could not be
  // read through it afterwards.
  CRoom* room = region->m_pOwner;
  region->m_nClosed = 1;
  // A brace with both ends unset is a chord not yet begun. The first Enter writes the selected
  // vertex into m_nFrom, and the second supplies the other end.
  region->m_braces.Add(std::make_unique<CBrace>(kUnsetIndex, kUnsetIndex, -1.0));
  region->m_nSelectedItem = 0;
  view.m_regions.current = region;
  // Both slots point at the region so that the test shows each one being cleared; either left set
  // would dangle after the split.
  view.m_regions.previous = region;
  view.StoreModeDirectly(kModeAdjustingRoom);
  view.StorePromptDirectly(kStepSplitRegion);

  Type(Qt::Key_Return);  // the first vertex of the chord
  EXPECT_EQ(region->m_braces.GetLast()->m_nFrom, 0);
  Type(Qt::Key_Right);
  Type(Qt::Key_Right);
  EXPECT_EQ(region->m_nSelectedItem, 2);
  Type(Qt::Key_Return);  // splits: the region is gone; nothing may touch it now

  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_EQ(view.m_regions.current, nullptr);
  EXPECT_EQ(view.m_regions.previous, nullptr);
  ASSERT_EQ(room->m_regions.GetSize(), 2);
  EXPECT_EQ(room->m_regions.GetAt(0)->m_vertices.GetSize(), 4);  // 0, then 2..4
  EXPECT_EQ(room->m_regions.GetAt(1)->m_vertices.GetSize(), 4);  // 0..2, then 0
  EXPECT_EQ(room->m_regions.GetAt(0)->m_nClosed, 1);
  EXPECT_EQ(room->m_regions.GetAt(1)->m_nClosed, 1);
}

TEST_F(ViewKeys, TheChordSkipsItsFirstVertexAndNeighboursSplitOffATriangle) {
  CRegion* region = AddRoom(doc, kSquare);
  // The chord already starts at vertex 1, so Right from 0 must pass over it: a chord cannot end
  // where it began.
  region->m_braces.Add(std::make_unique<CBrace>(1, kUnsetIndex, -1.0));
  region->m_nSelectedItem = 0;
  view.m_regions.current = region;
  view.StorePromptDirectly(kStepSplitRegion);
  view.OnKeyDown(VK_RIGHT, 1, 0);
  EXPECT_EQ(region->m_nSelectedItem, 2);  // past vertex 1, the first chosen

  CRoom* room = region->m_pOwner;
  // The ends are given high to low, and the parts come out as for 1 to 2: the first keeps 0, 1, 2,
  // 3, 4 and the second takes 1, 2 and 1 again.
  view.SplitRegion(region, 2, 1);
  ASSERT_EQ(room->m_regions.GetSize(), 2);
  EXPECT_EQ(room->m_regions.GetAt(0)->m_vertices.GetSize(), 5);  // every vertex
  EXPECT_EQ(room->m_regions.GetAt(1)->m_vertices.GetSize(), 3);  // 1, 2, 1
}

TEST_F(ViewKeys, DeletingAVertexNeedsThreeOfThem) {
  CRegion* three = AddRoom(doc, {{0, 0}, {4, 0}, {4, 4}});
  view.m_regions.current = three;
  view.OnKillVertex();
  EXPECT_EQ(view.PromptStep(), kStepDeleteVertex);
  EXPECT_EQ(three->m_nSelectedItem, 0);
  EXPECT_EQ(three->m_nState, 3);

  CRegion* two = AddRoom(doc, {{0, 0}, {4, 0}});
  view.m_regions.current = two;
  // The first call left the delete step in place, so it is cleared to let the second start from no
  // step.
  view.StorePromptDirectly(0);
  // The expected message is queued before the call, because the prompt is answered while the
  // command runs.
  prompts.Expect("Three or more verticies are required to delete a vertex");
  view.OnKillVertex();
  // The region is taken into the adjust mode instead.
  EXPECT_EQ(view.Mode(), kModeAdjustingRoom);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);
}

TEST_F(ViewKeys, EscEndsMarkerAndAttributePlacementAndTheMarkerRegionPick) {
  for (int step : {kStepPlaceCeilingMarkers, kStepPlaceFloorMarkers, kStepPlaceAttributes, kStepPickMarkerRegion}) {
    SCOPED_TRACE(step);
    view.StoreModeDirectly(kModeAddHeightMarker);
    view.StorePromptDirectly(step);
    // An ordinary key comes first to show that the step survives it, and that the Esc below is
    // what ends it.
    Type(Qt::Key_A);
    EXPECT_EQ(view.PromptStep(), step);
    Type(Qt::Key_Escape);
    EXPECT_EQ(view.PromptStep(), 0);
    EXPECT_EQ(view.Mode(), kModeReady);
  }
}

TEST_F(ViewKeys, EscWhileClosingOnAnotherRoomGoesBackToReadyWithTheCapturedRegion) {
  CRegion* captured = AddRoom(doc, {{0, 0}, {4, 0}, {4, 4}});
  CRegion* other = AddRoom(doc, {{10, 0}, {14, 0}, {14, 4}, {10, 0}});
  // Ctrl+P as its command leaves it: the work in the first slot, mode 20 at step 81.
  view.StoreModeDirectly(kModeAddingRoom);
  view.StorePromptDirectly(kStepPlaceWalls);
  // Saving must come before the mode changes, or the slot would hold the closing mode instead of
  // the wall placing. Esc nevertheless ends in Ready, not in this saved mode.
  view.SaveMode();
  view.StoreModeDirectly(kModeCloseOnAnotherRoom);
  view.StorePromptDirectly(kStepCloseOnVertex);
  view.m_regions.second = captured;
  view.m_regions.previous = captured;
  view.m_regions.current = other;
  other->m_nSelectedItem = 1;
  other->m_nState = 3;

  Type(Qt::Key_Escape);
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_EQ(view.PromptStep(), 0);
  // The region being captured becomes current again, and the other room loses the selection and
  // state it was given for the pick.
  EXPECT_EQ(view.m_regions.current, captured);
  EXPECT_EQ(other->m_nSelectedItem, -1);
  EXPECT_EQ(other->m_nState, 0);
}

TEST_F(ViewKeys, ClosingOnTheCapturedRegionItselfIsRefused) {
  CRegion* captured = AddRoom(doc, {{0, 0}, {4, 0}, {4, 4}});
  view.StoreModeDirectly(kModeCloseOnAnotherRoom);
  view.StorePromptDirectly(kStepCloseOnVertex);
  view.m_regions.second = captured;
  // The same region in both slots is what gets refused. The step stays as it was, so a vertex of
  // another room can still be chosen.
  view.m_regions.current = captured;
  prompts.Expect("You must close on a vertex from another room");
  Type(Qt::Key_Return);
  EXPECT_EQ(view.PromptStep(), kStepCloseOnVertex);
}

TEST_F(ViewKeys, WhileTheSelectRoomsPaneChoosesEveryKeyButEscWaits) {
  view.StoreModeDirectly(kModeDeleteRooms);
  view.StorePromptDirectly(kStepDeleteRooms);
  // At this step the arrow does not move the cursor by its usual 4 pixels.
  Type(Qt::Key_Right);
  Type(Qt::Key_J);
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{200, 150}));
  EXPECT_DOUBLE_EQ(doc.m_pPanPoint->x, -2);  // the keyboard pan comes first
}
