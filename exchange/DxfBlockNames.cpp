/*
 * Works out a unique name for each block of one DXF file in a single pass. The constructor goes
 * through the markers, symbols, attribute blocks and room blocks and hands each wanted name to
 * Claim, so this order decides which block keeps a contested name. The lookups only read the
 * finished tables, and BlockNamesOf ties one set of names to the writer.
 */
#include "exchange/DxfBlockNames.h"

#include "exchange/DxfAttributes.h"
#include "exchange/DxfBlocks.h"
#include "exchange/DxfRooms.h"
#include "exchange/DxfWriter.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"

namespace {

// The lookups return references, so their empty answer has to outlive the call.
const std::string kNoName;

}  // namespace

DxfBlockNames::DxfBlockNames(const CKOVDoc& doc, const DxfExportSettings& settings) {
  // These two are written under fixed names elsewhere, so they must be claimed first: a symbol
  // called "Station" then becomes "STATION_2".
  Claim("FLOOR_MARKER", "FLOOR_MARKER");
  Claim("STATION", "STATION");
  for (const CSymbol* symbol : doc.m_symbols) m_symbols.emplace(symbol, Claim(DxfUpper(symbol->m_strName), "SYMBOL"));

  const int rooms = doc.m_rooms.GetSize();
  if (settings.exportAttributes == 1) {
    m_attributes.resize(static_cast<std::size_t>(rooms));
    if (doc.m_bSingleBlockReference) {
      // One block serves every room.
      const std::string name = Claim(DxfAttributeBlockName(doc, 0), "ROOM_ATTRIBUTES");
      for (std::string& each : m_attributes) each = name;
    } else {
      for (int i = 0; i < rooms; ++i) {
        const CRoom& room = *doc.m_rooms.GetAt(i);
        if (DxfAttributeRoomEligible(room) && !room.m_tables.IsEmpty())
          m_attributes[static_cast<std::size_t>(i)] = Claim(DxfAttributeBlockName(doc, i), "ROOM_ATTRIBUTES");
      }
    }
  }
  if (settings.roomAsBlock) {
    m_rooms.resize(static_cast<std::size_t>(rooms));
    for (int i = 0; i < rooms; ++i)
      if (doc.m_rooms.GetAt(i)->m_strFloor != kXrefFloor)
        m_rooms[static_cast<std::size_t>(i)] = Claim(DxfRoomBlockName(settings, i), "ROOM");
  }
}

std::string DxfBlockNames::Claim(const std::string& wanted, const char* kindName) {
  const std::string base = wanted.empty() ? std::string(kindName) : wanted;
  std::string name = base;
  // The insert both tests and reserves the name. With "ROOM1" taken, "Room1" becomes "Room1_2";
  // the spelling is kept and only the comparison is in upper case.
  for (int n = 2; !m_taken.insert(DxfUpper(name)).second; ++n) name = base + "_" + std::to_string(n);
  return name;
}

const std::string& DxfBlockNames::Symbol(const CSymbol& symbol) const {
  const auto it = m_symbols.find(&symbol);
  return it != m_symbols.end() ? it->second : kNoName;
}

const std::string& DxfBlockNames::Attributes(int roomIndex) const {
  return roomIndex >= 0 && static_cast<std::size_t>(roomIndex) < m_attributes.size()
             ? m_attributes[static_cast<std::size_t>(roomIndex)]
             : kNoName;
}

const std::string& DxfBlockNames::Room(int roomIndex) const {
  return roomIndex >= 0 && static_cast<std::size_t>(roomIndex) < m_rooms.size()
             ? m_rooms[static_cast<std::size_t>(roomIndex)]
             : kNoName;
}

const DxfBlockNames& BlockNamesOf(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings) {
  // Later calls ignore doc and settings, so one writer must serve one document with unchanged
  // settings.
  if (!out.BlockNames()) out.SetBlockNames(std::make_shared<const DxfBlockNames>(doc, settings));
  return *out.BlockNames();
}
