// The symbol picker and the quick-symbol palette as the surveyor has them: thumbnails checked by
// their pixels, choices by pointing, keys and Accept, the palette's toggle and its clicks that
// start symbol placement.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "AppUnderTest.h"
#include "PlanBuilder.h"
#include "SymbolShapes.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "library/dialogs/QuickSymbolDlg.h"
#include "library/dialogs/SymbolPickerDlg.h"
#include "model/Category.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/gui/Settings.h"
#include "view/CommandIds.h"
#include "view/KOVView.h"
#include "view/ModeTables.h"

namespace {

// Handling one event can post others, so the queue is worked off three times. Deletions asked for
// with deleteLater are sent explicitly because processEvents alone may leave them waiting.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A symbol of the given default size with a line along its length at half its depth (a symbol's
// drawing lies on the negative side of its wall line; half a unit long for a symbol read without
// its defaults).
std::unique_ptr<CSymbol> LineSymbol(const std::string& name, const std::string& layer, double length = 1.0,
                                    double width = 0.4) {
  auto symbol = std::make_unique<CSymbol>();
  symbol->m_strName = name;
  symbol->m_strLayerName = layer;
  symbol->m_dNativeLength = length;
  symbol->m_dNativeWidth = width;
  AddLine(*symbol, 0.0, -width / 2, length > 0.0 ? length : 0.5, -width / 2);
  return symbol;
}

// How many pixels of the colour lie inside the rectangle.
int CountColour(const QImage& image, const QRect& rect, QColor colour) {
  int count = 0;
  // Clipping keeps a cell that hangs over the image's edge from reading pixels outside it, and a
  // rectangle wholly outside counts 0. QRect's bottom and right are the last pixels inside, hence
  // the <= in the loops. The match is exact, so blended shades do not count.
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++count;
  return count;
}

QRect RectOf(const PaletteCell& cell) {
  return QRect(cell.x, cell.y, cell.size, cell.size);
}

// --- The picker ---------------------------------------------------------------------------------

class SymbolPicker : public ::testing::Test {
 protected:
  SymbolPicker() {
    // The order matters: the tests address cells by index, so 0 is DOOR, 1 DOOR2, 2 DOUBLE and 3
    // SLIDING. CASEMENT is on a layer of its own, to show that the palette holds one layer at a
    // time.
    for (const char* name : {"DOOR", "DOOR2", "DOUBLE", "SLIDING"}) symbols.Add(LineSymbol(name, "DOORS"));
    symbols.Add(LineSymbol("CASEMENT", "WINDOWS"));
  }
  // Runs the picker; `drive` works its window while it is shown.
  bool Run(std::string& name, std::function<void(CAddSymbolDlg&)> drive) {
    // The timer is set before the call that blocks; it fires inside the picker's own event loop,
    // when the window is the active modal one. The captured references stay valid because this
    // frame waits for the picker to return.
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<CAddSymbolDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      drive(*dialog);
      // A drive that leaves the window open would otherwise keep the modal loop, and with it the
      // test, running for ever.
      if (dialog->isVisible()) dialog->reject();
    });
    return RunSymbolPicker(nullptr, symbols, name);
  }
  static void Click(CAddSymbolDlg& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
  }
  static void ClickCell(CAddSymbolDlg& dialog, int index) {
    // The cell is worked out from the area's present width, as the layout depends on it. The click
    // lands two pixels below the cell's top edge, away from the line drawn across its middle, so
    // the whole cell has to answer and not just the drawing.
    const PaletteCell cell = dialog.Form().CellOf(index, dialog.ThumbnailArea()->width());
    QTest::mouseClick(dialog.ThumbnailArea(), Qt::LeftButton, {}, QPoint(cell.x + cell.size / 2, cell.y + 2));
  }
  CSymbolArray symbols;
  ScriptedPrompts prompts;
};

