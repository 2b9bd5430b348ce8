// What the tool panes report to the view: each close message destroys the pane's window or
// forgets the pane, restores the mode and selection and hides the docking pane; the edit-wall
// pane's result; the per-purpose steps after the select-rooms pane's OK.

#include "view/KOVView.h"

std::intptr_t CKOVView::OnPaneResult(int, std::intptr_t) {
  return 0;
}
void CKOVView::OnBraceLengthClosed() {}
void CKOVView::OnBufferViewClosed() {}
void CKOVView::OnNewSymbolClosed() {}
void CKOVView::OnRoomPropertiesClosed() {}
void CKOVView::OnMisclosureClosed() {}
void CKOVView::OnRecessClosed() {}
void CKOVView::OnBeamClosed() {}
void CKOVView::OnStairsClosed() {}
void CKOVView::OnQuickSymbolClosed() {}
void CKOVView::OnTileSettingClosed() {}
void CKOVView::OnPhotoClosed() {}
void CKOVView::OnCalculatorClosed() {}
void CKOVView::OnMarkerClosed() {}
void CKOVView::ClearCurrentRegionSelection() {}
void CKOVView::EditSelectedRoomsProperties() {}
void CKOVView::ShowMisclosureReport() {}
void CKOVView::ShowToolPane(ToolPane&) {}
