#pragma once
// The notices a pane hears, as a table for the forms' tests: the pane's own region goes, another
// region goes, or the whole drawing is replaced.

#include "model/DrawingChange.h"

struct DrawingChangeCase {
  enum class Goes { otherRegions, ownRegion, everything };
  const char* name;
  Goes goes;
  bool dropsOwn;  // whether what the pane holds in its own region goes
};

inline constexpr DrawingChangeCase kDrawingChangeCases[] = {
    {"every other region deleted", DrawingChangeCase::Goes::otherRegions, false},
    {"its own region deleted", DrawingChangeCase::Goes::ownRegion, true},
    {"drawing replaced", DrawingChangeCase::Goes::everything, true},
};

// The notice of the case, for a pane whose object lies in `own`.
inline DrawingChange ChangeFor(const DrawingChangeCase& c, const CRegion* own) {
  switch (c.goes) {
    case DrawingChangeCase::Goes::otherRegions:
      return DrawingChange::RegionsDeleted([own](const CRegion* region) { return region != own; });
    case DrawingChangeCase::Goes::ownRegion:
      return DrawingChange::RegionsDeleted([own](const CRegion* region) { return region == own; });
    case DrawingChangeCase::Goes::everything:
      break;
  }
  return DrawingChange::Replaced();
}
