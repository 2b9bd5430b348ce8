#include "model/Beam.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/ViewHost.h"
#include "platform/core/Archive.h"
#include "platform/core/Text.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kSameValue = 1e-4;  // tolerance of the beam and end comparisons
constexpr double kMinStartDistance = 1e-5;
constexpr double kFarDistance = 99999999.0;
constexpr double kMinDrawnWidth = 0.001;
constexpr double kMeasuredMarkRadius = 0.05;

// --- Links between a beam and its end ---------------------------------------------------
//
// A beam and its end refer to each other one to one: whenever one side of a pair is set, the
// other side follows, and a partner left behind by a new link forgets its old partner. So the
// removal operations, which delete an end through its beam, never leave a beam or an end
// pointing at something deleted.

void Unlink(CBeam* beam, CBeamEnd* end) {
  if (beam != nullptr && beam->m_pEnd == end) beam->m_pEnd = nullptr;
  if (end != nullptr && end->m_pBeam == beam) end->m_pBeam = nullptr;
}

void Link(CBeam* beam, CBeamEnd* end) {
  if (beam != nullptr && beam->m_pEnd != nullptr && beam->m_pEnd != end) Unlink(beam, beam->m_pEnd);
  if (end != nullptr && end->m_pBeam != nullptr && end->m_pBeam != beam) Unlink(end->m_pBeam, end);
  if (beam != nullptr) beam->m_pEnd = end;
  if (end != nullptr) end->m_pBeam = beam;
}

// Deletes a beam taken out of its list, and with it its end: the end leaves the end list of
// its region when it is there. An end held by no list of its region is only unlinked, and an
// end that has gone over to another beam stays with that beam.
void DestroyBeam(std::unique_ptr<CBeam> beam) {
  CBeamEnd* end = beam->m_pEnd;
  beam->m_pEnd = nullptr;
  if (end != nullptr && (end->m_pBeam == beam.get() || end->m_pBeam == nullptr)) {
    end->m_pBeam = nullptr;
    if (end->m_pRegion != nullptr) end->m_pRegion->m_beamEnds.Delete(end);
  }
  beam.reset();
}

// --- Wall references ----------------------------------------------------------------------

bool WallReferenceValid(const CRegion* region, int referenceVertex, int wall) {
  if (region == nullptr) return false;
  const int n = region->m_vertices.GetSize();
  return wall >= 1 && wall < n && referenceVertex >= 0 && referenceVertex < n;
}

// Whether the beam can be laid out at all: it has an owner region and an end in a region,
// and both wall references name vertices those regions have. A beam read from a damaged
// file, or left behind by an edit of its region, fails this and is neither drawn nor picked.
bool CanLayOut(const CBeam& beam) {
  return beam.m_pOwner != nullptr && beam.m_pEnd != nullptr &&
         WallReferenceValid(beam.m_pOwner, beam.m_nStartVertex, beam.m_nStartWall) &&
         WallReferenceValid(beam.m_pEnd->m_pRegion, beam.m_pEnd->m_nEndVertex, beam.m_pEnd->m_nEndWall);
}

const CRoomArray* DocumentRooms(const CRegion* region) {
  if (region == nullptr) return nullptr;
  CKOVDoc* doc = region->Document();
  return doc != nullptr ? &doc->m_rooms : nullptr;
}

const CRoomArray* DocumentRooms(const CBeam& beam) {
  if (const CRoomArray* rooms = DocumentRooms(beam.m_pOwner)) return rooms;
  if (ViewHost* host = GetViewHost())
    if (CKOVDoc* doc = host->GetDocument()) return &doc->m_rooms;
  return nullptr;
}

bool IsLinkedToRoom(const CBeam& beam) {
  return beam.m_nLinked == 1 && beam.m_pLinkedRoom != nullptr;
}

CRegion* LinkedRoomRegion(const CBeam& beam) {
  return beam.m_pLinkedRoom != nullptr ? beam.m_pLinkedRoom->FirstRegion() : nullptr;
}

// Angle between the bearings of two lines, in degrees [0, 180].
double BearingGap(const CLine& a, const CLine& b) {
  double gap = std::fabs(a.GetBearing() - b.GetBearing());
  if (gap > 180.0) gap = 360.0 - gap;
  return gap;
}

void SwapCoordinates(CPrecisionPoint& a, CPrecisionPoint& b) {
  const CPrecisionPoint t(a);
  a.Copy(b);
  b.Copy(t);
}

// --- The outline --------------------------------------------------------------------------

