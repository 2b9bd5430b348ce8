/*
 * Keeps a room of the plan consistent while it is copied, turned, moved, drawn and stored. The
 * geometry sits in the regions, and whole-room operations pass on to each of them, while labels
 * and beam outlines are handled through the first region alone. The document and its room list are
 * borrowed pointers, set at construction, by attaching or by loading. Turning and moving share a
 * busy flag that makes re-entry harmless. Beams are stored by the room array, after the rooms
 * themselves.
 */
#include "model/Room.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/ViewHost.h"
#include "platform/core/Archive.h"

namespace {

// Gives null when no view host is set, so callers must test the result.
CKOVDoc* ViewDocument() {
  ViewHost* host = GetViewHost();
  return host != nullptr ? host->GetDocument() : nullptr;
}

// Clears a flag when the scope ends, however it ends.
struct BusyScope {
  // Assigning to the parameter writes the caller's flag, since both names refer to the same bool.
  // The flag must be tested before a scope is opened: a nested scope would clear it while the
  // outer one is still running.
  explicit BusyScope(bool& flag) : flag(flag) { flag = true; }
  ~BusyScope() { flag = false; }
  bool& flag;
};

}  // namespace

CRoom::CRoom() : CRoom(ViewDocument()) {}

CRoom::CRoom(CKOVDoc* doc) : m_pRooms(doc != nullptr ? &doc->m_rooms : nullptr), m_pDocument(doc) {}

CRoom::~CRoom() = default;

// A room without a document of its own falls back on the one shown in the view, looked up afresh
// at every call; the result can still be null.
CKOVDoc* CRoom::Document() const {
  return m_pDocument != nullptr ? m_pDocument : ViewDocument();
}

// The list pointer aims inside the document, so both must change together, and the regions follow
// so that none keeps the former document.
void CRoom::AttachDocument(CKOVDoc* doc) {
  m_pDocument = doc;
  m_pRooms = doc != nullptr ? &doc->m_rooms : nullptr;
  for (CRegion* region : m_regions) region->m_pDocument = doc;
}

// Assigning a room to itself has to stop here, because clearing the target would destroy the
// source. The target keeps its own document and room list.
CRoom& CRoom::operator=(const CRoom& source) {
  if (&source == this) return *this;
  Clear();
  m_dCeilingHeight = source.m_dCeilingHeight;
  m_dFalseCeilingHeight = source.m_dFalseCeilingHeight;
  m_nInt4 = source.m_nInt4;
  m_strFloor = source.m_strFloor;
  m_dFloorLevel = source.m_dFloorLevel;
  m_nLinkIndex = source.m_nLinkIndex;
  m_strName = source.m_strName;
  m_nSaved = source.m_nSaved;
  m_nPickedRegion = source.m_nPickedRegion;
  m_nAttributeCompleteness = source.m_nAttributeCompleteness;
  m_labelPoint.Copy(source.m_labelPoint);
  m_nameLabelPosition.Copy(source.m_nameLabelPosition);
  for (const CRegion* region : source.m_regions) {
    auto copy = std::make_unique<CRegion>();
    copy->Copy(*region);
    // The copy belongs to this room, not to the source's.
    copy->m_pOwner = this;
    m_regions.AddRegion(std::move(copy));
  }
  for (const CPrecisionPoint* p : source.m_path) m_path.Add(*p);
  return *this;
}

// Each region leaves the list before its contents are deleted, so the list never holds a
// half-deleted one. The local pointer then destroys it at the end of the pass.
void CRoom::DeleteRegions(bool relink) {
  while (!m_regions.IsEmpty()) {
    std::unique_ptr<CRegion> region = m_regions.Detach(0);
    region->DeleteAll(relink);
  }
}

void CRoom::Clear() {
  DeleteRegions(true);
  m_path.DeleteAllElements();
}

double CRoom::GetArea() const {
  double area = 0.0;
  for (const CRegion* region : m_regions) area += region->GetArea();
  return area;
}

