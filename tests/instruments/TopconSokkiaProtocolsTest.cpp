// The Topcon and Sokkia exchanges against a scripted link: the frames they send, the fields they
// read from fixed positions, and replies that are short, refused, unframed or garbage.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedStationLink.h"
#include "instruments/TopconSokkiaProtocols.h"
#include "model/Geometry.h"

namespace {

// Expected angles are built with this, since the readers hand back radians. It divides before
// multiplying, so results may differ in the last bits and angles are compared to within 1e-12.
double Rad(double degrees) {
  return degrees / 180.0 * kPi;
}

// Answers sends, reads and data requests with the next scripted reply (nothing once they run
// out) and records every call in order: "send:<command>", "read", "noreply:<command>",
// "request".
class ScriptedReplyLink : public InstrumentReplyLink {
 public:
  // Returns the link itself so that a script can be chained. Sends, reads and data requests all
  // draw from this one queue, so replies must be listed in the order in which the exchange makes
  // its calls.
  ScriptedReplyLink& Then(std::string reply) {
    replies.push_back(std::move(reply));
    return *this;
  }
  std::string SendCommand(const std::string& command) override {
    calls.push_back("send:" + command);
    return Next();
  }
  std::string ReadInstrumentReply() override {
    calls.push_back("read");
    return Next();
  }
  // Takes nothing from the queue, so an acknowledgement sent by the program does not shift the
  // replies scripted after it.
  std::string SendNoReply(const std::string& command) override {
    calls.push_back("noreply:" + command);
    return "Success";
  }
  std::string RequestData() override {
    calls.push_back("request");
    return Next();
  }
  std::deque<std::string> replies;
  std::vector<std::string> calls;

 private:
  // An exhausted script returns the same empty string as a scripted "", so a reader sees both as a
  // read that brought nothing. The call is still recorded, which lets a test count reads past the
  // end.
  std::string Next() {
    if (replies.empty()) return {};
    std::string reply = replies.front();
    replies.pop_front();
    return reply;
  }
};

using Calls = std::vector<std::string>;

// The 0x06 byte is a literal of its own because a hex escape takes in every hex digit that
// follows: "\x06006" would be read as one oversized character. The digits 006 are the block check
// of that single byte.
const std::string kAckFrame = std::string("\x06") + "006\x03\r\n";
// Defined ahead of the replies below, which append it: constants in one file are initialised from
// top to bottom.
const std::string kEtxText(1, '\x03');
// Distance 12345 mm, V 090 0000, Hz 123 4530, then ETX.
const std::string kTopconPoint = "?+00012345m0900000+1234530d" + kEtxText;
// The point reply without its distance field, so the angles sit ten places earlier: V at indexes 1
// to 7 instead of 11 to 17, Hz at 9 to 15 instead of 19 to 25.
const std::string kTopconAngles = "?0900000+1234530d" + kEtxText;
// Distance 12345 mm, V 090 0000, Hz 123 4530; 26 characters in all.
const std::string kSokkia = "0012345 0900000 1234530 00";
// 45 minutes are 0.75 and 30 seconds about 0.00833 of a degree, so the digits 1234530 stand for
// about 123.75833 degrees.
const double kHz = Rad(123 + 45.0 / 60 + 30.0 / 3600);

// Command text, three block check digits and ETX. Unlike the acknowledgement frame, a command
// carries no CR LF.
const std::string kZ34 = "send:Z34093\x03";
const std::string kZ10 = "send:Z10091\x03";
const std::string kC = "send:C067\x03";
const std::string kAckBack = "noreply:" + kAckFrame;

}  // namespace

TEST(TopconFrames, BlockCheckAndFrames) {
  // The expected digits fit an exclusive-or over the bytes, printed in decimal and padded to three
  // places: for "Z34", 90 ^ 51 ^ 52 = 93 gives "093". A single byte gives its own code, as with
  // "C" and 67.
  EXPECT_EQ(MakeBlockCheck("Z34"), "093");
  EXPECT_EQ(MakeBlockCheck("Z10"), "091");
  EXPECT_EQ(MakeBlockCheck("C"), "067");
  EXPECT_EQ(MakeBlockCheck(""), "000");
  EXPECT_EQ(MakeBlockCheck("\xff"), "0-1");                          // bytes count as signed: "000-1" cut to three
  EXPECT_EQ(MakeBlockCheck(std::string(60, 'a') + "b").size(), 3u);  // no length limit
  EXPECT_EQ(MakeTopconCommand("Z34"), "Z34093\x03");
  EXPECT_EQ(TopconAckFrame(), kAckFrame);
}