// Lays the beam out into its four corners and the point lists of its two edges. Without a
// usable layout every corner is the unset point and both lists stay empty.
// What the layout leaves on the beam (its angle, and its trim turned off when an edge cannot be
// clipped) goes to `angle` and `autoTrim`, which start as the beam's.
void LayOutInto(const CBeam& beam, const CRoomArray* rooms, double& angle, int& autoTrim, CPrecisionPoint& c1,
                CPrecisionPoint& c2, CPrecisionPoint& c3, CPrecisionPoint& c4, CPrecisionPointArray& p1,
                CPrecisionPointArray& p2) {
  const CPrecisionPoint unset = CPrecisionPoint::Unset();
  p1.DeleteAllElements();
  p2.DeleteAllElements();
  c1.Copy(unset);
  c2.Copy(unset);
  c3.Copy(unset);
  c4.Copy(unset);
  angle = 0.0;
  if (!CanLayOut(beam)) return;

  const CRegion& owner = *beam.m_pOwner;
  const CBeamEnd& end = *beam.m_pEnd;
  const CRegion& endRegion = *end.m_pRegion;
  const CLine startWall = CBeam::WallLine(owner, beam.m_nStartVertex, beam.m_nStartWall);
  const CLine endWall = CBeam::WallLine(endRegion, end.m_nEndVertex, end.m_nEndWall);

  // A start right on the reference vertex would make the start ray meet the neighbouring wall.
  double startDistance = beam.m_dStartDistance;
  if (std::fabs(startDistance) < kMinStartDistance) startDistance = kMinStartDistance;
  CPrecisionPoint s =
      owner.m_vertices.GetAt(beam.m_nStartVertex)
          ->PointAtBearing(CBeam::MeasuringBearing(owner, beam.m_nStartVertex, beam.m_nStartWall), startDistance);
  CPrecisionPoint t =
      endRegion.m_vertices.GetAt(end.m_nEndVertex)->PointAtBearing(endWall.GetBearingRadians(), end.m_dEndDistance);
  if (beam.m_pLeft) {
    s.x = beam.m_pLeft->x;
    s.y = beam.m_pLeft->y;
  }
  if (beam.m_pRight) {
    t.x = beam.m_pRight->x;
    t.y = beam.m_pRight->y;
  }

  const CLine beamLine(s, t);
  const double beta = beamLine.GetBearing() * kDegToRad;
  const double alpha = startWall.AngleTo(beamLine, 1);
  const double width = beam.m_dWidth;
  const bool crossing = CBeam::EndLinesCross(beamLine, startWall, endWall) == 1;

  CLine first, second;
  if (crossing) {
    // S and T lie on opposite long edges: the edges run at the angle whose sine is the width
    // over the beam line's length. A beam line shorter than the width cannot hold a strip that
    // wide; the angle is then limited to a right angle instead of becoming undefined.
    const double length = beamLine.GetLength();
    double ratio = length > 0.0 ? width / length : (width > 0.0 ? 1.0 : 0.0);
    ratio = std::clamp(ratio, -1.0, 1.0);
    const double turn = std::asin(ratio);
    angle = turn;
    const double edgeBearing = alpha > kPi ? beta + turn : beta - turn;
    c1.Copy(s);
    c4.Copy(s.PointAtBearing(edgeBearing, length));
    c3.Copy(t);
    c2.Copy(t.PointAtBearing(alpha < kPi ? edgeBearing - kPi : edgeBearing + kPi, length));
    first = CLine(t, c2);
    second = CLine(s, c4);
  } else {
    // S and T on the same long edge; the other edge lies on the side the start wall leads to.
    const double side = alpha > kPi ? -kPi / 2 : kPi / 2;
    c1.Copy(s);
    c4.Copy(t);
    c2.Copy(s.PointAtBearing(beta + side, width));
    c3.Copy(t.PointAtBearing(beta + side, width));
    first = CLine(s, t);
    second = CLine(c2, c3);
  }
  if (BearingGap(first, second) > 90.0) first.Reverse();

  // Each edge is limited to its extent between the two walls.
  auto clip = [&](CLine& edge, CPrecisionPoint& from, CPrecisionPoint& to) {
    CPrecisionPoint a, b;
    if (edge.ClipBetweenLines(startWall, endWall, owner.m_vertices, endRegion.m_vertices, a, b)) {
      edge.m_start.Copy(a);
      edge.m_end.Copy(b);
      from.Copy(a);
      to.Copy(b);
    } else {
      from.Copy(unset);
      to.Copy(unset);
      edge.m_start.Copy(unset);
      autoTrim = 0;
    }
  };
  if (crossing) {
    clip(second, c1, c4);
    clip(first, c3, c2);
  } else {
    clip(first, c1, c4);
    clip(second, c2, c3);
  }

  // Point lists, read in pairs: each pair is one drawn segment.
  bool trimmed = false;
  if (autoTrim != 0) {
    auto trim = [&](const CLine& edge, CPrecisionPointArray& points) {
      if (edge.m_start.IsUnset()) return true;
      if (rooms == nullptr) return false;
      edge.IntersectRoomWalls(*rooms, points);
      edge.SortPointsByDistance(points);
      points.RemoveDuplicates();
      return points.GetSize() >= 2;
    };
    trimmed = trim(first, p1) && trim(second, p2);
    if (!trimmed) {
      p1.DeleteAllElements();
      p2.DeleteAllElements();
    }
  }
  if (!trimmed) {
    p2.Add(second.m_start);
    p2.Add(second.m_end);
    p1.Add(first.m_start);
    p1.Add(first.m_end);
  }

  // Corner order: c1 to c4 run round the beam whichever way its walls are referenced.
  const int sv = beam.m_nStartVertex;
  const int sw = beam.m_nStartWall;
  const int ev = end.m_nEndVertex;
  const int ew = end.m_nEndWall;
  const bool j = beam.m_nStartLinked == 1 ? sw == sv : sv < sw;
  const bool k = beam.m_nStartLinked == 1 ? sv < sw : sv == sw;
  const bool m1 = beam.m_nEndLinked == 1 ? ev < ew : ev == ew;
  const bool m2 = beam.m_nEndLinked == 1 ? ev == ew : ev < ew;
  if (!j && k && m1) SwapCoordinates(c2, c3);
  if (j && m2) {
    SwapCoordinates(c2, c3);
    SwapCoordinates(c1, c2);
    SwapCoordinates(c3, c4);
  }
  if (j && m1) {
    SwapCoordinates(c1, c2);
    SwapCoordinates(c3, c4);
  }
}

void LayOut(CBeam& beam, const CRoomArray* rooms, CPrecisionPoint& c1, CPrecisionPoint& c2, CPrecisionPoint& c3,
            CPrecisionPoint& c4, CPrecisionPointArray& p1, CPrecisionPointArray& p2) {
  double angle = beam.m_dAngle;
  int autoTrim = beam.m_nAutoTrim;
  LayOutInto(beam, rooms, angle, autoTrim, c1, c2, c3, c4, p1, p2);
  beam.m_dAngle = angle;
  beam.m_nAutoTrim = autoTrim;
}

// --- Drawing ------------------------------------------------------------------------------

struct WindowTransform {
  double originX, originY, scale;
  int centreX, centreY;
  ScreenPoint operator()(double x, double y) const {
    return {ToPixel(x * scale + (centreX - originX)), ToPixel((centreY - originY) - y * scale)};
  }
  ScreenPoint operator()(const CPrecisionPoint& p) const { return (*this)(p.x, p.y); }
};

// Draws the list as segments, each pair of points one segment; a pair with an unset point
// (an edge that could not be clipped) is left out.
void DrawSegments(DrawingContext& dc, const CPrecisionPointArray& points, const WindowTransform& window) {
  for (int i = 0; i + 1 < points.GetSize(); i += 2) {
    const CPrecisionPoint& a = *points.GetAt(i);
    const CPrecisionPoint& b = *points.GetAt(i + 1);
    if (a.IsUnset() || b.IsUnset() || !a.IsFinite() || !b.IsFinite()) continue;
    const ScreenPoint wa = window(a);
    const ScreenPoint wb = window(b);
    dc.MoveTo(wa.x, wa.y);
    dc.LineTo(wb.x, wb.y);
  }
}

Pen PenAt(const PenTable& pens, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < pens.size() ? pens[static_cast<std::size_t>(index)] : Pen{};
}

Brush BrushAt(const BrushTable& brushes, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < brushes.size() ? brushes[static_cast<std::size_t>(index)]
                                                                        : Brush{};
}

