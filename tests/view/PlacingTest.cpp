// Placing symbols, stairs, beams and texts through the view: the commands' refusals, the wall
// the item goes on, freehand placement from a clicked point, Esc in the placement step, and the
// text placed by the add-text pane's message.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "ViewFixture.h"
#include "model/Beam.h"
#include "model/PlacedSymbol.h"
#include "model/Stair.h"
#include "model/Symbol.h"
#include "model/TextMessage.h"
#include "view/KOVView.h"

namespace {

// A 400 x 300 view: plan (x, y) is at window pixel (200 + 10x, 150 - 10y).
class Placing : public ViewFixture {
 protected:
  // Sets nothing but the name, the part by which a placed symbol refers to its library symbol.
  void AddLibrarySymbol(const std::string& name) {
    auto symbol = std::make_unique<CSymbol>();
    symbol->m_strName = name;
    doc.m_symbols.Add(std::move(symbol));
  }
  // Capture of a room at the walls-after step with the region current.
  void Capturing(CRegion* region) {
    // Mode and step are stored straight into the view, so no capture command has to run first.
    // StartAddSymbol reads both: it takes its wall from the current region and later returns to
    // this mode and step.
    view.m_regions.current = region;
    view.StoreModeDirectly(kModeAddingRoom);
    view.StorePromptDirectly(kStepPlaceWalls);
  }
  // strtod stops at the first character that isn't part of a number, so a padded "4.000   " reads
  // as 4.0. An empty field reads as 0, so a test that expects 0 could not tell it from a filled
  // one.
  static double Field(const PaneForm& pane, int id) { return std::strtod(pane.ControlText(id).c_str(), nullptr); }
};

}  // namespace

// Two vertices make exactly one wall. Wall n runs from vertex n - 1 to vertex n, so wall 1 lies
// between vertices 0 and 1, which is why the selected item is 0 and the second index 1.
TEST_F(Placing, AddSymbolRightAfterTheFirstWallTakesThatWall) {
  AddLibrarySymbol("DOOR");
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 10}});
  Capturing(region);
  view.StartAddSymbol();
  EXPECT_EQ(view.Mode(), kModeAddSymbol);
  EXPECT_EQ(view.PromptStep(), kStepPlaceSymbol);
  EXPECT_EQ(region->m_nSelectedItem, 0);
  EXPECT_EQ(region->m_nSecondIndex, 1);
  EXPECT_EQ(region->m_nState, 7);
  ASSERT_TRUE(IsPaneOpen(view.m_panes.newSymbol));
  // The placement ends back in capture.
  EXPECT_EQ(view.SavedSlot().mode, kModeAddingRoom);
  EXPECT_EQ(view.SavedSlot2().promptStep, kStepPlaceWalls);
}

// A refusal must leave the mode, the step and the region exactly as they were. A region with a
// single vertex has no wall yet, which is enough for all three commands to refuse.
TEST_F(Placing, TheCommandsRefuseWithoutAWallOrARoom) {
  struct Case {
    void (CKOVView::*command)();
    const char* message;
  };
  // All three are parameterless members of the view, so one member pointer type holds them. The
  // beam command shares the symbol's message.
  for (const Case& c : {Case{&CKOVView::StartAddSymbol, "You must measure a wall before adding a symbol"},
                        Case{&CKOVView::OnRoomAddBeam, "You must measure a wall before adding a symbol"},
                        Case{&CKOVView::OnAddText, "You must measure a wall before adding a text"}}) {
    SCOPED_TRACE(c.message);
    // Each case gets its own document, shell and view, so nothing one command leaves behind can
    // hide what the next one does.
    CKOVDoc local;
    local.OnNewDocument();
    AddLibrarySymbol("DOOR");
    FakeViewShell localShell;
    CKOVView localView(&local, &localShell);
    localView.resize(400, 300);
    CRegion* region = AddRoom(local, {{0, 0}});
    localView.m_regions.current = region;
    localView.StoreModeDirectly(kModeAddingRoom);
    localView.StorePromptDirectly(kStepPlaceWalls);
    // The message is registered before the call because the command raises it while it runs.
    prompts.Expect(c.message);
    (localView.*c.command)();
    EXPECT_EQ(localView.Mode(), kModeAddingRoom);
    EXPECT_EQ(localView.PromptStep(), kStepPlaceWalls);
    EXPECT_FALSE(IsPaneOpen(localView.m_panes.newSymbol));
    EXPECT_FALSE(IsPaneOpen(localView.m_panes.beam));
    EXPECT_FALSE(IsPaneOpen(localView.m_panes.addText));
    // A beam command that succeeds adds a beam to the region at once, before any click, so an
    // empty list shows that the refusal came early enough.
    EXPECT_TRUE(region->m_beams.IsEmpty());
  }
  // Only rooms of a referenced drawing: nothing to place on.
  AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise, "XREF");
  prompts.Expect("File must contain a room");
  view.OnObjectsAddStairs();
  EXPECT_EQ(view.Mode(), kModeReady);
  // The pane pointer is still null: the command gives up before it makes a pane, not after opening
  // and closing one.
  EXPECT_EQ(view.m_panes.stairs, nullptr);
}

