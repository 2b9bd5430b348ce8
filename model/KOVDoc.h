#pragma once
// The document: owns every model object of the open drawing, its view settings and its
// per-drawing settings, stores them in the drawing file, reads templates and external
// references, keeps a one-step undo snapshot and writes rotating backups.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/AttributeData.h"
#include "model/Category.h"
#include "model/DistoBuffer.h"
#include "model/FileTransformation.h"
#include "model/Line.h"
#include "model/Room.h"
#include "model/Station.h"
#include "model/Symbol.h"
#include "model/TextMessage.h"
#include "platform/core/FileIO.h"

class Archive;

// The version tags a drawing file may carry, oldest first.
enum class FileVersion { v500, v510, v520, v531, v540, v541, v542 };

inline constexpr const char* kCurrentVersionTag = "KOVVersion5.42";
// The version a tag names; false when the tag is not one the program reads.
bool ParseVersionTag(std::string_view tag, FileVersion& version);

inline constexpr const char* kIncompatibleFileMessage = "Error: File not compatible with this version of KOV";
inline constexpr const char* kXrefFloor = "XREF";

// How the view shows the drawing (CKOVDoc::m_nDisplayMode); the number is saved in the file.
inline constexpr int kDisplayPlan = 1;
inline constexpr int kDisplayElevation = 2;  // along the selected plane
inline constexpr int kDisplay3D = 3;         // the isometric wireframe

class CKOVDoc : public Persistent {
  KOV_DECLARE_SERIAL(CKOVDoc)

 public:
  CKOVDoc();
  ~CKOVDoc() override;
  CKOVDoc(const CKOVDoc&) = delete;
  CKOVDoc& operator=(const CKOVDoc&) = delete;

  // --- Lifecycle of a drawing ---------------------------------------------------------
  // A new drawing with its defaults and the symbol library of the symbol folder.
  bool OnNewDocument();
  // Opens a drawing file. The drawing is read into a document of its own and takes the place
  // of the open drawing only when the whole file was read: a failed open leaves the open
  // drawing as it was. Tells the user why a file cannot be opened.
  bool OnOpenDocument(const std::string& path);
  // Saves the drawing. The file is replaced only when the new one is complete; on failure the
  // previous file and the open drawing are as they were, and the user is told why.
  bool OnSaveDocument(const std::string& path);
  void DeleteContents();
  void DeleteAllContent();
  void ClearCategories() { m_layers.DeleteAllElements(); }
  void ClearStations() { m_stations.DeleteAllElements(); }
  void ClearLines() { m_sectionLines.DeleteAllElements(); }
  void ClearSecondLines() { m_secondSectionLines.DeleteAllElements(); }
  void ClearDataTables() { m_dataTables.DeleteAllElements(); }
  void ClearFloors() { m_floors.DeleteAllElements(); }
  void ClearSymbols() { m_symbols.DeleteAllElements(); }
  void ClearTexts() { m_texts.DeleteAllElements(); }
  // Deletes every room, with its regions and attribute tables, handing no beam over.
  void ClearRooms();
  bool HasNonXrefRoom() const;
  // Deletes one room: its regions go, the other rooms' links are renumbered (recursive: rooms
  // hanging on it go too), and nothing keeps a reference to it.
  void DeleteRoom(CRoom& room, bool recursive);
  // The rooms DeleteRoom takes: the room and, when recursive, every room hanging on one that
  // goes. Each room is taken once, so links that form a cycle end the walk.
  std::vector<const CRoom*> RoomsDeletedWith(const CRoom& room, bool recursive) const;
  // Clears every reference to a room that is about to be deleted (beam links, transformations).
  void ForgetRoom(const CRoom& room);
  int GetRoomIndex(const CRoom* room) const { return m_rooms.IndexOf(room); }