CPrecisionPoint ToPoint(const ScreenPoint& p) {
  return CPrecisionPoint(p.x, p.y);
}

// Rooms whose linked rooms are being moved right now: a chain of beam links that leads back
// to one of them ends there instead of moving it again and again.
std::vector<const CRoom*>& RoomsBeingMoved() {
  static std::vector<const CRoom*> rooms;
  return rooms;
}

struct MovingRoom {
  explicit MovingRoom(const CRoom* room) { RoomsBeingMoved().push_back(room); }
  ~MovingRoom() { RoomsBeingMoved().pop_back(); }
  static bool IsMoving(const CRoom* room) {
    const auto& rooms = RoomsBeingMoved();
    return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
  }
};

template <class Move>
void MoveLinkedRoom(CRoom* room, Move move) {
  if (room == nullptr || MovingRoom::IsMoving(room)) return;
  MovingRoom guard(room);
  move(*room);
}

// The outline of the beam's last drawing as a ring. The cache holds c1, c4, c2, c3: the edge
// c1 to c4 and the other edge from c2 to c3, which runs the other way round when the two
// edges differ in bearing by 90 degrees or more.
ScreenRing BeamRing(const CBeam& beam) {
  const ScreenPoint* c = beam.m_screenCorners;
  const CLine c1c4(ToPoint(c[0]), ToPoint(c[1]));
  const CLine c3c2(ToPoint(c[3]), ToPoint(c[2]));
  const bool crossed = BearingGap(c1c4, c3c2) >= 90.0;
  return {c[0], c[1], crossed ? c[3] : c[2], crossed ? c[2] : c[3]};
}

}  // namespace

// --- CBeam --------------------------------------------------------------------------------

// Trivial on purpose: the end, the owner region and the linked room are references that may
// already be gone when a beam is destroyed (a failed load frees its objects in any order).
// Deleting a beam's end is the work of the removal operations.
CBeam::~CBeam() = default;

void CBeam::CopyFrom(const CBeam& other) {
  if (&other == this) return;
  m_nRegionId = other.m_nRegionId;
  m_nNumber = other.m_nNumber;
  m_nEndRegionId = other.m_nEndRegionId;
  m_nEndNumber = other.m_nEndNumber;
  m_strLabel = other.m_strLabel;
  m_nLayerId = other.m_nLayerId;
  m_nStartVertex = other.m_nStartVertex;
  m_nStartWall = other.m_nStartWall;
  m_dStartDistance = other.m_dStartDistance;
  m_nLinkStartVertex = other.m_nLinkStartVertex;
  m_nLinkStartWall = other.m_nLinkStartWall;
  m_dLinkStartDistance = other.m_dLinkStartDistance;
  m_nLinkEndVertex = other.m_nLinkEndVertex;
  m_nLinkEndWall = other.m_nLinkEndWall;
  m_dLinkEndDistance = other.m_dLinkEndDistance;
  m_nStartLinked = other.m_nStartLinked;
  m_nEndLinked = other.m_nEndLinked;
  m_nLinked = other.m_nLinked;
  m_pLinkedRoom = other.m_pLinkedRoom;
  m_pOwner = other.m_pOwner;
  if (m_pEnd != nullptr) Unlink(this, m_pEnd);
  m_pEnd = nullptr;
  m_nAutoTrim = other.m_nAutoTrim;
  m_nState = other.m_nState;
  m_pLeft = other.m_pLeft ? std::make_unique<CPrecisionPoint>(*other.m_pLeft) : nullptr;
  m_pRight = other.m_pRight ? std::make_unique<CPrecisionPoint>(*other.m_pRight) : nullptr;
  m_pWidthPoint = other.m_pWidthPoint ? std::make_unique<CPrecisionPoint>(*other.m_pWidthPoint) : nullptr;
  m_bHighlight = other.m_bHighlight;
  m_dWidth = other.m_dWidth;
  m_dUnderside = other.m_dUnderside;
  m_dAngle = other.m_dAngle;
}

bool CBeam::IsEqual(const CBeam& other) const {
  return std::fabs(m_dUnderside - other.m_dUnderside) <= kSameValue &&
         std::fabs(m_dStartDistance - other.m_dStartDistance) <= kSameValue &&
         std::fabs(m_dWidth - other.m_dWidth) <= kSameValue && m_nStartWall == other.m_nStartWall &&
         m_nStartVertex == other.m_nStartVertex && m_pOwner == other.m_pOwner;
}

void CBeam::SetBeamEnd(CBeamEnd* end) {
  Link(this, end);
  if (end == nullptr) return;
  m_nEndRegionId = end->m_nRegionId;
  m_nEndNumber = end->m_nNumber;
}

void CBeam::MoveEndToRegion(CRegion* region) {
  CBeamEnd* end = m_pEnd;
  if (end == nullptr || region == nullptr || end->m_pRegion == region) return;
  std::unique_ptr<CBeamEnd> moved = end->m_pRegion != nullptr ? end->m_pRegion->m_beamEnds.Detach(end) : nullptr;
  if (!moved) {
    // Held by no region's list (an end being made): only its region changes.
    end->m_pRegion = region;
    return;
  }
  moved->m_nNumber = -1;
  moved->m_pRegion = region;
  end = region->m_beamEnds.AddBeamEnd(std::move(moved));
  SetBeamEnd(end);
  end->SetBeam(this);
}

bool CBeam::HasCurrentRoomBeams(const CRoomArray& rooms) const {
  for (const CRoom* room : rooms)
    for (const CRegion* region : room->m_regions)
      for (const CBeamEnd* end : region->m_beamEnds)
        if (end->m_nRegionId == m_nEndRegionId && end->m_nNumber == m_nEndNumber) return true;
  return false;
}

CLine CBeam::WallLine(const CRegion& region, int referenceVertex, int wall) {
  const CPrecisionPoint& from = *region.m_vertices.GetAt(wall - 1);
  const CPrecisionPoint& to = *region.m_vertices.GetAt(wall);
  const CPrecisionPoint& reference = *region.m_vertices.GetAt(referenceVertex);
  return CLine(reference, reference.IsEqual(from) ? to : from);
}

