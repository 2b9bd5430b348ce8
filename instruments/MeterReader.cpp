#include "instruments/MeterReader.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "instruments/DeviceConnect.h"

const char* const kReaderStopTimeoutMessage = "Error in Bluetooth Handler";

namespace {

// Every reader, so that a device can be let go of by all the workers that read it. Taken before
// a reader's own lock, never after it.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}
std::vector<MeterReader*>& Readers() {
  static std::vector<MeterReader*> readers;
  return readers;
}

// A line that never falls silent is given up on after this long at the start.
constexpr auto kMaxDrain = std::chrono::seconds(2);

}  // namespace

void WordAssembler::Add(const std::string& chunk, const std::function<void(const std::string&)>& emit) {
  for (const char ch : chunk) {
    m_word.push_back(ch);
    if (ch == '\n' || m_word.size() >= MeterReader::kMaxWordLength) {
      emit(m_word);
      m_word.clear();
    }
  }
}

void WordAssembler::Gap(const std::function<void(const std::string&)>& emit) {
  if (m_word.empty()) return;
  emit(m_word);
  m_word.clear();
}

MeterReader::MeterReader() {
  std::lock_guard<std::mutex> registry(RegistryLock());
  Readers().push_back(this);
}

MeterReader::~MeterReader() {
  {
    std::unique_lock<std::mutex> lock(m_lock);
    m_stopRequested = true;
    // The worker's reads are short, so it ends soon; it must not outlive what it reads.
    m_ended.wait(lock, [this] { return !m_running; });
    ReapLocked(lock);
  }
  std::lock_guard<std::mutex> registry(RegistryLock());
  auto& readers = Readers();
  readers.erase(std::remove(readers.begin(), readers.end(), this), readers.end());
}

bool MeterReader::ReapLocked(std::unique_lock<std::mutex>& lock) {
  if (m_running) return false;
  if (m_thread.joinable()) {
    std::thread finished = std::move(m_thread);
    lock.unlock();
    finished.join();
    lock.lock();
  }
  return true;
}

bool MeterReader::Start(IDeviceConnnect* device, int session, WordHandler onWord, bool stopWhenDisconnected,
                        LostHandler onLost) {
  if (device == nullptr) return false;
  std::unique_lock<std::mutex> lock(m_lock);
  // Two workers on one port would split the meter's words between them.
  if (!ReapLocked(lock) || m_running) return false;
  m_running = true;
  m_stopRequested = false;
  m_listening = false;
  m_session = session;
  m_device = device;
  m_thread =
      std::thread(&MeterReader::Run, this, device, session, std::move(onWord), stopWhenDisconnected, std::move(onLost));
  return true;
}

bool MeterReader::Stop(int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_lock);
  m_stopRequested = true;
  m_listening = false;
  if (!m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_running; })) return false;
  return ReapLocked(lock);
}

bool MeterReader::IsReading() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_running && !m_stopRequested;
}

bool MeterReader::IsListening() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_running && !m_stopRequested && m_listening;
}

bool MeterReader::WaitUntilListening(int timeoutMs) const {
  std::unique_lock<std::mutex> lock(m_lock);
  return m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return (m_running && !m_stopRequested && m_listening) || !m_running; }) &&
         m_running && !m_stopRequested && m_listening;
}

int MeterReader::Session() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_session;
}

void MeterReader::SetSession(int session) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_session = session;
}

void MeterReader::StopAllOn(const IDeviceConnnect* device) {
  if (device == nullptr) return;
  for (;;) {
    bool busy = false;
    {
      std::lock_guard<std::mutex> registry(RegistryLock());
      for (MeterReader* reader : Readers()) {
        std::lock_guard<std::mutex> lock(reader->m_lock);
        // A worker letting go of its own device cannot wait for itself.
        if (reader->m_thread.get_id() == std::this_thread::get_id()) continue;
        if (reader->m_running && reader->m_device == device) {
          reader->m_stopRequested = true;
          reader->m_listening = false;
          busy = true;
        }
      }
    }
    if (!busy) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePauseMs));
  }
}

bool MeterReader::IsInUse(const IDeviceConnnect* device) {
  std::lock_guard<std::mutex> registry(RegistryLock());
  for (MeterReader* reader : Readers()) {
    std::lock_guard<std::mutex> lock(reader->m_lock);
    if (reader->m_running && reader->m_device == device) return true;
  }
  return false;
}

bool MeterReader::DropOldInput(IDeviceConnnect& device) {
  auto stopRequested = [this] {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stopRequested;
  };
  // Done in small steps, each followed by a look at the stop: a line that keeps talking, or a
  // late reply still owed, must not hold a stop past its limit.
  const auto giveUp = std::chrono::steady_clock::now() + kMaxDrain;
  while (!stopRequested()) {
    std::string bytes;
    if (device.ReadChars(bytes, 1) > 0) {
      device.NoteDropped(bytes);
      if (std::chrono::steady_clock::now() > giveUp && !device.LateReplyOwed()) return true;
      continue;
    }
    if (!device.LateReplyOwed()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePauseMs));
  }
  return false;
}

void MeterReader::Run(IDeviceConnnect* device, int /*session*/, WordHandler onWord, bool stopWhenDisconnected,
                      LostHandler onLost) {
  auto stopRequested = [this] {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stopRequested;
  };
  auto emit = [&](const std::string& word) {
    int session = 0;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_stopRequested) return;
      session = m_session;
    }
    if (onWord) onWord(word, session);
  };

  // The worker's own short time-out: whatever a command left on the port, a read returns within
  // it, so a stop is noticed.
  device->SetReadTimeout(kReadTimeoutMs);
  // What arrived before the worker started belongs to no reading of this session.
  if (DropOldInput(*device)) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_listening = !m_stopRequested;
    m_ended.notify_all();
  }

  WordAssembler words;
  bool lost = false;
  auto lastData = std::chrono::steady_clock::now();
  while (!stopRequested()) {
    if (stopWhenDisconnected && device->IsConnected() == 0) {
      lost = true;
      break;
    }
    std::string chunk;
    if (device->ReadChars(chunk, 1) > 0) {
      words.Add(chunk, emit);
      lastData = std::chrono::steady_clock::now();
      continue;
    }
    // A serial read has waited its time-out already; a Bluetooth link answers at once, so the
    // meter's pause is measured from its last byte.
    if (std::chrono::steady_clock::now() - lastData >= std::chrono::milliseconds(kReadTimeoutMs)) words.Gap(emit);
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePauseMs));
  }
  if (lost && onLost) onLost();

  std::lock_guard<std::mutex> lock(m_lock);
  m_running = false;
  m_listening = false;
  m_device = nullptr;
  m_ended.notify_all();
}
