#pragma once
// Helpers for tests of stored records: a record's bytes, and bytes shown as hex so that a
// failing comparison shows where the layouts part.

#include <cstdio>
#include <string>

#include "platform/core/Archive.h"

// "0A FF 12": every byte as two upper-case hex digits, separated by blanks.
inline std::string ToHex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char b[4];
    std::snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", c);
    out += b;
  }
  return out;
}

// The bytes of an object's own record, stored in place.
template <class T>
std::string StoreRecord(T& object) {
  Archive ar;
  object.Serialize(ar);
  return ar.TakeBuffer();
}
