#pragma once
// The window of the room attribute editor: the stand-in window (its caption and a Close button)
// until its own controls come.

#include "view/Panes.h"

class CRoomPropertiesDlg final : public RoomPropertiesPane {
 public:
  using RoomPropertiesPane::RoomPropertiesPane;

 protected:
  QWidget* BuildWindow() override;
};
