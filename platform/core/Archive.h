#pragma once
// A binary archive in the class library's stream encoding, which the stored drawing, symbol,
// layer and exchange files use byte for byte:
//  - integers, floats and doubles little-endian, written back to back;
//  - strings with a length prefix of 1 byte, or 0xFF and 2 bytes, or 0xFF, 0xFFFF and 4 bytes
//    (read also in the UTF-16 form marked 0xFF 0xFFFE);
//  - counts as 16 bits, or 0xFFFF and 32 bits;
//  - objects with a class record on the first occurrence of each class (0xFFFF, schema, name
//    length, name), 0x8000|index afterwards, and an object seen before as its index; classes
//    and objects share one running index from 1, and 0 is the null object.
//
// Loading keeps track of ownership: every object created from the stream is held by the
// archive until an owner adopts it (ReadOwned). References that are not ownership
// (ReadReference) are set when the archive is closed, and only to objects that have an owner
// by then; objects nobody adopted are freed with the archive. A stream that gives one object
// two owners, or makes an object its own owner, is refused. So a hostile or damaged file can
// neither leak nor leave a dangling pointer behind.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Exceptions.h"
#include "Persistent.h"

class Archive {
 public:
  // An archive that stores into its own buffer (Buffer()).
  Archive();
  // An archive that stores through a sink: the bytes go out in pieces as they are made, and
  // Flush sends what is left, so that a large store never holds its whole stream.
  using Sink = std::function<void(std::string_view)>;
  explicit Archive(Sink sink);
  // An archive that loads from a copy of the bytes.
  explicit Archive(std::string_view bytes);
  // An archive that loads from the bytes, which it keeps.
  explicit Archive(std::string&& bytes);
  ~Archive();

  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool IsStoring() const { return m_storing; }
  bool IsLoading() const { return !m_storing; }

  // The document the stream belongs to; nested records of a load read the document's
  // version tag through it. Null when the archive has no document.
  Persistent* GetDocument() const { return m_document; }
  void SetDocument(Persistent* document) { m_document = document; }

  // The bytes stored so far (with a sink: those not yet sent).
  const std::string& Buffer() const { return m_buffer; }
  std::string TakeBuffer() { return std::move(m_buffer); }
  // Room for this many bytes, for a store whose size is known roughly in advance.
  void Reserve(std::size_t bytes) { m_buffer.reserve(bytes); }
  // Sends the bytes not yet sent to the sink; nothing for an archive without one.
  void Flush();

  // Bytes left to load.
  std::size_t Remaining() const { return m_data.size() - m_pos; }
  std::size_t Position() const { return m_pos; }

  // Ends a load: sets the references to adopted objects, lets the loaders' completion steps
  // run and frees the objects nobody adopted. Loaded objects are fit for use only after it.
  // Storing archives have nothing to do.
  void Close();

  // --- Plain values -----------------------------------------------------------------
  void Write(const void* data, std::size_t size);
  void Read(void* data, std::size_t size);

  Archive& operator<<(std::int8_t v) { return WriteValue(v); }
  Archive& operator<<(std::uint8_t v) { return WriteValue(v); }
  Archive& operator<<(std::int16_t v) { return WriteValue(v); }
  Archive& operator<<(std::uint16_t v) { return WriteValue(v); }
  Archive& operator<<(std::int32_t v) { return WriteValue(v); }
  Archive& operator<<(std::uint32_t v) { return WriteValue(v); }
  Archive& operator<<(std::int64_t v) { return WriteValue(v); }
  Archive& operator<<(std::uint64_t v) { return WriteValue(v); }
  Archive& operator<<(float v) { return WriteValue(v); }
  Archive& operator<<(double v) { return WriteValue(v); }
  Archive& operator<<(const std::string& s) {
    WriteString(s);
    return *this;
  }

  Archive& operator>>(std::int8_t& v) { return ReadValue(v); }
  Archive& operator>>(std::uint8_t& v) { return ReadValue(v); }
  Archive& operator>>(std::int16_t& v) { return ReadValue(v); }
  Archive& operator>>(std::uint16_t& v) { return ReadValue(v); }
  Archive& operator>>(std::int32_t& v) { return ReadValue(v); }
  Archive& operator>>(std::uint32_t& v) { return ReadValue(v); }
  Archive& operator>>(std::int64_t& v) { return ReadValue(v); }
  Archive& operator>>(std::uint64_t& v) { return ReadValue(v); }
  Archive& operator>>(float& v) { return ReadValue(v); }
  Archive& operator>>(double& v) { return ReadValue(v); }
  Archive& operator>>(std::string& s) {
    s = ReadString();
    return *this;
  }

  // Stores or loads one value, whichever the archive does.
  template <class T>
  void Exchange(T& v) {
    if (m_storing)
      *this << v;
    else
      *this >> v;
  }

  // 8-bit strings; a UTF-16 string in the stream is turned into Windows-1252 bytes.
  void WriteString(std::string_view s);
  std::string ReadString();

  // Element counts. A count read is refused when the rest of the stream cannot hold that
  // many elements of at least minElementSize bytes each.
  void WriteCount(std::size_t count);
  std::size_t ReadCount(std::size_t minElementSize);

  // --- Objects ----------------------------------------------------------------------
  // Writes an object with its class record, or as a reference to its earlier occurrence.
  void WriteObject(const Persistent* object);
  // Whether this storing archive has already written the object.
  bool IsStored(const Persistent* object) const { return StoredIndex(object) != 0; }

