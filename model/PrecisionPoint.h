#pragma once
// The plan's one point type and its owning lists.

#include "platform/core/ObjectArray.h"
#include "platform/core/Persistent.h"

class CPrecisionPoint : public Persistent {
  KOV_DECLARE_SERIAL(CPrecisionPoint)

 public:
  CPrecisionPoint() = default;
  CPrecisionPoint(double x, double y, double z = 0.0) : x(x), y(y), z(z) {}
  // A copy takes the coordinates; its working mark starts at 0.
  CPrecisionPoint(const CPrecisionPoint& other) : Persistent(), x(other.x), y(other.y), z(other.z) {}
  // Assignment copies the coordinates and keeps the mark, as Copy does.
  CPrecisionPoint& operator=(const CPrecisionPoint& other) { return Copy(other); }

  static CPrecisionPoint Unset();
  bool IsUnset() const;

  CPrecisionPoint& Copy(const CPrecisionPoint& source);
  // Same position: within 0.001 in x and y (strict). Equal: within 1e-5 (inclusive).
  // Near: within 2e-4 (strict). Heights are never compared.
  bool IsSamePosition(const CPrecisionPoint& other) const;
  bool IsEqual(const CPrecisionPoint& other) const;
  bool IsNear(const CPrecisionPoint& other) const;
  // Inside the axis-parallel box of the two corners, widened by 0.001 on every side.
  bool IsWithinBox(const CPrecisionPoint& a, const CPrecisionPoint& b) const;
  // Planar distance; 0 when the squared distance is within 1e-5.
  double Distance(const CPrecisionPoint& other) const;
  double DotProduct(const CPrecisionPoint& other) const;
  // The point at a bearing (radians, clockwise from north) and distance; its z is 0.
  CPrecisionPoint PointAtBearing(double bearing, double distance) const;
  // Rotates clockwise about the centre by a positive angle (radians); z unchanged.
  void RotateAbout(const CPrecisionPoint& centre, double angle);
  void Offset(const CPrecisionPoint& vector);
  bool IsFinite() const;

  void Serialize(Archive& ar) override;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  int mark = 0;  // transient working mark of the editing code; never stored
};

class CPrecisionPointArray : public OwningArray<CPrecisionPoint> {
 public:
  CPrecisionPoint* Add(std::unique_ptr<CPrecisionPoint> point) { return OwningArray::Add(std::move(point)); }
  CPrecisionPoint* Add(double x, double y, double z = 0.0) { return Add(std::make_unique<CPrecisionPoint>(x, y, z)); }
  CPrecisionPoint* Add(const CPrecisionPoint& point) { return Add(std::make_unique<CPrecisionPoint>(point)); }

  // Deletes its points, then appends a deep copy of every point of the other list.
  void CopyFrom(const CPrecisionPointArray& other);
  // Copies x, y and z element by element; the source must hold at least as many points.
  void CopyCoordinates(const CPrecisionPointArray& source);
  // Removes consecutive points at the same position; of a run the last one survives.
  void RemoveDuplicates();
  void RotateAbout(const CPrecisionPoint& centre, double angle);
  void Offset(const CPrecisionPoint& vector);

  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
};

// A point list with a backup of deep copies, for a room's measured path.
class CPrecisionPointPlusArray : public CPrecisionPointArray {
 public:
  void SaveBackup();
  void RestoreBackup();
  void ClearBackup();
  const CPrecisionPointArray& Backup() const { return m_backup; }

 private:
  CPrecisionPointArray m_backup;
};
