#pragma once
// The regions of a drawing by where they lie on the plan, so that the searches under the cursor
// look at the regions near it instead of walking the whole drawing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CKOVDoc;
class CRegion;
class CRoom;

// Boxes of the plan (minX, minY, maxX, maxY each) by the cells of a grid over them, about one
// box per cell. A box over too many cells is kept aside instead (see Aside()).
class BoxGrid {
 public:
  // The boxes of `placed` (indices into `boxes`, finite boxes only) go into the grid.
  void Build(const std::vector<double>& boxes, const std::vector<std::uint32_t>& placed);
  bool Empty() const { return m_columns == 0; }
  // Boxes over too many cells, in the order given to Build.
  const std::vector<std::uint32_t>& Aside() const { return m_aside; }
  // Whether the grid lies wholly inside the box.
  bool Within(double minX, double minY, double maxX, double maxY) const;
  // Every box of a cell that meets the box, once per cell it is in.
  void ForEachMeeting(double minX, double minY, double maxX, double maxY,
                      const std::function<void(std::uint32_t)>& visit) const;
  // The cells by rings about a point, nearest first: `ring` is called with the least distance
  // from the point to any cell of the next ring and says whether to go on; then `visit` with
  // each box of the ring's cells, once per cell it is in.
  void ForEachByRings(double x, double y, const std::function<bool(double nearest)>& ring,
                      const std::function<void(std::uint32_t)>& visit) const;

 private:
  std::vector<std::uint32_t> m_aside;
  double m_originX = 0.0, m_originY = 0.0, m_cell = 1.0;
  int m_columns = 0, m_rows = 0;
  std::vector<std::uint32_t> m_cellStart;  // m_columns * m_rows + 1 offsets into m_cellEntries
  std::vector<std::uint32_t> m_cellEntries;
};

// Which items the current query has taken, so that an item met in several cells is taken once.
class QueryStamps {
 public:
  void Reset(std::size_t count) {
    m_seen.assign(count, 0);
    m_query = 0;
  }
  void NextQuery() {
    if (++m_query == 0) {  // the stamps wrapped round
      std::fill(m_seen.begin(), m_seen.end(), 0);
      m_query = 1;
    }
  }
  // True the first time the current query meets the item.
  bool First(std::uint32_t item) {
    if (m_seen[item] == m_query) return false;
    m_seen[item] = m_query;
    return true;
  }

 private:
  std::vector<std::uint32_t> m_seen;  // per item, the query that took it last
  std::uint32_t m_query = 0;
};

class RegionIndex {
 public:
  struct Entry {
    CRoom* room;
    CRegion* region;
  };

  // The document's regions whose stored extents may meet the box, in document order (rooms in
  // their order, each room's regions in theirs). Every region whose extents meet the box is
  // there; a few whose extents do not may be there too (those with extents that are not
  // numbers among them). The index is rebuilt, whole, the first time it is asked after any room
  // or region list of the program changed or any region's stored extents did.
  const std::vector<Entry>& Meeting(const CKOVDoc& doc, double minX, double minY, double maxX, double maxY);

  // Every region of the document, in document order.
  const std::vector<Entry>& All(const CKOVDoc& doc);

 private:
  void Bring(const CKOVDoc& doc);
  void Rebuild(const CKOVDoc& doc);

  const CKOVDoc* m_doc = nullptr;
  std::uint64_t m_rooms = 0, m_regions = 0, m_extents = 0;
  bool m_built = false;

  std::vector<Entry> m_entries;         // document order
  std::vector<std::uint32_t> m_always;  // entries in every answer
  BoxGrid m_grid;

  QueryStamps m_seen;
  std::vector<std::uint32_t> m_found;
  std::vector<Entry> m_answer;
};

// The distance from a point to a box (0 inside it; 0 for a box that is not numbers).
double BoxDistance(double minX, double minY, double maxX, double maxY, double x, double y);
// Whether a wall in a box at that distance from a point could be as near it as `best`. Every
// wall lies in the box of its region's vertices, and the distance to a wall is measured to a
// foot at most the segment test's widening outside the wall; so a box farther than `best` plus
// a margin over that widening (and the rounding of distances) holds no wall as near.
bool CouldHoldWallAsNear(double boxDistance, double best);

// The regions near the window by the box of their vertices, for the wall nearest the cursor:
// the regions are taken nearest the cursor first, and only until none farther could be nearer.
// Kept while the window and the drawing stay as they are (no edit, no list of rooms, regions or
// points, no region's stored extents changed). A paint changes no wall, though drawing a beam
// makes and drops lists of points: a paint that starts with the index current leaves it so.
class WallIndex {
 public:
  using Takes = std::function<bool(const CRoom&, const CRegion&)>;
  using Measure = std::function<double(const CRegion&)>;
  // Among the candidates (in document order, as the region index gives those meeting the
  // window's box) that `takes` admits, the one whose walls `measure` finds nearest (x, y) and
  // nearer than `distance` starts; of equally near ones the first, as a walk in document order
  // that takes only a strictly nearer region finds. Null when none is.
  CRegion* Nearest(const CKOVDoc& doc, const std::vector<RegionIndex::Entry>& candidates, const double (&window)[4],
                   double x, double y, const Takes& takes, const Measure& measure, double& distance);

  void BeginPaint(const CKOVDoc& doc);
  void EndPaint(const CKOVDoc& doc);

 private:
  struct Key {
    const CKOVDoc* doc = nullptr;
    std::uint64_t changes = 0, rooms = 0, regions = 0, points = 0, extents = 0;
    std::uint64_t window[4] = {};
    friend bool operator==(const Key&, const Key&) = default;
  };
  static Key KeyOf(const CKOVDoc& doc, const std::uint64_t (&window)[4]);
  void Bring(const CKOVDoc& doc, const std::vector<RegionIndex::Entry>& candidates, const double (&window)[4]);

  bool m_built = false;
  bool m_paintFromCurrent = false;
  Key m_key;
  std::vector<RegionIndex::Entry> m_entries;  // the candidates, in document order
  std::vector<double> m_boxes;                // four per entry
  std::vector<std::uint32_t> m_always;        // boxes that are not numbers, measured every time
  BoxGrid m_grid;
  QueryStamps m_seen;
};
