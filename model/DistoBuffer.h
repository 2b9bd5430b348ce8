#pragma once
// Readings downloaded from a laser meter's memory, taken one after the other by wall capture.

#include <string>

#include "platform/core/ObjectArray.h"
#include "platform/core/Persistent.h"

class CDistoBuffer : public Persistent {
  KOV_DECLARE_SERIAL(CDistoBuffer)

 public:
  CDistoBuffer() = default;
  CDistoBuffer(double value, const std::string& label) : m_dValue(value), m_strLabel(label) {}

  void Serialize(Archive& ar) override;

  double m_dValue = 0.0;  // metres
  std::string m_strLabel = "L";
};

class CDistoBufferArray : public OwningArray<CDistoBuffer> {
 public:
  void AddReading(double value, const std::string& label);
  // The entry at the cursor, which then moves on; past the end the last entry is taken again,
  // after "Past end of Buffer using last Entry". Null for an empty buffer.
  CDistoBuffer* GetNext();
  void Clear() {
    DeleteAllElements();
    m_nCursor = 0;
  }

  int m_nCursor = 0;
};