// The busy flag ends a call that comes back to this room while it is still turning, for instance
// round a ring of linked rooms; without it the room would turn twice.
void CRoom::Rotate(const CPrecisionPoint& c, double a, bool withPath) {
  // A turn that is not a number would leave every coordinate not a number.
  if (m_bBusy || !std::isfinite(a) || !c.IsFinite()) return;
  BusyScope busy(m_bBusy);
  if (withPath) m_path.RotateAbout(c, a);
  m_labelPoint.RotateAbout(c, a);
  // The unset position is a marker, not a place: turning it would make it look like a real label
  // position.
  if (!m_nameLabelPosition.IsSamePosition(CPrecisionPoint::Unset())) m_nameLabelPosition.RotateAbout(c, a);
  for (CRegion* region : m_regions) {
    region->m_vertices.RotateAbout(c, a);
    // Walls are turned by the angle alone; no centre is involved.
    region->m_walls.RotateBearings(a);
    region->m_floorLevelMarkers.RotateAbout(c, a);
    region->m_ceilingMarkers.RotateAbout(c, a);
    region->m_falseCeilingMarkers.RotateAbout(c, a);
    region->m_texts.Rotate(c, a);
    region->m_floorCoveringLabels.Rotate(c, a);
    region->m_roomLabels.Rotate(c, a);
    region->m_beams.TransformPoints(c, a);
    region->m_beams.RotateLinkedRooms(c, a);
    region->m_beamEnds.TransformPoints(c, a);
    if (region->m_pGrid) region->m_pGrid->RotateTileRooms(c, a);
    for (CLineArray* lines : {&region->m_gridLines, &region->m_planeLines}) {
      for (CLine* line : *lines) {
        line->m_start.RotateAbout(c, a);
        line->m_end.RotateAbout(c, a);
      }
    }
    // The extents depend on the vertices, so they are recomputed only once those have turned.
    region->ComputeExtents();
  }
  PlaceLabels(1);
  if (CKOVDoc* doc = Document()) doc->SetModifiedFlag();
}

// Follows the same re-entry rule as turning. It does not place the labels anew or set the
// document's modified flag itself.
void CRoom::Offset(const CPrecisionPoint& v, bool withPath) {
  if (m_bBusy || !v.IsFinite()) return;
  BusyScope busy(m_bBusy);
  for (CRegion* region : m_regions) region->Offset(v);
  if (withPath) m_path.Offset(v);
  m_labelPoint.Offset(v);
  if (!m_nameLabelPosition.IsSamePosition(CPrecisionPoint::Unset())) m_nameLabelPosition.Offset(v);
}

void CRoom::PlaceLabels(int flag) {
  ViewHost* host = GetViewHost();
  CRegion* region = FirstRegion();
  if (host == nullptr || region == nullptr) return;
  host->PlaceRoomNameLabel(*region, flag);
  host->PlaceFloorCoveringLabel(*region, flag);
  host->PlaceCeilingHeightLabels(*region, flag);
  host->PlaceFloorLevelLabel(*region, flag);
}

// Covers both the beams that the first region lists and those that merely end in it. An end
// without a beam is passed over, and a beam found both ways is rebuilt twice.
void CRoom::UpdateBeams() {
  CRegion* region = FirstRegion();
  if (region == nullptr) return;
  for (CBeam* beam : region->m_beams) beam->RebuildOutline();
  for (CBeamEnd* end : region->m_beamEnds)
    if (end->m_pBeam != nullptr) end->m_pBeam->RebuildOutline();
}

void CRoom::RedrawBeams() {
  CRegion* region = FirstRegion();
  if (region == nullptr) return;
  for (CBeam* beam : region->m_beams) beam->RebuildOutline();
  const CRoomArray* rooms = m_pRooms;
  for (CBeamEnd* end : region->m_beamEnds) {
    if (end->m_pBeam == nullptr) continue;
    // Without a room list the ends cannot be checked, so the beam is rebuilt anyway.
    if (rooms == nullptr || CBeamEndArray::HasCurrentRoomEnds(*end, *rooms)) end->m_pBeam->RebuildOutline();
  }
}

