#pragma once
// The symbol picker's rules, without a window: the palette of one layer's symbols, the highlight,
// the scroll position, the cell layout of the thumbnails and what Accept does.

#include <string>
#include <vector>

class CSymbol;

// Where a thumbnail is drawn: the cell's top-left corner and its size in pixels.
struct PaletteCell {
  int x = 0;
  int y = 0;
  int size = 0;
};

// The scale that makes a symbol's default diagonal span the cell (less a margin of 4 pixels). A
// symbol read without its defaults has no diagonal: it is drawn in its own units, one to a pixel
// of the span.
double PaletteThumbnailScale(const CSymbol& symbol, int cellSize);
// The origin at which a symbol drawn at the scale sits centred in the cell.
void PaletteThumbnailOrigin(const CSymbol& symbol, const PaletteCell& cell, double scale, int& originX, int& originY);

class SymbolPickerForm {
 public:
  static constexpr int kColumns = 3;
  static constexpr int kVisibleRows = 2;
  static constexpr int kMinCellSize = 8;  // a narrow window still shows something to point at

  // The library the picker offers: its layers are those its symbols stand on, in library order.
  void SetLibrary(std::vector<CSymbol*> symbols);
  const std::vector<std::string>& Layers() const { return m_layers; }
  // Opens on the layer of the handed-in name's symbol (the first layer when none matches) and
  // highlights the last symbol whose name begins with it.
  void Open(const std::string& handedName);
  // Shows the symbols of the layer: highlight and scroll back to the start.
  void ChooseLayer(const std::string& layerName);
  const std::string& LayerName() const { return m_layerName; }

  const std::vector<CSymbol*>& Palette() const { return m_palette; }
  int Highlight() const { return m_highlight; }
  CSymbol* HighlightedSymbol() const;
  // The name edit: the highlighted symbol's name, or what the user typed.
  std::string name;
  // The hidden layer label: "Category: '<layer>'".
  std::string LayerLabel() const;

  // The user typed a name: the first symbol of exactly that name (upper-cased) is highlighted.
  // True when the highlight moved.
  bool TypeName(const std::string& text);
  // Left and Right move by one, Up and Down by a row; the scroll follows.
  bool MoveHighlight(int delta);
  // Highlights the palette entry (clicked); the name follows.
  bool SetHighlight(int index);

  // Scrolling, in rows of three.
  int ScrollPosition() const { return m_scroll; }
  int ScrollMax() const;
  void SetScroll(int position);

  // Layout for a thumbnail area w pixels wide.
  static int CellSize(int areaWidth);
  int FirstVisible() const { return m_scroll * kColumns; }
  int LastVisible() const;  // -1 for an empty palette
  PaletteCell CellOf(int index, int areaWidth) const;
  // The visible palette entry under the point of the thumbnail area, or -1.
  int HitTest(int x, int y, int areaWidth) const;

  enum class AcceptStep { close, askClosest, refuse };
  // What Accept does: close with the name, ask whether the highlighted symbol will do (the
  // question in `message`), or refuse with `message` when there is nothing to choose.
  AcceptStep Accept(std::string& message) const;
  // The closest match was accepted: its name becomes the choice.
  void AcceptClosest();

 private:
  void SelectHighlighted();
  void FollowHighlight();

  std::vector<CSymbol*> m_library;
  std::vector<std::string> m_layers;
  std::vector<CSymbol*> m_palette;
  std::string m_layerName;
  int m_highlight = 0;
  int m_scroll = 0;
};
