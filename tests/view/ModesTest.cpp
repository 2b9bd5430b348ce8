// Modes and prompt steps: what entering a mode does (texts, ribbon, first step, symbols shown,
// the laser meter's reader), the prompt texts, the save slots, and the direct stores that do none
// of it.

#include <gtest/gtest.h>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "view/KOVView.h"

namespace {

class Modes : public ::testing::Test {
 protected:
  // The view is never shown, so it is given its size here.
  Modes() { view.resize(400, 300); }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

}  // namespace

TEST_F(Modes, EnteringAModeShowsItsNameSetsItsStepAndRibbon) {
  struct Case {
    int mode;
    int step;
    const char* text;  // null: no text shown
    int ribbon;        // 0: none asked
  };
  // One row for each mode with its own entry work. A null text means the shown name must stay,
  // which differs from an empty one, and a step is expected in every row.
  const Case cases[] = {
      {kModeReady, 0, "Ready", 1},
      {kModeAddingRoom, 49, "Adding room", 4},
      {kModeAddingPath, 60, "Adding path", 5},
      {kModeAdjustingRoom, 78, "Adjusting room", 2},
      {kModeAddHeightMarker, 76, "Add height marker", 0},
      {kModeAddVertex, 21, "Add vertex", 0},
      {kModeAddStairs, 14, "\nAdd Stairs", 7},
      {kModeAddSymbol, 14, "Add symbol", 6},
      {kModeTransformRoom, 53, "Transform room", 3},
      {kModeFileTransformation, 36, "Ready", 1},
      {kModeMatchAngle, 46, "Match angle", 0},
      {kModeZoom, 2, "Zoom", 0},
      {kModePan, 3, "Pan", 0},
      {kModeQueryDistance, 5, nullptr, 0},
      {kModeDeleteRooms, 86, "Ready", 0},
      {kModeAddBeam, 14, "Add Beam", 9},
      {kModeTileGrid, 51, nullptr, 0},
      {kModeFloorMarker, 54, "Ready", 0},
      {kModePhoto, 25, "Ready", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The direct stores return the view to ready without side effects. If the mode of the previous
    // row were still set, leaving adjust or transform would add a ribbon reset to the list checked
    // below.
    view.StoreModeDirectly(kModeReady);
    view.StorePromptDirectly(0);
    // A word that no mode shows, so "no text sent" can be told from any text, even an empty one.
    shell.modeText = "before";
    shell.ribbonContexts.clear();
    view.SetMode(c.mode);
    EXPECT_EQ(view.Mode(), c.mode);
    EXPECT_EQ(view.PromptStep(), c.step);
    EXPECT_EQ(shell.modeText, c.text != nullptr ? c.text : "before");
    if (c.ribbon != 0)
      EXPECT_EQ(shell.ribbonContexts, std::vector<int>{c.ribbon});
    else
      EXPECT_TRUE(shell.ribbonContexts.empty());
  }
}

TEST_F(Modes, ModesWithoutAnEntryAreOnlyStored) {
  for (int mode : {1, 18, 19, 20, 21, 24, 27, 29, 31}) {
    SCOPED_TRACE(mode);
    // A step stored beforehand must survive, since these modes bring no first step of their own.
    view.StorePromptDirectly(43);
    shell.modeText = "before";
    view.SetMode(mode);
    EXPECT_EQ(view.Mode(), mode);
    EXPECT_EQ(view.PromptStep(), 43);
    EXPECT_EQ(shell.modeText, "before");
  }
}

TEST_F(Modes, EditKeepsTheCallersStepAndQueryLeavesThePromptShown) {
  view.StorePromptDirectly(43);
  view.SetMode(kModeEdit);
  EXPECT_EQ(view.PromptStep(), 43);
  EXPECT_EQ(shell.modeText, "Edit");

  // Gives the prompt a text to lose. Query mode then moves to step 5, which has no text, so the
  // step changes while the old words stay on show.
  view.SetPrompt(49);
  EXPECT_EQ(shell.promptText, "Place walls\r\n<CTRL X> to END\r\n<ESC> to abandon");
  view.SetMode(kModeQueryDistance);
  EXPECT_EQ(view.PromptStep(), 5);
  EXPECT_EQ(shell.promptText, "Place walls\r\n<CTRL X> to END\r\n<ESC> to abandon");
}

TEST_F(Modes, PromptTextsByLiteralAndByStringIdAndStepsWithoutText) {
  struct Case {
    int step;
    const char* text;  // null: the prompt shown before stays
  };
  // Three outcomes are told apart: a step with words shows them, an empty text clears the prompt,
  // and null means that the prompt is not touched.
  const Case cases[] = {
      {0, ""},
      {10, "Select vertex to delete\r\n<ENTER> when correct"},
      {11, "Select wall to edit\r\n<ENTER> when correct"},
      {32, "Select the room that contains the vertex to measure  from\r\n<ENTER> when correct <ESC> to cancel"},
      {28, ""},  // its string id has no entry: the prompt is cleared
      {61, "Place walkthrough path\r\n<CTRL X> to end\r\n<ESC> to abandon"},
      {79, "Enter to set the location"},
      {5, nullptr},
      {50, nullptr},
      {56, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    shell.promptText = "before";
    view.SetPrompt(c.step);
    EXPECT_EQ(view.PromptStep(), c.step);
    EXPECT_EQ(shell.promptText, c.text != nullptr ? c.text : "before");
  }
}

TEST_F(Modes, StepZeroClearsTheCurrentRegionsSelectionAndLeavesItsRoomOutOfTheStaticLayer) {
  // A first room is added so that the current region lies in room 1; an index of 0 found below
  // would then be plainly wrong.
  AddRoom(doc, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  CRegion* region = AddRoom(doc, {{5, 0}, {6, 0}, {6, 1}, {5, 0}});
  region->m_nSelectedItem = 2;
  region->m_nSecondIndex = 1;
  region->m_nCurrent = 1;
  view.m_regions.current = region;
  view.SetPrompt(0);
  EXPECT_EQ(region->m_nSelectedItem, -1);
  EXPECT_EQ(region->m_nSecondIndex, -1);
  EXPECT_EQ(region->m_nCurrent, 0);
  // The entry is the index of the excluded room, not a count or a flag: 1 is the second room.
  EXPECT_EQ(doc.m_nExcludedRooms[0], 1);
}

TEST_F(Modes, ZoomToWindowSavesTheWorkUnlessAZoomOrPanAlreadyInterruptedIt) {
  view.SetMode(kModeAdjustingRoom);
  view.SetMode(kModeZoomToWindow);
  // Slot 2 holds the work to come back to, here adjusting at step 78, taken before the window zoom
  // sets its own step 4.
  EXPECT_EQ(view.SavedSlot2().mode, kModeAdjustingRoom);
  EXPECT_EQ(view.SavedSlot2().promptStep, 78);
  EXPECT_EQ(view.PromptStep(), 4);

  // Coming from zoom or pan, the slot must be left alone. Saving again would store the navigation
  // mode, and the restore below would lead back to zooming instead of to the adjusting.
  for (int navigation : {kModeZoom, kModePan}) {
    view.SetMode(navigation);
    view.SetMode(kModeZoomToWindow);
    EXPECT_EQ(view.SavedSlot2().mode, kModeAdjustingRoom);
  }
  view.RestoreMode2();
  EXPECT_EQ(view.Mode(), kModeAdjustingRoom);
  EXPECT_EQ(view.PromptStep(), 78);
}

TEST_F(Modes, LeavingAdjustOrTransformTakesTheirContextTabsAway) {
  view.SetMode(kModeAdjustingRoom);
  shell.ribbonContexts.clear();
  view.SetMode(kModeAddSymbol);
  // The order counts: the reset to ribbon 1 comes first, then the new mode asks for its own. The
  // other way round, the reset would take the new tabs away.
  EXPECT_EQ(shell.ribbonContexts, (std::vector<int>{1, 6}));
  view.SetMode(kModeTransformRoom);
  shell.ribbonContexts.clear();
  view.SetMode(kModeTransformRoom);  // not left: no reset
  EXPECT_EQ(shell.ribbonContexts, (std::vector<int>{3}));
}

TEST_F(Modes, SymbolsShowInThePlacingModesAndFollowTheDrawingElsewhere) {
  doc.m_bHideSymbols = 1;
  for (int mode : {kModeAddHeightMarker, kModeAddStairs, kModeAddSymbol, kModeEdit, kModeAddBeam}) {
    // Back to ready in each pass, so every mode has to show the symbols itself and leaving it has
    // to hide them again.
    view.SetMode(kModeReady);
    EXPECT_TRUE(view.SymbolsHidden());
    view.SetMode(mode);
    EXPECT_FALSE(view.SymbolsHidden()) << mode;
  }
  view.SetMode(kModeReady);
  // Here the step alone shows the symbols, with the mode still ready.
  view.SetPrompt(kStepPlaceText);
  EXPECT_FALSE(view.SymbolsHidden());
}

TEST_F(Modes, DirectStoresRunNoSideEffects) {
  CRegion* region = AddRoom(doc, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  // SetPrompt(0) would turn this selection into -1, so finding the 2 again shows that the direct
  // store bypasses it.
  region->m_nSelectedItem = 2;
  view.m_regions.current = region;
  // With a meter at hand an ordinary entry into capture could start its reader, so the empty call
  // list below means something.
  shell.hasMeter = true;
  view.StoreModeDirectly(kModeAddingRoom);
  view.StorePromptDirectly(0);
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(region->m_nSelectedItem, 2);
  EXPECT_TRUE(shell.modeTexts.empty());
  EXPECT_TRUE(shell.promptTexts.empty());
  EXPECT_TRUE(shell.ribbonContexts.empty());
  EXPECT_TRUE(shell.meter.calls.empty());
}

TEST_F(Modes, TheSelfSendingMetersReaderRunsWhileARoomIsCaptured) {
  shell.hasMeter = true;
  view.SetMode(kModeAddingRoom);
  EXPECT_EQ(shell.meter.calls, std::vector<std::string>{"start"});
  // Entering room capture again neither stops nor starts it.
  view.SetMode(kModeAddingRoom);
  EXPECT_EQ(shell.meter.calls, std::vector<std::string>{"start"});
  view.SetMode(kModeReady);
  EXPECT_EQ(shell.meter.calls, (std::vector<std::string>{"start", "stop"}));
  EXPECT_FALSE(shell.meter.reading);

  // A path's reader is stopped when the path is left for anything but a room.
  shell.meter.calls.clear();
  // The running reader is set up by hand: the mode is stored directly and the flag set on the
  // fake, so the list holds only what leaving the path causes.
  view.StoreModeDirectly(kModeAddingPath);
  shell.meter.reading = true;
  view.SetMode(kModeAdjustingRoom);
  EXPECT_EQ(shell.meter.calls, std::vector<std::string>{"stop"});

  // A reader that does not end in time is left; the mode changes all the same.
  shell.meter.calls.clear();
  view.StoreModeDirectly(kModeAddingRoom);
  shell.meter.reading = true;
  // The fake keeps reading after it is asked to stop. The view must ask once and go on, not wait
  // without end or refuse the new mode.
  shell.meter.stopsWhenAsked = false;
  view.SetMode(kModeReady);
  EXPECT_EQ(shell.meter.calls, std::vector<std::string>{"stop"});
  EXPECT_EQ(view.Mode(), kModeReady);
}

TEST_F(Modes, OtherMetersAndAMeterNotConnectedLeaveTheReaderAlone) {
  shell.hasMeter = true;
  for (int type : {0, 1, 5}) {
    shell.meter.meterType = type;
    // The flag is set although these meters are not read this way, so a view that looked only at
    // the flag would call stop on leaving.
    shell.meter.reading = true;
    view.SetMode(kModeAddingRoom);
    view.SetMode(kModeReady);
    EXPECT_TRUE(shell.meter.calls.empty()) << type;
  }
  // Type 3 does have its reader started and stopped by the view, so the missing connection alone
  // keeps it quiet here.
  shell.meter.meterType = 3;
  shell.meter.connected = false;
  shell.meter.reading = false;
  view.SetMode(kModeAddingRoom);
  EXPECT_TRUE(shell.meter.calls.empty());
  // Waiting for the first vertex (step 1) does not start it either.
  shell.meter.connected = true;
  view.StoreModeDirectly(kModeReady);
  // The step is stored before capture is entered, because the start of the reader depends on the
  // step found at that moment. Going to ready through SetMode would put step 0 there.
  view.StorePromptDirectly(1);
  view.SetMode(kModeAddingRoom);
  EXPECT_TRUE(shell.meter.calls.empty());
}

TEST_F(Modes, RestoreModeGoesBackThroughSetModeAndSetPrompt) {
  view.SetMode(kModeAddingRoom);
  view.SaveMode();
  view.SetMode(kModeReady);
  // Clears the names shown so far, so the single "Adding room" below comes from the restore, which
  // a direct store of the mode would not have shown.
  shell.modeTexts.clear();
  view.RestoreMode();
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(view.PromptStep(), 49);
  EXPECT_EQ(shell.modeTexts, std::vector<std::string>{"Adding room"});
}
