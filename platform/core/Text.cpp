/*
 * Converts text between Windows-1252 bytes, Unicode code points and UTF-8, and formats and parses
 * numbers without regard to the locale. Both single-character functions use the table for bytes
 * 0x80 to 0x9F, and the two string converters call them once per decoded character. Input that
 * cannot be converted becomes '?' instead of an error, and text that is no number reads as 0.
 */
#include "Text.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Outside 0x80 to 0x9F a byte equals its code point, so only the 32 table entries need a search:
// 0x20AC is found at index 0 and gives byte 0x80.
char Cp1252FromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

// An undefined byte such as 0x81 passes through as the code point of the same value, so every byte
// yields a character.
char32_t CodePointFromCp1252(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80] != 0 ? kHigh[c - 0x80] : c;
  return c;
}

// The highest code point the table can give is 0x2122, so three bytes are enough. Byte 0x80
// becomes 0x20AC and is written as E2 82 AC.
std::string Utf8FromCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    char32_t cp = CodePointFromCp1252(c);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// The lead byte tells how many continuation bytes follow, and each of those adds six bits to the
// code point.
std::string Cp1252FromUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      // A stray continuation byte or an impossible lead byte costs one '?' and one byte of input.
      out += '?';
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3 41
    // gives "?A".
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += Cp1252FromCodePoint(cp);
    i += 1 + extra;
  }
  return out;
}

std::string FormatC(const char* format, ...) {
  // Formatting follows LC_NUMERIC, which the program keeps at "C"; a library that changed it
  // must not turn the decimal point of a stored or displayed number into a comma.
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  // The pointer from setlocale may be overwritten by the next call, so the name is copied before
  // switching.
  std::string saved = current != nullptr ? current : "C";
  bool switched = saved != "C";
  if (switched) std::setlocale(LC_NUMERIC, "C");

  va_list args;
  va_start(args, format);
  // Measuring uses up an argument list, so the first pass works on a copy and the second on the
  // original.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  // A formatting error (negative) and an empty result both return an empty string.
  if (n > 0) {
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    out.assign(buf.data(), static_cast<std::size_t>(n));
  }
  va_end(args);

  if (switched) std::setlocale(LC_NUMERIC, saved.c_str());
  return out;
}

std::string Trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  std::size_t b = text.find_first_not_of(blanks);
  if (b == std::string_view::npos) return {};
  std::size_t e = text.find_last_not_of(blanks);
  return std::string(text.substr(b, e - b + 1));
}

// Reads the leading number and ignores the rest: " -3.5mm" gives -3.5.
double CStringToDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  bool negative = false;
  // from_chars accepts no plus sign, so the sign is taken off here and applied at the end.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only digits or a decimal point start a number ("inf" and "nan" are not typed lengths).
  if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) return 0.0;
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
  (void)end;
  if (error != std::errc()) return 0.0;
  return negative ? -value : value;
}

// Lower case lies 0x20 above upper case, except for three letters that lie 0x10 above and 0xFF,
// which maps to 0x9F. 0xF7 is the division sign and stays.
std::string UpperCp1252(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') {
      c = static_cast<char>(u - 0x20);
    } else if (u >= 0xE0 && u <= 0xFE && u != 0xF7) {
      c = static_cast<char>(u - 0x20);
    } else if (u == 0x9A || u == 0x9C || u == 0x9E) {
      c = static_cast<char>(u - 0x10);
    } else if (u == 0xFF) {
      c = static_cast<char>(0x9F);
    }
  }
  return text;
}
