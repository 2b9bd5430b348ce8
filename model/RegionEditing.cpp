// Growing, editing and measuring a region.

#include <algorithm>
#include <atomic>
#include <cmath>

#include "model/Adjust.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Shapes.h"
#include "model/ViewHost.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

// A reference of an object to a side: first vertex a, second vertex b, offset s along it.
struct SideRef {
  // The members are references into the object itself, so writing to a SideRef changes the beam,
  // stair or symbol at once. Side b runs from vertex b - 1 to vertex b; a is b - 1 when the offset
  // is measured forwards from the start of the side, and b when it is measured backwards from its
  // end.
  int& a;
  int& b;
  double& s;
};

SideRef RefOf(CPlacedSymbol& o) {
  return {o.m_nReferenceVertex, o.m_nWall, o.m_dPlacement};
}
SideRef RefOf(CStair& o) {
  return {o.m_nReferenceVertex, o.m_nWall, o.m_dPlacement};
}
SideRef RefOf(CBeam& o) {
  return {o.m_nStartVertex, o.m_nStartWall, o.m_dStartDistance};
}
// A beam keeps its start in CBeam and its far end in a separate CBeamEnd, so the two references
// are renumbered in separate lists and may lie on different sides.
SideRef RefOf(CBeamEnd& o) {
  return {o.m_nEndVertex, o.m_nEndWall, o.m_dEndDistance};
}

// The objects on sides after a vertex is inserted before index k.
template <class List>
void RenumberForInsert(List& list, int k) {
  for (auto* o : list) {
    SideRef r = RefOf(*o);
    // The new vertex splits side k. With k = 3, a reference (2, 3) stays on the first half,
    // measured from vertex 2; (3, 3) is measured from the old end vertex, which becomes 4, so it
    // turns into (4, 4); (3, 4) on the next side becomes (4, 5).
    if (r.b > k || (r.a == k && r.b == k)) {
      ++r.a;
      ++r.b;
    }
  }
}

// Braces name two vertices and have no offset, so each index from k upwards simply moves up by
// one, independently of the other.
void RenumberBracesForInsert(CBraceArray& list, int k) {
  for (int i = list.GetSize() - 1; i >= 0; --i) {
    CBrace* brace = list.GetAt(i);
    if (brace->m_nFrom >= k) ++brace->m_nFrom;
    if (brace->m_nTo >= k) ++brace->m_nTo;
  }
}

// What becomes of an object on a side when vertex k of a list whose last index is `last` goes.
enum class DeleteRow { remove, keep, shift, mergeNext, mergeHere };

DeleteRow ClassifyForDelete(int a, int b, int k, int last) {
  // The order of the tests matters, because the later ones are more general. With k = 3 and last =
  // 6: (2, 3) keeps its start vertex, (4, 4) shifts to (3, 3), (3, 4) and (3, 3) lose the vertex
  // they are measured from, and (5, 6) just shifts. At either end of the list no neighbouring side
  // is left to merge with, so objects on that side are removed.
  if ((b == 1 && k == 0) || (b == last && k == last)) return DeleteRow::remove;
  if (b == k && a == k - 1) return DeleteRow::keep;
  if (b == k + 1 && a == k + 1) return DeleteRow::shift;
  if (b == k + 1 && a == k) return DeleteRow::mergeNext;
  if (a == k && b == k) return DeleteRow::mergeHere;
  if (k < b) return DeleteRow::shift;
  return DeleteRow::keep;
}

// The foot of the perpendicular from p on the segment, when it falls on the segment.
bool FootOnSegment(const CLine& segment, const CPrecisionPoint& p, CPrecisionPoint& foot) {
  const double dx = segment.m_end.x - segment.m_start.x;
  const double dy = segment.m_end.y - segment.m_start.y;
  CLine perpendicular;
  // A nearly horizontal segment would need a perpendicular of infinite slope, so it gets a
  // vertical line through p instead.
  if (std::fabs(dy) < 1e-4) {
    perpendicular = CLine(CPrecisionPoint(p.x, p.y - 10000000.0), CPrecisionPoint(p.x, p.y + 10000000.0));
  } else {
    const double dxUsed = std::fabs(dx) < 1e-4 ? 0.0 : dx;
    // The perpendicular has slope -dx / dy, and k is its rise over 10000000 units, long enough to
    // act as an endless line. For the segment (0,0)-(4,2) the slope is -2, so the line passes
    // through p and falls 2 for each unit to the right.
    const double k = -dxUsed / dy * 10000000.0;
    perpendicular = CLine(CPrecisionPoint(p.x - 10000000.0, p.y - k), CPrecisionPoint(p.x + 10000000.0, p.y + k));
  }
  return segment.Intersect(perpendicular, &foot);
}

// True when x lies on the segment a-b (its foot exists and is closer than 0.001).
bool LiesOnSegment(const CPrecisionPoint& x, const CPrecisionPoint& a, const CPrecisionPoint& b,
                   CPrecisionPoint& foot) {
  return FootOnSegment(CLine(a, b), x, foot) && foot.Distance(x) < 0.001;
}