double CBeam::MeasuringBearing(const CRegion& region, int referenceVertex, int wall) {
  const CPrecisionPoint& from = *region.m_vertices.GetAt(wall - 1);
  const CPrecisionPoint& to = *region.m_vertices.GetAt(wall);
  const CPrecisionPoint& reference = *region.m_vertices.GetAt(referenceVertex);
  const double a = SafeAtan2(to.y - from.y, to.x - from.x);
  double bearing = reference.IsEqual(from) ? kPi / 2 - a : kPi / 2 - (a + kPi);
  if (bearing < 0.0) bearing += 2 * kPi;
  return bearing;
}

int CBeam::EndLinesCross(const CLine& beamLine, const CLine& startWall, const CLine& endWall) {
  const CPrecisionPoint a = beamLine.m_start.PointAtBearing(startWall.GetBearingRadians(), 1.0);
  const CPrecisionPoint b = beamLine.m_end.PointAtBearing(endWall.GetBearingRadians(), 1.0);
  return CLine(a, b).Intersect(beamLine) ? 1 : 0;
}

void CBeam::GetOutlineLines(CLine& beamLine, CLine& startWall, CLine& endWall) const {
  if (!CanLayOut(*this)) {
    beamLine = CLine();
    startWall = CLine();
    endWall = CLine();
    return;
  }
  const CRegion& endRegion = *m_pEnd->m_pRegion;
  startWall = WallLine(*m_pOwner, m_nStartVertex, m_nStartWall);
  endWall = WallLine(endRegion, m_pEnd->m_nEndVertex, m_pEnd->m_nEndWall);

  const CPrecisionPoint start =
      m_pOwner->m_vertices.GetAt(m_nStartVertex)
          ->PointAtBearing(MeasuringBearing(*m_pOwner, m_nStartVertex, m_nStartWall), m_dStartDistance);
  const CPrecisionPoint end = endRegion.m_vertices.GetAt(m_pEnd->m_nEndVertex)
                                  ->PointAtBearing(endWall.GetBearingRadians(), m_pEnd->m_dEndDistance);
  beamLine = CLine(m_pLeft ? *m_pLeft : start, m_pRight ? *m_pRight : end);

  // Measured points need not lie on the walls: the beam line then runs from wall to wall.
  if ((m_pLeft || m_pRight) && EndLinesCross(beamLine, startWall, endWall) == 0) {
    const CLine measured(beamLine);
    CPrecisionPoint crossing;
    if (measured.IntersectExtended(startWall, 0, &crossing)) beamLine.m_start.Copy(crossing);
    if (measured.IntersectExtended(endWall, 0, &crossing)) beamLine.m_end.Copy(crossing);
  }
}

void CBeam::ComputeOutline(CPrecisionPoint& c1, CPrecisionPoint& c2, CPrecisionPoint& c3, CPrecisionPoint& c4,
                           CPrecisionPointArray& p1, CPrecisionPointArray& p2) {
  LayOut(*this, DocumentRooms(*this), c1, c2, c3, c4, p1, p2);
}

void CBeam::ComputeFromWalls(const CRoomArray& rooms) {
  if (m_pEnd == nullptr || !WallReferenceValid(m_pOwner, m_nStartVertex, m_nStartWall)) return;
  const CRegion& owner = *m_pOwner;
  const CPrecisionPoint& reference = *owner.m_vertices.GetAt(m_nStartVertex);
  const double bearing = MeasuringBearing(owner, m_nStartVertex, m_nStartWall);
  const CPrecisionPoint start = reference.PointAtBearing(bearing, m_dStartDistance);

  // A ray across the room, square to the start wall, starting just off the wall.
  const bool fromWallStart = reference.IsEqual(*owner.m_vertices.GetAt(m_nStartWall - 1));
  const double across = fromWallStart ? bearing + kPi / 2 : bearing - kPi / 2;
  CLine ray(start, start.PointAtBearing(across, kFarDistance));
  ray.ExtendFrom(CLine(ray), -0.001, 1);

  const CRegion* skipped = IsLinkedToRoom(*this) ? LinkedRoomRegion(*this) : nullptr;
  CRegion* bestRegion = nullptr;
  int bestWall = -1;
  CPrecisionPoint bestPoint;
  double best = kFarDistance;
  for (CRoom* room : rooms) {
    CRegion* region = room->FirstRegion();
    if (region == nullptr) continue;
    if (skipped != nullptr && region->m_nId == skipped->m_nId) continue;
    for (int i = 1; i < region->m_vertices.GetSize(); ++i) {
      const CLine wall(*region->m_vertices.GetAt(i - 1), *region->m_vertices.GetAt(i));
      CPrecisionPoint crossing;
      if (!ray.Intersect(wall, &crossing)) continue;
      const double d = start.Distance(crossing);
      if (d < best) {
        best = d;
        bestRegion = region;
        bestWall = i;
        bestPoint.Copy(crossing);
      }
    }
  }

  CBeamEnd& end = *m_pEnd;
  if (bestRegion == nullptr) {
    MoveEndToRegion(m_pOwner);
    end.m_nEndWall = m_nStartWall;
    end.m_nEndVertex = m_nStartVertex;
    end.m_dEndDistance = m_dStartDistance;
    return;
  }
  MoveEndToRegion(bestRegion);
  end.m_nEndWall = bestWall;
  end.m_nEndVertex = bestWall - 1;
  end.m_dEndDistance = bestRegion->m_vertices.GetAt(bestWall - 1)->Distance(bestPoint);
  CLine beamLine, startWall, endWall;
  GetOutlineLines(beamLine, startWall, endWall);
  if (EndLinesCross(beamLine, startWall, endWall) == 1) {
    end.m_nEndVertex = bestWall;
    end.m_dEndDistance = bestRegion->m_vertices.GetAt(bestWall)->Distance(bestPoint);
  }
}