// Searches depth first along the beam links, using an explicit stack. The visited set ends the
// search when links form a cycle. This room is examined first, so the id of its own first region
// gives true.
bool CRoom::IsLinkedByBeams(int regionId) const {
  std::unordered_set<const CRoom*> visited;
  std::vector<const CRoom*> pending{this};
  while (!pending.empty()) {
    const CRoom* room = pending.back();
    pending.pop_back();
    if (!visited.insert(room).second) continue;
    const CRegion* region = room->FirstRegion();
    if (region == nullptr) continue;
    if (region->m_nId == regionId) return true;
    for (const CBeam* beam : region->m_beams)
      if (beam->m_nStartLinked != 1 && beam->m_nLinked == 1 && beam->m_pLinkedRoom != nullptr)
        pending.push_back(beam->m_pLinkedRoom);
    for (const CBeamEnd* end : region->m_beamEnds) {
      const CBeam* beam = end->m_pBeam;
      if (beam != nullptr && beam->m_nEndLinked != 1 && beam->m_nLinked == 1 && beam->m_pLinkedRoom != nullptr)
        pending.push_back(beam->m_pLinkedRoom);
    }
  }
  return false;
}

// --- Drawing ------------------------------------------------------------------------------

bool CRoom::Draw(DrawingContext& dc, const Pen& pathPen, Color textColour, double originX, double originY, double scale,
                 int centreX, int centreY, const std::function<bool(CRegion&)>& drawRegion) {
  // Attributes and path are drawn before the regions, so the regions come out on top.
  const CKOVDoc* doc = Document();
  if (doc != nullptr && doc->m_bShowAttributes)
    DrawAttributes(dc, originX, originY, scale, centreX, centreY, textColour);
  if (doc != nullptr && doc->m_bShowPaths) DrawPath(dc, pathPen, originX, originY, scale, centreX, centreY);
  // The callback can stop the drawing by returning false, which is passed on. With an empty
  // callback no region is drawn and the result is true.
  for (CRegion* region : m_regions)
    if (drawRegion && !drawRegion(*region)) return false;
  return true;
}

// Each stage follows pointers that the stage before has brought in, so callers should go from 0
// upwards. These are hints only: a wrong order costs time, not correctness.
void CRoom::Prefetch(int stage, PrefetchPurpose purpose) const {
  switch (stage) {
    case 0:
      PrefetchObject(this);
      break;
    case 1:
      m_regions.PrefetchElements();
      break;
    default:
      for (const CRegion* region : m_regions) region->PrefetchLists(purpose);
  }
}

void CRoom::DrawPath(DrawingContext& dc, const Pen& pen, double originX, double originY, double scale, int centreX,
                     int centreY) const {
  if (m_path.GetSize() < 2) return;
  std::vector<ScreenPoint> points;
  points.reserve(static_cast<std::size_t>(m_path.GetSize()));
  for (const CPrecisionPoint* p : m_path)
    points.push_back(PlanToScreen(p->x, p->y, originX, originY, scale, centreX, centreY));
  // The previous pen goes back afterwards, so the caller's context is unchanged.
  const Pen previous = dc.SelectPen(pen);
  dc.Polyline(points);
  dc.SelectPen(previous);
}