int SelectedLayerId(const CKOVDoc* doc) {
  ViewHost* host = GetViewHost();
  // Layer id 0 is used whenever there is no host, no document or no valid selection.
  if (host == nullptr || doc == nullptr) return 0;
  const int index = host->GetSelectedLayerIndex();
  if (index < 0 || index >= doc->m_layers.GetSize()) return 0;
  return doc->m_layers.GetAt(index)->m_nId;
}

}  // namespace

// --- Adding, inserting and deleting vertices -------------------------------------------

bool CRegion::AddVertex(std::unique_ptr<CPrecisionPoint> point) {
  // A missing or non-finite point is refused before either list changes, so vertices and walls
  // stay in step. Wall i belongs to vertex i and describes the side leading to it.
  if (!point || !point->IsFinite()) return false;
  m_vertices.Add(std::move(point));
  CWall* wall = m_walls.Add(std::make_unique<CWall>());
  wall->m_nLayerId = SelectedLayerId(Document());
  ComputeExtents();
  const int n = m_vertices.GetSize();
  if (n >= 2) {
    if (ViewHost* host = GetViewHost())
      host->SetKeypadDistance(FormatC("%-8.3lf", m_vertices.GetAt(n - 1)->Distance(*m_vertices.GetAt(n - 2))));
  }
  SetModified();
  return true;
}

// Keeps the given length and bearing on the wall just added. RestoreOriginalLengths later rebuilds
// the outline from these values, even after the coordinates have been adjusted.
bool CRegion::AddVertexWithLengths(std::unique_ptr<CPrecisionPoint> point, double length, double bearing) {
  if (!AddVertex(std::move(point))) return false;
  CWall* wall = m_walls.GetLast();
  wall->m_dLength = length;
  wall->m_dBearing = bearing;
  return true;
}

// Splits side k by placing the point before vertex k. The index must be that of an existing
// vertex; appending at the end is done with AddVertex.
bool CRegion::InsertVertex(int k, std::unique_ptr<CPrecisionPoint> point) {
  if (!point || !point->IsFinite()) return false;
  // Every index the insertion reads is checked before anything changes.
  if (k < 0 || k >= m_walls.GetSize() || k >= m_vertices.GetSize())
    throw InvalidArgumentException("no side to insert a vertex into at " + std::to_string(k));
  if (ViewHost* host = GetViewHost())
    if (host->GetDocument() != nullptr) m_pDocument = host->GetDocument();
  const CPrecisionPoint& p = *point;

  // The new wall is a copy, so both halves of the split side start with the same properties; after
  // that their lengths and bearings are set apart, and the first half also takes the selected
  // layer.
  auto wall = std::make_unique<CWall>(*m_walls.GetAt(k));
  if (k > 0) {
    const CPrecisionPoint& before = *m_vertices.GetAt(k - 1);
    wall->m_dLength = before.Distance(p);
    wall->m_dBearing = CLine(before, p).GetBearing();
  } else {
    // Before the first vertex there is no side to split, so wall 0 gets the distance and bearing
    // from the new point to the old first vertex.
    const CPrecisionPoint& first = *m_vertices.GetAt(0);
    wall->m_dLength = first.Distance(p);
    wall->m_dBearing = CLine(p, first).GetBearing();
  }
  m_walls.InsertAt(k, std::move(wall));
  CWall* next = m_walls.GetAt(k + 1);
  // The vertex list has not changed yet, so index k still gives the end of the split side,
  // although its wall has already moved to k + 1.
  const CPrecisionPoint& following = *m_vertices.GetAt(k);
  next->m_dLength = p.Distance(following);
  next->m_dBearing = CLine(p, following).GetBearing();
  m_walls.GetAt(k)->m_nLayerId = SelectedLayerId(Document());

  // Offsets stay as they are: an object that remains on the first half is measured from vertex k -
  // 1, and one that goes to the second half from the old end vertex, and neither of these has
  // moved.
  RenumberForInsert(m_beams, k);
  RenumberForInsert(m_beamEnds, k);
  RenumberForInsert(m_placedSymbols, k);
  RenumberForInsert(m_stairs, k);
  m_vertices.InsertAt(k, std::move(point));
  RenumberBracesForInsert(m_braces, k);
  RenumberBracesForInsert(m_freezes, k);
  ComputeExtents();
  SetModified();
  return true;
}

