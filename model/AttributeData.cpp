/*
 * Streams attribute templates, room tables and symbol look-ups, and makes deep copies of the room
 * tables. The order of the calls in each Serialize is the order in the stream, and it differs in
 * places from the order of declaration. Moving one of those calls therefore changes the layout,
 * and data stored earlier would be misread.
 */
#include "model/AttributeData.h"

#include "platform/core/Archive.h"

void CFieldChoice::Serialize(Archive& ar) {
  ar.Exchange(m_strValue);
  ar.Exchange(m_strDescription);
}

void CField::Serialize(Archive& ar) {
  m_choices.SerializeElements(ar, this);
  ar.Exchange(m_strName);
  ar.Exchange(m_bRequired);
  ar.Exchange(m_bChoiceListOnly);
  ar.Exchange(m_bSettingsApplied);
  ar.Exchange(m_strSetting);
  ar.Exchange(m_nValueType);
}

void CDataTable::Serialize(Archive& ar) {
  m_fields.SerializeElements(ar, this);
  ar.Exchange(m_strName);
}

void CRoomDataField::Serialize(Archive& ar) {
  ar.Exchange(m_strName);
  ar.Exchange(m_strValue);
}

void CRoomTable::CopyFrom(const CRoomTable& source) {
  // Without this test, clearing m_fields below would empty the source before it is read.
  if (&source == this) return;
  m_strName = source.m_strName;
  m_fields.DeleteAllElements();
  for (const CRoomDataField* f : source.m_fields) {
    auto copy = std::make_unique<CRoomDataField>();
    copy->m_nValue = f->m_nValue;
    copy->m_strName = f->m_strName;
    copy->m_strValue = f->m_strValue;
    m_fields.Add(std::move(copy));
  }
}

void CRoomTable::Serialize(Archive& ar) {
  m_fields.SerializeElements(ar, this);
  ar.Exchange(m_strName);
}

void CRoomTableArray::CopyFrom(const CRoomTableArray& source) {
  // Copying onto itself would append to the very list being walked.
  if (&source == this) return;
  for (const CRoomTable* t : source) {
    auto copy = std::make_unique<CRoomTable>();
    copy->CopyFrom(*t);
    Add(std::move(copy));
  }
}

void CSymbolLookUp::Serialize(Archive& ar) {
  ar.Exchange(m_strSecond);
  ar.Exchange(m_strFirst);
}

// No equal pair is looked for, so adding the same one twice gives two entries.
void CSymbolLookUpArray::AddLookUp(const std::string& first, const std::string& second) {
  auto pair = std::make_unique<CSymbolLookUp>();
  pair->m_strFirst = first;
  pair->m_strSecond = second;
  Add(std::move(pair));
}
