// The laser meter and the total station over the Bluetooth serial link, with one end of a
// socket pair attached as the link and the test speaking from the other.

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <thread>

#include "MeterLine.h"
#include "ScriptedPrompts.h"
#include "SetupChoices.h"
#include "instruments/DeviceConnect.h"
#include "instruments/MeterReader.h"

namespace {

class TestSocketInst : public CSocketInst {
 public:
  void ShortenReplyWait(int ms) { m_nReplyWaitMs = ms; }
};

class SocketDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    disto.Link().Attach(ends[0]);
    peer = ends[1];
    int instEnds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, instEnds), 0);
    inst.Link().Attach(instEnds[0]);
    instPeer = instEnds[1];
  }
  void TearDown() override {
    close(peer);
    close(instPeer);
  }

  CSocketDisto disto;
  TestSocketInst inst;
  int peer = -1;
  int instPeer = -1;
  ShortWaits waits;
};

}  // namespace

TEST_F(SocketDevices, LaserCommandsWaitByTypeAndTakeWhatHasArrived) {
  MeterLine meter(peer, [](const std::string& line) { return line == "g" ? "31..00+00001234 \r\n" : ""; });
  disto.m_nDistoType = 2;
  // The shortened wait may take nothing; the reply is then looked for again with empty commands,
  // which must not drop it as a late reply (that rule has a test of its own).
  disto.m_nLateReplyWindowMs = 0;
  EXPECT_EQ(disto.IsConnected(), 1);
  EXPECT_EQ(disto.Open(), 1);  // already connected: nothing to choose
  std::string reply;
  for (int i = 0; i < 50 && reply.empty(); ++i) reply = disto.DistoCommand(i == 0 ? "g\r\n" : "", 1, 3000);
  EXPECT_EQ(reply, "31..00+00001234 \r\n");
  EXPECT_EQ(ShortWaits::Taken().front(), 1000);
  EXPECT_EQ(meter.WaitFor(3), "g\r\n");
  EXPECT_EQ(disto.DistoCommand("p\r", 0, 500), "");  // the serial kind says "0" here
  EXPECT_EQ(disto.ReadReply(), "");                  // nothing there: at once
  EXPECT_EQ(disto.DistoSend("", 1), "");
  EXPECT_EQ(disto.SendCommand("X"), "");
  EXPECT_EQ(disto.RequestData(), "");

  std::string out = "kept";
  EXPECT_EQ(disto.ReadChars(out, 1), 0);
  EXPECT_EQ(out, "kept");
  meter.Send("AB");
  char buffer[4] = {};
  int n = 0;
  for (int i = 0; i < 200 && n == 0; ++i) {
    n = disto.ReadBytes(buffer, 1);
    if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(n, 1);
  EXPECT_EQ(buffer[0], 'A');

  disto.Close();
  EXPECT_EQ(disto.IsConnected(), 0);
  EXPECT_EQ(disto.ReadChars(out, 1), 0);
  EXPECT_EQ(out, "");  // a failed read empties the text
  EXPECT_EQ(disto.DistoCommand("g\r\n", 1, 3000), "");
}

TEST_F(SocketDevices, InstrumentRepliesAndTheDoubledLineEnd) {
  std::mutex lock;
  std::vector<std::string> answers = {"*0012 00", "12*34", ""};
  std::size_t next = 0;
  MeterLine station(instPeer, [&](const std::string& line) -> std::string {
    if (line.empty()) return "";  // the second line end of a no-reply command
    // Answer after the command's flush, as an instrument that takes a moment to measure.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::lock_guard<std::mutex> guard(lock);
    return next < answers.size() ? answers[next++] : "";
  });
  inst.ShortenReplyWait(300);
  EXPECT_EQ(inst.SendCommand("GET/M/WI11"), "0012 00");  // the leading "*" goes
  EXPECT_EQ(inst.SendCommand("GET/M/WI12"), "12*34");
  EXPECT_EQ(inst.SendCommand("GET/M/WI13"), "");  // nothing within the wait
  EXPECT_EQ(inst.SendNoReply("GET/I/WI21/WI22"), "Success");
  EXPECT_EQ(station.WaitFor(55), "GET/M/WI11\r\nGET/M/WI12\r\nGET/M/WI13\r\nGET/I/WI21/WI22\r\n\r\n");
  station.Send("LATE");
  EXPECT_EQ(inst.RequestData(), "LATE");  // writes nothing, reads after the wait
  EXPECT_EQ(ShortWaits::CountOf(500), 5);
  EXPECT_EQ(inst.DistoCommand("g\r\n", 1, 500), "");
  EXPECT_EQ(inst.DistoSend("g\r\n", 1), "");
  inst.Close();
  EXPECT_EQ(inst.ReadInstrumentReply(), "");  // a lost link ends the wait at once
}

TEST_F(SocketDevices, ConnectingAsksForADeviceOnlyWhenNoneIsChosen) {
  CSocketDisto fresh;
  EXPECT_EQ(fresh.Open(), 0);  // no service: nobody to ask
  ChoicesForTest choices;
  ScopedSetupService scoped(&choices);
  EXPECT_EQ(fresh.Open(), 0);
  EXPECT_EQ(choices.bluetoothAsked, 1);
  fresh.Setup();  // declined: nothing changes
  EXPECT_EQ(fresh.m_strBluetoothAddress, "");

  // A device that cannot be reached here: chosen and stored, but not connected.
  choices.bluetoothAnswer = "00:11:22:33:44:55";
  fresh.Setup();
  EXPECT_EQ(fresh.m_strBluetoothAddress, "00:11:22:33:44:55");
  EXPECT_EQ(fresh.IsConnected(), 0);
  const int asked = choices.bluetoothAsked;
  EXPECT_EQ(fresh.Open(), 0);
  EXPECT_EQ(choices.bluetoothAsked, asked);  // the stored device needs no choice

  CSocketInst station;
  choices.instrumentAnswer = InstrumentChoice{};
  choices.instrumentAnswer->instrumentType = "SOKKIA";
  station.Setup();
  EXPECT_TRUE(choices.lastLayoutWasComObject);
  EXPECT_EQ(station.m_strInstrumentType, "SOKKIA");
  EXPECT_EQ(station.m_strBluetoothAddress, "00:11:22:33:44:55");
}

namespace {

// The meter's own time to answer, kept within the link's wait for it.
void PaceLikeTheLink(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms < 200 ? ms : 200));
}

}  // namespace

