#include "ui/BaseDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "ui/Units.h"

namespace {
QPointer<QWidget> g_activeDialog;
}

QWidget* ActiveModelessDialog() {
  return g_activeDialog.data();
}

void SetActiveModelessDialog(QWidget* dialog) {
  g_activeDialog = dialog;
}

void RefuseField(QLineEdit* edit, const std::string& message) {
  ShowMessage(message, PromptButtons::ok, PromptResult::ok, PromptIcon::warning);
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

bool ReadNumberField(QLineEdit* edit, double& value, double limit) {
  double read = 0.0;
  if (!ParseNumber(ToProgram(edit->text()), read)) {
    RefuseField(edit, "Please enter a number.");
    return false;
  }
  if (std::fabs(read) > limit) {
    RefuseField(edit, FormatC("Please enter a number between %.0f and %.0f.", -limit, limit));
    return false;
  }
  value = read;
  return true;
}

void FocusWithTextSelected(QLineEdit* edit) {
  if (edit == nullptr) return;
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QPoint BoxPlacement::Place(const QSize& box) const {
  // A candidate slid along its side so that it stays inside the area where it can.
  auto clampInto = [this, &box](QPoint at) {
    if (area.isEmpty()) return at;
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - box.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - box.height())));
    return at;
  };
  std::vector<QPoint> candidates;
  if (!subject.isEmpty()) {
    candidates.push_back(clampInto(QPoint(subject.right() + 1 + kGap, subject.top())));
    candidates.push_back(clampInto(QPoint(subject.left() - kGap - box.width(), subject.top())));
    candidates.push_back(clampInto(QPoint(subject.left(), subject.bottom() + 1 + kGap)));
    candidates.push_back(clampInto(QPoint(subject.left(), subject.top() - kGap - box.height())));
  }
  if (!area.isEmpty()) {
    const int right = area.right() + 1 - kGap - box.width();
    const int bottom = area.bottom() + 1 - kGap - box.height();
    const int left = area.left() + kGap;
    const int top = area.top() + kGap;
    for (const QPoint corner : {QPoint(right, top), QPoint(left, top), QPoint(right, bottom), QPoint(left, bottom)})
      candidates.push_back(clampInto(corner));
  }
  if (candidates.empty()) return area.topLeft();

  auto covered = [this, &box](const QPoint& at) {
    const QRect rect(at, box);
    long long overlap = 0;
    auto add = [&](const QRect& other) {
      const QRect common = rect & other;
      if (!common.isEmpty()) overlap += static_cast<long long>(common.width()) * common.height();
    };
    if (!subject.isEmpty()) add(subject);
    for (const QRect& clear : keepClear) add(clear);
    // Whatever sticks out of the area counts as covered too.
    if (!area.isEmpty())
      overlap += static_cast<long long>(box.width()) * box.height() -
                 static_cast<long long>((rect & area).width()) * (rect & area).height();
    return overlap;
  };
  QPoint best = candidates.front();
  long long least = std::numeric_limits<long long>::max();
  for (const QPoint& at : candidates) {
    const long long overlap = covered(at);
    if (overlap == 0) return at;
    if (overlap < least) {
      least = overlap;
      best = at;
    }
  }
  return best;
}

void SetControlId(QWidget* control, int id) {
  if (control != nullptr) control->setObjectName(QString::number(id));
}

int ControlId(const QWidget* control) {
  if (control == nullptr) return -1;
  bool ok = false;
  const int id = control->objectName().toInt(&ok);
  return ok ? id : -1;
}

QWidget* FindControl(const QWidget* parent, int id) {
  if (parent == nullptr) return nullptr;
  return parent->findChild<QWidget*>(QString::number(id));
}

CBaseDialog::CBaseDialog(QWidget* parent) : CBaseDialog(0, parent) {}

CBaseDialog::CBaseDialog(int templateId, QWidget* parent) : QDialog(parent), m_nTemplateId(templateId) {
  connect(qApp, &QApplication::focusChanged, this, &CBaseDialog::OnFocusChanged);
}

CBaseDialog::~CBaseDialog() {
  // The children go after this body has run; their focus leaving must not activate us again.
  disconnect(qApp, &QApplication::focusChanged, this, &CBaseDialog::OnFocusChanged);
  // Whichever dialog was the active one: the keypad has nowhere to type until another activates.
  SetActiveModelessDialog(nullptr);
}

