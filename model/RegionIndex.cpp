/*
 * Answers two searches over a drawing's regions: which may meet a box, and which has the wall
 * nearest a point. Boxes are sorted into the cells of a uniform grid, whose cell lists lie end to
 * end in one array and are found through a table of offsets. Before answering, each index compares
 * the counts it was built under with the present ones and rebuilds whole if any differs. The query
 * then walks the grid, using per-query stamps to drop repeats, since a box is listed in each cell
 * it covers. Boxes the grid does not hold are kept in a separate list that is looked at beside it.
 */
#include "model/RegionIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"

namespace {

constexpr int kMaxSide = 1024;            // cells along each side of the grid at most
constexpr std::uint32_t kMaxCells = 256;  // a box over more cells is set aside instead

}  // namespace

// --- BoxGrid ----------------------------------------------------------------------------------

void BoxGrid::Build(const std::vector<double>& boxes, const std::vector<std::uint32_t>& placed) {
  m_aside.clear();
  m_cellStart.clear();
  m_cellEntries.clear();
  m_columns = m_rows = 0;
  // Leaving the columns at zero makes Empty() true, and both walks test that before they read the
  // offsets, which are missing here.
  if (placed.empty()) return;

  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (std::uint32_t e : placed) {
    const double* box = &boxes[4 * static_cast<std::size_t>(e)];
    minX = std::min(minX, box[0]);
    minY = std::min(minY, box[1]);
    maxX = std::max(maxX, box[2]);
    maxY = std::max(maxY, box[3]);
  }

  // About one box per cell, within the grid's largest side.
  const double width = maxX - minX;
  const double height = maxY - minY;
  // 50 boxes over 100 by 50 give sqrt(5000 / 50) = 10. The next line matters for long thin plans:
  // 100 boxes over 1000000 by 1 would give cells of 100 and 10000 columns, so width / 1024, about
  // 977, is used instead.
  double cell = std::sqrt(width * height / static_cast<double>(placed.size()));
  cell = std::max({cell, width / kMaxSide, height / kMaxSide});
  // Boxes that all lie on one point give a size of zero, which could not be divided by; the cell
  // is then 1. An area that overflows falls back to the longer side.
  if (!(cell > 0.0) || !std::isfinite(cell)) cell = std::max({width, height, 1.0});
  m_cell = cell;
  m_originX = minX;
  m_originY = minY;
  // The extra cell takes boxes on the far edge: with a width of 100 and cells of 10, an edge at
  // 100 falls in column 10, the eleventh.
  m_columns = std::min(kMaxSide, static_cast<int>(width / cell) + 1);
  m_rows = std::min(kMaxSide, static_cast<int>(height / cell) + 1);

  // Gives the inclusive range of cells under a box. Counting and filling both use it, so they
  // agree on how many slots each cell needs.
  auto span = [&](std::uint32_t e, int& c0, int& r0, int& c1, int& r1) {
    const double* box = &boxes[4 * static_cast<std::size_t>(e)];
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
    // Limits each gridded box to 256 entries: one over 16 by 16 cells still goes in, one over 16
    // by 17 (272) is set aside.
    if (covered > kMaxCells) {
      m_aside.push_back(e);
      continue;
    }
    gridded.push_back(e);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++counts[static_cast<std::size_t>(r) * m_columns + c];
  }
  m_cellStart.assign(cells + 1, 0);
  // Running sums turn counts into offsets: counts 2, 0, 3 give starts 0, 2, 2, 5, and a cell whose
  // start equals the next one is empty.
  for (std::size_t i = 0; i < cells; ++i) m_cellStart[i + 1] = m_cellStart[i] + counts[i];
  m_cellEntries.assign(m_cellStart[cells], 0);
  // A write position per cell, advanced as entries go in, so that m_cellStart keeps the starts.
  // The last offset is the total and belongs to no cell.
  std::vector<std::uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
  for (std::uint32_t e : gridded) {
    int c0, r0, c1, r1;
    span(e, c0, r0, c1, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) m_cellEntries[next[static_cast<std::size_t>(r) * m_columns + c]++] = e;
  }
}

// Tests the grid's own edges, which may reach past the boxes: 11 columns of 10 from 0 end at 110,
// so a box ending at 105 gives false. The caller then gathers the answer cell by cell.
bool BoxGrid::Within(double minX, double minY, double maxX, double maxY) const {
  return minX <= m_originX && minY <= m_originY && maxX >= m_originX + m_cell * m_columns &&
         maxY >= m_originY + m_cell * m_rows;
}

