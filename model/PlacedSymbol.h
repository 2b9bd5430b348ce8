#pragma once
// A library symbol placed on a wall of a region, and the camera, a placed symbol that also
// records where a photo was taken from.

#include <string>

#include "model/PrecisionPoint.h"
#include "platform/core/DrawingContext.h"

class CSymbol;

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
