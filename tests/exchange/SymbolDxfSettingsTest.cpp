// Each symbol's DXF texts: loaded into the box's values, stored back, and the symbol file
// written into the symbol folder only.

#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "exchange/SymbolDxfSettings.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/core/FileIO.h"

namespace {

TEST(SymbolDxfSettings, TheSymbolFolderIsTheOneTheLibraryLoadsFrom) {
  // The temporary folder has to exist first, because the symbol folder's path is built below its
  // root.
  TempFolder temp;
  EXPECT_EQ(SymbolFolderPath(), temp.Root().string() + "/KOV Software/Plantora/Symbols/");
  CKOVDoc doc;
  // A document that has not loaded its symbols falls back on the common path. Once its own folder
  // is set, that one wins.
  EXPECT_EQ(SymbolFolderOf(doc), SymbolFolderPath());
  doc.LoadSymbols(0);
  EXPECT_EQ(doc.m_strSymbolFolder, SymbolFolderPath());
  doc.m_strSymbolFolder = temp.Path("elsewhere/");
  EXPECT_EQ(SymbolFolderOf(doc), temp.Path("elsewhere/"));
}

TEST(SymbolDxfSettings, JustificationCodesAndRadios) {
  // A code's place in this list is its radio number, so "MR" is 8. Unknown, lower-case and
  // overlong codes fall back to 0, the radio of "AA".
  const char* radios[] = {"AA", "TL", "ML", "BL", "TC", "MC", "BC", "TR", "MR", "BR"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(JustificationRadio(radios[i]), i) << radios[i];
  for (const char* odd : {"", "XX", "tl", "TLX"}) EXPECT_EQ(JustificationRadio(odd), 0) << odd;
}

TEST(SymbolDxfSettings, LoadingAndStoringNormaliseOddValues) {
  CSymbol symbol;
  symbol.m_bUseSettings = 1;
  symbol.m_dimensions[0] = {1, "P=", "mm", 3};
  symbol.m_dimensions[1] = {2, "", "", 1};  // neither 0 nor 1: shown clear
  // The symbol text's 5 below counts as set, unlike the 2 here: a dimension has to be exactly 1.
  symbol.m_bSymbolText = 5;
  symbol.m_strSymbolText = "WC";
  symbol.m_dTextHeight = 0.25;
  symbol.m_strJustification = "ZZ";
  symbol.m_bHeightsAsLevels = 1;
  symbol.m_strTextOffsetX = "1.0";
  symbol.m_strTextOffsetY = "2.0";

  SymbolDxfFields fields = LoadSymbolDxfFields(symbol);
  EXPECT_EQ(fields.useSettings, 1);
  EXPECT_TRUE(fields.dimensions[0].write);
  EXPECT_EQ(fields.dimensions[0].prefix, "P=");
  EXPECT_EQ(fields.dimensions[0].suffix, "mm");
  EXPECT_EQ(fields.dimensions[0].precision, 3);
  EXPECT_FALSE(fields.dimensions[1].write);
  EXPECT_TRUE(fields.symbolText);
  EXPECT_EQ(fields.justificationRadio, 0);
  // Radio 0 is "Yes" and radio 1 is "No", the reverse of the stored flag.
  EXPECT_EQ(fields.heightsAsLevelsRadio, 0);

  fields.offsetX = "dx\xe9";  // lower case, an accented letter too
  fields.offsetY = "dy";
  StoreSymbolDxfFields(fields, symbol);
  EXPECT_EQ(symbol.m_dimensions[1].enabled, 0);
  EXPECT_EQ(symbol.m_bSymbolText, 1);
  // The unknown "ZZ" was loaded as radio 0, so storing it back replaces it with that radio's code.
  EXPECT_EQ(symbol.m_strJustification, "AA");
  EXPECT_EQ(symbol.m_strTextOffsetX, "DX\xc9");
  EXPECT_EQ(symbol.m_strTextOffsetY, "dy");

  // No radio chosen: the code stays; heights as levels are 0 only for "No".
  symbol.m_strJustification = "MR";
  fields.justificationRadio = -1;
  fields.heightsAsLevelsRadio = -1;
  StoreSymbolDxfFields(fields, symbol);
  EXPECT_EQ(symbol.m_strJustification, "MR");
  EXPECT_EQ(symbol.m_bHeightsAsLevels, 1);
  fields.heightsAsLevelsRadio = 1;
  StoreSymbolDxfFields(fields, symbol);
  EXPECT_EQ(symbol.m_bHeightsAsLevels, 0);
}

TEST(SymbolDxfSettings, TheFileIsWrittenIntoTheSymbolFolderOnly) {
  TempFolder temp;
  CKOVDoc doc;
  doc.LoadSymbols(0);  // makes the folder, as at start-up
  CSymbol symbol;
  symbol.m_strName = "DOOR";
  symbol.m_strSymbolText = "D1";
  ASSERT_TRUE(WriteSymbolDxfFile(doc, symbol));
  CSymbol read;
  ReadSymbolFileBytes(ReadWholeFile(SymbolFolderPath() + "DOOR.SML"), read);
  EXPECT_EQ(read.m_strName, "DOOR");
  EXPECT_EQ(read.m_strSymbolText, "D1");

  // Names that hold a separator or are ".." are refused, and the message quotes them as given.
  for (const std::string name : {"../../OUT", "..", "sub/OUT", "a\\OUT"}) {
    ScriptedPrompts prompts;
    prompts.Expect("Error Writing File:\n\n\"" + name + ".SML\"");
    symbol.m_strName = name;
    EXPECT_FALSE(WriteSymbolDxfFile(doc, symbol)) << name;
  }
  // From KOV Software/Plantora/Symbols/, "../../OUT" would climb two levels and land in KOV
  // Software.
  EXPECT_FALSE(std::filesystem::exists(temp.Path("KOV Software/OUT.SML")));
  EXPECT_FALSE(std::filesystem::exists(temp.Path("OUT.SML")));

  // A folder that cannot be written: the message, and the symbol keeps its settings.
  ScriptedPrompts prompts;
  prompts.Expect("Error Writing File:\n\n\"DOOR.SML\"");
  // Nothing creates this folder, so the write fails even with a plain name.
  doc.m_strSymbolFolder = temp.Path("missing/folder/");
  symbol.m_strName = "DOOR";
  EXPECT_FALSE(WriteSymbolDxfFile(doc, symbol));
  EXPECT_EQ(symbol.m_strSymbolText, "D1");
}

}  // namespace