void BoxGrid::ForEachMeeting(double minX, double minY, double maxX, double maxY,
                             const std::function<void(std::uint32_t)>& visit) const {
  if (Empty()) return;
  const double gridMaxX = m_originX + m_cell * m_columns;
  const double gridMaxY = m_originY + m_cell * m_rows;
  // Without this, the clamps below would pull a box lying off the grid into its edge cells.
  // Written as a negation so that a NaN bound also visits nothing.
  if (!(maxX >= m_originX && maxY >= m_originY && minX <= gridMaxX && minY <= gridMaxY)) return;
  // Clamped before the cast, because the query box may be so far away that its quotient does not
  // fit an int.
  const int c0 = static_cast<int>(std::clamp((minX - m_originX) / m_cell, 0.0, m_columns - 1.0));
  const int r0 = static_cast<int>(std::clamp((minY - m_originY) / m_cell, 0.0, m_rows - 1.0));
  const int c1 = static_cast<int>(std::clamp((maxX - m_originX) / m_cell, 0.0, m_columns - 1.0));
  const int r1 = static_cast<int>(std::clamp((maxY - m_originY) / m_cell, 0.0, m_rows - 1.0));
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r) * m_columns + c;
      for (std::uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) visit(m_cellEntries[i]);
    }
}

void BoxGrid::ForEachByRings(double x, double y, const std::function<bool(double nearest)>& ring,
                             const std::function<void(std::uint32_t)>& visit) const {
  if (Empty()) return;
  // The point's cell, which may lie off the grid (far off it, held to a range that cannot
  // overflow); ring r holds the cells r cells away from it across or up, none nearer the
  // point than r - 1 cells.
  constexpr double kFar = 1e15;
  const auto ci = static_cast<std::int64_t>(std::clamp(std::floor((x - m_originX) / m_cell), -kFar, kFar));
  const auto cj = static_cast<std::int64_t>(std::clamp(std::floor((y - m_originY) / m_cell), -kFar, kFar));
  const std::int64_t columns = m_columns, rows = m_rows;
  // How many cells outside the grid a position lies along one axis: with 4 columns, -3 gives 3, 5
  // gives 2 and 2 gives 0.
  auto away = [](std::int64_t c, std::int64_t count) {
    return c < 0 ? -c : (c >= count ? c - (count - 1) : std::int64_t{0});
  };
  // Skips the rings that miss the grid and stops at the one reaching its farthest side. For a
  // point in column 5 beside a grid of 4 columns and 1 row, rings 2 to 5 are walked, from column 3
  // back to column 0.
  const std::int64_t first = std::max(away(ci, columns), away(cj, rows));
  const std::int64_t last = std::max({ci, columns - 1 - ci, cj, rows - 1 - cj});
  auto cellAt = [&](std::int64_t c, std::int64_t r) {
    const std::size_t cell =
        static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c);
    for (std::uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) visit(m_cellEntries[i]);
  };
  for (std::int64_t r = first; r <= last; ++r) {
    // Asked before the ring's boxes are visited, so the answer can use what nearer rings found.
    // The bound is r - 1 because the point may sit on its cell's edge, touching ring 1. It never
    // shrinks as r grows, so stopping here passes over no nearer ring.
    if (!ring(r == 0 ? 0.0 : static_cast<double>(r - 1) * m_cell)) return;
    const std::int64_t rowLo = std::max<std::int64_t>(cj - r, 0), rowHi = std::min(cj + r, rows - 1);
    const std::int64_t colLo = std::max<std::int64_t>(ci - r, 0), colHi = std::min(ci + r, columns - 1);
    for (std::int64_t row = rowLo; row <= rowHi; ++row) {
      // The ring's first and last rows are taken whole, corners included, and the rows between
      // only at their two ends. Ring 1 is thus 3 + 2 + 3 = 8 cells, and no cell is visited twice.
      if (row == cj - r || row == cj + r) {
        for (std::int64_t c = colLo; c <= colHi; ++c) cellAt(c, row);
      } else {
        if (ci - r >= 0 && ci - r < columns) cellAt(ci - r, row);
        if (r > 0 && ci + r >= 0 && ci + r < columns) cellAt(ci + r, row);
      }
    }
  }
}

// --- RegionIndex ------------------------------------------------------------------------------

