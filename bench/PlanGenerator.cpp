#include "PlanGenerator.h"

#include <cmath>

void GeneratePlan(CKOVDoc& doc, int count, int corners) {
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int i = 0; i < count; ++i) {
    const double cx = (i % perRow) * 6.0;
    const double cy = (i / perRow) * 6.0;
    CRoom* room = doc.m_rooms.Add(std::make_unique<CRoom>(&doc));
    room->m_strName = "Room " + std::to_string(i);
    room->m_strFloor = "AUTO";
    auto region = std::make_unique<CRegion>(room);
    for (int k = 0; k <= corners; ++k) {
      const double a = 2.0 * kPi * (k % corners) / corners;
      region->AddVertexWithLengths(std::make_unique<CPrecisionPoint>(cx + 2.5 * std::sin(a), cy + 2.5 * std::cos(a)),
                                   1.5, std::fmod(a * kRadToDeg + 90.0, 360.0));
    }
    for (int k = 0; k < corners; ++k)
      region->m_planeLines.Add(std::make_unique<CLine>(*region->m_vertices.GetAt(k), *region->m_vertices.GetAt(k + 1)));
    region->m_nClosed = 1;
    room->m_regions.AddRegion(std::move(region));
  }
}
