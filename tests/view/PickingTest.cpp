// Picking placed items at the cursor: beams, photos, stairs, symbols and texts over the whole
// plan, the symbol grips, rooms of referenced drawings, and the modify-text pane's close.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <array>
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
class Picking : public ViewFixture {
 protected:
  // The outlines a drawing leaves behind, for the plan box from (x0, y0) to (x1, y1).
  void DrawnAt(CPlacedSymbol& symbol, double x0, double y0, double x1, double y1) const {
    symbol.m_bOnScreen = 1;
    symbol.m_screenCorners[0] = Screen(x0, y0);
    symbol.m_screenCorners[1] = Screen(x1, y0);
    symbol.m_screenCorners[2] = Screen(x0, y1);
    symbol.m_screenCorners[3] = Screen(x1, y1);
  }
  void DrawnAt(CStair& stairs, double x0, double y0, double x1, double y1) const {
    stairs.m_screenCorners[0] = Screen(x0, y0);
    stairs.m_screenCorners[1] = Screen(x1, y0);
    stairs.m_screenCorners[2] = Screen(x1, y1);
    stairs.m_screenCorners[3] = Screen(x0, y1);
  }
  void DrawnAt(CBeam& beam, double x0, double y0, double x1, double y1) const {
    beam.m_screenCorners[0] = Screen(x0, y0);
    beam.m_screenCorners[1] = Screen(x1, y0);
    beam.m_screenCorners[2] = Screen(x1, y1);
    beam.m_screenCorners[3] = Screen(x0, y1);
  }
  // A beam across the region from wall 1 to wall 3, with its end, drawn at the box.
  CBeam* AddBeam(CRegion& region, double x0, double y0, double x1, double y1) {
    auto beam = std::make_unique<CBeam>(&region);
    beam->m_nStartVertex = 0;
    beam->m_nStartWall = 1;
    beam->m_dStartDistance = 2.0;
    auto end = std::make_unique<CBeamEnd>();
    end->m_pRegion = &region;
    end->m_nEndVertex = 2;
    end->m_nEndWall = 3;
    CBeam* added = region.m_beams.AddBeam(std::move(beam));
    CBeamEnd* addedEnd = region.m_beamEnds.AddBeamEnd(std::move(end));
    added->SetBeamEnd(addedEnd);
    addedEnd->SetBeam(added);
    DrawnAt(*added, x0, y0, x1, y1);
    return added;
  }
  CPlacedSymbol* AddSymbol(CRegion& region, const std::string& name, double x0, double y0, double x1, double y1) {
    CPlacedSymbol* symbol =
        region.m_placedSymbols.Add(std::make_unique<CPlacedSymbol>(name, 0, 1, 1.0, 1.0, 0.1, 0.0, 0.0, 2.0));
    DrawnAt(*symbol, x0, y0, x1, y1);
    return symbol;
  }
  CTextMessage* AddText(CTextMessageArray& texts, double x, double y, const std::string& text) {
    CTextMessage* added = texts.Add(std::make_unique<CTextMessage>(x, y, text, 0.2));
    added->m_bVisible = 1;
    return added;
  }
};

}  // namespace

TEST_F(Picking, ABeamPickedIsLoadedIntoThePaneAndNeverLost) {
  CRegion* other = AddRectangularRoom(doc, -15, 0, -5, 10, Turn::clockwise);
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  region->m_nPick = 1;
  CBeam* beam = AddBeam(*region, 2, 0, 3, 10);
  view.m_regions.current = other;
  CursorAt(2.5, 5);
  EXPECT_TRUE(view.PickBeamAtCursor());
  ASSERT_NE(view.m_panes.beam, nullptr);
  BeamPane& pane = *view.m_panes.beam;
  EXPECT_EQ(view.m_regions.current, region);
  EXPECT_EQ(pane.beam, beam);
  EXPECT_EQ(beam->m_bHighlight, 1);
  EXPECT_EQ(pane.entryCounter, 1);
  EXPECT_EQ(pane.first.region, region);
  EXPECT_EQ(pane.second.wall, 3);
  EXPECT_EQ(pane.ControlText(4), "Edit");
  // The beam is back in its region as the pane's preview: closing the pane loses nothing.
  ASSERT_TRUE(region->m_beams.Contains(beam));
  pane.PostClosed(2);
  Deliver();
  ASSERT_EQ(region->m_beams.GetSize(), 1);
  EXPECT_EQ(region->m_beams.GetAt(0)->m_pEnd, region->m_beamEnds.GetAt(0));
  EXPECT_EQ(other->m_nSelectedItem, -1);

  // Nothing within reach in a region that does not take part: no pick, the pane back to adding.
  region->m_nPick = 0;
  view.m_regions.current = other;
  EXPECT_TRUE(view.PickBeamAtCursor());
  EXPECT_EQ(view.m_regions.current, other);
  EXPECT_EQ(pane.entryCounter, 0);
}

