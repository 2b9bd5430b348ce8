// The symbol placement pane's form without a window: the width that follows the length, the wall
// steps, the preview from the fields, Add, Undo and Cancel taking back only the pane's own
// placements, and the edit of a placed symbol.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "library/SymbolPaneForms.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Symbol.h"
#include "tests/support/FakeViewHost.h"
#include "tests/support/PlanBuilder.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

using namespace SymbolPaneId;

CSymbol MakeSymbol(double length, double width) {
  CSymbol symbol;
  symbol.m_dNativeLength = length;
  symbol.m_dNativeWidth = width;
  return symbol;
}

TEST(SymbolWidthRule, WidthFollowsTheLengthAndNeverDividesByZero) {
  struct Case {
    double length, width, defaultLength, defaultWidth, expected;
    bool follows;
  };
  for (const Case& c : {
           Case{2.0, 0.0, 1.0, 0.1, 0.2, true},     // left at 0: keeps the proportion
           Case{2.0, 0.3, 1.0, 0.1, 0.3, false},    // typed: stays
           Case{0.0, 0.0, 1.0, 0.1, 0.0, false},    // no length: nothing to follow
           Case{2.0, 0.0, 0.0, 0.1, 0.0, false},    // no default length
           Case{2.0, 0.0, 0.0, 0.0, 0.0, false},    // no default size at all
           Case{2.0, 0.0, 1.0, 0.0, 0.0, true},     // no default width: 0 follows
           Case{-1.5, 0.0, 0.75, 0.25, -0.5, true}  // a length measured the other way
       }) {
    SCOPED_TRACE(testing::Message() << c.length << " " << c.width << " " << c.defaultLength << " " << c.defaultWidth);
    const CSymbol symbol = MakeSymbol(c.defaultLength, c.defaultWidth);
    const double width = SymbolWidthFor(c.length, c.width, symbol);
    EXPECT_TRUE(std::isfinite(width));
    EXPECT_NEAR(width, c.expected, 1e-12);
    EXPECT_EQ(SymbolWidthFollows(c.length, width, symbol), c.follows);
  }
  // A width compared with no length at all never follows (and divides by nothing).
  EXPECT_FALSE(SymbolWidthFollows(0.0, 0.0, MakeSymbol(1.0, 0.1)));
}

TEST(SymbolWallSteps, StepsGoRoundTheClosedRegion) {
  // A rectangle: five vertices, the last repeating the first; walls 1 to 4.
  struct Case {
    int direction, start, end, newStart, newEnd;
  };
  for (const Case& c : {
           Case{1, -1, 3, 0, 1},                        // nothing selected: the first wall
           Case{-1, -1, 3, 0, 1}, Case{1, 1, 2, 2, 3},  // the next wall
           Case{1, 3, 4, 0, 1},                         // the last wall goes to the first
           Case{1, 4, 4, 1, 1},                         // the vertex alone at the end goes to the first's
           Case{-1, 2, 3, 1, 2},                        // the wall before
           Case{-1, 0, 1, 3, 4},                        // the first wall goes to the last
           Case{-1, 1, 1, 4, 4},                        // the first vertex alone goes to the last one
       }) {
    SCOPED_TRACE(testing::Message() << c.direction << " from " << c.start << "," << c.end);
    int start = c.start;
    int end = c.end;
    StepSymbolWall(c.direction, 5, start, end);
    EXPECT_EQ(start, c.newStart);
    EXPECT_EQ(end, c.newEnd);
  }
}

TEST(SymbolFieldLetters, KeypadLettersAskForReadings) {
  struct Case {
    int field;
    const char* text;
    SymbolFieldAction action;
  };
  for (const Case& c :
       {Case{kPlacement, "1.2o", SymbolFieldAction::bufferedReading},
        Case{kTop, "O", SymbolFieldAction::bufferedReading}, Case{kLength, "d", SymbolFieldAction::measure},
        Case{kBase, "D", SymbolFieldAction::measure}, Case{kOffset, "m", SymbolFieldAction::stationM},
        Case{kWidth, "M", SymbolFieldAction::stationM}, Case{kWidth, "i", SymbolFieldAction::none},
        Case{kPlacement, "I", SymbolFieldAction::stationI}, Case{kBase, "m", SymbolFieldAction::none},
        Case{kTop, "i", SymbolFieldAction::none}, Case{kLength, "2.500", SymbolFieldAction::none}}) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.field));
    EXPECT_EQ(SymbolFieldActionOf(c.field, c.text), c.action);
  }
}

