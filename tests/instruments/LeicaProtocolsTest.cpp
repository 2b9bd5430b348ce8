// The Leica total-station exchanges (GSI words, GeoCOM requests, the 3D Disto) against a
// scripted link: the commands they send, the values and messages they give back, and replies
// that are short, empty or garbage.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedStationLink.h"
#include "instruments/LeicaProtocols.h"
#include "model/Geometry.h"

namespace {

// The exchanges return angles in radians, while the words below are written in degrees.
double Rad(double degrees) {
  return degrees / 180.0 * kPi;
}

using ScriptedLink = ScriptedStationLink;

using Commands = std::vector<std::string>;

// One GSI-8 line: index 31 is the distance, 12345 mm; 21 the horizontal angle, 12030150 for
// 120°30'15.0"; 22 the vertical angle, 90°.
const std::string kStoredReply = "31..00+00012345 21.324+12030150 22.324+09000000";
// A distance of zeros means that nothing has been measured yet, which makes the exchanges below
// send the measuring request.
const std::string kNoDistance = "31..00+00000000 21.324+12030150 22.324+09000000";
// GET/I asks for the values the instrument holds, GET/M makes it measure. SET/160/0 follows once a
// reply with words has come.
const Commands kReadStoredThenAck = {"GET/I/WI31/WI21/WI22", "SET/160/0"};
const Commands kMeasureThenAck = {"GET/I/WI31/WI21/WI22", "GET/M/WI31/WI21/WI22", "SET/160/0"};
const double kStoredHz = Rad(120 + (30 + 15.0 / 60) / 60);  // 120°30'15.0"

}  // namespace

// ---- GSI words ----

TEST(GsiAngleWord, DecodesDegreesAndDms) {
  struct Case {
    std::string word;
    double degrees;
  };
  // The last digit of the index gives the unit. With 4 the digits are degrees, minutes, seconds
  // and tenths: 35959590 is 359°59'59.0". With 3 they are decimal degrees: 35999999 is 359.99999.
  // Trailing blanks are ignored.
  const Case cases[] = {
      {"21.324+35959590", 359 + 59.0 / 60 + 59.0 / 3600},
      {"21.323+35999999", 359.99999},
      {"22.324+09000000   ", 90},
      {"22.323-00000000", 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ParseGsiAngleWord(c.word), Rad(c.degrees), 1e-12) << c.word;
  }
}

TEST(GsiAngleWord, RefusesOtherUnitsAndEmptyWords) {
  struct Case {
    std::string word;
    std::string message;
  };
  // An empty word is taken as no connection. Any other word that cannot be read, such as one with
  // unit digit 2, gives the not-ready message; both return the same error value.
  const Case cases[] = {
      {"", kInstrumentNotConnectedMessage},     {"21.322+09000000", kInstrumentNotReadyMessage},
      {"21.32", kInstrumentNotReadyMessage},    {" ", kInstrumentNotReadyMessage},
      {"garbage!", kInstrumentNotReadyMessage},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    prompts.Expect(c.message);
    EXPECT_EQ(ParseGsiAngleWord(c.word), kGsiAngleError) << c.word;
  }
}

TEST(GsiReply, SplitsAtTheFirstTwoBlanks) {
  struct Case {
    std::string reply, distance, horizontal, vertical;
  };
  // The horizontal word keeps its closing blank, and the vertical one takes all that is left. With
  // fewer than two blanks the vertical word is the whole reply again, so a vertical word that is
  // not empty does not prove that three words came.
  const Case cases[] = {
      {"31 21 22", "31", "21 ", "22"},
      {"31 21 22 extra", "31", "21 ", "22 extra"},
      {"21 22", "21", "22", "21 22"},
      {"21", "21", "", "21"},
      {"", "", "", ""},
      {"  ", "", " ", ""},
  };
  for (const Case& c : cases) {
    const GsiReplyWords words = SplitGsiReply(c.reply);
    EXPECT_EQ(words.distance, c.distance) << '"' << c.reply << '"';
    EXPECT_EQ(words.horizontal, c.horizontal) << '"' << c.reply << '"';
    EXPECT_EQ(words.vertical, c.vertical) << '"' << c.reply << '"';
  }
}

// ---- GSI exchanges ----

TEST(GsiAngles, ReadsBothAnglesFromOneRequest) {
  ScriptedLink link;
  // The blanks and the line end after the last word must not spoil the vertical angle.
  link.Then("21.324+12030150 22.324+04500000  \r\n");
  double hz = -1, v = -1;
  ASSERT_EQ(ReadGsiAngles(link, hz, v), 1);
  EXPECT_EQ(link.sent, Commands{"GET/I/WI21/WI22"});
  EXPECT_NEAR(hz, kStoredHz, 1e-12);
  EXPECT_NEAR(v, Rad(45), 1e-12);
}

