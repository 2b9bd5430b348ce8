#pragma once
// Hints that memory will soon be read. A plan far larger than the processor's caches is
// otherwise drawn mostly waiting for memory: its objects are reached pointer by pointer, and
// each first read of one stalls. A hint reads nothing, changes nothing and cannot fault.

#include <cstddef>

inline void PrefetchBytes(const void* start, std::size_t size) {
  constexpr std::size_t kLine = 64;
  const char* bytes = static_cast<const char*>(start);
  if (bytes == nullptr) return;
  for (std::size_t offset = 0; offset < size; offset += kLine) __builtin_prefetch(bytes + offset);
}

// The object's own bytes (not what it points to).
template <class T>
void PrefetchObject(const T* object) {
  PrefetchBytes(object, sizeof(T));
}

// In a walk over count items, hints what the items after position will read: stage s of the
// item 2^(stages - s) places on, so that what one stage fetched has landed by the time the next
// stage of that item reads it (each stage reads only what the stage before fetched).
template <class Stage>
void PrefetchAhead(std::size_t position, std::size_t count, int stages, const Stage& prefetch) {
  for (int stage = 0; stage < stages; ++stage)
    if (const std::size_t ahead = position + (std::size_t{1} << (stages - stage)); ahead < count)
      prefetch(ahead, stage);
}