void CRoom::DrawAttributes(DrawingContext& dc, double originX, double originY, double scale, int centreX, int centreY,
                           Color textColour) const {
  // Text of one pixel or less is skipped: a scale of 5 gives 0.99975 and draws nothing, while 50
  // gives 9.9975, hence height 9 and width 4. The negated test also rejects a scale that is not a
  // number.
  const double size = scale * 0.19995;
  if (!(size > 1.0)) return;
  const int h = static_cast<int>(size);
  Font font;
  font.face = "Arial";
  font.height = h;
  font.width = h / 2;
  font.weight = 100;
  const Font previousFont = dc.SelectFont(font);
  dc.SetBackgroundMode(BackgroundMode::transparent);
  const Color previousColour = dc.SetTextColor(textColour);
  ScreenPoint at = PlanToScreen(m_labelPoint.x, m_labelPoint.y, originX, originY, scale, centreX, centreY);
  for (const CRoomTable* table : m_tables) {
    for (const CRoomDataField* field : table->m_fields) {
      const ScreenSize extent = dc.GetTextExtent(field->m_strValue);
      dc.TextOutClipped(at.x, at.y, ScreenRect{at.x, at.y, at.x + extent.cx, at.y + extent.cy}, field->m_strValue);
      // Moves down by the height of the value just drawn, so the values of all tables form one
      // column.
      at.y += extent.cy;
    }
  }
  dc.SetTextColor(previousColour);
  dc.SelectFont(previousFont);
  // The mode is set to opaque whatever it was before; only font and colour are restored from saved
  // values.
  dc.SetBackgroundMode(BackgroundMode::opaque);
}

// --- The stored records --------------------------------------------------------------------

void CRoom::Serialize(Archive& ar) {
  // The order of the writes is the file format and must match the reads below. Ceiling height and
  // floor level are written twice, and the loader reads both, the second value winning.
  if (ar.IsStoring()) {
    m_tables.Serialize(ar, this);
    ar << m_strName << m_dCeilingHeight << m_dFloorLevel << m_strNotes << m_strFloor << m_nInt4 << m_nLinkIndex
       << m_dCeilingHeight << m_dFloorLevel << m_strText2 << m_nInt1 << m_nInt5 << m_dFalseCeilingHeight
       << m_strFloorCovering;
    m_labelPoint.Serialize(ar);
    m_nameLabelPosition.Serialize(ar);
    m_regions.Serialize(ar, this);
    m_path.Serialize(ar, this);
    ar.WriteCount(m_strings.size());
    for (const std::string& s : m_strings) ar << s;
    ar << m_bExcludeFromStatistics;
    m_nSaved = 1;
    return;
  }

  // When the archive has no document, the pointers set earlier stay in force.
  if (CKOVDoc* doc = ArchiveDocument(ar)) {
    m_pDocument = doc;
    m_pRooms = &doc->m_rooms;
  }
  const FileVersion v = ArchiveVersion(ar);
  m_tables.Serialize(ar, this);
  ar >> m_strName >> m_dCeilingHeight >> m_dFloorLevel >> m_strNotes >> m_strFloor >> m_nInt4 >> m_nLinkIndex >>
      m_dCeilingHeight >> m_dFloorLevel >> m_strText2 >> m_nInt1 >> m_nInt5;
  // Files older than this version lack these two values, so reading them would shift everything
  // that follows; the members keep what they had.
  if (v >= FileVersion::v540) ar >> m_dFalseCeilingHeight >> m_strFloorCovering;
  m_labelPoint.Serialize(ar);
  if (v >= FileVersion::v541) m_nameLabelPosition.Serialize(ar);
  m_regions.Serialize(ar, this);
  m_path.Serialize(ar, this);
  m_strings.clear();
  const std::size_t count = ar.ReadCount(1);
  for (std::size_t i = 0; i < count; ++i) m_strings.push_back(ar.ReadString());
  ar >> m_bExcludeFromStatistics;
  m_nSaved = 1;
  // The owner is set here, once the regions have been read.
  for (CRegion* region : m_regions) region->m_pOwner = this;
}

