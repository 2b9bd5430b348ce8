#pragma once
// A total-station device for tests: it answers each exchange (SendCommand, ReadInstrumentReply,
// SendNoReply, RequestData) with the next scripted reply, nothing once they run out (as a silent
// instrument would), and records what it was sent. The instrument type and offset are the
// device's own members, set by the test.

#include <deque>
#include <string>
#include <vector>

#include "instruments/DeviceConnect.h"

class ScriptedStationDevice : public IDeviceConnnect {
 public:
  explicit ScriptedStationDevice(std::string type = "MANUAL", double offset = 0.0) {
    m_strInstrumentType = std::move(type);
    m_dOffset = offset;
  }
  ScriptedStationDevice& Then(std::string reply) {
    replies.push_back(std::move(reply));
    return *this;
  }

  std::string SendCommand(const std::string& c) override { return Answer(c); }
  std::string ReadInstrumentReply() override { return Answer("<read>"); }
  std::string SendNoReply(const std::string& c) override {
    sent.push_back(c);
    return {};
  }
  std::string RequestData() override { return Answer("<request>"); }

  int IsConnected() override { return 1; }
  std::string ReadReply() override { return {}; }
  std::string DistoCommand(const std::string&, int, int) override { return {}; }
  std::string DistoSend(const std::string&, int) override { return {}; }
  void ApplyPortSettings() override {}
  int Open() override { return 1; }
  void Setup() override {}
  void InitDistoKeyboard() override {}
  void Close() override {}
  void SetReadTimeout(int) override {}
  int ReadBytes(char*, int) override { return 0; }
  int ReadChars(std::string&, int) override { return 0; }
  void Flush() override {}
  void LoadSettings(DeviceSettingsStore&) override {}

  std::deque<std::string> replies;
  std::vector<std::string> sent;

 private:
  std::string Answer(const std::string& command) {
    sent.push_back(command);
    if (replies.empty()) return {};
    std::string reply = std::move(replies.front());
    replies.pop_front();
    return reply;
  }
};
