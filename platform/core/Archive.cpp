/*
 * Stores and loads a binary stream of values, strings, counts and object graphs, in which an
 * object is written once and referred to by index afterwards. Classes and objects share one run of
 * indices, and storing and loading must hand them out in the same order. A loaded object belongs
 * to its load entry until Adopt passes it to an owner. Close comes after the last read: it sets
 * the references between objects that will live on, runs the completion steps and frees what
 * nobody adopted.
 */
#include "Archive.h"

#include <atomic>

#include "Text.h"

namespace {

// Each archive takes a new serial, the first being 1, so a mark left in an object by an earlier
// archive is not taken for one of this archive. It is atomic because archives may be made on
// several threads.
std::atomic<std::uint64_t> g_lastSerial{0};
// Storing archives alive on this thread.
thread_local int t_storing = 0;

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
// An index from 0x7FFF up does not fit beside the class bit in 16 bits, so this tag announces a
// 32-bit index.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
// A class name in a class record is shorter than this.
constexpr std::size_t kMaxClassName = 64;
// The bytes an archive with a sink gathers before it sends them.
constexpr std::size_t kSinkPiece = std::size_t{1} << 20;

}  // namespace

Archive::Archive() : m_storing(true), m_serial(++g_lastSerial) {
  // An outer archive storing on this thread may have its marks in the same objects. A nested one
  // therefore keeps its indices in m_storeMap and leaves those marks untouched.
  m_nested = t_storing > 0;
  ++t_storing;
}

Archive::Archive(Sink sink) : Archive() {
  m_sink = std::move(sink);
  m_buffer.reserve(kSinkPiece);
}

// m_data views the archive's own copy, so the caller's bytes may go after construction. This needs
// m_owned to be declared ahead of m_data.
Archive::Archive(std::string_view bytes) : m_storing(false), m_owned(bytes), m_data(m_owned), m_serial(++g_lastSerial) {
  ReserveLoadArray();
}

Archive::Archive(std::string&& bytes)
    : m_storing(false), m_owned(std::move(bytes)), m_data(m_owned), m_serial(++g_lastSerial) {
  ReserveLoadArray();
}

// The guess is one entry for every 64 bytes, capped at 4194304, plus the null entry: a stream of
// 6400000 bytes reserves 100001.
void Archive::ReserveLoadArray() {
  // A drawing's objects take some forty bytes of the stream each: room for most of them at
  // once spares copying the entries as the array grows.
  m_loadArray.reserve(1 + std::min<std::size_t>(m_data.size() / 64, std::size_t{1} << 22));
  m_loadArray.emplace_back();  // index 0: the null object
}

Archive::~Archive() {
  // The counter belongs to the thread, so a storing archive has to be destroyed on the thread that
  // made it.
  if (m_storing) --t_storing;
  // Objects nobody adopted go with the archive (the load entries' holders). After a failed
  // load no reference was set, so nothing that survives the archive points at them.
}

void Archive::CheckStoring() const {
  if (!m_storing) throw ArchiveException(ArchiveException::readOnly, "the archive is loading, not storing");
}

void Archive::CheckLoading() const {
  if (m_storing) throw ArchiveException(ArchiveException::writeOnly, "the archive is storing, not loading");
}

void Archive::Write(const void* data, std::size_t size) {
  CheckStoring();
  m_buffer.append(static_cast<const char*>(data), size);
  // The whole write is appended before the test, so a piece may exceed 1048576 bytes. A shorter
  // rest at the end needs a call to Flush; neither Close nor the destructor sends it.
  if (m_sink && m_buffer.size() >= kSinkPiece) Flush();
}

void Archive::Flush() {
  if (!m_sink || m_buffer.empty()) return;
  m_sink(m_buffer);
  m_buffer.clear();
}

void Archive::Read(void* data, std::size_t size) {
  CheckLoading();
  // Comparing with what remains, rather than adding size to the position, keeps a huge size from
  // wrapping around.
  if (size > Remaining()) {
    // Moving to the end makes later reads of one or more bytes fail too, instead of resuming in
    // the middle of a record.
    m_pos = m_data.size();
    throw ArchiveException(ArchiveException::endOfFile, "the file ends before its last record");
  }
  if (size > 0) std::memcpy(data, m_data.data() + m_pos, size);
  m_pos += size;
}

// --- Strings and counts -------------------------------------------------------------

