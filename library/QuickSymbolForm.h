#pragma once
// The form of the quick-symbol palette, without a window: the library's quick symbols grouped by
// layer, the column count, the cell layout of the thumbnails and the cell under a point.

#include <vector>

#include "library/SymbolPickerForm.h"
#include "model/PaneForm.h"

class CSymbol;

// The quick-symbol palette.
class QuickSymbolForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  // The column counts the options offer; a settings file may hold anything.
  static constexpr int kMinColumns = 1;
  static constexpr int kMaxColumns = 4;
  static int ClampColumns(int columns);
  static constexpr int kMinCellSize = 8;

  int buttonCount = 0;  // the palette's symbol buttons
  int dockedSize = 0;
  int columns = 1;         // always within kMinColumns ... kMaxColumns (SetColumns)
  int scrollPosition = 0;  // in rows
  double angle = 0.0;      // turn of the thumbnails
  std::vector<CSymbol*> palette;

  void SetColumns(int count) { columns = ClampColumns(count); }
  // Rebuilds the palette from the document's library: its quick symbols grouped by the
  // document's layers (a quick symbol on a layer the document does not hold is left out).
  virtual void LoadSymbols();
  virtual void DeleteButtons();

  // Layout for a thumbnail area of the size in pixels.
  int CellSize(int areaWidth) const;
  int RowsThatFit(int areaWidth, int areaHeight) const;
  int FirstVisible() const { return scrollPosition * columns; }
  int LastVisible(int areaWidth, int areaHeight) const;  // -1 when none is shown
  PaletteCell CellOf(int index, int areaWidth) const;
  // The visible palette entry under the point of the thumbnail area, or -1.
  int HitTest(int x, int y, int areaWidth, int areaHeight) const;
  // The symbol under the point, or null.
  CSymbol* SymbolAt(int x, int y, int areaWidth, int areaHeight) const;

  void LineUp();
  void LineDown();
  // The view's pen for the symbol's thumbnail: its layer's colour.
  int ThumbnailPen(const CSymbol& symbol) const;
};
