#pragma once
// A total-station link for the codec tests: answers each command with the next scripted reply
// (nothing once they run out, as a silent instrument would) and records what was sent.

#include <deque>
#include <string>
#include <vector>

#include "instruments/TotalStationLink.h"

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
