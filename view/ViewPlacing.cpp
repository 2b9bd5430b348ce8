// Placing symbols, stairs, beams, photos and the tile grid, and picking and editing placed items:
// the keys and clicks of their modes and panes.
//
// Not built yet: each key or click handler reports "not handled" and the pane fillers do nothing
// until the placement and item tools fill them in.

#include "view/KOVView.h"

bool CKOVView::AddSymbolKey(int, int, int) {
  return false;
}

bool CKOVView::ItemSelectKey(int, int, int) {
  return false;
}

bool CKOVView::OnKeyDown_PaneMode(int, int, int) {
  return false;
}

bool CKOVView::OnKeyDown_SymbolPane(int) {
  return false;
}

void CKOVView::OnKeyDown_PhotoPane(int) {}

bool CKOVView::ClickPlacement(int) {
  return false;
}

bool CKOVView::PickStairsAtCursor() {
  return false;
}

bool CKOVView::PickSymbolAtCursor() {
  return false;
}

bool CKOVView::ClickItemByMode(int) {
  return false;
}

bool CKOVView::PickBeamAtCursor() {
  return false;
}

bool CKOVView::ClickTilePane() {
  return false;
}

bool CKOVView::ClickPhotoPane(const ScreenPoint&) {
  return false;
}

bool CKOVView::ModeCharClick(int, const ScreenPoint&) {
  return false;
}

void CKOVView::SetRoomProperties() {}

void CKOVView::FillEditWallPane(double, double, double, double) {}

void CKOVView::ShowBraceLength() {}

void CKOVView::DefinePlacingCommands(CommandRegistry&) {}

void CKOVView::OnPlaceText(std::intptr_t) {}

void CKOVView::OnModifyTextClosed() {}