  // Whether a created object is a T: most are exactly the class asked for, which needs no walk
  // of the class tree.
  template <class T>
  static bool IsA(Persistent* p) {
    return p != nullptr && (typeid(*p) == typeid(T) || dynamic_cast<T*>(p) != nullptr);
  }

  // Reads an object the caller takes ownership of; owner is the object that holds it (null
  // when the caller holds it directly). Null in the stream gives null.
  template <class T>
  std::unique_ptr<T> ReadOwned(const Persistent* owner) {
    Persistent* object = ReadObjectOfClass(IsA<T>);
    if (object == nullptr) return nullptr;
    Adopt(object, owner);
    return std::unique_ptr<T>(static_cast<T*>(object));
  }

  // Reads an object that holder only refers to. The slot stays null until the archive is
  // closed; Close then sets it, unless nobody adopted the object (the object goes with the
  // archive and the reference stays null). So until a load has succeeded no object follows a
  // reference into another, and a failed load can be discarded in any order.
  template <class T>
  void ReadReference(const Persistent* holder, T*& slot) {
    Persistent* object = ReadObjectOfClass(IsA<T>);
    slot = nullptr;
    if (object != nullptr)
      m_references.push_back({holder, object, [&slot, object] { slot = static_cast<T*>(object); }});
  }

  // Reads an object without taking it or referring to it. The pointer may be used only until
  // the archive closes (in a step given to AtClose): the object belongs to whoever adopts it,
  // or else to the archive.
  template <class T>
  T* ReadUnowned() {
    return static_cast<T*>(ReadObjectOfClass(IsA<T>));
  }

  // State a loader keeps for the whole load (one per type), made on first use.
  template <class T>
  T& LoadState() {
    std::shared_ptr<void>& slot = m_states[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // A step to run when the load closes, before unadopted objects are freed.
  void AtClose(std::function<void()> step) { m_closeSteps.push_back(std::move(step)); }

  // Whether an object read from this archive has an owner by now (and so will outlive it).
  bool IsAdopted(const Persistent* object) const;
  // The objects this load created, in stream order.
  std::vector<Persistent*> LoadedObjects() const;

  // Objects may nest this deep in a stream; deeper nesting is refused.
  static constexpr int maxDepth = 1000;

 private:
  struct LoadEntry {
    const ClassInfo* classInfo = nullptr;  // set for a class record
    Persistent* object = nullptr;          // set for an object
    std::unique_ptr<Persistent> holder;    // the object until it is adopted
    const Persistent* owner = nullptr;     // who adopted it (null: the caller)
    bool adopted = false;
  };
  struct Reference {
    const Persistent* holder;
    const Persistent* target;
    std::function<void()> assign;
  };

  template <class T>
  Archive& WriteValue(T v) {
    static_assert(std::is_arithmetic_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
    Write(bytes, sizeof(T));
    return *this;
  }
  template <class T>
  Archive& ReadValue(T& v) {
    static_assert(std::is_arithmetic_v<T>);
    unsigned char bytes[sizeof(T)];
    if (!m_storing && sizeof(T) <= m_data.size() - m_pos) {
      // Most reads: a value of fixed size, copied where the compiler can see its size.
      std::memcpy(bytes, m_data.data() + m_pos, sizeof(T));
      m_pos += sizeof(T);
    } else {
      Read(bytes, sizeof(T));  // refuses as any read does
    }
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(&v, bytes, sizeof(T));
    return *this;
  }

  void ReserveLoadArray();
  void CheckStoring() const;
  void CheckLoading() const;
  void WriteClass(const ClassInfo& info);
  std::uint64_t ReadStringLength(bool& wide);
  Persistent* ReadObjectOfClass(bool (*isExpected)(Persistent*));
  void Adopt(Persistent* object, const Persistent* owner);
  // The entry of an object this load created; null for any other object.
  const LoadEntry* CreatedEntry(const Persistent* object) const;
  LoadEntry* CreatedEntry(const Persistent* object) {
    return const_cast<LoadEntry*>(std::as_const(*this).CreatedEntry(object));
  }
  bool IsAlive(const Persistent* object, std::vector<std::int8_t>& memo, int depth) const;
  // The index this storing archive gave the object, 0 when it has not written it.
  std::uint32_t StoredIndex(const Persistent* object) const;

  bool m_storing;
  Persistent* m_document = nullptr;
  std::string m_buffer;     // storing
  Sink m_sink;              // storing through a sink
  std::string m_owned;      // loading from bytes the archive keeps
  std::string_view m_data;  // loading
  std::size_t m_pos = 0;

  // Names this archive in the indexes the objects carry; no two archives share one.
  const std::uint64_t m_serial;

  // Storing: the index given to each class written so far, and to each object either in the
  // object itself or, for an archive that stores while another one on the same thread is
  // storing (and so must leave that one's indexes alone), in m_storeMap.
  std::unordered_map<const ClassInfo*, std::uint32_t> m_classMap;
  std::unordered_map<const Persistent*, std::uint32_t> m_storeMap;
  bool m_nested = false;
  std::uint32_t m_mapCount = 1;

  // Loading.
  std::vector<LoadEntry> m_loadArray;  // index 0 is the null object; objects carry their index
  std::vector<Reference> m_references;
  std::vector<std::function<void()>> m_closeSteps;
  std::unordered_map<std::type_index, std::shared_ptr<void>> m_states;
  int m_depth = 0;
  bool m_closed = false;
};
