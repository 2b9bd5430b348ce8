/*
 * Stores a wall's measured values and turns the bearings of a list.
 */
#include "model/Wall.h"

#include "platform/core/Archive.h"

void CWall::Serialize(Archive& ar) {
  ar.Exchange(m_dLength);
  ar.Exchange(m_dBearing);
  ar.Exchange(m_nLayerId);
}

void CWallArray::RotateBearings(double angle) {
  for (CWall* wall : *this) {
    wall->m_dBearing += angle * kRadToDeg;
    // A quarter turn takes 300 to 390, which is stored as 30.
    if (wall->m_dBearing > 360.0) wall->m_dBearing -= 360.0;
  }
}
