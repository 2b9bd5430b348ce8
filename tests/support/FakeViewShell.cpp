#include "FakeViewShell.h"

#include <gtest/gtest.h>

void FakeLaserMeter::StartReader() {
  calls.push_back("start");
  reading = true;
}

bool FakeLaserMeter::StopReader(int) {
  calls.push_back("stop");
  if (stopsWhenAsked) reading = false;
  return stopsWhenAsked;
}

ScriptedModalDialogs::~ScriptedModalDialogs() {
  for (const Expected& e : m_expected) ADD_FAILURE() << "The " << e.kind << " box was expected but never opened";
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectLength(double value, bool ok) {
  m_expected.push_back({"length", value, {}, ok});
  return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectBearing(const std::string& text, bool ok) {
  m_expected.push_back({"bearing", 0.0, text, ok});
  return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectCalculator() {
  m_expected.push_back({"calculator", 0.0, {}, true});
  return *this;
}

ScriptedModalDialogs::Expected ScriptedModalDialogs::Next(const std::string& kind) {
  if (m_expected.empty() || m_expected.front().kind != kind) {
    ADD_FAILURE() << "Unexpected " << kind << " box";
    return Expected{kind, 0.0, {}, false};
  }
  Expected e = m_expected.front();
  m_expected.pop_front();
  return e;
}

bool ScriptedModalDialogs::EnterLength(LengthEntry& entry) {
  lengthBoxes.push_back(entry);
  const Expected e = Next("length");
  if (e.ok) entry.value = e.value;
  return e.ok;
}

bool ScriptedModalDialogs::EnterBearing(std::string& bearingText, const std::function<void(double)>& live) {
  const Expected e = Next("bearing");
  if (e.ok) {
    bearingText = e.text;
    if (live) live(std::stod(e.text));
  }
  return e.ok;
}

void ScriptedModalDialogs::ShowCalculator() {
  Next("calculator");
}
