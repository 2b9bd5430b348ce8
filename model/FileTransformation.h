#pragma once
// File transformations: named pairs of points measured in one local frame; applying one moves
// and turns a set of rooms, with the control stations, so that one transformation's line falls
// on another's.

#include <string>
#include <utility>

#include "model/Line.h"
#include "model/RoomSet.h"

class CKOVDoc;
class CFileTransformationArray;

class FileTransformation : public Persistent {
  KOV_DECLARE_SERIAL(FileTransformation)

 public:
  FileTransformation() = default;
  FileTransformation(const FileTransformation&) = delete;
  FileTransformation& operator=(const FileTransformation&) = delete;

  // Bearing of the first point to the second, degrees; -1 when either point is unset.
  double ComputeBearing();
  // Gives the transformation the last id of the list + 1 when it has none.
  void AssignId(const CFileTransformationArray& list);
  void Serialize(Archive& ar) override;

  std::string m_strName = "Unnamed";
  CPrecisionPoint m_first = CPrecisionPoint::Unset();
  CPrecisionPoint m_second = CPrecisionPoint::Unset();
  CLine m_line;
  CLine m_workLine;
  int m_nId = -1;
  int m_nWork = -1;
  int m_nLink = -1;
  double m_dAngle = 0.0;
  double m_dBearing = 0.0;
  CPrecisionPoint m_offset = CPrecisionPoint::Unset();
  CPrecisionPoint m_tie;
  int m_nTieKind = 0;
};

class CFileTransformationArray : public OwningArray<FileTransformation> {
 public:
  int GetLastId() const;
  int FindById(int id, FileTransformation*& found) const;
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
};

class CFileTransformationManager : public Persistent {
  KOV_DECLARE_SERIAL(CFileTransformationManager)

 public:
  void FindNearestStation(const CPrecisionPoint& point, CKOVDoc& doc);
  int StartMeasure(const CPrecisionPoint& point, CKOVDoc& doc);
  // Next id 1000, no transformation, an empty room set (its rooms stay in the drawing).
  void Reset();
  // Forgets a room that is being deleted.
  void RemoveRoom(const CRoom* room);
  // Exchanges the stored state (next id, room set, transformations) with another manager.
  void Swap(CFileTransformationManager& other) {
    using std::swap;
    swap(m_nNextId, other.m_nNextId);
    swap(static_cast<ReferenceArray<CRoom>&>(m_rooms), static_cast<ReferenceArray<CRoom>&>(other.m_rooms));
    swap(m_rooms.m_ownedRooms, other.m_rooms.m_ownedRooms);
    swap(m_rooms.m_regionPairs, other.m_rooms.m_regionPairs);
    swap(m_transformations, other.m_transformations);
  }
  // Writes only rooms that the same stream has already written.
  void Serialize(Archive& ar) override;

  int m_nMeasureStep = 0;
  int m_nNearestKind = 0;
  int m_nNearestStation = -1;
  CRoomSet m_rooms;
  int m_nNextId = 1000;
  CFileTransformationArray m_transformations;
  FileTransformation m_work;
  int m_nWork = 0;
};

// Moves and turns the manager's rooms and all stations so that the first transformation's line
// lies on the second's. Unknown ids change nothing.
void ApplyFileTransformation(CKOVDoc& doc, int firstId, int secondId);