TEST_F(Picking, EditBeamWaitsForThePickOfABeamAndMakesNone) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  region->m_nPick = 1;
  CBeam* beam = AddBeam(*region, 2, 0, 3, 10);
  view.m_regions.current = region;
  CursorAt(5, 5);
  view.OnEditBeam();
  ASSERT_TRUE(IsPaneOpen(view.m_panes.beam));
  BeamPane& pane = *view.m_panes.beam;
  EXPECT_EQ(view.Mode(), kModeAddBeam);
  EXPECT_EQ(pane.Caption(), "Edit Beam");
  EXPECT_EQ(pane.editing, 1);
  EXPECT_TRUE(view.CurrentCommandContext().beamPaneWaitsForPick);
  EXPECT_EQ(region->m_beams.GetSize(), 1);
  // Closed without a pick: the region holds the beam it had, and only that.
  pane.PostClosed(2);
  Deliver();
  ASSERT_EQ(region->m_beams.GetSize(), 1);
  EXPECT_EQ(region->m_beams.GetAt(0), beam);
}

TEST_F(Picking, APhotoIsPickedOnlyWithThePhotoPane) {
  CRegion* first = AddRectangularRoom(doc, -15, 0, -5, 10, Turn::clockwise);
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  auto camera = std::make_unique<CCamera>();
  camera->m_strName = "P1";
  camera->m_nReferenceVertex = 0;
  camera->m_nWall = 1;
  DrawnAt(*camera, 4, 4, 5, 5);
  CCamera* added = static_cast<CCamera*>(region->m_cameras.Add(std::move(camera)));
  view.m_regions.current = first;
  first->m_nSelectedItem = 2;
  CursorAt(4.5, 4.5);
  EXPECT_EQ(view.PickPhotoAtCursor(), nullptr);
  EXPECT_EQ(view.m_regions.current, first);
  EXPECT_EQ(first->m_nSelectedItem, 2);

  view.m_panes.photo = shell.PaneMaker().MakePhoto(&view);
  EXPECT_EQ(view.PickPhotoAtCursor(), added);
  EXPECT_EQ(view.m_regions.current, region);
  EXPECT_EQ(added->m_bHighlight, 1);
  EXPECT_EQ(region->m_nSecondIndex, 1);
  EXPECT_EQ(view.m_panes.photo->shownPhoto, view.m_panes.photo->photoPath);
}

TEST_F(Picking, StairsArePickedIntoTheStairsPane) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  region->m_nPick = 1;
  CStair* near = region->m_stairs.Add(std::make_unique<CStair>());
  near->m_nReferenceVertex = 1;
  near->m_nWall = 2;
  DrawnAt(*near, 1, 1, 3, 3);
  CStair* far = region->m_stairs.Add(std::make_unique<CStair>());
  DrawnAt(*far, 7, 7, 9, 9);
  CursorAt(3.5, 2);
  EXPECT_TRUE(view.PickStairsAtCursor());
  ASSERT_NE(view.m_panes.stairs, nullptr);
  EXPECT_EQ(view.m_regions.current, region);
  EXPECT_EQ(region->m_nState, 7);
  EXPECT_EQ(region->m_nSecondIndex, 2);
  EXPECT_EQ(region->m_nSelectedItem, 1);
  EXPECT_EQ(view.m_panes.stairs->editFlag, 1);
  // The picked stairs are the one the pane edits, now at the end of the list.
  EXPECT_EQ(region->m_stairs.GetLast(), near);
  EXPECT_EQ(near->m_bHighlight, 1);
}

TEST_F(Picking, ASymbolMissingFromTheLibraryTakesTheFirstLibrarySymbol) {
  auto library = std::make_unique<CSymbol>();
  library->m_strName = "DOOR";
  library->m_strFieldCode = "110101";
  doc.m_symbols.Add(std::move(library));
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  CPlacedSymbol* symbol = AddSymbol(*region, "WINDOW", 4, 4, 6, 6);
  CursorAt(5, 5);
  prompts.Expect("Symbol not found. Selecting first in list");
  EXPECT_TRUE(view.PickSymbolAtCursor());
  NewSymbolPane& pane = *view.m_panes.newSymbol;
  EXPECT_EQ(view.m_regions.current, region);
  EXPECT_EQ(pane.placedSymbol, symbol);
  EXPECT_EQ(pane.symbolName, "DOOR");
  EXPECT_EQ(pane.libraryFlag, 1);
  EXPECT_EQ(pane.options, (std::array<int, 6>{1, 1, 0, 1, 0, 1}));
  EXPECT_EQ(symbol->m_bHighlight, 1);
  EXPECT_EQ(pane.focusedField, 1018);

  // A symbol that is in the library is taken without a word.
  symbol->m_strName = "DOOR";
  EXPECT_TRUE(view.PickSymbolAtCursor());
  EXPECT_EQ(pane.librarySymbol, doc.m_symbols.GetAt(0));
}

