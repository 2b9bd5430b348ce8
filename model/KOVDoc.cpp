#include "model/KOVDoc.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "model/Beam.h"
#include "model/Services.h"
#include "model/ViewHost.h"
#include "platform/core/Archive.h"
#include "platform/core/Clipboard.h"
#include "platform/core/FileIO.h"
#include "platform/core/Paths.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/core/Tick.h"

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

ViewHost* Host() {
  return GetViewHost();
}

// Files of these versions carry the working time and the region counter in their header.
bool HasCounters(FileVersion v) {
  return v == FileVersion::v520 || v >= FileVersion::v540;
}

// The undo snapshot: the drawing it was taken in and the bytes taken. It lives in the program,
// never on the desktop's clipboard, so that nothing the user copies (here, in another program
// or in a second KOV) can replace it; a snapshot of another drawing is never restored.
struct SnapshotOwner {
  std::uint64_t drawing = 0;
  std::string bytes;
};
SnapshotOwner g_snapshot;
std::uint64_t g_nextDrawing = 1;

// The view's current region, remembered by id with its transient fields.
struct RememberedRegion {
  bool set = false;
  int id = -1;
  int selectedItem = -1, secondIndex = 0, state = 0, pick = 0, selected = 0, current = 0, screen1 = 0, screen2 = 0,
      spare = 0;
};

RememberedRegion RememberCurrentRegion() {
  RememberedRegion r;
  ViewHost* host = Host();
  CRegion* region = host != nullptr ? host->GetCurrentRegion() : nullptr;
  if (region == nullptr) return r;
  r.set = true;
  r.id = region->m_nId;
  r.selectedItem = region->m_nSelectedItem;
  r.secondIndex = region->m_nSecondIndex;
  r.state = region->m_nState;
  r.pick = region->m_nPick;
  r.selected = region->m_nSelected;
  r.current = region->m_nCurrent;
  r.screen1 = region->m_nScreen1;
  r.screen2 = region->m_nScreen2;
  r.spare = region->m_nSpare;
  return r;
}

CRegion* FindFirstRegionById(const CKOVDoc& doc, int id) {
  for (CRoom* room : doc.m_rooms)
    if (CRegion* first = room->FirstRegion(); first != nullptr && first->m_nId == id) return first;
  return nullptr;
}

void GiveBack(CRegion& region, const RememberedRegion& r) {
  region.m_nState = r.state;
  region.m_nPick = r.pick;
  region.m_nSelected = r.selected;
  region.m_nCurrent = r.current;
  region.m_nScreen1 = r.screen1;
  region.m_nScreen2 = r.screen2;
  region.m_nSpare = r.spare;
}

// Loads an object's stream from bytes, with the document as the archive's document.
void LoadFromBytes(std::string_view bytes, CKOVDoc& doc, Persistent& object) {
  Archive ar(bytes);
  ar.SetDocument(&doc);
  object.Serialize(ar);
  ar.Close();
}

std::string DescribeLoadFailure(const std::string& path, const std::exception& e) {
  return "\"" + ProgramTextFromPath(path) + "\" cannot be opened: it is damaged or it is not a KOV drawing.\n\n(" +
         e.what() + ")";
}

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

CKOVDoc::CKOVDoc() : m_nDrawing(g_nextDrawing++) {}

CKOVDoc::~CKOVDoc() {
  ClearRooms();
  m_fileTransformations.Reset();
}

FileVersion CKOVDoc::GetFileVersion() const {
  FileVersion v;
  return ParseVersionTag(m_strVersion, v) ? v : FileVersion::v542;
}

// --- Lifecycle ------------------------------------------------------------------------

void CKOVDoc::ClearRooms() {
  m_pPlaneRegion = nullptr;
  m_fileTransformations.m_rooms.RemoveAll();
  // A beam end whose far wall was found in another region keeps its place in the list it was
  // made in. Freed whole, each end first names the region that holds it: otherwise the room
  // it names may go first, and removing its beam later would reach into the freed region.
  for (CRoom* room : m_rooms)
    for (CRegion* region : room->m_regions)
      for (CBeamEnd* end : region->m_beamEnds) end->m_pRegion = region;
  // Rooms leave from the back: taking the first one off moves every other room down, which
  // made freeing a large drawing quadratic. With the ends above in their own regions a room's
  // clean-up does not depend on the order: a beam handed over goes to a room still in the
  // list, whichever end of it that room stands.
  while (!m_rooms.IsEmpty()) {
    const int last = m_rooms.GetSize() - 1;
    // A large drawing is far larger than the caches: the rooms freed next are fetched ahead.
    PrefetchAhead(0, static_cast<std::size_t>(last) + 1, CRoom::kPrefetchStages, [&](std::size_t ahead, int stage) {
      m_rooms.GetAt(last - static_cast<int>(ahead))->Prefetch(stage, PrefetchPurpose::freeing);
    });
    std::unique_ptr<CRoom> room = m_rooms.Detach(last);
    room->m_tables.DeleteAllElements();
    if (CRegion* first = room->FirstRegion()) first->m_nBeamLink = 0;
    room->DeleteRegions(true);
    room->m_strName.clear();
    room->m_strFloorCovering.clear();
    room->m_strFloor.clear();
  }
}

void CKOVDoc::DeleteAllContent() {
  ClearRooms();
  ClearStations();
  m_stations.m_backup.DeleteAllElements();
  ClearFloors();
  ClearCategories();
  ClearLines();
  ClearSecondLines();
  ClearTexts();
  m_distoBuffer.Clear();
  // The previous drawing's transformations and room set go with it.
  m_fileTransformations.Reset();
  m_pPlaneRegion = nullptr;
  m_pPanPoint.reset();
  m_pPlaneLine.reset();
}

