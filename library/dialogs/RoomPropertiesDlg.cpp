/*
 * The pane's window is simply the one that BuildStandInWindow makes.
 */
#include "library/dialogs/RoomPropertiesDlg.h"

QWidget* CRoomPropertiesDlg::BuildWindow() {
  return BuildStandInWindow();
}
