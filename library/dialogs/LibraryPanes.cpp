#include "library/dialogs/LibraryPanes.h"

QWidget* CNewSymbolDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CQuickSymbolDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CRoomPropertiesDlg::BuildWindow() {
  return BuildStandInWindow();
}
