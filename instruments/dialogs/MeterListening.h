#pragma once
// What the listening field and the listening button share: while the control has the focus, a
// worker of its own listens to the laser meter, and the words it reads are acted on by the
// control on the user-interface thread. The control's colour tells the user whether the meter
// listens (green), is missing (red) or the control is idle (blue).

#include <QColor>
#include <QPointer>
#include <functional>
#include <string>

#include "instruments/MeterReader.h"

class QWidget;

class MeterListening {
 public:
  enum class Shade { idle, notConnected, listening };

  // Both run on the user-interface thread: a word of the current listening session, and a
  // change of the shade the owner shows.
  using WordAction = std::function<void(const std::string& word)>;
  using ShadeAction = std::function<void()>;

  MeterListening(QWidget* owner, WordAction onWord, ShadeAction onShade);
  // Stops and joins the worker, without a message: the owner is going away, and a message box
  // would let queued words reach a control that is half destroyed.
  ~MeterListening();
  MeterListening(const MeterListening&) = delete;
  MeterListening& operator=(const MeterListening&) = delete;

  // Starts listening when the laser meter is connected; the shade becomes listening, or not
  // connected when there is no connected meter (false then, and no worker runs).
  bool Start();
  // Ends the listening: the worker is joined (at most 1000 ms; "Error in Bluetooth Handler"
  // after that). Words still on their way are dropped. The shade becomes idle.
  void Stop();
  // Ends the listening without changing the shade (for an exchange with the meter in between).
  // True when the worker ended in time.
  bool Pause();
  bool IsReading() const;
  // Waits at most timeoutMs until the worker listens (it has dropped what the line held
  // before); false when it does not.
  bool WaitUntilListening(int timeoutMs) const { return m_listening && m_reader.WaitUntilListening(timeoutMs); }

  Shade CurrentShade() const { return m_shade; }
  QColor CurrentColour() const { return ColourOf(m_shade); }
  static QColor ColourOf(Shade shade);

 private:
  void SetShade(Shade shade);

  QWidget* m_owner;
  WordAction m_onWord;
  ShadeAction m_onShade;
  Shade m_shade = Shade::idle;
  // Words are accepted only from the session that is current and still listening; a word read
  // just before a stop arrives after it and is dropped.
  int m_session = 0;
  bool m_listening = false;
  MeterReader m_reader;
};
