// The laser meter's words and the parser of a memory download.

#include <gtest/gtest.h>

#include <random>

#include "instruments/DistoDownload.h"
#include "instruments/LaserWords.h"

// The eight digits after "31..00+" are whole millimetres, so 00012345 is 12.345 m. Seven digits
// are refused, not read as a smaller number.
TEST(LaserWords, DistancesAreReadFromTheirEightDigits) {
  struct Case {
    std::string word;
    bool ok;
    double metres;
  };
  const Case cases[] = {
      {"31..00+00012345", true, 12.345},    // exactly 15 characters
      {"31..00+00001500 \r\n", true, 1.5},  // the tail is ignored
      {"31..00+0000150", false, 0.0},       // one digit short
      {"", false, 0.0},
      {"41..00+00000012", false, 0.0},  // not a distance word
      {"31..00+0000001:", false, 0.0},  // a character that is no digit
  };
  for (const Case& c : cases) {
    // The value is compared just for accepted words; for refused ones this table checks the result
    // alone.
    double metres = -1.0;
    EXPECT_EQ(DistanceOfWord(c.word, metres), c.ok) << c.word;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(metres, c.metres) << c.word;
    }
  }
  EXPECT_TRUE(IsDistanceWord("31..00+00012345"));
  EXPECT_FALSE(IsDistanceWord("5000..+00000001"));
  EXPECT_TRUE(IsKeyWord("5000..+00000001 \r\n"));
  // Five characters are too few for a key word, even though they begin like one.
  EXPECT_FALSE(IsKeyWord("5000."));
}

// A code of 0 means that the word is no key. The number must fill all eight digits, and it reads
// the same with or without a line end: both forms of 00000012 give 12.
TEST(LaserWords, KeyCodesAreTheLeadingNumberBeforeTheLastCharacter) {
  const std::pair<std::string, int> cases[] = {
      {"5000..+00000012\n", 12},
      {"5000..+00000012", 12},
      {"5000..+12x", 0},  // not the meter's eight digits
      {"5000..+7", 0},
      {"5000..+", 0},
      {"", 0},
      {"5000..+abc\n", 0},
      {"5000..+" + std::string(60, '1') + "\n", 0},  // far too long: noise, no overflow
  };
  for (const auto& [word, code] : cases) EXPECT_EQ(KeyCodeOfWord(word), code) << word;
}