TEST(TopconParse, ReadsFieldsByPositionAndRefusesWhatCannotHoldThem) {
  double hz = 0, v = 0, d = 0;
  ASSERT_TRUE(ParseTopconPointReply(kTopconPoint, hz, v, d));
  // The distance field counts millimetres and the result is in metres: 00012345 becomes 12.345.
  EXPECT_DOUBLE_EQ(d, 12.345);
  EXPECT_NEAR(v, Rad(90), 1e-12);
  EXPECT_NEAR(hz, kHz, 1e-12);
  ASSERT_TRUE(ParseTopconAngleReply(kTopconAngles, hz, v));
  EXPECT_NEAR(v, Rad(90), 1e-12);
  EXPECT_NEAR(hz, kHz, 1e-12);

  // Apart from the first two, the rows keep the full length and spoil one field, so a refusal must
  // come from the field's content. The first holds indexes 0 to 24 while the horizontal angle ends
  // at 25. The "inf" row matters because the standard number parsers accept that word as a valid
  // value.
  const std::string badPoints[] = {
      kTopconPoint.substr(0, 25),         // one short of the horizontal angle
      "",                                 //
      "?+00000000m0900000+1234530d\x03",  // no distance
      "?+-0001000m0900000+1234530d\x03",  // negative distance
      "?+xxxxxxxxm0900000+1234530d\x03",  // not a number
      "?+00012345m09x0000+1234530d\x03",  // garbage in the degrees
      "?+00012345m0900000+123-530d\x03",  // garbage in the minutes-seconds
      "?+00012345m0900000+inf4530d\x03",  //
  };
  for (const std::string& reply : badPoints) {
    // The -1 marks show a partial write. In the row with "123-530" the distance and the vertical
    // angle can be read before the horizontal field fails, yet all three outputs must stay as they
    // were.
    double h = -1, vv = -1, dd = -1;
    EXPECT_FALSE(ParseTopconPointReply(reply, h, vv, dd)) << reply;
    EXPECT_EQ(h, -1);
    EXPECT_EQ(vv, -1);
    EXPECT_EQ(dd, -1);
  }
  // The first row is one character short. The other two have exactly the 16 characters needed, so
  // it is the "x" and the "nan" that must cause the refusal.
  const std::string badAngles[] = {kTopconAngles.substr(0, 15), "?090000x+1234530", "?nan0000+1234530"};
  for (const std::string& reply : badAngles) {
    double h = -1, vv = -1;
    EXPECT_FALSE(ParseTopconAngleReply(reply, h, vv)) << reply;
    EXPECT_EQ(h, -1);
    EXPECT_EQ(vv, -1);
  }
}

TEST(TopconPoint, ReadsAcrossSeveralReadsAndAcknowledges) {
  ScriptedReplyLink link;
  // The first two replies answer the two commands. The other three join to
  // "?+00012345m0900000+1234530d" plus ETX, with the vertical angle split after "09". The empty
  // piece in the middle must not end the reading.
  link.Then(kAckFrame).Then(kAckFrame).Then("?+00012345m09").Then("").Then("00000+1234530d\x03");
  double hz = 0, v = 0, d = 0;
  ASSERT_EQ(ReadTopconPoint(link, hz, v, d), 1);
  // The acknowledgement goes out last, once the ETX has arrived.
  EXPECT_EQ(link.calls, (Calls{kZ34, kC, "read", "read", "read", kAckBack}));
  EXPECT_DOUBLE_EQ(d, 12.345);
  EXPECT_NEAR(v, Rad(90), 1e-12);
  EXPECT_NEAR(hz, kHz, 1e-12);
}

TEST(TopconPoint, AWrongFirstAcknowledgementOnlyWarns) {
  ScriptedPrompts prompts;
  prompts.Expect(kNoReplyCheckModeMessage);
  ScriptedReplyLink link;
  // 0x15 in place of the first acknowledgement costs one message, but the second command is still
  // sent. It is the answer to that second command that decides whether the exchange goes on.
  link.Then("\x15").Then(kAckFrame).Then(kTopconPoint);
  double hz = 0, v = 0, d = 0;
  EXPECT_EQ(ReadTopconPoint(link, hz, v, d), 1);
  EXPECT_DOUBLE_EQ(d, 12.345);
}

