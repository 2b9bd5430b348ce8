/*
 * Keeps the layer list and the floor records, and turns a layer list into layer file bytes and
 * back. One Serialize per type serves both storing and loading, so the order of its Exchange calls
 * is the stored layout. Layers are looked up by id or name, and the lookups give a list index, not
 * an id.
 */
#include "model/Category.h"

#include "platform/core/Archive.h"

void CCategory::Serialize(Archive& ar) {
  ar.Exchange(m_nId);
  ar.Exchange(m_strName);
  ar.Exchange(m_nColour);
}

void CCategoryArray::AddCategory(const std::string& name, int colour) {
  for (const CCategory* c : *this)
    if (c->m_strName == name) return;
  // Starting at -1 gives the first layer id 0. Ids 0, 4 and 2 give 5: gaps are not refilled.
  int highest = -1;
  for (const CCategory* c : *this)
    if (c->m_nId > highest) highest = c->m_nId;
  Add(std::make_unique<CCategory>(highest + 1, name, colour));
}

int CCategoryArray::FindIndexById(int id) const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i)->m_nId == id) return i;
  return 0;
}

int CCategoryArray::FindIndexByName(const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i)->m_strName == name) return i;
  return 0;
}

void CCategoryArray::SortByName() {
  // Adjacent exchanges of the layers' contents; equal names keep their order.
  const int n = GetSize();
  for (int i = 0; i < n; ++i) {
    for (int j = 1; j < n - i; ++j) {
      CCategory* a = GetAt(j - 1);
      CCategory* b = GetAt(j);
      if (a->m_strName.compare(b->m_strName) > 0) {
        // The objects stay in their slots and only their contents move, so a pointer or index kept
        // across the sort may then show another layer.
        std::swap(a->m_nMark, b->m_nMark);
        std::swap(a->m_strName, b->m_strName);
        std::swap(a->m_nColour, b->m_nColour);
        std::swap(a->m_nId, b->m_nId);
      }
    }
  }
}

std::string LayerFileBytes(CCategoryArray& layers) {
  Archive ar;
  layers.Serialize(ar, nullptr);
  return ar.TakeBuffer();
}

void ReadLayerFileBytes(std::string_view bytes, CCategoryArray& layers) {
  Archive ar(bytes);
  layers.Serialize(ar, nullptr);
  ar.Close();
}

void CFloor::Serialize(Archive& ar) {
  ar.Exchange(m_strName);
  ar.Exchange(m_nFlag);
}
