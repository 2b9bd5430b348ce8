/*
 * Checks the arithmetic and selection rules of two symbol palettes by calling their forms directly
 * and passing the area's width, and sometimes height, as plain numbers. The picker form is handed
 * raw pointers to symbols the test owns, then opened with a name that may choose the layer and
 * highlight. The quick-symbol form instead reads a document through a fake host, so layers and
 * symbols go into the document first and LoadSymbols then builds the palette. Layout checks mostly
 * work in pairs: CellOf says where an index lies, and HitTest has to lead back from a point there
 * to the same index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "library/QuickSymbolForm.h"
#include "library/SymbolPickerForm.h"
#include "model/Category.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "tests/support/FakeViewHost.h"

namespace {

// Sets the layer by name only; the layer id is left as constructed, so a test that depends on the
// id assigns it itself.
std::unique_ptr<CSymbol> MakeSymbol(const std::string& name, const std::string& layer, double length = 1.0,
                                    double width = 0.2) {
  auto symbol = std::make_unique<CSymbol>();
  symbol->m_strName = name;
  symbol->m_strLayerName = layer;
  symbol->m_dNativeLength = length;
  symbol->m_dNativeWidth = width;
  return symbol;
}

// A picker over `count` symbols of one layer, named S0, S1 ...
class Picker {
 public:
  explicit Picker(int count, const std::string& handed = std::string()) {
    std::vector<CSymbol*> library;
    for (int i = 0; i < count; ++i) {
      owned.push_back(MakeSymbol("S" + std::to_string(i), "DOORS"));
      library.push_back(owned.back().get());
    }
    // The library has to be in place before Open, which looks the handed-in name up among its
    // symbols.
    form.SetLibrary(library);
    form.Open(handed);
  }
  // The form holds raw pointers to these symbols. Declared before the form, the vector is
  // destroyed after it, and its growth moves only the unique_ptrs, not the symbols they point to.
  std::vector<std::unique_ptr<CSymbol>> owned;
  SymbolPickerForm form;
};

TEST(SymbolPickerFormTest, ScrollRangeAndCellsStayNonNegativeForFewSymbolsAndNarrowAreas) {
  struct Case {
    int symbols;
    int scrollMax;
    int lastVisible;
  };
  // The scroll limits equal count / 3 - 1 in whole numbers, but not less than 0: 7 symbols give 1
  // and 9 give 2. Two rows of three show at once, so at scroll 0 the last visible index is 5 or
  // the last symbol, whichever is smaller; an empty palette gives -1.
  for (const Case& c : {Case{0, 0, -1}, Case{1, 0, 0}, Case{2, 0, 1}, Case{6, 1, 5}, Case{7, 1, 5}, Case{9, 2, 5}}) {
    SCOPED_TRACE(c.symbols);
    Picker picker(c.symbols);
    EXPECT_EQ(picker.form.ScrollMax(), c.scrollMax);
    EXPECT_EQ(picker.form.LastVisible(), c.lastVisible);
    picker.form.SetScroll(-5);
    EXPECT_EQ(picker.form.ScrollPosition(), 0);
    picker.form.SetScroll(50);
    EXPECT_EQ(picker.form.ScrollPosition(), c.scrollMax);
    // The layout takes 42 off the width before dividing by three, so 42 leaves nothing and 0 or 10
    // would go negative without the minimum size. The picker is still scrolled to its limit here,
    // so the round trip starts from the last reachable row.
    for (int width : {0, 10, 42, 300}) {
      EXPECT_GE(SymbolPickerForm::CellSize(width), SymbolPickerForm::kMinCellSize) << width;
      if (c.symbols > 0) {
        const PaletteCell cell = picker.form.CellOf(picker.form.FirstVisible(), width);
        EXPECT_EQ(picker.form.HitTest(cell.x + 1, cell.y + 1, width), picker.form.FirstVisible()) << width;
      }
    }
  }
  EXPECT_EQ(SymbolPickerForm::CellSize(300), 86);
}

TEST(SymbolPickerFormTest, CellsLieInRowsOfThreeFromTheScrolledRow) {
  Picker picker(7);
  // One step of scroll is one row, so index 3 takes the top left place that index 0 had.
  picker.form.SetScroll(1);
  EXPECT_EQ(picker.form.FirstVisible(), 3);
  EXPECT_EQ(picker.form.LastVisible(), 6);
  // (300 - 42) / 3 = 86: cells 96 apart across, 98 down.
  const PaletteCell fourth = picker.form.CellOf(3, 300);
  const PaletteCell seventh = picker.form.CellOf(6, 300);
  EXPECT_EQ(fourth.x, 10);
  EXPECT_EQ(fourth.y, 10);
  EXPECT_EQ(picker.form.CellOf(4, 300).x, 106);
  EXPECT_EQ(seventh.x, 10);
  EXPECT_EQ(seventh.y, 108);
  EXPECT_EQ(picker.form.HitTest(seventh.x + 40, seventh.y + 40, 300), 6);
  EXPECT_EQ(picker.form.HitTest(200, 200, 300), -1);  // beside the seventh: no symbol there
}

TEST(SymbolPickerFormTest, AcceptClosesOnANameOfThePaletteAsksForAnyOtherAndRefusesAnEmptyPalette) {
  struct Case {
    int symbols;
    const char* typed;
    SymbolPickerForm::AcceptStep step;
    // A nullptr means the wording is left open and only a non-empty message is required.
    const char* message;
  };
  const Case cases[] = {
      {3, "S1", SymbolPickerForm::AcceptStep::close, ""},
      {3, "S9", SymbolPickerForm::AcceptStep::askClosest,
       "The symbol 'S9' does not exist.\n\nAccept the closest match of 'S0'?"},
      {3, "", SymbolPickerForm::AcceptStep::askClosest, "No symbol entered.  Accept the symbol 'S0'?"},
      {0, "", SymbolPickerForm::AcceptStep::refuse, nullptr},
      {0, "S1", SymbolPickerForm::AcceptStep::refuse, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.symbols) + " '" + c.typed + "'");
    Picker picker(c.symbols);
    picker.form.TypeName(c.typed);
    std::string message;
    EXPECT_EQ(picker.form.Accept(message), c.step);
    if (c.message != nullptr) {
      EXPECT_EQ(message, c.message);
    } else {
      EXPECT_FALSE(message.empty());  // refused with a word
    }
  }
  // The typed name is replaced by the one the question offers, so "s9" becomes "S0".
  Picker picker(3);
  picker.form.TypeName("s9");
  picker.form.AcceptClosest();
  EXPECT_EQ(picker.form.name, "S0");
}

TEST(SymbolPickerFormTest, HighlightFollowsKeysNamesAndTheHandedInName) {
  // Eight symbols fill rows 0 to 2. Two steps of 3 go from index 0 to 6 in row 2, and with two
  // rows showing a scroll of 1 is enough to reveal it.
  Picker picker(8);
  EXPECT_TRUE(picker.form.MoveHighlight(3));
  EXPECT_TRUE(picker.form.MoveHighlight(3));
  EXPECT_EQ(picker.form.Highlight(), 6);
  EXPECT_EQ(picker.form.ScrollPosition(), 1);  // the third row came into view
  EXPECT_TRUE(picker.form.MoveHighlight(3));   // fewer than a row follows: to the last
  EXPECT_EQ(picker.form.Highlight(), 7);
  EXPECT_FALSE(picker.form.MoveHighlight(3));
  EXPECT_FALSE(picker.form.MoveHighlight(1));
  EXPECT_EQ(picker.form.name, "S7");
  // Names match regardless of case, and the palette scrolls back up when the match lies above the
  // visible rows.
  EXPECT_TRUE(picker.form.TypeName("s2"));
  EXPECT_EQ(picker.form.Highlight(), 2);
  EXPECT_EQ(picker.form.ScrollPosition(), 0);

  // Every symbol whose name begins with the handed-in one is highlighted in turn: the last stays.
  Picker handed(12, "s1");
  // "s1" matches S1, S10 and S11. Index 11 is in row 3, so the scroll stops at 2 with rows 2 and 3
  // in view, although the limit for 12 symbols is 3.
  EXPECT_EQ(handed.form.Highlight(), 11);
  EXPECT_EQ(handed.form.name, "S11");
  EXPECT_EQ(handed.form.ScrollPosition(), 2);
}

TEST(SymbolPickerFormTest, LayersComeFromTheSymbolsAndTheHandedInNameChoosesOne) {
  std::vector<std::unique_ptr<CSymbol>> owned;
  owned.push_back(MakeSymbol("DOOR", "DOORS"));
  owned.push_back(MakeSymbol("WINDOW", "WINDOWS"));
  owned.push_back(MakeSymbol("DOOR2", "DOORS"));
  SymbolPickerForm form;
  form.SetLibrary({owned[0].get(), owned[1].get(), owned[2].get()});
  EXPECT_EQ(form.Layers(), (std::vector<std::string>{"DOORS", "WINDOWS"}));
  // "win" is the beginning of WINDOW in another case, which is enough to choose that symbol's
  // layer.
  form.Open("win");
  EXPECT_EQ(form.LayerName(), "WINDOWS");
  EXPECT_EQ(form.LayerLabel(), "Category: 'WINDOWS'");
  // Changing the layer also replaces the name, here with the first symbol of the new palette.
  form.ChooseLayer("DOORS");
  ASSERT_EQ(form.Palette().size(), 2U);
  EXPECT_EQ(form.name, "DOOR");
}

TEST(PaletteThumbnailTest, ScaleSpansTheCellAndSurvivesASymbolWithoutDefaults) {
  struct Case {
    double length, width;
    int cell;
    double scale;
  };
  // The scale is (cell - 4) divided by the diagonal of the default size: 3 by 4 has diagonal 5, so
  // 50 / 5 = 10. Without a usable size the diagonal counts as 1, giving 50 for the same cell. A
  // cell of 2 would give -2, but the scale has to stay positive.
  for (const Case& c :
       {Case{3, 4, 54, 10.0}, Case{0, 0, 54, 50.0}, Case{0, 2, 24, 10.0}, Case{NAN, 1, 14, 10.0}, Case{0, 0, 2, 2.0}}) {
    SCOPED_TRACE(std::to_string(c.length) + " x " + std::to_string(c.width));
    auto symbol = MakeSymbol("S", "L", c.length, c.width);
    const double scale = PaletteThumbnailScale(*symbol, c.cell);
    EXPECT_DOUBLE_EQ(scale, c.scale);
    int x = 0, y = 0;
    PaletteThumbnailOrigin(*symbol, PaletteCell{10, 10, c.cell}, scale, x, y);
    // These are loose limits: the origin may lie up to one cell size left of the cell, or one
    // below its bottom edge.
    EXPECT_GE(x, 10 - c.cell);
    EXPECT_LE(y, 10 + 2 * c.cell);
  }
}

// --- The quick-symbol palette -----------------------------------------------------------------

class QuickSymbolFormTest : public ::testing::Test {
 protected:
  // WINDOWS is added before DOORS, so document order differs from alphabetical order and the
  // grouping test can tell them apart.
  QuickSymbolFormTest() {
    doc.m_layers.Add(std::make_unique<CCategory>(1, "WINDOWS", 2));
    doc.m_layers.Add(std::make_unique<CCategory>(2, "DOORS", 3));
  }
  // The document owns the symbol; the returned pointer lets a test go on changing it.
  CSymbol* Add(const std::string& name, const std::string& layer, int quick, double length = 1.0, double width = 0.2) {
    auto symbol = MakeSymbol(name, layer, length, width);
    symbol->m_bQuick = quick;
    return doc.m_symbols.Add(std::move(symbol));
  }
  // The host takes the document's address and the form takes the host's, so these three members
  // have to stay in this order.
  CKOVDoc doc;
  FakeViewHost host{&doc};
  QuickSymbolForm form{&host};
};

TEST_F(QuickSymbolFormTest, ColumnCountsOutsideTheOptionsRangeAreClamped) {
  for (auto [stored, used] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {4, 4}, {5, 4}, {99, 4}}) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(QuickSymbolForm::ClampColumns(stored), used);
    // A count set past the clamp still lays out without dividing by it.
    form.columns = stored;
    EXPECT_GE(form.CellSize(100), QuickSymbolForm::kMinCellSize);
    form.SetColumns(stored);
    EXPECT_EQ(form.columns, used);
  }
}

TEST_F(QuickSymbolFormTest, PaletteHoldsTheQuickSymbolsGroupedByTheDocumentsLayers) {
  Add("DOOR", "DOORS", 1);
  Add("PLAIN", "WINDOWS", 0);
  Add("WIN", "WINDOWS", 1);
  Add("DOOR2", "DOORS", 1);
  Add("LOST", "NO SUCH LAYER", 1);
  form.LoadSymbols();
  std::vector<std::string> names;
  for (const CSymbol* symbol : form.palette) names.push_back(symbol->m_strName);
  // Layers come in document order and symbols within a layer in the order added. PLAIN is left out
  // because its quick flag is 0, LOST because no layer of the document has its name.
  EXPECT_EQ(names, (std::vector<std::string>{"WIN", "DOOR", "DOOR2"}));
  EXPECT_EQ(form.buttonCount, 3);
  form.DeleteButtons();
  EXPECT_TRUE(form.palette.empty());
  EXPECT_EQ(form.HitTest(5, 5, 100, 400), -1);
}

TEST_F(QuickSymbolFormTest, CellsFollowTheColumnCountAndPicksFindTheVisibleCell) {
  for (int i = 0; i < 5; ++i) Add("Q" + std::to_string(i), "DOORS", 1);
  form.SetColumns(2);
  form.LoadSymbols();
  // (100 - 15) / 2 + 10 = 52, two to a row, 57 apart across and 64 down.
  EXPECT_EQ(form.CellSize(100), 52);
  EXPECT_EQ(form.CellOf(1, 100).x, 58);
  EXPECT_EQ(form.CellOf(2, 100).y, 65);
  // 140 / 64 gives two whole rows, so four of the five symbols show and the last visible index is
  // 3. The point (60, 70) is past x 58 and y 65, hence row 1, column 1: 1 x 2 + 1 = 3.
  EXPECT_EQ(form.RowsThatFit(100, 140), 2);
  EXPECT_EQ(form.LastVisible(100, 140), 3);
  EXPECT_EQ(form.HitTest(60, 70, 100, 140), 3);
  EXPECT_EQ(form.HitTest(60, 140, 100, 140), -1);  // the third row is not shown
  EXPECT_EQ(form.SymbolAt(2, 2, 100, 140), form.palette[0]);
  struct Sizes {
    int columns, width, cell;
  };
  // Four columns cannot fit in a width of 10, yet the cell size stays positive at 8.
  for (const Sizes& s : {Sizes{1, 100, 100}, Sizes{3, 100, 33}, Sizes{4, 100, 26}, Sizes{4, 10, 8}}) {
    form.SetColumns(s.columns);
    EXPECT_EQ(form.CellSize(s.width), s.cell) << s.columns << " columns, " << s.width;
  }
}

TEST_F(QuickSymbolFormTest, ScrollingStaysWithinThePalette) {
  form.SetColumns(3);
  Add("ONE", "DOORS", 1);
  form.LoadSymbols();
  // One step down and two up would end at -1 if the position were not held at 0.
  form.LineDown();
  form.LineUp();
  form.LineUp();
  EXPECT_EQ(form.scrollPosition, 0);
  for (int i = 0; i < 9; ++i) Add("Q" + std::to_string(i), "DOORS", 1);
  // Loading again brings the nine new symbols into the palette, so the scroll limit is worked out
  // from ten.
  form.LoadSymbols();
  for (int i = 0; i < 5; ++i) form.LineDown();
  EXPECT_EQ(form.scrollPosition, 1);  // 10 symbols in 3 columns: kept below 10 / 3 - 1
}

TEST_F(QuickSymbolFormTest, ThumbnailsTakeTheirLayersColour) {
  CSymbol* window = Add("WIN", "WINDOWS", 1);
  window->m_nLayerId = 1;
  CSymbol* door = Add("DOOR", "DOORS", 1);
  door->m_nLayerId = 2;
  doc.m_layers.Add(std::make_unique<CCategory>(3, "GREY", 7));
  CSymbol* grey = Add("GREY", "GREY", 1);
  grey->m_nLayerId = 3;
  // The pen comes from the layer found by the symbol's layer id and depends on that layer's third
  // constructor value. The mapping is not a plain offset: 2 gives 1 and 3 gives 2, but 7 gives 11.
  EXPECT_EQ(form.ThumbnailPen(*window), 1);
  EXPECT_EQ(form.ThumbnailPen(*door), 2);
  EXPECT_EQ(form.ThumbnailPen(*grey), 11);
}

}  // namespace