TEST_F(SymbolPicker, ThumbnailsShowEachSymbolInItsCellTheHighlightedOneInverted) {
  CAddSymbolDlg dialog(symbols, "");
  dialog.resize(420, 360);
  dialog.show();
  // The area has its final width only after the layout has run, and the cells below are computed
  // from that width.
  Settle();
  const QImage image = dialog.PaintThumbnails();
  const int width = dialog.ThumbnailArea()->width();
  // The first symbol is highlighted: white cell, black drawing; the others black, drawn in white.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QRect cell = RectOf(dialog.Form().CellOf(i, width));
    const QColor fill = i == 0 ? Qt::white : Qt::black;
    const QColor pen = i == 0 ? Qt::black : Qt::white;
    // More than half the cell in the fill colour tells an inverted cell from a plain one, since
    // the drawing covers just a thin strip.
    EXPECT_GT(CountColour(image, cell, fill), cell.width() * cell.height() / 2);
    // The line along the symbol's length, centred: most of the middle row, none of the top row.
    const QRect middle(cell.left(), cell.center().y() - 1, cell.width(), 3);
    EXPECT_GT(CountColour(image, middle, pen), cell.width() / 2);
    EXPECT_EQ(CountColour(image, QRect(cell.left(), cell.top() + 1, cell.width(), 1), pen), 0);
  }
  // The window's only layer shown: the fifth symbol (another layer) has no cell.
  EXPECT_EQ(dialog.Form().LastVisible(), 3);
}

TEST_F(SymbolPicker, ASymbolWithoutDefaultSizeAndANarrowWindowStillDraw) {
  CSymbolArray odd;
  odd.Add(LineSymbol("NOSIZE", "OLD", 0.0, 0.0));
  odd.Add(LineSymbol("TINY", "OLD", 0.0, 0.0));
  CAddSymbolDlg dialog(odd, "");
  dialog.show();
  Settle();
  for (int width : {400, 30}) {
    SCOPED_TRACE(width);
    // At 30 pixels the cell may not shrink below the minimum size. The width is read back from the
    // area for CellOf, so that the cell matches the image just painted.
    dialog.ThumbnailArea()->setFixedWidth(width);
    Settle();
    const QImage image = dialog.PaintThumbnails();
    const PaletteCell cell = dialog.Form().CellOf(1, dialog.ThumbnailArea()->width());
    EXPECT_GE(cell.size, SymbolPickerForm::kMinCellSize);
    // Cell 1 is not highlighted, so black is its ground; finding some shows that the cell was
    // painted at all.
    EXPECT_GT(CountColour(image, RectOf(cell), Qt::black), 0);
    EXPECT_EQ(dialog.Form().ScrollMax(), 0);
  }
}

TEST_F(SymbolPicker, PointingKeysAndAcceptChooseASymbol) {
  std::string name = "sli";  // handed in: the sliding door's layer opens with it highlighted
  EXPECT_TRUE(Run(name, [&](CAddSymbolDlg& dialog) {
    EXPECT_EQ(dialog.Form().Highlight(), 3);
    ClickCell(dialog, 1);
    EXPECT_EQ(dialog.NameEdit()->text(), "DOOR2");
    // The key moves on from the clicked cell, 1 to 2, and the name field follows the highlight.
    QTest::keyClick(dialog.ThumbnailArea(), Qt::Key_Right);
    EXPECT_EQ(dialog.NameEdit()->text(), "DOUBLE");
    Click(dialog, "accept");
  }));
  EXPECT_EQ(name, "DOUBLE");
}

