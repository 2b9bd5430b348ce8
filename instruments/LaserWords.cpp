#include "instruments/LaserWords.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

bool IsDistanceWord(const std::string& word) {
  return word.rfind("31..00", 0) == 0;
}

bool IsKeyWord(const std::string& word) {
  return word.rfind("5000..", 0) == 0;
}

long ReadWordDigits(const std::string& text, std::size_t pos, std::size_t count) {
  // The meters' digits are taken as they come, without validation: a stray character still
  // contributes its code's distance from '0', which is how readings have always been turned
  // into numbers. The caller checks that the characters exist.
  long value = 0;
  for (std::size_t i = pos; i < pos + count && i < text.size(); ++i) {
    value = value * 10 + (static_cast<unsigned char>(text[i]) - '0');
  }
  return value;
}

bool DistanceOfWord(const std::string& word, double& metres) {
  if (word.size() < kDistanceWordLength) return false;
  metres = static_cast<double>(ReadWordDigits(word, 7, 8)) / 1000.0;
  return true;
}

bool ReadingOfWord(const std::string& word, double& metres) {
  if (word.size() < kDistanceWordLength) return false;
  for (std::size_t i = 7; i < 15; ++i)
    if (word[i] < '0' || word[i] > '9') return false;
  return DistanceOfWord(word, metres);
}

int KeyCodeOfWord(const std::string& word) {
  if (word.size() < 9) return 0;  // position 7 and a last character after it
  const std::string digits = word.substr(7, std::min<std::size_t>(word.size() - 8, 49));
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

std::string MakeDistanceWord(double metres) {
  const long millimetres = static_cast<long>(std::fabs(metres) * 1000.0);
  char text[40];
  std::snprintf(text, sizeof text, "31..00+%08ld", millimetres);
  return text;
}
