#pragma once
// The document: owns every model object of the open drawing, its view settings and its
// per-drawing settings.

#include <memory>
#include <string>
#include <string_view>

#include "model/AttributeData.h"
#include "model/Category.h"
#include "model/Line.h"
#include "model/Room.h"
#include "model/TextMessage.h"

class Archive;

// The version tags a drawing file may carry, oldest first.
enum class FileVersion { v500, v510, v520, v531, v540, v541, v542 };

inline constexpr const char* kCurrentVersionTag = "KOVVersion5.42";
// The version a tag names; false when the tag is not one the program reads.
bool ParseVersionTag(std::string_view tag, FileVersion& version);

class CKOVDoc : public Persistent {
  KOV_DECLARE_SERIAL(CKOVDoc)

 public:
  CKOVDoc();
  ~CKOVDoc() override;
  CKOVDoc(const CKOVDoc&) = delete;
  CKOVDoc& operator=(const CKOVDoc&) = delete;

  // The version of the stream being read: the tag read into the document. A document whose
  // tag is not one the program reads (a new drawing) counts as the newest.
  FileVersion GetFileVersion() const;
  void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
  bool IsModified() const { return m_bModified; }

  // Deletes every room, with its regions and attribute tables, handing no beam over.
  void ClearRooms();
  bool HasNonXrefRoom() const;
  // Clears every beam's link to a room that is about to be deleted.
  void ForgetRoom(const CRoom& room);

  int m_nRegionCounter = -1;
  std::string m_strVersion;
  bool m_bModified = false;
  int m_bShowAttributes = 0;
  int m_bShowPaths = 1;
  double m_dScale = 10.0;
  std::unique_ptr<CPrecisionPoint> m_pPanPoint;
  CRoomArray m_rooms;
  CCategoryArray m_layers;
  CFloorArray m_floors;
  CTextMessageArray m_texts;
  CDataTableArray m_dataTables;
  CPrecisionPoint m_lastClick;
};

// The file version of the stream an archive loads: that of its document, the newest without one.
FileVersion ArchiveVersion(const Archive& ar);
// The document an archive belongs to, or null.
CKOVDoc* ArchiveDocument(const Archive& ar);
