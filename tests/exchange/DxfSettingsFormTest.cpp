// The DXF export settings without a window: the proposed room block name, the attribute preview,
// the spins, typed values, and the copies between document, user settings and writer.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "exchange/DxfSettingsForm.h"
#include "model/KOVDoc.h"

namespace {

class MapRegistry : public DxfRegistry {
 public:
  int GetInt(const std::string& key, int fallback) override {
    // Looks the key up with find, because operator[] would insert a zero on reading and turn an
    // absent key into a stored one. A stored 0 is returned as 0, not as the fallback.
    auto it = ints.find(key);
    return it == ints.end() ? fallback : it->second;
  }
  std::string GetString(const std::string& key, const std::string& fallback) override {
    auto it = strings.find(key);
    return it == strings.end() ? fallback : it->second;
  }
  void WriteInt(const std::string& key, int value) override { ints[key] = value; }
  void WriteString(const std::string& key, const std::string& value) override { strings[key] = value; }

  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
};

TEST(DxfSettingsForm, ProposesTheRoomBlockNameFromTheDrawing) {
  struct Case {
    std::string stored, path, expected;
  };
  // The length limit counts characters of the 8-bit name, not UTF-8 bytes: "Büroräume-Süd" has 13
  // characters and loses only its "d", while twelve bytes of the path would end at the hyphen. The
  // literal for "Küche" is split after \xFC because a hex escape would otherwise swallow the
  // following "c".
  const Case cases[] = {
      {"", "", "A"},                                       // never saved
      {"KEEP ME", "/plans/House.kov", "KEEP ME"},          // a stored name wins
      {"", "/plans/House.kov", "House"},                   //
      {"", "/plans/ABCDEFGHIJKLMNO.kov", "ABCDEFGHIJKL"},  // 15 characters: the first 12
      {"", "C:\\Plans\\My House.v2.kov", "My House"},      // cut before the first '.'
      {"", "/plans.old/NODOT", ""},                        // a '.' in the folder does not count
      // The path is the file system's (UTF-8); the name is the drawing's 8-bit text, twelve
      // characters of it.
      {"", "/Pläne/Küche.kov",
       "K\xFC"
       "che"},
      {"", "/plans/Büroräume-Süd.kov",
       "B\xFCro"
       "r\xE4ume-S\xFC"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProposeRoomBlockName(c.stored, c.path), c.expected) << c.path;
}

TEST(DxfSettingsForm, AttributePreviewAndDigitCount) {
  struct Case {
    int digits;
    bool changed;
    std::string preview;
  };
  // Counts from 0 to 11 are accepted, and 0 shows the prefix alone. On 12 or -1 the call returns
  // false and must leave the preview as it was, which the "old" text set before each call reveals.
  const Case cases[] = {
      {3, true, "AB000"}, {0, true, "AB"}, {11, true, "AB00000000000"}, {12, false, "old"}, {-1, false, "old"}};
  for (const Case& c : cases) {
    std::string preview = "old";
    EXPECT_EQ(AttributePreview("AB", c.digits, preview), c.changed) << c.digits;
    EXPECT_EQ(preview, c.preview) << c.digits;
  }
  // Opening is stricter than the preview: 0 is replaced by 5 here, although the preview accepts
  // it.
  for (const auto& [given, opened] : {std::pair{0, 5}, {1, 1}, {11, 11}, {12, 5}, {-3, 5}})
    EXPECT_EQ(DigitCountOnOpening(given), opened) << given;
}

TEST(DxfSettingsForm, SpinsStepByOneTwentieth) {
  EXPECT_EQ(TextSizeSpinText(3), "0.15");  // four characters already: no padding
  EXPECT_EQ(TextSizeSpinText(1), "0.05");
  EXPECT_EQ(TextSizeSpinText(100), "5.00");
  struct Case {
    double size;
    int position;
  };
  // 0.35f is slightly below 0.35, so twenty times it falls just short of 7 and plain truncation
  // would give 6. Sizes off the grid go to a near step (0.16 * 20 = 3.2 gives 3), and results are
  // held within 1 to 100: 7.5 would be 150, 0.01 would be 0.2. NAN needs its own defined result,
  // since it has no valid conversion to int.
  const Case cases[] = {{0.15f, 3}, {0.35f, 7}, {0.16, 3}, {5.0, 100}, {7.5, 100}, {0.01, 1}, {NAN, 1}};
  for (const Case& c : cases) EXPECT_EQ(TextSizeSpinPosition(c.size), c.position) << c.size;
}

TEST(DxfSettingsForm, TypedValues) {
  struct NumberCase {
    const char* text;
    bool ok;
    double value;
  };
  // Blanks around the number are allowed, but the rest of the text must be consumed, so "1.5x" and
  // "1,5" fail. "inf" and "nan" are refused even though strtod would parse them.
  const NumberCase numbers[] = {{" 0.15", true, 0.15}, {"-2", true, -2.0}, {"+.5 ", true, 0.5}, {"1e1", true, 10.0},
                                {"", false, 0},        {"abc", false, 0},  {"1.5x", false, 0},  {"inf", false, 0},
                                {"nan", false, 0},     {"--1", false, 0},  {"1,5", false, 0}};
  for (const NumberCase& c : numbers) {
    double v = -99.0;
    EXPECT_EQ(ReadNumberText(c.text, v), c.ok) << c.text;
    // The output is checked only on success; what a failed read leaves in it is not fixed by this
    // test.
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  struct IntCase {
    const char* text;
    bool ok;
    int value;
  };
  // A fraction is refused rather than truncated, and a number too large for a 32-bit int is
  // refused rather than wrapped.
  const IntCase ints[] = {{"5", true, 5},    {" -1 ", true, -1},        {"+7", true, 7},
                          {"2.5", false, 0}, {"99999999999", false, 0}, {"x", false, 0}};
  for (const IntCase& c : ints) {
    int v = -99;
    EXPECT_EQ(ReadIntegerText(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(DxfSettingsForm, TextSizesMustLieBetweenOneTwentiethAndFive) {
  const std::string range = "Enter a number between 0.05 and 5.";
  struct Case {
    const char* text;
    std::string message;
  };
  // An empty message means the size is accepted. Both limits are inclusive, and text that is no
  // number gets a different message from a number out of range.
  const Case cases[] = {{"0.05", ""},    {"5", ""},       {" 0.15", ""},
                        {"0.04", range}, {"5.01", range}, {"big", "Enter a number."}};
  for (const Case& c : cases) {
    double v = -1.0;
    EXPECT_EQ(CheckTextSize(c.text, v), c.message) << c.text;
  }
  EXPECT_EQ(MaxCharsMessage(12), "Enter no more than 12 characters.");
}

TEST(DxfSettingsForm, DocumentFieldsGoToTheBoxAndBack) {
  CKOVDoc doc;
  doc.m_fCeilingTextSize = 0.2f;
  doc.m_fFloorTextSize = 0.3f;
  doc.m_b3DWalls = 1;
  doc.m_bRoomAreas = 1;
  doc.m_bSymbolSettings = 0;
  doc.m_bReduceCeilingToFloor = 1;
  doc.m_bIncludePolyline = 1;
  // No room block name is stored in the document, so the one expected below is derived from this
  // path.
  doc.SetPathName("/plans/Ground Floor.kov");

  DxfSettingsFields fields = FieldsFromDocument(doc);
  EXPECT_FLOAT_EQ(fields.ceilingTextSize, 0.2f);
  EXPECT_FLOAT_EQ(fields.floorLevelTextSize, 0.3f);
  EXPECT_EQ(fields.walls3D, 1);
  EXPECT_EQ(fields.roomAreas, 1);
  EXPECT_EQ(fields.useSymbolDxfSettings, 0);
  EXPECT_EQ(fields.reduceCeilingToFloor, 1);
  EXPECT_EQ(fields.attrPolylineWithRoom, 1);
  EXPECT_EQ(fields.roomAsBlock, 1);
  EXPECT_EQ(fields.roomBlockName, "Ground Floor");

  fields.roomAsBlock = 0;
  fields.walls3D = 0;
  fields.ceilingTextSize = 1.5f;
  // Writes the edited fields back while the name still has its blank; only the conversion for the
  // writer turns it into an underscore.
  FieldsToDocument(fields, doc);
  EXPECT_EQ(doc.m_strRoomBlockName, "Ground Floor");  // the document keeps the blank
  EXPECT_EQ(doc.m_b3DWalls, 0);
  EXPECT_FLOAT_EQ(doc.m_fCeilingTextSize, 1.5f);

  // Left empty so that the attribute and beam values below can come only from fallbacks, while the
  // other settings come from the fields.
  MapRegistry registry;
  const DxfExportSettings out = ExportSettingsFrom(fields, registry);
  EXPECT_EQ(out.roomBlockName, "Ground_Floor");
  EXPECT_EQ(out.roomAsBlock, 0);
  EXPECT_EQ(out.walls3D, 0);
  EXPECT_EQ(out.useSymbolDxfSettings, 0);
  EXPECT_EQ(out.attrPolylineWithRoom, 1);
  // Absent user values: the writer's defaults, 0.15 for the beam text height.
  EXPECT_EQ(out.exportAttributes, 1);
  EXPECT_EQ(out.beams.exportHeights, 1);
  EXPECT_EQ(out.beams.prefix, "BH ");
  EXPECT_EQ(out.beams.suffix, "");
  EXPECT_EQ(out.beams.precision, 2);
  EXPECT_DOUBLE_EQ(out.beams.textHeight, 0.15);
  EXPECT_EQ(out.beams.reduceToFloorLevel, 0);
}

TEST(DxfSettingsForm, BeamValuesAreStoredAndReadBack) {
  MapRegistry registry;
  // The fallback height is the caller's choice: the beam dialog passes its own and gets 0.12,
  // whereas the export settings fall back to 0.15 for the same absent value.
  EXPECT_DOUBLE_EQ(ReadBeamSettings(registry, kBeamDialogTextHeight).textHeight, 0.12);

  DxfBeamSettings beams;
  beams.exportHeights = 0;
  beams.prefix = "L=";
  beams.suffix = "m";
  beams.precision = 3;
  beams.textHeight = 0.12;
  beams.reduceToFloorLevel = 1;
  WriteBeamSettings(beams, registry);
  // The height is stored as text, with three decimals and padded on the left to eight characters,
  // so reading it back has to cope with leading blanks.
  EXPECT_EQ(registry.strings[kBeamTextHeightKey], "   0.120");

  // Default fields carry none of the beam values set above, so matches here prove they came
  // through the registry. The height of 0.12 also differs from the export's 0.15 fallback.
  DxfExportSettings out = ExportSettingsFrom(DxfSettingsFields{}, registry);
  EXPECT_EQ(out.beams.exportHeights, 0);
  EXPECT_EQ(out.beams.prefix, "L=");
  EXPECT_EQ(out.beams.suffix, "m");
  EXPECT_EQ(out.beams.precision, 3);
  EXPECT_DOUBLE_EQ(out.beams.textHeight, 0.12);
  EXPECT_EQ(out.beams.reduceToFloorLevel, 1);

  registry.strings[kBeamTextHeightKey] = "garbage";  // a damaged value reads as 0, never fails
  // The fallback covers only an absent key; a value that is present but unreadable gives 0.0, not
  // 0.12.
  EXPECT_DOUBLE_EQ(ReadBeamSettings(registry, kBeamDialogTextHeight).textHeight, 0.0);
}

TEST(DxfSettingsForm, AttributeOptionsComeFromTheDocumentAndTheUser) {
  CKOVDoc doc;
  doc.m_strBlockPrefix = "RM";
  doc.m_nAttributeDigits = 4;
  doc.m_bSingleBlockReference = 1;
  MapRegistry registry;
  // Combines two sources: the export switch comes from the user's registry, the prefix, digits and
  // block options from the document.
  AttributeFields fields = AttributeFieldsFromDocument(doc, registry);
  EXPECT_EQ(fields.exportAttributes, 1);  // absent key
  EXPECT_EQ(fields.prefix, "RM");
  EXPECT_EQ(fields.digits, 4);
  EXPECT_EQ(fields.singleBlockReference, 1);
  EXPECT_EQ(fields.polylineWithRoom, 0);

  fields.exportAttributes = 0;
  fields.prefix = "X";
  fields.digits = 7;
  fields.polylineWithRoom = 1;
  // Splits the values the same way on storing, so both the document and the registry have to be
  // passed.
  StoreAttributeFields(fields, doc, registry);
  EXPECT_EQ(registry.ints[kDxfExportAttributesKey], 0);
  EXPECT_EQ(doc.m_strBlockPrefix, "X");
  EXPECT_EQ(doc.m_nAttributeDigits, 7);
  EXPECT_EQ(doc.m_bIncludePolyline, 1);
  // The switch reaches the export through the registry alone, as the fields given here are
  // defaults.
  EXPECT_EQ(ExportSettingsFrom(DxfSettingsFields{}, registry).exportAttributes, 0);
}

}  // namespace
