#pragma once
// What the DXF writer is told besides the drawing: the confirmed export settings box (its copies
// of the document's fields, "Room as Block" and the block name with '_' for blanks) and the
// user's "DXF Settings" values. The command fills it; the writer only reads it.

#include <string>

struct DxfBeamSettings {
  int exportHeights = 1;       // "BeamDxf_ExportHeightFlag"
  std::string prefix = "BH ";  // "BeamDxf_Prefix"
  std::string suffix;          // "BeamDxf_Suffix"
  int precision = 2;           // "BeamDxf_Precision"
  double textHeight = 0.15;    // "BeamDxf_TextHeight" (the writer's default while the key is absent)
  int reduceToFloorLevel = 0;  // "BeamDxf_ReduceLevelsFlag"
};

struct DxfExportSettings {
  // From the confirmed box.
  float ceilingTextSize = 0.15f;
  float floorLevelTextSize = 0.15f;
  int walls3D = 0;
  int roomAreas = 0;
  int useSymbolDxfSettings = 1;
  int roomAsBlock = 1;
  std::string roomBlockName;  // blanks already replaced by '_'
  int attrPolylineWithRoom = 0;
  // From the registry ("DXF Settings").
  int exportAttributes = 1;  // "Dxf_ExportAttributes"
  DxfBeamSettings beams;
};
