#pragma once
// The far end of a meter's line for the device tests: a thread that reads what the program
// writes on a stream (a pseudo-terminal's master side, one end of a socket pair), keeps it, and
// answers each line (text up to a carriage return, without it) as the test says. Also a
// recorder of the device objects' waits, which shortens them, and short limits on their reads.

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "instruments/DeviceConnect.h"

class MeterLine {
 public:
  using Answer = std::function<std::string(const std::string& line)>;

  MeterLine(int fd, Answer answer) : m_fd(fd), m_answer(std::move(answer)), m_thread([this] { Run(); }) {}
  ~MeterLine() {
    m_stop = true;
    m_thread.join();
  }
  MeterLine(const MeterLine&) = delete;
  MeterLine& operator=(const MeterLine&) = delete;

  std::string Received() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
  }
  // Waits until at least count bytes have come (a few seconds at most).
  std::string WaitFor(std::size_t count) {
    for (int i = 0; i < 500 && Received().size() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Received();
  }
  void Send(const std::string& bytes) { WriteAll(bytes); }

 private:
  void Run() {
    std::string line;
    while (!m_stop) {
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      char buffer[512];
      const ssize_t n = read(m_fd, buffer, sizeof buffer);
      if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      for (ssize_t i = 0; i < n; ++i) {
        const char c = buffer[i];
        {
          std::lock_guard<std::mutex> guard(m_lock);
          m_received += c;
        }
        if (c == '\n') continue;
        if (c != '\r') {
          line += c;
          continue;
        }
        {
          std::lock_guard<std::mutex> guard(m_lock);
          m_lines.push_back(line);
        }
        const std::string reply = m_answer ? m_answer(line) : std::string();
        line.clear();
        if (!reply.empty()) WriteAll(reply);
      }
    }
  }
  void WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
      if (n > 0)
        done += static_cast<std::size_t>(n);
      else if (errno == EAGAIN || errno == EINTR)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      else
        return;
    }
  }

  int m_fd;
  Answer m_answer;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  std::string m_received;
  std::vector<std::string> m_lines;
  std::thread m_thread;
};

// Holds the reads of the device objects to short limits for the length of a test: a silent line
// fails in a fraction of a second, and a short silence ends a reply (the simulated lines write
// each reply at once). readingMs bounds the wait for what an instrument sends by itself later; 0
// takes replyMs. flushMs bounds how long Flush drops what a chattering line sends.
class ShortReads {
 public:
  explicit ShortReads(int replyMs, int readingMs = 0, int flushMs = 0)
      : m_previous(SetDeviceReadLimits(DeviceReadLimits{replyMs, readingMs, flushMs})) {}
  ~ShortReads() { SetDeviceReadLimits(m_previous); }
  ShortReads(const ShortReads&) = delete;
  ShortReads& operator=(const ShortReads&) = delete;

 private:
  DeviceReadLimits m_previous;
};

// Records every wait of the device objects and keeps each to a millisecond, for the length of
// a test.
class ShortWaits {
 public:
  ShortWaits() : m_previous(SetDevicePause(&Record)) { Waits().clear(); }
  ~ShortWaits() { SetDevicePause(m_previous); }
  ShortWaits(const ShortWaits&) = delete;
  ShortWaits& operator=(const ShortWaits&) = delete;

  static std::vector<int> Taken() {
    std::lock_guard<std::mutex> guard(Lock());
    return Waits();
  }
  static int CountOf(int ms) {
    int count = 0;
    for (int w : Taken()) count += w == ms;
    return count;
  }
  static void Clear() {
    std::lock_guard<std::mutex> guard(Lock());
    Waits().clear();
  }

 private:
  static void Record(int ms) {
    {
      std::lock_guard<std::mutex> guard(Lock());
      Waits().push_back(ms);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::vector<int>& Waits() {
    static std::vector<int> waits;
    return waits;
  }
  DevicePauseFunction m_previous;
};
