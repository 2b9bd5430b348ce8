#pragma once
// The quick-symbol palette's window: the quick symbols' thumbnails in the configured number of
// columns; a click places the symbol.

#include <QImage>

#include "view/Panes.h"

class CQuickSymbolDlg final : public QuickSymbolPane {
 public:
  using QuickSymbolPane::QuickSymbolPane;

  void LoadSymbols() override;
  void DeleteButtons() override;
  // The thumbnail area and the thumbnails as painted for its size (null and empty without a
  // window).
  QWidget* ThumbnailArea() const;
  QImage PaintThumbnails() const;
  // A click, or the pointer moved with the left button held, at the point of the thumbnail area.
  void PointAt(int x, int y);

 protected:
  QWidget* BuildWindow() override;

 private:
  void RepaintArea() const;
};
