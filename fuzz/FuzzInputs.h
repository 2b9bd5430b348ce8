#pragma once
// How each reader is fed an arbitrary input, shared by the fuzzers and by the test that
// replays their seeds and the inputs they once failed on. Every input must end in a read or in
// the archive exception: never a crash, a hang or runaway memory. Each feed answers whether
// the input was read whole.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "model/Category.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/core/Archive.h"
#include "platform/core/Prompt.h"

inline std::string_view FuzzBytes(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The messages a damaged input raises ("not compatible", a repaired wall list) are part of
// reading it: they take their default answer, unseen, while the input is fed.
class QuietPrompts : public PromptService {
 public:
  QuietPrompts() : m_previous(SetPromptService(this)) {}
  ~QuietPrompts() override { SetPromptService(m_previous); }
  QuietPrompts(const QuietPrompts&) = delete;
  QuietPrompts& operator=(const QuietPrompts&) = delete;
  PromptResult Ask(const std::string&, PromptButtons, PromptResult defaultButton, PromptIcon) override {
    return defaultButton;
  }
  bool ChooseFile(FileDialogRequest&) override { return false; }

 private:
  PromptService* m_previous;
};

// A drawing of the surveyor's own, for a reference or a snapshot to come into: one closed
// square room with a wall layer.
inline void MakeOwnDrawing(CKOVDoc& doc) {
  doc.m_strVersion = kCurrentVersionTag;
  doc.m_layers.AddCategory("WALLS", 1);
  CRoom* room = doc.m_rooms.Add(std::make_unique<CRoom>(&doc));
  room->m_strName = "Own";
  room->m_strFloor = "AUTO";
  CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room));
  for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 4.0}, {4.0, 4.0}, {4.0, 0.0}, {0.0, 0.0}}) region->AddVertex(x, y);
}

// Stores the drawing, as a save does after any change; false when it cannot be stored.
inline bool StoresAgain(CKOVDoc& doc) {
  try {
    (void)doc.StoreToBytes();
  } catch (const ArchiveException&) {
    return false;
  }
  return true;
}

inline bool FeedDocument(std::string_view bytes) {
  QuietPrompts quiet;
  CKOVDoc doc;
  try {
    Archive ar(bytes);
    ar.SetDocument(&doc);
    doc.Serialize(ar);
    ar.Close();
  } catch (const ArchiveException&) {
    return false;
  } catch (const InvalidArgumentException&) {
    return false;
  }
  FileVersion version;
  const bool accepted = ParseVersionTag(doc.m_strVersion, version);
  return StoresAgain(doc) && accepted;  // what was read must store again
}

inline bool FeedSymbolFile(std::string_view bytes) {
  QuietPrompts quiet;
  CSymbol symbol;
  try {
    ReadSymbolFileBytes(bytes, symbol);
    (void)SymbolFileBytes(symbol);
  } catch (const ArchiveException&) {
    return false;
  } catch (const InvalidArgumentException&) {
    return false;
  }
  return true;
}

inline bool FeedLayerFile(std::string_view bytes) {
  QuietPrompts quiet;
  CCategoryArray layers;
  try {
    ReadLayerFileBytes(bytes, layers);
    layers.SortByName();
    (void)LayerFileBytes(layers);
  } catch (const ArchiveException&) {
    return false;
  } catch (const InvalidArgumentException&) {
    return false;
  }
  return true;
}

inline bool FeedStationFile(std::string_view bytes) {
  QuietPrompts quiet;  // the count of stations read is told
  CKOVDoc doc;
  doc.m_stations.ReadStationFile(bytes, doc);
  (void)doc.m_stations.WriteStationFile(true, doc);
  return !doc.m_stations.IsEmpty();
}

// A reference drawing read into a drawing of the surveyor's own. The reference rooms are then
// edited and the drawing stored, which follows every reference the reference rooms hold.
inline bool FeedXref(std::string_view bytes) {
  QuietPrompts quiet;
  CKOVDoc doc;
  MakeOwnDrawing(doc);
  bool read = false;
  try {
    Archive ar(bytes);
    read = doc.LoadXref(ar);
  } catch (const ArchiveException&) {
  } catch (const InvalidArgumentException&) {
  }
  // Rooms taken over before a failure stay, and are edited like the others.
  for (int i = doc.m_rooms.GetSize() - 1; i >= 0; --i) {
    if (i >= doc.m_rooms.GetSize()) continue;  // an edit may delete rooms built from beams
    CRoom* room = doc.m_rooms.GetAt(i);
    CRegion* region = room->FirstRegion();
    if (room->m_strFloor != kXrefFloor || region == nullptr) continue;
    try {
      if (region->m_vertices.GetSize() > 3) region->DeleteVertex(region->m_vertices.GetSize() - 1);
      if (region->m_vertices.GetSize() > 3) region->DeleteVertex(1);
    } catch (const InvalidArgumentException&) {
    }
  }
  return StoresAgain(doc) && read;
}

// The undo snapshot's bytes restored over a drawing of the surveyor's own.
inline bool FeedUndoSnapshot(std::string_view bytes) {
  QuietPrompts quiet;
  CKOVDoc doc;
  MakeOwnDrawing(doc);
  const bool read = doc.RestoreSnapshotBytes(bytes);
  return StoresAgain(doc) && read;
}

// Every fuzzer: the folder of its inputs (seeds and kept failures) and how it feeds them.
struct FuzzTarget {
  const char* folder;
  bool (*feed)(std::string_view);
};

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"document", FeedDocument},    {"symbol", FeedSymbolFile}, {"layers", FeedLayerFile},
    {"stations", FeedStationFile}, {"xref", FeedXref},         {"snapshot", FeedUndoSnapshot},
};
