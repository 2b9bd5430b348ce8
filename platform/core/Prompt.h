#pragma once
// Message boxes behind a service, so that model code can tell the user something without a
// window system, and tests can script the answers. Without a service the default answer is
// taken.

#include <string>

enum class PromptButtons { ok, okCancel, yesNo, yesNoCancel };
enum class PromptResult { ok, cancel, yes, no };
enum class PromptIcon { none, information, warning, error, question };

// A file dialog: what it asks for, and the name chosen.
struct FileDialogRequest {
  bool open = true;  // an open dialog, else a save dialog
  std::string title;
  // Filters as "Name (*.ext)|*.ext|Other (*.*)|*.*||" (the first is the one shown).
  std::string filters;
  std::string defaultExtension;  // without the dot; added to a name typed without one
  // Proposed on the way in, chosen on the way out: a path, in the file system's own bytes.
  std::string fileName;
};

class PromptService {
 public:
  virtual ~PromptService() = default;
  virtual PromptResult Ask(const std::string& text, PromptButtons buttons, PromptResult defaultButton,
                           PromptIcon icon) = 0;
  // Runs a file dialog; true with the chosen name in the request, false when cancelled.
  virtual bool ChooseFile(FileDialogRequest& request) = 0;
};

// The service in use; returns the previous one. Null removes it.
PromptService* SetPromptService(PromptService* service);
PromptService* GetPromptService();

PromptResult ShowMessage(const std::string& text, PromptButtons buttons = PromptButtons::ok,
                         PromptResult defaultButton = PromptResult::ok, PromptIcon icon = PromptIcon::none);

// A service for runs without a user at the screen: every message goes to the standard error
// stream and takes its default answer; no file is chosen.
class BatchPromptService : public PromptService {
 public:
  PromptResult Ask(const std::string& text, PromptButtons buttons, PromptResult defaultButton,
                   PromptIcon icon) override;
  bool ChooseFile(FileDialogRequest& request) override;
};

// Asks for a file name; without a service nothing is chosen.
bool ChooseFile(FileDialogRequest& request);

// The program's message for an internal inconsistency.
extern const char* const kSystemFailedMessage;