// Lines as an instrument writes them, from the GSI word layout: GSI-8 words, and GSI-16 words
// whose block starts with '*'.
TEST(GsiRecordedLines, EightAndSixteenDigitWordsDecodeAlike) {
  // Each row gives the same angles in one format, once as an angle reply and once with a distance
  // in front.
  struct Case {
    std::string anglesReply;
    std::string pointReply;
  };
  const Case cases[] = {
      {"21.324+12030150 22.324+04500000 \r\n", "31..00+00012345 21.324+12030150 22.324+04500000 \r\n"},
      {"*21.324+0000000012030150 22.324+0000000004500000 \r\n",
       "*31..00+0000000000012345 21.324+0000000012030150 22.324+0000000004500000 \r\n"},
      {"21.323+12050417 22.323+04500000 \r\n", "31..00+00012345 21.323+12050417 22.323+04500000 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anglesReply);
    ScriptedLink angles;
    angles.Then(c.anglesReply);
    double hz = -1, v = -1, d = -1;
    ASSERT_EQ(ReadGsiAngles(angles, hz, v), 1);
    // The tolerance is wider than elsewhere for the decimal row: 120°30'15" is 120.5041667 degrees
    // but is written as 120.50417, which is off by about 6e-8 radians.
    EXPECT_NEAR(hz, kStoredHz, 1e-6);
    EXPECT_NEAR(v, Rad(45), 1e-12);
    ScriptedLink point;
    // ReadGsiPoint waits for an answer to SET/160/0, and this question mark is it.
    point.Then(c.pointReply).Then("?");
    ASSERT_EQ(ReadGsiPoint(point, hz, v, d), 1);
    EXPECT_NEAR(d, 12.345, 1e-9);
    EXPECT_NEAR(hz, kStoredHz, 1e-6);
  }
}

TEST(GsiAngles, FailsOnInstrumentErrorsAndBadWords) {
  struct Case {
    std::string reply;
    std::string message;  // empty: none
  };
  // An '@' anywhere in the reply, even in place of the second word, is an instrument error and
  // fails without a message here, as does a port error. Silence and an unknown unit are reported
  // to the user.
  const Case cases[] = {
      {"@W127", ""},
      {"21.324+12030150 @E", ""},
      {kPortOpenError, ""},
      {"", kInstrumentNotConnectedMessage},
      {"21.322+12030150 22.324+04500000", kInstrumentNotReadyMessage},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    if (!c.message.empty()) prompts.Expect(c.message);
    ScriptedLink link;
    link.Then(c.reply);
    double hz = -1, v = -1;
    EXPECT_EQ(ReadGsiAngles(link, hz, v), 0) << c.reply;
    // The outputs start at -1, which no reading here gives, to show that a failure does not write
    // to them, not even the one angle that could be read.
    EXPECT_EQ(hz, -1);
    EXPECT_EQ(v, -1);
  }
}

TEST(GsiPolar, ReadsAStoredMeasurement) {
  ScriptedLink link;
  // The stored distance is not zero, so no measuring request is sent and the question mark answers
  // the acknowledgement.
  link.Then(kStoredReply + "  ").Then("?");
  double hz = 0, v = 0, d = 0;
  ASSERT_EQ(ReadGsiPoint(link, hz, v, d), 1);
  EXPECT_EQ(link.sent, kReadStoredThenAck);
  EXPECT_NEAR(hz, kStoredHz, 1e-12);
  EXPECT_NEAR(v, Rad(90), 1e-12);
  EXPECT_DOUBLE_EQ(d, 12.345);
}

TEST(GsiPolar, MeasuresWhenNoDistanceIsStoredAndWaitsForTheAcknowledgement) {
  ScriptedLink link;
  // After the two readings, the empty, "@W", "x" and empty replies do not count as an
  // acknowledgement, so SET/160/0 is repeated. The fifth try is answered, which is also the last
  // one allowed.
  link.Then(kNoDistance).Then(kStoredReply).Then("").Then("@W").Then("x").Then("").Then("?");
  double hz = 0, v = 0, d = 0;
  ASSERT_EQ(ReadGsiPoint(link, hz, v, d), 1);
  const Commands expected = {
      "GET/I/WI31/WI21/WI22", "GET/M/WI31/WI21/WI22", "SET/160/0", "SET/160/0", "SET/160/0", "SET/160/0", "SET/160/0"};
  EXPECT_EQ(link.sent, expected);
  EXPECT_DOUBLE_EQ(d, 12.345);
}

TEST(GsiPolar, FailsWithoutAcknowledgementOrWithoutDistance) {
  {
    ScriptedPrompts prompts;
    prompts.Expect(kInstrumentNotConnectedMessage);
    ScriptedLink link;
    link.Then(kStoredReply);  // the five acknowledgements stay unanswered
    double hz = -1, v = -1, d = -1;
    EXPECT_EQ(ReadGsiPoint(link, hz, v, d), 0);
    // One reading and five tries for the acknowledgement. Although the measurement itself was
    // good, it is not handed out without the answer.
    EXPECT_EQ(link.sent.size(), 6u);
    EXPECT_EQ(d, -1);
  }
  {
    // The instrument did not measure either time: no zero-length point.
    ScriptedPrompts prompts;
    prompts.Expect(kInstrumentNotConnectedMessage);
    ScriptedLink link;
    // The acknowledgement is still exchanged after the second zero distance; the reading is
    // refused after that.
    link.Then(kNoDistance).Then(kNoDistance).Then("?");
    double hz = -1, v = -1, d = -1;
    EXPECT_EQ(ReadGsiPoint(link, hz, v, d), 0);
    EXPECT_EQ(link.sent, kMeasureThenAck);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(hz, -1);
  }
  {
    ScriptedLink link;
    // A port error ends the exchange at once: neither a measurement nor an acknowledgement is
    // tried.
    link.Then(kPortOpenError);
    double hz = -1, v = -1, d = -1;
    EXPECT_EQ(ReadGsiPoint(link, hz, v, d), 0);
    EXPECT_EQ(link.sent.size(), 1u);
  }
}

TEST(GsiMeasure, CorrectsTheVerticalAngleForTheInstrumentOffset) {
  struct Case {
    double offset;
    double expectedV;
  };
  // The offset tilts the line of sight by atan(offset / distance), which is taken off the vertical
  // angle: atan(0.1 / 12.345) is about 0.46°, so 90° becomes about 89.54°. The distance stays as
  // measured.
  const Case cases[] = {{0.0, Rad(90)}, {0.1, Rad(90) - std::atan(0.1 / 12.345)}};
  for (const Case& c : cases) {
    ScriptedLink link;
    link.Then(kStoredReply);
    double hz = 0, v = 0, d = 0;
    ASSERT_EQ(MeasureGsiPoint(link, c.offset, hz, v, d), GsiMeasureResult::measured);
    EXPECT_EQ(link.sent, kReadStoredThenAck);  // the acknowledgement's reply is not awaited
    EXPECT_NEAR(hz, kStoredHz, 1e-12);
    EXPECT_DOUBLE_EQ(v, c.expectedV);
    EXPECT_DOUBLE_EQ(d, 12.345);
  }
}

TEST(GsiMeasure, MeasuresWhenNoDistanceIsStored) {
  ScriptedLink link;
  // No reply is queued for the acknowledgement, since this exchange sends it without needing an
  // answer.
  link.Then(kNoDistance).Then(kStoredReply);
  double hz = 0, v = 0, d = 0;
  ASSERT_EQ(MeasureGsiPoint(link, 0.1, hz, v, d), GsiMeasureResult::measured);
  EXPECT_EQ(link.sent, kMeasureThenAck);
  EXPECT_DOUBLE_EQ(d, 12.345);
}

TEST(GsiMeasure, FailuresLeaveTheOutputsAlone) {
  // The result tells the caller who speaks to the user: with "reported" a message has already been
  // shown, with "failed" the caller still has to show one. The messages column holds what the
  // exchange shows by itself.
  struct Case {
    std::vector<std::string> replies;
    double offset;
    GsiMeasureResult result;
    std::vector<std::string> messages;
  };
  // A port error is recognised on the second request as well as on the first. An '@' in front of
  // otherwise whole words still makes the reply a failure.
  const Case cases[] = {
      {{kPortOpenError}, 0, GsiMeasureResult::portError, {}},
      {{kNoDistance, kPortOpenError}, 0, GsiMeasureResult::portError, {}},
      // An instrument error or no answer: the measure-point service says so, once.
      {{"@W127"}, 0, GsiMeasureResult::failed, {}},
      {{"@" + kStoredReply}, 0, GsiMeasureResult::failed, {}},
      {{""}, 0, GsiMeasureResult::failed, {}},
      // Measured nothing even on request: a zero distance is no point (and no NaN angle).
      {{kNoDistance, kNoDistance}, 0, GsiMeasureResult::failed, {}},
      {{kNoDistance, kNoDistance}, 0.1, GsiMeasureResult::failed, {}},
      // An undecodable V stays a failure however large the offset correction.
      {{"31..00+00001000 21.324+12030150 22.322+09000000"},
       10,
       GsiMeasureResult::reported,
       {kInstrumentNotReadyMessage}},
      {{"31..00+00001000 21.321+12030150 22.324+09000000"},
       0,
       GsiMeasureResult::reported,
       {kInstrumentNotReadyMessage}},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    for (const std::string& m : c.messages) prompts.Expect(m);
    ScriptedLink link;
    for (const std::string& r : c.replies) link.Then(r);
    double hz = -1, v = -1, d = -1;
    // All outputs are written together after the last check, so a caller that ignores the result
    // keeps its old values, not half of a new point.
    EXPECT_EQ(MeasureGsiPoint(link, c.offset, hz, v, d), c.result) << c.replies.back();
    EXPECT_EQ(hz, -1);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(d, -1);
  }
}

// Every word of a reply is checked against the GSI layout before it is read: its index, its
// length, its sign and digits, and its unit, whose length unit the distance is read in. What
// fails says so once and gives no reading.
TEST(GsiWords, EachWordIsCheckedAndReadInItsUnit) {
  // Valid angle words to put behind a distance word, so that a row using them can fail on its
  // distance alone.
  const std::string angles = " 21.324+12030150 22.324+09000000";
  const std::string wideAngles = " 21.324+0000000012030150 22.324+0000000009000000";
  struct Case {
    std::string name;
    std::string reply;
    double distance;      // 0: refused
    std::string message;  // the one box of a refusal
  };
  // The digits after "31.." choose the length unit, so the same digits can mean different lengths:
  // 00040500 in thousandths of a foot is 40.5 ft, or 12.3444 m. A well-formed word in an unknown
  // unit gives the not-ready message, a damaged or misplaced one the not-connected message.
  // Minutes and seconds must stay below 60: 12060150 has 60 minutes and 12030600 has 60.0 seconds.
  const Case cases[] = {
      {"millimetres", "31..00+00012345" + angles, 12.345, ""},
      {"tenths of millimetres", "31..06+00123456" + angles, 12.3456, ""},
      {"hundredths of millimetres", "31..08+01234567" + angles, 12.34567, ""},
      {"thousandths of feet", "31..01+00040500" + angles, 40.5 * 0.3048, ""},
      {"ten-thousandths of feet", "31..07+00405000" + angles, 40.5 * 0.3048, ""},
      {"16 digits", "*31..00+0000000000012345" + wideAngles, 12.345, ""},
      {"16 digits, tenths of millimetres", "*31..06+0000000000123456" + wideAngles, 12.3456, ""},
      {"a length unit it cannot read", "31..02+00012345" + angles, 0, kInstrumentNotReadyMessage},
      {"reply cut short", "31..00+00012345 21.324+12030150 22..13+0924", 0, kInstrumentNotConnectedMessage},
      {"angles only", "21.324+12030150 22.324+09000000", 0, kInstrumentNotConnectedMessage},
      {"angles swapped", "31..00+00012345 22.324+09000000 21.324+12030150", 0, kInstrumentNotConnectedMessage},
      {"a word run into the next", "31..00+0001234 21.324+12030150 22.324+09000000", 0, kInstrumentNotConnectedMessage},
      {"garbage in the digits", "31..00+0001?345" + angles, 0, kInstrumentNotConnectedMessage},
      {"no sign", "31..00000012345" + angles, 0, kInstrumentNotConnectedMessage},
      {"negative distance", "31..00-00012345" + angles, 0, kInstrumentNotConnectedMessage},
      {"60 minutes", "31..00+00012345 21.324+12060150 22.324+09000000", 0, kInstrumentNotConnectedMessage},
      {"60 seconds", "31..00+00012345 21.324+12030600 22.324+09000000", 0, kInstrumentNotConnectedMessage},
      {"a 16-digit angle beyond its eight digits",
       "*31..00+0000000000012345 21.324+0000000112030150 22.324+0000000009000000", 0, kInstrumentNotConnectedMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both exchanges must judge a reply alike, so each row runs through the two of them; they
    // differ in how a refusal is returned.
    for (const bool polar : {true, false}) {
      ScriptedPrompts prompts;
      if (!c.message.empty()) prompts.Expect(c.message);
      ScriptedLink link;
      // The question mark is there for ReadGsiPoint, which needs the acknowledgement answered;
      // MeasureGsiPoint does not depend on it.
      link.Then(c.reply).Then("?");
      double hz = -1, v = -1, d = -1;
      bool read = false;
      if (polar) {
        read = ReadGsiPoint(link, hz, v, d) == 1;
      } else {
        const GsiMeasureResult result = MeasureGsiPoint(link, 0.0, hz, v, d);
        read = result == GsiMeasureResult::measured;
        // Its own box said why: the measure-point service adds none.
        if (!read) {
          EXPECT_EQ(result, GsiMeasureResult::reported);
        }
      }
      if (c.distance > 0) {
        ASSERT_TRUE(read);
        EXPECT_NEAR(d, c.distance, 1e-9);
        EXPECT_NEAR(hz, kStoredHz, 1e-12);
        EXPECT_NEAR(v, Rad(90), 1e-12);
      } else {
        EXPECT_FALSE(read);
        EXPECT_EQ(d, -1);
        EXPECT_EQ(hz, -1);
      }
    }
  }
}

// A 16-digit distance word of zeros is no distance either: the instrument is asked to measure.
TEST(GsiWords, SixteenDigitZerosMeasureFirst) {
  // Zero has to be recognised by value, since the wide word has twice as many zeros as the GSI-8
  // one.
  const std::string stored = "*31..00+0000000000000000 21.324+0000000012030150 22.324+0000000009000000";
  const std::string measured = "*31..00+0000000000012345 21.324+0000000012030150 22.324+0000000009000000";
  ScriptedLink polar;
  polar.Then(stored).Then(measured).Then("?");
  double hz = 0, v = 0, d = 0;
  ASSERT_EQ(ReadGsiPoint(polar, hz, v, d), 1);
  EXPECT_EQ(polar.sent, kMeasureThenAck);
  EXPECT_DOUBLE_EQ(d, 12.345);
  ScriptedLink point;
  // The same two readings without a third reply: this exchange does not wait for the
  // acknowledgement.
  point.Then(stored).Then(measured);
  ASSERT_EQ(MeasureGsiPoint(point, 0.0, hz, v, d), GsiMeasureResult::measured);
  EXPECT_EQ(point.sent, kMeasureThenAck);
}

// ---- GeoCOM ----

TEST(GeoComSplit, CountsOnlyPiecesEndedByAComma) {
  struct Case {
    std::string reply;
    int count;
    std::vector<std::string> pieces;
  };
  // The count leaves out a last piece without a comma, which may have been cut short, though it is
  // still listed: "a,b,c" counts 2 and lists 3. Splitting stops at an empty piece and keeps the
  // rest whole, so "a,,b" gives "a" and ",b", and a leading comma counts 0.
  const Case cases[] = {
      {"a,b,c", 2, {"a", "b", "c"}},
      {"a,b,", 2, {"a", "b"}},
      {"", 0, {}},
      {"abc", 0, {"abc"}},
      {",a,b", 0, {",a,b"}},
      {"a,,b", 1, {"a", ",b"}},
      {"%R1P,0,0:0,1.5,1.2,10.5,0", 6, {"%R1P", "0", "0:0", "1.5", "1.2", "10.5", "0"}},
  };
  for (const Case& c : cases) {
    int count = -1;
    // The old entry proves that the list is emptied first, even for an empty reply.
    std::vector<std::string> pieces = {"left over"};
    SplitInstrumentReply(c.reply, count, pieces);
    EXPECT_EQ(count, c.count) << c.reply;
    EXPECT_EQ(pieces, c.pieces) << c.reply;
  }
}

// Split at its commas, the reply has the horizontal angle at index 3, the vertical at 4 and the
// distance at 5, counted from 0; the angles are already in radians.
const std::string kGeoComReply = "%R1P,0,0:0,1.5,1.2,10.5,0";
const std::string kGeoComNoDistance = "%R1P,0,0:0,1.5,1.2,0,0";
const std::string kGeoComAck = "%R1P,0,0:0";

TEST(GeoComAngles, ReadsAnglesAfterTheFollowUp) {
  ScriptedLink link;
  // Neither the second reply, with 1285 in its header, nor the empty one is accepted as the
  // acknowledgement, so the follow-up request is sent three times.
  link.Then(kGeoComReply).Then("%R1P,0,1285:0").Then("").Then(kGeoComAck);
  double hz = 0, v = 0;
  ASSERT_EQ(ReadGeoComAngles(link, hz, v), 1);
  const Commands expected = {"%R1Q,17017:1", "%R1Q,17017:5", "%R1Q,17017:5", "%R1Q,17017:5"};
  EXPECT_EQ(link.sent, expected);
  EXPECT_DOUBLE_EQ(hz, 1.5);
  EXPECT_DOUBLE_EQ(v, 1.2);
}

TEST(GeoComAngles, FailsOnShortRepliesRefusalsAndNonNumbers) {
  struct Case {
    std::vector<std::string> replies;
    std::size_t sends;
    std::string message;
  };
  // A reply with too few pieces fails after one request, without a follow-up. A whole reply that
  // is never acknowledged costs one request and five follow-ups, and is reported. "nan" and "x"
  // are refused even though the follow-up was acknowledged, so the text is checked as a finite
  // number.
  const Case cases[] = {
      {{"%R1P,0,0:0,1.5"}, 1, ""},
      {{""}, 1, ""},
      {{kPortOpenError}, 1, ""},
      {{kGeoComReply}, 6, kInstrumentNotConnectedMessage},
      {{"%R1P,0,0:0,nan,1.2,10.5,0", kGeoComAck}, 2, ""},
      {{"%R1P,0,0:0,1.5,x,10.5,0", kGeoComAck}, 2, ""},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    if (!c.message.empty()) prompts.Expect(c.message);
    ScriptedLink link;
    for (const std::string& r : c.replies) link.Then(r);
    double hz = -1, v = -1;
    EXPECT_EQ(ReadGeoComAngles(link, hz, v), 0) << c.replies.front();
    EXPECT_EQ(link.sent.size(), c.sends) << c.replies.front();
    EXPECT_EQ(hz, -1);
    EXPECT_EQ(v, -1);
  }
}

TEST(GeoComPoint, ReadsTheStoredDistanceOrMeasures) {
  {
    ScriptedLink link;
    link.Then(kGeoComReply).Then(kGeoComAck);
    double hz = 0, v = 0, d = 0;
    ASSERT_EQ(ReadGeoComPoint(link, hz, v, d), 1);
    EXPECT_EQ(link.sent, (Commands{"%R1Q,17017:1", "%R1Q,17017:5"}));
    EXPECT_DOUBLE_EQ(hz, 1.5);
    EXPECT_DOUBLE_EQ(v, 1.2);
    EXPECT_DOUBLE_EQ(d, 10.5);
  }
  {
    ScriptedLink link;
    // The zero distance leads to request 17017:2, which measures. Four empty replies and the
    // acknowledgement then use up all five follow-ups: 1 + 1 + 5 = 7 requests.
    link.Then(kGeoComNoDistance)
        .Then("%R1P,0,0:0,1.25,1.0,7.25,0")
        .Then("")
        .Then("")
        .Then("")
        .Then("")
        .Then(kGeoComAck);
    double hz = 0, v = 0, d = 0;
    ASSERT_EQ(ReadGeoComPoint(link, hz, v, d), 1);
    EXPECT_EQ(link.sent.size(), 7u);
    EXPECT_EQ(link.sent[1], "%R1Q,17017:2");
    EXPECT_DOUBLE_EQ(hz, 1.25);  // the angles of the measuring reply
    EXPECT_DOUBLE_EQ(d, 7.25);
  }
  {
    // A distance the caller already knows stands when the reply carries none.
    ScriptedLink link;
    // The comma after 1.2 completes both angles, and no distance follows. The distance argument is
    // therefore also an input: a caller that knows none must set it to 0 first, or an old value
    // would pass for this point's.
    link.Then("%R1P,0,0:0,1.5,1.2,").Then(kGeoComAck);
    double hz = 0, v = 0, d = 3.5;
    ASSERT_EQ(ReadGeoComPoint(link, hz, v, d), 1);
    EXPECT_EQ(link.sent.size(), 2u);
    EXPECT_DOUBLE_EQ(d, 3.5);
  }
}

TEST(GeoComPoint, FailuresLeaveTheOutputsAlone) {
  // knownDistance is the distance on entry, which a failure must leave as it was, just like the
  // two angles.
  struct Case {
    std::vector<std::string> replies;
    double knownDistance;
    std::string message;
  };
  // In the third row the measured 10.5 has no comma after it, so it does not count as complete and
  // the exchange stops before the follow-up. A negative distance is refused like a zero one, after
  // the acknowledgement.
  const Case cases[] = {
      {{""}, 0, ""},
      {{kPortOpenError}, 0, ""},
      {{kGeoComNoDistance, "%R1P,0,0:0,1.5,1.2,10.5"}, 0, ""},
      {{kGeoComNoDistance, ""}, 0, ""},
      // Measuring gave nothing either: no zero-length point.
      {{kGeoComNoDistance, kGeoComNoDistance, kGeoComAck}, 0, ""},
      {{kGeoComNoDistance, "%R1P,0,0:0,1.5,1.2,-2,0", kGeoComAck}, 0, ""},
      // Too short for angles, even with a known distance.
      {{"%R1P,0"}, 2.0, ""},
      {{kGeoComReply}, 0, kInstrumentNotConnectedMessage},
      {{"%R1P,0,0:0,inf,1.2,10.5,0", kGeoComAck}, 0, ""},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    if (!c.message.empty()) prompts.Expect(c.message);
    ScriptedLink link;
    for (const std::string& r : c.replies) link.Then(r);
    double hz = -1, v = -1, d = c.knownDistance;
    EXPECT_EQ(ReadGeoComPoint(link, hz, v, d), 0) << c.replies.back();
    EXPECT_EQ(hz, -1);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(d, c.knownDistance);
  }
}

// ---- 3D Disto ----

TEST(Disto3DTurnOn, SetsOrClearsTheFlagByTheReply) {
  struct Case {
    std::string reply;
    int flagBefore, flagAfter;
    bool message;
  };
  // Silence leaves the flag as it was, whether on or off. A question mark sets it; an '@' error or
  // a port error clears it and shows the message.
  const Case cases[] = {
      {"", 0, 0, false}, {"", 1, 1, false}, {"?", 0, 1, false}, {"@E1", 1, 0, true}, {kPortOpenError, 1, 0, true},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    if (c.message) prompts.Expect(kInstrumentNotReadyMessage);
    ScriptedLink link;
    // The first reply answers "b", whatever the case; the flag follows the reply to "a", which is
    // sent second.
    link.Then("?").Then(c.reply);
    int flag = c.flagBefore;
    TurnOn3DDisto(link, flag);
    EXPECT_EQ(link.sent, (Commands{"b", "a"}));
    EXPECT_EQ(flag, c.flagAfter) << c.reply;
  }
}

// Sixteen-digit words without the leading '*' of the GSI-16 lines above. The horizontal word holds
// 10° with a minus sign.
const std::string kDistoReply = "31..00+0000000000012345 21.323-0000000001000000 22.324+0000000009000000 ";
const std::string kDistoNoDistance = "31..00+0000000000000000 21.323+0000000001000000 22.324+0000000009000000";

TEST(Disto3DPoint, MeasuresWithSixteenDigitWords) {
  {
    ScriptedLink link;
    // One reply is enough: this exchange starts with a measuring request and sends no
    // acknowledgement afterwards.
    link.Then(kDistoReply);
    double hz = 0, v = 0, d = 0;
    ASSERT_EQ(Read3DDistoPoint(link, 1, hz, v, d), 1);
    EXPECT_EQ(link.sent, Commands{"GET/M/WI31/WI21/WI22"});
    EXPECT_NEAR(hz, Rad(350), 1e-12);  // the '-' sign counts from 360
    EXPECT_NEAR(v, Rad(90), 1e-12);
    EXPECT_DOUBLE_EQ(d, 12.345);
  }
  {
    ScriptedLink link;
    // After a zero distance the measurement is asked for once more, and both angles come from the
    // second reply along with the distance.
    link.Then(kDistoNoDistance).Then("31..00+0000000000002000 21.323+0000000001000000 22.324+0000000009000000");
    double hz = 0, v = 0, d = 0;
    ASSERT_EQ(Read3DDistoPoint(link, 1, hz, v, d), 1);
    EXPECT_EQ(link.sent, (Commands{"GET/M/WI31/WI21/WI22", "GET/M/WI31/WI21/WI22"}));
    EXPECT_NEAR(hz, Rad(10), 1e-12);
    EXPECT_DOUBLE_EQ(d, 2.0);
  }
}

TEST(Disto3DPoint, FailuresLeaveTheOutputsAlone) {
  struct Case {
    std::vector<std::string> replies;
    int flag;
    std::size_t sends;
    std::string message;
  };
  // With the flag at 0 nothing is sent and the user is told. Otherwise short, empty and port-error
  // replies fail without a message here; an angle in an unknown unit is reported. Two zero
  // distances end the exchange, with no third try.
  const Case cases[] = {
      {{kDistoReply}, 0, 0, kInstrumentNotConnectedMessage},
      // A horizontal word too short to hold an angle.
      {{"31..00+0000000000012345 21.323+01000000 22.324+0000000009000000"}, 1, 1, ""},
      {{"31..00+0000000000012345"}, 1, 1, ""},
      {{""}, 1, 1, ""},
      {{kPortOpenError}, 1, 1, ""},
      {{kDistoNoDistance, kDistoNoDistance}, 1, 2, ""},
      {{"31..00+0000000000012345 21.323+0000000001000000 22.322+0000000009000000"}, 1, 1, kInstrumentNotReadyMessage},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    if (!c.message.empty()) prompts.Expect(c.message);
    ScriptedLink link;
    for (const std::string& r : c.replies) link.Then(r);
    double hz = -1, v = -1, d = -1;
    EXPECT_EQ(Read3DDistoPoint(link, c.flag, hz, v, d), 0) << c.replies.front();
    EXPECT_EQ(link.sent.size(), c.sends) << c.replies.front();
    EXPECT_EQ(hz, -1);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(d, -1);
  }
}

TEST(Disto3DPointing, SetsDegreesThenPositions) {
  struct Case {
    int flag;
    std::vector<std::string> replies;
    int result;
    Commands sent;
    std::string message;
  };
  // The angle unit is set before the move, because POSIT carries plain degrees with four decimals
  // and no unit of its own.
  const Commands both = {"CONF/0040/0001", "POSIT/A/123.4000/95.2500"};
  // No answer counts as agreement for both commands; an '@' error does not. If the unit is
  // refused, the move must not be sent, since the instrument could read the angles in another
  // unit.
  const Case cases[] = {
      {1, {"?", "?"}, 1, both, ""},
      {1, {"", ""}, 1, both, ""},
      {1, {"@E", "?"}, 0, {"CONF/0040/0001"}, kAngleUnitRefusedMessage},
      {1, {"?", "@E"}, 0, both, kInstrumentNotReadyMessage},
      {0, {}, 0, {}, kInstrumentNotConnectedMessage},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    if (!c.message.empty()) prompts.Expect(c.message);
    ScriptedLink link;
    for (const std::string& r : c.replies) link.Then(r);
    EXPECT_EQ(PointInstrumentAt(link, c.flag, 123.4, 95.25), c.result);
    EXPECT_EQ(link.sent, c.sent);
  }
  ScriptedLink link;
  // An angle that is no number stops the exchange before the unit command, so the instrument's
  // settings stay untouched as well.
  EXPECT_EQ(PointInstrumentAt(link, 1, std::nan(""), 90), 0);
  EXPECT_TRUE(link.sent.empty());
}

// ---- garbage on the line ----

TEST(LeicaGarbage, NoReplyCrashesAnExchangeOrYieldsANonFiniteReading) {
  AnyPrompts prompts;
  // The seed is fixed, so the round number printed by a failure leads back to the same replies.
  std::mt19937 random(20261217);
  // Mostly characters that occur in real replies, so that some text gets past the first checks,
  // with control characters and a byte outside ASCII among them.
  const std::string alphabet = "0123456789+-.,:? @%R1PQ\r\n\t\x01\xff";
  auto reply = [&] {
    std::string text;
    // Lengths run from 0 to 89: empty replies are included, and the longest have room for three
    // sixteen-digit words.
    const std::size_t length = random() % 90;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 400; ++round) {
    ScriptedLink link;
    // Eight replies cover the longest exchange tested above, two readings and five tries for the
    // acknowledgement.
    for (int i = 0; i < 8; ++i) link.Then(reply());
    double hz = 0, v = 0, d = 0;
    int ok = 0;
    switch (round % 6) {
      case 0:
        ok = ReadGsiAngles(link, hz, v);
        // The angle exchanges give no distance, so it is set to 1 here to pass the check shared by
        // all rounds.
        d = 1;
        break;
      case 1:
        ok = ReadGsiPoint(link, hz, v, d);
        break;
      case 2:
        ok = MeasureGsiPoint(link, 0.1, hz, v, d) == GsiMeasureResult::measured;
        break;
      case 3:
        ok = ReadGeoComAngles(link, hz, v);
        d = 1;
        break;
      case 4:
        ok = ReadGeoComPoint(link, hz, v, d);
        break;
      default:
        ok = Read3DDistoPoint(link, 1, hz, v, d);
        break;
    }
    // Failing is a proper answer to garbage. What is accepted must be finite and have a distance
    // above zero, or it would become a false point.
    if (ok) {
      EXPECT_TRUE(std::isfinite(hz) && std::isfinite(v) && std::isfinite(d)) << round;
      EXPECT_GT(d, 0) << round;
    }
  }
}
