#pragma once
// A laser meter for tests that answers its commands from a table and notes what it was sent;
// every other operation of the device answers nothing.

#include <map>
#include <string>
#include <vector>

#include "instruments/DeviceConnect.h"

class TableDisto : public IDeviceConnnect {
 public:
  std::map<std::string, std::string> answers;  // command -> reply ("" when not in the table)
  // "Send:" or "Cmd:" + command, and "-" when no reply was wanted.
  std::vector<std::string> sent;

  std::string DistoCommand(const std::string& c, int want, int) override { return Answer("Cmd:", c, want); }
  std::string DistoSend(const std::string& c, int want) override { return Answer("Send:", c, want); }

  int IsConnected() override { return 1; }
  std::string ReadReply() override { return {}; }
  std::string SendCommand(const std::string&) override { return {}; }
  void ApplyPortSettings() override {}
  int Open() override { return 1; }
  void Setup() override {}
  void InitDistoKeyboard() override {}
  void Close() override {}
  void SetReadTimeout(int) override {}
  int ReadBytes(char*, int) override { return 0; }
  int ReadChars(std::string&, int) override { return 0; }
  void Flush() override {}
  std::string ReadInstrumentReply() override { return {}; }
  std::string SendNoReply(const std::string&) override { return {}; }
  std::string RequestData() override { return {}; }
  void LoadSettings(DeviceSettingsStore&) override {}

 private:
  std::string Answer(const std::string& kind, const std::string& command, int wantReply) {
    sent.push_back(kind + command + (wantReply ? "" : "-"));
    const auto it = answers.find(command);
    return it == answers.end() ? std::string() : it->second;
  }
};
