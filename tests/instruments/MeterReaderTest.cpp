// The worker that listens to a laser meter: words split and joined as the line delivers them,
// the session they carry, and stops that always complete, on the real serial path over a
// pseudo-terminal.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "SetupChoices.h"
#include "instruments/DeviceConnect.h"
#include "instruments/MeterReader.h"
#include "platform/devices/PseudoTerminal.h"

namespace {

TEST(WordAssembler, SplitsTheLineIntoWords) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;  // "" stands for a pause of the meter
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"one word in pieces", {"31..00+0", "0001234 \r", "\n"}, {"31..00+00001234 \r\n"}},
      {"two words in one burst",
       {"5000..+00000003 \r\n31..00+00002000 \r\n"},
       {"5000..+00000003 \r\n", "31..00+00002000 \r\n"}},
      {"a pause ends a word without a line end", {"31..00+00002000", ""}, {"31..00+00002000"}},
      {"a pause after a cut word hands over what came", {"31..00+000", ""}, {"31..00+000"}},
      {"pauses alone make no words", {"", ""}, {}},
      {"endless noise is cut into bounded pieces",
       {std::string(MeterReader::kMaxWordLength + 10, 'x'), ""},
       {std::string(MeterReader::kMaxWordLength, 'x'), std::string(10, 'x')}},
  };
  for (const Case& c : cases) {
    WordAssembler assembler;
    std::vector<std::string> words;
    auto emit = [&](const std::string& w) { words.push_back(w); };
    for (const std::string& chunk : c.chunks) {
      if (chunk.empty())
        assembler.Gap(emit);
      else
        assembler.Add(chunk, emit);
    }
    EXPECT_EQ(words, c.words) << c.name;
  }
}

// A laser meter of the serial kind on the slave side of a pseudo-terminal.
class MeterReaderOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.Open());
    disto.m_strPortPath = pty.SlavePath();
    disto.m_nDistoType = 1;  // opens without the keyboard-mode exchange
    disto.m_bAssumeCarrier = 1;
    ASSERT_NE(disto.Open(), 0);
  }

  MeterReader::WordHandler Collect() {
    return [this](const std::string& word, int session) {
      std::lock_guard<std::mutex> lock(mutex);
      words.push_back(word);
      sessions.push_back(session);
      arrived.notify_all();
    };
  }
  bool WaitForWords(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return words.size() >= count; });
  }

  devices::PseudoTerminal pty;
  CSerialDisto disto;
  MeterReader reader;
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::string> words;
  std::vector<int> sessions;
};

TEST_F(MeterReaderOnPty, HandsOverEachWordWithItsSession) {
  ASSERT_TRUE(reader.Start(&disto, 7, Collect()));
  // The worker has dropped what the line held before the meter speaks.
  ASSERT_TRUE(reader.WaitUntilListening(10000));
  pty.Write("31..00+00001234 \r\n");
  pty.Write("5000..+00000003 \r\n");
  ASSERT_TRUE(WaitForWords(2));
  EXPECT_TRUE(reader.Stop());
  EXPECT_EQ(words[0], "31..00+00001234 \r\n");
  EXPECT_EQ(words[1], "5000..+00000003 \r\n");
  EXPECT_EQ(sessions, (std::vector<int>{7, 7}));
}

TEST_F(MeterReaderOnPty, NeverRunsTwoWorkersAndStopsWhileTheMeterIsSilent) {
  ASSERT_TRUE(reader.Start(&disto, 1, Collect()));
  EXPECT_TRUE(reader.IsReading());
  // A second worker on the same port would take half of the meter's words.
  EXPECT_FALSE(reader.Start(&disto, 2, Collect()));
  EXPECT_TRUE(reader.Stop(1000));
  EXPECT_FALSE(reader.IsReading());
  ASSERT_TRUE(reader.Start(&disto, 2, Collect()));
  EXPECT_EQ(reader.Session(), 2);
  EXPECT_TRUE(reader.Stop(1000));
  // Stopping a stopped reader is no error.
  EXPECT_TRUE(reader.Stop(1000));
}

TEST_F(MeterReaderOnPty, AWordSentAfterTheStopReachesNobody) {
  ASSERT_TRUE(reader.Start(&disto, 1, Collect()));
  ASSERT_TRUE(reader.WaitUntilListening(10000));
  EXPECT_TRUE(reader.Stop());
  pty.Write("31..00+00001234 \r\n");
  // A new worker on the line takes the word that was sent: the stopped one never saw it.
  MeterReader next;
  std::vector<std::string> seen;
  std::mutex seenMutex;
  std::condition_variable seenSignal;
  ASSERT_TRUE(next.Start(&disto, 2, [&](const std::string& word, int) {
    std::lock_guard<std::mutex> lock(seenMutex);
    seen.push_back(word);
    seenSignal.notify_all();
  }));
  ASSERT_TRUE(next.WaitUntilListening(10000));
  pty.Write("31..00+00002000 \r\n");
  {
    std::unique_lock<std::mutex> lock(seenMutex);
    ASSERT_TRUE(seenSignal.wait_for(lock, std::chrono::seconds(10), [&] { return !seen.empty(); }));
  }
  EXPECT_TRUE(next.Stop());
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_TRUE(words.empty());
}

TEST_F(MeterReaderOnPty, AMeterUnpluggedMidWordLeavesAReaderThatStillStops) {
  ASSERT_TRUE(reader.Start(&disto, 1, Collect()));
  ASSERT_TRUE(reader.WaitUntilListening(10000));
  pty.Write("31..00+0000");
  // The meter goes away once its bytes are on the line (a hang-up drops what was not read).
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  pty.Hangup();
  // The cut word is handed over as it came; the handler rejects it.
  ASSERT_TRUE(WaitForWords(1));
  EXPECT_EQ(words[0], "31..00+0000");
  EXPECT_TRUE(reader.Stop(1000));
}

