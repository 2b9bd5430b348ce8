/*
 * Stands in as the prompt service for as long as the object lives, answering message boxes and
 * file dialogs from two separate queues. The order is therefore checked within each kind, but not
 * between a message and a file dialog.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

ScriptedPrompts::ScriptedPrompts() : m_previous(SetPromptService(this)) {}

ScriptedPrompts::~ScriptedPrompts() {
  // The earlier service comes back first, then whatever is left in either queue is reported.
  // Nested objects must end in reverse order for this to restore the right one.
  SetPromptService(m_previous);
  for (const Expected& e : m_expected) ADD_FAILURE() << "message never shown: " << (e.any ? "(any)" : e.text);
  for (const std::string& f : m_files) ADD_FAILURE() << "file dialog never shown (would choose " << f << ")";
}

ScriptedPrompts& ScriptedPrompts::Expect(const std::string& text, PromptResult answer) {
  m_expected.push_back({text, answer, false});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectAny(PromptResult answer) {
  m_expected.push_back({"", answer, true});
  return *this;
}

PromptResult ScriptedPrompts::Ask(const std::string& text, PromptButtons, PromptResult defaultButton, PromptIcon) {
  shown.push_back(text);
  if (m_expected.empty()) {
    ADD_FAILURE() << "unexpected message: " << text;
    // The failure does not stop the code under test, so it still needs an answer and gets the
    // default button.
    return defaultButton;
  }
  Expected e = m_expected.front();
  m_expected.pop_front();
  if (!e.any) {
    // A wrong text still uses up the expectation and gets its answer, so later messages stay in
    // step.
    EXPECT_EQ(e.text, text);
  }
  return e.answer;
}

ScriptedPrompts& ScriptedPrompts::ExpectFile(const std::string& chosenName) {
  m_files.push_back(chosenName);
  return *this;
}

bool ScriptedPrompts::ChooseFile(FileDialogRequest& request) {
  // The request is copied before the chosen name is written into it, so tests see it as the caller
  // opened it.
  fileDialogs.push_back(request);
  if (m_files.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << request.title;
    return false;
  }
  const std::string name = m_files.front();
  m_files.pop_front();
  if (name.empty()) return false;
  request.fileName = name;
  return true;
}
