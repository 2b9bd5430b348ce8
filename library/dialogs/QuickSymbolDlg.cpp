#include "library/dialogs/QuickSymbolDlg.h"

QWidget* CQuickSymbolDlg::BuildWindow() {
  return BuildStandInWindow();
}
