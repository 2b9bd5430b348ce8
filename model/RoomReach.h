#pragma once
// How far a room's drawing can reach on the plan, so that a repaint can leave out the rooms
// of which nothing could show in the window. The reach is worked out from the drawing as it
// stands at each repaint (nothing is kept between repaints, so no edit can leave it stale) and
// errs on the wide side: texts are taken at more than the widest letter of their font, symbols
// at the farthest point of their library drawing, and a margin of pixels covers pens, grips,
// rounding and the fonts that small texts fall back to.

#include <string_view>
#include <unordered_map>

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

// True when a drawing of the room with these settings would put nothing in the window: every
// region's stored extents are off the window (so none of them can be picked and no tile grid
// is drawn) and everything the room draws lies off it by the margin. False for a room with
// beams or beam ends (a beam's drawing depends on another region) and for any value that is not
// a number.
bool RoomOutOfSight(const CRoom& room, const RegionDrawing& how, const SymbolReaches& symbols);