// Every path reads its words through one check: the whole word has the shape the meter sends,
// or it is no reading and no key.
TEST(LaserWords, OnlyAWholeWordOfTheMetersShapeIsAReadingOrAKey) {
  using Kind = MeterWord::Kind;
  // ReadMeterWord leaves the field that does not belong to the kind at 0: a key has no metres, a
  // distance no code, and malformed words have neither.
  struct Case {
    const char* name;
    std::string word;
    Kind kind;
    double metres;
    int code;
  };
  // Looking at the first fifteen characters is not enough. In "31..00+000012331..00+00004583" they
  // are "31..00+00001233", a plausible 1.233 m made of one word's digits and the next word's
  // index; what follows gives it away. A further word such as "51....+0000+000" may follow a
  // reading, a second distance word may not. A bare line end is nothing, not malformed.
  const Case cases[] = {
      {"a reading as the meter sends it", "31..00+00004583 \r\n", Kind::distance, 4.583, 0},
      {"a reading of exactly fifteen characters", "31..00+00012345", Kind::distance, 12.345, 0},
      {"a reading followed by the meter's own further word", "31..00+00001500 51....+0000+000 \r\n", Kind::distance,
       1.5, 0},
      {"a key as the meter sends it", "5000..+00000012 \r\n", Kind::key, 0.0, 12},
      {"a word cut short, then the next at once", "31..00+000012331..00+00004583 \r\n", Kind::malformed, 0.0, 0},
      {"a reading with the next one run on after a gap", "31..00+00001233 31..00+00004583 \r\n", Kind::malformed, 0.0,
       0},
      {"a key cut short, then a reading", "5000..+000031..00+00004583 \r\n", Kind::malformed, 0.0, 0},
      {"a word cut short", "31..00+000", Kind::malformed, 0.0, 0},
      {"noise in front of a reading",
       "\x7f"
       "31..00+00004583 \r\n",
       Kind::malformed, 0.0, 0},
      {"a line end in front of a reading", "\r31..00+00004583 \r\n", Kind::malformed, 0.0, 0},
      {"noise in the digits", "31..00+0000#583 \r\n", Kind::malformed, 0.0, 0},
      {"noise after the digits", "31..00+00004583\x01\r\n", Kind::malformed, 0.0, 0},
      {"no sign", "31..00 00004583 \r\n", Kind::malformed, 0.0, 0},
      {"noise alone", "\x01\x7f garbage\r\n", Kind::malformed, 0.0, 0},
      {"a pause of the meter", "\r\n", Kind::nothing, 0.0, 0},
      {"nothing", "", Kind::nothing, 0.0, 0},
  };
  for (const Case& c : cases) {
    const MeterWord read = ReadMeterWord(c.word);
    EXPECT_EQ(read.kind, c.kind) << c.name;
    EXPECT_DOUBLE_EQ(read.metres, c.metres) << c.name;
    EXPECT_EQ(read.code, c.code) << c.name;
    double metres = -1.0;
    // The older entry point must accept exactly the words that ReadMeterWord calls a distance, or
    // two callers could judge the same word differently.
    EXPECT_EQ(DistanceOfWord(c.word, metres), c.kind == Kind::distance) << c.name;
  }
}

TEST(LaserWords, ARejectedWordIsShownWithoutItsLineEndAndWithItsNoiseEscaped) {
  // The control character 0x01 is shown as the four characters \x01, so it runs straight into the
  // 31 of the word, while the line end is dropped. The literal is split to keep the escape from
  // taking in those digits.
  EXPECT_EQ(RejectedWordMessage("\x01"
                                "31..00+000\r\n"),
            "The laser meter sent \"\\x0131..00+000\", which is not a whole reading. It was ignored; measure again.");
}

TEST(LaserWords, MakeDistanceWordRoundsToTheNearestMillimetre) {
  // Binary fractions make these differences a hair short of the whole millimetre.
  const std::pair<double, const char*> cases[] = {
      {2.300 - 1.100, "31..00+00001200"},
      {3.2 - 1.15, "31..00+00002050"},
      {1.0005 - 0.0, "31..00+00001001"},
      {0.3 - 0.1, "31..00+00000200"},
  };
  for (const auto& [metres, word] : cases) EXPECT_EQ(MakeDistanceWord(metres), word) << metres;
  EXPECT_EQ(MakeDistanceWord(12.345), "31..00+00012345");
  // The sign is dropped: the word carries the size of the difference, whichever way it was taken.
  EXPECT_EQ(MakeDistanceWord(-1.5), "31..00+00001500");
  double metres = 0;
  ASSERT_TRUE(DistanceOfWord(MakeDistanceWord(3.2), metres));
  // The tolerance is a little over one millimetre, the step of the word.
  EXPECT_NEAR(metres, 3.2, 0.0011);
}

namespace {

// The type decides the unit and the tags the parser looks for; each expected reading is a pair of
// metres and label.
struct ParseCase {
  const char* name;
  int type;
  std::string reply;
  std::vector<std::pair<double, std::string>> readings;
};

}  // namespace

