/*
 * Carries a symbol's DXF text settings into a plain struct for editing and back again, and writes
 * the symbol to its file. Loading turns flags and codes into booleans and radio indexes, and
 * storing reverses that. WriteSymbolDxfFile takes only the symbol, so edited fields must be stored
 * into it first.
 */
#include "exchange/SymbolDxfSettings.h"

#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"

std::string SymbolFolderPath() {
  // The same folder the library is loaded from at start-up.
  return Trim(UserDataFolder()) + "/KOV Software/Plantora/Symbols/";
}

std::string SymbolFolderOf(const CKOVDoc& doc) {
  return doc.m_strSymbolFolder.empty() ? SymbolFolderPath() : doc.m_strSymbolFolder;
}

// The comparison is exact and case-sensitive: "ML" gives 2, while "ml" or an empty code gives 0.
int JustificationRadio(const std::string& code) {
  for (std::size_t i = 0; i < kJustificationCodes.size(); ++i)
    if (code == kJustificationCodes[i]) return static_cast<int>(i);
  return 0;
}

SymbolDxfFields LoadSymbolDxfFields(const CSymbol& symbol) {
  SymbolDxfFields fields;
  fields.useSettings = symbol.m_bUseSettings;
  for (int i = 0; i < kSymbolDimensionCount; ++i) {
    const SymbolDimensionText& from = symbol.m_dimensions[i];
    SymbolDxfFields::Dimension& to = fields.dimensions[static_cast<std::size_t>(i)];
    // Only the value 1 counts as on; any other number loads as off and is stored back as 0.
    to.write = from.enabled == 1;
    to.prefix = from.prefix;
    to.suffix = from.suffix;
    to.precision = from.precision;
  }
  fields.symbolText = symbol.m_bSymbolText != 0;
  fields.text = symbol.m_strSymbolText;
  fields.textHeight = symbol.m_dTextHeight;
  fields.justificationRadio = JustificationRadio(symbol.m_strJustification);
  // The radio index runs opposite to the flag because "Yes" comes first: flag 1 gives radio 0, and
  // storing radio 0 gives flag 1 again.
  fields.heightsAsLevelsRadio = symbol.m_bHeightsAsLevels == 1 ? 0 : 1;
  fields.offsetX = symbol.m_strTextOffsetX;
  fields.offsetY = symbol.m_strTextOffsetY;
  return fields;
}

void StoreSymbolDxfFields(const SymbolDxfFields& fields, CSymbol& symbol) {
  symbol.m_bUseSettings = fields.useSettings;
  for (int i = 0; i < kSymbolDimensionCount; ++i) {
    const SymbolDxfFields::Dimension& from = fields.dimensions[static_cast<std::size_t>(i)];
    SymbolDimensionText& to = symbol.m_dimensions[i];
    to.enabled = from.write ? 1 : 0;
    to.prefix = from.prefix;
    to.suffix = from.suffix;
    to.precision = from.precision;
  }
  symbol.m_strSymbolText = fields.text;
  symbol.m_bSymbolText = fields.symbolText ? 1 : 0;
  symbol.m_dTextHeight = fields.textHeight;
  // The range test lets -1 leave the symbol's code alone and keeps the index inside the table.
  if (fields.justificationRadio >= 0 && fields.justificationRadio < static_cast<int>(kJustificationCodes.size()))
    symbol.m_strJustification = kJustificationCodes[static_cast<std::size_t>(fields.justificationRadio)];
  // With no radio chosen (-1) this stores 1, the same as "Yes".
  symbol.m_bHeightsAsLevels = fields.heightsAsLevelsRadio == 1 ? 0 : 1;
  symbol.m_strTextOffsetX = UpperCp1252(fields.offsetX);
  symbol.m_strTextOffsetY = fields.offsetY;
}

bool WriteSymbolDxfFile(const CKOVDoc& doc, CSymbol& symbol) {
  // SaveSymbolFile refuses names with separators, a drive colon or "..", and replaces the file
  // only once the new one is complete.
  return SaveSymbolFile(SymbolFolderOf(doc), symbol);
}
