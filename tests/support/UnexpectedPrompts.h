#pragma once
// The prompt service every test program starts with: any message box or file dialog that a
// test did not script fails that test at once instead of blocking on a window nobody answers
// or quietly taking the default answer. Tests that expect prompts put ScriptedPrompts in front
// of it for their duration.

#include "platform/core/Prompt.h"

class UnexpectedPrompts : public PromptService {
 public:
  PromptResult Ask(const std::string& text, PromptButtons buttons, PromptResult defaultButton,
                   PromptIcon icon) override;
  bool ChooseFile(FileDialogRequest& request) override;
};

// Installs UnexpectedPrompts for the whole test program; called by both test mains.
void InstallUnexpectedPromptsEnvironment();
