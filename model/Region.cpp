#include "model/Region.h"

#include <algorithm>
#include <unordered_map>

#include "model/KOVDoc.h"
#include "model/Room.h"
#include "model/ViewHost.h"
#include "platform/core/Archive.h"
#include "platform/core/Prompt.h"

namespace {

CKOVDoc* ViewDocument() {
  ViewHost* host = GetViewHost();
  return host != nullptr ? host->GetDocument() : nullptr;
}

// Which fields of the region record a file carries, by its version tag.
enum class RecordGroup { A, B, C, D, E, F };

RecordGroup GroupOf(FileVersion v) {
  switch (v) {
    case FileVersion::v500:
    case FileVersion::v531:
      return RecordGroup::A;
    case FileVersion::v510:
      return RecordGroup::B;
    case FileVersion::v520:
      return RecordGroup::C;
    case FileVersion::v540:
      return RecordGroup::D;
    case FileVersion::v541:
      return RecordGroup::E;
    case FileVersion::v542:
      break;
  }
  return RecordGroup::F;
}

// Writes a point list in the object-list record without taking it over (the list may be
// another region's vertices).
void WritePointList(Archive& ar, const CPrecisionPointArray& points) {
  ar.WriteCount(static_cast<std::size_t>(points.GetSize()));
  for (const CPrecisionPoint* p : points) ar.WriteObject(p);
}

// The repair of a short wall list is reported once per load, when the load has succeeded.
struct WallRepairNotice {
  bool pending = false;
};

}  // namespace

// A tile room's source outline is stored in place as the source region's vertices, so in a
// stream its points are the same objects as that region's vertices (which may come before or
// after it). Loading keeps only their positions while the stream is read; when the load
// closes, a region whose outline is exactly another region's vertex list follows that list
// again, and any other outline becomes an owned copy. Every point then has one owner.
class SourceOutlineFixup {
 public:
  struct Pending {
    CRegion* region;
    std::vector<CPrecisionPoint*> points;
  };

  void Add(Archive& ar, CRegion* region, std::vector<CPrecisionPoint*> points) {
    if (m_pending.empty()) ar.AtClose([this, &ar] { Run(ar); });
    m_pending.push_back({region, std::move(points)});
  }

 private:
  void Run(Archive& ar) {
    std::unordered_map<const CPrecisionPoint*, CRegion*> firstVertexOf;
    for (Persistent* object : ar.LoadedObjects()) {
      auto* region = dynamic_cast<CRegion*>(object);
      if (region != nullptr && !region->m_vertices.IsEmpty() && ar.IsAdopted(region))
        firstVertexOf.emplace(region->m_vertices.GetAt(0), region);
    }
    for (Pending& p : m_pending) {
      CRegion* source = nullptr;
      auto it = firstVertexOf.find(p.points.front());
      if (it != firstVertexOf.end() && it->second != p.region &&
          it->second->m_vertices.GetSize() == static_cast<int>(p.points.size())) {
        source = it->second;
        for (std::size_t i = 0; i < p.points.size(); ++i)
          if (source->m_vertices.GetAt(static_cast<int>(i)) != p.points[i]) source = nullptr;
      }
      if (source != nullptr) {
        p.region->FollowSourceOutline(*source);
      } else {
        p.region->m_ownSourceOutline.DeleteAllElements();
        for (const CPrecisionPoint* point : p.points) p.region->m_ownSourceOutline.Add(*point);
      }
    }
    m_pending.clear();
  }

  std::vector<Pending> m_pending;
};

CRegion::CRegion()
    : m_pTopLeft(std::make_unique<CPrecisionPoint>()),
      m_pBottomRight(std::make_unique<CPrecisionPoint>()),
      m_pDocument(ViewDocument()),
      m_pGrid(std::make_unique<CGridManager>()) {}

CRegion::CRegion(CRoom* owner)
    : m_pTopLeft(std::make_unique<CPrecisionPoint>()),
      m_pBottomRight(std::make_unique<CPrecisionPoint>()),
      m_pOwner(owner) {
  m_pDocument = owner != nullptr && owner->Document() != nullptr ? owner->Document() : ViewDocument();
  m_pGrid = std::make_unique<CGridManager>(this);
}