void RegionIndex::Bring(const CKOVDoc& doc) {
  // The entries are bare pointers into the document's lists, so this check has to come before any
  // use of them.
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

// An entry's index is its place in document order, and it also finds its box at four times that
// index. The queries rely on this to restore the order by sorting plain numbers.
void RegionIndex::Rebuild(const CKOVDoc& doc) {
  m_entries.clear();
  m_always.clear();
  std::vector<double> boxes;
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
      boxes.insert(boxes.end(), box, box + 4);
      // Tests the corners and not the box, because std::min(5, NaN) gives 5 and would hide the
      // NaN.
      if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)) {
        placed.push_back(index);
      } else {
        m_always.push_back(index);
      }
    }
  m_seen.Reset(m_entries.size());
  m_grid.Build(boxes, placed);
  // Boxes set aside by the grid join every gathered answer, whether or not they meet the window.
  m_always.insert(m_always.end(), m_grid.Aside().begin(), m_grid.Aside().end());
  std::sort(m_always.begin(), m_always.end());
}

// Returns the index's own list, which a later call refills if it has to rebuild.
const std::vector<RegionIndex::Entry>& RegionIndex::All(const CKOVDoc& doc) {
  Bring(doc);
  return m_entries;
}

const std::vector<RegionIndex::Entry>& RegionIndex::Meeting(const CKOVDoc& doc, double minX, double minY, double maxX,
                                                            double maxY) {
  Bring(doc);
  if (!(minX <= maxX && minY <= maxY)) return m_entries;  // a box that is not numbers: everything
  // Without a grid every region is in every answer; a box over the whole grid meets every
  // region: no need to gather them.
  if (m_grid.Empty() || m_grid.Within(minX, minY, maxX, maxY)) return m_entries;

  // Moving to a new query number makes all earlier stamps stale without clearing them.
  m_seen.NextQuery();
  m_found.clear();
  auto take = [this](std::uint32_t e) {
    if (m_seen.First(e)) m_found.push_back(e);
  };
  for (std::uint32_t e : m_always) take(e);
  m_grid.ForEachMeeting(minX, minY, maxX, maxY, take);
  // Entries arrive cell by cell; sorting their indices puts them back in document order.
  std::sort(m_found.begin(), m_found.end());
  // One buffer serves all gathered answers, so the next such query overwrites what this one
  // returned.
  m_answer.clear();
  for (std::uint32_t e : m_found) m_answer.push_back(m_entries[e]);
  return m_answer;
}

// --- The nearest wall -------------------------------------------------------------------------

double BoxDistance(double minX, double minY, double maxX, double maxY, double x, double y) {
  // The gap along each axis, zero between the edges: from (13, 14) to a box over 0 to 10 both
  // ways, 3 and 4 give 5. A NaN edge fails both comparisons and adds nothing.
  const double dx = x < minX ? minX - x : x > maxX ? x - maxX : 0.0;
  const double dy = y < minY ? minY - y : y > maxY ? y - maxY : 0.0;
  return std::sqrt(dx * dx + dy * dy);
}

bool CouldHoldWallAsNear(double boxDistance, double best) {
  constexpr double kMargin = 1e-4;
  // With a best of 5, a box at 5.00005 is still looked at and one at 5.001 is not. The negation
  // keeps a NaN distance in the search.
  return !(boxDistance - kMargin - 1e-9 * boxDistance > best);
}

WallIndex::Key WallIndex::KeyOf(const CKOVDoc& doc, const std::uint64_t (&window)[4]) {
  Key key{&doc,
          doc.Changes(),
          OwningArray<CRoom>::Generation(),
          OwningArray<CRegion>::Generation(),
          OwningArray<CPrecisionPoint>::Generation(),
          CRegion::ExtentsGeneration(),
          {}};
  std::copy(window, window + 4, key.window);
  return key;
}

