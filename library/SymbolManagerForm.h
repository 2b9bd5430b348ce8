#pragma once
// "Symbol Manager" without a window: per library symbol, the settings that govern its placement
// (its layer, which of the six fields the placement pane offers, the laser-meter code, the six
// default texts, the "Length as Wall" and "Quick Symbol" flags), edited here and written back to
// the symbol's file by "&Apply".
//
// The fields are loaded from a symbol only when the surveyor chooses it (from the list, or by
// typing its name); nothing else reloads them, so edits not yet applied stay until Apply or until
// another symbol is chosen. A name typed that is not in the library makes a new symbol on Apply:
// a copy of the symbol shown, under the new name, with the fields as edited, in a file of its own.

#include <array>
#include <string>
#include <vector>

class CCategoryArray;
class CSymbol;
class CSymbolArray;
class CSymbolLookUpArray;

// The six measurement fields in the order of a symbol's field code.
enum SymbolField { kFieldBase, kFieldLength, kFieldOffset, kFieldPlacement, kFieldTop, kFieldWidth, kFieldCount };

// What the manager edits of one symbol.
struct SymbolSettings {
  std::string layerName;
  int layerId = 0;
  std::string fieldCode = "111111";  // Base, Length, Offset, Placement, Top, Width
  std::string distoCode;
  std::array<std::string, 6> defaults;  // Placement, Length, Width, Offset, Base Height, Top Height
  int lengthAsWall = 0;
  int quick = 0;

  static SymbolSettings Of(const CSymbol& symbol);
  void StoreInto(CSymbol& symbol) const;
};

// Where and how large the preview draws a symbol: inside the black square (9, 9)-(84, 84), the
// larger of its default width and length filling it. `draw` is false for a symbol of no size.
struct SymbolPreviewLayout {
  bool draw = false;
  double scale = 0.0;
  int originX = 0;
  int originY = 0;
};
SymbolPreviewLayout PreviewLayoutOf(const CSymbol& symbol);

// The view's list of symbol codes a reading's text is matched against: every library symbol
// under its own name, and under its laser-meter code when it has one.
void RebuildSymbolCodeLookUps(const CSymbolArray& symbols, CSymbolLookUpArray& lookUps);

class SymbolManagerForm {
 public:
  enum class ApplyResult {
    nothing,     // no symbol of that name and none made
    written,     // the symbol's settings are stored and its file written
    created,     // a new symbol was added to the library and its file written
    notWritten,  // the file could not be written (reported): the library is as it was
  };

  // `folder` is the symbol folder; `meterType` the laser meter's type (-1 without one).
  SymbolManagerForm(CSymbolArray& symbols, const CCategoryArray& layers, std::string folder, int meterType);

  // Fills the lists and shows the first symbol; false after "Error: No symbols loaded" (the box
  // then closes at once).
  bool OnInitDialog();
  // The laser-meter code, the default texts and "Length as Wall" only mean something to the
  // meters whose keypad codes are used.
  bool CodeGroupEnabled() const { return m_nMeterType == 1 || m_nMeterType == 5; }

  // A symbol chosen in the list: its settings replace the fields.
  void OnSelectSymbol(const std::string& name);
  // The symbol box typed into: the name is upper-cased, and when it names a library symbol other
  // than the one shown, that symbol's settings replace the fields; otherwise the fields stay (the
  // edits, or a new symbol's start).
  void OnEditSymbolName(const std::string& text);
  // A layer chosen by its position in the layer box (m_layerNames).
  void OnSelectLayer(int index);
  // Stores the fields into the named symbol (or makes the new one) and writes its file. When the
  // file cannot be written the symbol keeps what it had, a new one is dropped, and the fields
  // keep the edits so that the surveyor can try again.
  ApplyResult OnApply();

  // The library symbol the name box names; null when there is none.
  CSymbol* NamedSymbol() const;
  // The symbol whose drawing the preview shows: the named one, else the one last shown.
  CSymbol* ShownSymbol() const;
  // Whether the last Apply changed the symbol's "Quick Symbol" flag (the palette is rebuilt).
  bool QuickChanged() const { return m_bQuickChanged; }

  std::vector<std::string> m_symbolNames;  // library order
  std::vector<std::string> m_layerNames;   // the document's layer order

  std::string m_strSymbolName;
  std::string m_strLayerName = "Not Found";
  std::array<int, kFieldCount> m_nChecks{1, 1, 1, 1, 1, 1};  // by SymbolField
  int m_nColour = 0;                                         // the layer's colour number
  std::string m_strDistoCode;
  int m_bLengthAsWall = 0;
  std::array<std::string, 6> m_strDefaults;  // Placement, Length, Width, Offset, Base Height, Top Height
  int m_bQuick = 0;
  int m_bLayerChosen = 0;  // 1 after a layer was chosen since the last symbol choice

 private:
  void LoadSymbol(const CSymbol& symbol);
  SymbolSettings EditedSettings(const CSymbol& symbol) const;
  bool WriteSymbol(CSymbol& symbol, const SymbolSettings& before);

  CSymbolArray& m_symbols;
  const CCategoryArray& m_layers;
  std::string m_strFolder;
  int m_nMeterType;
  std::string m_strShownName;  // the symbol whose settings were loaded last
  bool m_bQuickChanged = false;
};
