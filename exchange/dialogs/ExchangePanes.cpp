/*
 * Gives both panes the window that BuildStandInWindow makes.
 */
#include "exchange/dialogs/ExchangePanes.h"

QWidget* RoomMissclosureDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CFileTransformDlg::BuildWindow() {
  return BuildStandInWindow();
}