  // --- The drawing file ---------------------------------------------------------------
  void Serialize(Archive& ar) override;
  // The whole drawing as the bytes of a drawing file; raises ArchiveException when it cannot
  // be stored (a room still being measured).
  std::string StoreToBytes();
  // The version of the stream being read: the tag read into the document. A document whose
  // tag is not one the program reads (a new drawing) counts as the newest.
  FileVersion GetFileVersion() const;
  void SetModifiedFlag(bool modified = true) {
    m_bModified = modified;
    ++m_nChanges;
  }
  // The same for a change of the stored scale or pan only: nothing on the plan moved.
  void SetViewModified() { m_bModified = true; }
  // Counts the calls of SetModifiedFlag: what is worked out from the plan and kept between
  // repaints is worked out again after any edit (every edit marks the drawing modified).
  std::uint64_t Changes() const { return m_nChanges; }
  bool IsModified() const { return m_bModified; }
  const std::string& GetPathName() const { return m_strPathName; }
  void SetPathName(const std::string& path) { m_strPathName = path; }

  // --- Templates and external references -----------------------------------------------
  // Reads a template drawing into this (emptied) drawing; false when its tag is refused.
  bool LoadTemplate(Archive& ar);
  // Reads the rooms of a reference drawing onto the floor "XREF"; false when refused.
  bool LoadXref(Archive& ar);
  // Reads the reference file named in the document; tells the user when it cannot.
  bool ReadReferencedFile();
  void AddXrefRoom(std::unique_ptr<CRoom> room, const CRoom& source, const CCategoryArray& sourceLayers);

  // --- Undo snapshot and automatic backup ------------------------------------------------
  // The undo snapshot is kept in the program, not on the desktop's clipboard: nothing copied
  // there, in this or another program, replaces it.
  void SaveUndoState();
  void RestoreUndoState();
  // Whether a snapshot of this drawing is kept.
  bool HasUndoSnapshot() const;
  // Reads a snapshot's stream over the drawing: the drawing is replaced only by a stream read
  // whole (false otherwise, the drawing as it was). The undo restore calls it with the
  // snapshot it took itself.
  bool RestoreSnapshotBytes(std::string_view bytes);
  void WriteClipboardArchive(Persistent& object, const std::string& format);
  bool ReadClipboardArchive(Persistent& object, const std::string& format);
  // The name of backup number n of this drawing ("%s%d.bak"); "n.bak" in the default
  // directory for a drawing without a name.
  std::string BackupPath(int n) const;
  // The interval the backup timer runs at: the drawing's autosave interval, or ten minutes
  // when that is below a minute.
  int GetBackupInterval() const { return m_nAutosaveInterval < 60000 ? 600000 : m_nAutosaveInterval; }
  // One tick of the backup timer: when the drawing changed, makes the next backup's bytes and
  // hands them to the backup writer, which puts them on disk on its own thread. A backup still
  // being written when the next is due makes that one wait for the tick after. The outcome of
  // a finished backup is taken at the next tick (or by WaitForBackup): the counter moves on
  // after a success, a failure is reported.
  void OnBackupTimer(int promptStep);
  // Waits for the backup being written and takes its outcome.
  void WaitForBackup();
  BackgroundFileWriter m_backupWriter;

  // --- Symbols, layers, statistics and folders ------------------------------------------
  // Names the symbol folder (made when missing) and, when load is non-zero, loads every .SML
  // file in it, in name order; a folder with none first gets the starter library.
  void LoadSymbols(int load);
  // The layer file (.cat): the drawing's layers written, or replaced by those read; false after
  // telling the user why not.
  bool SaveLayerFile(const std::string& path);
  bool LoadLayerFile(const std::string& path);
  // Appends the file's symbol, which remembers the file to be written back to.
  void LoadSymbolFile(const std::string& path);
  void GetStatisticsTimes(std::string& symbols, std::string& walls, std::string& adjusting) const;
  static std::string GetAppDataFolder();
  // The folder drawings go to by default: the user's Documents folder. The program never
  // changes its working folder: SetDefaultDirectory, called when a drawing is made, leaves it.
  static std::string GetDefaultDirectory();
  static void SetDefaultDirectory();

