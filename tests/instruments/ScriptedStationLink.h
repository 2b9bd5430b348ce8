#pragma once
// For the codec tests: a total-station link that answers each command with the next scripted
// reply (nothing once they run out, as a silent instrument would) and records what was sent, and
// a prompt service that takes every message (for garbage runs, whose messages are not the point).

#include <deque>
#include <string>
#include <vector>

#include "instruments/TotalStationLink.h"
#include "platform/core/Prompt.h"

class ScriptedStationLink : public TotalStationLink {
 public:
  ScriptedStationLink& Then(std::string reply) {
    replies.push_back(std::move(reply));
    return *this;
  }
  std::string SendCommand(const std::string& command) override {
    sent.push_back(command);
    if (replies.empty()) return {};
    std::string reply = replies.front();
    replies.pop_front();
    return reply;
  }
  std::deque<std::string> replies;
  std::vector<std::string> sent;
};

class AnyPrompts : public PromptService {
 public:
  AnyPrompts() : m_previous(SetPromptService(this)) {}
  ~AnyPrompts() override { SetPromptService(m_previous); }
  PromptResult Ask(const std::string&, PromptButtons, PromptResult defaultButton, PromptIcon) override {
    return defaultButton;
  }
  bool ChooseFile(FileDialogRequest&) override { return false; }

 private:
  PromptService* m_previous;
};
