#pragma once
// The symbol picker: a palette of symbol thumbnails from which one symbol is chosen by name.

#include <QImage>
#include <string>

#include "library/SymbolPickerForm.h"
#include "platform/core/DrawingContext.h"
#include "ui/BaseDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;
class CSymbol;
class CSymbolArray;

// Shows the picker over parent. Returns true with the chosen symbol's name when the user
// accepts a choice; false (chosenName untouched) when cancelled or there is nothing to choose.
bool RunSymbolPicker(QWidget* parent, const CSymbolArray& symbols, std::string& chosenName);

// One thumbnail: the cell filled, the symbol centred in it at the palette's scale, its name
// centred below the cell.
void DrawPaletteCell(DrawingContext& dc, CSymbol& symbol, const PaletteCell& cell, Color fill, int penIndex,
                     const PenTable& pens, double angle, Color textColour);
// The pens thumbnails are drawn with: the view's dark scheme, whose pens stand out on the cells.
const PenTable& PalettePens();

// The picker's window ("Symbol"): the layer list, the thumbnails with their scroll bar, the
// name, "&Accept" and "&Close".
class CAddSymbolDlg : public CBaseDialog {
 public:
  CAddSymbolDlg(const CSymbolArray& symbols, const std::string& handedName, QWidget* parent = nullptr);

  SymbolPickerForm& Form() { return m_form; }
  // The chosen name after Accept.
  const std::string& ChosenName() const { return m_form.name; }
  QWidget* ThumbnailArea() const { return m_area; }
  // The thumbnails as painted for the area's size.
  QImage PaintThumbnails() const;
  // The name edit ("Symbol Name:"), hidden as on the template: typing into it picks by name.
  QLineEdit* NameEdit() const { return m_name; }

  // The user's pointing and keys on the thumbnails (area co-ordinates).
  void PointAt(int x, int y);
  void Key(int key);
  void OnAccept();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();
  void OnLayerChosen(int index);
  void OnScroll(int position);

  SymbolPickerForm m_form;
  QComboBox* m_layers = nullptr;
  QWidget* m_area = nullptr;
  QScrollBar* m_scroll = nullptr;
  QLineEdit* m_name = nullptr;
  QLabel* m_layerLabel = nullptr;
  bool m_refreshing = false;
};