// Wall 1 lies on x = 0 and is measured from vertex 0 at (0, 0). A click at (1, 4) is therefore 4
// along the wall and 1 away from it, and this one click must fill both the placement (field 1018)
// and the offset (field 1005).
TEST_F(Placing, FreehandModeTwoFillsPlacementAndOffsetFromOnePoint) {
  AddLibrarySymbol("DOOR");
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  view.m_regions.current = region;
  view.m_regions.previous = region;
  view.StartAddSymbol();
  NewSymbolPane& pane = *view.m_panes.newSymbol;
  // A symbol on wall 1 (from (0, 0) up to (0, 10)) measured from vertex 0.
  CPlacedSymbol* symbol =
      region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 0.0, 1.0, 0.1, 0.0, 0.0, 2.0));
  // The pane is handed the symbol directly, so the click changes this one and its starting
  // placement of 0.0 must become 4.0.
  pane.placedSymbol = symbol;
  pane.freehandMode = 2;
  pane.FocusControl(1018);
  CursorAt(1, 4);
  view.OnLButtonDown(MK_LBUTTON, view.m_nav.cursor, std::chrono::steady_clock::now());
  EXPECT_NEAR(symbol->m_dPlacement, 4.0, 1e-9);
  EXPECT_NEAR(Field(pane, 1018), 4.0, 1e-9);
  // The sign of the offset tells the side of the wall, which is not what is tested here, so only
  // its size is compared.
  EXPECT_NEAR(std::abs(symbol->m_dOffset), 1.0, 1e-9);
  EXPECT_NEAR(std::abs(Field(pane, 1005)), 1.0, 1e-9);
  // The field shows the value as "%-8.3lf".
  EXPECT_EQ(pane.ControlText(1018), "4.000   ");
}

TEST_F(Placing, BaseHeightWithoutAFloorLevelChangesNothing) {
  AddLibrarySymbol("DOOR");
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  view.m_regions.current = region;
  view.StartAddSymbol();
  NewSymbolPane& pane = *view.m_panes.newSymbol;
  // The base height starts at 0.25, which differs both from 0 and from the 1.0 expected later, so
  // an unwanted reset and a missing update would each show.
  CPlacedSymbol* symbol =
      region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 2.0, 1.0, 0.1, 0.0, 0.25, 2.0));
  pane.freehandMode = 1;
  pane.FocusControl(1035);
  prompts.Expect("Base height needs floor level. No floor level has been set for this room.");
  view.FreehandPlacement(CPrecisionPoint(1, 4, 1.5));
  // Compared exactly, since a refused placement must not touch the value at all.
  EXPECT_EQ(symbol->m_dBaseHeight, 0.25);
  EXPECT_EQ(pane.ControlText(1035), "");
  // With a floor level the base is measured from it.
  region->m_floorLevelMarkers.Add(std::make_unique<CPrecisionPoint>(5, 5, 0.5));
  // The same point now gives 1.5 - 0.5 = 1.0: the height of the point less the height of the floor
  // level marker.
  view.FreehandPlacement(CPrecisionPoint(1, 4, 1.5));
  EXPECT_NEAR(symbol->m_dBaseHeight, 1.0, 1e-9);
}

