// The room and wall editing commands: deleting rooms, adding vertices, matching heights, the
// select-rooms pane's purposes and the query and utility commands.

#include "view/KOVView.h"

void CKOVView::DeleteChosenRooms() {}

void CKOVView::DefineRoomCommands(CommandRegistry&) {}

bool CKOVView::OnKeyDown_AddVertex(int, int, int) {
  return false;
}

bool CKOVView::OnKeyDown_MatchHeights(int, int, int) {
  return false;
}