TEST(SymbolPaneWheel, EachNotchScalesTheViewByFortyPercent) {
  struct Case {
    std::vector<int> deltas;
    double scale;
    int pending;
  };
  for (const Case& c : {Case{{120}, 14.0, 0}, Case{{-120}, 6.0, 0}, Case{{240}, 19.6, 0},
                        Case{{40, 40}, 10.0, 80},  // a touchpad: not a notch yet
                        Case{{40, 40, 50}, 14.0, 10}, Case{{-60, -60}, 6.0, 0}, Case{{120, -120}, 8.4, 0}}) {
    int pending = 0;
    double scale = 10.0;
    for (int delta : c.deltas) scale = SymbolPaneWheelScale(scale, delta, pending);
    EXPECT_NEAR(scale, c.scale, 1e-9);
    EXPECT_EQ(pending, c.pending);
  }
}

// Two rectangles, each with a door placed long before the pane opened; the pane works on the
// first one's wall 1 (from (0, 0) to (0, 3)).
class SymbolPlacementForm : public ::testing::Test {
 protected:
  void SetUp() override {
    auto door = std::make_unique<CSymbol>();
    door->m_strName = "DOOR";
    door->m_dNativeLength = 1.0;
    door->m_dNativeWidth = 0.1;
    door->m_strFieldCode = "111111";
    doc.m_symbols.Add(std::move(door));
    auto window = std::make_unique<CSymbol>();
    window->m_strName = "WINDOW";
    window->m_dNativeLength = 1.2;
    window->m_dNativeWidth = 0.2;
    window->m_strFieldCode = "100101";  // Base, Placement and Width only
    doc.m_symbols.Add(std::move(window));
    own->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("OLD", 1, 2, 0.5, 1.0, 0.1, 0.0, 0.0, 2.0));
    other->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("OLD", 0, 1, 0.5, 1.0, 0.1, 0.0, 0.0, 2.0));
    other->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("OLD", 1, 2, 0.5, 1.0, 0.1, 0.0, 0.0, 2.0));
    host.currentRegion = own;
    SelectWall(*own, 0, 1);
    form.PrepareOpening("");
  }
  static void SelectWall(CRegion& region, int start, int end) {
    region.m_nSelectedItem = start;
    region.m_nSecondIndex = end;
    region.m_nState = kRegionStateWallSpan;
  }
  static int Count(const CRegion& region, const std::string& name) {
    int n = 0;
    for (const CPlacedSymbol* symbol : region.m_placedSymbols) n += symbol->m_strName == name ? 1 : 0;
    return n;
  }
  void Type(int id, const std::string& text) {
    form.SetControlText(id, text);
    form.OnFieldEdited(id);
  }

  CKOVDoc doc;
  FakeViewHost host{&doc};
  ScriptedPrompts prompts;
  CRegion* own = AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  CRegion* other = AddRectangularRoom(doc, 10, 0, 14, 3, Turn::clockwise);
  NewSymbolForm form{&host};
};

