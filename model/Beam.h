#pragma once
// Ceiling beams: a beam starts on a wall of its owner region and ends (CBeamEnd) on a wall of
// the same or another region. Beams and ends find each other by (region id, number) pairs.

#include <functional>
#include <memory>
#include <string>

#include "model/Line.h"
#include "platform/core/DrawingContext.h"

class CBeamEnd;
class CKOVDoc;
class CRegion;
class CRoom;
class CRoomArray;

// The rooms a search for beam ends or beam rooms may look in; an empty filter admits every
// room. Rooms read from another drawing use it to keep to their own kind.
using RoomFilter = std::function<bool(const CRoom&)>;

class CBeam : public Persistent {
  KOV_DECLARE_SERIAL(CBeam)

 public:
  CBeam() = default;
  explicit CBeam(CRegion* owner) : m_pOwner(owner) {}
  ~CBeam() override;

  // Copies every field but the end (none) and the screen cache; measured points are copied.
  void CopyFrom(const CBeam& other);
  bool IsEqual(const CBeam& other) const;
  void SetBeamEnd(CBeamEnd* end);
  // Hands the end to the end list of `region` when another region's list holds it, numbered
  // anew there, so that the end's region is always the one that holds it.
  void MoveEndToRegion(CRegion* region);
  bool HasCurrentRoomBeams(const CRoomArray& rooms) const;

  // The beam's outline: four corners and the point lists of its two drawn edges.
  void ComputeOutline(CPrecisionPoint& c1, CPrecisionPoint& c2, CPrecisionPoint& c3, CPrecisionPoint& c4,
                      CPrecisionPointArray& p1, CPrecisionPointArray& p2);
  void GetOutlineLines(CLine& beamLine, CLine& startWall, CLine& endWall) const;
  static int EndLinesCross(const CLine& beamLine, const CLine& startWall, const CLine& endWall);
  void ComputeFromWalls(const CRoomArray& rooms);
  void Draw(DrawingContext& dc, const CKOVDoc& doc, const PenTable& pens, const BrushTable& brushes, double originX,
            double originY, double scale, int centreX, int centreY);
  // Every point the beam's drawing runs between or marks, with the radius of the mark drawn
  // about it (0 for the ends of its edges); nothing for a beam that is not drawn. Leaves the
  // beam as it is.
  void ForEachDrawnPoint(const std::function<void(const CPrecisionPoint& point, double radius)>& visit) const;

  void SetLinkedRoomCorners(const CPrecisionPoint* c1, const CPrecisionPoint* c2, const CPrecisionPoint* c3,
                            const CPrecisionPoint* c4);
  void RebuildOutline();
  void RemoveLinkedBeamRoom(int mode);
  void SetLinkedRoomMark(int value);
  void RelinkRoomByLabel(const CRoomArray& rooms, const RoomFilter& among = {});
  void RotatePoints(const CPrecisionPoint& centre, double angle);
  void OffsetPoints(const CPrecisionPoint& vector);
  void RotateLinkedRoom(const CPrecisionPoint& centre, double angle);
  void OffsetLinkedRoom(const CPrecisionPoint& vector);

  // The wall line of a wall reference of a region: from the reference vertex to the wall's other end.
  static CLine WallLine(const CRegion& region, int referenceVertex, int wall);
  // The bearing (radians) from the reference vertex towards the wall's other end.
  static double MeasuringBearing(const CRegion& region, int referenceVertex, int wall);

  void Serialize(Archive& ar) override;