CRegion::~CRegion() {
  // Regions following this one's vertices keep what they drew from.
  for (CRegion* follower : m_outlineFollowers) {
    follower->m_pOutlineSource = nullptr;
    follower->m_ownSourceOutline.CopyFrom(m_vertices);
  }
  if (m_pOutlineSource != nullptr) {
    auto& list = m_pOutlineSource->m_outlineFollowers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

CKOVDoc* CRegion::Document() const {
  return m_pDocument != nullptr ? m_pDocument : ViewDocument();
}

void CRegion::SetModified() const {
  if (CKOVDoc* doc = Document()) doc->SetModifiedFlag();
}

void CRegion::SetEditState(int state) {
  m_nState = kRegionStateVertex;
  if (state == 3) m_nCurrent = 1;
}

// --- Source outline ---------------------------------------------------------------------

const CPrecisionPointArray& CRegion::SourceOutline() const {
  return m_pOutlineSource != nullptr ? m_pOutlineSource->m_vertices : m_ownSourceOutline;
}

void CRegion::FollowSourceOutline(CRegion& source) {
  if (&source == this || m_pOutlineSource == &source) return;
  DetachSourceOutline();
  m_ownSourceOutline.DeleteAllElements();
  m_pOutlineSource = &source;
  source.m_outlineFollowers.push_back(this);
}

void CRegion::DetachSourceOutline() {
  if (m_pOutlineSource == nullptr) return;
  CRegion* source = m_pOutlineSource;
  auto& list = source->m_outlineFollowers;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  m_pOutlineSource = nullptr;
  m_ownSourceOutline.CopyFrom(source->m_vertices);
}

// --- Emptying -------------------------------------------------------------------------

// Region 0 of the room built from the beam, when this region hands its linked beams over and
// that room is still one of the document's rooms; null otherwise. A linked room that was
// deleted is recognised by its absence from the room list, without being read.
CRegion* CRegion::HandOverTarget(const CBeam* beam) const {
  if (m_nBeamLink != 1 || beam == nullptr || beam->m_nLinked != 1 || beam->m_pLinkedRoom == nullptr) return nullptr;
  const CKOVDoc* doc = Document();
  if (doc == nullptr || !doc->m_rooms.Contains(beam->m_pLinkedRoom)) return nullptr;
  CRegion* target = beam->m_pLinkedRoom->FirstRegion();
  return target != this ? target : nullptr;
}

void CRegion::ReleaseBeams(bool relink) {
  if (relink) {
    while (!m_beams.IsEmpty()) {
      CBeam* beam = m_beams.GetAt(0);
      CRegion* target = HandOverTarget(beam);
      if (target != nullptr && beam->m_pOwner != target) {
        std::unique_ptr<CBeam> moved = m_beams.Detach(0);
        moved->m_pOwner = target;
        moved->m_nRegionId = target->m_nId;
        moved->m_nStartVertex = moved->m_nLinkStartVertex;
        moved->m_nStartWall = moved->m_nLinkStartWall;
        moved->m_dStartDistance = moved->m_dLinkStartDistance;
        moved->m_nStartLinked = 1;
        target->m_beams.Add(std::move(moved));
      } else {
        // The beam goes with its end: an end left behind in another region would be stored
        // for ever and could pair up with a later beam of the same number.
        m_beams.RemoveBeam(beam);
      }
    }
    while (!m_beamEnds.IsEmpty()) {
      CBeamEnd* end = m_beamEnds.GetAt(0);
      CBeam* beam = end->m_pBeam;
      CRegion* target = HandOverTarget(beam);
      if (target != nullptr) {
        std::unique_ptr<CBeamEnd> moved = m_beamEnds.Detach(0);
        moved->m_pRegion = target;
        moved->m_nRegionId = target->m_nId;
        moved->m_nEndVertex = beam->m_nLinkEndVertex;
        moved->m_nEndWall = beam->m_nLinkEndWall;
        moved->m_dEndDistance = beam->m_dLinkEndDistance;
        beam->m_nEndLinked = 1;
        target->m_beamEnds.Add(std::move(moved));
      } else {
        m_beamEnds.RemoveForBeam(end, 0);
      }
    }
    return;
  }
  while (!m_beamEnds.IsEmpty()) {
    CBeamEnd* end = m_beamEnds.GetAt(0);
    CBeam* beam = end->m_pBeam;
    CRegion* owner = beam != nullptr ? beam->m_pOwner : nullptr;
    const int before = m_beamEnds.GetSize();
    if (owner != nullptr && owner->m_beams.Contains(beam)) owner->m_beams.RemoveBeam(beam);  // deletes this end too
    if (m_beamEnds.GetSize() == before) m_beamEnds.RemoveForBeam(end, 0);
  }
  while (!m_beams.IsEmpty()) m_beams.RemoveBeam(m_beams.GetAt(0));
}

void CRegion::DeleteAll(bool relink) {
  ReleaseBeams(relink);
  m_vertices.DeleteAllElements();
  m_walls.DeleteAllElements();
  m_stairs.DeleteAllElements();
  m_placedSymbols.DeleteAllElements();
  m_ceilingMarkers.DeleteAllElements();
  m_floorLevelMarkers.DeleteAllElements();
  m_braces.DeleteAllElements();
  m_freezes.DeleteAllElements();
  m_texts.DeleteAllElements();
  m_floorCoveringLabels.DeleteAllElements();
  m_roomLabels.DeleteAllElements();
  m_planeLines.DeleteAllElements();
  m_gridLines.DeleteAllElements();
  m_extraLines.DeleteAllElements();
  m_extraPoints.DeleteAllElements();
  m_falseCeilingMarkers.DeleteAllElements();
  m_cameras.DeleteAllElements();
  m_pGrid.reset();
}

void CRegion::DeleteGrid() {
  if (m_pGrid) m_pGrid->DeleteTiles();
  m_pGrid.reset();
}

void CRegion::RemoveFromRoom() {
  if (m_pOwner == nullptr) return;
  m_pOwner->m_regions.Delete(this);  // this region is gone afterwards
}

// --- Copy --------------------------------------------------------------------------------

void CRegion::Copy(const CRegion& source) {
  if (&source == this) return;
  source.EnsureLaidOut();
  DeleteAll(true);

  m_nId = source.m_nId;
  m_nBeamLink = source.m_nBeamLink;
  m_nTile = source.m_nTile;
  m_nCurrent = source.m_nCurrent;
  m_pDocument = source.m_pDocument;
  m_strName = source.m_strName;
  m_nBeamRoom = source.m_nBeamRoom;
  m_nScreen1 = source.m_nScreen1;
  m_nScreen2 = source.m_nScreen2;
  m_nSelectedItem = source.m_nSelectedItem;
  m_nState = source.m_nState;
  m_nSecondIndex = source.m_nSecondIndex;
  m_pOwner = source.m_pOwner;
  m_nClosed = source.m_nClosed;
  m_nOrientation = source.m_nOrientation;
  m_nGridRegion = source.m_nGridRegion;
  m_strNote = source.m_strNote;
  m_nTime1 = source.m_nTime1;
  m_nTime2 = source.m_nTime2;
  m_nTime3 = source.m_nTime3;
  m_referencePoint.Copy(source.m_referencePoint);
  m_pTopLeft->Copy(*source.m_pTopLeft);
  m_pBottomRight->Copy(*source.m_pBottomRight);
  ExtentsChanged();
  m_integers.clear();

  DetachSourceOutline();
  for (const CPrecisionPoint* p : source.SourceOutline()) m_ownSourceOutline.Add(*p);

  m_vertices.CopyFrom(source.m_vertices);
  for (const CWall* w : source.m_walls) m_walls.Add(std::make_unique<CWall>(*w));
  m_stairs.AppendCopies(source.m_stairs);
  m_cameras.AppendCopies(source.m_cameras);
  // The copies are held by this region, so it is where they lie, whatever region the
  // originals lay in (which may be gone before the copies are relinked by their pairs).
  for (const CBeamEnd* e : source.m_beamEnds) {
    auto copy = std::make_unique<CBeamEnd>();
    copy->CopyFrom(*e);
    copy->m_pRegion = this;
    m_beamEnds.Add(std::move(copy));
  }
  for (const CBeam* b : source.m_beams) {
    auto copy = std::make_unique<CBeam>();
    copy->CopyFrom(*b);
    copy->m_pOwner = this;
    m_beams.AddBeam(std::move(copy));
  }
  m_placedSymbols.AppendCopies(source.m_placedSymbols);
  m_ceilingMarkers.CopyFrom(source.m_ceilingMarkers);
  m_falseCeilingMarkers.CopyFrom(source.m_falseCeilingMarkers);
  m_floorLevelMarkers.CopyFrom(source.m_floorLevelMarkers);
  m_braces.AppendCopies(source.m_braces);
  m_freezes.AppendCopies(source.m_freezes);
  m_texts.AppendCopies(source.m_texts);
  m_roomLabels.AppendCopies(source.m_roomLabels);
  m_floorCoveringLabels.AppendCopies(source.m_floorCoveringLabels);
  m_planeLines.AppendCopies(source.m_planeLines);
  m_gridLines.AppendCopies(source.m_gridLines);
  m_extraLines.AppendCopies(source.m_extraLines);
  m_extraPoints.CopyFrom(source.m_extraPoints);

  m_pGrid = std::make_unique<CGridManager>(this);
  if (source.m_pGrid) m_pGrid->CopyFrom(*source.m_pGrid);
}

void CRegion::RelinkBeams(const CRoomArray& rooms) {
  m_beams.ResolveOwners(*this, rooms);
  m_beamEnds.ResolveOwners(*this, rooms);
}

void CRegion::RelinkBeamRooms(const CRoomArray& rooms) {
  m_beams.RelinkOwner(rooms);
  m_beamEnds.RelinkOwner(rooms);
}

// --- The stored record ----------------------------------------------------------------

void CRegion::ReadWallsRepaired(Archive& ar, int group) {
  m_walls.Serialize(ar, this);
  if (group < static_cast<int>(RecordGroup::C)) return;
  if (m_walls.GetSize() >= m_vertices.GetSize()) return;
  while (m_walls.GetSize() < m_vertices.GetSize()) m_walls.Add(std::make_unique<CWall>());
  WallRepairNotice& notice = ar.LoadState<WallRepairNotice>();
  if (!notice.pending) {
    notice.pending = true;
    ar.AtClose([] { ShowMessage("A file error has occured and has been fixed"); });
  }
}

void CRegion::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    EnsureLaidOut();  // the label anchors are stored
    ar << m_strName << m_nBeamRoom << m_nClosed << m_nOrientation << m_nTime1 << m_nTime2 << m_nTime3 << m_nId
       << m_nGridRegion << m_nBeamLink << m_nTile << m_nSourceRegionId;
    ar.WriteObject(m_pTopLeft.get());
    ar.WriteObject(m_pBottomRight.get());
    ar << m_strNote;
    m_ceilingMarkers.Serialize(ar, this);
    m_falseCeilingMarkers.Serialize(ar, this);
    m_floorLevelMarkers.Serialize(ar, this);
    m_vertices.Serialize(ar, this);
    m_stairs.Serialize(ar, this);
    m_placedSymbols.Serialize(ar, this);
    m_texts.Serialize(ar, this);
    m_planeLines.Serialize(ar, this);
    m_extraLines.Serialize(ar, this);
    m_extraPoints.Serialize(ar, this);
    m_nSelectedItem = -1;
    m_freezes.Serialize(ar, this);
    m_braces.Serialize(ar, this);
    m_gridLines.Serialize(ar, this);
    if (m_pGrid) {
      m_pGrid->Serialize(ar);
    } else {
      CGridManager empty(this);  // a region emptied of its grid stores a fresh one
      empty.Serialize(ar);
    }
    WritePointList(ar, SourceOutline());
    m_roomLabels.Serialize(ar, this);
    m_floorCoveringLabels.Serialize(ar, this);
    m_cameras.Serialize(ar, this);
    m_walls.Serialize(ar, this);
    m_referencePoint.Serialize(ar);
    return;
  }

  if (CKOVDoc* doc = ArchiveDocument(ar)) m_pDocument = doc;
  const RecordGroup g = GroupOf(ArchiveVersion(ar));
  const bool fromC = g >= RecordGroup::C;
  const bool fromD = g >= RecordGroup::D;

  ar >> m_strName >> m_nBeamRoom >> m_nClosed >> m_nOrientation;
  if (fromC) ar >> m_nTime1 >> m_nTime2 >> m_nTime3 >> m_nId;
  if (fromD) {
    ar >> m_nGridRegion >> m_nBeamLink >> m_nTile >> m_nSourceRegionId;
    if (auto corner = ar.ReadOwned<CPrecisionPoint>(this)) m_pTopLeft = std::move(corner);
    if (auto corner = ar.ReadOwned<CPrecisionPoint>(this)) m_pBottomRight = std::move(corner);
    ExtentsChanged();
  }
  if (g >= RecordGroup::E) ar >> m_strNote;
  m_ceilingMarkers.Serialize(ar, this);
  if (fromD) m_falseCeilingMarkers.Serialize(ar, this);
  m_floorLevelMarkers.Serialize(ar, this);
  m_vertices.Serialize(ar, this);
  m_stairs.Serialize(ar, this);
  m_placedSymbols.Serialize(ar, this);
  m_texts.Serialize(ar, this);
  m_planeLines.Serialize(ar, this);
  m_extraLines.Serialize(ar, this);
  m_extraPoints.Serialize(ar, this);
  m_nSelectedItem = -1;
  m_freezes.Serialize(ar, this);
  m_braces.Serialize(ar, this);
  if (fromD) {
    m_gridLines.Serialize(ar, this);
    if (!m_pGrid) m_pGrid = std::make_unique<CGridManager>();
    m_pGrid->Serialize(ar);
    const std::size_t count = ar.ReadCount(2);
    std::vector<CPrecisionPoint*> outline;
    outline.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      if (CPrecisionPoint* p = ar.ReadUnowned<CPrecisionPoint>()) outline.push_back(p);
    DetachSourceOutline();
    m_ownSourceOutline.DeleteAllElements();
    if (!outline.empty()) ar.LoadState<SourceOutlineFixup>().Add(ar, this, std::move(outline));
    m_roomLabels.Serialize(ar, this);
    m_floorCoveringLabels.Serialize(ar, this);
  }
  if (g == RecordGroup::F) m_cameras.Serialize(ar, this);
  if (g != RecordGroup::A) ReadWallsRepaired(ar, static_cast<int>(g));
  if (g == RecordGroup::C) {
    m_beams.Serialize(ar, this);
    m_beamEnds.Serialize(ar, this);
  }
  m_referencePoint.Serialize(ar);

  if (g == RecordGroup::A) {
    m_walls.DeleteAllElements();
    for (int i = 0; i < m_vertices.GetSize(); ++i) m_walls.Add(std::make_unique<CWall>());
  }
  if (g <= RecordGroup::B) {
    // These files carry no region ids: number the regions as they are read.
    if (CKOVDoc* doc = Document()) m_nId = ++doc->m_nRegionCounter;
  }
  if (!m_pGrid) m_pGrid = std::make_unique<CGridManager>();
  m_pGrid->m_pOwner = this;
}

// --- Region lists -----------------------------------------------------------------------

CRegionArray::~CRegionArray() {
  // Empty every region with relinking before it goes, so that linked beams are handed over.
  while (!IsEmpty()) {
    std::unique_ptr<CRegion> region = Detach(0);
    region->DeleteAll(true);
  }
}

CRegion* CRegionArray::AddRegion(std::unique_ptr<CRegion> region) {
  if (region->m_nId == -1) {
    if (CKOVDoc* doc = region->Document()) region->m_nId = ++doc->m_nRegionCounter;
  }
  return Add(std::move(region));
}
