#pragma once
// How each reader is fed an arbitrary input, shared by the fuzzers and by the test that
// replays the inputs they once failed on. Every input must end in a read or in the archive
// exception: never a crash, a hang or runaway memory.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/Category.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/core/Archive.h"

inline std::string_view FuzzBytes(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

inline void FeedDocument(std::string_view bytes) {
  CKOVDoc doc;
  try {
    Archive ar(bytes);
    ar.SetDocument(&doc);
    doc.Serialize(ar);
    ar.Close();
    (void)doc.StoreToBytes();  // what was read must store again
  } catch (const ArchiveException&) {
  } catch (const InvalidArgumentException&) {
  }
}

inline void FeedSymbolFile(std::string_view bytes) {
  CSymbol symbol;
  try {
    ReadSymbolFileBytes(bytes, symbol);
    (void)SymbolFileBytes(symbol);
  } catch (const ArchiveException&) {
  } catch (const InvalidArgumentException&) {
  }
}

inline void FeedLayerFile(std::string_view bytes) {
  CCategoryArray layers;
  try {
    ReadLayerFileBytes(bytes, layers);
    layers.SortByName();
    (void)LayerFileBytes(layers);
  } catch (const ArchiveException&) {
  } catch (const InvalidArgumentException&) {
  }
}

inline void FeedStationFile(std::string_view bytes) {
  CKOVDoc doc;
  doc.m_stations.ReadStationFile(bytes, doc);
  (void)doc.m_stations.WriteStationFile(true, doc);
}
