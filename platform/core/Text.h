#pragma once
// 8-bit text: the model and every stored format keep strings as Windows-1252 bytes. These
// helpers convert at the edges (UTF-16 strings in old files, UTF-8 at the user interface)
// and format numbers with '.' as the decimal point whatever the user's locale.

#include <string>
#include <string_view>

// The Windows-1252 byte for a Unicode code point, or '?' when the code page has none.
char Cp1252FromCodePoint(char32_t cp);
// The Unicode code point of a Windows-1252 byte.
char32_t CodePointFromCp1252(unsigned char c);

std::string Utf8FromCp1252(std::string_view text);
std::string Cp1252FromUtf8(std::string_view text);

// printf-style formatting that always uses '.' as the decimal point.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Upper case of Windows-1252 text, accented letters included.
std::string UpperCp1252(std::string text);

// Removes blanks, tabs and line breaks from both ends.
std::string Trim(std::string_view text);

// The number at the start of the text (after blanks; an optional sign; '.' as the decimal point);
// 0 when the text does not start with a number or the number is out of range. Typed values and
// stored texts are read this way.
double CStringToDouble(std::string_view text);
