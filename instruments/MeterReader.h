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

  MeterReader();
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
  // Whether the worker has let go of what the line held before it started and now hands over
  // what the meter sends; false before, and once a stop was asked.
  bool IsListening() const;
  // Waits at most timeoutMs until IsListening; false when it did not come to that.
  bool WaitUntilListening(int timeoutMs) const;
  // The session of the running worker (that of the last start, or the last it was moved to).
  int Session() const;
  // The running worker follows its owner into another session: the words it reads from now
  // on carry that session.
  void SetSession(int session);

  // Stops every worker of every reader that reads the device and waits, without a limit, until
  // none of them can touch it any more (the workers read with short time-outs, so they end
  // soon). Called before the device is closed, set up anew, replaced or freed.
  static void StopAllOn(const IDeviceConnnect* device);
  // Whether a worker still reads the device.
  static bool IsInUse(const IDeviceConnnect* device);

 private:
  void Run(IDeviceConnnect* device, int session, WordHandler onWord, bool stopWhenDisconnected, LostHandler onLost);
  // Joins a finished worker; false when one is still alive.
  bool ReapLocked(std::unique_lock<std::mutex>& lock);

  // What the worker drops before it listens: what the line held before it started, and a late
  // reply the device still owes. Ends early on a stop; false then.
  bool DropOldInput(IDeviceConnnect& device);

  mutable std::mutex m_lock;
  mutable std::condition_variable m_ended;  // also told when the worker starts listening
  std::thread m_thread;
  bool m_running = false;  // a worker thread exists and has not ended
  bool m_stopRequested = false;
  bool m_listening = false;
  int m_session = 0;
  const IDeviceConnnect* m_device = nullptr;  // what the running worker reads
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
