#pragma once
// Typed object lists. OwningArray owns its elements (removing one deletes it unless it is
// detached); ReferenceArray only refers to objects that something else owns. Indices are
// ints, as the model's vertex and wall numbers are; an index outside the list raises
// InvalidArgumentException.

#include <atomic>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Archive.h"
#include "Exceptions.h"
#include "Prefetch.h"

namespace detail {

[[noreturn]] inline void ThrowBadIndex(int index, std::size_t size) {
  throw InvalidArgumentException("list index " + std::to_string(index) + " outside a list of " + std::to_string(size));
}

// Iterates a vector of pointers (owning or not) as plain T*.
template <class T, class It>
class PointerIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = T*;
  using difference_type = std::ptrdiff_t;
  using pointer = T**;
  using reference = T*;

  PointerIterator() = default;
  explicit PointerIterator(It it) : m_it(it) {}
  T* operator*() const { return &**m_it; }
  PointerIterator& operator++() {
    ++m_it;
    return *this;
  }
  PointerIterator operator++(int) {
    PointerIterator t = *this;
    ++m_it;
    return t;
  }
  PointerIterator& operator--() {
    --m_it;
    return *this;
  }
  difference_type operator-(const PointerIterator& o) const { return m_it - o.m_it; }
  PointerIterator operator+(difference_type n) const { return PointerIterator(m_it + n); }
  bool operator==(const PointerIterator& o) const { return m_it == o.m_it; }
  bool operator!=(const PointerIterator& o) const { return m_it != o.m_it; }

 private:
  It m_it{};
};

}  // namespace detail

template <class T>
class OwningArray {
  using Store = std::vector<std::unique_ptr<T>>;

 public:
  using iterator = detail::PointerIterator<T, typename Store::const_iterator>;

  OwningArray() = default;
  OwningArray(const OwningArray&) = delete;
  OwningArray& operator=(const OwningArray&) = delete;
  OwningArray(OwningArray&& other) noexcept : m_items(std::move(other.m_items)) { Changed(); }
  OwningArray& operator=(OwningArray&& other) noexcept {
    m_items = std::move(other.m_items);
    Changed();
    return *this;
  }
  virtual ~OwningArray() = default;

  // Counts the changes to every list of this element type: elements added, removed, replaced
  // or reordered, lists moved. An index over such lists tells by it, without walking them,
  // whether it still holds.
  static std::uint64_t Generation() { return s_generation.load(std::memory_order_relaxed); }

  int GetSize() const { return static_cast<int>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  T* GetAt(int i) const {
    Check(i);
    return m_items[static_cast<std::size_t>(i)].get();
  }
  // Hints that each element's own bytes will soon be read (see Prefetch.h); reads the list's
  // pointers to find them.
  void PrefetchElements() const {
    for (const std::unique_ptr<T>& item : m_items) PrefetchObject(item.get());
  }
  T* operator[](int i) const { return GetAt(i); }
  T* GetLast() const { return GetAt(GetSize() - 1); }

  T* Add(std::unique_ptr<T> item) {
    Changed();
    m_items.push_back(std::move(item));
    return m_items.back().get();
  }
  void InsertAt(int i, std::unique_ptr<T> item) {
    if (i < 0 || i > GetSize()) detail::ThrowBadIndex(i, m_items.size());
    Changed();
    m_items.insert(m_items.begin() + i, std::move(item));
  }
  // Replaces element i, deleting the one it held.
  void SetAt(int i, std::unique_ptr<T> item) {
    Check(i);
    Changed();
    m_items[static_cast<std::size_t>(i)] = std::move(item);
  }
  // Removes element i from the list and hands it to the caller.
  std::unique_ptr<T> Detach(int i) {
    Check(i);
    Changed();
    std::unique_ptr<T> item = std::move(m_items[static_cast<std::size_t>(i)]);
    m_items.erase(m_items.begin() + i);
    return item;
  }
  std::unique_ptr<T> Detach(const T* item) {
    int i = IndexOf(item);
    return i < 0 ? nullptr : Detach(i);
  }
  void DeleteAt(int i) { Detach(i); }
  bool Delete(const T* item) {
    int i = IndexOf(item);
    if (i < 0) return false;
    Detach(i);
    return true;
  }
  // Deletes every element and empties the list.
  void DeleteAllElements() {
    // Detach first: an element's destructor must not find itself still in the list.
    Changed();
    Store items = std::move(m_items);
    m_items.clear();
    items.clear();
  }
  int IndexOf(const T* item) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i].get() == item) return static_cast<int>(i);
    return -1;
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }
  void Swap(int i, int j) {
    Check(i);
    Check(j);
    Changed();
    std::swap(m_items[static_cast<std::size_t>(i)], m_items[static_cast<std::size_t>(j)]);
  }
  void Reserve(int n) { m_items.reserve(static_cast<std::size_t>(n)); }

  iterator begin() const { return iterator(m_items.begin()); }
  iterator end() const { return iterator(m_items.end()); }

  // The class library's object-list record: the count, then every element as an object with
  // its class record. Loading replaces what the list held. owner is the object holding the list.
  void SerializeElements(Archive& ar, const Persistent* owner) {
    if (ar.IsStoring()) {
      ar.WriteCount(m_items.size());
      for (const auto& item : m_items) ar.WriteObject(item.get());
      return;
    }
    DeleteAllElements();  // counts the change
    const std::size_t count = ar.ReadCount(2);
    m_items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      std::unique_ptr<T> item = ar.ReadOwned<T>(owner);
      if (!item) throw ArchiveException(ArchiveException::badIndex, "the file holds an empty place in a list");
      m_items.push_back(std::move(item));
    }
  }

 protected:
  void Check(int i) const {
    if (i < 0 || i >= GetSize()) detail::ThrowBadIndex(i, m_items.size());
  }
  // Every change to m_items goes through here first.
  static void Changed() { s_generation.fetch_add(1, std::memory_order_relaxed); }

  Store m_items;

 private:
  inline static std::atomic<std::uint64_t> s_generation{0};
};

template <class T>
class ReferenceArray {
  using Store = std::vector<T*>;

 public:
  using iterator = typename Store::const_iterator;

  int GetSize() const { return static_cast<int>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  T* GetAt(int i) const {
    Check(i);
    return m_items[static_cast<std::size_t>(i)];
  }
  T* operator[](int i) const { return GetAt(i); }
  void Add(T* item) { m_items.push_back(item); }
  void InsertAt(int i, T* item) {
    if (i < 0 || i > GetSize()) detail::ThrowBadIndex(i, m_items.size());
    m_items.insert(m_items.begin() + i, item);
  }
  void RemoveAt(int i) {
    Check(i);
    m_items.erase(m_items.begin() + i);
  }
  bool Remove(const T* item) {
    int i = IndexOf(item);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
  }
  void RemoveAll() { m_items.clear(); }
  int IndexOf(const T* item) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i] == item) return static_cast<int>(i);
    return -1;
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }
  iterator begin() const { return m_items.begin(); }
  iterator end() const { return m_items.end(); }

 protected:
  void Check(int i) const {
    if (i < 0 || i >= GetSize()) detail::ThrowBadIndex(i, m_items.size());
  }

  Store m_items;
};
