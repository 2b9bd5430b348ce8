/*
 * Builds DXF text in memory, one line at a time. Group writes a code and then its value; both go
 * through Line, which appends to m_out by way of WriteFileLine. The entity writers are fixed
 * sequences of such pairs and check neither their arguments nor what was written before, so the
 * caller opens and closes the sections and writes whatever must surround a vertex.
 */
#include "exchange/DxfWriter.h"

#include <algorithm>

#include "platform/core/Text.h"

void WriteFileLine(std::string& out, std::string_view text) {
  // The last character goes whatever it is, so text passed without a closing "\n" loses a real
  // character. Empty text gives a bare CR LF.
  if (!text.empty()) text.remove_suffix(1);
  out.append(text);
  out.append("\r\n");
}

std::string DxfNumber(double value) {
  return FormatC("%f", value);
}

std::string DxfFixed(double value, int precision) {
  return FormatC("%.*f", std::max(0, precision), value);
}

std::string DxfCode(int code) {
  return FormatC("%3d", code);
}

// Bytes outside a to z and the blank stay as they are, accented letters included: "Wall 2a"
// becomes "WALL_2A".
std::string DxfTableLayerName(std::string_view name) {
  std::string result(name);
  for (char& c : result) {
    if (c == ' ')
      c = '_';
    else if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

void DxfWriter::Line(std::string_view text) {
  std::string line(text);
  // This is the character WriteFileLine removes; without it the value's own last character would
  // be lost.
  line += '\n';
  WriteFileLine(m_out, line);
}

void DxfWriter::Code(int code) {
  Line(DxfCode(code));
}

void DxfWriter::Value(std::string_view value) {
  std::string line(value);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  Line(line);
}

void DxfWriter::WriteDxfLine(double x1, double y1, double z1, double x2, double y2, double z2, std::string_view layer,
                             std::string_view lineType) {
  Group(0, "LINE");
  Group(8, layer);
  if (!lineType.empty()) Group(6, lineType);
  Group(10, x1);
  Group(20, y1);
  Group(30, z1);
  Group(11, x2);
  Group(21, y2);
  Group(31, z2);
}

void DxfWriter::WriteDxfVertex(std::string_view layer, double x, double y, double z) {
  Group(0, "VERTEX");
  Group(8, layer);
  Group(10, x);
  Group(20, y);
  Group(30, z);
}

void DxfWriter::WriteDxfText(double x, double y, double rotation, int horizontal, int vertical, double height,
                             const std::string& text, const std::string& layer) {
  Group(0, "TEXT");
  Group(8, layer);
  Group(10, x);
  Group(20, y);
  Group(30, "0.0");
  Group(40, height);
  Group(1, text);
  Group(50, rotation);
  Group(11, x);
  Group(21, y);
  // Group would take an int as a double and write 1 as "1.000000", so code and value are written
  // separately.
  Code(72);
  IntValue(horizontal);
  Code(73);
  IntValue(vertical);
}

void DxfWriter::WriteDxfAttdef(double x, double y, double /*z*/, double height, std::string_view tag,
                               std::string_view prompt, std::string_view defaultValue, std::string_view layer) {
  Group(0, "ATTDEF");
  Group(8, layer);
  Group(10, x);
  Group(20, y);
  Group(30, "0.0");
  Group(40, height);
  Group(1, defaultValue);
  Group(3, prompt);
  Group(2, tag);
  Group(70, "      0");
}

void DxfWriter::WriteDxfAttrib(double x, double y, double /*z*/, double height, std::string_view tag,
                               std::string_view value, std::string_view layer) {
  Group(0, "ATTRIB");
  Group(8, layer);
  Group(10, x);
  Group(20, y);
  Group(30, "0.0");
  Group(40, height);
  Group(1, value);
  Group(2, tag);
  Group(70, "      0");
}