TEST(DistoDownloadParser, ReadingsAndLabels) {
  // Lines end at a carriage return and the data at the question mark. A code labels the reading on
  // its own line: 1 gives R, 2 gives L, and others lose their leading zeros and blanks and are
  // upper-cased, so "000  7xy" becomes "7XY". Where a cut word runs into the next, the parser
  // drops the first and picks up again at the second tag, giving 4.583.
  const ParseCase cases[] = {
      {"code on the second line only",
       1,
       "31..00+00001000 \r31..00+00002000 73....+00000002 \r31..00+00003000 \r?",
       {{1.0, ""}, {2.0, "L"}, {3.0, ""}}},
      {"code one is right", 2, "31..00+00001000 71....+00000001\r?", {{1.0, "R"}}},
      {"other codes upper-cased", 2, "31..00+00001000 71....+0000000a\r?", {{1.0, "A"}}},
      {"leading blanks after the zeros", 2, "31..00+00001000 71....+000  7xy\r", {{1.0, "7XY"}}},
      {"tenths of millimetres", 5, "31..00+00012345\r?", {{1.2345, ""}}},
      {"type 5 finds the short tag", 5, "31..xx+00012345\r", {{1.2345, ""}}},
      {"older meters' tag on type 1", 1, "30....+00004000\r?", {{4.0, ""}}},
      {"data after the end mark are ignored", 1, "31..00+00001000\r?31..00+00002000\r", {{1.0, ""}}},
      {"a code on a later line is left for that line",
       2,
       "31..00+00001000\r31..00+00002000 71....+00000001\r",
       {{1.0, ""}, {2.0, "R"}}},
      {"no carriage return: the line runs to the end", 2, "31..00+00001000 71....+00000002", {{1.0, "L"}}},
      {"a word cut short is skipped", 2, "31..00+00001000\r31..00+0001", {{1.0, ""}}},
      {"a word cut short and run into the next is no reading", 2, "31..00+000012331..00+00004583 \r\n?", {{4.583, ""}}},
      {"noise in the digits is no reading", 1, "31..00+0000#583 \r31..00+00002000 \r?", {{2.0, ""}}},
      {"a word cut by the end mark is skipped", 2, "31..00+0001?000\r", {}},
      {"a code cut short", 2, "31..00+00001000 71....+02", {{1.0, "L"}}},
      {"a code tag at the very end", 2, "31..00+00001000 71....+", {{1.0, ""}}},
      {"nothing", 1, "", {}},
      {"only the end mark", 1, "?", {}},
  };
  for (const ParseCase& c : cases) {
    const std::vector<DownloadedReading> got = ParseDistoDownload(c.type, c.reply);
    // The sizes must agree before the loop below indexes the expected readings by the parsed ones.
    ASSERT_EQ(got.size(), c.readings.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].value, c.readings[i].first, 1e-9) << c.name << " #" << i;
      EXPECT_EQ(got[i].label, c.readings[i].second) << c.name << " #" << i;
    }
  }
}

TEST(DistoDownloadParser, TheWordsLeftOutAreGivenAsTheyCame) {
  std::vector<std::string> rejected;
  // One word is a digit short, the other is cut by the end mark. Both are handed back in order,
  // without the carriage return or the mark, and the good reading between them is kept.
  const auto got = ParseDistoDownload(1, "31..00+0000123\r31..00+00002000 \r31..00+0001?", &rejected);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_DOUBLE_EQ(got[0].value, 2.0);
  EXPECT_EQ(rejected, (std::vector<std::string>{"31..00+0000123", "31..00+0001"}));
}

TEST(DistoDownloadParser, LineNoiseNeverReadsOutOfBounds) {
  // Fragments of the real words mixed with line noise, in every length: the sanitizers catch any
  // read outside the reply.
  const std::string pieces[] = {"31..00+", "31..", "30....", "73....+", "71....+", "0", "1", "?", "\r", " ", "\n", "9"};
  // A fixed seed repeats the same replies in each run, so a failing round can be found again.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string reply;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) reply += pieces[random() % std::size(pieces)];
    for (int type : {1, 2, 5}) {
      // The label comes from the eight-character code field, so noise must not make it longer than
      // that.
      for (const DownloadedReading& r : ParseDistoDownload(type, reply)) EXPECT_LE(r.label.size(), 8u);
    }
  }
}