// Removes the vertex together with its wall and brings everything that refers to sides by index
// into line. The vertex itself goes last, because the steps before it read positions with the old
// numbering.
void CRegion::DeleteVertex(int k) {
  const int n = m_vertices.GetSize();
  if (k < 0 || k >= n || k >= m_walls.GetSize())
    throw InvalidArgumentException("no vertex " + std::to_string(k) + " to delete");
  // These are copies, so that p and q can be used throughout. For the last vertex there is no
  // successor, and q is unset.
  const CPrecisionPoint p = *m_vertices.GetAt(k);
  const CPrecisionPoint q = k < n - 1 ? *m_vertices.GetAt(k + 1) : CPrecisionPoint::Unset();
  const int last = n - 1;

  // 1. The wall of the vertex; the side that now spans the gap gets its new length and bearing.
  m_walls.DeleteAt(k);
  if (k > 0 && k < n - 1 && k < m_walls.GetSize()) {
    const CPrecisionPoint& before = *m_vertices.GetAt(k - 1);
    const CPrecisionPoint& after = *m_vertices.GetAt(k + 1);
    // After the deletion wall k is the one that led to vertex k + 1; it now starts at vertex k -
    // 1. Vertices at either end leave no gap to span, so no wall is measured again for them.
    m_walls.GetAt(k)->m_dLength = before.Distance(after);
    m_walls.GetAt(k)->m_dBearing = CLine(before, after).GetBearing();
  }

  // 2. Braces and freezes: those on the vertex go, unless it only duplicated its successor.
  for (CBraceArray* list : {static_cast<CBraceArray*>(&m_braces), static_cast<CBraceArray*>(&m_freezes)}) {
    for (int i = list->GetSize() - 1; i >= 0; --i) {
      CBrace* brace = list->GetAt(i);
      // When the vertex lies on its successor, index k will name that successor after the
      // deletion, so a brace on k still points to the same place and is kept without renumbering.
      if ((brace->m_nFrom == k || brace->m_nTo == k) && !p.IsSamePosition(q)) {
        list->DeleteAt(i);
        continue;
      }
      if (brace->m_nFrom > k) --brace->m_nFrom;
      if (brace->m_nTo > k) --brace->m_nTo;
    }
  }

  // 3. Placed symbols and stairs.
  auto renumber = [&](auto& list) {
    // The loop runs backwards so that removing an entry does not move those still to be visited.
    for (int i = list.GetSize() - 1; i >= 0; --i) {
      SideRef r = RefOf(*list.GetAt(i));
      switch (ClassifyForDelete(r.a, r.b, k, last)) {
        case DeleteRow::remove:
          list.DeleteAt(i);
          break;
        case DeleteRow::keep:
          break;
        case DeleteRow::shift:
          --r.a;
          --r.b;
          break;
        case DeleteRow::mergeNext:
          // The reference becomes (k, k), measured back from q, which takes index k once the
          // vertex is gone. With p and q 10 apart and an offset of 3 from p, the new offset is 7
          // from q.
          r.b = k;
          r.s = p.Distance(q) - r.s;
          break;
        case DeleteRow::mergeHere:
          if (k > 0) {
            // The offset was measured back from p and is turned round to start at the vertex
            // before. On a side of length 8 an offset of 3 becomes 5.
            r.a = k - 1;
            r.s = m_vertices.GetAt(k - 1)->Distance(p) - r.s;
          }
          break;
      }
    }
  };
  renumber(m_placedSymbols);
  renumber(m_stairs);

  // 4. Beams, then beam ends. An offset that is measured again runs to a point of the beam's
  // outline: the first point of a list for a beam, the last for a beam end; of the first list,
  // or of the second when the outline's edges turn off the beam line (its angle value).
  auto outlinePoint = [](CBeam& beam, bool last) {
    CPrecisionPoint c1, c2, c3, c4;
    CPrecisionPointArray p1, p2;
    beam.ComputeOutline(c1, c2, c3, c4, p1, p2);
    const CPrecisionPointArray& points = beam.m_dAngle != 0.0 ? p2 : p1;
    if (points.IsEmpty()) return c1;
    return last ? *points.GetLast() : *points.GetAt(0);
  };
  for (int i = m_beams.GetSize() - 1; i >= 0; --i) {
    CBeam* beam = m_beams.GetAt(i);
    SideRef r = RefOf(*beam);
    const DeleteRow row = ClassifyForDelete(r.a, r.b, k, last);
    if (beam->m_nStartLinked == 1 || beam->m_nEndLinked == 1 || row == DeleteRow::remove) {
      // The linked rooms are dealt with through the beam, so this has to come before RemoveBeam
      // takes it out of the list.
      beam->SetLinkedRoomMark(1);
      beam->RemoveLinkedBeamRoom(0);
      m_beams.RemoveBeam(beam);
      continue;
    }
    if (row == DeleteRow::shift) {
      --r.a;
      --r.b;
    } else if (row == DeleteRow::mergeNext || (row == DeleteRow::mergeHere && k > 0)) {
      // The start point stays where it was; it is measured from the vertex before now.
      const CPrecisionPoint start = outlinePoint(*beam, false);
      r.a = k - 1 >= 0 ? k - 1 : 0;
      if (row == DeleteRow::mergeNext) r.b = r.b - 1;
      r.s = m_vertices.GetAt(r.a)->Distance(start);
    }
  }
  for (int i = m_beamEnds.GetSize() - 1; i >= 0; --i) {
    CBeamEnd* end = m_beamEnds.GetAt(i);
    CBeam* beam = end->m_pBeam;
    SideRef r = RefOf(*end);
    const DeleteRow row = ClassifyForDelete(r.a, r.b, k, last);
    const bool beamMarked = beam != nullptr && (beam->m_nStartLinked == 1 || beam->m_nEndLinked == 1);
    if (beamMarked || row == DeleteRow::remove) {
      if (beam != nullptr) {
        beam->SetLinkedRoomMark(1);
        beam->RemoveLinkedBeamRoom(0);
      }
      m_beamEnds.RemoveForBeam(end, 1);
      if (m_beamEnds.Contains(end)) m_beamEnds.RemoveForBeam(end, 0);
      continue;
    }
    if (row == DeleteRow::shift) {
      --r.a;
      --r.b;
    } else if (row == DeleteRow::mergeNext && beam != nullptr) {
      const CPrecisionPoint endPoint = outlinePoint(*beam, true);
      r.a = k - 1 >= 0 ? k - 1 : 0;
      r.s = m_vertices.GetAt(r.a)->Distance(endPoint);
    } else if (row == DeleteRow::mergeHere && k > 0) {
      // As for placed symbols, the offset back from p is turned into one from the vertex before;
      // side number k stays valid for the merged side.
      r.a = k - 1;
      r.s = m_vertices.GetAt(k - 1)->Distance(p) - r.s;
    }
  }

  // 5. The vertex itself.
  m_vertices.DeleteAt(k);
  ComputeExtents();
  SetModified();
}

