#pragma once
// The one notice a pane hears when objects of the drawing go away under it: rooms or regions
// deleted, an undo copy restored, a drawing opened or made new. A pane that keeps a pointer
// into the drawing drops it here, so that it never edits freed memory or the wrong object.

#include <functional>

#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"

struct DrawingChange {
  enum class Kind {
    regionsDeleted,  // the regions for which goes() is true are about to be deleted
    replaced,        // every room, region and item is about to be replaced (undo, open, new)
  };

  Kind kind = Kind::replaced;
  // For regionsDeleted: whether the region goes.
  std::function<bool(const CRegion*)> goes;

  static DrawingChange Replaced() { return DrawingChange{}; }
  static DrawingChange RegionsDeleted(std::function<bool(const CRegion*)> goes) {
    return DrawingChange{Kind::regionsDeleted, std::move(goes)};
  }

  // Whether the region goes (a null region never does).
  bool Drops(const CRegion* region) const { return region != nullptr && (kind == Kind::replaced || goes(region)); }

  // Whether the item, found in the list `member` of one of the document's regions, goes with its
  // region; an item found in no region goes only when everything is replaced.
  template <class Member>
  bool DropsItem(const CKOVDoc* doc, Member member, const void* item) const;
};

template <class Member>
bool DrawingChange::DropsItem(const CKOVDoc* doc, Member member, const void* item) const {
  if (item == nullptr) return false;
  if (doc != nullptr)
    for (const CRoom* room : doc->m_rooms)
      for (const CRegion* region : room->m_regions)
        for (const auto* candidate : region->*member)
          if (static_cast<const void*>(candidate) == item) return Drops(region);
  return kind == Kind::replaced;
}
