#pragma once
// For the DXF tests: an export cut into its lines (every line must end with CR LF and no line
// may hold a line break of its own), lines put together, and the values of a group code.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

inline Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text does not end with CR LF: " << text.substr(start);
      break;
    }
    std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line holds a line break: " << line;
    lines.push_back(std::move(line));
    start = end + 2;
  }
  return lines;
}

inline Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The values of every group with the code (as written, padding included), in order.
inline Lines Values(const Lines& lines, const std::string& code) {
  Lines values;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
    if (lines[i] == code) values.push_back(lines[i + 1]);
  return values;
}
