/*
 * Answers the set-up dialogs' questions without a window: each question is counted, then answered
 * from a preset field. A field left unset plays the user cancelling. ScopedSetupService swaps a
 * service in and puts the former one back, so nested scopes must end in reverse order.
 */
#pragma once
// The set-up dialogs' answers as a test gives them.

#include <optional>
#include <string>

#include "instruments/DeviceConnect.h"

// The user's choices in the set-up dialogs, as a test gives them.
class ChoicesForTest : public DeviceSetupService {
 public:
  bool ChooseDisto(DistoChoice& choice) override {
    ++distoAsked;
    if (!distoAnswer) return false;
    choice = *distoAnswer;
    return true;
  }
  bool ChooseInstrument(InstrumentChoice& choice, bool comObjectLayout) override {
    ++instrumentAsked;
    // Noted before the answer is looked at, so a cancelled question records it too.
    lastLayoutWasComObject = comObjectLayout;
    if (!instrumentAnswer) return false;
    choice = *instrumentAnswer;
    return true;
  }
  bool ChooseBluetoothDevice(std::string& address) override {
    ++bluetoothAsked;
    if (bluetoothAnswer.empty()) return false;
    address = bluetoothAnswer;
    return true;
  }
  std::optional<DistoChoice> distoAnswer;
  std::optional<InstrumentChoice> instrumentAnswer;
  std::string bluetoothAnswer;
  int distoAsked = 0, instrumentAsked = 0, bluetoothAsked = 0;
  bool lastLayoutWasComObject = false;
};

class ScopedSetupService {
 public:
  // The service is not owned and must outlive the scope.
  explicit ScopedSetupService(DeviceSetupService* s) : m_previous(SetDeviceSetupService(s)) {}
  ~ScopedSetupService() { SetDeviceSetupService(m_previous); }

 private:
  DeviceSetupService* m_previous;
};