void CKOVDoc::DeleteContents() {
  DeleteAllContent();
}

bool CKOVDoc::HasNonXrefRoom() const {
  for (const CRoom* room : m_rooms)
    if (room->m_strFloor != kXrefFloor) return true;
  return false;
}

void CKOVDoc::ForgetRoom(const CRoom& room) {
  for (CRoom* other : m_rooms)
    for (CRegion* region : other->m_regions)
      for (CBeam* beam : region->m_beams)
        if (beam->m_pLinkedRoom == &room) {
          beam->m_pLinkedRoom = nullptr;
          beam->m_nLinked = 0;
        }
  m_fileTransformations.RemoveRoom(&room);
  if (m_pPlaneRegion != nullptr && m_pPlaneRegion->m_pOwner == &room) m_pPlaneRegion = nullptr;
}

std::vector<const CRoom*> CKOVDoc::RoomsDeletedWith(const CRoom& room, bool recursive) const {
  if (m_rooms.IndexOf(&room) < 0) return {};
  std::vector<const CRoom*> order{&room};
  std::unordered_set<const CRoom*> going{&room};
  if (recursive) {
    bool grew = true;
    while (grew) {
      grew = false;
      for (int i = 0; i < m_rooms.GetSize(); ++i) {
        const CRoom* r = m_rooms.GetAt(i);
        const int link = r->m_nLinkIndex;
        if (going.count(r) == 0 && link >= 0 && link < m_rooms.GetSize() && going.count(m_rooms.GetAt(link)) != 0) {
          going.insert(r);
          order.push_back(r);
          grew = true;
        }
      }
    }
  }
  return order;
}

void CKOVDoc::DeleteRoom(CRoom& room, bool recursive) {
  const int index = m_rooms.IndexOf(&room);
  if (index < 0) return;
  // The rooms that go: this one and, when recursive, every room hanging on one that goes.
  const std::vector<const CRoom*> deleted = RoomsDeletedWith(room, recursive);
  const std::unordered_set<const CRoom*> going(deleted.begin(), deleted.end());
  // Where every remaining room will stand, for renumbering the links.
  std::vector<int> newIndex(static_cast<std::size_t>(m_rooms.GetSize()), -1);
  int next = 0;
  for (int i = 0; i < m_rooms.GetSize(); ++i)
    if (going.count(m_rooms.GetAt(i)) == 0) newIndex[static_cast<std::size_t>(i)] = next++;
  for (const CRoom* r : going) ForgetRoom(*r);
  for (int i = m_rooms.GetSize() - 1; i >= 0; --i) {
    CRoom* r = m_rooms.GetAt(i);
    if (going.count(r) == 0) continue;
    std::unique_ptr<CRoom> gone = m_rooms.Detach(i);
    gone->DeleteRegions(true);
  }
  for (CRoom* r : m_rooms) {
    const int link = r->m_nLinkIndex;
    if (link >= 0 && link < static_cast<int>(newIndex.size()))
      r->m_nLinkIndex = newIndex[static_cast<std::size_t>(link)];
  }
  SetModifiedFlag();
}

void CKOVDoc::ResetViewState() {
  m_dScale = 10.0;
  m_pPanPoint = std::make_unique<CPrecisionPoint>();
  m_pPlaneLine = std::make_unique<CLine>();
  m_dMajorGrid = 5.0;
  m_dMinorGrid = 1.0;
  m_dTiltAngle = kPi;
  m_dTurnAngle = kPi / 2;
  m_bShowGrid = 1;
  m_bGridSnap = 0;
  m_nDisplayMode = kDisplayPlan;
  m_nPreviousDisplayMode = kDisplayPlan;
  m_nReserved = 0;
  m_strSetupStation = "NULL";
  m_strReferenceStation = "NULL";
  m_bHideSymbols = 0;
  m_bViewInitialised = 0;
  m_pPlaneRegion = nullptr;
  m_bShowPaths = 1;
  m_nBackupCounter = 1;
  m_nAutosaveInterval = 600000;
  m_dTargetHeight = 0.0;
}

bool CKOVDoc::OnNewDocument() {
  if (ViewHost* host = Host()) host->SetDrawingAllowed(false);
  ClearDataTables();
  DeleteContents();
  m_strPathName.clear();
  m_bModified = false;
  m_nDrawing = g_nextDrawing++;

  m_nWorkingTime = 0;
  m_nWorkingStart = GetTickCount32();
  ResetViewState();

  ClearSymbols();
  LoadSymbols(1);
  m_nRequiredFields = 0;
  m_floors.Add(std::make_unique<CFloor>("AUTO"));
  m_nRegionCounter = -1;
  m_fileTransformations.Reset();
  SetDefaultDirectory();
  if (PhotoService* photos = GetPhotoService()) photos->GetTempPhotoFolder(true);
  return true;
}