// Deletes the later one of two neighbouring vertices at the same position and repeats until a pass
// finds none. Only neighbours are compared, so a last vertex that repeats the first to close the
// outline stays as long as others lie between them.
void CRegion::RemoveDuplicateVertices() {
  bool deleted = true;
  while (deleted) {
    deleted = false;
    for (int i = m_vertices.GetSize() - 1; i >= 1; --i) {
      if (i < m_vertices.GetSize() && m_vertices.GetAt(i)->IsSamePosition(*m_vertices.GetAt(i - 1))) {
        DeleteVertex(i);
        deleted = true;
      }
    }
  }
}

// Removes spikes, where the outline runs out and back along the same line. With (0,0), (10,0),
// (6,0) the third point lies on the side before it, so (10,0) goes. A vertex in the middle of a
// straight run such as (0,0), (5,0), (10,0) is not touched, because neither test matches it.
void CRegion::RemoveCollinearVertices() {
  if (m_vertices.GetSize() - 1 <= 1) return;
  CPrecisionPoint foot;

  // The vertex before i doubles back when vertex i lies on the side leading to it.
  bool changed = true;
  while (changed && m_vertices.GetSize() - 1 > 1) {
    changed = false;
    for (int i = 1; i < m_vertices.GetSize() - 1; ++i) {
      const int n = m_vertices.GetSize();
      // For i = 1 the side leading to the first vertex is the closing one, from n - 2 to n - 1;
      // this takes the last vertex to repeat the first.
      const CPrecisionPoint& from = *m_vertices.GetAt(i == 1 ? n - 2 : i - 2);
      const CPrecisionPoint& to = *m_vertices.GetAt(i == 1 ? n - 1 : i - 1);
      if (!LiesOnSegment(*m_vertices.GetAt(i), from, to, foot)) continue;
      if (i == 1) {
        // The first vertex doubles back: the region is closed again at its new first vertex.
        DeleteVertex(0);
        const int lastIndex = m_vertices.GetSize() - 1;
        // The new closing point is inserted before the old last vertex is deleted, so the closing
        // side is split and merged again by InsertVertex and DeleteVertex and objects on it are
        // renumbered by their rules.
        InsertVertex(lastIndex, std::make_unique<CPrecisionPoint>(foot));
        DeleteVertex(lastIndex + 1);
      } else {
        DeleteVertex(i - 1);
      }
      changed = true;
      // The search starts over after a change: the indices and the references from and to are no
      // longer valid, and removing one spike can bring out another. Each change leaves one vertex
      // fewer, so the loop ends.
      break;
    }
  }

  // Vertex j doubles back when the vertex before it lies on the side leaving it.
  changed = true;
  while (changed && m_vertices.GetSize() - 1 > 1) {
    changed = false;
    for (int j = 1; j <= m_vertices.GetSize() - 1; ++j) {
      const int n = m_vertices.GetSize();
      const CPrecisionPoint& from = *m_vertices.GetAt(j == n - 1 ? 0 : j);
      const CPrecisionPoint& to = *m_vertices.GetAt(j == n - 1 ? 1 : j + 1);
      if (!LiesOnSegment(*m_vertices.GetAt(j - 1), from, to, foot)) continue;
      if (j == n - 1) {
        DeleteVertex(n - 1);
        // The mirror image of the case above: the spike is the shared first and last vertex, and
        // the foot on the first side becomes the new first vertex, meeting the vertex that is now
        // last.
        InsertVertex(1, std::make_unique<CPrecisionPoint>(foot));
        DeleteVertex(0);
      } else {
        DeleteVertex(j);
      }
      changed = true;
      break;
    }
  }
}

// --- Joining and rebuilding -------------------------------------------------------------

