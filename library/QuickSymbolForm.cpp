/*
 * Gathers the document's quick symbols into a palette and works out where each thumbnail lies.
 * LoadSymbols fills the palette; rows, visible range, cell positions and hit tests then all build
 * on CellSize and the scroll row, so they agree with one another. The palette holds plain pointers
 * to the document's symbols and must be reloaded or emptied before those are deleted.
 */
#include "library/QuickSymbolForm.h"

#include <algorithm>

#include "model/ColourScheme.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"

int QuickSymbolForm::ClampColumns(int count) {
  return std::clamp(count, kMinColumns, kMaxColumns);
}

void QuickSymbolForm::LoadSymbols() {
  palette.clear();
  scrollPosition = 0;
  columns = ClampColumns(columns);
  CKOVDoc* doc = Document();
  if (doc != nullptr)
    for (CSymbol* symbol : doc->m_symbols)
      if (symbol->m_bQuick == 1) palette.push_back(symbol);
  if (doc != nullptr && !palette.empty()) {
    std::vector<CSymbol*> grouped;
    // Layer order comes first, library order within a layer: quick symbols s1 on B, s2 on A and s3
    // on B, with layers A, B, give s2, s1, s3.
    for (const CCategory* layer : doc->m_layers)
      for (CSymbol* symbol : palette)
        if (symbol->m_strLayerName == layer->m_strName) grouped.push_back(symbol);
    palette = std::move(grouped);
  }
  buttonCount = static_cast<int>(palette.size());
}

void QuickSymbolForm::DeleteButtons() {
  palette.clear();
  buttonCount = 0;
  scrollPosition = 0;
}

// --- Layout -----------------------------------------------------------------------------------

int QuickSymbolForm::CellSize(int areaWidth) const {
  const int count = ClampColumns(columns);
  // For a width of 215, one column gives 200 + 10 + 5 = 215, two give 110 and four give 50 + 10 -
  // 5 = 55.
  int size = (areaWidth - 15) / count + 10;
  if (count == 1) size += 5;
  if (count >= 3) size -= 5;
  return std::max(kMinCellSize, size);
}

int QuickSymbolForm::RowsThatFit(int areaWidth, int areaHeight) const {
  return std::max(0, areaHeight / (CellSize(areaWidth) + 12));
}

int QuickSymbolForm::LastVisible(int areaWidth, int areaHeight) const {
  const int count = ClampColumns(columns);
  // Ten symbols, two columns, three fitting rows and scroll row 1 give min(9, 6 + 2 - 1) = 7. When
  // no row fits, the result lies before FirstVisible and the hit loop does not run.
  return std::min(static_cast<int>(palette.size()) - 1,
                  RowsThatFit(areaWidth, areaHeight) * count + FirstVisible() - 1);
}

PaletteCell QuickSymbolForm::CellOf(int index, int areaWidth) const {
  const int count = ClampColumns(columns);
  const int c = CellSize(areaWidth);
  // Slots count from the first visible entry: with two columns and c = 110, slot 3 lies at x =
  // 116, y = 123.
  const int slot = index - FirstVisible();
  return PaletteCell{1 + (slot % count) * (c + 5), 1 + (slot / count) * (c + 12), c};
}

int QuickSymbolForm::HitTest(int x, int y, int areaWidth, int areaHeight) const {
  for (int i = FirstVisible(); i <= LastVisible(areaWidth, areaHeight); ++i) {
    const PaletteCell cell = CellOf(i, areaWidth);
    // Edges count as inside; a point in the gap between cells hits nothing.
    if (x >= cell.x && x <= cell.x + cell.size && y >= cell.y && y <= cell.y + cell.size) return i;
  }
  return -1;
}

CSymbol* QuickSymbolForm::SymbolAt(int x, int y, int areaWidth, int areaHeight) const {
  const int index = HitTest(x, y, areaWidth, areaHeight);
  return index < 0 ? nullptr : palette[static_cast<std::size_t>(index)];
}

void QuickSymbolForm::LineUp() {
  if (scrollPosition > 0) --scrollPosition;
}

void QuickSymbolForm::LineDown() {
  // Ten symbols in two columns make five rows: the position goes from 2 to 3 and stops, as 3 + 1
  // is not below 5 - 1.
  if (scrollPosition + 1 < static_cast<int>(palette.size()) / ClampColumns(columns) - 1) ++scrollPosition;
}

int QuickSymbolForm::ThumbnailPen(const CSymbol& symbol) const {
  CKOVDoc* doc = Document();
  if (doc == nullptr || doc->m_layers.GetSize() == 0) return 11;
  const int colour = doc->m_layers.GetAt(doc->m_layers.FindIndexById(symbol.m_nLayerId))->m_nColour;
  // Colours outside 1 to 6 get the same pen 11 as a missing document or an empty layer list.
  return colour >= 1 && colour <= 6 ? LayerPenIndex(colour) : 11;
}