TEST_F(Picking, NoSymbolAnywhereDisablesThePane) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  view.m_regions.current = region;
  CursorAt(5, 5);
  EXPECT_TRUE(view.PickSymbolAtCursor());
  EXPECT_EQ(view.m_regions.current, region);
  EXPECT_EQ(view.m_panes.newSymbol->editFlag, 0);
  EXPECT_FALSE(view.m_panes.newSymbol->IsControlEnabled(1018));
  EXPECT_FALSE(view.m_panes.newSymbol->IsControlEnabled(1137));
}

TEST_F(Picking, TextsAreChosenByTheirAnchorAndTheFirstMetWins) {
  CRegion* first = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  CRegion* second = AddRectangularRoom(doc, 20, 0, 30, 10, Turn::clockwise);
  // The cursor is inside the first room; the second room's text is nearer by its anchor.
  CTextMessage* inside = AddText(first->m_texts, 1, 5, "FAR");
  CTextMessage* near = AddText(second->m_texts, 14, 5, "NEAR");
  view.m_regions.current = first;
  CursorAt(12, 5);
  EXPECT_EQ(view.PickTextAtCursor(), near);
  EXPECT_EQ(view.m_regions.current, second);
  EXPECT_EQ(near->m_bMarked, 1);
  EXPECT_EQ(inside->m_bMarked, 0);

  // Equal distances: the region met first, then regions before the drawing's own texts.
  CTextMessage* tieFirst = AddText(first->m_texts, 10, 5, "A");
  AddText(doc.m_texts, 12, 3, "C");
  near->m_anchor = CPrecisionPoint(14, 5);
  EXPECT_EQ(view.PickTextAtCursor(), tieFirst);
  EXPECT_EQ(view.m_regions.current, first);
  EXPECT_EQ(near->m_bMarked, 0);

  // An invisible text is never picked.
  tieFirst->m_bVisible = 0;
  near->m_bVisible = 0;
  EXPECT_EQ(view.PickTextAtCursor(), doc.m_texts.GetAt(0));
}

TEST_F(Picking, TheGripPrefersTheReferencePointWithinATenThousandth) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  CPlacedSymbol* symbol = AddSymbol(*region, "DOOR", 2, 2, 4, 4);
  // Grips 2, 3, 1 and 4 are the first, second, third and fourth world corners.
  const double world[4][2] = {{2, 2}, {4, 2}, {2, 4}, {4, 4}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) symbol->m_worldCorners[i][j] = world[i][j];
  struct Case {
    double further;  // how much further the reference point is than grip 1
    int grip;
  };
  // The cursor at (2, 5) is 1 from grip 1 at (2, 4); the reference point lies above it.
  for (const Case& c : {Case{0.00005, 0}, Case{0.001, 1}}) {
    SCOPED_TRACE(c.further);
    symbol->m_worldReference[0] = 2.0;
    symbol->m_worldReference[1] = 6.0 + c.further;
    CPlacedSymbol* found = nullptr;
    CRegion* where = nullptr;
    ASSERT_EQ(view.FindNearestSymbolGrip(Screen(2, 5), found, where), 1);
    EXPECT_EQ(found, symbol);
    EXPECT_EQ(where, region);
    EXPECT_EQ(symbol->m_nSelectedGrip, c.grip);
  }
  // The grip point is where the winning grip lies; the pick by grip keeps it or drops it.
  CursorAt(4, 3);
  view.PickSymbolByGrip(1);
  EXPECT_EQ(symbol->m_nSelectedGrip, 34);
  EXPECT_NEAR(view.m_capture.gripPoint.x, 4, 1e-9);
  EXPECT_NEAR(view.m_capture.gripPoint.y, 3, 1e-9);
  EXPECT_EQ(view.m_regions.current, region);
  view.PickSymbolByGrip(0);
  EXPECT_EQ(symbol->m_nSelectedGrip, -1);
}

