/*
 * Stores readings and hands them out in order through a cursor that belongs to the list.
 */
#include "model/DistoBuffer.h"

#include "platform/core/Archive.h"
#include "platform/core/Prompt.h"

void CDistoBuffer::Serialize(Archive& ar) {
  ar.Exchange(m_dValue);
  ar.Exchange(m_strLabel);
}

void CDistoBufferArray::AddReading(double value, const std::string& label) {
  Add(std::make_unique<CDistoBuffer>(value, label));
}

CDistoBuffer* CDistoBufferArray::GetNext() {
  if (IsEmpty()) return nullptr;
  if (m_nCursor < 0) m_nCursor = 0;
  if (m_nCursor >= GetSize()) {
    ShowMessage("Past end of Buffer using last Entry");
    // With two readings, the third call warns and returns the second again; the cursor ends at 2,
    // so a reading added later is taken next.
    m_nCursor = GetSize() - 1;
  }
  return GetAt(m_nCursor++);
}
