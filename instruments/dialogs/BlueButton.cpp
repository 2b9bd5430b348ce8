/*
 * Ties listening to the laser meter to keyboard focus: gaining focus starts it, losing focus ends
 * it. Words from the meter arrive in OnDeviceText, which turns navigation keys into Tab presses at
 * once and a distance into a delayed Return press through a single-shot timer. The button's colour
 * follows the listening state while the button is enabled.
 */
#include "instruments/dialogs/BlueButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPalette>

#include "instruments/LaserWords.h"
#include "platform/core/Prompt.h"

CBlueButton::CBlueButton(QWidget* parent) : CBlueButton(QString(), parent) {}

CBlueButton::CBlueButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent),
      m_listening(
          this, [this](const std::string& word) { OnDeviceText(word); }, [this] { ApplyColours(); }) {
  m_clickTimer.setSingleShot(true);
  m_clickTimer.setInterval(kClickDelayMs);
  connect(&m_clickTimer, &QTimer::timeout, this, [this] {
    // Enter on the focused button is what presses it in its dialog; once the focus has moved
    // on, the reading no longer belongs to this button.
    if (hasFocus()) PressKey(Qt::Key_Return, Qt::NoModifier);
  });
  ApplyColours();
}

CBlueButton::~CBlueButton() {
  m_clickTimer.stop();
}

int CBlueButton::StartListener() {
  return m_listening.Start() ? 1 : 0;
}

void CBlueButton::StopListener() {
  m_listening.Stop();
}

// Runs when the listening state reports a change and when the button is enabled or disabled.
// Setting the palette raises a different change event from EnabledChange, so changeEvent does not
// call back into here.
void CBlueButton::ApplyColours() {
  if (isEnabled()) {
    QPalette colours = palette();
    const QColor colour = m_listening.CurrentColour();
    colours.setColor(QPalette::Button, colour);
    colours.setColor(QPalette::ButtonText, Qt::white);
    setPalette(colours);
  } else {
    setPalette(QPalette());  // the parent's colours again
  }
  update();
}

void CBlueButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) ApplyColours();
}

void CBlueButton::focusInEvent(QFocusEvent* event) {
  QPushButton::focusInEvent(event);
  StartListener();
}

void CBlueButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  // A distance that arrived just before the focus left must not press the button afterwards.
  m_clickTimer.stop();
  StopListener();
}

void CBlueButton::PressKey(int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  // sendEvent delivers before it returns, so the event can live on the stack; a posted event would
  // have to be on the heap.
  QCoreApplication::sendEvent(this, &press);
}

void CBlueButton::OnDeviceText(const std::string& word) {
  const MeterWord read = ReadMeterWord(word);
  if (read.kind == MeterWord::Kind::malformed) {
    ShowMessage(RejectedWordMessage(word));
    return;
  }
  if (read.kind == MeterWord::Kind::key) {
    if (read.code == kKeyNext) PressKey(Qt::Key_Tab, Qt::NoModifier);
    if (read.code == kKeyPrevious) PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    // A key word with any other code is ignored without a message.
    return;
  }
  // The reading itself is not kept: the click runs the button's command, which measures.
  if (read.kind == MeterWord::Kind::distance) m_clickTimer.start();
}