TEST_F(Picking, RoomsOfAReferencedDrawingNeverYieldItems) {
  CRegion* own = AddRectangularRoom(doc, -15, 0, -5, 10, Turn::clockwise);
  CRegion* xref = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise, "XREF");
  xref->m_nPick = 1;
  AddBeam(*xref, 4, 0, 6, 10);
  AddSymbol(*xref, "DOOR", 4, 4, 6, 6);
  CStair* stairs = xref->m_stairs.Add(std::make_unique<CStair>());
  DrawnAt(*stairs, 4, 4, 6, 6);
  auto camera = std::make_unique<CCamera>();
  DrawnAt(*camera, 4, 4, 6, 6);
  xref->m_cameras.Add(std::move(camera));
  CursorAt(5, 5);
  CBeam* beam = nullptr;
  CCamera* cam = nullptr;
  CStair* stair = nullptr;
  CPlacedSymbol* symbol = nullptr;
  CRegion* where = nullptr;
  EXPECT_FALSE(view.FindNearestBeamInPlan(beam, where));
  EXPECT_FALSE(view.FindNearestCameraInPlan(cam, where));
  EXPECT_FALSE(view.FindNearestStairsInPlan(stair, where));
  EXPECT_FALSE(view.FindNearestSymbolInPlan(symbol, where));
  view.m_regions.current = own;
  view.m_panes.photo = shell.PaneMaker().MakePhoto(&view);
  view.PickSymbolAtCursor();
  view.PickStairsAtCursor();
  view.PickBeamAtCursor();
  EXPECT_EQ(view.PickPhotoAtCursor(), nullptr);
  EXPECT_EQ(view.m_regions.current, own);
  EXPECT_EQ(xref->m_beams.GetSize(), 1);
}

TEST_F(Picking, EditTextPicksByKeysAndTheModifyPaneClosesByItsMessage) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  CTextMessage* text = AddText(region->m_texts, 5, 5, "HALL");
  view.OnModifyText();
  ASSERT_EQ(view.Mode(), kModeEdit);
  ASSERT_EQ(view.PromptStep(), 45);
  CursorAt(5, 6);
  view.OnKeyDown(VK_DOWN, 1, 0);
  EXPECT_EQ(text->m_bMarked, 1);
  view.OnKeyDown(VK_RETURN, 1, 0);
  EXPECT_EQ(view.PromptStep(), kStepPlaceText);
  ASSERT_NE(view.m_panes.modifyText, nullptr);
  ModifyTextPane& pane = *view.m_panes.modifyText;
  EXPECT_TRUE(pane.HasWindow());
  EXPECT_EQ(pane.editedText, text);
  EXPECT_EQ(pane.text, "HALL");
  EXPECT_EQ(text->m_bMarked, 0);
  // The mouse drags the text while the left button is held.
  view.OnMouseMove(MK_LBUTTON, Screen(7, 7));
  EXPECT_NEAR(text->m_anchor.x, 7, 1e-9);
  doc.SetModifiedFlag(false);
  pane.PostClosed(2);
  Deliver();
  EXPECT_FALSE(pane.HasWindow());
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_NE(std::find(shell.hiddenPanes.begin(), shell.hiddenPanes.end(), kModifyTextPaneId), shell.hiddenPanes.end());

  // Without any text the command says so.
  region->DeleteTexts();
  prompts.Expect("No text to modify");
  view.OnModifyText();
  EXPECT_EQ(view.Mode(), kModeReady);
}

TEST_F(Picking, AWallPickedWhileABeamIsEditedMovesItsEndAndKeepsIt) {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 10, 10, Turn::clockwise);
  region->m_nPick = 1;
  CBeam* beam = AddBeam(*region, 2, 0, 3, 10);
  CursorAt(2.5, 5);
  view.PickBeamAtCursor();
  ASSERT_EQ(view.m_panes.beam->beam, beam);
  view.m_panes.beam->CreateWindow();
  view.StoreModeDirectly(kModeAddBeam);
  view.StorePromptDirectly(kStepPlaceSymbol);
  view.m_panes.beam->endSelector = 1;
  // The second end goes to the wall nearest the click.
  CursorAt(5, 9.5);
  view.OnLButtonDown(MK_LBUTTON, view.m_nav.cursor, std::chrono::steady_clock::now());
  ASSERT_EQ(region->m_beams.GetSize(), 1);
  EXPECT_EQ(region->m_beams.GetAt(0), beam);
  ASSERT_NE(beam->m_pEnd, nullptr);
  const CPrecisionPoint& a = *region->m_vertices.GetAt(beam->m_pEnd->m_nEndWall - 1);
  const CPrecisionPoint& b = *region->m_vertices.GetAt(beam->m_pEnd->m_nEndWall);
  EXPECT_EQ(a.y, 10);
  EXPECT_EQ(b.y, 10);
  EXPECT_EQ(view.m_panes.beam->focusedField, 1022);
  view.m_panes.beam->PostClosed(2);
  Deliver();
  EXPECT_EQ(region->m_beams.GetSize(), 1);
}
