// The line writer and the entity writers: every line as the format fixes it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DxfLines.h"
#include "exchange/DxfWriter.h"

namespace {

// The lines of a text written with CR LF line ends; fails when a line is not ended by CR LF or
// holds a lone CR or LF.
TEST(WriteFileLine, DropsTheLastCharacterAndEndsWithCrLf) {
  // Callers have to end their text with a character to lose, normally the line feed; without one,
  // real content goes, as "abc" shows. The line is appended, so what the string already held must
  // still stand in front of it.
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"SECTION\n", "SECTION\r\n"},
      {"\n", "\r\n"},     // an empty value is an empty line
      {"abc", "ab\r\n"},  // the last character goes, whatever it is
      {"", "\r\n"},
      {std::string(300, 'x') + "\n", std::string(300, 'x') + "\r\n"},  // long lines are written whole
  };
  for (const auto& c : cases) {
    std::string out = "before\r\n";
    WriteFileLine(out, c.text);
    EXPECT_EQ(out, "before\r\n" + c.written) << c.text;
  }
}

// Codes are right-aligned in three characters, and 370 fills them all. Coordinates carry six
// decimals, so the 0.0000004 of the large number rounds away. DxfFixed rounds rather than cuts:
// 2.6 with no decimals is 3.
TEST(DxfFormats, CodesAndNumbers) {
  EXPECT_EQ(DxfCode(0), "  0");
  EXPECT_EQ(DxfCode(10), " 10");
  EXPECT_EQ(DxfCode(370), "370");
  EXPECT_EQ(DxfNumber(1.5), "1.500000");
  EXPECT_EQ(DxfNumber(-2.0), "-2.000000");
  EXPECT_EQ(DxfNumber(1234567.0000004), "1234567.000000");
  EXPECT_EQ(DxfFixed(2.345, 2), "2.35");
  EXPECT_EQ(DxfFixed(2.6, 0), "3");
  EXPECT_EQ(DxfFixed(2.6, -3), "3");  // a negative precision counts as none
}

TEST(DxfFormats, TableLayerNames) {
  EXPECT_EQ(DxfTableLayerName("Wall Finishes"), "WALL_FINISHES");
  // Blanks become underscores even at the front; nothing is trimmed.
  EXPECT_EQ(DxfTableLayerName(" Hidden Items"), "_HIDDEN_ITEMS");
  EXPECT_EQ(DxfTableLayerName("walls-2\xE9"), "WALLS-2\xE9");  // only ASCII letters change
}

TEST(DxfWriter, EntityWriters) {
  const struct {
    const char* name;
    // In the text case the arguments after the position are the rotation for group 50, the two
    // alignment codes for 72 and 73, and the height for 40. The third argument of the attribute
    // writers, 7 and -3 here, shows up nowhere, as group 30 stays "0.0".
    std::function<void(DxfWriter&)> write;
    // Codes and values alternate, so an empty value still needs its own line or every later pair
    // would shift. For the same reason a line break inside a value is replaced, one blank per
    // character: "\r\n" becomes two blanks, a lone "\n" or "\r" one.
    std::vector<std::string> lines;
  } cases[] = {
      {"line without line type",
       [](DxfWriter& w) { w.WriteDxfLine(1, 2, 0, 3, -4, 0.5, "CROSS_BRACE", ""); },
       {"  0", "LINE", "  8", "CROSS_BRACE", " 10", "1.000000", " 20", "2.000000", " 30", "0.000000", " 11", "3.000000",
        " 21", "-4.000000", " 31", "0.500000"}},
      {"line with line type",
       [](DxfWriter& w) { w.WriteDxfLine(0, 0, 0, 1, 0, 0, "BEAMS", "DASHED2"); },
       {"  0", "LINE", "  8", "BEAMS", "  6", "DASHED2", " 10", "0.000000", " 20", "0.000000", " 30", "0.000000", " 11",
        "1.000000", " 21", "0.000000", " 31", "0.000000"}},
      {"vertex",
       [](DxfWriter& w) { w.WriteDxfVertex("WALLS", -1.25, 3, 0); },
       {"  0", "VERTEX", "  8", "WALLS", " 10", "-1.250000", " 20", "3.000000", " 30", "0.000000"}},
      {"text",
       [](DxfWriter& w) { w.WriteDxfText(1.5, -2, 0, 1, 2, 0.15, "Kitchen", "TEXT"); },
       {"  0", "TEXT",    "  8", "TEXT",     " 10", "1.500000", " 20", "-2.000000", " 30", "0.0", " 40", "0.150000",
        "  1", "Kitchen", " 50", "0.000000", " 11", "1.500000", " 21", "-2.000000", " 72", "1",   " 73", "2"}},
      {"empty text",
       [](DxfWriter& w) { w.WriteDxfText(0, 0, 90, 0, 3, 1, "", "0"); },
       {"  0", "TEXT", "  8", "0",         " 10", "0.000000", " 20", "0.000000", " 30", "0.0", " 40", "1.000000",
        "  1", "",     " 50", "90.000000", " 11", "0.000000", " 21", "0.000000", " 72", "0",   " 73", "3"}},
      {"attribute definition",
       [](DxfWriter& w) { w.WriteDxfAttdef(0, -0.12, 7, 0.1, "AREA", "Area", "12", "AREA"); },
       {"  0", "ATTDEF",   "  8", "AREA", " 10", "0.000000", " 20", "-0.120000", " 30", "0.0",
        " 40", "0.100000", "  1", "12",   "  3", "Area",     "  2", "AREA",      " 70", "      0"}},
      {"attribute",
       [](DxfWriter& w) { w.WriteDxfAttrib(5.15, 4, -3, 0.1, "NAME", "", "NAME"); },
       {"  0", "ATTRIB", "  8", "NAME", " 10", "5.150000", " 20", "4.000000", " 30", "0.0", " 40", "0.100000", "  1",
        "", "  2", "NAME", " 70", "      0"}},
      {"value holding line breaks",
       [](DxfWriter& w) { w.Group(1, "two\r\nlines\nand\rmore"); },
       {"  1", "two  lines and more"}},
  };
  for (const auto& c : cases) {
    // A new writer per case keeps the text of earlier entities out of the comparison.
    DxfWriter w;
    c.write(w);
    EXPECT_EQ(SplitLines(w.Text()), c.lines) << c.name;
  }
}

}  // namespace