void CRegion::JoinRegion(CRegion& other, int flag) {
  if (flag != 0 || &other == this) return;
  const int m = m_vertices.GetSize() - 1;
  const int firstNewWall = m_walls.GetSize();
  for (int i = 1; i < other.m_vertices.GetSize(); ++i)
    AddVertex(std::make_unique<CPrecisionPoint>(*other.m_vertices.GetAt(i)));

  while (!other.m_beams.IsEmpty()) {
    // Detaching hands over ownership without destroying the object, so pointers to the beam, such
    // as m_pBeam in its beam end, still hold after the move.
    std::unique_ptr<CBeam> beam = other.m_beams.Detach(0);
    beam->m_nStartVertex += m;
    beam->m_nStartWall += m;
    beam->m_pOwner = this;
    m_beams.Add(std::move(beam));
  }
  while (!other.m_beamEnds.IsEmpty()) {
    std::unique_ptr<CBeamEnd> end = other.m_beamEnds.Detach(0);
    end->m_nEndVertex += m;
    end->m_nEndWall += m;
    end->m_pRegion = this;
    m_beamEnds.Add(std::move(end));
  }
  auto moveShifted = [m](auto& from, auto& to) {
    while (!from.IsEmpty()) {
      auto item = from.Detach(0);
      SideRef r = RefOf(*item);
      r.a += m;
      r.b += m;
      to.Add(std::move(item));
    }
  };
  moveShifted(other.m_placedSymbols, m_placedSymbols);
  moveShifted(other.m_stairs, m_stairs);
  auto moveBraces = [m](CBraceArray& from, CBraceArray& to) {
    while (!from.IsEmpty()) {
      auto brace = from.Detach(0);
      brace->m_nFrom += m;
      brace->m_nTo += m;
      to.Add(std::move(brace));
    }
  };
  moveBraces(other.m_braces, m_braces);
  moveBraces(other.m_freezes, m_freezes);
  auto moveAll = [](auto& from, auto& to) {
    while (!from.IsEmpty()) to.Add(from.Detach(0));
  };
  moveAll(other.m_texts, m_texts);
  moveAll(other.m_roomLabels, m_roomLabels);
  moveAll(other.m_floorCoveringLabels, m_floorCoveringLabels);
  for (int i = 1; i < other.m_walls.GetSize(); ++i) {
    // AddVertex has already made a wall for each appended vertex, with the selected layer. The
    // original length, bearing and layer are now written over it; wall 0 of the other region is
    // left out like its vertex 0.
    const int target = firstNewWall + i - 1;
    if (target < m_walls.GetSize()) {
      CWall* wall = m_walls.GetAt(target);
      const CWall* source = other.m_walls.GetAt(i);
      wall->m_dLength = source->m_dLength;
      wall->m_dBearing = source->m_dBearing;
      wall->m_nLayerId = source->m_nLayerId;
    }
  }
  other.m_walls.DeleteAllElements();

  // Removing the other region comes after everything has been moved out of it. If it belongs to a
  // different room, that whole room is deleted.
  CRoom* room = other.m_pOwner;
  if (room != nullptr && room == m_pOwner) {
    // Two regions of one room: only the joined region goes.
    other.RemoveFromRoom();
  } else if (room != nullptr) {
    if (ViewHost* host = GetViewHost()) {
      host->DeleteRoom(*room, false);
    } else if (CKOVDoc* doc = Document(); doc != nullptr && doc->m_rooms.Contains(room)) {
      // The document's deletion renumbers the links of the rooms after it.
      doc->DeleteRoom(*room, false);
    }
  }
  SetModified();
}

bool CRegion::RestoreOriginalLengths() {
  const int n = m_vertices.GetSize();
  for (int j = 1; j < n; ++j) {
    // A length below -998.5 marks a side whose measured length is not known. All sides are checked
    // first, so a single lost length leaves the outline as it is.
    if (j >= m_walls.GetSize() || m_walls.GetAt(j)->m_dLength < -998.5) {
      ShowMessage("One of the Original Lengths has been lost.");
      return false;
    }
  }
  if (n == 0) return true;
  CPrecisionPointArray rebuilt;
  rebuilt.Add(m_vertices.GetAt(0)->x, m_vertices.GetAt(0)->y, 0.0);
  for (int j = 1; j < n; ++j) {
    const CPrecisionPoint& previous = *rebuilt.GetLast();
    const CWall& wall = *m_walls.GetAt(j);
    // Bearings count in degrees clockwise from the positive y axis, hence sine for x and cosine
    // for y. From (0,0), length 10 at bearing 90 leads to (10,0), and at bearing 0 to (0,10).
    CPrecisionPoint* next = rebuilt.Add(previous.x + wall.m_dLength * SinDegrees(wall.m_dBearing),
                                        previous.y + wall.m_dLength * CosDegrees(wall.m_dBearing));
    if (!next->IsFinite()) return false;
  }
  m_vertices.CopyCoordinates(rebuilt);
  ComputeExtents();
  // Measured sides need not lead back exactly to the start, so the rebuilt outline no longer
  // counts as closed.
  m_nClosed = 0;
  return true;
}

