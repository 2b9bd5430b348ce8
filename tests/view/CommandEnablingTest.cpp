// Which commands each mode leaves enabled (by prompt step and open pane where the mode says so),
// the lists themselves, and the check marks of the toggles.

#include <gtest/gtest.h>

#include "FakeViewShell.h"
#include "ScriptedPrompts.h"
#include "platform/gui/CommandRegistry.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

namespace {

// The first two tests need no view: they put a hand-made CommandContext, or a list's name, to the
// enabling code and compare ids written out as numbers. The fixture tests further down set the
// mode, step, panes or document of a CKOVView and ask again, through the CommandRegistry, the
// OnUpdate handlers or IsCommandEnabledInMode.
constexpr int kFileNew = 57600, kFileOpen = 57601, kFileSave = 57603, kFileSaveAs = 57604;
constexpr int kProperties = 32831, kZoomToFit = 32782, kPanMode = 32824, kViewPlan = 32791, kTransform = 32861;
constexpr int kEndAtStart = 32931, kQuickSymbols = 33058, kKillVertex = 32805, kSymbolGrip = 33055, kLayerList = 1035;

// Both vectors are samples, not whole lists: an id named in neither is not checked for that
// context. A row with an empty `enabled` therefore shows only that the ids in `disabled` are off.
struct EnablingCase {
  const char* name;
  CommandContext context;
  std::vector<int> enabled;
  std::vector<int> disabled;
};

// Sets mode and step only. The pane flags and documentHasSymbols keep their defaults, and rows
// such as "beam pane closed: nothing" count on those defaults being false.
CommandContext At(int mode, int step = 0) {
  CommandContext c;
  c.mode = mode;
  c.promptStep = step;
  return c;
}

}  // namespace

TEST(CommandEnabling, EachModeStepAndPaneChoosesItsList) {
  CommandContext selectRoomsOpen = At(kModeTransformRoom, 53);
  selectRoomsOpen.selectRoomsPaneOpen = true;
  CommandContext beamOpen = At(kModeAddBeam, 14);
  beamOpen.beamPaneOpen = true;
  // Copied after beamPaneOpen is set, so both beam flags are on here. Waiting for a pick then
  // swaps the list: 32938 is on in beamOpen but off in beamPicking, where 32786 is on.
  CommandContext beamPicking = beamOpen;
  beamPicking.beamPaneWaitsForPick = true;
  // Step 14 is used again for the stairs without a pane, where kEndAtStart is on. Here the open
  // pane overrides the step: kEndAtStart goes off and 32938 comes on.
  CommandContext symbolPane = At(kModeAddSymbol, 14);
  symbolPane.documentHasSymbols = true;
  symbolPane.symbolPaneOpen = true;
  CommandContext stairsPicking = At(kModeAddStairs, 14);
  stairsPicking.stairsPaneOpen = true;
  stairsPicking.stairsPaneWaitsForPick = true;

  // Rows that share a mode show what the step alone changes. In kModeAddingRoom, step 49 enables
  // kFileSave and kEndAtStart, while steps 48 and 73 disable both.
  const EnablingCase cases[] = {
      {"Ready: everything", At(kModeReady), {kFileNew, kFileOpen, kFileSave, kTransform, 32978}, {kEndAtStart}},
      {"3D view", At(kMode3DView), {kViewPlan, kLayerList}, {kFileNew, kFileSave, kZoomToFit}},
      {"capture",
       At(kModeAddingRoom, 49),
       {kFileSave, kFileSaveAs, kEndAtStart, 32930, kQuickSymbols},
       {kFileNew, kFileOpen, kTransform}},
      {"capture, continuing a room", At(kModeAddingRoom, 48), {kProperties, kSymbolGrip}, {kFileSave, kEndAtStart}},
      {"capture, placing a text", At(kModeAddingRoom, 73), {kQuickSymbols}, {kFileSave, kEndAtStart}},
      {"capture text list at step 24 of mode 9", At(kModePathUnused, 24), {kQuickSymbols}, {kFileSave}},
      {"path", At(kModeAddingPath, 61), {kEndAtStart, kSymbolGrip}, {kFileSave, 32930}},
      {"adjust menu", At(kModeAdjustingRoom, 78), {kKillVertex, 32958, 33037}, {kFileSave}},
      {"adjust, picking a brace", At(kModeAdjustingRoom, 12), {kZoomToFit}, {kKillVertex, kProperties}},
      {"stairs without symbols or panes follows the step", At(kModeAddStairs, 14), {kEndAtStart}, {32938}},
      {"the symbol pane places", symbolPane, {32938, 32944, 32874}, {kEndAtStart}},
      {"the stairs pane waits for a pick", stairsPicking, {32786, kLayerList}, {32938, kProperties}},
      {"transform with the select-rooms pane open", selectRoomsOpen, {kPanMode}, {kTransform, kProperties}},
      {"transform", At(kModeTransformRoom, 53), {kTransform, 32837}, {kFileSave}},
      {"file transformation", At(kModeFileTransformation, 36), {kFileSave, kFileSaveAs, 33052}, {kFileNew}},
      {"tile grid", At(kModeTileGrid, 51), {kFileSave}, {kFileNew}},
      {"photo", At(kModePhoto, 25), {kFileSave}, {kFileOpen}},
      {"edit", At(kModeEdit, 43), {kSymbolGrip, 32953}, {kFileSave}},
      {"query", At(kModeQueryDistance, 5), {kProperties}, {32958}},
      {"match angle: nothing", At(kModeMatchAngle, 47), {}, {kZoomToFit, kLayerList, kFileSave}},
      {"zoom", At(kModeZoom, 2), {kPanMode, 1016}, {kFileSave, kZoomToFit}},
      {"zoom window", At(kModeZoomToWindow, 4), {kPanMode}, {kZoomToFit}},
      {"wall resection, picking a vertex", At(kModeWallResection, 30), {kSymbolGrip}, {kTransform}},
      {"wall resection, the measured path", At(kModeWallResection, 34), {kEndAtStart}, {kTransform, kSymbolGrip}},
      {"wall resection, other steps", At(kModeWallResection, 0), {kTransform}, {kEndAtStart}},
      {"delete rooms with the pane", At(kModeDeleteRooms, 86), {kZoomToFit}, {kFileSave}},
      {"delete rooms otherwise: nothing", At(kModeDeleteRooms, 0), {}, {kZoomToFit}},
      {"misclosures", At(kModeMisclosures, 87), {32786, kZoomToFit}, {kFileSave}},
      {"beam pane closed: nothing", At(kModeAddBeam, 14), {}, {kZoomToFit}},
      {"beam pane places", beamOpen, {32938}, {kFileSave}},
      {"beam pane waits for a pick", beamPicking, {32786}, {32938}},
      {"close on another room: nothing", At(kModeCloseOnAnotherRoom, 80), {}, {kZoomToFit}},
      {"a mode above 30: nothing", At(31), {}, {kZoomToFit}},
  };
  for (const EnablingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The id is streamed because a failed EXPECT_TRUE prints just the expression, which is the
    // same for each id; the trace above adds the row's name.
    for (int id : c.enabled) EXPECT_TRUE(IsCommandInModeList(c.context, id)) << id;
    for (int id : c.disabled) EXPECT_FALSE(IsCommandInModeList(c.context, id)) << id;
  }
}

