#pragma once
// The record kept for every vertex of a region: the side that ends at the vertex as measured.

#include "model/Geometry.h"
#include "platform/core/ObjectArray.h"
#include "platform/core/Persistent.h"

class CWall : public Persistent {
  KOV_DECLARE_SERIAL(CWall)

 public:
  CWall() = default;
  CWall(double length, double bearing, int layerId = 0) : m_dLength(length), m_dBearing(bearing), m_nLayerId(layerId) {}

  void Serialize(Archive& ar) override;

  double m_dLength = kUnsetLength;   // measured or typed length; -999.0 when none
  double m_dBearing = kUnsetLength;  // bearing as captured, degrees; -999.0 when unknown
  int m_nLayerId = 0;
};

class CWallArray : public OwningArray<CWall> {
 public:
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
  // Turns every wall's measured bearing by an angle in radians (unset ones too).
  void RotateBearings(double angle);
};
