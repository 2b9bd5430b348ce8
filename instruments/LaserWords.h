#pragma once
// The laser meter's words: a distance word "31..00" + sign + 8 digits of millimetres (at
// positions 7 to 14), a key-code word "5000.." + sign + 8 digits of the code of the meter key.
// The meters end a word with a blank and CR LF, and may add further words of their own after a
// blank. Plain functions, used by the reader threads, the measurement controls, the measure
// command and the download.
//
// Every path reads a word through the one check, ReadMeterWord: a word that does not have the
// whole shape the meter sends (cut short, two words run together, noise in front of it or in
// its digits) is no reading and no key, and its caller reports it.

#include <string>

// A word long enough to carry a distance: 15 characters or more.
constexpr std::size_t kDistanceWordLength = 15;

struct MeterWord {
  enum class Kind {
    nothing,    // empty, or only blanks and line ends: the meter paused
    distance,   // a whole distance word: metres
    key,        // a whole key-code word: code
    malformed,  // anything else: reported and dropped by the caller
  };
  Kind kind = Kind::nothing;
  double metres = 0.0;
  int code = 0;
};

// The one check of a word as it came from the meter (line end included or not).
MeterWord ReadMeterWord(const std::string& word);
// Whether text after a word's eight digits is what a meter puts there: nothing, or a blank or
// line end first and then only the characters of the meters' words and line ends (no second
// word run on without a gap).
bool IsWordTail(const std::string& text, std::size_t from);
// What the user is told about a word that failed the check; the word is shown with its
// unprintable characters escaped and its line end left out.
std::string RejectedWordMessage(const std::string& word);

bool IsDistanceWord(const std::string& word);  // begins with "31..00"
bool IsKeyWord(const std::string& word);       // begins with "5000.."
// The metres of a whole distance word (ReadMeterWord); false for anything else.
bool DistanceOfWord(const std::string& word, double& metres);
// A reading that becomes a wall: the same check as DistanceOfWord.
bool ReadingOfWord(const std::string& word, double& metres);
// Whether the count characters from pos all exist and are decimal digits; their value in value.
bool ReadWordDigits(const std::string& text, std::size_t pos, std::size_t count, long& value);
// The key code of a whole key-code word; 0 for anything else.
int KeyCodeOfWord(const std::string& word);
// "31..00+%08ld" of a distance's magnitude, rounded to the nearest millimetre.
std::string MakeDistanceWord(double metres);