TEST_F(SymbolPicker, AnUnknownNameAsksForTheClosestMatchAndNoKeepsTheDialogAsItWas) {
  std::string name = "DOOR";
  const std::string question = "The symbol 'DOORX' does not exist.\n\nAccept the closest match of 'DOOR2'?";
  // The answers are used in order: the first Accept is told no and the second yes, for the same
  // question both times.
  prompts.Expect(question, PromptResult::no).Expect(question, PromptResult::yes);
  EXPECT_TRUE(Run(name, [&](CAddSymbolDlg& dialog) {
    ClickCell(dialog, 1);
    dialog.NameEdit()->setText("DOORX");
    // Qt does not emit textEdited for setText, so the signal is sent by hand to make the form take
    // the text as typed.
    emit dialog.NameEdit()->textEdited("doorx");
    Click(dialog, "accept");
    EXPECT_TRUE(dialog.isVisible());
    // After the no, the highlight is still on DOOR2 and the palette still has its four symbols, so
    // the second Accept starts from the same state.
    EXPECT_EQ(dialog.Form().Highlight(), 1);
    EXPECT_EQ(dialog.Form().Palette().size(), 4U);
    Click(dialog, "accept");
  }));
  EXPECT_EQ(name, "DOOR2");
}

TEST_F(SymbolPicker, AcceptWithAnEmptyPaletteIsRefusedAndCloseChoosesNothing) {
  symbols.DeleteAllElements();
  // The wording of the refusal is left open here; the count at the end checks that it was shown
  // exactly once, and that closing added no message.
  prompts.ExpectAny();
  std::string name = "DOOR";
  EXPECT_FALSE(Run(name, [&](CAddSymbolDlg& dialog) {
    Click(dialog, "accept");
    EXPECT_TRUE(dialog.isVisible());
    Click(dialog, "close");
  }));
  EXPECT_EQ(name, "DOOR");
  ASSERT_EQ(prompts.shown.size(), 1U);
}

// --- The quick-symbol palette ---------------------------------------------------------------------

class QuickSymbols : public ::testing::Test, public AppUnderTest {
 protected:
  void StartWith(int storedColumns) {
    // Both settings have to be stored before Start, which reads the column count. With the startup
    // flag at 0 the palette begins closed, so the first Toggle opens it.
    Settings::Instance().WriteInt("Operational Settings", "QuickSymbolCols", storedColumns);
    Settings::Instance().WriteInt("Operational Settings", "QuickSymbolAtStartup", 0);
    ASSERT_TRUE(Start());
    frame = app->MainFrame();
    view = frame->View();
    frame->showNormal();
    frame->setGeometry(0, 0, 1400, 900);
    CKOVDoc& doc = *app->Document();
    doc.m_layers.Add(std::make_unique<CCategory>(901, "QS RED", 1));
    // PLAIN is not a quick symbol and takes no cell, so the palette's indices differ from the
    // library's: 0 is QDOOR, 1 QWIN and 2 QZERO, the one added below without a default size.
    for (auto [name, quick] : {std::pair{"QDOOR", 1}, {"PLAIN", 0}, {"QWIN", 1}}) {
      CSymbol* symbol = doc.m_symbols.Add(LineSymbol(name, "QS RED"));
      symbol->m_nLayerId = 901;
      symbol->m_bQuick = quick;
    }
    CSymbol* zero = doc.m_symbols.Add(LineSymbol("QZERO", "QS RED", 0.0, 0.0));
    zero->m_nLayerId = 901;
    zero->m_bQuick = 1;
    Settle();
  }
  // The cast is to a reference, so a pane of another type throws std::bad_cast instead of giving a
  // null pointer.
  CQuickSymbolDlg& Pane() { return dynamic_cast<CQuickSymbolDlg&>(*view->m_panes.quickSymbol); }
  void Toggle() {
    view->Shell().ExecuteCommand(ID_VIEW_QUICKSYMBOLDIALOG);
    Settle();
  }
  // Needs the palette open, as the cell is computed from the width of its thumbnail area.
  void ClickCell(int index) {
    QWidget* area = Pane().ThumbnailArea();
    const PaletteCell cell = Pane().CellOf(index, area->width());
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(cell.x + cell.size / 2, cell.y + 2));
    Settle();
  }

  CSplitterFrame* frame = nullptr;
  CKOVView* view = nullptr;
};

