/*
 * Implements the plan's point arithmetic and the operations of its owning point lists. Comparison,
 * distance, bearing and rotation work in the x-y plane alone, while copying, offsetting, the dot
 * product and storage also carry z. The lists apply the point methods to each element in place, so
 * pointers to their points stay good, whereas copying or restoring a list deletes its points and
 * builds new ones.
 */
#include "model/PrecisionPoint.h"

#include <cmath>

#include "model/Geometry.h"
#include "platform/core/Archive.h"

CPrecisionPoint CPrecisionPoint::Unset() {
  return CPrecisionPoint(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
}

// Height plays no part, so a point with unset x and y counts as unset whatever its z.
bool CPrecisionPoint::IsUnset() const {
  return IsEqual(Unset());
}

CPrecisionPoint& CPrecisionPoint::Copy(const CPrecisionPoint& source) {
  x = source.x;
  y = source.y;
  z = source.z;
  return *this;
}

bool CPrecisionPoint::IsSamePosition(const CPrecisionPoint& o) const {
  return std::fabs(x - o.x) < 0.001 && std::fabs(y - o.y) < 0.001;
}

bool CPrecisionPoint::IsEqual(const CPrecisionPoint& o) const {
  return std::fabs(x - o.x) <= 1e-5 && std::fabs(y - o.y) <= 1e-5;
}

bool CPrecisionPoint::IsNear(const CPrecisionPoint& o) const {
  return std::fabs(x - o.x) < 2e-4 && std::fabs(y - o.y) < 2e-4;
}

// The corners may come in either order, as the minimum and maximum are taken per axis.
bool CPrecisionPoint::IsWithinBox(const CPrecisionPoint& a, const CPrecisionPoint& b) const {
  return std::fmin(a.x, b.x) - 0.001 <= x && x <= std::fmax(a.x, b.x) + 0.001 && std::fmin(a.y, b.y) - 0.001 <= y &&
         y <= std::fmax(a.y, b.y) + 0.001;
}

// Points about 0.003 apart already give 0: dx = 0.003 squares to 0.000009, under the limit, though
// IsSamePosition tells them apart.
double CPrecisionPoint::Distance(const CPrecisionPoint& o) const {
  const double dx = x - o.x;
  const double dy = y - o.y;
  double d2 = dx * dx + dy * dy;
  if (d2 >= -1e-5 && d2 <= 1e-5) d2 = 0.0;
  return std::sqrt(d2);
}

double CPrecisionPoint::DotProduct(const CPrecisionPoint& o) const {
  return x * o.x + y * o.y + z * o.z;
}

CPrecisionPoint CPrecisionPoint::PointAtBearing(double bearing, double distance) const {
  return CPrecisionPoint(x + distance * std::sin(bearing), y + distance * std::cos(bearing), 0.0);
}

void CPrecisionPoint::RotateAbout(const CPrecisionPoint& c, double a) {
  const double ca = std::cos(a);
  const double sa = std::sin(a);
  // Both differences are taken before x changes, since the new y needs the old x. A quarter turn
  // about the origin takes (0, 1) to (1, 0).
  const double dx = x - c.x;
  const double dy = y - c.y;
  x = c.x + ca * dx + sa * dy;
  y = c.y + ca * dy - sa * dx;
}

void CPrecisionPoint::Offset(const CPrecisionPoint& v) {
  x += v.x;
  y += v.y;
  z += v.z;
}

bool CPrecisionPoint::IsFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

void CPrecisionPoint::Serialize(Archive& ar) {
  ar.Exchange(x);
  ar.Exchange(y);
  ar.Exchange(z);
  mark = 0;
}

void CPrecisionPointArray::CopyFrom(const CPrecisionPointArray& other) {
  // Copying a list onto itself would otherwise empty it before the loop.
  if (&other == this) return;
  DeleteAllElements();
  for (const CPrecisionPoint* p : other) Add(*p);
}

void CPrecisionPointArray::CopyCoordinates(const CPrecisionPointArray& source) {
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Copy(*source.GetAt(i));
}

// After a deletion i stays put, so the survivor is compared with its next neighbour: x values 0,
// 0.0005 and 0.0012 shrink to 0.0012. The last point is not compared with the first.
void CPrecisionPointArray::RemoveDuplicates() {
  int i = 1;
  while (i < GetSize()) {
    if (GetAt(i)->IsSamePosition(*GetAt(i - 1)))
      DeleteAt(i - 1);
    else
      ++i;
  }
}

void CPrecisionPointArray::RotateAbout(const CPrecisionPoint& centre, double angle) {
  for (CPrecisionPoint* p : *this) p->RotateAbout(centre, angle);
}

void CPrecisionPointArray::Offset(const CPrecisionPoint& vector) {
  for (CPrecisionPoint* p : *this) p->Offset(vector);
}

void CPrecisionPointPlusArray::SaveBackup() {
  m_backup.CopyFrom(*this);
}

// Uses the backup up: without a new SaveBackup, another call leaves the list empty.
void CPrecisionPointPlusArray::RestoreBackup() {
  CopyFrom(m_backup);
  m_backup.DeleteAllElements();
}

void CPrecisionPointPlusArray::ClearBackup() {
  m_backup.DeleteAllElements();
}
