#pragma once
// The symbol placement pane's window.

#include "view/Panes.h"

class CNewSymbolDlg final : public NewSymbolPane {
 public:
  using NewSymbolPane::NewSymbolPane;

 protected:
  QWidget* BuildWindow() override;
};