void CBeam::Draw(DrawingContext& dc, const CKOVDoc& doc, const PenTable& pens, const BrushTable& brushes,
                 double originX, double originY, double scale, int centreX, int centreY) {
  if (!CanLayOut(*this)) return;

  const int base = m_bHighlight ? 0 : 13;
  const int second = m_bHighlight ? 4 : 16;
  const int third = m_bHighlight ? 3 : 17;
  const int type = doc.m_layers.IsEmpty() ? 0 : doc.m_layers.GetAt(doc.m_layers.FindIndexById(m_nLayerId))->m_nColour;
  int pen = 11;
  int brush = 8;
  switch (type) {
    case 1:
      pen = base;
      break;
    case 2:
      pen = base + 1;
      break;
    case 3:
      pen = base + 2;
      break;
    case 4:
      pen = second;
      break;
    case 5:
      pen = third;
      break;
    case 6:
      pen = base + 5;
      break;
    case 7:
      pen = third + 3;
      break;
    default:
      break;
  }
  if (type >= 1 && type <= 7) brush = type - 1;
  const Pen previousPen = dc.SelectPen(PenAt(pens, pen));
  const Brush previousBrush = dc.SelectBrush(BrushAt(brushes, brush));
  dc.SetBackgroundMode(BackgroundMode::transparent);

  CPrecisionPoint c1, c2, c3, c4;
  CPrecisionPointArray p1, p2;
  LayOut(*this, &doc.m_rooms, c1, c2, c3, c4, p1, p2);
  const WindowTransform window{originX, originY, scale, centreX, centreY};

  DrawSegments(dc, p1, window);
  const bool firstEdge = !(c1.IsUnset() && c4.IsUnset());
  const bool secondEdge = !(c2.IsUnset() && c3.IsUnset());
  if (secondEdge && m_dWidth > kMinDrawnWidth) DrawSegments(dc, p2, window);

  // The screen cache outlines what was drawn; an edge that could not be clipped leaves the
  // outline of the other edge alone (never the far-off unset point).
  if (firstEdge && secondEdge) {
    m_screenCorners[0] = window(c1);
    m_screenCorners[1] = window(c4);
    m_screenCorners[2] = window(c2);
    m_screenCorners[3] = window(c3);
  } else if (firstEdge || secondEdge) {
    const ScreenPoint a = window(firstEdge ? c1 : c2);
    const ScreenPoint b = window(firstEdge ? c4 : c3);
    m_screenCorners[0] = a;
    m_screenCorners[1] = b;
    m_screenCorners[2] = b;
    m_screenCorners[3] = a;
  } else {
    CLine beamLine, startWall, endWall;
    GetOutlineLines(beamLine, startWall, endWall);
    const ScreenPoint a = window(beamLine.m_start);
    for (ScreenPoint& corner : m_screenCorners) corner = a;
  }

  for (const std::unique_ptr<CPrecisionPoint>* measured : {&m_pLeft, &m_pRight, &m_pWidthPoint}) {
    if (!*measured) continue;
    const CPrecisionPoint& p = **measured;
    const ScreenPoint topLeft = window(p.x - kMeasuredMarkRadius, p.y + kMeasuredMarkRadius);
    const ScreenPoint bottomRight = window(p.x + kMeasuredMarkRadius, p.y - kMeasuredMarkRadius);
    dc.Ellipse(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }

  dc.SelectPen(previousPen);
  dc.SelectBrush(previousBrush);
}

void CBeam::ForEachDrawnPoint(const std::function<void(const CPrecisionPoint&, double)>& visit) const {
  if (!CanLayOut(*this)) return;
  // Laid out without other rooms, the edges are not trimmed: the trim only ever keeps pieces of
  // them, between crossings with walls.
  double angle = m_dAngle;
  int autoTrim = m_nAutoTrim;
  CPrecisionPoint c1, c2, c3, c4;
  CPrecisionPointArray p1, p2;
  LayOutInto(*this, nullptr, angle, autoTrim, c1, c2, c3, c4, p1, p2);
  for (const CPrecisionPointArray* points : {&p1, &p2})
    for (const CPrecisionPoint* p : *points)
      if (!p->IsUnset()) visit(*p, 0.0);
  for (const std::unique_ptr<CPrecisionPoint>* measured : {&m_pLeft, &m_pRight, &m_pWidthPoint})
    if (*measured) visit(**measured, kMeasuredMarkRadius);
}

void CBeam::SetLinkedRoomCorners(const CPrecisionPoint* c1, const CPrecisionPoint* c2, const CPrecisionPoint* c3,
                                 const CPrecisionPoint* c4) {
  if (!IsLinkedToRoom(*this)) return;
  // A corner that could not be computed is the unset point; it must not become a vertex.
  auto usable = [](const CPrecisionPoint* p) { return p != nullptr && !p->IsUnset() && p->IsFinite(); };
  if (!usable(c1) && !usable(c4)) return;
  if (!usable(c2) && !usable(c3)) return;
  CRegion* region = LinkedRoomRegion(*this);
  if (region == nullptr) return;
  const CPrecisionPoint* corners[5] = {c1, c2, c3, c4, c1};
  for (int i = 0; i < 5 && i < region->m_vertices.GetSize(); ++i)
    if (usable(corners[i])) region->m_vertices.GetAt(i)->Copy(*corners[i]);
}

namespace {

void RebuildOutlineOnce(CBeam& beam, std::vector<const CBeam*>& done) {
  if (std::find(done.begin(), done.end(), &beam) != done.end()) return;
  done.push_back(&beam);
  if (!IsLinkedToRoom(beam)) return;
  CPrecisionPoint c1, c2, c3, c4;
  CPrecisionPointArray p1, p2;
  beam.ComputeOutline(c1, c2, c3, c4, p1, p2);
  beam.SetLinkedRoomCorners(&c1, &c2, &c3, &c4);

  // Beams that start or end on the room just moved follow it.
  CRegion* region = LinkedRoomRegion(beam);
  if (region == nullptr) return;
  for (CBeam* other : region->m_beams)
    if (IsLinkedToRoom(*other) && LinkedRoomRegion(*other) != other->m_pOwner) RebuildOutlineOnce(*other, done);
  for (CBeamEnd* end : region->m_beamEnds) {
    CBeam* other = end->m_pBeam;
    if (other != nullptr && IsLinkedToRoom(*other) && end->m_pRegion != LinkedRoomRegion(*other))
      RebuildOutlineOnce(*other, done);
  }
}

// One step of removing linked beam rooms: the beam, the room to delete (null when the room
// is no longer one of the document's rooms), and whether the beam forgets the room.
struct BeamRoomRemoval {
  CBeam* beam;
  CRoom* room;
};

void CollectBeamRoomRemovals(CBeam& beam, int mode, const CRoomArray* rooms, std::vector<BeamRoomRemoval>& removals,
                             std::vector<CRoom*>& roomsToDelete) {
  if (!IsLinkedToRoom(beam)) return;
  CRoom* room = beam.m_pLinkedRoom;
  if (std::find(roomsToDelete.begin(), roomsToDelete.end(), room) != roomsToDelete.end()) {
    removals.push_back({&beam, nullptr});  // already on its way out through another beam
    return;
  }
  if (rooms != nullptr && !rooms->Contains(room)) {
    removals.push_back({&beam, nullptr});
    return;
  }
  removals.push_back({&beam, room});
  roomsToDelete.push_back(room);
  CRegion* region = room->FirstRegion();
  if (mode != 1 || region == nullptr) return;
  if (beam.m_nStartLinked != 1)
    for (CBeam* other : region->m_beams) CollectBeamRoomRemovals(*other, mode, rooms, removals, roomsToDelete);
  if (beam.m_nEndLinked != 1)
    for (CBeamEnd* end : region->m_beamEnds)
      if (end->m_pBeam != nullptr && rooms != nullptr && CBeamEndArray::HasCurrentRoomEnds(*end, *rooms))
        CollectBeamRoomRemovals(*end->m_pBeam, mode, rooms, removals, roomsToDelete);
}

}  // namespace

void CBeam::RebuildOutline() {
  std::vector<const CBeam*> done;
  RebuildOutlineOnce(*this, done);
}

void CBeam::RemoveLinkedBeamRoom(int mode) {
  if (!IsLinkedToRoom(*this)) return;
  const CRoomArray* rooms = DocumentRooms(*this);
  if (mode != 1) {
    // Only while the room is still one of the document's rooms (looked up before the room is
    // read at all).
    if (rooms == nullptr || !rooms->Contains(m_pLinkedRoom)) return;
    const CRegion* region = LinkedRoomRegion(*this);
    bool found = false;
    if (region != nullptr)
      for (const CRoom* room : *rooms) {
        const CRegion* first = room->FirstRegion();
        if (first != nullptr && first->m_nId == region->m_nId) found = true;
      }
    if (!found) return;
  }

  // Everything to remove is gathered first and the beams updated before any room goes:
  // deleting a room empties its regions, which may delete beams of this cascade (this beam
  // too, when it starts or ends on its own room), so nothing is touched after a deletion.
  std::vector<BeamRoomRemoval> removals;
  std::vector<CRoom*> roomsToDelete;
  CollectBeamRoomRemovals(*this, mode, rooms, removals, roomsToDelete);

  ViewHost* host = GetViewHost();
  for (const BeamRoomRemoval& removal : removals) {
    CBeam& beam = *removal.beam;
    if (removal.room != nullptr)
      if (CRegion* first = removal.room->FirstRegion()) first->m_nBeamRoom = 0;
    // The room goes (when a view deletes it): no beam may keep a link to it. Without a view
    // nothing is deleted, and a beam that starts or ends on its room keeps the reference.
    if (host != nullptr) {
      beam.m_pLinkedRoom = nullptr;
      beam.m_nLinked = 0;
    } else if (beam.m_nStartLinked != 1 && beam.m_nEndLinked != 1) {
      beam.m_pLinkedRoom = nullptr;
    }
    beam.m_strLabel.clear();
  }
  if (host == nullptr) return;
  CKOVDoc* doc = host->GetDocument();
  for (CRoom* room : roomsToDelete) {
    if (doc != nullptr && !doc->m_rooms.Contains(room)) continue;
    host->DeleteRoom(*room, false);
  }
}

void CBeam::SetLinkedRoomMark(int value) {
  if (CRegion* region = LinkedRoomRegion(*this)) region->m_nBeamRoom = value;
}

namespace {

// The room with a region whose label is the given one; an empty label names no room.
CRoom* FindRoomByLabel(const CRoomArray& rooms, const std::string& label, CRegion*& matched,
                       const RoomFilter& among = {}) {
  matched = nullptr;
  if (label.empty()) return nullptr;
  for (CRoom* room : rooms) {
    if (among && !among(*room)) continue;
    for (CRegion* region : room->m_regions)
      if (region->m_strName == label) {
        matched = region;
        return room;
      }
  }
  return nullptr;
}

}  // namespace

void CBeam::RelinkRoomByLabel(const CRoomArray& rooms, const RoomFilter& among) {
  if (m_nLinked == 0 || m_nStartLinked == 1) return;
  CRegion* matched = nullptr;
  CRoom* room = FindRoomByLabel(rooms, m_strLabel, matched, among);
  if (room == nullptr) return;
  matched->m_nBeamRoom = 1;
  m_pLinkedRoom = room;
  m_strLabel = FormatC("%d%d", m_pOwner != nullptr ? m_pOwner->m_nId : m_nRegionId, m_nNumber);
  if (CRegion* first = room->FirstRegion())
    if (first->m_strName != m_strLabel) first->m_strName = m_strLabel;
}

void CBeam::RotatePoints(const CPrecisionPoint& centre, double angle) {
  for (auto* p : {m_pLeft.get(), m_pRight.get(), m_pWidthPoint.get()})
    if (p != nullptr) p->RotateAbout(centre, angle);
}

void CBeam::OffsetPoints(const CPrecisionPoint& vector) {
  for (auto* p : {m_pLeft.get(), m_pRight.get(), m_pWidthPoint.get()})
    if (p != nullptr) p->Offset(vector);
}

void CBeam::RotateLinkedRoom(const CPrecisionPoint& centre, double angle) {
  if (!IsLinkedToRoom(*this) || m_nStartLinked == 1) return;
  MoveLinkedRoom(m_pLinkedRoom, [&](CRoom& room) { room.Rotate(centre, angle, false); });
}

void CBeam::OffsetLinkedRoom(const CPrecisionPoint& vector) {
  if (!IsLinkedToRoom(*this) || m_nStartLinked == 1) return;
  MoveLinkedRoom(m_pLinkedRoom, [&](CRoom& room) { room.Offset(vector, false); });
}

void CBeam::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << m_nStartVertex << m_nStartWall << m_dStartDistance;
    ar.WriteObject(m_pEnd);
    ar.WriteObject(m_pOwner);
    ar << m_nAutoTrim << m_dWidth << m_dUnderside << m_nLayerId << m_nState;
    ar.WriteObject(m_pLeft.get());
    ar.WriteObject(m_pRight.get());
    ar.WriteObject(m_pWidthPoint.get());
    ar << m_nEndRegionId << m_nEndNumber << m_nRegionId << m_nNumber;
    ar << m_nLinkStartVertex << m_nLinkStartWall << m_dLinkStartDistance << m_nLinkEndVertex << m_nLinkEndWall
       << m_dLinkEndDistance;
    ar << m_nStartLinked << m_nEndLinked << m_nLinked;
    ar.WriteObject(m_pLinkedRoom);
    ar << m_strLabel;
    return;
  }

  ar >> m_nStartVertex >> m_nStartWall >> m_dStartDistance;
  ar.ReadReference<CBeamEnd>(this, m_pEnd);
  ar.ReadReference<CRegion>(this, m_pOwner);
  ar >> m_nAutoTrim >> m_dWidth >> m_dUnderside >> m_nLayerId >> m_nState;
  m_pLeft = ar.ReadOwned<CPrecisionPoint>(this);
  m_pRight = ar.ReadOwned<CPrecisionPoint>(this);
  m_pWidthPoint = ar.ReadOwned<CPrecisionPoint>(this);
  ar >> m_nEndRegionId >> m_nEndNumber >> m_nRegionId >> m_nNumber;

  const FileVersion version = ArchiveVersion(ar);
  if (version >= FileVersion::v540) {
    ar >> m_nLinkStartVertex >> m_nLinkStartWall >> m_dLinkStartDistance >> m_nLinkEndVertex >> m_nLinkEndWall >>
        m_dLinkEndDistance;
    ar >> m_nStartLinked >> m_nEndLinked >> m_nLinked;
    ar.ReadReference<CRoom>(this, m_pLinkedRoom);
  } else {
    m_nLinkStartVertex = -1;
    m_nLinkStartWall = -1;
    m_dLinkStartDistance = 0.0;
    m_nLinkEndVertex = -1;
    m_nLinkEndWall = -1;
    m_dLinkEndDistance = 0.0;
    m_nStartLinked = 0;
    m_nEndLinked = 0;
    m_nLinked = 0;
    m_pLinkedRoom = nullptr;
  }
  if (version >= FileVersion::v541)
    ar >> m_strLabel;
  else
    m_strLabel.clear();
}