void CKOVDoc::CopySessionSettings(const CKOVDoc& from) {
  // Members a new or opened drawing does not set keep their values from one drawing to the next.
  m_bAutomaticZoom = from.m_bAutomaticZoom;
  m_bHighlightCompleteRooms = from.m_bHighlightCompleteRooms;
  m_nAttributeStart = from.m_nAttributeStart;
  m_bSingleBlockReference = from.m_bSingleBlockReference;
  m_nAttributeDigits = from.m_nAttributeDigits;
  m_strBlockPrefix = from.m_strBlockPrefix;
  m_bIncludePolyline = from.m_bIncludePolyline;
  m_fCeilingTextSize = from.m_fCeilingTextSize;
  m_fFloorTextSize = from.m_fFloorTextSize;
  m_bReduceCeilingToFloor = from.m_bReduceCeilingToFloor;
  m_b3DWalls = from.m_b3DWalls;
  m_bRoomAreas = from.m_bRoomAreas;
  m_bSymbolSettings = from.m_bSymbolSettings;
  m_strRoomBlockName = from.m_strRoomBlockName;
  m_strReferencePath = from.m_strReferencePath;
  m_bReferenceLoaded = from.m_bReferenceLoaded;
  m_strSymbolFolder = from.m_strSymbolFolder;
  m_nWorkingTime = from.m_nWorkingTime;
  m_nRegionCounter = from.m_nRegionCounter;
  m_dReserved = from.m_dReserved;
  m_bShowAttributes = from.m_bShowAttributes;
}

void CKOVDoc::TakeStoredContents(CKOVDoc& other) {
  using std::swap;
  swap(m_strVersion, other.m_strVersion);
  swap(m_dScale, other.m_dScale);
  swap(m_dMajorGrid, other.m_dMajorGrid);
  swap(m_bShowGrid, other.m_bShowGrid);
  swap(m_nDisplayMode, other.m_nDisplayMode);
  swap(m_dTiltAngle, other.m_dTiltAngle);
  swap(m_dReserved, other.m_dReserved);
  swap(m_dTurnAngle, other.m_dTurnAngle);
  swap(m_nReserved, other.m_nReserved);
  swap(m_strSetupStation, other.m_strSetupStation);
  swap(m_strReferenceStation, other.m_strReferenceStation);
  swap(m_bHideSymbols, other.m_bHideSymbols);
  swap(m_bShowPaths, other.m_bShowPaths);
  swap(m_nBackupCounter, other.m_nBackupCounter);
  swap(m_nAutosaveInterval, other.m_nAutosaveInterval);
  swap(m_dTargetHeight, other.m_dTargetHeight);
  swap(m_nRequiredFields, other.m_nRequiredFields);
  swap(m_bShowAttributes, other.m_bShowAttributes);
  swap(m_nWorkingTime, other.m_nWorkingTime);
  swap(m_nWorkingStart, other.m_nWorkingStart);
  swap(m_nRegionCounter, other.m_nRegionCounter);
  swap(m_pPanPoint, other.m_pPanPoint);
  swap(m_dataTables, other.m_dataTables);
  swap(m_layers, other.m_layers);
  swap(m_symbols, other.m_symbols);
  swap(m_rooms, other.m_rooms);
  swap(static_cast<CStationArray&>(m_stations), static_cast<CStationArray&>(other.m_stations));
  swap(m_floors, other.m_floors);
  swap(m_texts, other.m_texts);
  swap(m_pPlaneLine, other.m_pPlaneLine);
  swap(m_fCeilingTextSize, other.m_fCeilingTextSize);
  swap(m_fFloorTextSize, other.m_fFloorTextSize);
  swap(m_b3DWalls, other.m_b3DWalls);
  swap(m_bRoomAreas, other.m_bRoomAreas);
  swap(m_bSymbolSettings, other.m_bSymbolSettings);
  swap(m_strRoomBlockName, other.m_strRoomBlockName);
  swap(m_bIncludePolyline, other.m_bIncludePolyline);
  swap(m_nAttributeDigits, other.m_nAttributeDigits);
  swap(m_strBlockPrefix, other.m_strBlockPrefix);
  swap(m_bSingleBlockReference, other.m_bSingleBlockReference);
  swap(m_bReduceCeilingToFloor, other.m_bReduceCeilingToFloor);
  m_fileTransformations.Swap(other.m_fileTransformations);
  swap(m_pPlaneRegion, other.m_pPlaneRegion);
  // Rooms and regions follow the document that now holds them.
  for (CRoom* room : m_rooms) room->AttachDocument(this);
  for (CRoom* room : other.m_rooms) room->AttachDocument(&other);
}

// --- The drawing file ---------------------------------------------------------------------

void CKOVDoc::Serialize(Archive& ar) {
  if (ar.IsStoring())
    Store(ar);
  else
    m_bLastLoadRefused = !LoadStream(ar, LoadKind::drawing);
}

