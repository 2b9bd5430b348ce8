#include "instruments/dialogs/FocusEditCtrl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <cmath>
#include <cstdio>

#include "instruments/DeviceConnect.h"
#include "instruments/LaserMeasure.h"
#include "instruments/LaserWords.h"
#include "platform/core/Prompt.h"

namespace {

// "%-8.3lf" without the blanks it pads with.
QString FormatDistance(double metres) {
  char text[64];
  std::snprintf(text, sizeof text, "%-8.3lf", metres);
  return QString::fromLatin1(text).trimmed();
}

}  // namespace

CFocusEditCtrl::CFocusEditCtrl(QWidget* parent)
    : QLineEdit(parent),
      m_listening(
          this, [this](const std::string& word) { OnInstrumentWord(word); }, [this] { ApplyColours(); }) {
  m_advanceTimer.setSingleShot(true);
  m_advanceTimer.setInterval(kAdvanceDelayMs);
  connect(&m_advanceTimer, &QTimer::timeout, this, [this] {
    // The user may have moved on by hand in the meantime; the Tab belongs to this field only.
    if (hasFocus()) PressKey(Qt::Key_Tab, Qt::NoModifier);
  });
  connect(this, &QLineEdit::textChanged, this, &CFocusEditCtrl::OnTextChanged);
  ApplyColours();
}

CFocusEditCtrl::~CFocusEditCtrl() {
  m_advanceTimer.stop();
}

int CFocusEditCtrl::StartReader() {
  return m_listening.Start() ? 1 : 0;
}

void CFocusEditCtrl::StopReader() {
  m_listening.Stop();
}

void CFocusEditCtrl::ApplyColours() {
  if (isEnabled() && !isReadOnly()) {
    QPalette colours = palette();
    const QColor colour = m_listening.CurrentColour();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Window, colour);
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
  } else {
    setPalette(QPalette());  // the parent's colours again
  }
  update();
}

void CFocusEditCtrl::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange) ApplyColours();
}

void CFocusEditCtrl::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  StartReader();
}

void CFocusEditCtrl::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  m_advanceTimer.stop();
  StopReader();
}

void CFocusEditCtrl::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if ((typed == QLatin1String("-") && (modifiers & Qt::ShiftModifier)) ||
      (event->key() == Qt::Key_V && (modifiers & Qt::ControlModifier))) {
    paste();
    return;
  }
  // Only typed characters are filtered: Backspace, control characters and keys without a
  // character (arrows, Delete, Tab) always go through.
  if (typed.size() == 1 && typed.at(0).unicode() >= 0x20 && typed.at(0).unicode() != 0x7f) {
    const char ch = typed.at(0).unicode() < 0x80 ? static_cast<char>(typed.at(0).unicode()) : '\0';
    const bool inAllowed = ch != '\0' && m_strAllowed.find(ch) != std::string::npos;
    const bool inForbidden = ch != '\0' && m_strForbidden.find(ch) != std::string::npos;
    if (m_bAllowOnly && !m_strAllowed.empty() && !inAllowed) return;
    if (m_bForbid && !m_strForbidden.empty() && inForbidden) return;
  }
  QLineEdit::keyPressEvent(event);
}

void CFocusEditCtrl::OnTextChanged(const QString& text) {
  if (m_bZeroKey != 0 && text.contains(QLatin1Char('z'), Qt::CaseInsensitive)) {
    setText(QStringLiteral("0.000"));
    selectAll();
  }
}

void CFocusEditCtrl::PressKey(int key, Qt::KeyboardModifiers modifiers) {
  // Delivered as the user's key, so the dialog's focus chain and the field's own editing
  // handle it exactly as they would a key pressed on the keyboard.
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(this, &press);
}

bool CFocusEditCtrl::SetDistanceText(const std::string& word) {
  double metres = 0.0;
  if (!DistanceOfWord(word, metres)) return false;
  const QString reading = FormatDistance(metres);
  if (m_bAppend != 0) {
    setText(text() + reading);
    end(false);
  } else {
    setText(reading);
  }
  return true;
}

void CFocusEditCtrl::AfterReading() {
  if (m_bAdvance == 0) {
    selectAll();
  } else if (m_bAppend == 0) {
    m_advanceTimer.start();
  }
}

double CFocusEditCtrl::MeasureDistance() {
  IDeviceConnnect* meter = CurrentLaserMeter();
  if (meter == nullptr) return 0.0;
  return MeasureWithCommand(*meter, "g\r", 0);
}

void CFocusEditCtrl::TwoShotDifference() {
  IDeviceConnnect* meter = CurrentLaserMeter();
  if (meter == nullptr) return;
  // The field's own worker must not read the meter's reply to the measure command.
  if (!m_listening.Pause()) return;
  const QPointer<CFocusEditCtrl> self(this);
  const double reading = MeasureDistance();
  // A failure was reported in a message box, during which the field may have gone.
  if (self.isNull()) return;
  if (std::fabs(m_dPendingFirst) < 1e-5) {
    m_dPendingFirst = reading;
    if (reading > 0.0) SwitchDistoLaser(*meter, true);
  } else {
    const double first = m_dPendingFirst;
    m_dPendingFirst = 0.0;
    // A failed second reading ends the pair; first minus nothing is no distance.
    if (reading > 0.0 && SetDistanceText(MakeDistanceWord(first - reading))) AfterReading();
  }
  if (!self.isNull() && hasFocus()) m_listening.Start();
}

void CFocusEditCtrl::OnInstrumentWord(const std::string& word) {
  const MeterWord read = ReadMeterWord(word);
  if (read.kind == MeterWord::Kind::malformed) {
    // Typed into the field, a word cut short or run into the next would be a length never
    // measured.
    ShowMessage(RejectedWordMessage(word));
    return;
  }
  if (read.kind == MeterWord::Kind::key) {
    switch (read.code) {
      case kKeyNext:
        PressKey(Qt::Key_Tab, Qt::NoModifier);
        break;
      case kKeyPrevious:
        PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
      case kKeyDifference:
        TwoShotDifference();
        break;
      case kKeyClear:
      case kKeyClearAlt:
        selectAll();
        PressKey(Qt::Key_Delete, Qt::NoModifier);
        break;
      default:
        break;
    }
    return;
  }
  if (read.kind == MeterWord::Kind::distance && SetDistanceText(word)) AfterReading();
}
