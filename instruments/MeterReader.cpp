#include "instruments/MeterReader.h"

#include <chrono>

#include "instruments/DeviceConnect.h"

const char* const kReaderStopTimeoutMessage = "Error in Bluetooth Handler";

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

MeterReader::~MeterReader() {
  std::unique_lock<std::mutex> lock(m_lock);
  m_stopRequested = true;
  // The worker's reads are short, so it ends soon; it must not outlive what it reads.
  m_ended.wait(lock, [this] { return !m_running; });
  ReapLocked(lock);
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
  m_session = session;
  m_thread =
      std::thread(&MeterReader::Run, this, device, session, std::move(onWord), stopWhenDisconnected, std::move(onLost));
  return true;
}

bool MeterReader::Stop(int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_lock);
  m_stopRequested = true;
  if (!m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_running; })) return false;
  return ReapLocked(lock);
}

bool MeterReader::IsReading() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_running && !m_stopRequested;
}

int MeterReader::Session() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_session;
}

void MeterReader::Run(IDeviceConnnect* device, int session, WordHandler onWord, bool stopWhenDisconnected,
                      LostHandler onLost) {
  auto stopRequested = [this] {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stopRequested;
  };
  auto emit = [&](const std::string& word) {
    if (!stopRequested() && onWord) onWord(word, session);
  };

  // The worker's own short time-out: whatever a command left on the port, a read returns within
  // it, so a stop is noticed.
  device->SetReadTimeout(kReadTimeoutMs);
  // What arrived before the worker started belongs to no reading of this session.
  device->Flush();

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
  m_ended.notify_all();
}
