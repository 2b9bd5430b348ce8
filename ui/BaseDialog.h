#pragma once
// The base of the modeless panes and of several entry dialogs. It does two things for them: while
// one is active it is the drawing view's active dialog (the keypad and the docking pane type into
// it), and it applies the synthetic keys posted to it (WM_KEYDOWN with lParam 2) to its remembered
// edit field: the character 0 clears the field, 8 is Backspace, '-' toggles the sign, any other
// character replaces the selection.
//
// Controls are known by their dialog ids: a control's object name is its id in decimal
// (SetControlId), and FindControl looks it up among a widget's descendants.

#include <QDialog>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/Messages.h"

class QDialogButtonBox;
class QLineEdit;

// Names the control by its dialog id.
void SetControlId(QWidget* control, int id);
// The dialog id of a control; -1 when it has none.
int ControlId(const QWidget* control);
// The descendant of `parent` with the id, or null.
QWidget* FindControl(const QWidget* parent, int id);

// Refuses a field's value: the message, then the field focused with its text selected.
void RefuseField(QLineEdit* edit, const std::string& message);
// The field's text read as a number field of the platform's dialogs reads it: the whole text one
// finite number (blanks around it allowed) of size at most `limit`. Otherwise the field is
// refused with "Please enter a number." (or, out of range, "Please enter a number between -L
// and L.") and false; `value` is then unchanged.
bool ReadNumberField(QLineEdit* edit, double& value, double limit);
// Gives the field the focus with its whole text selected, as a box's first field opens on the
// platform, so that what is typed replaces the value shown.
void FocusWithTextSelected(QLineEdit* edit);
// OK (id 1) and Cancel (id 2), wired to the dialog's accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

// Where a box opens on the screen: beside what it asks about, never over it nor over what the
// user must keep seeing (the left pane's mode and prompt), inside the area it belongs to.
struct BoxPlacement {
  QRect subject;                 // what the box asks about (a room); empty when nothing
  std::vector<QRect> keepClear;  // what else stays visible
  QRect area;                    // where the box may go (the drawing, the main window)
  static constexpr int kGap = 8;

  // The top-left corner for a box of the size (its frame included): at the right of the
  // subject, else at its left, below or above it, else in a corner of the area, the first place
  // that lies inside the area and covers nothing to keep clear; when none does, the one of them
  // that covers the least.
  QPoint Place(const QSize& box) const;
};

// The modeless dialog that activated itself last (the drawing view's active dialog): keypad and
// pane keys go to it. Null when none is active, or once any dialog of this base is destroyed.
QWidget* ActiveModelessDialog();
void SetActiveModelessDialog(QWidget* dialog);

class CBaseDialog : public QDialog, public MessageReceiver {
  Q_OBJECT

 public:
  explicit CBaseDialog(QWidget* parent = nullptr);
  CBaseDialog(int templateId, QWidget* parent);
  ~CBaseDialog() override;

  int TemplateId() const { return m_nTemplateId; }

  // Every message posted or sent to the dialog passes here before its own handling; the base
  // applies keypad keys to the remembered edit field and never consumes the message.
  virtual bool PreTranslateMessage(int message, std::uintptr_t wParam, std::intptr_t lParam);
  // Handles the messages posted to the dialog: WM_CLOSE closes it as its close box would. A
  // derived dialog that handles messages of its own overrides this and calls the base for the
  // others.
  std::intptr_t OnMessage(int message, std::uintptr_t wParam, std::intptr_t lParam, bool& handled) override;

  // Edits the field's text as the keypad character asks; the caret ends behind the change.
  void InsertChar(QLineEdit* edit, int character);
  // Focuses the remembered control, then moves on to the dialog's next control in the tab
  // order (back to its first one after its last).
  void RestoreFocus();

  // The edit field that keypad keys type into; derived dialogs set it when one of their fields
  // gets the focus.
  void SetRememberedControl(int id) { m_nRememberedId = id; }
  int RememberedControl() const { return m_nRememberedId; }
  // The remembered control when it exists and is an edit field, else null.
  QLineEdit* RememberedEdit() const;

  // Whether the dialog is the drawing view's active dialog.
  bool IsActiveDialog() const;

  int m_nSelStart = -1;  // selection of the remembered field as last read
  int m_nSelEnd = -1;
  int m_nRememberedId = -1;  // -1: none

 protected:
  bool event(QEvent* event) override;
  // Makes the dialog the view's active dialog (activation, a click, the focus entering it).
  void OnActivate();

 private:
  void OnFocusChanged(QWidget* old, QWidget* now);

  int m_nTemplateId = 0;
};
