#include "UnexpectedPrompts.h"

#include <gtest/gtest.h>

PromptResult UnexpectedPrompts::Ask(const std::string& text, PromptButtons, PromptResult, PromptIcon) {
  ADD_FAILURE() << "unexpected message: " << text;
  // Cancel where the box offers it, so that the code under test backs out rather than going on.
  return PromptResult::cancel;
}

bool UnexpectedPrompts::ChooseFile(FileDialogRequest& request) {
  ADD_FAILURE() << "unexpected file dialog: " << request.title;
  return false;
}

namespace {

class UnexpectedPromptsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { m_previous = SetPromptService(&m_prompts); }
  void TearDown() override { SetPromptService(m_previous); }

 private:
  UnexpectedPrompts m_prompts;
  PromptService* m_previous = nullptr;
};

}  // namespace

void InstallUnexpectedPromptsEnvironment() {
  ::testing::AddGlobalTestEnvironment(new UnexpectedPromptsEnvironment);  // gtest owns it
}
