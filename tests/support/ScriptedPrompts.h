#pragma once
// A prompt service for tests: every message box must be expected, in order, with its answer.
// An unexpected one fails the test; one expected but never shown fails it at the end.

#include <deque>
#include <string>
#include <vector>

#include "platform/core/Prompt.h"

class ScriptedPrompts : public PromptService {
 public:
  ScriptedPrompts();
  ~ScriptedPrompts() override;

  // Expects the text next, answered with the answer.
  ScriptedPrompts& Expect(const std::string& text, PromptResult answer = PromptResult::ok);
  // Expects some message next, whatever its text (the test then looks at `shown`).
  ScriptedPrompts& ExpectAny(PromptResult answer = PromptResult::ok);
  PromptResult Ask(const std::string& text, PromptButtons buttons, PromptResult defaultButton,
                   PromptIcon icon) override;
  // Expects a file dialog next; it is answered with the name (an empty name cancels it).
  ScriptedPrompts& ExpectFile(const std::string& chosenName);
  bool ChooseFile(FileDialogRequest& request) override;

  std::vector<FileDialogRequest> fileDialogs;

  std::vector<std::string> shown;

 private:
  struct Expected {
    std::string text;
    PromptResult answer;
    bool any = false;
  };
  std::deque<Expected> m_expected;
  std::deque<std::string> m_files;
  PromptService* m_previous;
};
