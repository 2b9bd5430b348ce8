#pragma once
// The straight segment of the plan and its geometry.

#include <memory>

#include "model/PrecisionPoint.h"
#include "platform/core/DrawingContext.h"

class CRoomArray;

class CLine : public Persistent {
  KOV_DECLARE_SERIAL(CLine)

 public:
  CLine() = default;
  CLine(const CPrecisionPoint& start, const CPrecisionPoint& end, int style = 1);
  // A copy takes the ends and the style (as Copy does); the lists start empty.
  CLine(const CLine& other);
  CLine& operator=(const CLine& other);
  ~CLine() override;

  CLine& Copy(const CLine& source);
  // Both ends equal (1e-5) in the same or the reverse direction.
  bool IsSameLine(const CLine& other) const;
  // Bearing start to end, degrees clockwise from north in [0, 360).
  double GetBearing() const;
  double GetReverseBearing() const;
  // Bearing start to end in radians, [0, 2pi).
  double GetBearingRadians() const;
  double GetLength() const;
  CPrecisionPoint GetMidPoint() const;
  double GetSlope() const;
  // The smaller or larger end coordinate, widened by 1e-5.
  double GetMinX() const;
  double GetMaxX() const;
  double GetMinY() const;
  double GetMaxY() const;
  void Reverse();
  // Adds (to - from) to both ends, heights included.
  void Move(const CPrecisionPoint& from, const CPrecisionPoint& to);
  // Sets the ends from the source extended by the length: mode 0 both ends, 1 the start, 2 the end.
  void ExtendFrom(const CLine& source, double length, int mode);
  // True when the segments cross; the crossing is copied to out when given.
  bool Intersect(const CLine& other, CPrecisionPoint* out = nullptr) const;
  // The same after extending copies by 10000 at both ends: mode 0 both lines, 1 this one, 2 the other.
  bool IntersectExtended(const CLine& other, int mode, CPrecisionPoint* out) const;
  bool IsPointOnLine(const CPrecisionPoint& p) const;
  double DistanceToPoint(const CPrecisionPoint& p) const;
  // Foot of the perpendicular on the segment; (0, 0, 0) when there is none.
  CPrecisionPoint PerpendicularFootOnSegment(const CPrecisionPoint& p) const;
  // Foot of the perpendicular on the line extended by 10000 beyond both ends; (0, 0, 0) when none.
  CPrecisionPoint PerpendicularFoot(const CPrecisionPoint& p) const;
  // Mode 1: counter-clockwise turn from this direction to the other's, [0, 2pi];
  // modes 2 and 3: the angle between the directions, [0, pi]; otherwise 0.
  double AngleTo(const CLine& other, int mode) const;
  // Appends the crossings with every side of every region of every room; true when at least two.
  bool IntersectRoomWalls(const CRoomArray& rooms, CPrecisionPointArray& out) const;
  // Appends the crossings with every side of the polyline; true when at least two.
  bool IntersectPolyline(const CPrecisionPointArray& polyline, CPrecisionPointArray& out) const;
  // Sorts the points by their distance from the start (exchanging coordinates, not objects).
  void SortPointsByDistance(CPrecisionPointArray& points) const;
  // The extent of this line between two limit lines, or else the nearest sides of two polylines.
  bool ClipBetweenLines(const CLine& startLimit, const CLine& endLimit, const CPrecisionPointArray& startPolyline,
                        const CPrecisionPointArray& endPolyline, CPrecisionPoint& outStart,
                        CPrecisionPoint& outEnd) const;
  void Draw(DrawingContext& dc, const PenTable& pens, double originX, double originY, double scale, int centreX,
            int centreY, int colourCode) const;

  void Serialize(Archive& ar) override;

  CPrecisionPoint m_start;
  CPrecisionPoint m_end;
  CPrecisionPointArray m_points;
  std::unique_ptr<OwningArray<Persistent>> m_pExtra;
  int m_nInt1 = 0;
  int m_bExcludeFromStatistics = 0;
  int m_nStyle = 1;  // the pen code the line is drawn with
};

class CLineArray : public OwningArray<CLine> {
 public:
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
  // Deep copies of every line of the other list are appended.
  void AppendCopies(const CLineArray& other);
};

// Window position of a plan point in the view's transform: (x*scale + (cx - ox) + 0.5,
// (cy - oy) + 0.5 - y*scale), truncated.
ScreenPoint PlanToScreen(double x, double y, double originX, double originY, double scale, int centreX, int centreY);

// The distance from p to the segment from start to end (the line's DistanceToPoint), without
// making line objects: searches measure it for every wall near the cursor.
double SegmentDistance(const CPrecisionPoint& start, const CPrecisionPoint& end, const CPrecisionPoint& p);
