// Transforming rooms (moving, rotating, placing by measured points), the file transformation's
// pane, and matching the bearing to a wall.
//
// Not built yet: the key handlers report keys as not handled, and there is no file-transformation
// pane to be open, until the transformation tools fill them in.

#include "view/KOVView.h"

bool CKOVView::TransformKey(int, int, int) {
  return false;
}

bool CKOVView::RotateToWallKey(int, int, int) {
  return false;
}

bool CKOVView::FileTransformPaneOpen() const {
  return false;
}

void CKOVView::CancelFileTransformPane() {}