TEST_F(SymbolPlacementForm, ThePreviewFollowsEveryField) {
  form.OnApplySymbol();
  ASSERT_EQ(own->m_placedSymbols.GetSize(), 2);
  CPlacedSymbol* preview = own->m_placedSymbols.GetLast();
  EXPECT_EQ(form.placedSymbol, preview);
  EXPECT_EQ(preview->m_strName, "DOOR");
  EXPECT_EQ(preview->m_strFloorLevel, "ROOM");
  Type(kPlacement, "1.25");
  Type(kLength, "2");
  Type(kWidth, "0");
  ASSERT_EQ(own->m_placedSymbols.GetSize(), 2);
  const CPlacedSymbol& moved = *own->m_placedSymbols.GetLast();
  EXPECT_EQ(moved.m_dPlacement, 1.25);
  EXPECT_EQ(moved.m_dLength, 2.0);
  EXPECT_NEAR(moved.m_dWidth, 0.2, 1e-12);  // 2 / 1 x 0.1
  EXPECT_EQ(moved.m_nReferenceVertex, 0);
  EXPECT_EQ(moved.m_nWall, 1);
  EXPECT_EQ(doc.m_symbols.GetAt(0)->m_dLastValues[0], 2.0);

  // ">" moves it to the next wall; "<" twice to the last wall of the room.
  form.OnStepWall(1);
  EXPECT_EQ(own->m_placedSymbols.GetLast()->m_nWall, 2);
  form.OnStepWall(-1);
  form.OnStepWall(-1);
  EXPECT_EQ(own->m_placedSymbols.GetLast()->m_nWall, 4);
  EXPECT_EQ(own->m_placedSymbols.GetSize(), 2);

  // The vertex alone, and back to the wall.
  form.OnWallOrVertex();
  EXPECT_EQ(own->m_placedSymbols.GetLast()->m_nReferenceVertex, 4);
  form.OnWallOrVertex();
  EXPECT_EQ(own->m_placedSymbols.GetLast()->m_nReferenceVertex, 3);
}

TEST_F(SymbolPlacementForm, AFieldCodeDisablesAndResetsTheUnusedFields) {
  form.SetControlText(kSymbolBox, "WINDOW");
  form.ApplySymbolName();
  for (int id : {kLength, kOffset, kTop}) {
    EXPECT_FALSE(form.IsControlEnabled(id)) << id;
    EXPECT_EQ(form.ControlText(id), "0.0") << id;
  }
  for (int id : {kPlacement, kBase, kWidth}) EXPECT_TRUE(form.IsControlEnabled(id)) << id;
  // L is 0: the preview takes the default length.
  EXPECT_EQ(own->m_placedSymbols.GetLast()->m_strName, "WINDOW");
  EXPECT_EQ(own->m_placedSymbols.GetLast()->m_dLength, 1.2);

  // A name that is not in the library: the first symbol, with a word.
  prompts.Expect("Symbol not found. Selecting first in list");
  form.ChooseSymbol("SOFA");
  EXPECT_EQ(form.symbolName, "DOOR");
  EXPECT_EQ(form.ControlText(kSymbolBox), "DOOR");
  EXPECT_EQ(form.librarySymbol, doc.m_symbols.GetAt(0));
}

TEST_F(SymbolPlacementForm, AddCommitsOnceAndUndoTakesBackOnlyThePanesOwn) {
  form.OnApplySymbol();
  Type(kPlacement, "1");
  form.OnAdd();
  // The committed door and a fresh preview on it; Add again changes nothing.
  EXPECT_EQ(Count(*own, "DOOR"), 2);
  form.OnAdd();
  EXPECT_EQ(Count(*own, "DOOR"), 2);
  EXPECT_EQ(form.focusedField, kPlacement);
  Type(kPlacement, "2.5");
  form.OnAdd();
  EXPECT_EQ(Count(*own, "DOOR"), 3);

  // The view moves on to the other room: Undo there takes back the pane's own doors in the first
  // room, never the symbols the other room held before.
  host.currentRegion = other;
  SelectWall(*other, 0, 1);
  for (int expected : {2, 1, 0}) {
    form.UndoLastSymbol();
    EXPECT_EQ(Count(*own, "DOOR"), expected);
    EXPECT_EQ(other->m_placedSymbols.GetSize(), 2);
  }
  prompts.Expect("No symbol to undo");
  form.UndoLastSymbol();
  EXPECT_EQ(Count(*own, "OLD"), 1);
  EXPECT_EQ(Count(*other, "OLD"), 2);
}