bool CRegion::CopyVertices(const CPrecisionPointArray& source) {
  const int n = std::min(m_vertices.GetSize(), source.GetSize());
  // The points are checked before any is copied, so that a non-finite one cannot leave the outline
  // half replaced.
  for (int i = 0; i < n; ++i)
    if (!source.GetAt(i)->IsFinite()) return false;
  m_vertices.CopyCoordinates(source);
  ComputeExtents();
  return true;
}

// --- Spreading a closing error ----------------------------------------------------------

bool CRegion::SpreadMisclosure() {
  CPrecisionPoint misclosure;
  // The leading :: picks the free function that works on a vertex list; without it the name would
  // find this member. The gap it reports is kept in m_referencePoint.
  if (!::SpreadMisclosure(m_vertices, misclosure)) return false;
  m_referencePoint.x = misclosure.x;
  m_referencePoint.y = misclosure.y;
  ComputeExtents();
  return true;
}

bool CRegion::SpreadMisclosureToPoint(const CPrecisionPoint& target, int end) {
  if (!target.IsFinite()) return false;
  CPrecisionPoint gap;
  if (!::SpreadMisclosureToPoint(m_vertices, target, end, gap)) return false;
  m_referencePoint.x = gap.x;
  m_referencePoint.y = gap.y;
  ComputeExtents();
  return true;
}

bool CRegion::TurnSidesAfter(double angle, int from) {
  if (!std::isfinite(angle) || !::TurnSidesAfter(m_vertices, angle, from)) return false;
  ComputeExtents();
  return true;
}

// --- Measures ----------------------------------------------------------------------------

void CRegion::ComputeExtents() {
  // In plan coordinates y grows upwards, so the top left corner is (minX, maxY). A region without
  // vertices gets both corners at (0,0).
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (const CPrecisionPoint* p : m_vertices) {
    if (first) {
      minX = maxX = p->x;
      minY = maxY = p->y;
      first = false;
      continue;
    }
    minX = std::fmin(minX, p->x);
    maxX = std::fmax(maxX, p->x);
    minY = std::fmin(minY, p->y);
    maxY = std::fmax(maxY, p->y);
  }
  *m_pTopLeft = CPrecisionPoint(minX, maxY, 0.0);
  *m_pBottomRight = CPrecisionPoint(maxX, minY, 0.0);
  ExtentsChanged();
}

namespace {
// One counter shared by all regions. A caller that remembers its value can tell by comparing
// whether some region's extents may have been recomputed since. The relaxed order keeps the count
// itself exact but does not order other memory between threads.
std::atomic<std::uint64_t> g_extentsGeneration{0};
}  // namespace

std::uint64_t CRegion::ExtentsGeneration() {
  return g_extentsGeneration.load(std::memory_order_relaxed);
}

void CRegion::ExtentsChanged() {
  g_extentsGeneration.fetch_add(1, std::memory_order_relaxed);
}

// Sums the cross products of the sides; the absolute value makes the result independent of drawing
// direction. For (0,0), (4,0), (4,3), (0,3) s1 is 0 and s2 is 24, which gives 12.
double CRegion::GetArea() const {
  const int n = m_vertices.GetSize();
  if (n == 0) return 0.0;
  double s1 = 0.0, s2 = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const CPrecisionPoint& a = *m_vertices.GetAt(i);
    const CPrecisionPoint& b = *m_vertices.GetAt(i + 1);
    s1 += b.x * a.y;
    s2 += b.y * a.x;
  }
  const CPrecisionPoint& first = *m_vertices.GetAt(0);
  const CPrecisionPoint& last = *m_vertices.GetAt(n - 1);
  // An outline that is not closed is closed here for the calculation only.
  if (!last.IsSamePosition(first)) {
    s1 += first.x * last.y;
    s2 += first.y * last.x;
  }
  return std::fabs(s1 - s2) / 2.0;
}

// Adds the sides between successive vertices and, unlike GetArea, no closing side. The 4 by 3
// rectangle gives 14 with its closing vertex and 11 without it.
double CRegion::GetPerimeter() const {
  double sum = 0.0;
  for (int i = 0; i + 1 < m_vertices.GetSize(); ++i) {
    const CPrecisionPoint& a = *m_vertices.GetAt(i);
    const CPrecisionPoint& b = *m_vertices.GetAt(i + 1);
    sum += std::hypot(b.x - a.x, b.y - a.y);
  }
  return sum;
}

