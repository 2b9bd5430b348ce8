#pragma once
// How far a room's drawing can reach on the plan, so that a repaint can leave out the rooms
// of which nothing could show in the window. The reach errs on the wide side: texts are taken
// at more than the widest letter of their font, symbols at the farthest point of their library
// drawing, and a margin of pixels covers pens, grips, rounding and the fonts that small texts
// fall back to.

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class CKOVDoc;
class CRoom;
class CSymbolArray;
struct RegionDrawing;

// What the reach needs of each library symbol, by name (the first symbol of a name, as the
// drawing looks symbols up).
class SymbolReaches {
 public:
  explicit SymbolReaches(const CSymbolArray& symbols);

  struct Reach {
    double nativeLength = 0.0;
    double nativeWidth = 0.0;
    double referenceX = 0.0;
    double referenceY = 0.0;
    double radius = 0.0;  // the farthest any point of the drawing lies from the symbol's origin
  };
  // Null when no library symbol has the name (such a symbol is not drawn).
  const Reach* Find(std::string_view name) const;

 private:
  std::unordered_map<std::string_view, Reach> m_byName;
};

struct PlanBox {
  double minX, minY, maxX, maxY;
  friend bool operator==(const PlanBox&, const PlanBox&) = default;
};

// The box on the plan holding everything the room draws at any scale (with or without its
// contents) and every region's stored extents; none for a room that is always drawn: one with
// an item the drawing would stumble on, or a value that is not a number. A beam's drawing
// depends on the walls of its end region, which may be another room's.
std::optional<PlanBox> RoomReach(const CRoom& room, bool showContents, const SymbolReaches& symbols);

// True when nothing within the box, widened by the margin, is in the window of the drawing: the
// room draws nothing there, no region of it can be picked and no tile grid of it is drawn.
bool OutOfSight(const PlanBox& reach, const RegionDrawing& how);

// The reach of every room of a drawing, in document order, kept from one repaint to the next
// until the drawing changes: any edit (each marks the drawing modified), any change to a list
// of rooms, regions, points, beams, symbols, stairs or texts, to a region's stored extents or
// to the symbol library. Checked builds work every reach out again at each use and stop on any
// difference, so an edit that slipped past all of these shows in the tests.
class RoomReachCache {
 public:
  const std::vector<std::optional<PlanBox>>& For(const CKOVDoc& doc, bool showContents);
  // What a repaint changed is no edit (drawing a beam makes lists of points and drops them):
  // reaches kept at the start of the repaint are kept on.
  void Settle(const CKOVDoc& doc);
  // Called by an edit of one room (as a reading that adds a wall to the room being captured),
  // with the drawing's count of changes from before it: when nothing else changed since the
  // reaches were last worked out (no other edit, no list of rooms, regions or contents) and no
  // beam ends on the room's walls, only that room's reach is worked out again; otherwise the
  // next use works them all out.
  void Absorb(const CKOVDoc& doc, int roomIndex, std::uint64_t changesBefore);

 private:
  struct Key {
    const CKOVDoc* doc = nullptr;
    std::uint64_t changes = 0, rooms = 0, regions = 0, points = 0, beams = 0, beamEnds = 0, symbols = 0, placed = 0,
                  stairs = 0, texts = 0, extents = 0;
    bool showContents = false;
    friend bool operator==(const Key&, const Key&) = default;
  };
  static Key KeyOf(const CKOVDoc& doc, bool showContents);
  static std::vector<std::optional<PlanBox>> Work(const CKOVDoc& doc, bool showContents);

  bool m_valid = false;
  Key m_key;
  std::vector<std::optional<PlanBox>> m_reaches;
};
