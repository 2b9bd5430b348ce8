// The laser meter and the total station on a serial port, against a pseudo-terminal that
// answers as the instrument would.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "MeterLine.h"
#include "ScriptedPrompts.h"
#include "SetupChoices.h"
#include "instruments/DeviceConnect.h"
#include "instruments/LaserMeasure.h"
#include "platform/devices/PseudoTerminal.h"

namespace {

// The device kinds with their port in view.
class TestDisto : public CSerialDisto {
 public:
  devices::SerialPort& Port() { return m_port; }
};
class TestInst : public CSerialInst {
 public:
  devices::SerialPort& Port() { return m_port; }
};

class SerialDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.Open());
    disto.m_strPortPath = pty.SlavePath();
    disto.m_nDistoType = 1;
    // A late reply after a time-out is waited for briefly: the silent lines here never send one.
    disto.m_nLateReplyWindowMs = 100;
    inst.m_strPortPath = pty.SlavePath();
    inst.m_strBaudRate = "9600";
    inst.m_strParity = "None";
    inst.m_nDataBits = 8;
    inst.m_strInstrumentType = "TOPCON";
  }

  devices::PseudoTerminal pty;
  TestDisto disto;
  TestInst inst;
  ShortWaits waits;
};

}  // namespace

TEST_F(SerialDevices, DistoCommandPacesItsBytesAndEndsAtTheQuestionMark) {
  MeterLine meter(pty.MasterFd(), [](const std::string& line) { return line == "g" ? "31..00+00001234?tail" : ""; });
  EXPECT_EQ(disto.DistoCommand("g\r\n", 1, 3000), "31..00+00001234?");
  EXPECT_EQ(meter.WaitFor(3), "g\r\n");
  EXPECT_EQ(ShortWaits::Taken(), (std::vector<int>{10, 10, 10}));  // type 1: no wait for the answer
  // What followed the "?" stays in the port until the next command.
  std::string rest;
  for (const char expected : std::string("tail")) {
    ASSERT_EQ(disto.ReadChars(rest, 1), 1);
    EXPECT_EQ(rest, std::string(1, expected));
  }
}

TEST_F(SerialDevices, DistoCommandOnASilentLineAndWithoutAReply) {
  MeterLine meter(pty.MasterFd(), nullptr);
  EXPECT_EQ(disto.DistoCommand("g\r\n", 1, 100), "");
  EXPECT_EQ(disto.DistoCommand("o\r", 0, 100), "0");
  // Taken by the meter before the next command's purge could drop it from the line.
  EXPECT_EQ(meter.WaitFor(5), "g\r\no\r");
  // An empty command writes nothing and only waits for what the meter sends by itself.
  disto.m_nDistoType = 5;
  ShortWaits::Clear();
  // The meter speaks once the command listens (what came before its purge is not its answer).
  bool sent = false;
  disto.Port().SetReadWaitHook([&](size_t) {
    if (!sent) meter.Send("31..00+00000500 \r\n?");
    sent = true;
  });
  EXPECT_EQ(disto.DistoCommand("", 1, 3000), "31..00+00000500 \r\n?");
  disto.Port().SetReadWaitHook(nullptr);
  EXPECT_EQ(ShortWaits::Taken(), std::vector<int>{500});
  EXPECT_EQ(meter.Received(), "g\r\no\r");
}

TEST_F(SerialDevices, DistoSendReadsThroughTheQuestionMarksOfADownload) {
  MeterLine meter(pty.MasterFd(), [](const std::string& line) {
    return line == "N91N" ? "31..00+00012345 \r\n?31..00+00001000 \r\n?" : "";
  });
  disto.m_nDistoType = 5;
  // The silence that ends a download is three seconds on a meter; the test line sends it whole.
  ShortReads reads(100);
  EXPECT_EQ(disto.DistoSend("N91N\r", 1), "31..00+00012345 \r\n?31..00+00001000 \r\n?");
  EXPECT_EQ(ShortWaits::CountOf(1), 5);  // one millisecond after each byte
}

TEST_F(SerialDevices, RealPacingDeliversEveryByte) {
  SetDevicePause(nullptr);  // the real sleeps, restored by the fixture
  MeterLine meter(pty.MasterFd(), nullptr);
  EXPECT_EQ(disto.DistoCommand("abc", 0, 100), "0");
  EXPECT_EQ(meter.WaitFor(3), "abc");
}