// Works on m_planeLines, so these must match the outline. A point on a line counts as inside;
// otherwise a ray is sent upwards from p and an odd number of crossings means inside. With no
// lines the answer is false.
bool CRegion::ContainsPoint(const CPrecisionPoint& p) const {
  for (const CLine* line : m_planeLines)
    if (line->IsPointOnLine(p)) return true;
  int count = 0;
  for (const CLine* line : m_planeLines) {
    const CPrecisionPoint& a = line->m_start;
    const CPrecisionPoint& b = line->m_end;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // A vertical line runs parallel to the ray and is left out; the lines meeting it at its ends
    // decide the count.
    if (std::fabs(dx) <= 1e-6) continue;
    const double t = (p.x - a.x) / dx;
    if (t < -1e-6 || t > 1.000001) continue;
    const CPrecisionPoint c(a.x + t * dx, a.y + t * dy);
    if (!(p.y < c.y)) continue;
    const CPrecisionPoint* nearVertex = nullptr;
    for (const CPrecisionPoint* v : m_vertices)
      if (v->IsNear(c)) {
        nearVertex = v;
        break;
      }
    if (nearVertex == nullptr) {
      ++count;
      continue;
    }
    // At a vertex, count the lines that end there and come from the left, so that a ray
    // through a corner counts once when it crosses the outline and not when it touches it.
    if (line->m_start.IsNear(c) || line->m_end.IsNear(c)) {
      const CPrecisionPoint& other = line->m_start.IsNear(c) ? line->m_end : line->m_start;
      // Below a peak at (5,10) with neighbours (0,0) and (10,0), the ray meets both sloping lines
      // at the peak, but only the one from the left counts, giving one crossing. Where both
      // neighbours lie to the left the corner counts twice, which leaves the parity unchanged.
      if (other.x < c.x) ++count;
    } else {
      ++count;
    }
  }
  return count % 2 == 1;
}

bool CRegion::FindCommonSide(CPrecisionPoint& a, CPrecisionPoint& b, const CRegion& other) const {
  for (int i = 0; i + 1 < m_vertices.GetSize(); ++i) {
    const CLine side(*m_vertices.GetAt(i), *m_vertices.GetAt(i + 1));
    for (int j = 0; j + 1 < other.m_vertices.GetSize(); ++j) {
      const CLine otherSide(*other.m_vertices.GetAt(j), *other.m_vertices.GetAt(j + 1));
      if (side.IsSameLine(otherSide)) {
        // The ends are given in the order of this region's side. When no side matches, a and b
        // keep what they held.
        a.Copy(side.m_start);
        b.Copy(side.m_end);
        return true;
      }
    }
  }
  return false;
}

bool CRegion::SharesSide(const CRegion& other) const {
  CPrecisionPoint a, b;
  return FindCommonSide(a, b, other);
}

void CRegion::MatchCeilingHeight(const CRegion& other) {
  CPrecisionPoint a, b;
  if (!FindCommonSide(a, b, other)) {
    ShowMessage(kSystemFailedMessage);
    return;
  }
  auto heightAt = [&](const CPrecisionPoint& p) {
    // Ceiling heights are relative to the region's own floor. If the other floor is at 0.5 with
    // its ceiling 2.5 above it and this floor is at 0.2, the height here is 2.8. When both are to
    // be matched, MatchFloorLevel must therefore come first.
    return HeightAtPoint(other.m_floorLevelMarkers, p.x, p.y) + HeightAtPoint(other.m_ceilingMarkers, p.x, p.y) -
           HeightAtPoint(m_floorLevelMarkers, p.x, p.y);
  };
  const double za = heightAt(a);
  const double zb = heightAt(b);
  m_ceilingMarkers.DeleteAllElements();
  m_ceilingMarkers.Add(a.x, a.y, za);
  m_ceilingMarkers.Add(b.x, b.y, zb);
}

void CRegion::MatchFloorLevel(const CRegion& other) {
  CPrecisionPoint a, b;
  if (!FindCommonSide(a, b, other)) {
    ShowMessage(kSystemFailedMessage);
    return;
  }
  const double za = HeightAtPoint(other.m_floorLevelMarkers, a.x, a.y);
  const double zb = HeightAtPoint(other.m_floorLevelMarkers, b.x, b.y);
  // Both levels are read before the markers are replaced; the two new markers hold the other
  // region's level at the ends of the common side.
  m_floorLevelMarkers.DeleteAllElements();
  m_floorLevelMarkers.Add(a.x, a.y, za);
  m_floorLevelMarkers.Add(b.x, b.y, zb);
}

// --- Moving -----------------------------------------------------------------------------

void CRegion::Offset(const CPrecisionPoint& v) {
  if (!v.IsFinite()) return;
  m_vertices.Offset(v);
  m_floorLevelMarkers.Offset(v);
  m_ceilingMarkers.Offset(v);
  m_falseCeilingMarkers.Offset(v);
  m_texts.Translate(v);
  m_roomLabels.Translate(v);
  m_floorCoveringLabels.Translate(v);
  m_beams.TranslatePoints(v);
  m_beams.OffsetLinkedRooms(v);
  m_beamEnds.TranslatePoints(v);
  if (m_pGrid) m_pGrid->OffsetTileRooms(v);
  for (CLineArray* lines : {&m_gridLines, &m_planeLines}) {
    for (CLine* line : *lines) {
      line->m_start.Offset(v);
      line->m_end.Offset(v);
    }
  }
  ComputeExtents();
}

