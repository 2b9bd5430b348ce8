#pragma once
// The windows of the symbol panes and the room attribute editor. Each shows the stand-in window
// (its caption and a Close button) until its own controls come.

#include "view/Panes.h"

class CNewSymbolDlg final : public NewSymbolPane {
 public:
  using NewSymbolPane::NewSymbolPane;

 protected:
  QWidget* BuildWindow() override;
};

class CQuickSymbolDlg final : public QuickSymbolPane {
 public:
  using QuickSymbolPane::QuickSymbolPane;

 protected:
  QWidget* BuildWindow() override;
};

class CRoomPropertiesDlg final : public RoomPropertiesPane {
 public:
  using RoomPropertiesPane::RoomPropertiesPane;

 protected:
  QWidget* BuildWindow() override;
};
