#pragma once
// Attribute templates of the document (tables of fields with choices) and the filled-in
// tables each room carries, matched to the templates by name.

#include <string>

#include "platform/core/ObjectArray.h"
#include "platform/core/Persistent.h"

class CFieldChoice : public Persistent {
  KOV_DECLARE_SERIAL(CFieldChoice)

 public:
  void Serialize(Archive& ar) override;

  std::string m_strValue;
  std::string m_strDescription;
};

class CFieldChoiceArray : public OwningArray<CFieldChoice> {};

class CField : public Persistent {
  KOV_DECLARE_SERIAL(CField)

 public:
  void Serialize(Archive& ar) override;

  int m_nValueType = 0;  // 0 variable text, 1 ceiling height, 2 area, 3 perimeter, 4 auto number, 5 fixed text
  std::string m_strSetting;
  int m_bSettingsApplied = 0;
  int m_bChoiceListOnly = 0;
  std::string m_strName;
  CFieldChoiceArray m_choices;
  int m_bRequired = 0;
};

class CFieldArray : public OwningArray<CField> {};

class CDataTable : public Persistent {
  KOV_DECLARE_SERIAL(CDataTable)

 public:
  void Serialize(Archive& ar) override;

  std::string m_strName;
  CFieldArray m_fields;
};

class CDataTableArray : public OwningArray<CDataTable> {
 public:
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
};

class CRoomDataField : public Persistent {
  KOV_DECLARE_SERIAL(CRoomDataField)

 public:
  void Serialize(Archive& ar) override;

  int m_nValue = 0;  // copied with the field, not stored
  std::string m_strName;
  std::string m_strValue;
};

class CRoomDataFieldArray : public OwningArray<CRoomDataField> {};

class CRoomTable : public Persistent {
  KOV_DECLARE_SERIAL(CRoomTable)

 public:
  void CopyFrom(const CRoomTable& source);
  void Serialize(Archive& ar) override;

  std::string m_strName;
  CRoomDataFieldArray m_fields;
};

class CRoomTableArray : public OwningArray<CRoomTable> {
 public:
  // Appends a copy of every table of the source.
  void CopyFrom(const CRoomTableArray& source);
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
};

class CSymbolLookUp : public Persistent {
  KOV_DECLARE_SERIAL(CSymbolLookUp)

 public:
  void Serialize(Archive& ar) override;

  std::string m_strSecond;
  std::string m_strFirst;
};

class CSymbolLookUpArray : public OwningArray<CSymbolLookUp> {
 public:
  void AddLookUp(const std::string& first, const std::string& second);
};
