#pragma once
// The names of the blocks one DXF file defines. Every block name of a file is non-empty and its
// own: a reader keeps one of two blocks of the same name, or refuses the file, and cannot insert a
// block without a name. Names compare without regard to case, as CAD programs compare them.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/DxfSettings.h"

class CKOVDoc;
class CSymbol;
class DxfWriter;

// A block keeps the name the drawing gives it unless that name is empty or an earlier block of
// the file has it already; it then takes the first free one of that name (or its kind's name,
// when empty) followed by "_2", "_3", ... The blocks come in the order of the file: the floor and
// station markers, the symbols in library order, the room attribute blocks, the room blocks.
class DxfBlockNames {
 public:
  DxfBlockNames(const CKOVDoc& doc, const DxfExportSettings& settings);

  // The block of a symbol of the drawing's library.
  const std::string& Symbol(const CSymbol& symbol) const;
  // The attribute block of the room at this position of the room list.
  const std::string& Attributes(int roomIndex) const;
  // The block of the room at this position of the room list ("Room as Block").
  const std::string& Room(int roomIndex) const;

 private:
  std::string Claim(const std::string& wanted, const char* kindName);

  std::unordered_set<std::string> m_taken;  // in upper case
  std::unordered_map<const CSymbol*, std::string> m_symbols;
  std::vector<std::string> m_attributes;
  std::vector<std::string> m_rooms;
};

// The names of the file out writes: made on the first call and kept with the writer, so that a
// block and every insert of it agree.
const DxfBlockNames& BlockNamesOf(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings);