void CKOVDoc::Store(Archive& ar) {
  // Reference rooms are never stored. They stay in the drawing; the rooms stored are the
  // drawing's own, with their links counted in the list as stored.
  std::vector<std::pair<int, std::unique_ptr<CRoom>>> references;
  std::vector<int> savedLinks;
  std::vector<int> storedIndex(static_cast<std::size_t>(m_rooms.GetSize()), -1);
  int next = 0;
  for (int i = 0; i < m_rooms.GetSize(); ++i)
    if (m_rooms.GetAt(i)->m_strFloor != kXrefFloor) storedIndex[static_cast<std::size_t>(i)] = next++;
  const int referenceCount = m_rooms.GetSize() - next;
  for (CRoom* room : m_rooms) {
    savedLinks.push_back(room->m_nLinkIndex);
    const int link = room->m_nLinkIndex;
    if (link >= 0 && link < static_cast<int>(storedIndex.size()))
      room->m_nLinkIndex = storedIndex[static_cast<std::size_t>(link)];
    else if (link >= 0 && link < std::numeric_limits<int>::max())
      // A link past the list names no room and is never followed; it is stored as it was
      // read, that is without the reference rooms put in front of every room since.
      room->m_nLinkIndex = link - referenceCount;
  }
  for (int i = m_rooms.GetSize() - 1; i >= 0; --i)
    if (m_rooms.GetAt(i)->m_strFloor == kXrefFloor) references.emplace_back(i, m_rooms.Detach(i));
  // However the store ends, the drawing is put back as it was.
  struct Restore {
    CKOVDoc& doc;
    std::vector<std::pair<int, std::unique_ptr<CRoom>>>& references;
    std::vector<int>& links;
    ~Restore() {
      for (auto it = references.rbegin(); it != references.rend(); ++it)
        doc.m_rooms.InsertAt(it->first, std::move(it->second));
      for (int i = 0; i < doc.m_rooms.GetSize() && i < static_cast<int>(links.size()); ++i)
        doc.m_rooms.GetAt(i)->m_nLinkIndex = links[static_cast<std::size_t>(i)];
    }
  } restore{*this, references, savedLinks};

  if (AttributeService* attributes = GetAttributeService()) attributes->FillRoomDataFields(*this);

  const std::string tag = kCurrentVersionTag;
  ar << tag << m_dScale << m_dMajorGrid << m_bShowGrid << m_nDisplayMode << m_dTiltAngle << m_dReserved << m_dTurnAngle
     << m_nReserved << m_strSetupStation << m_strReferenceStation << m_bHideSymbols << m_bShowPaths << m_nBackupCounter
     << m_nAutosaveInterval << m_dTargetHeight << m_nRequiredFields << m_bShowAttributes;
  const std::uint32_t now = GetTickCount32();
  m_nWorkingTime += now - m_nWorkingStart;
  m_nWorkingStart = now;
  ar << m_nWorkingTime << m_nRegionCounter;
  // A drawing made otherwise than by a new or open step still stores a complete stream.
  if (!m_pPanPoint) m_pPanPoint = std::make_unique<CPrecisionPoint>();
  if (!m_pPlaneLine) m_pPlaneLine = std::make_unique<CLine>();
  m_pPanPoint->Serialize(ar);
  m_dataTables.Serialize(ar, this);
  m_layers.Serialize(ar, this);
  m_symbols.Serialize(ar, this);
  m_rooms.Serialize(ar, this);
  m_stations.Serialize(ar, this);
  m_floors.Serialize(ar, this);
  m_texts.Serialize(ar, this);
  m_pPlaneLine->Serialize(ar);
  ar << m_fCeilingTextSize << m_fFloorTextSize << m_b3DWalls << m_bRoomAreas << m_bSymbolSettings << m_strRoomBlockName
     << m_bIncludePolyline << m_nAttributeDigits << m_strBlockPrefix << m_bSingleBlockReference
     << m_bReduceCeilingToFloor;
  m_fileTransformations.Serialize(ar);
}

bool CKOVDoc::LoadStream(Archive& ar, LoadKind kind) {
  ar.SetDocument(this);
  ResetViewState();

  ar >> m_strVersion;
  FileVersion v;
  if (!ParseVersionTag(m_strVersion, v)) {
    if (kind == LoadKind::templateDrawing) ShowMessage("LoadTemplate");
    ShowMessage(kIncompatibleFileMessage);
    return false;
  }
  ar >> m_dScale >> m_dMajorGrid >> m_bShowGrid >> m_nDisplayMode >> m_dTiltAngle >> m_dReserved >> m_dTurnAngle >>
      m_nReserved >> m_strSetupStation >> m_strReferenceStation >> m_bHideSymbols >> m_bShowPaths >> m_nBackupCounter >>
      m_nAutosaveInterval >> m_dTargetHeight >> m_nRequiredFields >> m_bShowAttributes;
  if (HasCounters(v)) ar >> m_nWorkingTime >> m_nRegionCounter;
  // Every screen position is divided or multiplied by the scale: a stored scale that is not a
  // positive number would leave the drawing unviewable, so it opens at the default scale.
  if (!(std::isfinite(m_dScale) && m_dScale > 0.0)) m_dScale = 10.0;
  m_nWorkingStart = GetTickCount32();
  m_bViewInitialised = 0;

  m_pPanPoint->Serialize(ar);
  m_dataTables.Serialize(ar, this);
  m_layers.Serialize(ar, this);
  m_symbols.Serialize(ar, this);
  if (kind == LoadKind::drawing) {
    m_layers.AddCategory("GRID", 4);
    m_layers.AddCategory("CEILING_HEIGHTS_FALSE", 4);
    m_layers.AddCategory("ROOM_NAME", 5);
    m_layers.AddCategory("FLOOR_COVERING", 5);
  }
  m_layers.SortByName();

  m_rooms.Serialize(ar, this);
  m_stations.Serialize(ar, this);
  m_floors.Serialize(ar, this);
  m_texts.Serialize(ar, this);
  m_pPlaneLine->Serialize(ar);
  ar >> m_fCeilingTextSize >> m_fFloorTextSize >> m_b3DWalls >> m_bRoomAreas >> m_bSymbolSettings >>
      m_strRoomBlockName >> m_bIncludePolyline >> m_nAttributeDigits >> m_strBlockPrefix >> m_bSingleBlockReference;
  if (kind == LoadKind::templateDrawing) return true;
  if (v >= FileVersion::v540) {
    ar >> m_bReduceCeilingToFloor;
    m_fileTransformations.Serialize(ar);
  } else {
    m_fileTransformations.Reset();
  }
  return true;
}

std::string CKOVDoc::StoreToBytes() {
  Archive ar;
  // A drawing seldom shrinks between stores: room for a little more than last time saves
  // copying the stream each time it outgrows its buffer.
  if (m_nStoreSizeHint > 0) ar.Reserve(m_nStoreSizeHint + m_nStoreSizeHint / 16);
  Serialize(ar);
  m_nStoreSizeHint = ar.Buffer().size();
  return ar.TakeBuffer();
}

