// Looking up and deleting rooms: a room's place in the document's list, a region by its id.

#include "view/KOVView.h"

CRegion* CKOVView::FindRegionById(int) {
  return nullptr;
}
