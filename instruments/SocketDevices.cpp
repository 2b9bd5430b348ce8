// The laser meter and the total station over a Bluetooth serial link.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "instruments/DeviceConnect.h"
#include "instruments/DeviceSettings.h"
#include "instruments/MeterReader.h"

// ---- Laser meter ----------------------------------------------------------------------------

int CSocketDisto::Open() {
  // An open link is left alone, so ApplyPortSettings and Setup can call this at any time without
  // dropping a working connection.
  if (m_link.IsConnected()) return 1;
  // The stored address is tried before the user is asked; the chooser comes up only when the link
  // is still not ready after this.
  if (!m_link.IsReady() && !m_strBluetoothAddress.empty()) m_link.SetDevice(m_strBluetoothAddress);
  if (!m_link.IsReady()) {
    DeviceSetupService* service = GetDeviceSetupService();
    std::string address;
    // A cancelled choice or an empty address ends here, before the stored address is touched.
    if (service == nullptr || !service->ChooseBluetoothDevice(address) || address.empty()) return 0;
    m_strBluetoothAddress = address;
    m_link.SetDevice(address);
  }
  return m_link.Connect() ? 1 : 0;
}

void CSocketDisto::Close() {
  // The readers working on this device are stopped while the link still exists; the other order
  // would leave them reading from a closed one.
  MeterReader::StopAllOn(this);
  m_link.Disconnect();
}

bool CSocketDisto::IsOpen() const {
  return m_link.IsConnected();
}

int CSocketDisto::IsConnected() {
  return m_link.IsConnected() ? 1 : 0;
}

void CSocketDisto::Flush() {
  m_link.Flush();
}

// The count is ignored and whatever the link holds is handed over. Both failure and silence return
// 0, but a lost link clears the text while silence leaves it as it was, so callers should pass in
// an empty string, as ReadReply does.
int CSocketDisto::ReadChars(std::string& out, int /*count*/) {
  std::string text;
  const long n = m_link.Read(text);
  if (n < 0) {
    out.clear();
    return 0;
  }
  if (n > 0) {
    out = text;
    return static_cast<int>(n);
  }
  return 0;
}

int CSocketDisto::ReadBytes(char* buffer, int count) {
  // The link delivers what has arrived at once; what does not fit the caller's buffer is
  // dropped, as the readers only use this to drain the line and to wait for its first byte.
  std::string text;
  const long n = m_link.Read(text);
  // The link has already been read at this point, so a null buffer or a zero count still uses up
  // what had arrived. The copied bytes get no terminating zero; the caller must go by the returned
  // length.
  if (n <= 0 || buffer == nullptr || count <= 0) return 0;
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(count));
  std::memcpy(buffer, text.data(), copied);
  return static_cast<int>(copied);
}

// The timeout is ignored: the time the meter gets to answer depends on its type alone. An empty
// command skips the flush and the write, so the call only waits and reads.
std::string CSocketDisto::DistoCommand(const std::string& command, int wantReply, int /*timeoutMs*/) {
  DropLateReply();
  if (!command.empty()) {
    // What the link holds from before this command is no answer to it.
    m_link.Flush();
    if (!m_link.Write(command)) return {};
  }
  // ReadReply looks at the link once without waiting, so this pause is what gives the meter time
  // to answer. It also applies when no reply is wanted, which spaces out successive commands.
  if (m_nDistoType >= 2 && m_nDistoType <= 4)
    DevicePause(1000);
  else if (m_nDistoType == 5)
    DevicePause(500);
  if (!wantReply) return std::string();
  std::string reply = ReadReply();
  // An empty read counts as a timeout, so a lost link and a slow meter are noted alike.
  if (reply.empty()) NoteReplyTimedOut();
  return reply;
}

std::string CSocketDisto::DistoSend(const std::string& command, int wantReply) {
  return DistoCommand(command, wantReply, 500);
}

std::string CSocketDisto::ReadReply() {
  std::string reply;
  ReadChars(reply, 0);
  return reply;
}

// The result of Open is dropped here; a caller learns whether it worked from IsOpen.
void CSocketDisto::ApplyPortSettings() {
  Open();
}
void CSocketDisto::InitDistoKeyboard() {}
void CSocketDisto::SetReadTimeout(int) {}
std::string CSocketDisto::SendCommand(const std::string&) {
  return {};
}
std::string CSocketDisto::ReadInstrumentReply() {
  return {};
}
std::string CSocketDisto::SendNoReply(const std::string&) {
  return {};
}
std::string CSocketDisto::RequestData() {
  return {};
}

void CSocketDisto::Setup() {
  DeviceSetupService* service = GetDeviceSetupService();
  std::string address;
  if (service == nullptr || !service->ChooseBluetoothDevice(address) || address.empty()) return;
  // Choosing the address already in use on a ready link skips the teardown, and Open then returns
  // at once if the link is still connected.
  if (address != m_strBluetoothAddress || !m_link.IsReady()) {
    MeterReader::StopAllOn(this);
    m_link.Disconnect();
    m_strBluetoothAddress = address;
    m_link.SetDevice(address);
  }
  Open();
}

void CSocketDisto::LoadSettings(DeviceSettingsStore& settings) {
  LoadDistoSettings(*this, settings);
}

// ---- Total station --------------------------------------------------------------------------

std::string CSocketInst::SendCommand(const std::string& command) {
  // An empty command, as RequestData sends it, writes nothing and goes straight to waiting for
  // data.
  if (!command.empty()) {
    if (!m_link.Write(command + "\r\n")) return {};
    Flush();
  }
  // ReadReply starts its own wait after this pause, so a silent instrument blocks the caller for
  // about 500 ms plus m_nReplyWaitMs.
  DevicePause(500);
  return ReadReply();
}

std::string CSocketInst::ReadReply() {
  // Waits for the first piece of the answer; a lost link ends the wait at once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nReplyWaitMs);
  std::string reply;
  for (;;) {
    std::string piece;
    const long n = m_link.Read(piece);
    if (n > 0) {
      reply += piece;
      break;
    }
    // The deadline is tested after the read, so even a wait of zero looks at the link once.
    if (n < 0 || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One leading star is removed and no more: "*123" becomes "123".
  if (!reply.empty() && reply[0] == '*') reply.erase(0, 1);
  return reply;
}

std::string CSocketInst::ReadInstrumentReply() {
  return ReadReply();
}

// Blocks as long as SendCommand does, because the answer is still read and then dropped. The
// returned text is fixed.
std::string CSocketInst::SendNoReply(const std::string& command) {
  // The instruments expect the line doubled-terminated on this link.
  SendCommand(command + "\r\n");
  return "Success";
}

std::string CSocketInst::RequestData() {
  return SendCommand("");
}
std::string CSocketInst::DistoCommand(const std::string&, int, int) {
  return {};
}
std::string CSocketInst::DistoSend(const std::string& command, int wantReply) {
  return DistoCommand(command, wantReply, 500);
}

void CSocketInst::Setup() {
  DeviceSetupService* service = GetDeviceSetupService();
  if (service == nullptr) return;
  InstrumentChoice choice;
  choice.instrumentType = m_strInstrumentType;
  if (!service->ChooseInstrument(choice, true)) return;
  // The type is stored before the Bluetooth choice, so cancelling that second box keeps the new
  // type with the old address.
  m_strInstrumentType = choice.instrumentType;
  CSocketDisto::Setup();
}

void CSocketInst::LoadSettings(DeviceSettingsStore& settings) {
  LoadInstrumentSettings(*this, settings);
}
