#include "instruments/dialogs/MeterListening.h"

#include <QMetaObject>
#include <QWidget>

#include "instruments/DeviceConnect.h"
#include "instruments/LaserMeasure.h"
#include "platform/core/Prompt.h"

namespace {
constexpr int kStopWaitMs = 1000;
}  // namespace

MeterListening::MeterListening(QWidget* owner, WordAction onWord, ShadeAction onShade)
    : m_owner(owner), m_onWord(std::move(onWord)), m_onShade(std::move(onShade)) {}

MeterListening::~MeterListening() {
  m_listening = false;
  // The reader's own destructor waits for the worker however long it takes: it reads with a
  // short time-out, and it must not outlive the control whose words it hands over.
  m_reader.Stop(kStopWaitMs);
}

QColor MeterListening::ColourOf(Shade shade) {
  switch (shade) {
    case Shade::notConnected:
      return QColor(207, 125, 125);
    case Shade::listening:
      return QColor(125, 207, 125);
    case Shade::idle:
      break;
  }
  return QColor(22, 117, 207);
}

void MeterListening::SetShade(Shade shade) {
  m_shade = shade;
  if (m_onShade) m_onShade();
}

bool MeterListening::IsReading() const {
  return m_listening && m_reader.IsReading();
}

bool MeterListening::Start() {
  IDeviceConnnect* meter = CurrentLaserMeter();
  if (meter == nullptr || meter->IsConnected() == 0) {
    SetShade(Shade::notConnected);
    return false;
  }
  // A worker let go of the meter when its device was set up anew: a new one starts.
  if (m_listening && m_reader.IsReading()) {
    SetShade(Shade::listening);
    return true;
  }
  const int session = ++m_session;
  const QPointer<QWidget> owner(m_owner);
  // Both run on the worker thread: they only queue the work for the owner's thread, where the
  // owner's liveness and the session are checked.
  auto onWord = [this, owner, session](const std::string& word, int) {
    QMetaObject::invokeMethod(
        owner.data(),
        [this, owner, session, word] {
          if (owner.isNull() || !m_listening || session != m_session) return;
          if (m_onWord) m_onWord(word);
        },
        Qt::QueuedConnection);
  };
  auto onLost = [this, owner, session] {
    QMetaObject::invokeMethod(
        owner.data(),
        [this, owner, session] {
          if (owner.isNull() || !m_listening || session != m_session) return;
          m_listening = false;
          SetShade(Shade::notConnected);
        },
        Qt::QueuedConnection);
  };
  bool started = m_reader.Start(meter, session, onWord, true, onLost);
  if (!started) {
    // The worker of an earlier session did not end when it was stopped; it ends at its next
    // read, so one more wait is enough. Two workers must never share the port.
    if (m_reader.Stop(kStopWaitMs)) started = m_reader.Start(meter, session, onWord, true, onLost);
  }
  if (!started) {
    ShowMessage(kReaderStopTimeoutMessage);
    SetShade(Shade::idle);
    return false;
  }
  m_listening = true;
  SetShade(Shade::listening);
  return true;
}

bool MeterListening::Pause() {
  m_listening = false;
  if (m_reader.Stop(kStopWaitMs)) return true;
  ShowMessage(kReaderStopTimeoutMessage);
  return false;
}

void MeterListening::Stop() {
  Pause();
  SetShade(Shade::idle);
}
