#pragma once
// The modal boxes of room capture, opened through one seam so that tests can answer them: the
// "Enter Wall Dimension" box of typed lengths, the bearing box of the 'B' key, and the
// calculator pane. The shell provides the real boxes; tests script their answers.

#include <functional>
#include <string>

// What the length box starts with and gives back.
struct LengthEntry {
  std::string caption;
  std::string prompt;
  int caretAtEnd = 0;                // 1: the start value written as a whole number, caret at the end
  int measure = 0;                   // 1: the laser meter can fill the field
  double value = 0.0;                // start value; the result after OK, in metres
  std::string startText = "MONKEY";  // "MONKEY": the caller gave no start text
};

class ModalDialogs {
 public:
  virtual ~ModalDialogs() = default;

  // The length box, modal; true after OK with entry.value the length.
  virtual bool EnterLength(LengthEntry& entry) = 0;
  // The bearing box (dd.mmss text), modal; every change is applied at once through `live`;
  // true after OK with the text as typed.
  virtual bool EnterBearing(std::string& bearingText, const std::function<void(double dms)>& live) = 0;
  // Shows the calculator pane, made the first time.
  virtual void ShowCalculator() = 0;
};