void Archive::WriteString(std::string_view s) {
  const std::size_t n = s.size();
  // The length takes 1, 3 or 7 bytes: 200 is a single byte, 300 is 0xFF and two bytes, 70000 is
  // 0xFF, 0xFFFF and four bytes. The middle form stops short of 0xFFFE because ReadStringLength
  // takes that value as the mark of a UTF-16 string.
  if (n < 0xFF) {
    *this << static_cast<std::uint8_t>(n);
  } else if (n < 0xFFFE) {
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(n);
  } else {
    // 0xFFFFFFFF itself would be read back as the sign of a 64-bit length. The test comes before
    // the prefix, so nothing is half written.
    if (n >= 0xFFFFFFFFu) throw ArchiveException(ArchiveException::generic, "string too long to store");
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF) << static_cast<std::uint32_t>(n);
  }
  Write(s.data(), n);
}

// The caller passes wide as false. It is set at most once, so the recursion goes one level deep
// and a second 0xFFFE is an ordinary length of 65534.
std::uint64_t Archive::ReadStringLength(bool& wide) {
  std::uint8_t b;
  *this >> b;
  if (b < 0xFF) return b;
  std::uint16_t w;
  *this >> w;
  if (w == 0xFFFE && !wide) {
    // A UTF-16 string: its length prefix follows, starting over at one byte.
    wide = true;
    return ReadStringLength(wide);
  }
  if (w < 0xFFFF) return w;
  std::uint32_t d;
  *this >> d;
  if (d < 0xFFFFFFFFu) return d;
  std::uint64_t q;
  *this >> q;
  return q;
}

