#pragma once
// A library symbol placed on a wall of a region, and the camera, a placed symbol that also
// records where a photo was taken from.

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "model/PrecisionPoint.h"
#include "platform/core/DrawingContext.h"

class CSymbol;

// The angles of a placement on a wall and their cosines and sines, worked out once for the
// layout and the drawing of one placed symbol or stair: wall, from the wall's start to its end;
// measuring, the same or turned round when measured from the wall's end; rotation, the turn of
// the symbol for the region's winding.
struct WallTurn {
  WallTurn(const CPrecisionPoint& start, const CPrecisionPoint& end, const CPrecisionPoint& reference, int winding);

  double wall, measuring, rotation;
  double cosWall, sinWall, cosMeasuring, sinMeasuring, cosRotation, sinRotation;
};

class CPlacedSymbol : public Persistent {
  KOV_DECLARE_SERIAL(CPlacedSymbol)

 public:
  CPlacedSymbol() = default;
  CPlacedSymbol(const std::string& name, int referenceVertex, int wall, double placement, double length, double width,
                double offset, double baseHeight, double topHeight);

  void Copy(const CPlacedSymbol& other);
  bool IsEqual(const CPlacedSymbol& other) const;
  // Signed distance of a point along the wall from the reference vertex; -1 without a valid wall.
  double OffsetAlongWall(const CPrecisionPoint& point, const CPrecisionPointArray& vertices) const;
  // Signed distance of a point from the wall line, positive on the right; -1 without a valid wall.
  double OffsetFromWall(const CPrecisionPoint& point, const CPrecisionPointArray& vertices) const;
  bool IsOnScreen(int centreX, int centreY);
  // Lays the symbol out on its wall of the region (vertices, winding): the world origin, then
  // the library symbol's corner caches for the view transform (pan origin, scale, window
  // centre), copied into this symbol's layout cache. A wall index of 0 or less becomes 1 and a
  // negative reference vertex 0; indices outside the vertex list leave the caches as they were.
  void Layout(CSymbol& symbol, const CPrecisionPointArray& vertices, int winding, double originX, double originY,
              double scale, int centreX, int centreY);
  // The turn of this symbol's wall of the region (vertices, winding), after the same mending
  // of the indices as the layout; none when the indices lie outside the vertex list.
  std::optional<WallTurn> TurnOn(const CPrecisionPointArray& vertices, int winding);
  // The world part of that layout on a wall whose turn is worked out (the indices checked by
  // the caller): the world origin, and the world corners turned by cornerAngle, copied into this
  // symbol's cache. The screen corners are left to the caller.
  // The symbol's scales along and across the wall: the placed size over the library symbol's
  // native size. A symbol drawn without a native size keeps its own size in that direction
  // rather than being stretched to infinity.
  double AlongScale(const CSymbol& symbol) const;
  double AcrossScale(const CSymbol& symbol) const;
  void LayoutWorld(CSymbol& symbol, const CPrecisionPoint& reference, const WallTurn& turn, double cornerAngle);
  // A deep copy of the same class.
  virtual std::unique_ptr<CPlacedSymbol> Clone() const;

  void Serialize(Archive& ar) override;

  int m_bOnScreen = 0;
  std::string m_strFloorLevel;  // "ROOM": the room's floor level; otherwise a number
  std::string m_strName;
  int m_nReferenceVertex = 0;
  int m_nWall = 0;
  double m_dPlacement = 0.0;
  double m_dLength = 0.0;
  double m_dWidth = 0.0;
  double m_dOffset = 0.0;
  double m_dBaseHeight = 0.0;
  double m_dTopHeight = 0.0;
  int m_bHighlight = 0;
  // Layout of the last drawing.
  double m_dOriginX = 0.0;
  double m_dOriginY = 0.0;
  ScreenPoint m_screenCorners[4];
  double m_worldCorners[4][2] = {};
  double m_worldReference[2] = {};
  int m_nSelectedGrip = -1;
};

class CCamera : public CPlacedSymbol {
  KOV_DECLARE_SERIAL(CCamera)

 public:
  CCamera();
  void CopyFrom(const CCamera& other);
  std::unique_ptr<CPlacedSymbol> Clone() const override;

  void Serialize(Archive& ar) override;

  double m_dViewAngle = 0.0;
  CPrecisionPoint m_position;  // where the camera was clicked; not stored
  std::string m_strPhotoPath;
};

class CPlacedSymbolArray : public OwningArray<CPlacedSymbol> {
 public:
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
  void AppendCopies(const CPlacedSymbolArray& other);
  // Hit test at a window point: 1 when a symbol was found, else 0.
  int FindSymbolAtPoint(const ScreenPoint& point, CPlacedSymbol*& result, double& best);
};

// Crossing test in integers: 1 when the point lies inside the polygon, else 0.
int PointInPolygon(int n, const int* xs, const int* ys, int x, int y);

// The outline of a placed item in window pixels: four corners, each next to the one before
// and the last next to the first.
using ScreenRing = std::array<ScreenPoint, 4>;

// True when the point lies inside the ring (PointInPolygon).
bool RingHolds(const ScreenRing& ring, const ScreenPoint& point);
// Distance from the point to the nearest of the ring's four sides.
double DistanceToRing(const ScreenRing& ring, const ScreenPoint& point);

// The window hit test of placed symbols, cameras, stairs and beams, over a list of items
// that carry a highlight flag. Only the items that take part count (takesPart(item)), each
// with its outline ringOf(item).
// Pass 1, in list order: each item loses its highlight; the list's first element is the
// provisional result; the first item whose outline holds the point is the result at
// distance 0 (best := 0, answer 1).
// Pass 2: the nearest outline side so far, from 9999999; an item whose side is nearer than
// best becomes the result and best takes that distance. Answers 1 when pass 2 chose an
// item, else 0 (the provisional result stays in the out argument).
template <class List, class Item, class TakesPart, class RingOf>
int FindOutlineAtPoint(List& items, const ScreenPoint& point, Item*& result, double& best, TakesPart takesPart,
                       RingOf ringOf) {
  for (int i = 0; i < items.GetSize(); ++i) {
    Item* item = items.GetAt(i);
    if (!takesPart(*item)) continue;
    item->m_bHighlight = 0;
    if (i == 0) result = item;
    if (RingHolds(ringOf(*item), point)) {
      best = 0.0;
      result = item;
      return 1;
    }
  }
  int found = 0;
  double nearest = 9999999.0;
  for (int i = 0; i < items.GetSize(); ++i) {
    Item* item = items.GetAt(i);
    if (!takesPart(*item)) continue;
    nearest = std::min(nearest, DistanceToRing(ringOf(*item), point));
    if (nearest < best) {
      best = nearest;
      result = item;
      found = 1;
    }
  }
  return found;
}