// A reply that arrives after the command's wait is over stays on the link; it must not be the
// answer to the next command.
TEST_F(SocketDevices, ALateReplyNeverAnswersALaterRequest) {
  std::atomic<int> asked{0};
  MeterLine meter(peer, [&asked](const std::string& line) -> std::string {
    if (line != "g") return "";
    if (++asked == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));  // later than the link's wait
      return "31..00+00001111 \r\n";
    }
    return "31..00+00002222 \r\n";
  });
  SetDevicePause(&PaceLikeTheLink);
  disto.m_nDistoType = 2;
  disto.m_nLateReplyWindowMs = 5000;  // ends once the late reply has come
  EXPECT_EQ(disto.DistoCommand("g\r\n", 1, 3000), "");
  EXPECT_EQ(disto.DistoCommand("g\r\n", 1, 3000), "31..00+00002222 \r\n");
  EXPECT_EQ(asked, 2);
}

// Disconnecting the Bluetooth meter, or choosing another device for it, first lets go of every
// worker that reads it.
TEST_F(SocketDevices, EveryWorkerLetsGoOfAMeterDisconnectedOrSetUpAnew) {
  ChoicesForTest choices;
  choices.bluetoothAnswer = "00:11:22:33:44:66";
  ScopedSetupService scoped(&choices);
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"disconnect", [&] { disto.Close(); }},
      {"another device", [&] { disto.Setup(); }},
  };
  for (const auto& [name, letGo] : cases) {
    MeterReader reader;
    ASSERT_TRUE(reader.Start(&disto, 1, nullptr)) << name;
    letGo();
    EXPECT_FALSE(MeterReader::IsInUse(&disto)) << name;
  }
}
