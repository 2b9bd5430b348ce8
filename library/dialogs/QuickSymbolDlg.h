#pragma once
// The quick-symbol palette's window.

#include "view/Panes.h"

class CQuickSymbolDlg final : public QuickSymbolPane {
 public:
  using QuickSymbolPane::QuickSymbolPane;

 protected:
  QWidget* BuildWindow() override;
};