  // --- Members ----------------------------------------------------------------------------
  int m_nSavedSelectedItem = -1;
  int m_nSavedSecondIndex = -1;
  int m_nRegionCounter = -1;
  std::string m_strVersion;
  int m_bAutomaticZoom = 0;
  int m_bHighlightCompleteRooms = 0;
  int m_bSingleBlockReference = 0;
  int m_nAttributeStart = 0;
  int m_nAttributeDigits = 5;
  std::string m_strBlockPrefix;
  int m_bIncludePolyline = 0;
  int m_bShowAttributes = 0;
  int m_nExcludedRooms[2] = {-1, -1};
  int m_nAutosaveInterval = 600000;
  CSymbolArray m_symbols;
  CRoomArray m_rooms;
  CDistoBufferArray m_distoBuffer;  // its cursor is the next reading to take
  CStationPlusArray m_stations;
  CCategoryArray m_layers;
  CFloorArray m_floors;
  CLineArray m_sectionLines;
  CLineArray m_secondSectionLines;
  CTextMessageArray m_texts;
  CFileTransformationManager m_fileTransformations;
  std::string m_strSymbolFolder;
  double m_dScale = 10.0;
  double m_dSavedPlanScale = 10.0;
  double m_dMajorGrid = 5.0;
  double m_dMinorGrid = 1.0;
  int m_bShowGrid = 1;
  int m_bGridSnap = 0;
  int m_nReserved = 0;
  std::unique_ptr<CPrecisionPoint> m_pPanPoint;
  double m_dSavedPanX = 0.0;
  double m_dSavedPanY = 0.0;
  int m_nDisplayMode = kDisplayPlan;  // kDisplay*
  int m_nPreviousDisplayMode = kDisplayPlan;
  double m_dTargetHeight = 0.0;
  double m_dTurnAngle = kPi / 2;
  double m_dReserved = 0.0;
  double m_dTiltAngle = kPi;
  std::string m_strSetupStation = "NULL";
  std::string m_strReferenceStation = "NULL";
  int m_bHideSymbols = 0;
  int m_bHighlightRequest = 0;
  int m_bShowPaths = 1;
  std::unique_ptr<CLine> m_pPlaneLine;
  int m_bViewInitialised = 0;
  CRegion* m_pPlaneRegion = nullptr;  // belongs to its room
  int m_nBackupCounter = 1;
  float m_fCeilingTextSize = 0.15f;
  float m_fFloorTextSize = 0.15f;
  int m_bReduceCeilingToFloor = 0;
  int m_b3DWalls = 0;
  int m_bRoomAreas = 0;
  int m_bSymbolSettings = 1;
  std::string m_strRoomBlockName;
  CDataTableArray m_dataTables;
  int m_nRequiredFields = 0;
  int m_n3DOffsetX = 0;
  int m_n3DOffsetY = 0;
  CPrecisionPoint m_lastClick;
  std::uint32_t m_nWorkingStart = 0;
  std::uint32_t m_nWorkingTime = 0;
  std::string m_strReferencePath;
  int m_bReferenceLoaded = 0;

 private:
  enum class LoadKind { drawing, templateDrawing };
  // Moves the backup counter on after a finished backup, or reports its failure.
  void TakeBackupOutcome();
  void Store(Archive& ar);
  bool LoadStream(Archive& ar, LoadKind kind);
  void CopySessionSettings(const CKOVDoc& from);
  // The view state a new drawing and every load start from.
  void ResetViewState();
  // Exchanges everything a drawing file holds with another document.
  void TakeStoredContents(CKOVDoc& other);

  bool m_bModified = false;
  std::uint64_t m_nChanges = 0;
  // The size of the last store, to reserve the next one's room in one piece.
  std::size_t m_nStoreSizeHint = 0;
  bool m_bLastLoadRefused = false;
  // While a reference is read: the reference rooms and the copies made of them.
  std::vector<std::pair<const CRoom*, CRoom*>>* m_pXrefCopies = nullptr;
  std::string m_strPathName;
  std::uint64_t m_nDrawing = 0;  // tells drawings apart, for the undo snapshot
};

// The file version of the stream an archive loads: that of its document, the newest without one.
FileVersion ArchiveVersion(const Archive& ar);
// The document an archive belongs to, or null.
CKOVDoc* ArchiveDocument(const Archive& ar);
