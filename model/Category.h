#pragma once
// Layers (every wall, symbol and text lies on one) and floors (every room lies on one).

#include <string>
#include <string_view>

#include "platform/core/ObjectArray.h"
#include "platform/core/Persistent.h"

class CCategory : public Persistent {
  KOV_DECLARE_SERIAL(CCategory)

 public:
  CCategory() = default;
  CCategory(int id, const std::string& name, int colour) : m_strName(name), m_nColour(colour), m_nId(id) {}

  void Serialize(Archive& ar) override;

  int m_nMark = 0;  // transient
  std::string m_strName;
  int m_nColour = 7;
  int m_nId = 0;
};

class CCategoryArray : public OwningArray<CCategory> {
 public:
  // Appends a layer with the id highest + 1 (0 for an empty list) unless the name exists.
  void AddCategory(const std::string& name, int colour);
  // Index of the first layer with the id or name; 0 when there is none.
  int FindIndexById(int id) const;
  int FindIndexByName(const std::string& name) const;
  void SortByName();
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
};

// The bytes of a layer file (.cat): the layer list's object-list record, nothing else.
std::string LayerFileBytes(CCategoryArray& layers);
// Reads a layer file's bytes into the (empty) list; raises ArchiveException on a damaged file.
void ReadLayerFileBytes(std::string_view bytes, CCategoryArray& layers);

class CFloor : public Persistent {
  KOV_DECLARE_SERIAL(CFloor)

 public:
  CFloor() = default;
  explicit CFloor(const std::string& name) : m_strName(name), m_nFlag(1) {}

  void Serialize(Archive& ar) override;

  std::string m_strName;
  int m_nFlag = 0;
};

class CFloorArray : public OwningArray<CFloor> {
 public:
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
};