bool CKOVDoc::OnOpenDocument(const std::string& path) {
  if (ViewHost* host = Host()) host->SetDrawingAllowed(false);
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const FileException& e) {
    ShowMessage("\"" + ProgramTextFromPath(path) + "\" cannot be opened.\n\n(" + ProgramTextFromPath(e.what()) + ")",
                PromptButtons::ok, PromptResult::ok, PromptIcon::error);
    if (ViewHost* host = Host()) host->SetDrawingAllowed(true);
    return false;
  }

  // Read into a drawing of its own: only a complete read takes the open drawing's place.
  auto loaded = std::make_unique<CKOVDoc>();
  loaded->CopySessionSettings(*this);
  try {
    Archive ar(std::move(bytes));
    ar.SetDocument(loaded.get());
    loaded->Serialize(ar);
    if (loaded->m_bLastLoadRefused) {
      if (ViewHost* host = Host()) host->SetDrawingAllowed(true);
      return false;
    }
    ar.Close();
  } catch (const ArchiveException& e) {
    ShowMessage(DescribeLoadFailure(path, e), PromptButtons::ok, PromptResult::ok, PromptIcon::error);
    if (ViewHost* host = Host()) host->SetDrawingAllowed(true);
    return false;
  } catch (const InvalidArgumentException& e) {
    ShowMessage(DescribeLoadFailure(path, e), PromptButtons::ok, PromptResult::ok, PromptIcon::error);
    if (ViewHost* host = Host()) host->SetDrawingAllowed(true);
    return false;
  }

  if (ViewHost* host = Host()) host->ForgetDocumentObjects();
  TakeStoredContents(*loaded);
  // What the file does not hold starts afresh, as after emptying the drawing.
  m_dMinorGrid = 1.0;
  m_bGridSnap = 0;
  m_nPreviousDisplayMode = kDisplayPlan;
  m_bViewInitialised = 0;
  m_pPlaneRegion = nullptr;
  m_distoBuffer.Clear();
  m_sectionLines.DeleteAllElements();
  m_secondSectionLines.DeleteAllElements();
  m_stations.m_backup.DeleteAllElements();
  m_nDrawing = g_nextDrawing++;
  m_strPathName = path;
  m_bModified = false;
  loaded.reset();  // the previous drawing goes

  ViewHost* host = Host();
  if (m_symbols.IsEmpty())
    ShowMessage("No symbols are loaded");
  else if (host != nullptr)
    host->UpdateSymbolGallery();
  if (host != nullptr) {
    host->UpdateLayerGallery(3, 5, "WALLS");
    host->UpdateLayerGallery(5, 3, "WALLS");
  }
  return true;
}

bool CKOVDoc::OnSaveDocument(const std::string& path) {
  for (const CRoom* room : m_rooms) {
    const CRegion* first = room->FirstRegion();
    if (first != nullptr && !first->m_cameras.IsEmpty()) {
      if (PhotoService* photos = GetPhotoService()) photos->MovePhotosToImages(*this, path);
      break;
    }
  }
  const std::uint32_t workingTime = m_nWorkingTime;
  const std::uint32_t workingStart = m_nWorkingStart;
  try {
    // The stream goes to the file as it is made; the file takes the drawing's name only once
    // it is complete and on disk.
    AtomicFileWriter file(path);
    Archive ar([&file](std::string_view piece) { file.Write(piece); });
    Serialize(ar);
    ar.Flush();
    file.Commit();
  } catch (const ArchiveException& e) {
    m_nWorkingTime = workingTime;
    m_nWorkingStart = workingStart;
    ShowMessage(std::string("The drawing was not saved.\n\n") + e.what(), PromptButtons::ok, PromptResult::ok,
                PromptIcon::error);
    return false;
  } catch (const FileException& e) {
    m_nWorkingTime = workingTime;
    m_nWorkingStart = workingStart;
    ShowMessage("The drawing was not saved to \"" + ProgramTextFromPath(path) +
                    "\"; the file there is unchanged.\n\n(" + ProgramTextFromPath(e.what()) + ")",
                PromptButtons::ok, PromptResult::ok, PromptIcon::error);
    return false;
  }
  m_strPathName = path;
  m_bModified = false;
  return true;
}

// --- Templates and external references -----------------------------------------------------

bool CKOVDoc::LoadTemplate(Archive& ar) {
  return LoadStream(ar, LoadKind::templateDrawing);
}

bool CKOVDoc::ReadReferencedFile() {
  const std::string path = m_strReferencePath;
  try {
    const std::string bytes = ReadWholeFile(path);
    Archive ar(bytes);
    if (m_strVersion.empty()) m_strVersion = kCurrentVersionTag;
    bool hasXref = false;
    for (const CFloor* floor : m_floors) hasXref = hasXref || floor->m_strName == kXrefFloor;
    if (!hasXref) m_floors.Add(std::make_unique<CFloor>(kXrefFloor));
    LoadXref(ar);
    ar.Close();
    m_strReferencePath = path;
    m_bReferenceLoaded = 1;
  } catch (const std::exception&) {
    ShowMessage(FormatC("Error Opening Symbol \"%s\"", ProgramTextFromPath(path).c_str()));
    if (ViewHost* host = Host()) host->InvalidateAll();
    return false;
  }
  if (ViewHost* host = Host()) host->InvalidateAll();
  return true;
}

