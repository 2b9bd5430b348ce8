#pragma once
// The line writer shared by the text exports, and the DXF writer: group codes and values one
// per line, CR LF line ends, numbers with '.' whatever the locale, and the five small entity
// writers every other part of the DXF file is built from.

#include <memory>
#include <string>
#include <string_view>

#include "model/Services.h"

// Appends one line to out: the text without its last character (by convention the "\n" every
// caller ends it with), then CR LF. The line is as long as the text; nothing is cut.
void WriteFileLine(std::string& out, std::string_view text);

class DxfBlockNames;

// A value as "%f": fixed point, six decimals, '.' as the decimal point.
std::string DxfNumber(double value);
// A value with the given number of decimals; a negative count counts as 0.
std::string DxfFixed(double value, int precision);
// A group code right-aligned in three columns ("  0", " 10", "999").
std::string DxfCode(int code);

// A document layer's name as the LAYER table spells it: blanks as '_', ASCII letters upper-case.
std::string DxfTableLayerName(std::string_view name);

class DxfWriter : public DxfTextOutput {
 public:
  // One line exactly as given: the group codes the format writes in a fixed form of their own
  // ("9", "   0", " 0") and the fixed values ("0.0", "      0").
  void Line(std::string_view text);
  // One group code, right-aligned in three columns.
  void Code(int code);
  // One value line. A value copied from the plan may hold line breaks; each CR or LF becomes a
  // blank so that the value cannot spill into the lines that follow it.
  void Value(std::string_view value);
  void Value(double value) { Line(DxfNumber(value)); }
  void IntValue(int value) { Line(std::to_string(value)); }
  // A code and its value.
  void Group(int code, std::string_view value) {
    Code(code);
    Value(value);
  }
  void Group(int code, double value) {
    Code(code);
    Value(value);
  }
  void Group(int code, const char* value) { Group(code, std::string_view(value)); }

  // LINE; the line type is left out when it is empty.
  void WriteDxfLine(double x1, double y1, double z1, double x2, double y2, double z2, std::string_view layer,
                    std::string_view lineType);
  void WriteDxfVertex(std::string_view layer, double x, double y, double z);
  // TEXT; the alignment point repeats the insertion point.
  void WriteDxfText(double x, double y, double rotation, int horizontal, int vertical, double height,
                    const std::string& text, const std::string& layer) override;
  // ATTDEF and ATTRIB always write their z as 0.
  void WriteDxfAttdef(double x, double y, double z, double height, std::string_view tag, std::string_view prompt,
                      std::string_view defaultValue, std::string_view layer);
  void WriteDxfAttrib(double x, double y, double z, double height, std::string_view tag, std::string_view value,
                      std::string_view layer);

  const std::string& Text() const { return m_out; }
  std::string Take() { return std::move(m_out); }

  // The block names of the file written (DxfBlockNames.h); null until they are first asked for.
  const std::shared_ptr<const DxfBlockNames>& BlockNames() const { return m_blockNames; }
  void SetBlockNames(std::shared_ptr<const DxfBlockNames> names) { m_blockNames = std::move(names); }

 private:
  std::string m_out;
  std::shared_ptr<const DxfBlockNames> m_blockNames;
};