TEST_F(MeterReaderOnPty, AListeningControlsWorkerEndsWhenTheMeterGoesAway) {
  disto.m_bAssumeCarrier = 0;  // a pseudo-terminal has no carrier line: the meter counts as gone
  std::mutex lostMutex;
  std::condition_variable lostSignal;
  bool lost = false;
  ASSERT_TRUE(reader.Start(&disto, 1, Collect(), true, [&] {
    std::lock_guard<std::mutex> lock(lostMutex);
    lost = true;
    lostSignal.notify_all();
  }));
  std::unique_lock<std::mutex> lock(lostMutex);
  EXPECT_TRUE(lostSignal.wait_for(lock, std::chrono::seconds(10), [&] { return lost; }));
  lock.unlock();
  EXPECT_TRUE(reader.Stop(1000));
  EXPECT_FALSE(reader.IsReading());
}

}  // namespace

namespace {

TEST_F(MeterReaderOnPty, ARunningReaderFollowsItsOwnerIntoTheNextSession) {
  ASSERT_TRUE(reader.Start(&disto, 3, Collect()));
  ASSERT_TRUE(reader.WaitUntilListening(10000));
  pty.Write("31..00+00001000 \r\n");
  ASSERT_TRUE(WaitForWords(1));
  // A walkthrough path became a room: the worker goes on, its words belong to the room.
  reader.SetSession(4);
  pty.Write("31..00+00002000 \r\n");
  ASSERT_TRUE(WaitForWords(2));
  EXPECT_TRUE(reader.Stop());
  EXPECT_EQ(sessions, (std::vector<int>{3, 4}));
  EXPECT_EQ(reader.Session(), 4);
}

// A line that never falls silent (a meter repeating itself, noise): the worker's opening drop of
// old input must not hold a stop past its limit, and no worker may touch the device once every
// reader of it was told to let go.
TEST_F(MeterReaderOnPty, AStopEndsTheWorkerWhileItStillDropsOldInput) {
  std::atomic<bool> talking{true};
  std::thread line([&] {
    while (talking) {
      pty.Write("31..00+00001234 \r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  ASSERT_TRUE(reader.Start(&disto, 1, Collect()));
  EXPECT_TRUE(reader.Stop(1000));
  EXPECT_FALSE(MeterReader::IsInUse(&disto));

  MeterReader listening;
  ASSERT_TRUE(listening.Start(&disto, 1, Collect(), true));
  EXPECT_TRUE(MeterReader::IsInUse(&disto));
  MeterReader::StopAllOn(&disto);
  EXPECT_FALSE(MeterReader::IsInUse(&disto));
  EXPECT_FALSE(listening.IsReading());
  talking = false;
  line.join();
}

// Closing a meter, opening it again or setting it up anew first lets go of every worker that reads
// it: none may read a port closed under it, or a device that is freed after.
TEST_F(MeterReaderOnPty, EveryWorkerLetsGoOfAMeterClosedOrSetUpAnew) {
  ChoicesForTest choices;
  ScopedSetupService scoped(&choices);
  choices.distoAnswer = DistoChoice{0, pty.SlavePath(), 1, 1};
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"close", [&] { disto.Close(); }},
      {"open again", [&] { disto.Open(); }},
      {"set up anew", [&] { disto.Setup(); }},
  };
  for (const auto& [name, letGo] : cases) {
    if (!disto.IsOpen()) {
      ASSERT_NE(disto.Open(), 0) << name;
    }
    ASSERT_TRUE(reader.Start(&disto, 1, Collect())) << name;
    ASSERT_TRUE(reader.WaitUntilListening(10000)) << name;
    letGo();
    EXPECT_FALSE(MeterReader::IsInUse(&disto)) << name;
    EXPECT_TRUE(reader.Stop()) << name;
  }
}

// A meter that tells when a read found its line silent.
class SilenceWatchingDisto : public CSerialDisto {
 public:
  int ReadChars(std::string& out, int count) override {
    const int read = CSerialDisto::ReadChars(out, count);
    if (read <= 0) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_silent = true;
      m_found.notify_all();
    }
    return read;
  }
  bool WaitForSilence() {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_found.wait_for(lock, std::chrono::seconds(10), [this] { return m_silent; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_found;
  bool m_silent = false;
};

// After a reply was given up as timed out, the meter may still send it once a reader has found
// the line silent: the reader drops it instead of taking it as a reading the meter sent by itself.
TEST_F(MeterReaderOnPty, AStartingReaderDropsALateReply) {
  disto.Close();
  SilenceWatchingDisto late;
  late.m_strPortPath = pty.SlavePath();
  late.m_nDistoType = 1;
  late.m_bAssumeCarrier = 1;
  ASSERT_NE(late.Open(), 0);
  late.m_nLateReplyWindowMs = 10000;  // ends once the late reply has come
  late.NoteReplyTimedOut();
  MeterReader lateReader;  // ends before the device it reads
  ASSERT_TRUE(lateReader.Start(&late, 1, Collect()));
  ASSERT_TRUE(late.WaitForSilence());
  pty.Write("31..00+00009999 \r\n");
  ASSERT_TRUE(lateReader.WaitUntilListening(10000));
  pty.Write("31..00+00001000 \r\n");
  ASSERT_TRUE(WaitForWords(1));
  EXPECT_TRUE(lateReader.Stop());
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(words, (std::vector<std::string>{"31..00+00001000 \r\n"}));
}

}  // namespace