  int m_nRegionId = -1;
  int m_nNumber = -1;
  int m_nEndRegionId = -1;
  int m_nEndNumber = -1;
  std::string m_strLabel;
  int m_nLayerId = 0;
  int m_nStartVertex = 0;
  int m_nStartWall = 0;
  double m_dStartDistance = 0.0;
  int m_nLinkStartVertex = -1;
  int m_nLinkStartWall = -1;
  double m_dLinkStartDistance = 0.0;
  int m_nLinkEndVertex = -1;
  int m_nLinkEndWall = -1;
  double m_dLinkEndDistance = 0.0;
  int m_nStartLinked = 0;
  int m_nEndLinked = 0;
  int m_nLinked = 0;
  CRoom* m_pLinkedRoom = nullptr;  // not owned
  CRegion* m_pOwner = nullptr;     // the region that holds the beam
  CBeamEnd* m_pEnd = nullptr;      // held by the end region's list
  int m_nAutoTrim = 0;
  int m_nState = 0;
  std::unique_ptr<CPrecisionPoint> m_pLeft;
  std::unique_ptr<CPrecisionPoint> m_pRight;
  std::unique_ptr<CPrecisionPoint> m_pWidthPoint;
  int m_bHighlight = 0;
  double m_dWidth = 0.0;
  double m_dUnderside = 0.0;
  ScreenPoint m_screenCorners[4];  // c1, c4, c2, c3 of the last drawing
  // The beam's angle value (radians, not stored): how far the long edges of the last outline
  // turn off the beam line. Not 0 only when the beam's ends lie on opposite long edges of a
  // beam with width; the edge through the start is then the outline's second point list.
  double m_dAngle = 0.0;
};

class CBeamEnd : public Persistent {
  KOV_DECLARE_SERIAL(CBeamEnd)

 public:
  CBeamEnd() = default;
  ~CBeamEnd() override;

  bool IsEqual(const CBeamEnd& other) const;
  void CopyFrom(const CBeamEnd& other);
  void SetBeam(CBeam* beam);
  bool MatchesBeam(const CBeam& beam) const;
  void RelinkRoomByLabel(const CRoomArray& rooms);

  void Serialize(Archive& ar) override;

  int m_nRegionId = -1;
  int m_nNumber = -1;
  int m_nBeamRegionId = -1;
  int m_nBeamNumber = -1;
  CRegion* m_pRegion = nullptr;  // the region whose list holds the end
  CBeam* m_pBeam = nullptr;
  int m_nEndVertex = 0;
  int m_nEndWall = 0;
  double m_dEndDistance = 0.0;
};

// A region's beams. The region releases them through RemoveBeam (which deletes the beam's
// end from its region too) or hands them over to another region.
class CBeamArray : public OwningArray<CBeam> {
 public:
  // Numbers the beam when its number is -1, then appends it.
  CBeam* AddBeam(std::unique_ptr<CBeam> beam);
  int NextNumber() const;
  int HasDuplicate(const CBeam& beam) const;
  // Removes the beam from the list and deletes it with its end.
  void RemoveBeam(CBeam* beam);
  void ResolveOwners(CRegion& region, const CRoomArray& rooms, const RoomFilter& among = {});
  void Draw(DrawingContext& dc, const CKOVDoc& doc, const PenTable& pens, const BrushTable& brushes, double originX,
            double originY, double scale, int centreX, int centreY);
  int FindBeamAtPoint(const ScreenPoint& point, CBeam*& result, double& best);
  void RelinkOwner(const CRoomArray& rooms, const RoomFilter& among = {});
  void TransformPoints(const CPrecisionPoint& centre, double angle);
  void TranslatePoints(const CPrecisionPoint& vector);
  void RotateLinkedRooms(const CPrecisionPoint& centre, double angle);
  void OffsetLinkedRooms(const CPrecisionPoint& vector);
  void Serialize(Archive& ar, const Persistent* owner);
};

class CBeamEndArray : public OwningArray<CBeamEnd> {
 public:
  CBeamEnd* AddBeamEnd(std::unique_ptr<CBeamEnd> end);
  int NextNumber() const;
  // Mode 1: removes and deletes the end's beam from its owner region (which deletes the end
  // too); otherwise removes and deletes the end.
  void RemoveForBeam(CBeamEnd* end, int mode);
  static bool HasCurrentRoomEnds(const CBeamEnd& end, const CRoomArray& rooms);
  void ResolveOwners(CRegion& region, const CRoomArray& rooms);
  void RelinkOwner(const CRoomArray& rooms);
  void TransformPoints(const CPrecisionPoint& centre, double angle);
  void TranslatePoints(const CPrecisionPoint& vector);
  void Serialize(Archive& ar, const Persistent* owner);
};
