#pragma once
// The one worker that listens to a laser meter for words it sends by itself: the drawing view's
// reader while walls are captured, and the listening fields and buttons of the panes while they
// have the focus. Each reader owns its thread and its completion; a stop is a request followed by
// a join with a time limit, and the worker reads with a short time-out of its own, so a stop
// always completes soon. Words are handed over by value, with the session they were read for, on
// the worker thread: the owner moves them to its own thread.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class IDeviceConnnect;

// What a reader's owner shows when a worker does not end within the stop's time limit.
extern const char* const kReaderStopTimeoutMessage;  // "Error in Bluetooth Handler"

class MeterReader {
 public:
  // A word, complete as the meter sent it (line end included), and the session it belongs to.
  using WordHandler = std::function<void(const std::string& word, int session)>;
  // Called on the worker thread when the meter is found disconnected and the worker ends.
  using LostHandler = std::function<void()>;

  // The pause after a read that brought nothing, and the read time-out the worker sets itself.
  static constexpr int kIdlePauseMs = 20;
  static constexpr int kReadTimeoutMs = 100;
  // A word that grows this long without a line end is handed over as it is: the meters' words
  // are 15 to 20 characters, so this is garbage on the line, and the buffer stays bounded.
  static constexpr std::size_t kMaxWordLength = 256;

  MeterReader() = default;
  ~MeterReader();  // stops and joins
  MeterReader(const MeterReader&) = delete;
  MeterReader& operator=(const MeterReader&) = delete;

  // Starts a worker on the device for the session. False when a worker is still alive (one that
  // did not end when it was last stopped and still has not), or no device is given.
  // stopWhenDisconnected: the listening controls end when the meter goes away; the view's reader
  // keeps waiting until it is stopped.
  bool Start(IDeviceConnnect* device, int session, WordHandler onWord, bool stopWhenDisconnected = false,
             LostHandler onLost = {});
  // Asks the worker to stop and waits for its end at most timeoutMs. True when no worker runs
  // any more; false when it is still alive (it ends by itself at its next read, and is joined
  // then or by the next Start or the destructor).
  bool Stop(int timeoutMs = 1000);
  // Whether a worker runs and no stop was asked of it.
  bool IsReading() const;
  // The session of the running worker (that of the last start).
  int Session() const;

 private:
  void Run(IDeviceConnnect* device, int session, WordHandler onWord, bool stopWhenDisconnected, LostHandler onLost);
  // Joins a finished worker; false when one is still alive.
  bool ReapLocked(std::unique_lock<std::mutex>& lock);

  mutable std::mutex m_lock;
  std::condition_variable m_ended;
  std::thread m_thread;
  bool m_running = false;  // a worker thread exists and has not ended
  bool m_stopRequested = false;
  int m_session = 0;
};

// Splits what arrives from the meter into words: a word ends at a line feed, or when the meter
// pauses after at least part of one (a gap of one read). Plain, so the rules can be tested alone.
class WordAssembler {
 public:
  // Adds what a read brought; calls emit for every word it completes.
  void Add(const std::string& chunk, const std::function<void(const std::string&)>& emit);
  // A read brought nothing: what was collected is a word of its own (possibly a short one, which
  // the handler reports or ignores).
  void Gap(const std::function<void(const std::string&)>& emit);
  const std::string& Pending() const { return m_word; }

 private:
  std::string m_word;
};