TEST_F(SymbolPlacementForm, CancelInAnotherRegionTakesOnlyThePreview) {
  form.OnApplySymbol();
  form.OnAdd();
  host.currentRegion = other;
  form.OnCancel();
  EXPECT_EQ(Count(*own, "DOOR"), 1);  // the committed one stays
  EXPECT_EQ(Count(*other, "OLD"), 2);
  EXPECT_EQ(form.OwnPlacements().size(), 0u);
}

TEST_F(SymbolPlacementForm, AStepBackLeavesEarlierPlacementsAlone) {
  form.OnApplySymbol();
  form.OnAdd();
  form.OnStepWall(-1);
  EXPECT_EQ(form.OwnPlacements().size(), 1u);  // the new preview only
  form.UndoLastSymbol();
  prompts.Expect("No symbol to undo");
  form.UndoLastSymbol();
  EXPECT_EQ(Count(*own, "DOOR"), 1);
}

TEST_F(SymbolPlacementForm, ThePaneForgetsItsPlacementsWhenTheirRegionGoes) {
  form.OnApplySymbol();
  form.OnAdd();
  ASSERT_EQ(form.OwnPlacements().size(), 2u);
  form.OnDrawingChange(DrawingChange::RegionsDeleted([this](const CRegion* r) { return r == other; }));
  EXPECT_EQ(form.OwnPlacements().size(), 2u);
  form.OnDrawingChange(DrawingChange::RegionsDeleted([this](const CRegion* r) { return r == own; }));
  EXPECT_TRUE(form.OwnPlacements().empty());
  EXPECT_EQ(form.placedSymbol, nullptr);
  EXPECT_EQ(form.placedCount, 0);
}

TEST_F(SymbolPlacementForm, APickedSymbolIsEditedInPlaceAndDeleted) {
  form.editFlag = 1;
  form.PrepareOpening("");
  form.EnableFields(0);
  CPlacedSymbol* picked = own->m_placedSymbols.GetAt(0);
  picked->m_strName = "DOOR";
  picked->m_dWidth = 0.1;  // follows the proportion of a 1 m door
  form.placedSymbol = picked;
  form.followFlag = 1;
  form.BeginEditSymbol();
  SelectWall(*own, 1, 2);  // the view selects the picked symbol's wall
  EXPECT_EQ(form.ControlText(kWidth), "0.000");
  EXPECT_EQ(form.ControlText(kPlacement), "0.500   ");
  EXPECT_FALSE(form.IsControlEnabled(kPlacement));

  // "Edit" enables the fields; an edit re-places the symbol; "Apply" ends the edit.
  form.EnableControl(kAdd, true);
  form.OnAdd();
  EXPECT_TRUE(form.IsControlEnabled(kPlacement));
  EXPECT_EQ(form.ControlText(kAdd), "Apply");
  Type(kPlacement, "1.5");
  ASSERT_EQ(own->m_placedSymbols.GetSize(), 1);
  EXPECT_EQ(own->m_placedSymbols.GetLast()->m_dPlacement, 1.5);
  EXPECT_EQ(own->m_placedSymbols.GetLast()->m_nWall, 2);
  form.OnAdd();
  EXPECT_EQ(form.ControlText(kAdd), "Edit");
  EXPECT_FALSE(form.IsControlEnabled(kPlacement));
  EXPECT_EQ(own->m_placedSymbols.GetSize(), 1);
  EXPECT_EQ(own->m_placedSymbols.GetLast()->m_bHighlight, 0);

  // The next pick, then Delete.
  form.placedSymbol = own->m_placedSymbols.GetLast();
  form.BeginEditSymbol();
  form.OnDelete();
  EXPECT_TRUE(own->m_placedSymbols.IsEmpty());
  EXPECT_EQ(other->m_placedSymbols.GetSize(), 2);
  EXPECT_EQ(own->m_nSelectedItem, -1);
  prompts.Expect("No symbol to undo");
  form.OnDelete();
}

}  // namespace
