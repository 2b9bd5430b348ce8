#include "instruments/dialogs/MeasureTrigger.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/BaseDialog.h"

void FocusAndTriggerMeasure(QWidget* dialog, int controlId) {
  if (dialog == nullptr) return;
  FocusAndTriggerMeasure(FindControl(dialog, controlId));
}

void FocusAndTriggerMeasure(QWidget* field) {
  if (field == nullptr) return;
  field->setFocus(Qt::OtherFocusReason);
  // The key goes where the focus is, like a key from the keyboard: the field when the focus
  // arrived there, else whatever holds the focus in its window. Only a key-down, no release.
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) target = field->window()->focusWidget();
  if (target == nullptr) target = field;
  // Queued, so that it is handled after the button handler that called this has returned.
  QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d")));
}
