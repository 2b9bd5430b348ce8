/*
 * Narrows a symbol library to the palette of one layer and keeps a highlight, a scroll row and an
 * edited name over it. SetLibrary comes first, then Open or ChooseLayer fills the palette; keys,
 * clicks and typing move the highlight, and FollowHighlight scrolls its row into view. Moves and
 * clicks copy the highlighted name into the edit, while typing keeps the typed text, so the two
 * can differ until Accept settles it. The symbols are held as plain pointers and must outlive
 * their use here.
 */
#include "library/SymbolPickerForm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/Symbol.h"

namespace {

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

double PaletteThumbnailScale(const CSymbol& symbol, int cellSize) {
  // A cell of 50 gives a span of 46; a symbol 40 long and 30 wide has a diagonal of 50 and is
  // drawn at 0.92.
  const double span = std::abs(cellSize - 4);
  const double width = symbol.m_dNativeWidth;
  const double length = symbol.m_dNativeLength;
  const double diagonal = std::sqrt(width * width + length * length);
  if (!std::isfinite(diagonal) || diagonal <= 0.0) return span;
  return span / diagonal;
}

void PaletteThumbnailOrigin(const CSymbol& symbol, const PaletteCell& cell, double scale, int& originX, int& originY) {
  const double length = std::isfinite(symbol.m_dNativeLength) ? symbol.m_dNativeLength : 0.0;
  const double width = std::isfinite(symbol.m_dNativeWidth) ? symbol.m_dNativeWidth : 0.0;
  const double centreX = cell.x + cell.size / 2.0;
  const double centreY = cell.y + cell.size / 2.0;
  // The drawing reaches right and up from its origin while pixels count downwards, hence minus for
  // x and plus for y: centre (35, 35), length 20, width 10 and scale 1 give the origin (25, 40).
  originX = static_cast<int>(std::lround(centreX - length * scale / 2.0));
  originY = static_cast<int>(std::lround(centreY + width * scale / 2.0));
}

// --- The palette ------------------------------------------------------------------------------

void SymbolPickerForm::SetLibrary(std::vector<CSymbol*> symbols) {
  m_library = std::move(symbols);
  // Later code follows these pointers without a check, so null entries go here.
  m_library.erase(std::remove(m_library.begin(), m_library.end(), nullptr), m_library.end());
  m_layers.clear();
  for (const CSymbol* symbol : m_library)
    if (std::find(m_layers.begin(), m_layers.end(), symbol->m_strLayerName) == m_layers.end())
      m_layers.push_back(symbol->m_strLayerName);
  // The palette still points to symbols of the previous library, so it is emptied until a layer is
  // chosen.
  m_palette.clear();
  m_layerName.clear();
  m_highlight = 0;
  m_scroll = 0;
}

void SymbolPickerForm::Open(const std::string& handedName) {
  const std::string wanted = UpperAscii(handedName);
  std::string layer = m_layers.empty() ? std::string() : m_layers.front();
  if (!wanted.empty())
    for (const CSymbol* symbol : m_library)
      if (UpperAscii(symbol->m_strName).compare(0, wanted.size(), wanted) == 0) {
        layer = symbol->m_strLayerName;
        break;
      }
  ChooseLayer(layer);
  if (wanted.empty()) return;
  // The last symbol whose name begins with the handed-in one stays highlighted.
  for (int i = 0; i < static_cast<int>(m_palette.size()); ++i)
    if (UpperAscii(m_palette[static_cast<std::size_t>(i)]->m_strName).compare(0, wanted.size(), wanted) == 0) {
      m_highlight = i;
      FollowHighlight();
    }
  if (!m_palette.empty()) SelectHighlighted();
}

void SymbolPickerForm::ChooseLayer(const std::string& layerName) {
  m_palette.clear();
  m_layerName = layerName;
  for (CSymbol* symbol : m_library)
    if (symbol->m_strLayerName == layerName) m_palette.push_back(symbol);
  m_highlight = 0;
  m_scroll = 0;
  if (!m_palette.empty()) SelectHighlighted();
}

CSymbol* SymbolPickerForm::HighlightedSymbol() const {
  if (m_highlight < 0 || m_highlight >= static_cast<int>(m_palette.size())) return nullptr;
  return m_palette[static_cast<std::size_t>(m_highlight)];
}

std::string SymbolPickerForm::LayerLabel() const {
  const CSymbol* symbol = HighlightedSymbol();
  return symbol == nullptr ? std::string() : "Category: '" + symbol->m_strLayerName + "'";
}

void SymbolPickerForm::SelectHighlighted() {
  if (const CSymbol* symbol = HighlightedSymbol()) name = symbol->m_strName;
}

bool SymbolPickerForm::TypeName(const std::string& text) {
  name = UpperAscii(text);
  for (int i = 0; i < static_cast<int>(m_palette.size()); ++i)
    if (m_palette[static_cast<std::size_t>(i)]->m_strName == name) {
      if (i == m_highlight) return false;
      m_highlight = i;
      FollowHighlight();
      return true;
    }
  return false;
}

bool SymbolPickerForm::MoveHighlight(int delta) {
  const int n = static_cast<int>(m_palette.size());
  if (n == 0) return false;
  // With 6 symbols and 4 highlighted, a step of 3 aims at 7 and ends on 5, while a step of 1 from
  // 5 is refused.
  int next = m_highlight + delta;
  // Down with fewer than a row following goes to the last symbol.
  if (delta == kColumns && next >= n) next = n - 1;
  if (next < 0 || next >= n || next == m_highlight) return false;
  m_highlight = next;
  FollowHighlight();
  SelectHighlighted();
  return true;
}

bool SymbolPickerForm::SetHighlight(int index) {
  if (index < 0 || index >= static_cast<int>(m_palette.size()) || index == m_highlight) return false;
  m_highlight = index;
  FollowHighlight();
  SelectHighlighted();
  return true;
}

void SymbolPickerForm::FollowHighlight() {
  // With 2 rows in view from row 0, entries 0 to 5 show; highlight 7 lies in row 2, so the scroll
  // becomes 2 - 1 = 1 and that row shows at the bottom.
  const int row = m_highlight / kColumns;
  if (m_highlight < FirstVisible())
    SetScroll(row);
  else if (m_highlight > FirstVisible() + kColumns * kVisibleRows - 1)
    SetScroll(row - (kVisibleRows - 1));
}

// --- Scrolling and layout ---------------------------------------------------------------------

int SymbolPickerForm::ScrollMax() const {
  // The division rounds down: 7 symbols give 7 / 3 - 1 = 1, and fewer than 6 leave nothing to
  // scroll.
  return std::max(0, static_cast<int>(m_palette.size()) / kColumns - 1);
}

void SymbolPickerForm::SetScroll(int position) {
  m_scroll = std::clamp(position, 0, ScrollMax());
}

int SymbolPickerForm::CellSize(int areaWidth) {
  // The 42 pixels go to gaps: 10 before each of the three cells and 12 at the right, so a width of
  // 192 leaves cells of 50.
  return std::max(kMinCellSize, (areaWidth - 42) / kColumns);
}

int SymbolPickerForm::LastVisible() const {
  return std::min(static_cast<int>(m_palette.size()) - 1, FirstVisible() + kColumns * kVisibleRows - 1);
}

PaletteCell SymbolPickerForm::CellOf(int index, int areaWidth) const {
  const int c = CellSize(areaWidth);
  // Slots count from the first visible entry; at a cell size of 50, slot 4 is the second column of
  // the second row, at (70, 72).
  const int slot = index - FirstVisible();
  return PaletteCell{10 + (slot % kColumns) * (c + 10), 10 + (slot / kColumns) * (c + 12), c};
}

int SymbolPickerForm::HitTest(int x, int y, int areaWidth) const {
  for (int i = FirstVisible(); i <= LastVisible(); ++i) {
    const PaletteCell cell = CellOf(i, areaWidth);
    if (x >= cell.x && x <= cell.x + cell.size && y >= cell.y && y <= cell.y + cell.size) return i;
  }
  return -1;
}

// --- Accept -----------------------------------------------------------------------------------

SymbolPickerForm::AcceptStep SymbolPickerForm::Accept(std::string& message) const {
  message.clear();
  const CSymbol* highlighted = HighlightedSymbol();
  if (highlighted == nullptr) {
    message = "There is no symbol to choose on this layer.";
    return AcceptStep::refuse;
  }
  // Only names of the shown layer count; a symbol of that name elsewhere in the library still
  // leads to the question.
  if (!name.empty())
    for (const CSymbol* symbol : m_palette)
      if (symbol->m_strName == name) return AcceptStep::close;
  if (name.empty())
    message = "No symbol entered.  Accept the symbol '" + highlighted->m_strName + "'?";
  else
    message =
        "The symbol '" + name + "' does not exist.\n\nAccept the closest match of '" + highlighted->m_strName + "'?";
  return AcceptStep::askClosest;
}

void SymbolPickerForm::AcceptClosest() {
  if (const CSymbol* symbol = HighlightedSymbol()) name = symbol->m_strName;
}