bool CBaseDialog::IsActiveDialog() const {
  return ActiveModelessDialog() == this;
}

void CBaseDialog::OnActivate() {
  SetActiveModelessDialog(this);
}

void CBaseDialog::OnFocusChanged(QWidget*, QWidget* now) {
  // A pane docked in the frame is no window of its own: the focus entering it activates it.
  if (now != nullptr && (now == this || isAncestorOf(now))) OnActivate();
}

bool CBaseDialog::event(QEvent* e) {
  if (e->type() == MessageEvent::EventType()) {
    auto* m = static_cast<MessageEvent*>(e);
    if (PreTranslateMessage(m->message, m->wParam, m->lParam)) return true;
    if (DispatchMessageEvent(this, e)) return true;
  } else if (e->type() == QEvent::WindowActivate) {
    OnActivate();
  }
  return QDialog::event(e);
}

bool CBaseDialog::PreTranslateMessage(int message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message != WM_KEYDOWN || lParam != 2) return false;
  // Tab moves between fields, '?' asks for help, and the keypad's Enter belongs to the pane.
  if (wParam == static_cast<std::uintptr_t>(VK_TAB) || wParam == '?' ||
      wParam == static_cast<std::uintptr_t>(kKeypadEnter))
    return false;
  if (QLineEdit* edit = RememberedEdit()) InsertChar(edit, static_cast<int>(wParam & 0xFF));
  return false;
}

std::intptr_t CBaseDialog::OnMessage(int message, std::uintptr_t, std::intptr_t, bool& handled) {
  // The docking pane's close button and the keypad's Escape close the dialog as its close box
  // would: through its cancel, which reports the closing to the view. (By the time the message
  // arrives the pane may already be hidden, so a widget close would do nothing.)
  if (message == WM_CLOSE) {
    reject();
    return 0;
  }
  handled = false;
  return 0;
}

QLineEdit* CBaseDialog::RememberedEdit() const {
  if (m_nRememberedId < 0) return nullptr;
  return qobject_cast<QLineEdit*>(FindControl(this, m_nRememberedId));
}

void CBaseDialog::InsertChar(QLineEdit* edit, int character) {
  if (edit == nullptr) return;
  if (edit->hasSelectedText()) {
    m_nSelStart = edit->selectionStart();
    m_nSelEnd = edit->selectionEnd();
  } else {
    m_nSelStart = m_nSelEnd = edit->cursorPosition();
  }
  QString text = edit->text();
  const int start = m_nSelStart;
  const int length = m_nSelEnd - m_nSelStart;
  int caret = start;

  if (character == 0) {
    text.clear();
    caret = 0;
  } else if (character == VK_BACK) {
    if (length > 0) {
      // A selection goes on its own; the character before it stays.
      text.remove(start, length);
      caret = start;
    } else if (start > 0) {
      text.remove(start - 1, 1);
      caret = start - 1;
    }
  } else if (character == '-') {
    if (text.startsWith('-')) {
      text.remove(0, 1);
      caret = start > 0 ? start - 1 : 0;
    } else {
      if (length > 0) text.remove(start, length);
      text.insert(0, '-');
      caret = start + 1;
    }
  } else {
    // Control characters are keys, not text: they never land in a field.
    if (character < 0x20 || character == 0x7F) return;
    const QString typed = FromProgram(std::string(1, static_cast<char>(character)));
    if (length > 0) text.remove(start, length);
    text.insert(start, typed);
    caret = start + 1;
  }

  edit->setText(text);
  if (caret > text.size()) caret = static_cast<int>(text.size());
  // Placing the caret clears the selection and scrolls the caret into view.
  edit->setCursorPosition(caret);
}

void CBaseDialog::RestoreFocus() {
  QWidget* from = nullptr;
  if (m_nRememberedId >= 0) {
    if (QWidget* control = FindControl(this, m_nRememberedId)) {
      control->setFocus(Qt::OtherFocusReason);
      from = control;
    }
  }
  if (from == nullptr) from = focusWidget() != nullptr && isAncestorOf(focusWidget()) ? focusWidget() : this;
  // The next control of this dialog: a pane docked in the frame shares the frame's tab chain,
  // and Tab on the keypad must not carry the focus out of the pane.
  for (QWidget* w = from->nextInFocusChain(); w != nullptr && w != from; w = w->nextInFocusChain()) {
    if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) != 0) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}
