#include "model/FileTransformation.h"

#include <cmath>
#include <memory>
#include <vector>

#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/ViewHost.h"
#include "platform/core/Archive.h"

namespace {

constexpr int kFirstId = 1000;

void ClearHighlights(CStationArray& stations) {
  for (CStation* station : stations) station->m_bHighlight = 0;
}

// Lets the view's nearest-vertex pick work on the region.
void MakeVerticesPickable(CRegion& region) {
  region.m_nCurrent = 1;
  region.m_nState = kRegionStateVertex;
}

}  // namespace

// --- FileTransformation ---------------------------------------------------------------------

double FileTransformation::ComputeBearing() {
  const CPrecisionPoint unset = CPrecisionPoint::Unset();
  if (m_first.IsSamePosition(unset) || m_second.IsSamePosition(unset)) return -1.0;
  m_dBearing = CLine(m_first, m_second).GetBearing();
  return m_dBearing;
}

void FileTransformation::AssignId(const CFileTransformationArray& list) {
  if (m_nId < 0) m_nId = list.GetLastId() + 1;
}

void FileTransformation::Serialize(Archive& ar) {
  // Storing writes the newest layout; loading reads what the file's version holds.
  const bool newest = ar.IsStoring() || ArchiveVersion(ar) >= FileVersion::v542;
  ar.Exchange(m_nId);
  ar.Exchange(m_dAngle);
  ar.Exchange(m_dBearing);
  ar.Exchange(m_strName);
  if (newest) {
    ar.Exchange(m_nLink);
    ar.Exchange(m_nTieKind);
  }
  m_first.Serialize(ar);
  m_second.Serialize(ar);
  if (newest) m_tie.Serialize(ar);
  m_offset.Serialize(ar);
  m_line.Serialize(ar);
}

// --- CFileTransformationArray ---------------------------------------------------------------

int CFileTransformationArray::GetLastId() const {
  const int n = GetSize();
  if (n == 0) throw InvalidArgumentException("no transformation has an id");
  const int last = GetAt(n - 1)->m_nId;
  if (last != -1) return last;
  // GetAt raises the invalid-argument error when the only transformation has no id.
  return GetAt(n - 2)->m_nId;
}

int CFileTransformationArray::FindById(int id, FileTransformation*& found) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i)->m_nId == id) {
      found = GetAt(i);
      return i;
    }
  }
  found = nullptr;
  return -1;
}

// --- CFileTransformationManager -------------------------------------------------------------

void CFileTransformationManager::FindNearestStation(const CPrecisionPoint& point, CKOVDoc& doc) {
  double best = 9999999.0;
  m_nNearestStation = -1;
  for (int i = 0; i < doc.m_stations.GetSize(); ++i) {
    const double d = doc.m_stations.GetAt(i)->m_position.Distance(point);
    if (d < best) {
      best = d;
      m_nNearestStation = i;
    }
  }
  double regionDistance = -1.0;
  ViewHost* host = GetViewHost();
  if (host != nullptr && host->FindRegionAtCursorDistance(regionDistance))
    m_nNearestKind = regionDistance > best ? 2 : 1;
  else
    m_nNearestKind = 2;
}