TEST_F(QuickSymbols, TheQuickSymbolCommandShowsThePaletteAndHidesItAgain) {
  StartWith(1);
  Toggle();
  ASSERT_TRUE(Pane().HasWindow());
  EXPECT_TRUE(frame->Pane(kQuickSymbolPaneId)->isVisible());
  EXPECT_EQ(Pane().palette.size(), 3U);
  Toggle();
  EXPECT_FALSE(Pane().HasWindow());
  EXPECT_FALSE(frame->Pane(kQuickSymbolPaneId)->isVisible());
  // Hiding drops the window and empties the list as well, so the third Toggle has to build both
  // anew.
  EXPECT_TRUE(Pane().palette.empty());
  Toggle();
  EXPECT_TRUE(Pane().HasWindow());
}

TEST_F(QuickSymbols, ColumnCountsOutsideTheOptionsAreClampedAndThePaletteDrawsInItsLayersColour) {
  // Each pair is the stored count and the one used: 0 and -2 rise to 1, 9 falls to 4, and 2 is
  // kept. The program is started and stopped for every pair because the count is taken at startup.
  for (auto [stored, used] : {std::pair{0, 1}, {-2, 1}, {9, 4}, {2, 2}}) {
    SCOPED_TRACE(stored);
    StartWith(stored);
    EXPECT_EQ(app->m_QuickSymbolCols, used);
    Toggle();
    ASSERT_TRUE(Pane().HasWindow());
    EXPECT_EQ(Pane().columns, used);
    QWidget* area = Pane().ThumbnailArea();
    const QImage image = Pane().PaintThumbnails();
    const QColor red(255, 0, 0);  // the view's colour of layer colour 1, in either scheme
    for (int i = 0; i <= Pane().LastVisible(area->width(), area->height()); ++i) {
      const QRect cell = RectOf(Pane().CellOf(i, area->width()));
      EXPECT_GT(CountColour(image, cell, red), 0) << Pane().palette[static_cast<std::size_t>(i)]->m_strName;
    }
    // If no cell were visible, LastVisible would be negative and the loop above would check
    // nothing; this line makes that case fail.
    EXPECT_GE(Pane().LastVisible(area->width(), area->height()), 0);
    Stop();
  }
}

TEST_F(QuickSymbols, AClickStartsPlacementWithTheSymbolUnlessTheViewIsBusy) {
  StartWith(1);
  CRegion* room = AddRectangularRoom(*app->Document(), 0, 0, 6, 4, Turn::clockwise);
  // Placement is tried with a room in the document that is also the view's current one.
  view->m_regions.current = room;
  Toggle();
  ASSERT_TRUE(Pane().HasWindow());

  // Drawing a wall: the click changes nothing.
  view->SetMode(kModeAddingRoom);
  view->SetPrompt(2);
  ClickCell(1);
  EXPECT_FALSE(IsPaneOpen(view->m_panes.newSymbol));
  // Mode and prompt are both put back, so that the next click on the same cell differs from the
  // refused one just in the view's state.
  view->SetMode(kModeReady);
  view->SetPrompt(kStepNone);

  ClickCell(1);
  ASSERT_TRUE(IsPaneOpen(view->m_panes.newSymbol));
  EXPECT_EQ(view->Mode(), kModeAddSymbol);
  // Cell 1 gives QWIN although PLAIN stands between the two in the library.
  EXPECT_EQ(view->m_panes.newSymbol->symbolName, "QWIN");
  // While placing, another click changes the placement pane's symbol.
  ClickCell(0);
  // The pane stays open and the mode stays the same; the click replaces the symbol's name without
  // starting placement over.
  EXPECT_EQ(view->m_panes.newSymbol->symbolName, "QDOOR");
  EXPECT_EQ(view->Mode(), kModeAddSymbol);
}

}  // namespace
