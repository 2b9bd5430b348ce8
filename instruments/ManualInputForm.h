#pragma once
// "Enter Angles and Distances" without a window: the readings an instrument would have sent, typed
// by hand. Angles are typed as packed dd.mmss (123.4530 for 123 degrees 45 minutes 30 seconds) and
// come back as decimal degrees; the distance is in metres.

#include <string>

#include "instruments/StationDialogs.h"

class ManualInputForm {
 public:
  // The ranges the fields accept.
  static constexpr double kMaxAngle = 360.0;
  static constexpr double kMaxDistance = 50000.0;

  explicit ManualInputForm(const ManualReading& reading);

  // Reads and checks the three fields; true with the reading filled in. A field that holds no
  // number or one out of range is named in a message and the box stays open.
  bool OnOK(ManualReading& reading) const;

  int m_bHorizontalEnabled = 1;
  int m_bVerticalEnabled = 1;
  int m_bDistanceEnabled = 1;
  std::string m_strHorizontal;
  std::string m_strVertical;
  std::string m_strDistance;
};
