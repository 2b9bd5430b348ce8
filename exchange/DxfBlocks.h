#pragma once
// The fixed blocks of the DXF file (the floor-level marker and the station marker) and one block
// per library symbol, which placed symbols are inserted from.

#include <string>
#include <string_view>

class CCategoryArray;
class CSymbol;

// ASCII letters in upper case; other bytes as they are.
std::string DxfUpper(std::string_view text);

// The layer a symbol's entities and inserts go on: the document layer with the symbol's layer id
// as the LAYER table spells it, "0" when no layer has that id, "UNKNOWNSYMBOLTYPE" when the
// layer's name is empty.
std::string DxfSymbolLayerName(const CCategoryArray& layers, const CSymbol& symbol);