TEST_F(SerialDevices, AnUnopenablePortIsReported) {
  ScriptedPrompts prompts;
  disto.m_strPortPath = "/nonexistent/ttyKOV";
  inst.m_strPortPath = "/nonexistent/ttyKOV";
  prompts.Expect("Cannot open port /nonexistent/ttyKOV - Error: 2");
  EXPECT_EQ(disto.Open(), 0);
  prompts.Expect("Cannot open port /nonexistent/ttyKOV - Error: 2");
  EXPECT_EQ(disto.DistoCommand("g\r\n", 1, 100), kPortOpenError);
  prompts.Expect("Cannot open port /nonexistent/ttyKOV - Error: 2");
  EXPECT_EQ(inst.SendNoReply("GET"), kPortOpenError);
  prompts.Expect("Cannot open port /nonexistent/ttyKOV - Error: 2");
  EXPECT_EQ(inst.SendCommand("GET"), kPortOpenError);
  EXPECT_EQ(inst.DistoSend("x", 1), "0");
  EXPECT_EQ(inst.DistoCommand("x", 1, 1), "");
}

namespace {

// The device's own pacing (up to 50 ms a pause): a command's purge discards what the far end
// has not read yet, so the test meter must be given the time a meter has, even on a busy machine.
void PaceLikeAMeter(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms < 50 ? ms : 50));
}

}  // namespace

