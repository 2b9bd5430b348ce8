// A room captured from end to end on the real view, as a surveyor does it: walls typed by key,
// Ctrl+X, the misclosure answered, the error spread by the transit rule, the labels placed, and
// the drawing saved and opened again.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "FakeViewHost.h"
#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "view/KOVView.h"

namespace {

using Answer = ScriptedModalDialogs::RoomErrorAnswer;

class CaptureScenario : public ::testing::Test {
 protected:
  CaptureScenario() {
    view.resize(400, 300);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    view.m_nav.cursor = ScreenPoint{200, 150};
    SetViewHost(&view);
    // Keys that name commands run them through the registry, enabled by mode, as in the frame.
    view.DefineCommands(commands);
    shell.registry = &commands;
  }
  ~CaptureScenario() override { SetViewHost(nullptr); }

  // A room started at (0, 0) with its properties as the room box gives them, in wall capture.
  CRegion* StartAtOrigin() {
    auto room = std::make_unique<CRoom>(&doc);
    room->m_strName = "Store";
    room->m_strFloorCovering = "Tiles";
    room->m_dCeilingHeight = 2.5;
    room->m_dFloorLevel = 0.0;
    auto region = std::make_unique<CRegion>(room.get());
    region->AddVertex(0, 0);
    CRegion* added = room->m_regions.AddRegion(std::move(region));
    doc.m_rooms.Add(std::move(room));
    view.m_regions.current = added;
    view.SetMode(kModeAddingRoom);
    return added;
  }

  // A key by the Qt event or as the posted message a command or a pane sends.
  void Key(bool posted, int qtKey, int virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (posted) {
      PostMessageTo(&view, WM_KEYDOWN, static_cast<std::uintptr_t>(virtualKey), 0);
      QCoreApplication::processEvents();
    } else {
      QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, QString());
      QCoreApplication::sendEvent(&view, &press);
      // The application takes the modifiers of the last key pressed as held; a bare key pressed
      // elsewhere lets go of them, so that a posted key does not come with Ctrl.
      QWidget elsewhere;
      QKeyEvent letGo(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString());
      QCoreApplication::sendEvent(&elsewhere, &letGo);
    }
  }

  ScriptedPrompts prompts;
  TempFolder temp;
  CommandRegistry commands;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

}  // namespace

TEST_F(CaptureScenario, AnOpenRoomIsClosedAdjustedLabelledSavedAndOpenedAgain) {
  for (bool posted : {false, true}) {
    SCOPED_TRACE(posted ? "posted keys" : "typed keys");
    CRegion* region = StartAtOrigin();

    // Up 10, Right 5, Down 10, Left 4.9: the walk ends 0.1 short of its start.
    shell.dialogs.ExpectLength(10).ExpectLength(5).ExpectLength(10).ExpectLength(4.9);
    Key(posted, Qt::Key_Up, VK_UP);
    Key(posted, Qt::Key_1, '1');
    Key(posted, Qt::Key_Right, VK_RIGHT);
    Key(posted, Qt::Key_5, '5');
    Key(posted, Qt::Key_Down, VK_DOWN);
    Key(posted, Qt::Key_1, '1');
    Key(posted, Qt::Key_Left, VK_LEFT);
    Key(posted, Qt::Key_4, '4');
    ExpectVertices(*region, {{0, 0}, {0, 10}, {5, 10}, {5, 0}, {0.1, 0}}, 1e-6);

    // Ctrl+X: the box shows the differences and the distance; accepted, the error is spread.
    shell.dialogs.ExpectRoomError(Answer::yes);
    prompts.Expect("Adjust error?", PromptResult::yes);
    if (posted)
      view.OnEndRoomAtStartOfRoom();  // the command the posted Ctrl X of the keypad runs
    else
      Key(false, Qt::Key_X, 'X', Qt::ControlModifier);
    ASSERT_EQ(shell.dialogs.roomErrorBoxes.size(), 1u);
    EXPECT_EQ(shell.dialogs.roomErrorBoxes[0].message,
              "X difference: 0.100\nY difference: 0.000\n Distance: 0.100\nAcceptable?");
    shell.dialogs.roomErrorBoxes.clear();

    // The transit rule: the 0.1 is shared out over the walls by the distance walked along x.
    const double east = 5.0 - 5.0 / 9.9 * 0.1;
    ExpectVertices(*region, {{0, 0}, {0, 10}, {east, 10}, {east, 0}, {0, 0}}, 1e-6);
    EXPECT_EQ(region->m_nClosed, 1);
    EXPECT_EQ(view.Mode(), kModeReady);
    ASSERT_EQ(region->m_roomLabels.GetSize(), 1);
    EXPECT_EQ(region->m_roomLabels.GetAt(0)->m_strText, "Store");
    EXPECT_EQ(region->m_floorCoveringLabels.GetSize(), 1);
    EXPECT_EQ(region->m_ceilingMarkers.GetSize(), 1);
    EXPECT_EQ(region->m_floorLevelMarkers.GetSize(), 1);
  }

  // Saved and opened again, the plan is the same.
  const std::string path = temp.Path("store.kov");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  CKOVDoc opened;
  FakeViewHost openedView(&opened);
  prompts.Expect("No symbols are loaded");
  ASSERT_TRUE(opened.OnOpenDocument(path));
  ASSERT_EQ(opened.m_rooms.GetSize(), doc.m_rooms.GetSize());
  for (int r = 0; r < doc.m_rooms.GetSize(); ++r) {
    const CRegion& mine = *doc.m_rooms.GetAt(r)->FirstRegion();
    const CRegion& theirs = *opened.m_rooms.GetAt(r)->FirstRegion();
    ASSERT_EQ(theirs.m_vertices.GetSize(), mine.m_vertices.GetSize());
    for (int i = 0; i < mine.m_vertices.GetSize(); ++i) {
      EXPECT_DOUBLE_EQ(theirs.m_vertices.GetAt(i)->x, mine.m_vertices.GetAt(i)->x);
      EXPECT_DOUBLE_EQ(theirs.m_vertices.GetAt(i)->y, mine.m_vertices.GetAt(i)->y);
    }
    for (int i = 1; i < mine.m_walls.GetSize(); ++i) {
      EXPECT_DOUBLE_EQ(theirs.m_walls.GetAt(i)->m_dLength, mine.m_walls.GetAt(i)->m_dLength);
      EXPECT_DOUBLE_EQ(theirs.m_walls.GetAt(i)->m_dBearing, mine.m_walls.GetAt(i)->m_dBearing);
    }
    EXPECT_EQ(theirs.m_nClosed, 1);
    EXPECT_EQ(theirs.m_roomLabels.GetSize(), 1);
    EXPECT_EQ(opened.m_rooms.GetAt(r)->m_strName, "Store");
  }
}

