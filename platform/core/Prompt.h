#pragma once
// Message boxes behind a service, so that model code can tell the user something without a
// window system, and tests can script the answers. Without a service the default answer is
// taken.

#include <string>

enum class PromptButtons { ok, okCancel, yesNo, yesNoCancel };
enum class PromptResult { ok, cancel, yes, no };
enum class PromptIcon { none, information, warning, error, question };

class PromptService {
 public:
  virtual ~PromptService() = default;
  virtual PromptResult Ask(const std::string& text, PromptButtons buttons, PromptResult defaultButton,
                           PromptIcon icon) = 0;
};

// The service in use; returns the previous one. Null removes it.
PromptService* SetPromptService(PromptService* service);
PromptService* GetPromptService();

PromptResult ShowMessage(const std::string& text, PromptButtons buttons = PromptButtons::ok,
                         PromptResult defaultButton = PromptResult::ok, PromptIcon icon = PromptIcon::none);

// The program's message for an internal inconsistency.
extern const char* const kSystemFailedMessage;