void WallIndex::Bring(const CKOVDoc& doc, const std::vector<RegionIndex::Entry>& candidates,
                      const double (&window)[4]) {
  std::uint64_t bits[4];
  // Compared as bits, a NaN in the window equals itself; compared as doubles it would force a
  // rebuild on every call.
  for (int i = 0; i < 4; ++i) bits[i] = std::bit_cast<std::uint64_t>(window[i]);
  const Key key = KeyOf(doc, bits);
  // The candidates are not part of the key: while it matches, the list passed in is ignored. They
  // must therefore depend only on the document and the window.
  if (m_built && key == m_key) return;
  m_key = key;
  m_built = true;
  // Copied, since the list passed in may be the region index's buffer, which its next query
  // overwrites.
  m_entries = candidates;
  m_boxes.clear();
  m_always.clear();
  std::vector<std::uint32_t> placed;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (std::uint32_t e = 0; e < m_entries.size(); ++e) {
    const CPrecisionPointArray& v = m_entries[e].region->m_vertices;
    // A region without a wall is measured as the search measures it; so is one whose box is
    // not numbers (it proves nothing).
    double box[4] = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool finite = v.GetSize() >= 2;
    for (const CPrecisionPoint* p : v) {
      finite = finite && std::isfinite(p->x) && std::isfinite(p->y);
      box[0] = std::min(box[0], p->x);
      box[1] = std::min(box[1], p->y);
      box[2] = std::max(box[2], p->x);
      box[3] = std::max(box[3], p->y);
    }
    if (finite) {
      placed.push_back(e);
    } else {
      // A NaN box measures as distance 0, so the distance test does not rule the region out.
      std::fill(box, box + 4, kNaN);  // never held away
      m_always.push_back(e);
    }
    m_boxes.insert(m_boxes.end(), box, box + 4);
  }
  m_seen.Reset(m_entries.size());
  m_grid.Build(m_boxes, placed);
  // These keep their real boxes, so unlike the entries above they can still be skipped as too far.
  m_always.insert(m_always.end(), m_grid.Aside().begin(), m_grid.Aside().end());
}

CRegion* WallIndex::Nearest(const CKOVDoc& doc, const std::vector<RegionIndex::Entry>& candidates,
                            const double (&window)[4], double x, double y, const Takes& takes, const Measure& measure,
                            double& distance) {
  Bring(doc, candidates, window);
  m_seen.NextQuery();
  CRegion* found = nullptr;
  std::uint32_t foundAt = 0;
  auto consider = [&](std::uint32_t e) {
    // Stamped before anything else, so a region listed in several cells is measured at most once.
    if (!m_seen.First(e)) return;
    const double* box = &m_boxes[4 * static_cast<std::size_t>(e)];
    if (!CouldHoldWallAsNear(BoxDistance(box[0], box[1], box[2], box[3], x, y), distance)) return;
    const RegionIndex::Entry& entry = m_entries[e];
    if (!takes(*entry.room, *entry.region)) return;
    const double d = measure(*entry.region);
    // As the walk in document order: a strictly nearer region wins, and of equally near ones
    // the first.
    if (d < distance || (found != nullptr && d == distance && e < foundAt)) {
      // Lowering the limit tightens the box test and the ring test for all that follows. If entry
      // 7 was found at distance 2 and entry 3 then measures 2 as well, entry 3 replaces it, so the
      // order of the rings does not show in the result.
      distance = d;
      found = entry.region;
      foundAt = e;
    }
  };
  // A point that is not finite has no cell to start rings from, so the entries are taken in
  // document order.
  if (!(std::isfinite(x) && std::isfinite(y))) {
    for (std::uint32_t e = 0; e < m_entries.size(); ++e) consider(e);
    return found;
  }
  // The grid does not hold these, so they need their own pass; a near one found here also ends the
  // rings sooner.
  for (std::uint32_t e : m_always) consider(e);
  m_grid.ForEachByRings(
      x, y, [&](double nearest) { return CouldHoldWallAsNear(nearest, distance); }, consider);
  return found;
}

// Reuses the key's own window, so only the document and its counts are compared.
void WallIndex::BeginPaint(const CKOVDoc& doc) {
  m_paintFromCurrent = m_built && KeyOf(doc, m_key.window) == m_key;
}

void WallIndex::EndPaint(const CKOVDoc& doc) {
  // If the index was already stale when the paint began, the key is left alone, so that the
  // earlier change still causes a rebuild.
  if (!m_paintFromCurrent) return;
  m_paintFromCurrent = false;
  // Only the lists of points a paint makes and drops may have changed.
  Key now = KeyOf(doc, m_key.window);
  const std::uint64_t points = now.points;
  // With the old points count put back, equality tests everything else. If points went from 40 to
  // 46 and nothing else moved, the key takes 46 and the index stays current; otherwise the next
  // search rebuilds.
  now.points = m_key.points;
  if (now == m_key) m_key.points = points;
}
