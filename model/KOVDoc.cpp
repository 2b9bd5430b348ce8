#include "model/KOVDoc.h"

#include "platform/core/Archive.h"

namespace {

struct TagEntry {
  const char* tag;
  FileVersion version;
};

constexpr TagEntry kTags[] = {
    {"KOVVersion5.00", FileVersion::v500}, {"KOVVersion5.10", FileVersion::v510}, {"KOVVersion5.20", FileVersion::v520},
    {"KOVVersion5.31", FileVersion::v531}, {"KOVVersion5.40", FileVersion::v540}, {"KOVVersion5.41", FileVersion::v541},
    {"KOVVersion5.42", FileVersion::v542},
};

}  // namespace

bool ParseVersionTag(std::string_view tag, FileVersion& version) {
  for (const TagEntry& e : kTags) {
    if (tag == e.tag) {
      version = e.version;
      return true;
    }
  }
  return false;
}

CKOVDoc::CKOVDoc() = default;

CKOVDoc::~CKOVDoc() {
  ClearRooms();
}

FileVersion CKOVDoc::GetFileVersion() const {
  FileVersion v;
  return ParseVersionTag(m_strVersion, v) ? v : FileVersion::v542;
}

void CKOVDoc::ClearRooms() {
  while (!m_rooms.IsEmpty()) {
    std::unique_ptr<CRoom> room = m_rooms.Detach(0);
    room->m_tables.DeleteAllElements();
    if (CRegion* first = room->FirstRegion()) first->m_nBeamLink = 0;
    room->DeleteRegions(true);
    room->m_strName.clear();
    room->m_strFloorCovering.clear();
    room->m_strFloor.clear();
  }
}

bool CKOVDoc::HasNonXrefRoom() const {
  for (const CRoom* room : m_rooms)
    if (room->m_strFloor != "XREF") return true;
  return false;
}

void CKOVDoc::ForgetRoom(const CRoom& room) {
  for (CRoom* other : m_rooms)
    for (CRegion* region : other->m_regions)
      for (CBeam* beam : region->m_beams)
        if (beam->m_pLinkedRoom == &room) beam->m_pLinkedRoom = nullptr;
}

CKOVDoc* ArchiveDocument(const Archive& ar) {
  return dynamic_cast<CKOVDoc*>(ar.GetDocument());
}

FileVersion ArchiveVersion(const Archive& ar) {
  const CKOVDoc* doc = ArchiveDocument(ar);
  return doc != nullptr ? doc->GetFileVersion() : FileVersion::v542;
}
