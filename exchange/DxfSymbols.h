#pragma once
// Placed symbols and cameras as inserts of their library symbol's block, a camera with a link
// to its photo, and the placement on a wall that stairs share with them.

#include <string>

#include "model/PrecisionPoint.h"

class CKOVDoc;
class CRegion;

// Where an object placed against a wall of a region lands. The wall runs from P (vertex w-1) to
// B (vertex w); A is the reference vertex the placement is measured from.
struct DxfWallPlacement {
  double x = 0.0;  // insertion point
  double y = 0.0;
  double wallAngle = 0.0;       // direction from P to B, radians
  double placementAngle = 0.0;  // the way the placement runs from A
  double offsetAngle = 0.0;     // base angle less the wall's direction
  double baseAngle = 0.0;       // pi/2 for winding 0 or 2, 3pi/2 for winding 1
  CPrecisionPoint reference;    // A
};

enum class DxfPlaceResult { placed, skipped, failed };

// Places an object on wall `wall` of the region, measured from `referenceVertex`. failed (after
// telling the user the system has failed) when the region's winding value is not 0, 1 or 2;
// skipped when an index lies outside the region's vertices.
DxfPlaceResult DxfPlaceOnWall(const CRegion& region, int referenceVertex, int wall, double placement, double offset,
                              DxfWallPlacement& result);

// The last component of the document's images folder (the saved drawing's "<name>_Images", the
// temporary photo folder before it is saved); empty when there is none.
std::string DxfImagesFolderName(const CKOVDoc& doc);
// A camera's photo link: relative to the folder of the DXF file.
std::string DxfPhotoLink(const std::string& folderName, int regionId, const std::string& label);
