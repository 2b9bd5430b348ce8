#pragma once
// A set of the document's rooms selected, moved or rotated together. The set refers to the
// rooms without owning them; it owns a second list of temporary rooms made for it.

#include "model/Room.h"

struct CRegionPair {
  CRegion* first = nullptr;
  CRegion* second = nullptr;
};

class CRegionPairArray : public OwningArray<CRegionPair> {};

class CRoomSet : public ReferenceArray<CRoom> {
 public:
  CRoomSet() = default;
  ~CRoomSet();

  void SelectAll();
  void DeselectAll();
  bool ContainsRegion(const CRegion* region) const;
  // Makes the region with the side nearest to the point the view's current region.
  bool SelectNearestWall(const CPrecisionPoint& point);
  void Rotate(const CPrecisionPoint& centre, double angle);
  void Offset(const CPrecisionPoint& vector);
  // Deletes the owned rooms and lets the set's rooms find their beam rooms again.
  void DeleteRooms();

  OwningArray<CRoom> m_ownedRooms;
  CRegionPairArray m_regionPairs;
};

class CRoomSetArray : public OwningArray<CRoomSet> {
 public:
  ~CRoomSetArray() override;
};
