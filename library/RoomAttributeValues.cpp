#include "library/RoomAttributeValues.h"

#include <algorithm>
#include <memory>

#include "model/AttributeData.h"
#include "model/KOVDoc.h"
#include "model/Room.h"
#include "platform/core/Text.h"

namespace {

enum ValueType { variableText = 0, ceilingHeight = 1, roomArea = 2, roomPerimeter = 3, autoNumber = 4, fixedText = 5 };

// Heights at or below this are the "not set" value of a room.
constexpr double kLowestHeight = -250.0;

// A number never needs more than a few digits; a stored count in the millions would have every
// fill build strings of that size.
constexpr int kMostNumberDigits = 32;

bool IsAutomatic(int valueType) {
  return valueType >= ceilingHeight && valueType <= fixedText;
}

// Decimals of a measured value: the digit the setting starts with, 0 without one.
int Decimals(const std::string& setting) {
  if (setting.empty() || setting[0] < '0' || setting[0] > '9') return 0;
  return setting[0] - '0';
}

std::string Measured(double value, const std::string& setting) {
  return FormatC("%-7.*f", Decimals(setting), value);
}

double MainOutlinePerimeter(const CRoom& room) {
  const CRegion* outline = room.FirstRegion();
  return outline != nullptr ? outline->GetPerimeter() : 0.0;
}

CRoomTable& TableNamed(CRoom& room, const std::string& name) {
  for (CRoomTable* table : room.m_tables)
    if (table->m_strName == name) return *table;
  auto table = std::make_unique<CRoomTable>();
  table->m_strName = name;
  return *room.m_tables.Add(std::move(table));
}

void SetValue(CRoomTable& table, const std::string& name, const std::string& value) {
  bool found = false;
  for (CRoomDataField* field : table.m_fields)
    if (field->m_strName == name) {
      field->m_strValue = value;
      found = true;
    }
  if (found) return;
  auto field = std::make_unique<CRoomDataField>();
  field->m_strName = name;
  field->m_strValue = value;
  table.m_fields.Add(std::move(field));
}

// Every automatic field of the template, in template order, for one room. Rooms do not depend
// on one another, so filling room by room gives what filling field by field would.
void FillRoom(const CKOVDoc& doc, CRoom& room, int roomIndex) {
  for (const CDataTable* dataTable : doc.m_dataTables)
    for (const CField* field : dataTable->m_fields) {
      if (!IsAutomatic(field->m_nValueType)) continue;
      const std::string value =
          AutomaticValueText(*field, room, roomIndex, doc.m_nAttributeStart, doc.m_nAttributeDigits);
      SetValue(TableNamed(room, dataTable->m_strName), field->m_strName, value);
    }
}

}  // namespace

std::string AutomaticValueText(const CField& field, const CRoom& room, int roomIndex, int start, int digits) {
  switch (field.m_nValueType) {
    case ceilingHeight:
      // Not greater also covers a height that is not a number.
      if (!(room.m_dCeilingHeight > kLowestHeight)) return "None!";
      return Measured(room.m_dCeilingHeight, field.m_strSetting);
    case roomArea:
      return Measured(room.GetArea(), field.m_strSetting);
    case roomPerimeter:
      return Measured(MainOutlinePerimeter(room), field.m_strSetting);
    case autoNumber:
      return RoomNumberText(start, roomIndex, digits);
    case fixedText:
      return field.m_strSetting;
    default:
      return {};
  }
}

void RoomAttributeValues::FillRoomDataFields(CKOVDoc& doc) {
  for (CRoom* room : doc.m_rooms) room->m_strings.clear();
  int index = 0;
  for (CRoom* room : doc.m_rooms) FillRoom(doc, *room, index++);
}

void RoomAttributeValues::UpdateRoomDataFields(CKOVDoc& doc, CRoom& room) {
  const int index = doc.GetRoomIndex(&room);
  if (index < 0) return;
  FillRoom(doc, room, index);
}

std::string RoomNumberText(int start, int roomIndex, int digits) {
  // Summed wide: a start near the end of the int range must not overflow.
  const long long number = static_cast<long long>(start) + roomIndex;
  return FormatC("%0*lld", std::clamp(digits, 0, kMostNumberDigits), number);
}
