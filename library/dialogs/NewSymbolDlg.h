#pragma once
// The symbol placement pane's window: the symbol box, the six distance fields (each listening to
// the laser meter while it has the focus), the wall steps and the buttons. It only moves text
// between its widgets and the form; the form places, takes back and edits.

#include <QPointer>
#include <map>

#include "view/Panes.h"

class CBaseDialog;
class QComboBox;
class QLineEdit;
class QWidget;

class CNewSymbolDlg final : public NewSymbolPane {
 public:
  using NewSymbolPane::NewSymbolPane;

  void SetControlText(int id, const std::string& text) override;
  void EnableControl(int id, bool enable) override;
  void FocusControl(int id, bool selectText = false) override;
  void SetCaption(const std::string& caption) override;
  void Opened(const std::string& lastUsedName) override;

 protected:
  QWidget* BuildWindow() override;

 private:
  // The text of a distance field changed (typed, or written by the meter).
  void OnDistanceText(int id, const QString& text);
  void OnSymbolBoxLeft();
  void OnPicker();
  void Close(bool ok);
  // The key goes to the widget that has the focus, as the pane's own Tab after a reading.
  void PressTab();

  QPointer<CBaseDialog> m_pDialog;
  std::map<int, QWidget*> m_controls;
  bool m_bWriting = false;  // the form is writing into a widget: its change is no edit
};