std::string Archive::ReadString() {
  bool wide = false;
  const std::uint64_t length = ReadStringLength(wide);
  const std::uint64_t bytes = wide ? length * 2 : length;
  // Both tests are needed, because doubling can wrap: a wide length of 2 to the power 63 gives 0
  // bytes and only the first test refuses it.
  if (length > Remaining() || bytes > Remaining())
    throw ArchiveException(ArchiveException::badCount, "a text in the file is longer than the file");
  if (!wide) {
    std::string s(m_data.substr(m_pos, static_cast<std::size_t>(length)));
    m_pos += static_cast<std::size_t>(length);
    return s;
  }
  std::string s;
  s.reserve(static_cast<std::size_t>(length));
  for (std::uint64_t i = 0; i < length; ++i) {
    std::uint16_t unit;
    *this >> unit;
    char32_t cp = unit;
    // A high surrogate is joined with the next unit only when that is a low one: 0xD83D and 0xDE00
    // give 0x1F600. The next unit is only peeked at, so an unpaired surrogate goes on alone and
    // its neighbour is read in the next turn.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && Remaining() >= 2) {
      std::uint16_t low;
      std::memcpy(&low, m_data.data() + m_pos, 2);
      // The units are little-endian in the stream, and this raw copy has to be swapped by hand on
      // a big-endian machine.
      if constexpr (std::endian::native == std::endian::big) low = static_cast<std::uint16_t>((low >> 8) | (low << 8));
      if (low >= 0xDC00 && low < 0xE000) {
        m_pos += 2;
        // The length counts 16-bit units, and a pair uses two of them.
        ++i;
        cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    s += Cp1252FromCodePoint(cp);
  }
  return s;
}

void Archive::WriteCount(std::size_t count) {
  // Counts have no UTF-16 mark, so 65534 still takes two bytes, while 65535 takes six.
  if (count < 0xFFFF) {
    *this << static_cast<std::uint16_t>(count);
  } else {
    if (count >= 0xFFFFFFFFu) throw ArchiveException(ArchiveException::generic, "list too long to store");
    *this << static_cast<std::uint16_t>(0xFFFF) << static_cast<std::uint32_t>(count);
  }
}

std::size_t Archive::ReadCount(std::size_t minElementSize) {
  std::uint16_t w;
  *this >> w;
  std::uint64_t count = w;
  if (w == 0xFFFF) {
    std::uint32_t d;
    *this >> d;
    count = d;
    if (d == 0xFFFFFFFFu) {
      std::uint64_t q;
      *this >> q;
      count = q;
    }
  }
  // Zero is raised to 1 to avoid dividing by zero.
  const std::uint64_t atLeast = minElementSize == 0 ? 1 : minElementSize;
  // A false count is refused before the caller can allocate for it: with 1000 bytes left and at
  // least 8 for each element, 125 passes and 126 throws. Dividing avoids the overflow a product
  // could have.
  if (count > Remaining() / atLeast)
    throw ArchiveException(ArchiveException::badCount, "a list in the file claims more elements than the file holds");
  return static_cast<std::size_t>(count);
}

// --- Objects ------------------------------------------------------------------------

void Archive::WriteClass(const ClassInfo& info) {
  auto it = m_classMap.find(&info);
  // A class already written is named by its index with the class bit set, so index 5 becomes
  // 0x8005.
  if (it != m_classMap.end()) {
    const std::uint32_t index = it->second;
    if (index < kBigObjectTag) {
      *this << static_cast<std::uint16_t>(kClassTag | index);
    } else {
      *this << kBigObjectTag << static_cast<std::uint32_t>(kBigClassTag | index);
    }
    return;
  }
  *this << kNewClassTag << info.schema << static_cast<std::uint16_t>(info.name.size());
  Write(info.name.data(), info.name.size());
  // The class takes an index of its own, matching the entry that ReadObjectOfClass adds for it;
  // otherwise later object numbers would drift apart.
  m_classMap[&info] = m_mapCount++;
}

std::uint32_t Archive::StoredIndex(const Persistent* object) const {
  if (m_nested) {
    auto it = m_storeMap.find(object);
    return it == m_storeMap.end() ? 0 : it->second;
  }
  // A foreign serial counts as not stored. 0 can mean that, because index 0 belongs to the null
  // object.
  return object->m_archiveSerial == m_serial ? object->m_archiveIndex : 0;
}

void Archive::WriteObject(const Persistent* object) {
  CheckStoring();
  if (object == nullptr) {
    *this << kNullTag;
    return;
  }
  // Writing only the index the second time keeps a shared object single and ends cycles.
  if (const std::uint32_t index = StoredIndex(object); index != 0) {
    if (index < kBigObjectTag)
      *this << static_cast<std::uint16_t>(index);
    else
      *this << kBigObjectTag << index;
    return;
  }
  // The class goes first, because loading numbers it first: in a new stream the first class gets 1
  // and its object 2.
  WriteClass(object->GetClassInfo());
  // The object has its index before its own record, so that objects inside it may refer to it.
  const std::uint32_t index = m_mapCount++;
  if (m_nested) {
    m_storeMap[object] = index;
  } else {
    object->m_archiveSerial = m_serial;
    object->m_archiveIndex = index;
  }
  const_cast<Persistent*>(object)->Serialize(*this);
}

Persistent* Archive::ReadObjectOfClass(bool (*isExpected)(Persistent*)) {
  CheckLoading();
  std::uint16_t tag;
  *this >> tag;
  std::uint32_t obTag;
  // Both forms are brought to 32 bits with the class bit on top: 0x8005 becomes 0x80000005. The
  // tag for a new class, 0xFFFF, gets that bit too and is told apart by the tag itself further
  // down.
  if (tag == kBigObjectTag)
    *this >> obTag;
  else
    obTag = (static_cast<std::uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);

  if ((obTag & kBigClassTag) == 0) {
    // A reference to an object read before, or null.
    if (obTag >= m_loadArray.size() || (obTag != 0 && m_loadArray[obTag].object == nullptr))
      throw ArchiveException(ArchiveException::badIndex, "the file refers to an object it has not defined");
    Persistent* object = m_loadArray[obTag].object;
    // The index may name any earlier object, so a reference is checked for its kind just as a new
    // object is.
    if (object != nullptr && !isExpected(object))
      throw ArchiveException(ArchiveException::badClass, "the file holds an object of the wrong kind");
    return object;
  }

  const ClassInfo* info = nullptr;
  if (tag == kNewClassTag) {
    std::uint16_t schema, length;
    *this >> schema >> length;
    if (length >= kMaxClassName || length > Remaining())
      throw ArchiveException(ArchiveException::badClass, "the file holds a class record that is not valid");
    std::string name(m_data.substr(m_pos, length));
    m_pos += length;
    info = ClassRegistry::Instance().Find(name);
    if (info == nullptr)
      throw ArchiveException(ArchiveException::badClass, "the file holds an unknown kind of object: " + name);
    // The schema must match exactly; there is no conversion from another layout here.
    if (info->schema != schema)
      throw ArchiveException(ArchiveException::badSchema, "the file holds " + name + " in another layout");
    // The class entry has no object, which is how an object reference to its index is recognised
    // as bad.
    m_loadArray.emplace_back().classInfo = info;
    ++m_mapCount;
  } else {
    const std::uint32_t index = obTag & ~kBigClassTag;
    if (index == 0 || index >= m_loadArray.size() || m_loadArray[index].classInfo == nullptr)
      throw ArchiveException(ArchiveException::badIndex, "the file refers to a class it has not defined");
    info = m_loadArray[index].classInfo;
  }

  if (info->create == nullptr)
    throw ArchiveException(ArchiveException::badClass,
                           "the file holds an object that cannot be stored: " + std::string(info->name));
  // Nested objects are read by recursion, so this limit keeps a file from using up the stack.
  if (m_depth >= maxDepth) throw ArchiveException(ArchiveException::tooDeep, "the file nests its objects too deeply");

  std::unique_ptr<Persistent> created = info->create();
  Persistent* object = created.get();
  // On a mismatch the object is freed by its unique_ptr, before it gets a load entry.
  if (!isExpected(object))
    throw ArchiveException(ArchiveException::badClass,
                           "the file holds an object of the wrong kind: " + std::string(info->name));
  object->m_archiveSerial = m_serial;
  object->m_archiveIndex = static_cast<std::uint32_t>(m_loadArray.size());
  // The entry is complete before Serialize runs, so records inside the object can refer back to
  // it. Serialize may add entries and move the array, so this reference must not be used after
  // that call.
  LoadEntry& entry = m_loadArray.emplace_back();
  entry.object = object;
  entry.holder = std::move(created);
  ++m_mapCount;

  ++m_depth;
  try {
    object->Serialize(*this);
  } catch (...) {
    // The object stays in its load entry after a failure and is freed with the archive.
    --m_depth;
    throw;
  }
  --m_depth;
  return object;
}

const Archive::LoadEntry* Archive::CreatedEntry(const Persistent* object) const {
  if (object == nullptr || object->m_archiveSerial != m_serial || object->m_archiveIndex >= m_loadArray.size())
    return nullptr;
  const LoadEntry& entry = m_loadArray[object->m_archiveIndex];
  // The mark alone is not enough: the entry must hold this very pointer.
  return entry.object == object ? &entry : nullptr;
}

void Archive::Adopt(Persistent* object, const Persistent* owner) {
  LoadEntry* entry = CreatedEntry(object);
  if (entry == nullptr) return;  // not made by this archive
  if (entry->adopted) throw ArchiveException(ArchiveException::badIndex, "the file stores one object in two places");
  // An object must not end up owning itself, however many owners lie between.
  for (const Persistent* up = owner; up != nullptr;) {
    if (up == object) throw ArchiveException(ArchiveException::badIndex, "the file stores an object inside itself");
    // The walk ends at an owner this archive did not make or one nobody has adopted. If A owns B
    // and B tries to adopt A, the second step reaches A and throws.
    const LoadEntry* o = CreatedEntry(up);
    up = o == nullptr ? nullptr : o->owner;
  }
  // Ownership is given up only after the checks, so a throw leaves the object with its entry. From
  // here on the archive no longer deletes it.
  entry->holder.release();
  entry->adopted = true;
  entry->owner = owner;
}

bool Archive::IsAdopted(const Persistent* object) const {
  const LoadEntry* entry = CreatedEntry(object);
  // An object made elsewhere counts as adopted, because the archive does not hold it.
  return entry == nullptr || entry->adopted;
}

// The objects come in stream order, without the null and class entries. Pointers to objects nobody
// adopted become invalid once Close has freed them.
std::vector<Persistent*> Archive::LoadedObjects() const {
  std::vector<Persistent*> objects;
  for (const LoadEntry& entry : m_loadArray)
    if (entry.object != nullptr) objects.push_back(entry.object);
  return objects;
}

// memo: per load entry, 0 not yet known, 1 alive, -1 not.
bool Archive::IsAlive(const Persistent* object, std::vector<std::int8_t>& memo, int depth) const {
  const LoadEntry* entry = CreatedEntry(object);
  if (entry == nullptr) return true;  // held by the caller
  // An object lives on only if its chain of adopted owners leads out of the archive; one whose
  // owner nobody adopted is freed along with that owner.
  if (!entry->adopted) return false;
  if (entry->owner == nullptr) return true;
  if (depth > maxDepth + 2) return false;  // an ownership cycle reaches no holder outside the stream
  std::int8_t& known = memo[object->m_archiveIndex];
  if (known != 0) return known > 0;
  const bool alive = IsAlive(entry->owner, memo, depth + 1);
  memo[object->m_archiveIndex] = alive ? 1 : -1;
  return alive;
}

void Archive::Close() {
  if (m_storing || m_closed) return;
  // Set before the steps run, so that a second Close, even from inside a step, returns at once.
  m_closed = true;

  std::vector<std::int8_t> memo(m_loadArray.size(), 0);
  for (Reference& ref : m_references) {
    const bool holderAlive = ref.holder == nullptr || IsAlive(ref.holder, memo, 0);
    // Both ends must survive: otherwise assign would write into an object freed below, or leave a
    // survivor pointing at one.
    if (holderAlive && IsAlive(ref.target, memo, 0)) ref.assign();
  }
  m_references.clear();

  // Completion steps see the references set; objects nobody adopted are still there for them.
  for (std::size_t i = 0; i < m_closeSteps.size(); ++i) m_closeSteps[i]();
  m_closeSteps.clear();

  // Objects nobody adopted, with everything they own, are freed here.
  m_loadArray.clear();
}
