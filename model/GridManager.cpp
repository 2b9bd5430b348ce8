#include "model/GridManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "platform/core/Archive.h"

namespace {

// The name of the layer whose pen the tiles are drawn with.
constexpr const char* kGridLayerName = "GRID";

// Clears a flag when the scope ends, however it ends.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~FlagGuard() { m_flag = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

CGridManager::CGridManager() {
  // The smallest normal double marks a quadrant without a limit.
  std::fill(std::begin(m_limits), std::end(m_limits), std::numeric_limits<double>::min());
}

CGridManager::CGridManager(CRegion* owner) : CGridManager() {
  m_pOwner = owner;
  GetGridLayerIndex();
}

void CGridManager::CopyFrom(const CGridManager& other) {
  if (&other == this) return;
  std::copy(std::begin(other.m_limits), std::end(other.m_limits), std::begin(m_limits));
  m_bConverted = other.m_bConverted;
  m_bShow = other.m_bShow;
  m_dTileLength = other.m_dTileLength;
  m_dTileWidth = other.m_dTileWidth;
  m_dGap = other.m_dGap;
  m_dWidthDistance = other.m_dWidthDistance;
  m_dLengthDistance = other.m_dLengthDistance;
  m_dWidthCount = other.m_dWidthCount;
  m_dLengthCount = other.m_dLengthCount;
  m_dRotation = other.m_dRotation;
  m_nFullTiles = other.m_nFullTiles;
  m_nBrokenTiles = other.m_nBrokenTiles;
  m_dCachedWidth = other.m_dCachedWidth;
  m_dCachedLength = other.m_dCachedLength;
  m_dCachedGap = other.m_dCachedGap;
  m_dCachedRotation = other.m_dCachedRotation;
  m_dCachedScale = other.m_dCachedScale;
  m_bSelect = other.m_bSelect;
  m_cachedOrigin.Copy(other.m_cachedOrigin);
  m_bHighlight = other.m_bHighlight;
  m_nState = other.m_nState;
  m_tileRoomIds.insert(m_tileRoomIds.end(), other.m_tileRoomIds.begin(), other.m_tileRoomIds.end());
}

int CGridManager::GetGridLayerIndex() {
  if (m_nGridLayerId != -1) return m_nGridLayerId;
  const CKOVDoc* doc = m_pOwner != nullptr ? m_pOwner->Document() : nullptr;
  // Without a document there is nothing to look up yet; the grid asks again once it has one.
  if (doc == nullptr) return 0;
  int id = 0;
  for (const CCategory* layer : doc->m_layers) {
    if (layer->m_strName == kGridLayerName) {
      id = layer->m_nId;
      break;
    }
  }
  m_nGridLayerId = id;
  return id;
}

CRoom* CGridManager::FindTileRoom(int regionId) const {
  CKOVDoc* doc = m_pOwner != nullptr ? m_pOwner->Document() : nullptr;
  if (doc == nullptr) return nullptr;
  for (CRoom* room : doc->m_rooms) {
    const CRegion* first = room->FirstRegion();
    if (first == nullptr || first->m_nId != regionId) continue;
    // The grid's own room moves by itself; moving it again from here would move it twice.
    return room == m_pOwner->m_pOwner ? nullptr : room;
  }
  return nullptr;
}

void CGridManager::RotateTileRooms(const CPrecisionPoint& centre, double angle) {
  if (m_bMovingTileRooms) return;
  FlagGuard busy(m_bMovingTileRooms);
  // A copy: moving a room must not change the list being walked.
  const std::vector<int> ids = m_tileRoomIds;
  for (int id : ids) {
    try {
      if (CRoom* room = FindTileRoom(id)) room->Rotate(centre, angle, false);
    } catch (const std::exception&) {
      // One room that cannot be moved does not stop the others.
    }
  }
}

void CGridManager::OffsetTileRooms(const CPrecisionPoint& vector) {
  if (m_bMovingTileRooms) return;
  FlagGuard busy(m_bMovingTileRooms);
  const std::vector<int> ids = m_tileRoomIds;
  for (int id : ids) {
    try {
      if (CRoom* room = FindTileRoom(id)) room->Offset(vector, false);
    } catch (const std::exception&) {
      // One room that cannot be moved does not stop the others.
    }
  }
}

void CGridManager::Serialize(Archive& ar) {
  ar.Exchange(m_bShow);
  ar.Exchange(m_dTileLength);
  ar.Exchange(m_dTileWidth);
  ar.Exchange(m_dGap);
  ar.Exchange(m_dRotation);
  ar.Exchange(m_dLengthCount);
  ar.Exchange(m_dWidthCount);
  ar.Exchange(m_strNames[2]);
  ar.Exchange(m_strNames[3]);
  ar.Exchange(m_strNames[0]);
  ar.Exchange(m_strNames[1]);
  ar.Exchange(m_bConverted);
  ar.Exchange(m_bHighlight);
  ar.Exchange(m_nState);
  ar.Exchange(m_bSelect);
  if (ar.IsStoring()) {
    ar.WriteCount(m_tileRoomIds.size());
    for (int id : m_tileRoomIds) ar << static_cast<std::int32_t>(id);
    return;
  }
  const std::size_t count = ar.ReadCount(4);
  std::vector<int> ids(count);
  for (int& id : ids) {
    std::int32_t v = 0;
    ar >> v;
    id = v;
  }
  m_tileRoomIds = std::move(ids);
}
