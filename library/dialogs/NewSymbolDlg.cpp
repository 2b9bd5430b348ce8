#include "library/dialogs/NewSymbolDlg.h"

QWidget* CNewSymbolDlg::BuildWindow() {
  return BuildStandInWindow();
}
