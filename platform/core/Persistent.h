#pragma once
// The base of every object that can be stored in an archive, and the run-time class registry
// through which a loader creates an object from the class name found in the stream.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class Archive;
class Persistent;

// Describes one persistent class: the name and schema written in the stream's class record,
// and the factory used when a stream names the class.
struct ClassInfo {
  std::string_view name;
  std::uint16_t schema = 0;
  std::unique_ptr<Persistent> (*create)() = nullptr;  // null: the class cannot be created by a loader
};

class Persistent {
 public:
  Persistent() = default;
  // A copy is another object: it has no place in any archive yet.
  Persistent(const Persistent&) noexcept {}
  Persistent& operator=(const Persistent&) noexcept { return *this; }
  virtual ~Persistent() = default;

  virtual const ClassInfo& GetClassInfo() const = 0;
  // Stores the object's own fields when the archive stores, loads them otherwise.
  virtual void Serialize(Archive& ar);

 private:
  friend class Archive;
  // The object's index in the last archive that stored or loaded it, valid while
  // m_archiveSerial names that archive. Carried by the object so that an archive finds an
  // object's index without a map of every object it has met.
  mutable std::uint64_t m_archiveSerial = 0;
  mutable std::uint32_t m_archiveIndex = 0;
};

template <class T>
std::unique_ptr<Persistent> CreatePersistent() {
  return std::make_unique<T>();
}

// Registry of the classes a stream may name, kept in registration order.
class ClassRegistry {
 public:
  static ClassRegistry& Instance();

  // Registers a class; registering the same name twice is a programming error and throws.
  void Register(const ClassInfo& info);
  const ClassInfo* Find(std::string_view name) const;
  const std::vector<const ClassInfo*>& Classes() const { return m_classes; }

 private:
  std::vector<const ClassInfo*> m_classes;
};

// Declares the class information of a persistent class; the definition goes with
// KOV_IMPLEMENT_SERIAL in one source file.
#define KOV_DECLARE_SERIAL(Class)                  \
 public:                                           \
  static const ClassInfo classInfo;                \
  const ClassInfo& GetClassInfo() const override { \
    return classInfo;                              \
  }

#define KOV_IMPLEMENT_SERIAL(Class, schema) const ClassInfo Class::classInfo{#Class, schema, &CreatePersistent<Class>};

// For classes that are registered but never created by a loader.
#define KOV_IMPLEMENT_DYNAMIC(Class, schema) const ClassInfo Class::classInfo{#Class, schema, nullptr};
