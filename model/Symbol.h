#pragma once
// A library symbol: a drawing of lines, arcs and circles in its own local units, with the
// defaults and export settings that go with it. Each symbol has a file of its own (.SML) in
// the symbol folder; the document keeps the loaded library and stores it in every drawing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Category.h"
#include "model/Line.h"
#include "model/Shapes.h"
#include "platform/core/DrawingContext.h"

class CPlacedSymbol;
class DxfTextOutput;

// One dimension text of a symbol's DXF export settings.
struct SymbolDimensionText {
  int enabled = 0;
  std::string prefix;
  std::string suffix;
  int precision = 2;
};

// The local points of one arc's ten segments with the angles and radius they were worked out
// from, kept from one drawing to the next (not stored).
struct SymbolArcPoints {
  double start = 0.0, end = 0.0, radius = 0.0;  // the arc's angles and radius when worked out
  bool valid = false;
  double x[11] = {};
  double y[11] = {};
};

class CSymbol : public Persistent {
  KOV_DECLARE_SERIAL(CSymbol)

 public:
  CSymbol() = default;

  // The symbol record (the whole of an .SML file, and each symbol of a drawing). A record of
  // an unknown version tag shows "Error: Symbol \"Filename\" is not compatible with this
  // version of KOV" and leaves the rest of the symbol as constructed.
  void Serialize(Archive& ar) override;

  // The width that goes with a length when the width follows the length: the symbol's own
  // proportions. Nothing when the symbol has no usable default length (a file of another
  // version keeps its defaults of 0): the caller keeps the width it has.
  std::optional<double> WidthForLength(double length) const;

  // The name of the symbol's layer in the layer list, or "Not_Found".
  void GetLayerName(const CCategoryArray& layers, std::string& name) const;
  void ComputeScreenCorners(int originX, int originY, double scaleX, double scaleY, double angle);
  void ComputeWorldCorners(double originX, double originY, double scaleX, double scaleY, double angle);
  // Draws the symbol for a placed symbol; grips only when the caller's view state asks for them.
  void Draw(DrawingContext& dc, const CPlacedSymbol& placed, int penIndex, const PenTable& pens,
            const BrushTable& brushes, int originX, int originY, double scaleX, double scaleY, double angle,
            int highlight, bool drawGrips);
  void DrawPreview(DrawingContext& dc, int penIndex, const PenTable& pens, int originX, int originY, double scaleX,
                   double scaleY, double angle, int highlight);
  void DrawTracking(DrawingContext& dc, double scale, int originX, int originY, int black, double angle);
  // The placed symbol's dimension texts as DXF TEXT entities.
  void GetDimensionText(DxfTextOutput& out, const CPlacedSymbol& placed, double placementAngle, double offsetAngle,
                        const CPrecisionPoint& origin, double floorLevel, int winding,
                        const CCategoryArray& layers) const;

  int m_bQuick = 0;
  // Drawing cache of the last layout.
  double m_dOriginX = 0.0;
  double m_dOriginY = 0.0;
  ScreenPoint m_screenCorners[4];
  double m_worldCorners[4][2] = {};
  double m_worldReference[2] = {};
  std::string m_strDefaults[6];  // Placement, Length, Width, Offset, Base Height, Top Height
  std::uint8_t m_bLengthAsWall = 0;
  std::string m_strDistoCode;
  double m_dLastValues[5] = {};  // length, width, offset, base height, top height
  OwningArray<CArc> m_arcs;
  CLineArray m_lines;
  OwningArray<CCircle> m_circles;
  std::string m_strName;
  std::string m_strLayerName;
  int m_nLayerId = 0;
  double m_dX1 = 0.0, m_dY1 = 0.0, m_dX2 = 0.0, m_dY2 = 0.0;
  double m_dNativeWidth = 0.0;
  double m_dNativeLength = 0.0;
  CPrecisionPoint m_referencePoint;
  std::string m_strFieldCode = "111111";  // Base, Length, Offset, Placement, Top, Width
  int m_bUseSettings = 0;
  SymbolDimensionText m_dimensions[7];  // Placement, Length, Width, Offset, Base, Top, Top - Base
  int m_bSymbolText = 0;
  std::string m_strSymbolText;
  std::string m_strJustification = "TL";
  double m_dTextHeight = 0.15;
  int m_bHeightsAsLevels = 0;
  std::string m_strTextOffsetX = "0.0";
  std::string m_strTextOffsetY = "0.0";
  // Drawing caches, checked against what they were worked out from before each use.
  std::vector<SymbolArcPoints> m_arcPoints;
  // The file the symbol was read from or last written to, as the file system names it; empty
  // for a symbol that has no file of its own yet. Not stored: the record is the same whether
  // the symbol came from the folder or from a drawing.
  std::string m_strFilePath;
};

class CSymbolArray : public OwningArray<CSymbol> {
 public:
  // Index of the first symbol of exactly that name; -1 when there is none.
  int FindByName(const std::string& name) const;
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
};

// The bytes of an .SML file holding the symbol.
std::string SymbolFileBytes(CSymbol& symbol);
// Reads an .SML file's bytes into the symbol; raises ArchiveException on a damaged file.
void ReadSymbolFileBytes(std::string_view bytes, CSymbol& symbol);
// A symbol name that can name a file in the symbol folder: no '/', '\', drive colon or "..".
bool IsSafeSymbolFileName(const std::string& name);
// Writes the symbol back to its own file in the symbol folder: the one it was read from, named
// as it was, whatever name the symbol stores now. A symbol with no file yet gets a new one,
// "<name>.SML" or, when a file of that name exists there in any case, "<name>_2.SML" and so on,
// and keeps it. The file is replaced only once the new one is complete. False (after "Error
// Writing File:\n\n\"" file name "\"") when the name cannot name a file in the folder or the
// file cannot be written.
bool SaveSymbolFile(const std::string& folder, CSymbol& symbol);

// The starter library: the symbol files that ship with the program, copied into a symbol
// folder that holds none. The folders searched for them, in order: those set here, or (none
// set) "symbols" beside the program and "../share/kov/symbols" from it.
void SetStarterSymbolFolders(std::vector<std::string> folders);
std::vector<std::string> StarterSymbolFolders();
// When the folder holds no .SML file (in any case), copies every .SML file of the first starter
// folder that has one into it, never replacing a file; the number copied.
int CopyStarterSymbols(const std::string& folder);
