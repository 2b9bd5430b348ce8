#pragma once
// The edit field of every length, height and coordinate entry: it colours itself, filters typed
// characters and, while it has the focus and the laser meter is connected, listens to the meter:
// a distance taken at the meter is typed into the field and the focus moves on; the meter's keys
// move between fields, clear the field or take a two-shot difference. Dialogs use it in place of
// a plain line edit and set its flags after construction.

#include <QLineEdit>
#include <QTimer>
#include <string>

#include "instruments/dialogs/MeterListening.h"

class CFocusEditCtrl : public QLineEdit {
  Q_OBJECT

 public:
  // The meter keys the field acts on.
  static constexpr int kKeyNext = 1;
  static constexpr int kKeyPrevious = 2;
  static constexpr int kKeyDifference = 10;
  static constexpr int kKeyClear = 12;
  static constexpr int kKeyClearAlt = 15;
  // The pause between a reading and the Tab that moves on.
  static constexpr int kAdvanceDelayMs = 100;

  explicit CFocusEditCtrl(QWidget* parent = nullptr);
  ~CFocusEditCtrl() override;

  // Starts listening; 1 when the meter listens (also when it already did), 0 when no meter is
  // connected (the field turns red).
  int StartReader();
  // Ends listening and waits for the worker (at most 1000 ms, then "Error in Bluetooth
  // Handler"); the field turns idle.
  void StopReader();
  bool IsReading() const { return m_listening.IsReading(); }
  // Waits at most timeoutMs until the worker listens; false when it does not.
  bool WaitUntilListening(int timeoutMs) const { return m_listening.WaitUntilListening(timeoutMs); }

  // One measurement commanded from the field ("g\r"); 0 after a failure already reported.
  double MeasureDistance();
  // Acts on a word of the meter; on the user-interface thread.
  void OnInstrumentWord(const std::string& word);
  // Puts the distance of a distance word into the field (replacing or appending); words of 14
  // characters or fewer are ignored. True when the text was set.
  bool SetDistanceText(const std::string& word);

  QColor CurrentColour() const { return m_listening.CurrentColour(); }
  MeterListening::Shade CurrentShade() const { return m_listening.CurrentShade(); }

  int m_bAppend = 0;           // a reading is appended to the text instead of replacing it
  int m_bAdvance = 1;          // a reading is followed by a Tab
  int m_bZeroKey = 0;          // "z" or "Z" makes the text "0.000"
  std::string m_strForbidden;  // characters swallowed when m_bForbid is set
  std::string m_strAllowed;    // the only characters let through when m_bAllowOnly is set
  bool m_bForbid = false;
  bool m_bAllowOnly = false;
  double m_dPendingFirst = 0.0;  // the first reading of a two-shot difference, 0 when none

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ApplyColours();
  void OnTextChanged(const QString& text);
  void AfterReading();
  void TwoShotDifference();
  void PressKey(int key, Qt::KeyboardModifiers modifiers);

  MeterListening m_listening;
  QTimer m_advanceTimer;
};