TEST_F(Placing, EscUndoesThePanesLastSymbolAndRestoresTheMode) {
  AddLibrarySymbol("DOOR");
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 10}, {10, 10}});
  Capturing(region);
  view.StartAddSymbol();
  NewSymbolPane& pane = *view.m_panes.newSymbol;
  // The symbol is put in the region by hand, and the pane is then told of it through both its
  // pointer and its count, as if the pane had placed it.
  region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 1, 2, 1.0, 1.0, 0.1, 0.0, 0.0, 2.0));
  pane.placedSymbol = region->m_placedSymbols.GetLast();
  pane.placedCount = 1;
  view.OnKeyDown(VK_ESCAPE, 1, 0);
  // Esc takes the symbol out of the region, which owns it, so the pane's pointer has to be cleared
  // as well or it would dangle.
  EXPECT_TRUE(region->m_placedSymbols.IsEmpty());
  EXPECT_EQ(pane.placedSymbol, nullptr);
  EXPECT_FALSE(pane.HasWindow());
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(view.PromptStep(), kStepPlaceWalls);

  // Nothing placed: the pane says so and the mode still comes back.
  view.StartAddSymbol();
  prompts.Expect("No symbol to undo");
  view.OnKeyDown(VK_ESCAPE, 1, 0);
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  // Runs what is still queued while the view and its panes exist.
  Deliver();
}

TEST_F(Placing, ASymbolPlacedOnAWallThroughThePane) {
  AddLibrarySymbol("DOOR");
  CRegion* first = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  CRegion* second = AddRectangularRoom(doc, 20, 0, 30, 10, Turn::clockwise);
  // A symbol placed earlier in the second room stays whatever the preview does.
  CPlacedSymbol* kept =
      second->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 1.0, 1.0, 0.1, 0.0, 0.0, 2.0));
  view.m_regions.current = first;
  view.m_regions.previous = first;
  view.StartAddSymbol();
  NewSymbolPane& pane = *view.m_panes.newSymbol;
  pane.symbolName = "DOOR";

  // The click picks the wall of the second room nearest the cursor: its preview symbol comes.
  CursorAt(29, 3);
  // At (29, 3) the walls of the second room are 1, 3, 7 and 9 away, so the one on x = 30 wins.
  view.OnLButtonDown(MK_LBUTTON, view.m_nav.cursor, std::chrono::steady_clock::now());
  EXPECT_EQ(view.m_regions.current, second);
  EXPECT_EQ(second->m_nState, 7);
  // Two symbols: the one placed earlier and the preview, which is added last.
  ASSERT_EQ(second->m_placedSymbols.GetSize(), 2);
  EXPECT_EQ(pane.placedSymbol, second->m_placedSymbols.GetLast());
  EXPECT_EQ(pane.previewFlag, 1);
  // The wall number is read back from the region and checked by its ends, so the test does not
  // depend on the order in which the builder lists the vertices.
  const int wall = second->m_nSecondIndex;
  const CPrecisionPoint& a = *second->m_vertices.GetAt(wall - 1);
  const CPrecisionPoint& b = *second->m_vertices.GetAt(wall);
  EXPECT_EQ(a.x, 30);
  EXPECT_EQ(b.x, 30);

  // The pane's placement field takes the next click as a distance along the wall.
  pane.freehandMode = 1;
  // With a freehand mode set and this field focused, a click at the same spot fills the field
  // instead of choosing a wall.
  pane.FocusControl(1018);
  CursorAt(29, 3);
  view.OnLButtonDown(MK_LBUTTON, view.m_nav.cursor, std::chrono::steady_clock::now());
  const CPrecisionPoint& reference = *second->m_vertices.GetAt(pane.placedSymbol->m_nReferenceVertex);
  // The reference vertex can be either end of the wall, at y = 0 or y = 10, so the distance is 3
  // or 7. Taking it from the vertex covers both.
  EXPECT_NEAR(pane.placedSymbol->m_dPlacement, std::abs(reference.y - 3.0), 1e-9);

  // A wall of the first room: the preview moves there, the symbol placed before stays.
  pane.freehandMode = 0;
  // Back in mode 0 the click chooses a wall again. (1, 5) is 1 from the first room's wall on x = 0
  // and much further from the others.
  CursorAt(1, 5);
  view.OnLButtonDown(MK_LBUTTON, view.m_nav.cursor, std::chrono::steady_clock::now());
  EXPECT_EQ(view.m_regions.current, first);
  // The count drops from 2 to 1 because the preview leaves the region it was in; only one preview
  // exists at a time.
  ASSERT_EQ(second->m_placedSymbols.GetSize(), 1);
  EXPECT_EQ(second->m_placedSymbols.GetAt(0), kept);
  ASSERT_EQ(first->m_placedSymbols.GetSize(), 1);
  EXPECT_EQ(pane.placedSymbol, first->m_placedSymbols.GetAt(0));
  // The previous region gave up its selection.
  EXPECT_EQ(second->m_nSelectedItem, -1);
}