bool CKOVDoc::LoadXref(Archive& ar) {
  ar.SetDocument(this);
  std::string tag;
  ar >> tag;
  FileVersion v;
  if (!ParseVersionTag(tag, v)) {
    ShowMessage("LoadXref");
    ShowMessage(kIncompatibleFileMessage);
    return false;
  }
  // Header fields of the reference are read and dropped: the drawing keeps its own settings.
  {
    double d;
    std::int32_t i;
    std::uint32_t u;
    std::string s;
    ar >> d >> d >> i >> i >> d >> d >> d >> i >> s >> s >> i >> i >> i >> i >> d >> i >> i;
    if (HasCounters(v)) ar >> u >> i;
  }
  // Working lists, released however the read ends; the version tag ends as the newest.
  struct Working {
    CKOVDoc& doc;
    CPrecisionPoint pan;
    CDataTableArray tables;
    CCategoryArray layers;
    CSymbolArray symbols;
    CRoomArray rooms;
    CStationArray stations;
    CFloorArray floors;
    CTextMessageArray texts;
    CLine line;
    ~Working() {
      doc.m_strVersion = kCurrentVersionTag;
      while (!rooms.IsEmpty()) {
        std::unique_ptr<CRoom> room = rooms.Detach(0);
        room->m_tables.DeleteAllElements();
        room->m_strings.clear();
        if (CRegion* first = room->FirstRegion()) first->m_nBeamLink = 0;
        room->DeleteRegions(false);
      }
    }
  } w{*this, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  // Beams copied from the reference share its linked rooms, which are the working rooms read
  // here. Before those go (this guard ends first, however the read ends), every beam of the
  // drawing that still names a room outside the drawing takes the copy made of that room, or
  // no room when none was made.
  struct LinkedRoomFixup {
    CKOVDoc& doc;
    std::vector<std::pair<const CRoom*, CRoom*>> copies;
    ~LinkedRoomFixup() {
      doc.m_pXrefCopies = nullptr;
      const std::unordered_set<const CRoom*> held(doc.m_rooms.begin(), doc.m_rooms.end());
      std::unordered_map<const CRoom*, CRoom*> copyOf;
      for (const auto& [source, made] : copies)
        if (held.count(made) != 0) copyOf[source] = made;
      for (CRoom* room : doc.m_rooms)
        for (CRegion* region : room->m_regions)
          for (CBeam* beam : region->m_beams) {
            if (beam->m_pLinkedRoom == nullptr || held.count(beam->m_pLinkedRoom) != 0) continue;
            const auto it = copyOf.find(beam->m_pLinkedRoom);
            beam->m_pLinkedRoom = it != copyOf.end() ? it->second : nullptr;
          }
    }
  } fixup{*this, {}};
  m_pXrefCopies = &fixup.copies;

  w.pan.Serialize(ar);
  w.tables.Serialize(ar, nullptr);
  w.layers.Serialize(ar, nullptr);
  w.symbols.Serialize(ar, nullptr);
  // Everything after the header is read in the reference file's own layout (the texts of an
  // old file have no second point); the drawing's tag is put back afterwards, however the
  // read ends.
  m_strVersion = tag;
  w.rooms.Serialize(ar, nullptr);
  w.stations.Serialize(ar, nullptr);
  w.floors.Serialize(ar, nullptr);
  w.texts.Serialize(ar, nullptr);
  w.line.Serialize(ar);
  {
    float f;
    std::int32_t i;
    std::string s;
    ar >> f >> f >> i >> i >> i >> s;
    if (v == FileVersion::v500 || v == FileVersion::v510 || v == FileVersion::v531) ar >> i >> i >> s >> i;
  }
  m_strVersion = kCurrentVersionTag;
  // The whole reference is read: its objects are complete before any is taken over.
  ar.Close();

  const int roomsRead = w.rooms.GetSize();
  // The working rooms belong to no document.
  for (CRoom* room : w.rooms) room->AttachDocument(nullptr);
  for (CRoom* room : w.rooms) {
    const CRegion* first = room->FirstRegion();
    if (first != nullptr && first->m_nGridRegion != 1) AddXrefRoom(std::make_unique<CRoom>(this), *room, w.layers);
  }
  std::vector<CRoom*> copy(m_rooms.begin(), m_rooms.end());
  for (CRoom* room : copy) {
    CRegion* first = room->FirstRegion();
    if (room->m_strFloor == kXrefFloor && first != nullptr && first->m_nGridRegion == 0 && first->m_pGrid)
      first->m_pGrid->ImportTileRooms(w.rooms, w.layers);
  }
  if (m_rooms.GetSize() == roomsRead && roomsRead > 0) {
    if (ViewHost* host = Host()) {
      host->SetCurrentRegion(m_rooms.GetAt(0)->FirstRegion());
      host->SetSecondRegion(m_rooms.GetAt(0)->FirstRegion());
    }
  }
  // The reference's region ids, beam numbers and labels come from its own drawing and may
  // repeat the surveyor's: its beams look for their ends and beam rooms among its rooms only,
  // never taking over an end or renaming a room of the drawing's own.
  const RoomFilter referenceRooms = [](const CRoom& room) { return room.m_strFloor == kXrefFloor; };
  for (CRoom* room : m_rooms)
    if (room->m_strFloor == kXrefFloor && room->FirstRegion() != nullptr)
      room->FirstRegion()->m_beams.ResolveOwners(*room->FirstRegion(), m_rooms, referenceRooms);
  for (CRoom* room : m_rooms)
    if (room->m_strFloor == kXrefFloor && room->FirstRegion() != nullptr)
      room->FirstRegion()->m_beams.RelinkOwner(m_rooms, referenceRooms);
  return true;
}

void CKOVDoc::AddXrefRoom(std::unique_ptr<CRoom> room, const CRoom& source, const CCategoryArray& sourceLayers) {
  room->AttachDocument(this);
  *room = source;
  room->AttachDocument(this);
  room->m_strFloor = kXrefFloor;
  // The reference's links count in the reference drawing's list, not in this one.
  room->m_nLinkIndex = -1;
  if (CRegion* first = room->FirstRegion()) {
    first->ComputeExtents();
    first->m_nId = ++m_nRegionCounter;
  }
  room->m_tables.CopyFrom(source.m_tables);
  if (CRegion* first = room->FirstRegion(); first != nullptr && sourceLayers.GetSize() != 1) {
    for (CWall* wall : first->m_walls) {
      const CCategory* sourceLayer = nullptr;
      for (const CCategory* layer : sourceLayers)
        if (layer->m_nId == wall->m_nLayerId) {
          sourceLayer = layer;
          break;
        }
      if (sourceLayer == nullptr) throw InvalidArgumentException("a reference wall lies on a layer its file lacks");
      const CCategory* mine = nullptr;
      for (const CCategory* layer : m_layers)
        if (layer->m_strName == sourceLayer->m_strName) {
          mine = layer;
          break;
        }
      if (mine == nullptr) {
        m_layers.AddCategory(sourceLayer->m_strName, sourceLayer->m_nColour);
        mine = m_layers.GetLast();
      }
      wall->m_nLayerId = mine->m_nId;
    }
  }
  // The rooms behind it move one place on: their links follow, those past the list too, so
  // that they still name no room (and store as they were read).
  for (CRoom* other : m_rooms)
    if (other->m_nLinkIndex >= 0 && other->m_nLinkIndex < std::numeric_limits<int>::max()) ++other->m_nLinkIndex;
  if (m_pXrefCopies != nullptr) m_pXrefCopies->emplace_back(&source, room.get());
  m_rooms.InsertAt(0, std::move(room));
}

// --- Undo snapshot and backup ----------------------------------------------------------

void CKOVDoc::WriteClipboardArchive(Persistent& object, const std::string& format) {
  Archive ar;
  object.Serialize(ar);
  GetClipboard().SetData(format, ar.Buffer());
}

bool CKOVDoc::ReadClipboardArchive(Persistent& object, const std::string& format) {
  std::optional<std::string> bytes = GetClipboard().GetData(format);
  if (!bytes) return false;
  LoadFromBytes(*bytes, *this, object);
  return true;
}

void CKOVDoc::SaveUndoState() {
  const RememberedRegion r = RememberCurrentRegion();
  if (r.set) {
    m_nSavedSelectedItem = r.selectedItem;
    m_nSavedSecondIndex = r.secondIndex;
  }
  std::string bytes;
  try {
    bytes = StoreToBytes();
  } catch (const ArchiveException& e) {
    // Without a snapshot an undo finds nothing to restore; the edit itself may go on.
    ShowMessage(std::string("Undo is not available for this change.\n\n") + e.what());
    return;
  }
  g_snapshot.drawing = m_nDrawing;
  g_snapshot.bytes = std::move(bytes);
  if (r.set) {
    if (CRegion* region = FindFirstRegionById(*this, r.id)) {
      if (ViewHost* host = Host()) host->SetCurrentRegion(region);
      region->m_nSelectedItem = r.selectedItem;
      region->m_nSecondIndex = r.secondIndex;
      GiveBack(*region, r);
    }
  }
}

bool CKOVDoc::HasUndoSnapshot() const {
  return g_snapshot.drawing == m_nDrawing && !g_snapshot.bytes.empty();
}

void CKOVDoc::RestoreUndoState() {
  const RememberedRegion r = RememberCurrentRegion();
  if (HasUndoSnapshot()) RestoreSnapshotBytes(g_snapshot.bytes);
  if (ViewHost* host = Host()) host->SetDrawingAllowed(true);
  if (!r.set) return;
  CRegion* region = FindFirstRegionById(*this, r.id);
  if (region == nullptr) return;
  if (ViewHost* host = Host()) host->SetCurrentRegion(region);
  region->m_nSelectedItem = m_nSavedSelectedItem < region->m_vertices.GetSize() ? m_nSavedSelectedItem : 0;
  region->m_nSecondIndex = m_nSavedSecondIndex;
  GiveBack(*region, r);
}

bool CKOVDoc::RestoreSnapshotBytes(std::string_view bytes) {
  auto loaded = std::make_unique<CKOVDoc>();
  loaded->CopySessionSettings(*this);
  try {
    Archive ar(bytes);
    ar.SetDocument(loaded.get());
    loaded->Serialize(ar);
    if (loaded->m_bLastLoadRefused) return false;
    ar.Close();
  } catch (const std::exception&) {
    return false;
  }
  if (ViewHost* host = Host()) host->ForgetDocumentObjects();
  TakeStoredContents(*loaded);
  m_pPlaneRegion = nullptr;
  return true;
}

std::string CKOVDoc::BackupPath(int n) const {
  const std::string base = m_strPathName.size() >= 4 ? m_strPathName.substr(0, m_strPathName.size() - 4) : "";
  // A drawing without a name yet is backed up in the Documents folder, never wherever the
  // program happened to be started.
  if (base.empty()) return (std::filesystem::path(GetDefaultDirectory()) / (std::to_string(n) + ".bak")).string();
  return base + std::to_string(n) + ".bak";
}

void CKOVDoc::OnBackupTimer(int promptStep) {
  ViewHost* host = Host();
  if (promptStep != 0) {
    if (host != nullptr) host->SetDeferredBackupTicks(host->GetDeferredBackupTicks() + 1);
    return;
  }
  TakeBackupOutcome();
  const bool modified = IsModified();
  if (host != nullptr) host->ShowBackupNotice();
  if (modified && !m_backupWriter.Busy()) {
    if (host != nullptr) host->SetDeferredBackupTicks(0);
    try {
      m_backupWriter.Start(BackupPath(m_nBackupCounter), StoreToBytes());
    } catch (const std::exception& e) {
      ShowMessage(std::string("Error whilst autosaving\n\n") + e.what(), PromptButtons::ok, PromptResult::ok,
                  PromptIcon::error);
    }
    SetModifiedFlag(true);  // a backup never counts as a save
  }
  if (host != nullptr) host->HideBackupNotice();
}

void CKOVDoc::WaitForBackup() {
  m_backupWriter.Wait();
  TakeBackupOutcome();
}

void CKOVDoc::TakeBackupOutcome() {
  const std::optional<std::string> outcome = m_backupWriter.TakeOutcome();
  if (!outcome) return;
  if (outcome->empty()) {
    m_nBackupCounter = m_nBackupCounter >= 5 ? 1 : m_nBackupCounter + 1;
    return;
  }
  ShowMessage("Error whilst autosaving\n\n" + *outcome, PromptButtons::ok, PromptResult::ok, PromptIcon::error);
}

// --- Symbols, statistics and folders -------------------------------------------------------

std::string CKOVDoc::GetAppDataFolder() {
  std::string folder = Trim(UserDataFolder()) + "/KOV Software/Plantora";
  MakeDirectories(folder);
  return folder;
}

std::string CKOVDoc::GetDefaultDirectory() {
  return UserDocumentsFolder();
}

void CKOVDoc::SetDefaultDirectory() {
  // The working folder stays where the user started the program, so that names given relative
  // to it keep naming the same files; what would be written to the default directory is
  // named from GetDefaultDirectory instead.
}

void CKOVDoc::LoadSymbols(int load) {
  m_strSymbolFolder = GetAppDataFolder() + "/Symbols/";
  if (!DirectoryExists(m_strSymbolFolder) && !MakeDirectories(m_strSymbolFolder)) {
    ShowMessage("Error: Symbol directory not found");
    return;
  }
  if (load == 0) return;
  // A new user's folder starts with the library that ships with the program.
  CopyStarterSymbols(m_strSymbolFolder);
  // In the order a user reads the names, whatever their case ("door2.sml" after "DOOR.SML").
  std::vector<std::string> names = ListFiles(m_strSymbolFolder, ".SML");
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return UpperCp1252(a) < UpperCp1252(b); });
  for (const std::string& name : names) LoadSymbolFile(m_strSymbolFolder + name);
}

