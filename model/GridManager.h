#pragma once
// The tile grid a region carries: floor tiles of a width and length laid with a gap from an
// origin at a rotation, cut by the room's walls.

#include <string>
#include <vector>

#include "model/Line.h"

class CRegion;
class CRoom;

// One tile of the last layout; tiles are never stored.
class Tile {
 public:
  CPrecisionPointArray m_outline;
  CLineArray m_lines;
  CLineArray m_pieces;
  int m_bInRoom = 0;
  int m_bBroken = 0;
  int m_nQuadrant = 0;
  int m_nLayerId = -1;
  int m_nPenCode = 0;
};

class CTileArray : public OwningArray<Tile> {};

class CGridManager : public Persistent {
  KOV_DECLARE_SERIAL(CGridManager)

 public:
  CGridManager();
  explicit CGridManager(CRegion* owner);

  void CopyFrom(const CGridManager& other);
  int GetGridLayerIndex();
  void DeleteTiles() { m_tiles.DeleteAllElements(); }
  // Moves the rooms made from the tiles with the region.
  void RotateTileRooms(const CPrecisionPoint& centre, double angle);
  void OffsetTileRooms(const CPrecisionPoint& vector);

  void Serialize(Archive& ar) override;

  int m_nState = -1;
  int m_bShow = 0;
  int m_bSelect = 0;
  int m_bConverted = 0;
  int m_bHighlight = 0;
  int m_bRotationFromSymbols = 1;
  double m_dTileWidth = 2.0;
  double m_dTileLength = 2.0;
  double m_dGap = 0.0;
  double m_dRotation = 0.0;
  double m_dWidthDistance = 0.0;
  double m_dLengthDistance = 0.0;
  double m_dWidthCount = 0.0;
  double m_dLengthCount = 0.0;
  double m_dCachedWidth = 0.0;
  double m_dCachedLength = 0.0;
  double m_dCachedGap = 0.0;
  double m_dCachedRotation = -720.0;
  double m_dCachedScale = 0.0;
  double m_limits[8];
  int m_nFullTiles = 0;
  int m_nBrokenTiles = 0;
  int m_nTouching = 0;
  int m_nBrokenInProgress = 0;
  std::string m_strNames[4];
  int m_nGridLayerId = -1;
  CRegion* m_pOwner = nullptr;
  CTileArray m_tiles;
  CPrecisionPoint m_origin;
  CPrecisionPoint m_cachedOrigin = CPrecisionPoint::Unset();
  CPrecisionPointArray m_boundingRect;
  std::vector<int> m_tileRoomIds;

 private:
  // Finds the first room of the owner's document whose first region has the id; null when
  // none does, or when it is the owner's own room.
  CRoom* FindTileRoom(int regionId) const;

  // Set while the tile rooms are being moved: a tile room whose grid leads back here must
  // not move them again.
  bool m_bMovingTileRooms = false;
};