TEST_F(CaptureScenario, ANotAcceptableMisclosureTakesTheRoomIntoAdjustingWithItsSnapshot) {
  CRegion* region = StartAtOrigin();
  shell.dialogs.ExpectLength(3).ExpectLength(3).ExpectLength(2.9);
  Key(false, Qt::Key_Right, VK_RIGHT);
  Key(false, Qt::Key_3, '3');
  Key(false, Qt::Key_Down, VK_DOWN);
  Key(false, Qt::Key_3, '3');
  Key(false, Qt::Key_Left, VK_LEFT);
  Key(false, Qt::Key_2, '2');
  shell.dialogs.ExpectRoomError(Answer::no);
  Key(false, Qt::Key_X, 'X', Qt::ControlModifier);
  EXPECT_EQ(view.Mode(), kModeAdjustingRoom);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);
  EXPECT_EQ(view.m_regions.current, region);
  EXPECT_EQ(region->m_nClosed, 0);
}

TEST_F(CaptureScenario, CtrlXEndsAPathAndStartsItsRoomThroughTheRoomBox) {
  struct Case {
    const char* name;
    bool boxOk;
    PromptResult abandon;
    int regions;  // of the path's room afterwards
    int mode;
  };
  const Case cases[] = {
      {"the box filled in", true, PromptResult::ok, 1, kModeAddingRoom},
      {"the box cancelled, the room kept", false, PromptResult::no, 1, kModeAddingRoom},
      {"the box cancelled, the room abandoned", false, PromptResult::yes, -1, kModeReady},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A walkthrough path being captured: its room holds the path and no outline yet.
    auto room = std::make_unique<CRoom>(&doc);
    room->m_strFloor = "AUTO";
    CRoom* pathRoom = room.get();
    doc.m_rooms.Add(std::move(room));
    const int roomsBefore = doc.m_rooms.GetSize();
    view.SetMode(kModeAddingPath);
    shell.settings.m_NoRoomDialog = 0;
    shell.settings.m_PathThenRoomDlg = 1;
    RoomPropertiesEntry answer;
    answer.roomName = "Landing";
    answer.structuralCeiling = "2.4";
    shell.dialogs.ExpectRoomProperties(answer, c.boxOk);
    if (!c.boxOk) prompts.Expect("Abandon room?", c.abandon);

    Key(false, Qt::Key_X, 'X', Qt::ControlModifier);
    EXPECT_EQ(view.Mode(), c.mode);
    if (c.regions < 0) {
      EXPECT_EQ(doc.m_rooms.GetSize(), roomsBefore - 1);
      continue;
    }
    ASSERT_EQ(pathRoom->m_regions.GetSize(), c.regions);
    EXPECT_EQ(view.m_regions.current, pathRoom->FirstRegion());
    EXPECT_EQ(pathRoom->FirstRegion()->m_vertices.GetSize(), 1);
    if (c.boxOk) {
      EXPECT_EQ(pathRoom->m_strName, "Landing");
      EXPECT_DOUBLE_EQ(pathRoom->m_dCeilingHeight, 2.4);
    }
    view.SetMode(kModeReady);
  }
}
