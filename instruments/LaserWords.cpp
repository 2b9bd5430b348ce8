/*
 * Checks and decodes the fixed-layout words of a laser meter, and builds distance words in the
 * same layout. ReadMeterWord is the centre: it sorts a word by its prefix, then has the sign,
 * digits and tail checked before any value is taken. DistanceOfWord, ReadingOfWord and
 * KeyCodeOfWord are thin views of its result, so a change to the check reaches them all.
 */
#include "instruments/LaserWords.h"

#include <cmath>
#include <cstdio>

namespace {

// In "31..00+00001234" the prefix fills 0 to 5, the sign stands at 6 and the digits at 7 to 14.
constexpr std::size_t kSignPosition = 6;
constexpr std::size_t kDigitsPosition = 7;
constexpr std::size_t kDigitCount = 8;

bool IsLineEnd(char c) {
  return c == ' ' || c == '\r' || c == '\n';
}

// The characters the meters' words are made of.
bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '+' || c == '-';
}

bool IsBlankOnly(const std::string& word) {
  for (char c : word)
    if (!IsLineEnd(c) && c != '\t') return false;
  return true;
}

// Sign, eight digits and a tail a meter sends, after a prefix already matched.
bool ReadSignedDigits(const std::string& word, long& value) {
  if (word.size() < kDistanceWordLength) return false;
  if (word[kSignPosition] != '+' && word[kSignPosition] != '-') return false;
  if (!ReadWordDigits(word, kDigitsPosition, kDigitCount, value)) return false;
  return IsWordTail(word, kDistanceWordLength);
}

}  // namespace

bool IsWordTail(const std::string& text, std::size_t from) {
  if (from >= text.size()) return true;
  // A ninth digit or a word joined without a gap stops here, so the eight digits before it are not
  // taken for a whole value.
  if (!IsLineEnd(text[from])) return false;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!IsLineEnd(text[i]) && !IsWordCharacter(text[i])) return false;
    // A second reading or key run on in the same word is two words the line joined.
    if (text.compare(i, 6, "31..00") == 0 || text.compare(i, 6, "5000..") == 0) return false;
  }
  return true;
}

MeterWord ReadMeterWord(const std::string& word) {
  MeterWord result;
  if (IsBlankOnly(word)) return result;
  // Malformed is the starting verdict, replaced only when both prefix and layout hold; a right
  // prefix with bad digits stays malformed.
  result.kind = MeterWord::Kind::malformed;
  long value = 0;
  if (IsDistanceWord(word) && ReadSignedDigits(word, value)) {
    result.kind = MeterWord::Kind::distance;
    // The digits are millimetres: 00001234 gives 1.234.
    result.metres = static_cast<double>(value) / 1000.0;
  } else if (IsKeyWord(word) && ReadSignedDigits(word, value)) {
    result.kind = MeterWord::Kind::key;
    result.code = static_cast<int>(value);
  }
  return result;
}

std::string RejectedWordMessage(const std::string& word) {
  std::string shown;
  std::size_t end = word.size();
  while (end > 0 && (word[end - 1] == '\r' || word[end - 1] == '\n')) --end;
  std::size_t i = 0;
  // The limit is tested before each character, so a last escape of four characters can bring the
  // text to 83.
  for (; i < end && shown.size() < 80; ++i) {
    // Without the unsigned cast, a byte above 0x7F could be negative and print as more than two
    // hex digits.
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
  }
  if (i < end) shown += "...";
  return "The laser meter sent \"" + shown + "\", which is not a whole reading. It was ignored; measure again.";
}

bool IsDistanceWord(const std::string& word) {
  return word.rfind("31..00", 0) == 0;
}

bool IsKeyWord(const std::string& word) {
  return word.rfind("5000..", 0) == 0;
}

bool ReadWordDigits(const std::string& text, std::size_t pos, std::size_t count, long& value) {
  // The first test keeps the unsigned subtraction from wrapping round when pos lies beyond the
  // end.
  if (pos > text.size() || text.size() - pos < count) return false;
  long result = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
  }
  // Written only once all the digits have passed, so a failed read leaves the caller's value
  // alone.
  value = result;
  return true;
}

bool DistanceOfWord(const std::string& word, double& metres) {
  const MeterWord read = ReadMeterWord(word);
  if (read.kind != MeterWord::Kind::distance) return false;
  metres = read.metres;
  return true;
}

bool ReadingOfWord(const std::string& word, double& metres) {
  return DistanceOfWord(word, metres);
}

int KeyCodeOfWord(const std::string& word) {
  const MeterWord read = ReadMeterWord(word);
  // A whole key word with code 00000000 also gives 0, so callers cannot tell it from no key.
  return read.kind == MeterWord::Kind::key ? read.code : 0;
}

std::string MakeDistanceWord(double metres) {
  // Rounded: a difference such as 2.300 - 1.100 is 1.1999999... in binary.
  const long long millimetres = std::llround(std::fabs(metres) * 1000.0);
  char text[40];
  // The width is a minimum: 1.2 m gives "31..00+00001200", but from 100000 m on there are nine
  // digits and ReadMeterWord rejects the word.
  std::snprintf(text, sizeof text, "31..00+%08lld", millimetres);
  return text;
}
