/*
 * Answers questions about a pane's controls from two maps that hold just the ids set so far, and
 * passes requests for the document, the region and a repaint to the host, returning null or doing
 * nothing when there is none.
 */
#include "model/PaneForm.h"

#include <cstdio>

#include "model/ViewHost.h"

bool PaneForm::IsControlEnabled(int id) const {
  auto it = m_enabled.find(id);
  return it == m_enabled.end() || it->second;
}

std::string PaneForm::ControlText(int id) const {
  auto it = m_texts.find(id);
  return it == m_texts.end() ? std::string() : it->second;
}

void PaneForm::FocusControl(int id, bool) {
  focusedField = id;
  ++focusCount;
}

CKOVDoc* PaneForm::Document() const {
  return m_pHost != nullptr ? m_pHost->GetDocument() : nullptr;
}

CRegion* PaneForm::CurrentRegion() const {
  return m_pHost != nullptr ? m_pHost->GetCurrentRegion() : nullptr;
}

void PaneForm::Repaint() const {
  if (m_pHost != nullptr) m_pHost->ShowSelectionAndRepaint();
}

// A value too long for the buffer is cut at 63 characters by snprintf.
std::string FormatPaneLength(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}
