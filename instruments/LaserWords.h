#pragma once
// The laser meter's words: a distance word "31..00" + sign + 8 digits of millimetres (at
// positions 7 to 14), a key-code word "5000.." + sign + the code of the meter key. Plain
// functions, used by the reader threads, the measurement controls and the download.

#include <string>

// A word long enough to carry a distance: 15 characters or more.
constexpr std::size_t kDistanceWordLength = 15;

bool IsDistanceWord(const std::string& word);  // begins with "31..00"
bool IsKeyWord(const std::string& word);       // begins with "5000.."
// The 8 characters from position 7 read digit by digit (each character's code minus '0', as the
// meters have always been read) as millimetres, in metres; false for a word shorter than 15.
bool DistanceOfWord(const std::string& word, double& metres);
// A reading that becomes a wall: a word of 15 characters or more whose eight characters from
// position 7 are all digits; false for anything cut short or garbled on the line.
bool ReadingOfWord(const std::string& word, double& metres);
// The count characters from pos read digit by digit as above (only those that exist).
long ReadWordDigits(const std::string& text, std::size_t pos, std::size_t count);
// The key code of a key-code word: the leading decimal integer from position 7 up to, not
// including, the last character (at most 49 characters); 0 when none.
int KeyCodeOfWord(const std::string& word);
// "31..00+%08ld" of a distance in millimetres (its magnitude, truncated).
std::string MakeDistanceWord(double metres);
