// Planes, elevation sections and the instrument's resection steps: their keys and the lines
// between points.
//
// Not built yet: the key handlers report keys as not handled and the line commands do nothing
// until the plane and instrument tools fill them in.

#include "view/KOVView.h"

bool CKOVView::TwoPointResection(int, int, int) {
  return false;
}

void CKOVView::OnKeyDown_PlaneLine(int) {}

bool CKOVView::OnKeyDown_PlaneSide(int, int, int) {
  return false;
}

void CKOVView::AddLineBetweenPoints() {}

void CKOVView::DeleteLinesBetweenPoints() {}

void CKOVView::DefinePlaneCommands(CommandRegistry&) {}
