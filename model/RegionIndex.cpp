#include "model/RegionIndex.h"

#include <algorithm>
#include <cmath>

#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"

namespace {

constexpr int kMaxSide = 1024;            // cells along each side of the grid at most
constexpr std::uint32_t kMaxCells = 256;  // a region over more cells is in every answer instead

}  // namespace

void RegionIndex::Bring(const CKOVDoc& doc) {
  const std::uint64_t rooms = OwningArray<CRoom>::Generation();
  const std::uint64_t regions = OwningArray<CRegion>::Generation();
  const std::uint64_t extents = CRegion::ExtentsGeneration();
  if (m_built && m_doc == &doc && m_rooms == rooms && m_regions == regions && m_extents == extents) return;
  m_doc = &doc;
  m_rooms = rooms;
  m_regions = regions;
  m_extents = extents;
  m_built = true;
  Rebuild(doc);
}

void RegionIndex::Rebuild(const CKOVDoc& doc) {
  m_entries.clear();
  m_boxes.clear();
  m_always.clear();
  m_cellStart.clear();
  m_cellEntries.clear();
  m_columns = m_rows = 0;

  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  std::vector<std::uint32_t> placed;  // entries with finite boxes
  for (CRoom* room : doc.m_rooms)
    for (CRegion* region : room->m_regions) {
      const auto index = static_cast<std::uint32_t>(m_entries.size());
      m_entries.push_back({room, region});
      // The stored corners, put in order: a box stored the wrong way round still meets the
      // window wherever the on-screen test would let it.
      const CPrecisionPoint& a = *region->m_pTopLeft;
      const CPrecisionPoint& b = *region->m_pBottomRight;
      const double box[4] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      m_boxes.insert(m_boxes.end(), box, box + 4);
      if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))) {
        m_always.push_back(index);
        continue;
      }
      placed.push_back(index);
      minX = std::min(minX, box[0]);
      minY = std::min(minY, box[1]);
      maxX = std::max(maxX, box[2]);
      maxY = std::max(maxY, box[3]);
    }
  m_seen.assign(m_entries.size(), 0);
  m_query = 0;
  if (placed.empty()) return;

  // About one region per cell, within the grid's largest side.
  const double width = maxX - minX;
  const double height = maxY - minY;
  double cell = std::sqrt(width * height / static_cast<double>(placed.size()));
  cell = std::max({cell, width / kMaxSide, height / kMaxSide});
  if (!(cell > 0.0) || !std::isfinite(cell)) cell = std::max({width, height, 1.0});
  m_cell = cell;
  m_originX = minX;
  m_originY = minY;
  m_columns = std::min(kMaxSide, static_cast<int>(width / cell) + 1);
  m_rows = std::min(kMaxSide, static_cast<int>(height / cell) + 1);

  auto span = [this](std::uint32_t e, int& c0, int& r0, int& c1, int& r1) {
    const double* box = &m_boxes[4 * static_cast<std::size_t>(e)];
    c0 = std::clamp(static_cast<int>((box[0] - m_originX) / m_cell), 0, m_columns - 1);
    r0 = std::clamp(static_cast<int>((box[1] - m_originY) / m_cell), 0, m_rows - 1);
    c1 = std::clamp(static_cast<int>((box[2] - m_originX) / m_cell), 0, m_columns - 1);
    r1 = std::clamp(static_cast<int>((box[3] - m_originY) / m_cell), 0, m_rows - 1);
  };
  const std::size_t cells = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
  std::vector<std::uint32_t> counts(cells + 1, 0);
  std::vector<std::uint32_t> gridded;
  for (std::uint32_t e : placed) {
    int c0, r0, c1, r1;
    span(e, c0, r0, c1, r1);
    const auto covered = static_cast<std::uint64_t>(c1 - c0 + 1) * static_cast<std::uint64_t>(r1 - r0 + 1);
    if (covered > kMaxCells) {
      m_always.push_back(e);
      continue;
    }
    gridded.push_back(e);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++counts[static_cast<std::size_t>(r) * m_columns + c];
  }
  m_cellStart.assign(cells + 1, 0);
  for (std::size_t i = 0; i < cells; ++i) m_cellStart[i + 1] = m_cellStart[i] + counts[i];
  m_cellEntries.assign(m_cellStart[cells], 0);
  std::vector<std::uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
  for (std::uint32_t e : gridded) {
    int c0, r0, c1, r1;
    span(e, c0, r0, c1, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) m_cellEntries[next[static_cast<std::size_t>(r) * m_columns + c]++] = e;
  }
  std::sort(m_always.begin(), m_always.end());
}

const std::vector<RegionIndex::Entry>& RegionIndex::All(const CKOVDoc& doc) {
  Bring(doc);
  return m_entries;
}

const std::vector<RegionIndex::Entry>& RegionIndex::Meeting(const CKOVDoc& doc, double minX, double minY, double maxX,
                                                            double maxY) {
  Bring(doc);
  if (!(minX <= maxX && minY <= maxY)) return m_entries;  // a box that is not numbers: everything
  const double gridMaxX = m_originX + m_cell * m_columns;
  const double gridMaxY = m_originY + m_cell * m_rows;
  // A box over the whole grid meets every region: no need to gather them.
  // Without a grid every region is in every answer.
  if (m_columns == 0 || (minX <= m_originX && minY <= m_originY && maxX >= gridMaxX && maxY >= gridMaxY))
    return m_entries;

  if (++m_query == 0) {  // the stamps wrapped round
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_query = 1;
  }
  m_found.clear();
  auto take = [this](std::uint32_t e) {
    if (m_seen[e] == m_query) return;
    m_seen[e] = m_query;
    m_found.push_back(e);
  };
  for (std::uint32_t e : m_always) take(e);
  if (maxX >= m_originX && maxY >= m_originY && minX <= gridMaxX && minY <= gridMaxY) {
    const int c0 = static_cast<int>(std::clamp((minX - m_originX) / m_cell, 0.0, m_columns - 1.0));
    const int r0 = static_cast<int>(std::clamp((minY - m_originY) / m_cell, 0.0, m_rows - 1.0));
    const int c1 = static_cast<int>(std::clamp((maxX - m_originX) / m_cell, 0.0, m_columns - 1.0));
    const int r1 = static_cast<int>(std::clamp((maxY - m_originY) / m_cell, 0.0, m_rows - 1.0));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const std::size_t cell = static_cast<std::size_t>(r) * m_columns + c;
        for (std::uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) take(m_cellEntries[i]);
      }
  }
  std::sort(m_found.begin(), m_found.end());
  m_answer.clear();
  for (std::uint32_t e : m_found) m_answer.push_back(m_entries[e]);
  return m_answer;
}
