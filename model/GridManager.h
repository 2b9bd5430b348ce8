#pragma once
// The tile grid a region carries: floor tiles of a width and length laid with a gap from an
// origin at a rotation, cut by the room's walls.

#include <string>
#include <vector>

#include "model/Line.h"

class CCategoryArray;
class CKOVDoc;
class CRegion;
class CRoom;
class CRoomArray;

// One tile of the last layout; tiles are never stored.
class Tile {
 public:
  Tile() = default;
  // A tile with a copy of the outline points, on the grid layer; the pen code is the colour of
  // that layer (of the first layer when the id is negative).
  Tile(const CPrecisionPointArray& outline, int gridLayerId, const CCategoryArray* layers);

  // Appends one line per pair of consecutive points; the number of lines in the list.
  static int SetOutline(CLineArray& lines, const CPrecisionPointArray& points);
  // Rotates the outline points clockwise about the centre (radians).
  void Rotate(const CPrecisionPoint& centre, double angle);
  // Fills each outline line's crossing list with its crossings with the room's wall lines,
  // sorted from the line's start.
  void ClipToRoom(const CRegion& region);
  // Keeps the parts of the outline inside the room as the drawn pieces and sets the in-room
  // and broken flags. Draws nothing.
  void CutToRoom(const CRegion& region);
  // CutToRoom, then draws the pieces (with the highlight pen when highlighted).
  void Draw(DrawingContext& dc, const PenTable& pens, const CRegion& region, double originX, double originY,
            double scale, int centreX, int centreY, int highlight);
  // Inside or on the outline.
  bool ContainsPoint(const CPrecisionPoint& point) const;
  // Marks the corners inside the room and, again, the one nearest the point, which it gives
  // back; false when no corner is inside the room.
  bool DrawCorners(DrawingContext& dc, const PenTable& pens, const BrushTable& brushes, const CRegion& region,
                   const CPrecisionPoint& point, CPrecisionPoint& nearest, double originX, double originY, double scale,
                   int centreX, int centreY) const;
  // The corner inside the room nearest the point; false when no corner is inside the room.
  bool NearestCornerInRoom(const CRegion& region, const CPrecisionPoint& point, CPrecisionPoint& nearest) const;
  // Turns the total station at the target as seen from the station point; nothing for an
  // unset target.
  static void AimInstrument(const CPrecisionPoint& target, const CPrecisionPoint& station);
  bool IsFinite() const;

  CPrecisionPointArray m_outline;
  CLineArray m_lines;   // one per side; each line's points are its crossings with the walls
  CLineArray m_pieces;  // the parts of the outline inside the room
  int m_bInRoom = 0;
  int m_bBroken = 0;
  int m_nQuadrant = 0;
  int m_nLayerId = -1;
  int m_nPenCode = 0;
};

// Draws lines with the highlight pen when highlighted, else each with its own pen code.
void DrawAll(const CLineArray& lines, DrawingContext& dc, const PenTable& pens, double originX, double originY,
             double scale, int centreX, int centreY, int highlight);

class CTileArray : public OwningArray<Tile> {};

class CGridManager : public Persistent {
  KOV_DECLARE_SERIAL(CGridManager)

 public:
  CGridManager();
  explicit CGridManager(CRegion* owner);

  void CopyFrom(const CGridManager& other);
  int GetGridLayerIndex();
  void DeleteTiles() { m_tiles.DeleteAllElements(); }

  // Lays the grid out when its settings or origin changed, draws it and tells the tile
  // settings pane. Needs an owner region.
  void UpdateTiles(CKOVDoc& doc, DrawingContext& dc, const PenTable& pens, double originX, double originY, double scale,
                   int centreX, int centreY);
  // Selection mode: lays the grid out from the last origin, marks the tile under the
  // document's last click and remembers that tile's corner nearest the click. Measures nothing.
  void DrawForSelection(CKOVDoc& doc, DrawingContext& dc, const PenTable& pens, const BrushTable& brushes,
                        double originX, double originY, double scale, int centreX, int centreY);
  // Run once on the user's click in selection mode: finds the corner of the tile under the
  // document's last click as the selection drawing does, aims the total station at it from the
  // set-up station, measures a point and, when its height differs, takes that height and aims
  // again. False when there is no corner, no set-up station or no point measured.
  bool MeasureSelectedCorner(CKOVDoc& doc);
  // Turns every tile touching the room into a room of its own; false when nothing was made.
  bool TilesToRooms();
  // Deletes the rooms made from the tiles: 1, or 0 when there were none to delete or it failed.
  int RemoveTileRooms();
  // Re-creates the tile rooms of an external reference from its rooms and layers.
  void ImportTileRooms(const CRoomArray& rooms, const CCategoryArray& layers);
  // Index of the first tile containing the point, -1 when none does.
  int FindTileContaining(const CPrecisionPoint& point) const;
  // Moves the rooms made from the tiles with the region.
  void RotateTileRooms(const CPrecisionPoint& centre, double angle);
  void OffsetTileRooms(const CPrecisionPoint& vector);

  void Serialize(Archive& ar) override;

  // More tiles than this in one layout are refused: the tiles are too small for the room.
  static constexpr int kMaxTiles = 20000;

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
  // The corner of the tile under the last click in selection mode; unset when none.
  CPrecisionPoint m_selectedCorner = CPrecisionPoint::Unset();

 private:
  enum class LayoutResult { laidOut, refused, refusedAgain };
  // The settings of a layout that was refused, so that repainting does not refuse it again.
  struct RefusedLayout {
    double width, length, gap, rotation;
    CPrecisionPoint origin;
  };

  LayoutResult LayOut(const CCategoryArray* layers);
  void ComputeBoundingRect(double rotation);
  void ComputeLimits(double rotation);
  void ApplySymbolRotation();
  CPrecisionPoint OriginCandidate() const;
  void BuildWallLines();
  void EnsureOrigin();
  bool FindSelectedCorner(const CKOVDoc& doc, CPrecisionPoint& corner);
  int DeleteTileRooms();

  // Finds the first room of the owner's document whose first region has the id; null when
  // none does, or when it is the owner's own room.
  CRoom* FindTileRoom(int regionId) const;

  // Set while the tile rooms are being moved: a tile room whose grid leads back here must
  // not move them again.
  bool m_bMovingTileRooms = false;
  // Set while tiles are laid out, converted or their rooms deleted: a repaint or a second
  // command arriving meanwhile must not change the tiles or the id list under it.
  bool m_bBusy = false;
  bool m_bHasRefused = false;
  RefusedLayout m_refused{};
};

// Makes a room of one tile of the source region's grid: its outline, the grid layer on every
// wall, the drawn pieces as grid outline lines, following the source region's vertices and
// hanging on the source region's room. Appends the room to the document; the new region's id.
int RoomFromGrid(CKOVDoc& doc, const Tile& tile, CRegion& source);
