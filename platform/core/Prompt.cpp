/*
 * Passes questions and file choices to one installed service, and answers without a user when none
 * is installed or the batch service is.
 */
#include "Prompt.h"

#include <cstdio>

namespace {
// Not owned: whoever installs a service keeps it alive until another replaces it.
PromptService* g_service = nullptr;
}

const char* const kSystemFailedMessage =
    "The system has failed.  Try saving your work with a *different* filename, then restarting the program";

// Returning the previous service lets a caller install its own for a while and then put the old
// one back.
PromptService* SetPromptService(PromptService* service) {
  PromptService* previous = g_service;
  g_service = service;
  return previous;
}

PromptService* GetPromptService() {
  return g_service;
}

PromptResult ShowMessage(const std::string& text, PromptButtons buttons, PromptResult defaultButton, PromptIcon icon) {
  if (g_service == nullptr) return defaultButton;
  return g_service->Ask(text, buttons, defaultButton, icon);
}

bool ChooseFile(FileDialogRequest& request) {
  return g_service != nullptr && g_service->ChooseFile(request);
}

PromptResult BatchPromptService::Ask(const std::string& text, PromptButtons, PromptResult defaultButton, PromptIcon) {
  std::fprintf(stderr, "KOV: %s\n", text.c_str());
  return defaultButton;
}

bool BatchPromptService::ChooseFile(FileDialogRequest& request) {
  std::fprintf(stderr, "KOV: no file chosen for \"%s\"\n", request.title.c_str());
  return false;
}
