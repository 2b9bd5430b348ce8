#pragma once
// The regions of a drawing by where their stored extents lie: a grid over the plan, so that a
// search for the regions on the window looks at those near it instead of walking the whole
// drawing. The index is rebuilt, whole, the first time it is asked after any room or region
// list of the program changed or any region's stored extents did; between such changes (as
// while the cursor moves) every answer comes from the grid.

#include <cstdint>
#include <vector>

class CKOVDoc;
class CRegion;
class CRoom;

class RegionIndex {
 public:
  struct Entry {
    CRoom* room;
    CRegion* region;
  };

  // The document's regions whose stored extents may meet the box, in document order (rooms in
  // their order, each room's regions in theirs). Every region whose extents meet the box is
  // there; a few whose extents do not may be there too (those with extents that are not
  // numbers among them).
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
  std::vector<double> m_boxes;          // four per entry: minX, minY, maxX, maxY
  std::vector<std::uint32_t> m_always;  // entries in every answer
  double m_originX = 0.0, m_originY = 0.0, m_cell = 1.0;
  int m_columns = 0, m_rows = 0;
  std::vector<std::uint32_t> m_cellStart;  // m_columns * m_rows + 1 offsets into m_cellEntries
  std::vector<std::uint32_t> m_cellEntries;

  std::vector<std::uint32_t> m_seen;  // per entry, the query that took it last
  std::uint32_t m_query = 0;
  std::vector<std::uint32_t> m_found;
  std::vector<Entry> m_answer;
};