TEST_F(Placing, LeftAndRightSwapTheWallEndInStairsPlacement) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  view.m_regions.current = region;
  view.OnObjectsAddStairs();
  ASSERT_EQ(view.Mode(), kModeAddStairs);
  ASSERT_TRUE(IsPaneOpen(view.m_panes.stairs));
  // The second index is the chosen wall, whose ends are the vertices second - 1 and second. The
  // keys may select either end but must not leave this wall.
  const int second = region->m_nSecondIndex;
  view.OnKeyDown(VK_LEFT, 1, 0);
  const int afterLeft = region->m_nSelectedItem;
  view.OnKeyDown(VK_LEFT, 1, 0);
  // Two presses of the same key give different ends, so Left toggles instead of stopping at one
  // end.
  EXPECT_NE(region->m_nSelectedItem, afterLeft);
  EXPECT_TRUE(region->m_nSelectedItem == second || region->m_nSelectedItem == second - 1);
  view.OnKeyDown(VK_RIGHT, 1, 0);
  EXPECT_TRUE(region->m_nSelectedItem == second || region->m_nSelectedItem == second - 1);
  // Esc with nothing placed: the pane says so, goes, and the view is back in Ready.
  prompts.Expect("No symbol to undo");
  view.OnKeyDown(VK_ESCAPE, 1, 0);
  EXPECT_FALSE(view.m_panes.stairs->HasWindow());
  EXPECT_EQ(view.Mode(), kModeReady);
  Deliver();
}

TEST_F(Placing, AddBeamMakesABeamWithItsEndOnTheChosenWall) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  view.m_regions.current = region;
  // The command alone makes the beam and its end, without a click.
  view.OnRoomAddBeam();
  EXPECT_EQ(view.Mode(), kModeAddBeam);
  EXPECT_EQ(view.PromptStep(), kStepPlaceSymbol);
  ASSERT_EQ(region->m_beams.GetSize(), 1);
  ASSERT_EQ(region->m_beamEnds.GetSize(), 1);
  CBeam* beam = region->m_beams.GetAt(0);
  // Beam and end sit in separate lists of the region and point at each other, so both links have
  // to be set and must stay in step.
  EXPECT_EQ(beam->m_pEnd, region->m_beamEnds.GetAt(0));
  EXPECT_EQ(region->m_beamEnds.GetAt(0)->m_pBeam, beam);
  EXPECT_EQ(beam->m_nStartWall, region->m_nSecondIndex);
  EXPECT_EQ(view.m_regions.second, region);
  EXPECT_FALSE(view.m_panes.beam->IsControlEnabled(1277));
}