void CRoomArray::Serialize(Archive& ar, const Persistent* owner) {
  if (ar.IsStoring()) {
    // Checked before anything is written: a room still being measured has no outline yet.
    for (const CRoom* room : *this)
      if (room->m_regions.IsEmpty())
        throw ArchiveException(ArchiveException::generic,
                               "A room without walls cannot be saved. Finish or cancel the room being measured, "
                               "then save again.");
    // All rooms go out before any beam, so that on loading the rooms a beam can link to have
    // already been read.
    SerializeElements(ar, owner);
    for (CRoom* room : *this) {
      CRegion* region = room->m_regions.GetAt(0);
      region->m_beams.Serialize(ar, region);
      region->m_beamEnds.Serialize(ar, region);
    }
    return;
  }
  SerializeElements(ar, owner);
  for (CRoom* room : *this) {
    // Replaces the pointer the room took from the document, so it names the array that really
    // holds the room.
    room->m_pRooms = this;
    if (room->m_regions.IsEmpty())
      throw ArchiveException(ArchiveException::badIndex, "the file holds a room without an outline");
  }
  // Older files have no beam records at this point, and reading on would consume whatever comes
  // next.
  if (ArchiveVersion(ar) < FileVersion::v540) return;
  for (CRoom* room : *this) {
    CRegion* region = room->m_regions.GetAt(0);
    region->m_beams.Serialize(ar, region);
    region->m_beamEnds.Serialize(ar, region);
  }
}

// --- Room transformations ------------------------------------------------------------------

void RotateRoomWalls(CRegion& region, double angle) {
  // Vertex 0 stays in place and the heights are kept. A closing vertex is rebuilt like the others
  // and meets vertex 0 again up to rounding.
  CPrecisionPointArray& v = region.m_vertices;
  const int n = v.GetSize();
  if (n < 2 || !std::isfinite(angle)) return;
  // The outline is rebuilt from vertex 0 side by side, so every side keeps its length exactly
  // as measured rather than accumulating the error of turning each vertex about vertex 0.
  std::vector<CPrecisionPoint> turned;
  turned.reserve(static_cast<std::size_t>(n));
  turned.push_back(*v.GetAt(0));
  for (int i = 1; i < n; ++i) {
    const CPrecisionPoint& a = *v.GetAt(i - 1);
    const CPrecisionPoint& b = *v.GetAt(i);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A side from (0, 0) to (3, 4) has length 5 and direction 0.927; turned by pi/2 it ends at
    // (-4, 3).
    const double direction = SafeAtan2(dy, dx) + angle;
    const CPrecisionPoint& previous = turned.back();
    turned.emplace_back(previous.x + length * std::cos(direction), previous.y + length * std::sin(direction), b.z);
    // Nothing has been written to the region yet, so an overflow leaves it as it was.
    if (!turned.back().IsFinite()) return;
  }
  for (int i = 0; i < n; ++i) {
    CPrecisionPoint& p = *v.GetAt(i);
    p.x = turned[static_cast<std::size_t>(i)].x;
    p.y = turned[static_cast<std::size_t>(i)].y;
    p.z = turned[static_cast<std::size_t>(i)].z;
  }
  region.ComputeExtents();
}

// Returns the number of rooms moved, this one included. If room 1 links to 0 and room 2 to 1,
// moving room 0 with cascade gives 3. The path choice applies to the first room only; linked rooms
// take their paths along.
int OffsetLinkedRooms(CRoomArray& rooms, CRoom& room, const CPrecisionPoint& vector, bool cascade, bool withPath) {
  room.Offset(vector, withPath);
  int moved = 1;
  if (!cascade) return moved;
  // Down the links from every moved room; a room reached twice (a cycle of
  // links, or a room linked to itself) has already moved and is passed over.
  std::unordered_set<const CRoom*> visited{&room};
  std::vector<CRoom*> pending{&room};
  while (!pending.empty()) {
    CRoom* parent = pending.back();
    pending.pop_back();
    // Links are positions in the list, so a room outside it cannot have others linked to it.
    const int index = rooms.IndexOf(parent);
    if (index < 0) continue;
    for (CRoom* other : rooms) {
      // The link is tested first, so a room is marked visited only when it is about to move;
      // marking it earlier would make its real parent pass it over.
      if (other->m_nLinkIndex != index || !visited.insert(other).second) continue;
      other->Offset(vector, true);
      ++moved;
      pending.push_back(other);
    }
  }
  return moved;
}
