// What the tool panes report to the view: each close message, posted as the pane posts it,
// ends the pane's work, restores the mode and hides the docking pane; the select-rooms pane's
// purposes; the brace and edit-wall panes of the adjust mode.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "ViewFixture.h"
#include "model/Brace.h"
#include "model/PlacedSymbol.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

namespace {

// A 400 x 300 view: plan (x, y) is at window pixel (200 + 10x, 150 - 10y).
class PaneMessages : public ViewFixture {
 protected:
  bool Hidden(int paneId) const {
    return std::find(shell.hiddenPanes.begin(), shell.hiddenPanes.end(), paneId) != shell.hiddenPanes.end();
  }
  // The view in adjust mode on a square room with two braces.
  CRegion* AdjustBracedSquare() {
    CRegion* region = AddRoom(doc, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    region->m_braces.Add(std::make_unique<CBrace>(0, 2, -1.0));
    region->m_braces.Add(std::make_unique<CBrace>(1, 3, 14.0));
    CursorAt(5, 5);
    view.OnRoomAdjustRoom();
    return region;
  }
};

}  // namespace

// Each pane closes by its message: the view lets the pane (or only its window) go, returns to the
// mode the pane's work interrupted and hides the docking pane.
TEST_F(PaneMessages, EachPaneEndsItsWorkByItsMessage) {
  struct Case {
    const char* name;
    std::function<ToolPane*(CKOVView&)> open;  // opens the pane as its command would
    std::function<bool(CKOVView&)> gone;       // the pane's object or window is gone
    int modeAfter;                             // -1: the mode saved before the pane
    int hiddenPane;                            // 0: no docking pane
  };
  const std::vector<Case> cases{
      {"symbol",
       [](CKOVView& v) {
         v.m_panes.newSymbol = v.Shell().PaneMaker().MakeNewSymbol(&v);
         return v.m_panes.newSymbol.get();
       },
       [](CKOVView& v) { return v.m_panes.newSymbol == nullptr; }, -1, kNewSymbolPaneId},
      {"stairs",
       [](CKOVView& v) {
         v.m_panes.stairs = v.Shell().PaneMaker().MakeStairs(&v);
         return v.m_panes.stairs.get();
       },
       [](CKOVView& v) { return v.m_panes.stairs == nullptr; }, -1, kStairsPaneId},
      {"recess", [](CKOVView& v) { return v.m_panes.recess.get(); },
       [](CKOVView& v) { return !v.m_panes.recess->HasWindow(); }, -1, kRecessPaneId},
      {"tiles",
       [](CKOVView& v) {
         v.m_panes.tileSetting = v.Shell().PaneMaker().MakeTileSetting(&v);
         return v.m_panes.tileSetting.get();
       },
       [](CKOVView& v) { return v.m_panes.tileSetting == nullptr; }, kModeReady, kTileSettingPaneId},
      {"photo",
       [](CKOVView& v) {
         v.m_panes.photo = v.Shell().PaneMaker().MakePhoto(&v);
         return v.m_panes.photo.get();
       },
       [](CKOVView& v) { return v.m_panes.photo == nullptr; }, kModeReady, kPhotoPaneId},
      {"marker", [](CKOVView& v) { return v.m_panes.marker.get(); },
       [](CKOVView& v) { return v.m_panes.marker == nullptr; }, kModeReady, kMarkerPaneId},
      {"misclosure report", [](CKOVView& v) { return v.m_panes.misclosure.get(); },
       [](CKOVView& v) { return !v.m_panes.misclosure->HasWindow(); }, kModeReady, 0},
      {"room attributes", [](CKOVView& v) { return v.m_panes.roomProperties.get(); },
       [](CKOVView& v) { return !v.m_panes.roomProperties->HasWindow(); }, kModeReady, 0},
      {"quick symbols", [](CKOVView& v) { return v.m_panes.quickSymbol.get(); },
       [](CKOVView& v) { return !v.m_panes.quickSymbol->HasWindow(); }, kModeAddSymbol, kQuickSymbolPaneId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell.hiddenPanes.clear();
    view.SetMode(kModeAddingRoom);
    view.SaveMode();
    view.SetMode(kModeAddSymbol);
    ToolPane* pane = c.open(view);
    pane->CreateWindow();
    pane->PostClosed(2);
    Deliver();
    EXPECT_TRUE(c.gone(view));
    EXPECT_EQ(view.Mode(), c.modeAfter == -1 ? kModeAddingRoom : c.modeAfter);
    if (c.hiddenPane != 0) {
      EXPECT_TRUE(Hidden(c.hiddenPane));
    }
    view.SetMode(kModeReady);
  }
}

TEST_F(PaneMessages, AClosedPaneIsNotTouchedAgain) {
  // The photo pane reads its capture state before it goes; a camera's highlight is cleared in the
  // current region, and without a current region the view still ends in Ready.
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  auto* camera = static_cast<CPlacedSymbol*>(region->m_cameras.Add(std::make_unique<CCamera>()));
  camera->m_bHighlight = 1;
  view.SetCurrentRegion(region);
  view.m_panes.photo = shell.PaneMaker().MakePhoto(&view);
  view.m_panes.photo->CreateWindow();
  view.m_panes.photo->captureTimerRunning = true;
  view.SetMode(kModePhoto);
  view.m_panes.photo->PostClosed(2);
  // A second close of the same pane (the user and the pane's key both closing it) finds no pane.
  view.m_panes.photo->PostClosed(2);
  Deliver();
  EXPECT_EQ(view.m_panes.photo, nullptr);
  EXPECT_EQ(camera->m_bHighlight, 0);
  EXPECT_EQ(view.Mode(), kModeReady);

  view.SetCurrentRegion(nullptr);
  view.m_panes.photo = shell.PaneMaker().MakePhoto(&view);
  view.SetMode(kModePhoto);
  PostMessageTo(&view, UWM_PHOTO_CLOSED, 2, 0);
  Deliver();
  EXPECT_EQ(view.Mode(), kModeReady);
}

TEST_F(PaneMessages, TheBeamPaneClosedDuringWallCaptureReturnsToTheRoomBeingCaptured) {
  CRegion* captured = AddRoom(doc, {{0, 0}, {0, 10}, {10, 10}});
  CRegion* other = AddRoom(doc, {{20, 0}, {20, 10}, {30, 10}, {30, 0}, {20, 0}});
  view.m_regions.beamReturn = captured;
  view.SetCurrentRegion(other);
  view.SetMode(kModeAddingRoom);
  view.SetPrompt(kStepPlaceWalls);
  view.SaveMode();
  view.StoreModeDirectly(kModeAddBeam);
  view.m_panes.beam->CreateWindow();
  view.m_panes.beam->first.region = other;
  view.m_panes.beam->PostClosed(2);
  Deliver();
  EXPECT_EQ(view.GetCurrentRegion(), captured);
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
  EXPECT_FALSE(view.m_panes.beam->HasWindow());
  EXPECT_EQ(view.m_panes.beam->first.region, nullptr);
  EXPECT_TRUE(Hidden(kBeamPaneId));
}

TEST_F(PaneMessages, TheCalculatorKeepsItsDialogWhenItsPaneIsHidden) {
  view.SetMode(kModeAddingRoom);
  PostMessageTo(&view, UWM_CALCULATOR_CLOSED, 0, 0);
  Deliver();
  EXPECT_TRUE(Hidden(kCalculatorPaneId));
  EXPECT_EQ(view.Mode(), kModeAddingRoom);
}

TEST_F(PaneMessages, TheSelectRoomsPaneRunsItsPurposeOnOkOnly) {
  AddRoom(doc, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  AddRoom(doc, {{20, 0}, {20, 10}, {30, 10}, {30, 0}, {20, 0}});
  CSelectRoomsDlg& pane = *view.m_panes.selectRooms;

  // Cancel: the pane's own cancel has left the mode; the view only redraws and closes the pane.
  pane.m_nStartingStep = 0;
  view.SetMode(kModeReady);
  PostMessageTo(&view, UWM_SELECTROOMS_DONE, 2, 0);
  Deliver();
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_TRUE(view.m_selectedRooms.IsEmpty());

  // OK for a transformation: the transform menu, with every room of the drawing held and the
  // undo snapshot taken.
  pane.m_nStartingStep = kStepTransformMenu;
  pane.m_rooms.Add(doc.m_rooms.GetAt(1));
  view.m_capture.transformUnchanged = 0;
  PostMessageTo(&view, UWM_SELECTROOMS_DONE, 1, 0);
  Deliver();
  EXPECT_EQ(view.Mode(), kModeTransformRoom);
  EXPECT_EQ(view.PromptStep(), kStepTransformMenu);
  EXPECT_EQ(view.m_capture.transformUnchanged, 1);
  EXPECT_EQ(view.m_selectedRooms.GetSize(), 2);
  EXPECT_EQ(pane.m_rooms.GetSize(), 1);

  // OK for the misclosure report: the report lists the chosen rooms' regions.
  doc.m_rooms.GetAt(1)->FirstRegion()->m_referencePoint = CPrecisionPoint(0.25, -0.5);
  pane.m_nStartingStep = kStepMisclosures;
  PostMessageTo(&view, UWM_SELECTROOMS_DONE, 1, 0);
  Deliver();
  EXPECT_EQ(view.Mode(), kModeMisclosureReport);
  ASSERT_EQ(view.m_panes.misclosure->rows.size(), 1U);
  EXPECT_DOUBLE_EQ(view.m_panes.misclosure->rows[0].dx, 0.25);
  EXPECT_TRUE(view.m_panes.misclosure->HasWindow());
}

TEST_F(PaneMessages, EditCrossBraceStepsThroughTheBracesInTheBracePane) {
  CRegion* region = AdjustBracedSquare();
  ASSERT_EQ(view.Mode(), kModeAdjustingRoom);
  view.OnChangeBrace();
  EXPECT_EQ(view.PromptStep(), kStepSelectBrace);
  EXPECT_EQ(region->m_nState, 4);
  BraceLengthPane& pane = *view.m_panes.braceLength;
  ASSERT_TRUE(pane.HasWindow());
  EXPECT_EQ(pane.mode, 1);
  EXPECT_EQ(pane.lengthText, "14.142");
  EXPECT_EQ(pane.fixFlag, 0);

  // Right goes to the second brace (fixed at 14), Right again wraps to the first.
  view.OnKeyDown(VK_RIGHT, 1, 0);
  EXPECT_EQ(region->m_nSelectedItem, 1);
  EXPECT_EQ(pane.brace, region->m_braces.GetAt(1));
  EXPECT_DOUBLE_EQ(pane.fixedLength, 14.0);
  view.OnKeyDown(VK_RIGHT, 1, 0);
  EXPECT_EQ(region->m_nSelectedItem, 0);
  view.OnKeyDown(VK_LEFT, 1, 0);
  EXPECT_EQ(region->m_nSelectedItem, 1);

  // Esc: the pane's window goes and the adjust menu is back.
  view.OnKeyDown(VK_ESCAPE, 1, 0);
  EXPECT_FALSE(pane.HasWindow());
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);

  // Closing the pane by its message also returns to the menu.
  view.OnChangeBrace();
  pane.PostClosed();
  Deliver();
  EXPECT_FALSE(pane.HasWindow());
  EXPECT_EQ(pane.brace, nullptr);
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);
}

TEST_F(PaneMessages, EditCrossBraceWithoutBracesSaysSo) {
  AddRoom(doc, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  CursorAt(5, 5);
  view.OnRoomAdjustRoom();
  prompts.Expect("There are no braces to change");
  view.OnChangeBrace();
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);
  EXPECT_FALSE(view.m_panes.braceLength->HasWindow());
}

TEST_F(PaneMessages, TheEditWallPaneShowsTheWallAndItsResultComesBackByMessage) {
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  // The first wall was measured as it stands: north, 10.
  region->m_walls.GetAt(1)->m_dBearing = 0.0;
  region->m_walls.GetAt(1)->m_dLength = 10.0;
  CursorAt(5, 5);
  view.OnRoomAdjustRoom();
  view.OnChangeLength();
  ChangeLengthPane& pane = *view.m_panes.wallLength;
  ASSERT_TRUE(pane.HasWindow());
  EXPECT_EQ(view.PromptStep(), kStepEditWall);
  EXPECT_EQ(region->m_nSelectedItem, 1);
  EXPECT_DOUBLE_EQ(pane.currentLength, 10.0);
  EXPECT_DOUBLE_EQ(pane.lengthValue, 10.0);

  // The pane applies 12 to the first wall (north, bearing 0).
  pane.lengthValue = 12.0;
  pane.PostClosed(1);
  Deliver();
  EXPECT_NEAR(region->m_vertices.GetAt(1)->y, 12.0, 1e-9);
  EXPECT_FALSE(pane.HasWindow());
  EXPECT_EQ(view.PromptStep(), kStepAdjustMenu);
  EXPECT_FALSE(shell.layerSelections.empty());
}

TEST_F(PaneMessages, AMatchedWallGivesItsBearingToTheEditWallPane) {
  CRegion* region = AddRoom(doc, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  region->m_walls.GetAt(1)->m_dBearing = 0.0;
  region->m_walls.GetAt(1)->m_dLength = 10.0;
  // A wall elsewhere running at a bearing of 30 degrees.
  const double s = std::sin(30.0 * M_PI / 180.0);
  const double c = std::cos(30.0 * M_PI / 180.0);
  CRegion* other = AddRoom(doc, {{20, 0}, {20 + 10 * s, 10 * c}, {30, 10}, {30, 0}, {20, 0}});
  CursorAt(5, 5);
  view.OnRoomAdjustRoom();
  view.OnChangeLength();
  ASSERT_TRUE(view.StartMatchAngle());
  ASSERT_EQ(view.PromptStep(), kStepMatchWall);
  view.SetCurrentRegion(other);
  other->m_nSelectedItem = 1;
  view.OnKeyDown(VK_RETURN, 1, 0);
  // The pane holds the bearing as dd.mmss and applies it once the view is back on the room.
  EXPECT_NEAR(view.m_panes.wallLength->currentBearing, 30.0, 1e-9);
  Deliver();
  EXPECT_NEAR(region->m_vertices.GetAt(1)->x, 10 * s, 1e-6);
  EXPECT_NEAR(region->m_vertices.GetAt(1)->y, 10 * c, 1e-6);
  EXPECT_EQ(view.GetCurrentRegion(), region);
}