// Pins size, first and last entry of each list in the table, so adding, dropping or moving an end
// entry shows up here even where no sampled id covers it.
TEST(CommandEnabling, TheListsKeepTheirStoredLengthsAndRepeats) {
  struct Case {
    CommandList list;
    // Counts entries, repeats included, so it can be larger than the number of different ids.
    std::size_t size;
    int first;
    int last;
  };
  const Case cases[] = {
      {CommandList::full, 110, 57600, 33065},        {CommandList::threeD, 6, 32791, 1035},
      {CommandList::zoom, 8, 32824, 1035},           {CommandList::pick, 17, 57667, 1035},
      {CommandList::file, 23, 57603, 1035},          {CommandList::placement, 26, 32831, 1035},
      {CommandList::capture, 44, 32831, 1003},       {CommandList::captureText, 19, 32831, 1035},
      {CommandList::path, 33, 32831, 1035},          {CommandList::view, 16, 57667, 1035},
      {CommandList::adjust, 28, 32831, 1035},        {CommandList::selection, 24, 32831, 1035},
      {CommandList::measuredPoint, 24, 32831, 1035}, {CommandList::transform, 23, 32831, 1035},
  };
  for (const Case& c : cases) {
    const std::vector<int>& ids = CommandIds(c.list);
    SCOPED_TRACE(static_cast<int>(c.list));
    EXPECT_EQ(ids.size(), c.size);
    EXPECT_EQ(ids.front(), c.first);
    EXPECT_EQ(ids.back(), c.last);
  }
  // An id may appear twice in a list.
  const std::vector<int>& full = CommandIds(CommandList::full);
  // Both entries count towards the size of 110, so the full list holds at most 109 different ids.
  // Removing the repeat would break the size check above as well.
  EXPECT_EQ(std::count(full.begin(), full.end(), 32978), 2);
  const std::vector<int>& pick = CommandIds(CommandList::pick);
  // One of the two is the last entry checked above; the other stands earlier among the 17.
  EXPECT_EQ(std::count(pick.begin(), pick.end(), 1035), 2);
}

namespace {

// Member order matters: the view receives pointers to doc and shell, so they are declared before
// it and destroyed after it.
class ViewCommandEnabling : public ::testing::Test {
 protected:
  ViewCommandEnabling() {
    view.resize(400, 300);
    // Runs in the constructor body, when `commands`, though declared after the view, is already
    // built. The commands are defined once; the tests then change mode without defining them
    // again.
    view.DefineCommands(commands);
  }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
  CommandRegistry commands;
};

}  // namespace

