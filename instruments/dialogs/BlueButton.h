#pragma once
// A push button that listens to the laser meter while it has the focus: a distance taken at the
// meter presses the button, and the meter's navigation keys move the focus like Tab and
// Shift+Tab. The measure buttons of the placement panes use it.

#include <QPushButton>
#include <QTimer>
#include <string>

#include "instruments/dialogs/MeterListening.h"

class CBlueButton : public QPushButton {
  Q_OBJECT

 public:
  static constexpr int kKeyNext = 1;
  static constexpr int kKeyPrevious = 2;
  // The pause between a distance and the press of the button.
  static constexpr int kClickDelayMs = 100;

  explicit CBlueButton(QWidget* parent = nullptr);
  explicit CBlueButton(const QString& text, QWidget* parent = nullptr);
  ~CBlueButton() override;

  // Starts listening; 1 when the meter listens, 0 when no meter is connected.
  int StartListener();
  // Ends listening and waits for the worker (at most 1000 ms, then "Error in Bluetooth
  // Handler").
  void StopListener();
  bool IsReading() const { return m_listening.IsReading(); }
  // Waits at most timeoutMs until the worker listens; false when it does not.
  bool WaitUntilListening(int timeoutMs) const { return m_listening.WaitUntilListening(timeoutMs); }

  // Acts on a word of the meter; on the user-interface thread.
  void OnDeviceText(const std::string& word);

  QColor CurrentColour() const { return m_listening.CurrentColour(); }
  MeterListening::Shade CurrentShade() const { return m_listening.CurrentShade(); }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ApplyColours();
  void PressKey(int key, Qt::KeyboardModifiers modifiers);

  MeterListening m_listening;
  QTimer m_clickTimer;
};