// --- CBeamEnd -----------------------------------------------------------------------------

// Trivial on purpose, as ~CBeam.
CBeamEnd::~CBeamEnd() = default;

bool CBeamEnd::IsEqual(const CBeamEnd& other) const {
  return std::fabs(m_dEndDistance - other.m_dEndDistance) <= kSameValue && m_nEndWall == other.m_nEndWall &&
         m_nEndVertex == other.m_nEndVertex && m_pRegion == other.m_pRegion;
}

void CBeamEnd::CopyFrom(const CBeamEnd& other) {
  if (&other == this) return;
  m_dEndDistance = other.m_dEndDistance;
  m_nEndWall = other.m_nEndWall;
  m_nEndVertex = other.m_nEndVertex;
  m_nRegionId = other.m_nRegionId;
  m_nNumber = other.m_nNumber;
  m_nBeamRegionId = other.m_nBeamRegionId;
  m_nBeamNumber = other.m_nBeamNumber;
  m_pRegion = other.m_pRegion;
}

void CBeamEnd::SetBeam(CBeam* beam) {
  Link(beam, this);
  if (beam == nullptr) return;
  m_nBeamRegionId = beam->m_nRegionId;
  m_nBeamNumber = beam->m_nNumber;
}

bool CBeamEnd::MatchesBeam(const CBeam& beam) const {
  return m_nBeamRegionId == beam.m_nRegionId && m_nBeamNumber == beam.m_nNumber;
}

