#include "exchange/DxfAttributes.h"

#include <algorithm>

#include "exchange/DxfBlockNames.h"
#include "exchange/DxfPieces.h"
#include "library/RoomAttributeValues.h"
#include "model/KOVDoc.h"
#include "platform/core/Text.h"

namespace {

// Field rows are 0.12 apart. The offset is summed row by row so that the positions match those
// of files written before, to the last digit.
constexpr double kRowStep = 0.12;
constexpr double kAttributeHeight = 0.1;
constexpr double kInsertIndent = 0.15;

bool HasTables(const CRoom& room) {
  return !room.m_tables.IsEmpty();
}

bool HasFields(const CRoom& room) {
  for (const CRoomTable* table : room.m_tables)
    if (!table->m_fields.IsEmpty()) return true;
  return false;
}

// The room's outline relative to its label point, which the insert makes the block's base.
void WriteRoomOutline(DxfWriter& out, const CRoom& room) {
  out.Group(0, "POLYLINE");
  out.Group(8, "0");
  out.Group(62, "3");
  out.Group(70, "0");
  out.Group(66, "1");
  out.Group(10, "0.0");
  out.Group(20, "0.0");
  out.Group(30, "0.0");
  if (const CRegion* region = room.FirstRegion())
    for (const CPrecisionPoint* v : region->m_vertices)
      out.WriteDxfVertex("0", v->x - room.m_labelPoint.x, v->y - room.m_labelPoint.y, 0.0);
  out.Group(0, "SEQEND");
}

void WriteAttributeBlock(DxfWriter& out, const std::string& name, const CRoom& room, bool withOutline) {
  out.Group(0, "BLOCK");
  out.Group(8, "0");
  out.Group(2, name);
  out.Group(70, "2");
  out.Group(10, "0.000000");
  out.Group(20, "0.000000");
  out.Group(30, "0.000000");
  if (withOutline) WriteRoomOutline(out, room);
  double offset = 0.0;
  for (const CRoomTable* table : room.m_tables)
    for (const CRoomDataField* field : table->m_fields) {
      offset += kRowStep;
      out.WriteDxfAttdef(0.0, kRowStep - offset, 0.0, kAttributeHeight, field->m_strName, field->m_strName,
                         field->m_strValue, DxfTableLayerName(field->m_strName));
    }
  out.Group(0, "ENDBLK");
}

}  // namespace

std::string DxfAttributeBlockName(const CKOVDoc& doc, int roomIndex) {
  if (doc.m_bSingleBlockReference) return doc.m_strBlockPrefix;
  return doc.m_strBlockPrefix + RoomNumberText(doc.m_nAttributeStart, roomIndex, doc.m_nAttributeDigits);
}

bool DxfAttributeRoomEligible(const CRoom& room) {
  const CRegion* first = room.FirstRegion();
  return room.m_strFloor != kXrefFloor && first != nullptr && first->m_nBeamLink != 1;
}

void WriteAttributeBlocks(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings) {
  const bool single = doc.m_bSingleBlockReference != 0;
  // One block drawn for every room cannot hold any one room's outline.
  const bool withOutline = settings.attrPolylineWithRoom != 0 && !single;
  for (int i = 0; i < doc.m_rooms.GetSize(); ++i) {
    const CRoom& room = *doc.m_rooms.GetAt(i);
    // With a single block every insert names it: it is defined by the first room that has
    // tables, whatever rooms without tables come before.
    if (!DxfAttributeRoomEligible(room) || !HasTables(room)) continue;
    WriteAttributeBlock(out, BlockNamesOf(out, doc, settings).Attributes(i), room, withOutline);
    if (single) return;
  }
}

void WriteAttributeInsert(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRoom& room,
                          int roomIndex) {
  if (!DxfAttributeRoomEligible(room) || !HasTables(room)) return;
  const CPrecisionPoint& label = room.m_labelPoint;
  out.Line("   0");
  out.Value("INSERT");
  out.Line("   8");
  out.Value("EXTRA_DATA");
  if (HasFields(room)) out.Group(66, "1");
  out.Line("   2");
  out.Value(BlockNamesOf(out, doc, settings).Attributes(roomIndex));
  out.Group(10, label.x);
  out.Group(20, label.y);
  out.Group(30, "0.000000");
  double offset = 0.0;
  bool written = false;
  for (const CRoomTable* table : room.m_tables)
    for (const CRoomDataField* field : table->m_fields) {
      offset += kRowStep;
      out.WriteDxfAttrib(label.x + kInsertIndent, label.y + kRowStep - offset, 0.0, kAttributeHeight, field->m_strName,
                         field->m_strValue, DxfTableLayerName(field->m_strName));
      written = true;
    }
  if (written) {
    out.Line(" 0");
    out.Value("SEQEND");
    out.Group(8, "0");
  }
}