void CRegion::RotatePoint(CPrecisionPoint& p, const CPrecisionPoint& c, double a) {
  // Both differences are taken first, because p.x is overwritten before p.y is computed. The angle
  // is in radians: a quarter turn about (0,0) takes (1,0) to (0,1).
  const double dx = p.x - c.x;
  const double dy = p.y - c.y;
  p.x = c.x + std::cos(a) * dx - std::sin(a) * dy;
  p.y = c.y + std::sin(a) * dx + std::cos(a) * dy;
}

bool CRegion::HasVertexInRect(double originX, double originY, double scale, int centreX, int centreY) {
  ViewHost* host = GetViewHost();
  if (host == nullptr) return false;
  if (host->GetDocument() != nullptr) m_pDocument = host->GetDocument();
  const ScreenRect r = host->GetSelectionRect();
  // The rectangle may have been dragged in any direction, so its sides are put in order first. The
  // test is strict: a vertex exactly on the border does not count.
  const int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  const int top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  for (const CPrecisionPoint* v : m_vertices) {
    const ScreenPoint s = PlanToScreen(v->x, v->y, originX, originY, scale, centreX, centreY);
    if (s.x > left && s.x < right && s.y > top && s.y < bottom) return true;
  }
  return false;
}

bool CRegion::IsOffScreen(double originX, double originY, double scale, int centreX, int centreY) const {
  const ScreenPoint tl = PlanToScreen(m_pTopLeft->x, m_pTopLeft->y, originX, originY, scale, centreX, centreY);
  const ScreenPoint br = PlanToScreen(m_pBottomRight->x, m_pBottomRight->y, originX, originY, scale, centreX, centreY);
  // The window is taken to reach from 0 to twice the centre in each direction, with y growing
  // downwards. With centreX = 400, a region whose left edge falls at 801 is off screen. The
  // extents must be up to date.
  const bool onScreen = br.y >= 0 && tl.y <= 2 * centreY && tl.x <= 2 * centreX && br.x >= 0;
  return !onScreen;
}

// --- Nearest objects -------------------------------------------------------------------

namespace {

template <class T, class Search>
bool FindNearestOver(const CRegionArray& regions, T*& found, double& distance, CRegion*& where, Search search) {
  found = nullptr;
  where = nullptr;
  distance = kNearestStart;
  for (CRegion* region : regions) {
    T* candidate = nullptr;
    double best = kNearestStart;
    if (!search(*region, candidate, best)) continue;
    if (candidate != nullptr && best < distance) {
      distance = best;
      found = candidate;
      where = region;
    }
  }
  // The result is true even when nothing was found, so callers have to test the found pointer for
  // null. On equal distances the earlier region wins.
  return true;
}

}  // namespace

bool CRegionArray::FindNearestBeam(const ScreenPoint& point, CBeam*& beam, double& distance, CRegion*& region) const {
  return FindNearestOver(*this, beam, distance, region, [&](CRegion& r, CBeam*& c, double& best) {
    if (r.m_nPick != 1 && r.m_nBeamLink != 1) return false;
    r.EnsureLaidOut();  // the outlines of the last drawing
    return r.m_beams.FindBeamAtPoint(point, c, best) != 0;
  });
}

bool CRegionArray::FindNearestStair(const ScreenPoint& point, CStair*& stair, double& distance,
                                    CRegion*& region) const {
  return FindNearestOver(*this, stair, distance, region, [&](CRegion& r, CStair*& c, double& best) {
    if (r.m_nPick != 1) return false;
    // The layout must be current before the hit test, which compares against screen positions.
    r.EnsureLaidOut();
    return r.m_stairs.FindStairAtPoint(point, c, best) != 0;
  });
}

bool CRegionArray::FindNearestCamera(const ScreenPoint& point, CCamera*& camera, double& distance,
                                     CRegion*& region) const {
  return FindNearestOver(*this, camera, distance, region, [&](CRegion& r, CCamera*& c, double& best) {
    CPlacedSymbol* symbol = nullptr;
    r.EnsureLaidOut();
    if (r.m_cameras.FindSymbolAtPoint(point, symbol, best) == 0) return false;
    // The search returns the base type. If the symbol is not a CCamera the cast gives null, and
    // FindNearestOver passes over this region.
    c = dynamic_cast<CCamera*>(symbol);
    return true;
  });
}

bool CRegionArray::FindNearestPlacedSymbol(const ScreenPoint& point, CPlacedSymbol*& symbol, double& distance,
                                           CRegion*& region) const {
  return FindNearestOver(*this, symbol, distance, region, [&](CRegion& r, CPlacedSymbol*& c, double& best) {
    r.EnsureLaidOut();
    return r.m_placedSymbols.FindSymbolAtPoint(point, c, best) != 0;
  });
}

std::string TextAfterFirstLine(const std::string& text) {
  if (text.find("\r\n") == std::string::npos) return "##LINENOTFOUND##";
  // The cut is made just after the first carriage return, leaving the line feed in front for Trim
  // to take off: "Hall\r\n3.20" becomes "3.20".
  return Trim(text.substr(text.find('\r') + 1));
}