void CBeamEnd::RelinkRoomByLabel(const CRoomArray& rooms) {
  CBeam* beam = m_pBeam;
  if (beam == nullptr || beam->m_nLinked == 0 || beam->m_nStartLinked != 1) return;
  CRegion* matched = nullptr;
  CRoom* room = FindRoomByLabel(rooms, beam->m_strLabel, matched);
  if (room == nullptr) return;
  matched->m_nBeamRoom = 1;
  beam->m_pLinkedRoom = room;
  if (CRegion* first = room->FirstRegion()) first->m_nBeamRoom = 1;
}

void CBeamEnd::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteObject(m_pRegion);
    ar.WriteObject(m_pBeam);
    ar << m_nEndVertex << m_nEndWall << m_dEndDistance;
    ar << m_nRegionId << m_nNumber << m_nBeamRegionId << m_nBeamNumber;
    return;
  }
  ar.ReadReference<CRegion>(this, m_pRegion);
  ar.ReadReference<CBeam>(this, m_pBeam);
  ar >> m_nEndVertex >> m_nEndWall >> m_dEndDistance;
  ar >> m_nRegionId >> m_nNumber >> m_nBeamRegionId >> m_nBeamNumber;
}

// --- CBeamArray ---------------------------------------------------------------------------

CBeam* CBeamArray::AddBeam(std::unique_ptr<CBeam> beam) {
  if (!beam) return nullptr;
  if (beam->m_nNumber == -1) {
    beam->m_nNumber = NextNumber();
    beam->m_nRegionId = beam->m_pOwner != nullptr ? beam->m_pOwner->m_nId : -1;
    beam->m_strLabel = FormatC("%d%d", beam->m_nRegionId, beam->m_nNumber);
  }
  return Add(std::move(beam));
}

int CBeamArray::NextNumber() const {
  int highest = -1;
  for (const CBeam* beam : *this) highest = std::max(highest, beam->m_nNumber);
  return highest + 1;
}

int CBeamArray::HasDuplicate(const CBeam& beam) const {
  for (const CBeam* other : *this) {
    if (other == &beam || !other->IsEqual(beam)) continue;
    if (other->m_pEnd != nullptr && beam.m_pEnd != nullptr && other->m_pEnd->IsEqual(*beam.m_pEnd)) return 1;
  }
  return 0;
}

void CBeamArray::RemoveBeam(CBeam* beam) {
  std::unique_ptr<CBeam> removed = Detach(beam);
  if (removed) DestroyBeam(std::move(removed));
}

void CBeamArray::ResolveOwners(CRegion& region, const CRoomArray& rooms, const RoomFilter& among) {
  for (CBeam* beam : *this) {
    bool found = false;
    for (CRoom* room : rooms) {
      if (among && !among(*room)) continue;
      for (CRegion* holder : room->m_regions) {
        for (CBeamEnd* end : holder->m_beamEnds) {
          if (!end->MatchesBeam(*beam)) continue;
          beam->SetBeamEnd(end);
          end->SetBeam(beam);
          beam->m_pOwner = &region;
          end->m_pRegion = holder;
          found = true;
          break;
        }
        if (found) break;
      }
      if (found) break;
    }
  }
}

void CBeamArray::Draw(DrawingContext& dc, const CKOVDoc& doc, const PenTable& pens, const BrushTable& brushes,
                      double originX, double originY, double scale, int centreX, int centreY) {
  for (CBeam* beam : *this)
    if (beam->m_pOwner != nullptr && beam->m_pEnd != nullptr)
      beam->Draw(dc, doc, pens, brushes, originX, originY, scale, centreX, centreY);
}