void CKOVDoc::LoadSymbolFile(const std::string& path) {
  auto symbol = std::make_unique<CSymbol>();
  // The file's name is the file system's; the symbol's name is the drawing's text.
  std::string name = ProgramTextFromPath(std::filesystem::path(path).stem().string());
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  symbol->m_strName = name;
  try {
    ReadSymbolFileBytes(ReadWholeFile(path, std::size_t{64} << 20), *symbol);
  } catch (const std::exception&) {
    ShowMessage(FormatC("Error Opening Symbol \"%s\"", ProgramTextFromPath(path).c_str()));
    return;
  }
  // Written back here, not to a file named after the name it stores.
  symbol->m_strFilePath = path;
  m_symbols.Add(std::move(symbol));
}

bool CKOVDoc::SaveLayerFile(const std::string& path) {
  try {
    WriteFileAtomically(path, LayerFileBytes(m_layers));
  } catch (const FileException& e) {
    ShowMessage("The layer file \"" + ProgramTextFromPath(path) + "\" was not written.\n\n(" +
                ProgramTextFromPath(e.what()) + ")");
    return false;
  }
  return true;
}

bool CKOVDoc::LoadLayerFile(const std::string& path) {
  // The drawing's layers are replaced only by a layer list read whole.
  CCategoryArray layers;
  try {
    ReadLayerFileBytes(ReadWholeFile(path, std::size_t{64} << 20), layers);
  } catch (const std::exception&) {
    ShowMessage("Error opening LAYERS file");
    return false;
  }
  ClearCategories();
  std::swap(m_layers, layers);
  return true;
}

