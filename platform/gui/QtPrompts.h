#pragma once
// The prompt service on screen: message boxes and file dialogs.

#include <QPointer>
#include <QWidget>

#include "platform/core/Prompt.h"

class QtPromptService : public PromptService {
 public:
  // Boxes are owned by the window (the main frame) when it is given.
  explicit QtPromptService(QWidget* owner = nullptr) : m_owner(owner) {}
  void SetOwner(QWidget* owner) { m_owner = owner; }

  PromptResult Ask(const std::string& text, PromptButtons buttons, PromptResult defaultButton,
                   PromptIcon icon) override;
  bool ChooseFile(FileDialogRequest& request) override;

 private:
  QPointer<QWidget> m_owner;
};

// "Name (*.a)|*.a|All (*.*)|*.*||" as Qt's "Name (*.a);;All (*.*)".
QString QtFilterFromPattern(const std::string& filters);