TEST_F(ViewCommandEnabling, TheViewsCommandsFollowTheModeThroughTheRegistry) {
  EXPECT_TRUE(commands.StateOf(ID_ZOOMTOFIT).enabled);
  EXPECT_TRUE(commands.StateOf(ID_QUERY_DISTANCE_WALLWALL).enabled);
  // The step matters in this mode: in the table kKillVertex is on at step 78 and off at step 12.
  // SetMode must therefore leave a step that offers it.
  view.SetMode(kModeAdjustingRoom);
  EXPECT_TRUE(commands.StateOf(ID_QUERY_DISTANCE_WALLWALL).enabled);
  EXPECT_TRUE(commands.StateOf(ID_KILLVERTEX).enabled);
  view.SetMode(kModeMatchAngle);
  EXPECT_FALSE(commands.StateOf(ID_ZOOMTOFIT).enabled);
  // A disabled command does not run, whatever calls it.
  EXPECT_FALSE(commands.Execute(ID_ZOOMTOFIT));
  // The reverse of adjusting for the distance query, which goes off, while zooming to fit comes
  // back after kModeMatchAngle had turned it off.
  view.SetMode(kModeAddingRoom);
  EXPECT_FALSE(commands.StateOf(ID_QUERY_DISTANCE_WALLWALL).enabled);
  EXPECT_TRUE(commands.StateOf(ID_ZOOMTOFIT).enabled);
  // Commands outside every list keep their own rule.
  EXPECT_TRUE(commands.StateOf(ID_ZOOMTOPATH).enabled);
}

TEST_F(ViewCommandEnabling, TogglesCarryTheirCheckMarks) {
  doc.m_bHideSymbols = 1;
  // Display mode 3 checks ID_VIEW3D and 1 checks ID_VIEWPLAN. The value is changed in the document
  // alone, with no call to the view, so StateOf must work out the mark afresh when asked.
  doc.m_nDisplayMode = 3;
  CommandState hide = commands.StateOf(IDC_HIDE_SYMBOLS);
  EXPECT_TRUE(hide.checked);
  EXPECT_TRUE(commands.StateOf(ID_VIEW3D).checked);
  EXPECT_FALSE(commands.StateOf(ID_VIEWPLAN).checked);
  doc.m_nDisplayMode = 1;
  EXPECT_TRUE(commands.StateOf(ID_VIEWPLAN).checked);

  // From here the update handlers are called directly. Each gets a fresh CommandState, so a mark
  // set by one handler cannot make the next check pass.
  CommandState grid;
  doc.m_bGridSnap = 1;
  view.OnUpdateSnapGrid(grid);
  EXPECT_TRUE(grid.checked);
  CommandState port;
  // The port command is checked at connection type 0, unlike the toggles above, whose marks go
  // with a nonzero setting.
  shell.settings.m_ConnectionType = 0;
  view.OnUpdateVirtualComPort(port);
  EXPECT_TRUE(port.checked);
  CommandState corner;
  view.m_capture.snapMode = 1;
  view.OnUpdateSnapToWallCorner(corner);
  EXPECT_TRUE(corner.checked);
  // In the 3D view the toggles stay enabled and the placement commands do not.
  view.StoreModeDirectly(kMode3DView);
  CommandState plan;
  view.OnUpdateViewPlan(plan);
  EXPECT_TRUE(plan.enabled);
  CommandState wallCorner;
  view.OnUpdateSnapToWallCorner(wallCorner);
  EXPECT_FALSE(wallCorner.enabled);
}

// Asking whether a command is enabled has a side effect: in kModeReady it frees m_regions.undo. A
// raw pointer to that region must not be kept across such a query.
TEST_F(ViewCommandEnabling, BackInReadyTheFirstUpdateDropsTheUndoCopyOfWallCapture) {
  view.StoreModeDirectly(kModeAddingRoom);
  view.m_regions.undo = std::make_unique<CRegion>();
  view.m_regions.undo->AddVertex(1, 2);
  // The answer is ignored; the call is made for its effect on the undo copy. In kModeAddingRoom
  // the copy has to survive it, since capture is still going on.
  view.IsCommandEnabledInMode(ID_ZOOMTOFIT);
  EXPECT_NE(view.m_regions.undo, nullptr);
  view.StoreModeDirectly(kModeReady);
  view.IsCommandEnabledInMode(ID_ZOOMTOFIT);
  EXPECT_EQ(view.m_regions.undo, nullptr);
}

TEST_F(ViewCommandEnabling, TransformWithTheSelectRoomsPaneShownUsesTheViewList) {
  view.StoreModeDirectly(kModeTransformRoom);
  view.StorePromptDirectly(53);
  EXPECT_TRUE(view.IsCommandEnabledInMode(32861));
  // Showing the pane is the only change between the two answers for 32861, so the view must read
  // the pane's visibility at each query. Mode and step stay at kModeTransformRoom and 53.
  view.m_panes.selectRooms->Show();
  EXPECT_FALSE(view.IsCommandEnabledInMode(32861));
  EXPECT_TRUE(view.IsCommandEnabledInMode(ID_PANMODE));
  view.m_panes.selectRooms->hide();
}