TEST(TopconPoint, FailuresLeaveTheOutputsAlone) {
  // Comparing the whole call list pins down where an exchange stops, which the return value of 0
  // alone would not show.
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    Calls calls;
    std::vector<std::string> messages;
  };
  // At most two reads follow the first one, so in the ETX row the complete reply scripted last
  // stays in the queue and nothing is acknowledged. A framed reply is acknowledged before its
  // fields are judged, which is why the rows without a usable distance still end in kAckBack. A
  // port error ends the exchange at once and without a message from here.
  const Case cases[] = {
      {"second command refused", {kAckFrame, "x"}, {kZ34, kC}, {kNoReplyCheckModeMessage}},
      {"both refused", {"", ""}, {kZ34, kC}, {kNoReplyCheckModeMessage, kNoReplyCheckModeMessage}},
      {"ETX only with the third further read",
       {kAckFrame, kAckFrame, "?+000", "12345", "m0900000", kTopconPoint},
       {kZ34, kC, "read", "read", "read"},
       {kNoDistanceMessage}},
      {"no distance",
       {kAckFrame, kAckFrame, "?+00000000m0900000+1234530d\x03"},
       {kZ34, kC, "read", kAckBack},
       {kNoDistanceMessage}},
      {"framed but short",
       {kAckFrame, kAckFrame, "?+00012345\x03"},
       {kZ34, kC, "read", kAckBack},
       {kNoDistanceMessage}},
      {"port cannot open", {kPortOpenError}, {kZ34}, {}},
      {"port lost before the reply", {kAckFrame, kAckFrame, kPortOpenError}, {kZ34, kC, "read"}, {}},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    for (const std::string& m : c.messages) prompts.Expect(m);
    ScriptedReplyLink link;
    for (const std::string& r : c.replies) link.Then(r);
    double hz = -1, v = -1, d = -1;
    EXPECT_EQ(ReadTopconPoint(link, hz, v, d), 0) << c.name;
    EXPECT_EQ(link.calls, c.calls) << c.name;
    EXPECT_EQ(hz, -1) << c.name;
    EXPECT_EQ(v, -1) << c.name;
    EXPECT_EQ(d, -1) << c.name;
  }
}

TEST(TopconAngles, ReadsAndPromptsWithBareLines) {
  // The first reply piece is written as two literals because "\x03090" would be taken as one hex
  // escape. Joined, the pieces put V at index 1 and Hz at index 9, as in kTopconAngles.
  ScriptedReplyLink link;
  // The reply's first character may be an ETX; it does not end the reply.
  link.Then(kAckFrame)
      .Then(kAckFrame)
      .Then(
          "\x03"
          "090")
      .Then("0000+1234530d\x03");
  double hz = 0, v = 0;
  ASSERT_EQ(ReadTopconAngles(link, hz, v), 1);
  // The angle exchange fetches the rest of a reply by sending an empty command, where the point
  // exchange simply reads again.
  EXPECT_EQ(link.calls, (Calls{kZ10, kC, "read", "send:", kAckBack}));
  EXPECT_NEAR(v, Rad(90), 1e-12);
  EXPECT_NEAR(hz, Rad(123 + 45.0 / 60 + 30.0 / 3600), 1e-12);
}

TEST(TopconAngles, FailuresLeaveTheOutputsAlone) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    Calls calls;
    std::vector<std::string> messages;
  };
  // The limit is two empty commands after the first read; without an ETX by then no
  // acknowledgement is sent. Unlike the point exchange, an unfinished or short reply here fails
  // without a message.
  const Case cases[] = {
      {"second command refused", {kAckFrame, ""}, {kZ10, kC}, {kNoReplyCheckModeMessage}},
      {"no ETX after two bare lines",
       {kAckFrame, kAckFrame, "?09", "00000", "+12"},
       {kZ10, kC, "read", "send:", "send:"},
       {}},
      {"framed but short", {kAckFrame, kAckFrame, "?0900000\x03"}, {kZ10, kC, "read", kAckBack}, {}},
      {"port cannot open", {kPortOpenError}, {kZ10}, {}},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    for (const std::string& m : c.messages) prompts.Expect(m);
    ScriptedReplyLink link;
    for (const std::string& r : c.replies) link.Then(r);
    double hz = -1, v = -1;
    EXPECT_EQ(ReadTopconAngles(link, hz, v), 0) << c.name;
    EXPECT_EQ(link.calls, c.calls) << c.name;
    EXPECT_EQ(hz, -1) << c.name;
    EXPECT_EQ(v, -1) << c.name;
  }
}