TEST_F(Placing, ATextIsPlacedAtTheCursorAndMovedByTheKeys) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  // The pane takes its initial text from the settings, and the placed text takes its height from
  // them.
  shell.settings.m_LastTextString = "KITCHEN";
  shell.settings.m_DefaultTextHeight = 0.3;
  view.OnAddText();
  ASSERT_TRUE(IsPaneOpen(view.m_panes.addText));
  EXPECT_EQ(view.m_panes.addText->text, "KITCHEN");
  CursorAt(4, 6);
  // The close is only posted; the text is made when Deliver() handles the message, at the cursor
  // set just before. A second argument of 1 accepts the text, while 2 cancels it.
  view.m_panes.addText->PostClosed(0, 1);
  Deliver();
  EXPECT_EQ(view.Mode(), kModeEdit);
  EXPECT_EQ(view.PromptStep(), kStepPlaceText);
  ASSERT_EQ(region->m_texts.GetSize(), 1);
  CTextMessage* text = region->m_texts.GetAt(0);
  EXPECT_EQ(text->m_strText, "KITCHEN");
  EXPECT_NEAR(text->m_anchor.x, 4, 1e-9);
  EXPECT_NEAR(text->m_anchor.y, 6, 1e-9);
  EXPECT_EQ(text->m_dHeight, 0.3);
  EXPECT_FALSE(view.m_panes.addText->HasWindow());

  // E enlarges the text by 0.05, here from 0.3 to 0.35.
  view.OnKeyDown('E', 1, 0);
  EXPECT_NEAR(text->m_dHeight, 0.35, 1e-9);
  view.OnKeyDown(VK_RIGHT, 1, 0);
  EXPECT_GT(text->m_anchor.x, 4);
  // Esc puts the text back where it was placed and ends the placement.
  view.OnKeyDown(VK_ESCAPE, 1, 0);
  // Esc undoes the move but keeps the text, unlike Esc in symbol placement, which removes the
  // symbol.
  EXPECT_NEAR(text->m_anchor.x, 4, 1e-9);
  EXPECT_EQ(view.Mode(), kModeReady);
  Deliver();
}

TEST_F(Placing, CancelledTextGoesBackToTheModeBefore) {
  AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  view.OnAddText();
  view.m_panes.addText->PostClosed(0, 2);
  Deliver();
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_FALSE(view.m_panes.addText->HasWindow());
  // Cancelling adds no text to the region, though the pane was open and the placement had begun.
  EXPECT_TRUE(doc.m_rooms.GetAt(0)->FirstRegion()->m_texts.IsEmpty());
}

TEST_F(Placing, AddSymbolGivenAgainWhilePlacingStillReturnsToTheModeBefore) {
  AddLibrarySymbol("DOOR");
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 10}, {10, 10}});
  Capturing(region);
  view.StartAddSymbol();
  // The view is already in symbol placement here. Saving the mode again would store kModeAddSymbol
  // as the one to return to, and Esc could then never get back to capture.
  view.StartAddSymbol();
  EXPECT_EQ(view.SavedSlot().mode, kModeAddingRoom);
  prompts.Expect("No symbol to undo");
  view.OnKeyDown(VK_ESCAPE, 1, 0);
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_EQ(view.PromptStep(), kStepPlaceWalls);
  Deliver();
}

TEST_F(Placing, ThePlacingKeysNameTheirCommands) {
  struct Case {
    int key;
    bool control;
    bool shift;
    int command;
  };
  // A, I, B and T each appear with Control and with Shift and give different commands, so the
  // modifier has to be matched along with the key.
  for (const Case& c : {Case{'A', true, false, 32786}, Case{'I', true, false, 32846}, Case{'B', true, false, 33040},
                        Case{'T', true, false, 32789}, Case{'E', true, false, 32986}, Case{'T', false, true, 32845},
                        Case{'A', false, true, 32844}, Case{'I', false, true, 32881}, Case{'B', false, true, 33041}}) {
    SCOPED_TRACE(c.command);
    // Emptied for each case, so that the single command found below is the one this key sent.
    shell.commands.clear();
    EXPECT_TRUE(view.TranslateAccelerator(c.key, c.control, c.shift, false));
    ASSERT_EQ(shell.commands.size(), 1u);
    EXPECT_EQ(shell.commands.front(), c.command);
  }
}