int CFileTransformationManager::StartMeasure(const CPrecisionPoint& point, CKOVDoc& doc) {
  ViewHost* host = GetViewHost();
  CStationArray& stations = doc.m_stations;
  switch (m_nMeasureStep) {
    case 0: {
      FindNearestStation(point, doc);
      ClearHighlights(stations);
      if (host != nullptr) {
        CRegion* compared = host->GetSecondRegion();
        if (compared != nullptr && compared != host->GetCurrentRegion()) {
          compared->m_nSelectedItem = -1;
          compared->m_nSecondIndex = -1;
          compared->m_nCurrent = 0;
          compared->m_nState = kRegionStateNone;
          host->RedrawRegion(*compared);
        }
      }
      if (m_nNearestKind == 1) {
        CRegion* current = host != nullptr ? host->GetCurrentRegion() : nullptr;
        if (current == nullptr) return -1;
        MakeVerticesPickable(*current);
        return host->NearestVertex();
      }
      if (m_nNearestStation < 0 || m_nNearestStation >= stations.GetSize()) return -1;
      stations.GetAt(m_nNearestStation)->m_bHighlight = 1;
      return m_nNearestStation;
    }
    case 1: {
      // The room search that also tells whether it found a room; a found room's region 0 (or
      // whichever region was nearest) becomes the current region.
      double distance = -1.0;
      if (host == nullptr || !host->FindRegionAtCursorDistance(distance)) return 0;
      CRegion* current = host->GetCurrentRegion();
      if (current == nullptr) return 0;
      MakeVerticesPickable(*current);
      return host->NearestVertex();
    }
    case 2: {
      const int index = host != nullptr ? host->FindNearestStation() : -1;
      if (index < 0) return index;
      CStation* station = stations.GetAt(index);  // an index outside the list is refused here
      ClearHighlights(stations);
      m_nNearestStation = index;
      station->m_bHighlight = 1;
      return index;
    }
    default:
      return -1;
  }
}

void CFileTransformationManager::Reset() {
  m_nNextId = kFirstId;
  m_nWork = 0;
  m_transformations.DeleteAllElements();
  m_rooms.RemoveAll();
  // The picks of a measuring step refer into the drawing being closed.
  m_nMeasureStep = 0;
  m_nNearestKind = 0;
  m_nNearestStation = -1;
}

void CFileTransformationManager::RemoveRoom(const CRoom* room) {
  while (m_rooms.Remove(room)) {
  }
}

void CFileTransformationManager::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<std::int32_t>(m_nNextId);
    // Only rooms the stream already holds can be written as references to the drawing's
    // rooms; any other room would come back as a new room that nothing owns.
    int count = 0;
    for (const CRoom* room : m_rooms)
      if (ar.IsStored(room)) ++count;
    ar.WriteCount(static_cast<std::size_t>(count));
    for (const CRoom* room : m_rooms)
      if (ar.IsStored(room)) ar.WriteObject(room);
    m_transformations.Serialize(ar, this);
    return;
  }

  ar >> m_nNextId;
  m_rooms.RemoveAll();
  // The rooms are the document's own, read earlier in the stream; their references are set
  // only when the archive closes, and a room that nobody adopted is left out.
  const std::size_t count = ar.ReadCount(2);
  auto slots = std::make_shared<std::vector<CRoom*>>(count, nullptr);
  for (CRoom*& slot : *slots) ar.ReadReference<CRoom>(this, slot);
  ar.AtClose([this, slots] {
    for (CRoom* room : *slots)
      if (room != nullptr && !m_rooms.Contains(room)) m_rooms.Add(room);
  });
  m_transformations.Serialize(ar, this);
}

// --- Applying -------------------------------------------------------------------------------

void ApplyFileTransformation(CKOVDoc& doc, int firstId, int secondId) {
  CFileTransformationManager& manager = doc.m_fileTransformations;
  if (manager.m_rooms.IsEmpty()) return;
  FileTransformation* first = nullptr;
  FileTransformation* second = nullptr;
  manager.m_transformations.FindById(firstId, first);
  manager.m_transformations.FindById(secondId, second);
  if (first == nullptr || second == nullptr) return;

  const CPrecisionPoint& from = first->m_line.m_start;
  const CPrecisionPoint centre = second->m_line.m_start;
  const CPrecisionPoint move(centre.x - from.x, centre.y - from.y, centre.z - from.z);
  double angle = second->m_line.GetBearing() - first->m_line.GetBearing();
  // A difference of a whole turn is no turn at all.
  if (std::fabs(angle) > 359.99999 && std::fabs(angle) < 360.00001) angle = 0.0;
  const double radians = angle * kPi / 180.0;
  // Lines from a damaged file must not move the stations where the rooms refuse to go.
  if (!move.IsFinite() || !centre.IsFinite() || !std::isfinite(radians)) return;

  manager.m_rooms.Offset(move);
  doc.m_stations.Translate(move);
  manager.m_rooms.Rotate(centre, radians);
  doc.m_stations.Rotate(centre, radians);
}