TEST(SokkiaPoint, ReadsTheFixedLayout) {
  ScriptedReplyLink link;
  // The horizontal angle ends at index 22, so 23 characters hold all the fields and the trailing "
  // 00" is not needed for a point.
  link.Then(kSokkia.substr(0, 23));  // exactly long enough
  double hz = 0, v = 0, d = 0;
  ASSERT_EQ(ReadSokkiaPoint(link, hz, v, d), 1);
  EXPECT_EQ(link.calls, Calls{"send:\x11\n"});
  EXPECT_DOUBLE_EQ(d, 12.345);
  EXPECT_NEAR(v, Rad(90), 1e-12);
  EXPECT_NEAR(hz, kHz, 1e-12);
}

TEST(SokkiaAngles, ReadsTheAnglesOfTheDataRequest) {
  ScriptedReplyLink link;
  // Seven blanks stand in for the distance digits, which keeps the angles at indexes 8 and 16 and
  // the whole reply at 26 characters.
  link.Then("       " + kSokkia.substr(7));  // the distance characters are not used
  double hz = 0, v = 0;
  ASSERT_EQ(ReadSokkiaAngles(link, hz, v), 1);
  EXPECT_EQ(link.calls, Calls{"request"});
  EXPECT_NEAR(v, Rad(90), 1e-12);
  EXPECT_NEAR(hz, kHz, 1e-12);
}

TEST(Sokkia, RefusedShortOrGarbledRepliesFail) {
  struct Case {
    std::string reply;
    bool point;  // else the angle read
    bool message;
  };
  // The NAK is the second character here, and the rest keeps its normal position and length, so
  // the refusal cannot come from a length check.
  const std::string refused = "0\x15" + kSokkia.substr(2);  // data after the NAK still fails
  // The two reads have different minimum lengths: a point fails at 22 characters, whereas the
  // angle read fails at 25 even though both angles are present. A port error is the one failure
  // that brings no message from these reads.
  const Case cases[] = {
      {refused, true, true},
      {refused, false, true},
      {kSokkia.substr(0, 22), true, true},
      {kSokkia.substr(0, 25), false, true},
      {"", true, true},
      {"", false, true},
      {"0000000 0900000 1234530 00", true, true},  // zero distance
      {"0012345 0900000 12345x0 00", true, true},
      {"0012345 0900000 12345x0 00", false, true},
      {kPortOpenError, true, false},
      {kPortOpenError, false, false},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    if (c.message) prompts.Expect(kErrorReadingFromInstrumentMessage);
    ScriptedReplyLink link;
    link.Then(c.reply);
    double hz = -1, v = -1, d = -1;
    EXPECT_EQ(c.point ? ReadSokkiaPoint(link, hz, v, d) : ReadSokkiaAngles(link, hz, v), 0) << c.reply;
    EXPECT_EQ(hz, -1) << c.reply;
    EXPECT_EQ(v, -1) << c.reply;
    EXPECT_EQ(d, -1) << c.reply;
  }
}

TEST(TopconSokkiaGarbage, NoReplyCrashesAnExchangeOrYieldsABadReading) {
  AnyPrompts prompts;
  // A fixed seed makes each run repeat the same replies, so the round number printed with a
  // failure is enough to find it again.
  std::mt19937 random(20261217);
  const std::string alphabet = std::string("0123456789+-. ?md\x03\x06\x15\x11\r\n\xff", 23) + "006";
  auto reply = [&] {
    std::string text;
    const std::size_t length = random() % 40;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 400; ++round) {
    ScriptedReplyLink link;
    // Often acknowledge properly so that the parsers get to see the garbage.
    for (int i = 0; i < 2; ++i) link.Then(random() % 2 ? kAckFrame : reply());
    // With the two answers above, six replies are scripted. A Topcon exchange uses at most five,
    // two for its commands and three for the reply, so it does not run into the empty end of the
    // queue.
    for (int i = 0; i < 4; ++i) link.Then(reply());
    // The distance starts at 1 because the angle reads do not take it; the check for a positive
    // distance below then holds for them too.
    double hz = 0, v = 0, d = 1;
    int ok = 0;
    switch (round % 4) {
      case 0:
        ok = ReadTopconPoint(link, hz, v, d);
        break;
      case 1:
        ok = ReadTopconAngles(link, hz, v);
        break;
      case 2:
        ok = ReadSokkiaPoint(link, hz, v, d);
        break;
      default:
        ok = ReadSokkiaAngles(link, hz, v);
        break;
    }
    // Failing on garbage is fine. A reading that is reported as good must be finite and have a
    // positive distance.
    if (ok) {
      EXPECT_TRUE(std::isfinite(hz) && std::isfinite(v) && std::isfinite(d)) << round;
      EXPECT_GT(d, 0) << round;
    }
  }
}
