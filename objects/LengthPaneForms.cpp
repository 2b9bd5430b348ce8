/*
 * Holds the values of the edit-wall and brace-length panes and derives what they show. Bearings
 * arrive in decimal degrees and are kept as dd.mmss, while a brace's length is the distance
 * between the two region vertices it joins. ShowBraceLength sets the fixed length and the flag
 * from which UpdateFixLabel builds the label and enables controls, so it has to run first when the
 * brace changes.
 */
#include "objects/LengthPaneForms.h"

#include "model/Brace.h"
#include "model/Geometry.h"
#include "model/Region.h"

void ChangeLengthForm::SetMeasuredBearing(double degrees) {
  // 10.5 degrees is kept as 10.30, that is 10 degrees 30 minutes.
  measuredBearing = DecimalToDms(degrees);
}

void ChangeLengthForm::SetCurrentBearing(double degrees) {
  currentBearing = DecimalToDms(degrees);
}

void ChangeLengthForm::SetMeasuredLength(double length) {
  measuredLength = length;
  lengthValue = length;
}

void ChangeLengthForm::ResetValues() {
  currentLength = 0.0;
  lengthValue = 0.0;
}

void BraceLengthForm::ShowBraceLength() {
  CRegion* region = CurrentRegion();
  if (brace == nullptr || region == nullptr) return;
  const int n = region->m_vertices.GetSize();
  // A brace whose vertex numbers do not fit the region leaves the shown values as they were.
  if (brace->m_nFrom < 0 || brace->m_nFrom >= n || brace->m_nTo < 0 || brace->m_nTo >= n) return;
  const double length = region->m_vertices.GetAt(brace->m_nFrom)->Distance(*region->m_vertices.GetAt(brace->m_nTo));
  lengthText = FormatPaneLength(length);
  // Any negative length means not fixed and becomes -1; 0 counts as fixed and sets the flag.
  fixedLength = brace->m_dLength >= 0.0 ? brace->m_dLength : -1.0;
  fixFlag = fixedLength >= 0.0 ? 1 : 0;
  SetControlText(1020, lengthText);
}

void BraceLengthForm::UpdateFixLabel(int focus) {
  SetControlText(1019, "&Fix Length: " + (fixedLength >= 0.0 ? FormatPaneLength(fixedLength) : std::string()));
  EnableControl(3, mode == 1);
  EnableControl(1021, fixFlag != 0);
  if (focus == 1 && fixFlag != 0) FocusControl(1021, true);
}

void BraceLengthForm::OnDrawingChange(const DrawingChange& change) {
  if (change.DropsItem(Document(), &CRegion::m_braces, brace)) brace = nullptr;
}