void CKOVDoc::GetStatisticsTimes(std::string& symbols, std::string& walls, std::string& adjusting) const {
  double sums[3] = {0.0, 0.0, 0.0};
  for (const CRoom* room : m_rooms)
    for (const CRegion* region : room->m_regions) {
      sums[0] += static_cast<double>(static_cast<std::uint32_t>(region->m_nTime1));
      sums[1] += static_cast<double>(static_cast<std::uint32_t>(region->m_nTime2));
      sums[2] += static_cast<double>(static_cast<std::uint32_t>(region->m_nTime3));
    }
  auto format = [](double s) {
    const double h = s / 3600000.0 + 1e-7;
    const int hours = static_cast<int>(h);
    const int minutes = static_cast<int>((h - hours) * 60.0 + 1e-6);
    return FormatC("%d Hours %d Minutes", hours, minutes);
  };
  symbols = format(sums[1]);
  walls = format(sums[0]);
  adjusting = format(sums[2]);
}

CKOVDoc* ArchiveDocument(const Archive& ar) {
  return dynamic_cast<CKOVDoc*>(ar.GetDocument());
}

FileVersion ArchiveVersion(const Archive& ar) {
  const CKOVDoc* doc = ArchiveDocument(ar);
  return doc != nullptr ? doc->GetFileVersion() : FileVersion::v542;
}