int CBeamArray::FindBeamAtPoint(const ScreenPoint& point, CBeam*& result, double& best) {
  // A beam that cannot be laid out has no outline of its last drawing.
  return FindOutlineAtPoint(
      *this, point, result, best, [](const CBeam& beam) { return CanLayOut(beam); }, BeamRing);
}

void CBeamArray::RelinkOwner(const CRoomArray& rooms, const RoomFilter& among) {
  for (CBeam* beam : *this) beam->RelinkRoomByLabel(rooms, among);
}

void CBeamArray::TransformPoints(const CPrecisionPoint& centre, double angle) {
  for (CBeam* beam : *this) beam->RotatePoints(centre, angle);
}

void CBeamArray::TranslatePoints(const CPrecisionPoint& vector) {
  for (CBeam* beam : *this) beam->OffsetPoints(vector);
}

void CBeamArray::RotateLinkedRooms(const CPrecisionPoint& centre, double angle) {
  for (CBeam* beam : *this) beam->RotateLinkedRoom(centre, angle);
}

void CBeamArray::OffsetLinkedRooms(const CPrecisionPoint& vector) {
  for (CBeam* beam : *this) beam->OffsetLinkedRoom(vector);
}

namespace {

// After a load, the region whose list holds a beam or an end is its owner, whatever the
// stream said; and a beam and an end refer to each other only both ways (a one-sided
// reference from the stream is dropped; the pairs restore it when the beams are relinked).
void SettleBeams(CBeamArray& beams, CRegion* region) {
  for (CBeam* beam : beams) {
    if (region != nullptr) beam->m_pOwner = region;
    if (beam->m_pEnd != nullptr && beam->m_pEnd->m_pBeam != beam) beam->m_pEnd = nullptr;
  }
}

void SettleEnds(CBeamEndArray& ends, CRegion* region) {
  for (CBeamEnd* end : ends) {
    if (region != nullptr) end->m_pRegion = region;
    if (end->m_pBeam != nullptr && end->m_pBeam->m_pEnd != end) end->m_pBeam = nullptr;
  }
}

CRegion* HoldingRegion(const Persistent* owner) {
  return const_cast<CRegion*>(dynamic_cast<const CRegion*>(owner));
}

}  // namespace

void CBeamArray::Serialize(Archive& ar, const Persistent* owner) {
  SerializeElements(ar, owner);
  if (ar.IsStoring()) return;
  CRegion* region = HoldingRegion(owner);
  if (region != nullptr)
    for (CBeam* beam : *this) beam->m_pOwner = region;
  // References are set when the archive closes; the holding region is settled after them.
  ar.AtClose([this, region] { SettleBeams(*this, region); });
}

// --- CBeamEndArray ------------------------------------------------------------------------

CBeamEnd* CBeamEndArray::AddBeamEnd(std::unique_ptr<CBeamEnd> end) {
  if (!end) return nullptr;
  if (end->m_nNumber == -1) {
    end->m_nNumber = NextNumber();
    end->m_nRegionId = end->m_pRegion != nullptr ? end->m_pRegion->m_nId : -1;
  }
  return Add(std::move(end));
}

int CBeamEndArray::NextNumber() const {
  int highest = -1;
  for (const CBeamEnd* end : *this) highest = std::max(highest, end->m_nNumber);
  return highest + 1;
}

void CBeamEndArray::RemoveForBeam(CBeamEnd* end, int mode) {
  if (end == nullptr) return;
  // The end leaves the list that holds it: this one, or else its region's.
  std::unique_ptr<CBeamEnd> removed = Detach(end);
  if (!removed && end->m_pRegion != nullptr) removed = end->m_pRegion->m_beamEnds.Detach(end);
  CBeam* beam = end->m_pBeam;
  Unlink(beam, end);
  if (mode == 1 && beam != nullptr && beam->m_pOwner != nullptr) beam->m_pOwner->m_beams.RemoveBeam(beam);
}

bool CBeamEndArray::HasCurrentRoomEnds(const CBeamEnd& end, const CRoomArray& rooms) {
  for (const CRoom* room : rooms)
    for (const CRegion* region : room->m_regions)
      for (const CBeam* beam : region->m_beams)
        if (beam->m_nRegionId == end.m_nBeamRegionId && beam->m_nNumber == end.m_nBeamNumber) return true;
  return false;
}

void CBeamEndArray::ResolveOwners(CRegion& region, const CRoomArray& rooms) {
  for (CBeamEnd* end : *this) {
    bool found = false;
    for (CRoom* room : rooms) {
      for (CRegion* holder : room->m_regions) {
        for (CBeam* beam : holder->m_beams) {
          if (beam->m_nEndRegionId != end->m_nRegionId || beam->m_nEndNumber != end->m_nNumber) continue;
          beam->SetBeamEnd(end);
          end->SetBeam(beam);
          end->m_pRegion = &region;
          beam->m_pOwner = holder;
          found = true;
          break;
        }
        if (found) break;
      }
      if (found) break;
    }
  }
}

void CBeamEndArray::RelinkOwner(const CRoomArray& rooms) {
  for (CBeamEnd* end : *this) end->RelinkRoomByLabel(rooms);
}

void CBeamEndArray::TransformPoints(const CPrecisionPoint& centre, double angle) {
  for (CBeamEnd* end : *this) {
    CBeam* beam = end->m_pBeam;
    if (beam != nullptr && beam->m_nStartLinked == 1 && beam->m_pLinkedRoom != nullptr)
      MoveLinkedRoom(beam->m_pLinkedRoom, [&](CRoom& room) { room.Rotate(centre, angle, false); });
  }
}

void CBeamEndArray::TranslatePoints(const CPrecisionPoint& vector) {
  for (CBeamEnd* end : *this) {
    CBeam* beam = end->m_pBeam;
    if (beam != nullptr && beam->m_nStartLinked == 1 && beam->m_pLinkedRoom != nullptr)
      MoveLinkedRoom(beam->m_pLinkedRoom, [&](CRoom& room) { room.Offset(vector, false); });
  }
}

void CBeamEndArray::Serialize(Archive& ar, const Persistent* owner) {
  SerializeElements(ar, owner);
  if (ar.IsStoring()) return;
  CRegion* region = HoldingRegion(owner);
  if (region != nullptr)
    for (CBeamEnd* end : *this) end->m_pRegion = region;
  ar.AtClose([this, region] { SettleEnds(*this, region); });
}
