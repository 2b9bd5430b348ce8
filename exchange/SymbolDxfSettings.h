#pragma once
// Each library symbol's own DXF texts as the "Symbol DXF Settings" box edits them: the values
// loaded from a symbol, stored back into it, and the symbol's file written back into the symbol
// folder. No window here; the box moves these values in and out of its controls.

#include <array>
#include <string>

class CKOVDoc;
class CSymbol;

// The symbol folder: the user's application-data folder followed by
// "KOV Software/Plantora/Symbols/" (with its closing separator). Nothing is created.
std::string SymbolFolderPath();
// The folder a document's symbols are written back to: the one its library was loaded from,
// or SymbolFolderPath() when it was never set.
std::string SymbolFolderOf(const CKOVDoc& doc);

// The justification codes in the order of the box's radios: "AA" (automatic) first.
inline constexpr std::array<const char*, 10> kJustificationCodes = {"AA", "TL", "ML", "BL", "TC",
                                                                    "MC", "BC", "TR", "MR", "BR"};
// The radio of a code; any code outside the list is shown as the automatic arrangement (0).
int JustificationRadio(const std::string& code);

inline constexpr int kSymbolDimensionCount = 7;  // Placement, Length, Width, Offset, Base, Top, Top - Base

// What the box shows of one symbol. Radios hold -1 while none is chosen.
struct SymbolDxfFields {
  struct Dimension {
    bool write = false;
    std::string prefix;
    std::string suffix;
    int precision = 0;
  };
  int useSettings = 0;
  std::array<Dimension, kSymbolDimensionCount> dimensions;
  bool symbolText = false;
  std::string text;
  double textHeight = 0.0;
  int heightsAsLevelsRadio = -1;  // 0 "Yes", 1 "No"
  int justificationRadio = -1;    // index into kJustificationCodes
  std::string offsetX;
  std::string offsetY;
};

SymbolDxfFields LoadSymbolDxfFields(const CSymbol& symbol);
// Stores the values into the symbol: write flags as 0 or 1, the code of the chosen justification
// (kept when none is chosen), heights as levels 0 only when "No" is chosen, X upper-cased.
void StoreSymbolDxfFields(const SymbolDxfFields& fields, CSymbol& symbol);

// Writes "<folder><name>.SML" atomically through the symbol's own record. A name that could reach
// outside the folder is refused; a refusal or a failed write shows "Error Writing File:\n\n\""
// name ".SML\"" and returns false, the symbol in memory keeping its settings.
bool WriteSymbolDxfFile(const CKOVDoc& doc, CSymbol& symbol);