TEST_F(SerialDevices, KeyboardModeOfTheSelfSendingMeters) {
  const DevicePauseFunction shortWaits = SetDevicePause(&PaceLikeAMeter);
  // The test meter answers at once: a silent one is known after a tenth of a second.
  ShortReads reads(100);
  struct Case {
    const char* name;
    std::vector<std::string> answers;  // to the successive "sm 1"
    int smSent;
    const char* message;  // null: none
  };
  const Case cases[] = {
      {"acknowledged", {"?"}, 1, nullptr},
      {"silent twice", {"", ""}, 2, "Error setting Keyboard Map"},
      {"silent, then acknowledged", {"", "?"}, 2, nullptr},
      {"something else, then acknowledged", {"X", "?"}, 2, nullptr},
      {"something else twice", {"X", "Y"}, 2, "Error setting Keyboard Map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDisto meterDisto;
    meterDisto.m_strPortPath = pty.SlavePath();
    meterDisto.m_nDistoType = 2;
    meterDisto.m_bAssumeCarrier = 1;        // a pseudo-terminal has no carrier line
    meterDisto.m_nLateReplyWindowMs = 100;  // a silent meter here never answers late
    std::size_t asked = 0;
    std::mutex lock;
    MeterLine meter(pty.MasterFd(), [&](const std::string& line) -> std::string {
      if (line != "sm 1") return "";
      std::lock_guard<std::mutex> guard(lock);
      return asked < c.answers.size() ? c.answers[asked++] : "";
    });
    ScriptedPrompts prompts;
    if (c.message != nullptr) prompts.Expect(c.message);
    EXPECT_EQ(meterDisto.Open(), 1);
    int sm = 0;
    for (const std::string& line : meter.Lines()) sm += line == "sm 1";
    EXPECT_EQ(sm, c.smSent);
    ASSERT_FALSE(meter.Lines().empty());
    EXPECT_EQ(meter.Lines().front(), "c");
    EXPECT_EQ(meterDisto.IsConnected(), 1);
  }
  SetDevicePause(shortWaits);
}

TEST_F(SerialDevices, NoCarrierMeansTheLinkDidNotConnect) {
  MeterLine meter(pty.MasterFd(), nullptr);
  disto.m_nDistoType = 4;
  ScriptedPrompts prompts;
  prompts.Expect("Bluetooth was unable to connect\nCheck settings");
  EXPECT_EQ(disto.Open(), 1);  // the port stays open
  EXPECT_EQ(disto.IsConnected(), 0);
  EXPECT_EQ(meter.Received(), "");
  disto.Close();
  disto.m_bAssumeCarrier = 1;
  EXPECT_EQ(disto.IsConnected(), 0);  // closed
}

TEST_F(SerialDevices, ReadCharsAndFlush) {
  MeterLine meter(pty.MasterFd(), nullptr);
  disto.ApplyPortSettings();
  std::string out = "x";
  disto.SetReadTimeout(20);
  EXPECT_EQ(disto.ReadChars(out, 1), 0);
  EXPECT_EQ(out, "#");
  meter.Send("AB");
  char buffer[8] = {};
  disto.SetReadTimeout(1000);
  EXPECT_EQ(disto.ReadBytes(buffer, 1), 1);
  EXPECT_EQ(buffer[0], 'A');
  disto.SetReadTimeout(20);
  disto.Flush();
  EXPECT_EQ(disto.ReadChars(out, 1), 0);

  // A line that never falls silent does not hold Flush for ever (two seconds on a meter).
  ShortReads reads(0, 0, 200);
  std::atomic<bool> chatter{true};
  std::thread talker([&] {
    while (chatter) {
      meter.Send("z");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  disto.Flush();
  chatter = false;
  talker.join();
}

TEST_F(SerialDevices, SendCommandCollectsTheReplyAndRetriesBeforeGivingUp) {
  // Short reads: the same passes, each a fraction of its time on an instrument.
  ShortReads reads(10);
  MeterLine meter(pty.MasterFd(),
                  [](const std::string& line) { return line == "GET/M/WI11" ? "*11....+00000123 \r\n" : ""; });
  EXPECT_EQ(inst.SendCommand("GET/M/WI11"), "*11....+00000123 \r\n");
  EXPECT_EQ(meter.WaitFor(12), "GET/M/WI11\r\n");

  const std::pair<std::string, int> retries[] = {{"TOPCON", 10}, {"SOKKIA", 20}};
  for (const auto& [type, count] : retries) {
    inst.m_strInstrumentType = type;
    ShortWaits::Clear();
    EXPECT_EQ(inst.SendCommand("NOTHING"), "") << type;
    // A pause inside each pass and one before each further pass.
    EXPECT_EQ(ShortWaits::CountOf(200), 2 * count + 1) << type;
  }
}

TEST_F(SerialDevices, InstrumentLineSettingsAndModemLines) {
  MeterLine meter(pty.MasterFd(), [](const std::string&) { return "OK\r\n"; });
  ShortReads reads(20, 5000);
  // A pseudo-terminal keeps the stop bits but not the parity, so only they can be seen here.
  struct Case {
    const char* parity;
    int stopBits;
  };
  const Case cases[] = {{"None", 1}, {"Even", 2}, {"Odd", 2}, {"Mark", 2}};
  for (const Case& c : cases) {
    inst.m_strParity = c.parity;
    EXPECT_EQ(inst.SendCommand("X"), "OK\r\n") << c.parity;
    devices::LineSettings line;
    ASSERT_TRUE(inst.Port().GetLine(line));
    EXPECT_EQ(line.stopBits, c.stopBits) << c.parity;
    EXPECT_EQ(line.baud, 9600);
    EXPECT_FALSE(line.dtr);
  }
  inst.m_strParity = "None";
  inst.m_strInstrumentType = "TRIMBLE S6 Series";
  EXPECT_EQ(inst.SendCommand("X"), "OK\r\n");
  devices::LineSettings line;
  ASSERT_TRUE(inst.Port().GetLine(line));
  EXPECT_TRUE(line.dtr);
  EXPECT_TRUE(line.rts);
  // What the instrument sends once the read listens (the read drops what came before it).
  bool sent = false;
  inst.Port().SetReadWaitHook([&](size_t) {
    if (!sent) meter.Send("late");
    sent = true;
  });
  EXPECT_EQ(inst.ReadReply(), "late");
  inst.Port().SetReadWaitHook(nullptr);
  ASSERT_TRUE(inst.Port().GetLine(line));
  EXPECT_FALSE(line.dtr);
  EXPECT_FALSE(line.rts);
}

TEST_F(SerialDevices, InstrumentNoReplyAndRequestData) {
  MeterLine meter(pty.MasterFd(),
                  [](const std::string& line) { return line == std::string(1, '\0') ? "DATA\r\n" : ""; });
  EXPECT_EQ(inst.SendNoReply("GET/I/WI21"), "Success");
  EXPECT_EQ(meter.WaitFor(12), "GET/I/WI21\r\n");
  EXPECT_EQ(inst.RequestData(), "DATA\r\n");
  EXPECT_EQ(meter.WaitFor(15), std::string("GET/I/WI21\r\n\0\r\n", 15));
  // The serial laser kind has none of these.
  EXPECT_EQ(disto.SendCommand("X"), "");
  EXPECT_EQ(disto.RequestData(), "");
}

TEST_F(SerialDevices, TheBluetoothFlagKeepsTheInstrumentPortOpen) {
  ScriptedPrompts prompts;
  inst.m_bBluetooth = 1;
  ASSERT_EQ(inst.Open(), 1);
  inst.m_strPortPath = "/nonexistent/ttyKOV";  // not reopened, so no failure
  EXPECT_EQ(inst.Open(), 1);
  inst.m_bBluetooth = 0;
  prompts.Expect("Cannot open port /nonexistent/ttyKOV - Error: 2");
  EXPECT_EQ(inst.Open(), 0);
}

TEST_F(SerialDevices, SetupTakesTheChosenPortAndTypeAndReopens) {
  disto.m_strPortPath.clear();
  disto.m_nPort = 4;
  disto.Setup();  // no dialogs to ask: nothing changes
  EXPECT_EQ(disto.m_nPort, 4);
  EXPECT_FALSE(disto.Port().IsOpen());

  ChoicesForTest choices;
  ScopedSetupService scoped(&choices);
  disto.Setup();  // cancelled
  EXPECT_EQ(choices.distoAsked, 1);
  EXPECT_EQ(disto.m_nPort, 4);
  choices.distoAnswer = DistoChoice{7, pty.SlavePath(), 1};
  disto.Setup();
  EXPECT_EQ(disto.m_nDistoType, 1);
  EXPECT_EQ(disto.PortDevicePath(), pty.SlavePath());
  EXPECT_TRUE(disto.Port().IsOpen());

  InstrumentChoice station;
  station.instrumentType = "MANUAL";
  station.baudRate = "4800";
  station.parity = "Odd";
  station.portPath = pty.SlavePath();
  station.dataBitsIndex = 0;
  station.offset = 0.05;
  choices.instrumentAnswer = station;
  inst.Setup();
  EXPECT_FALSE(choices.lastLayoutWasComObject);
  EXPECT_EQ(inst.m_nDataBits, 7);
  EXPECT_EQ(inst.m_strBaudRate, "4800");
  EXPECT_DOUBLE_EQ(inst.m_dOffset, 0.05);
  EXPECT_FALSE(inst.Port().IsOpen());  // typed by hand: no port
  choices.instrumentAnswer->instrumentType = "SOKKIA";
  inst.Setup();
  EXPECT_TRUE(inst.Port().IsOpen());
}

namespace {

// A port whose carrier line reads as off, as some USB adapters and RFCOMM devices report it
// while the meter is there.
class LineOffDisto : public CSerialDisto {
 protected:
  int CarrierLine() const override { return 0; }
};

}  // namespace

TEST_F(SerialDevices, ConnectedWithoutCarrierDetectDoesNotLookAtTheLine) {
  LineOffDisto meter;
  meter.m_strPortPath = pty.SlavePath();
  meter.m_nDistoType = 1;
  ASSERT_NE(meter.Open(), 0);
  EXPECT_EQ(meter.IsConnected(), 0);
  meter.m_bAssumeCarrier = 1;
  EXPECT_EQ(meter.IsConnected(), 1);
  meter.Close();
  // A closed port is no connection, whatever the setting.
  EXPECT_EQ(meter.IsConnected(), 0);
}

// A meter that answers after its reply was given up: the late reply is not the answer to the
// next request, which gets its own.
TEST_F(SerialDevices, ALateReplyNeverAnswersALaterRequest) {
  ScriptedPrompts prompts;
  std::atomic<int> asked{0};  // counted on the meter's thread
  MeterLine meter(pty.MasterFd(), [&asked](const std::string& line) -> std::string {
    if (line != "g") return "";
    if (++asked == 1) {
      // Slower than the caller's time-out.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      return "31..00+00001111 \r\n";
    }
    return "31..00+00002222 \r\n";
  });
  disto.m_nLateReplyWindowMs = 5000;  // ends once the late reply has come
  prompts.Expect("Disto Timeout!");
  EXPECT_EQ(MeasureWithCommand(disto, "g\r\n", 100), 0.0);
  EXPECT_DOUBLE_EQ(MeasureWithCommand(disto, "g\r\n", 3000), 2.222);
  EXPECT_EQ(asked, 2);
}

TEST_F(SerialDevices, AReplyThatIsNotAWholeDistanceWordIsAnError) {
  ScriptedPrompts prompts;
  std::mutex lock;  // the answer is read on the meter's thread
  std::string answer;
  MeterLine meter(pty.MasterFd(), [&](const std::string& line) {
    std::lock_guard<std::mutex> guard(lock);
    return line == "g" ? answer : std::string();
  });
  const std::pair<std::string, double> cases[] = {
      {"31..00+00001500 \r\n", 1.5},
      {"31..00+00001500 51....+0000+000 \r\n", 1.5},
      // Before, these gave 1.233 and 0.02.
      {"31..00+000012331..00+00004583 \r\n", 0.0},
      {"31..00+0000001: \r\n", 0.0},
      {"5000..+00000003 \r\n", 0.0},
  };
  for (const auto& [reply, metres] : cases) {
    {
      std::lock_guard<std::mutex> guard(lock);
      answer = reply;
    }
    if (metres == 0.0) prompts.Expect("Disto error: " + reply);
    EXPECT_DOUBLE_EQ(MeasureWithCommand(disto, "g\r\n", 3000), metres) << reply;
  }
}
