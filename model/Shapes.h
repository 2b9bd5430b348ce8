#pragma once
// Small shapes of the model and the height at a point from spot heights.

#include "model/Line.h"

// A polygon with its bounding box, for finding the room area under the cursor.
class CArea : public Persistent {
  KOV_DECLARE_SERIAL(CArea)

 public:
  // Copies the points, computes the box, closes the polygon and keeps the tag.
  void SetPoints(const CPrecisionPointArray& points, int tag);
  bool ContainsPoint(const CPrecisionPoint& point) const;

  CPrecisionPointArray m_points;
  int m_nTag = 0;
  double m_dMaxX = -99999999.0;
  double m_dMinX = 99999999.0;
  double m_dMaxY = -99999999.0;
  double m_dMinY = 99999999.0;
};

class CArc : public Persistent {
  KOV_DECLARE_SERIAL(CArc)

 public:
  void Serialize(Archive& ar) override;
  CPrecisionPointArray m_points;
};

class CCircle : public Persistent {
  KOV_DECLARE_SERIAL(CCircle)

 public:
  void Serialize(Archive& ar) override;
  CPrecisionPointArray m_points;
  double m_dRadius = 0.0;
};

class CSimpleLine : public Persistent {
  KOV_DECLARE_SERIAL(CSimpleLine)

 public:
  void Serialize(Archive& ar) override;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class CTriangle : public Persistent {
  KOV_DECLARE_SERIAL(CTriangle)

 public:
  CPrecisionPoint m_points[3];
};

// The height at (x, y) from the plane through the first three spot heights (z values).
double HeightAtPoint(const CPrecisionPointArray& spots, double x, double y);
