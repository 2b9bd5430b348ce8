/*
 * Writes the rooms, stations and room inserts of the DXF file. WriteDxfRooms goes through the room
 * list, and WriteDxfRoom writes a room's path and then its regions, each in the fixed order of
 * WriteRegion. A false from the stairs or the placed symbols travels up through these methods and
 * ends the pass. With rooms as blocks the entities are wrapped in a block here and
 * WriteDxfRoomInserts places it later; both take the base point from RoomBase and the name from
 * the room's list position, so the two must agree.
 */
#include "exchange/DxfRooms.h"

#include <algorithm>
#include <cmath>

#include "exchange/DxfBlockNames.h"
#include "exchange/DxfPieces.h"
#include "exchange/DxfTables.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Shapes.h"
#include "platform/core/Text.h"

namespace {

constexpr double kLabelHeight = 0.15;

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// The first vertex of the room's first region that has vertices; null when none has any.
const CPrecisionPoint* RoomBase(const CRoom& room) {
  // DXF puts a block's base point at the insert's point. The block and its insert both use this
  // vertex, so the room's entities keep their plan coordinates; a different choice in one of them
  // would shift the room.
  for (const CRegion* region : room.m_regions)
    if (!region->m_vertices.IsEmpty()) return region->m_vertices.GetAt(0);
  return nullptr;
}

bool IsBeamOutline(const CRegion& region) {
  return region.m_nBeamLink == 1;
}
bool IsTileRoom(const CRegion& region) {
  return region.m_nGridRegion == 1;
}

// Wall i's layer id; a wall list shorter than the vertex list reads as the first layer.
int WallLayerId(const CRegion& region, int i) {
  return i >= 0 && i < region.m_walls.GetSize() ? region.m_walls.GetAt(i)->m_nLayerId : 0;
}

// The layer tile outlines and grid lines go on: the document layer named "GRID" (exactly), the
// first layer when there is none.
std::string GridLayerName(const CKOVDoc& doc) {
  int id = 0;
  for (const CCategory* layer : doc.m_layers)
    if (layer->m_strName == "GRID") {
      id = layer->m_nId;
      break;
    }
  return DxfLayerName(doc.m_layers, id);
}

// Texts of one list, each line under the previous one.
void WriteTextList(DxfWriter& out, const CKOVDoc& doc, const CTextMessageArray& texts, bool atSecondPoint,
                   int horizontal, int vertical) {
  for (const CTextMessage* text : texts) {
    const std::string layer = DxfLayerName(doc.m_layers, text->m_nLayerId);
    const CPrecisionPoint& at = atSecondPoint ? text->m_second : text->m_anchor;
    const double height = text->m_dHeight;
    double y = at.y;
    for (const std::string& line : DxfTextLines(text->m_strText)) {
      out.WriteDxfText(at.x, y, 0.0, horizontal, vertical, height, line, layer);
      // A step is four thirds of the text height: with height 0.3, a first line at y 5.0 is
      // followed by lines at 4.6 and 4.2. An empty line takes its step too.
      y -= height + height / 3.0;
    }
  }
}

void WriteCeilingMarkers(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRegion& region,
                         const CPrecisionPointArray& markers, const char* heightFormat, const char* levelFormat,
                         const char* layer) {
  // When reducing, the last floor marker's z is added: a ceiling of 2.50 over a floor at 0.10
  // reads "SCL 2.60" instead of "SCH 2.50". A region without floor markers keeps the plain height.
  const bool reduce = doc.m_bReduceCeilingToFloor == 1 && !region.m_floorLevelMarkers.IsEmpty();
  for (const CPrecisionPoint* marker : markers) {
    const std::string text = reduce ? FormatC(levelFormat, region.m_floorLevelMarkers.GetLast()->z + marker->z)
                                    : FormatC(heightFormat, marker->z);
    out.WriteDxfText(marker->x, marker->y, 0.0, 1, 2, settings.ceilingTextSize, Trim(text), layer);
  }
}

void WritePolylineHeader(DxfWriter& out, std::string_view layer) {
  out.Group(0, "POLYLINE");
  out.Group(8, layer);
  out.Group(70, "0");
  out.Group(66, "1");
  out.Group(10, "0.0");
  out.Group(20, "0.0");
  out.Group(30, "0.0");
}

void WriteWalkPath(DxfWriter& out, const CRoom& room) {
  if (room.m_path.GetSize() <= 1) return;
  out.Group(0, "POLYLINE");
  out.Group(8, "PATHS");
  out.Group(66, "1");
  out.Group(10, "0.0");
  out.Group(20, "0.0");
  out.Group(30, "0.0");
  out.Group(40, "0.000000");
  out.Group(41, "0.000000");
  for (const CPrecisionPoint* point : room.m_path) out.WriteDxfVertex("PATHS", point->x, point->y, 0.0);
  out.Group(0, "SEQEND");
}

// The calls set the order of the region's entities in the file. The area text speaks for the whole
// room, so only the first region writes it.
bool WriteRegion(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRoom& room,
                 const CRegion& region, bool firstRegion) {
  if (!WriteStairs(out, doc, settings, region)) return false;
  WriteBeams(out, doc, settings, region);
  WriteDxfRegionTexts(out, doc, region);
  WriteDxfHeightMarkers(out, doc, settings, region);
  if (firstRegion) WriteDxfRoomArea(out, settings, room);
  WriteDxfWalls(out, doc, region);
  WriteDxfGrid(out, doc, region);
  WriteDxfBraces(out, region);
  WriteDxf3DWalls(out, settings, region);
  return WritePlacedSymbols(out, doc, settings, region);
}

}  // namespace

std::string DxfRoomBlockName(const DxfExportSettings& settings, int index) {
  return settings.roomBlockName + std::to_string(index);
}

std::vector<std::string> DxfTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The loop runs one step past the last character so that the end of the text closes the last
  // line. An empty text therefore gives one empty line, and "A\r\nB" gives "A" and "B" because the
  // LF after a CR is skipped.
  for (std::size_t i = 0;; ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      std::string line = Trim(text.substr(start, i - start));
      // A caret starts a control code in DXF and "^ " stands for the caret itself, so one at the
      // end of a line needs the blank. It is added after trimming, which would remove it.
      if (!line.empty() && line.back() == '^') line += ' ';
      lines.push_back(std::move(line));
      if (i == text.size()) break;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

double DxfBraceRotation(double dx, double dy) {
  // Coincident ends have no direction: the text lies level.
  if (dx == 0.0 && dy == 0.0) return 0.0;
  // Only the slope counts, so a brace gets the same angle from either end: (1,1) and (-1,-1) both
  // give 45. A falling one such as (1,-1) gives -45 and then 315.
  const double slope = dy / dx;
  double a = SafeAtan2(slope, 1.0) * kRadToDeg;
  if (a < 0.0) a += 360.0;
  if (a > 89.999 && a < 269.999) a -= 180.0;
  if (a < 0.0) a += 360.0;
  return a;
}

void WriteDxfRegionTexts(DxfWriter& out, const CKOVDoc& doc, const CRegion& region) {
  region.EnsureLaidOut();  // label anchors come from the layout
  WriteTextList(out, doc, region.m_texts, false, 0, 3);
  WriteTextList(out, doc, region.m_roomLabels, true, 1, 2);
  WriteTextList(out, doc, region.m_floorCoveringLabels, true, 1, 2);
}

void WriteDxfHeightMarkers(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings,
                           const CRegion& region) {
  WriteCeilingMarkers(out, doc, settings, region, region.m_ceilingMarkers, "SCH %4.2lf", "SCL %4.2lf",
                      "CEILING_HEIGHTS");
  WriteCeilingMarkers(out, doc, settings, region, region.m_falseCeilingMarkers, "FCH %4.2lf", "FCL %4.2lf",
                      "CEILING_HEIGHTS_FALSE");
  for (const CPrecisionPoint* marker : region.m_floorLevelMarkers)
    out.WriteDxfText(marker->x, marker->y, 0.0, 1, 2, settings.floorLevelTextSize,
                     TrimRight(FormatC("FL %5.2lf", marker->z)), "FLOOR_LEVELS");
}

// The text sits at the centre of the box around all the room's vertices, which need not lie inside
// an L-shaped room. Vertices from x 2 to 6 and y 1 to 3 put it at (4,2).
void WriteDxfRoomArea(DxfWriter& out, const DxfExportSettings& settings, const CRoom& room) {
  const CRegion* first = room.FirstRegion();
  if (!settings.roomAreas || first == nullptr || IsBeamOutline(*first)) return;
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const CRegion* region : room.m_regions)
    for (const CPrecisionPoint* v : region->m_vertices) {
      // The first vertex sets the box; starting from the zeros above would pull the origin into
      // it.
      if (!any) {
        minX = maxX = v->x;
        minY = maxY = v->y;
        any = true;
      }
      minX = std::min(minX, v->x);
      maxX = std::max(maxX, v->x);
      minY = std::min(minY, v->y);
      maxY = std::max(maxY, v->y);
    }
  if (!any) return;
  out.WriteDxfText(minX + (maxX - minX) * 0.5, minY + (maxY - minY) * 0.5, 0.0, 1, 2, kLabelHeight,
                   FormatC("Area: %.2f", room.GetArea()), "ROOM_AREAS");
}

void WriteDxfWalls(DxfWriter& out, const CKOVDoc& doc, const CRegion& region) {
  const int n = region.m_vertices.GetSize();
  if (IsBeamOutline(region) || n == 0) return;
  // Wall i is the side from vertex i - 1 to vertex i, so the first side takes its layer from wall
  // 1. Wall 0 counts only when there is a single vertex.
  int layerId = WallLayerId(region, n > 1 ? 1 : 0);
  std::string layer = DxfLayerName(doc.m_layers, layerId);
  WritePolylineHeader(out, layer);
  // A tile room gets its grid lines in place of wall sides. The polyline header is already out, so
  // it has to be closed before the first line.
  if (IsTileRoom(region)) {
    out.Group(0, "SEQEND");
    const std::string gridLayer = GridLayerName(doc);
    for (const CLine* line : region.m_gridLines)
      out.WriteDxfLine(line->m_start.x, line->m_start.y, line->m_start.z, line->m_end.x, line->m_end.y, line->m_end.z,
                       gridLayer, "");
    return;
  }
  const CPrecisionPoint* v0 = region.m_vertices.GetAt(0);
  out.WriteDxfVertex(layer, v0->x, v0->y, 0.0);
  for (int i = 1; i < n; ++i) {
    const int wallLayer = WallLayerId(region, i);
    // Sides on layers 5, 5 and 7 give two polylines: vertices 0, 1, 2 and then 2, 3. Repeating
    // vertex 2 keeps the outline without a gap.
    if (wallLayer != layerId) {
      // A side on another layer starts a new polyline at the side's first vertex.
      out.Group(0, "SEQEND");
      layerId = wallLayer;
      layer = DxfLayerName(doc.m_layers, layerId);
      WritePolylineHeader(out, layer);
      const CPrecisionPoint* previous = region.m_vertices.GetAt(i - 1);
      out.WriteDxfVertex(layer, previous->x, previous->y, 0.0);
    }
    const CPrecisionPoint* v = region.m_vertices.GetAt(i);
    out.WriteDxfVertex(layer, v->x, v->y, 0.0);
  }
  out.Group(0, "SEQEND");
}

void WriteDxfGrid(DxfWriter& out, const CKOVDoc& doc, const CRegion& region) {
  const CGridManager* grid = region.m_pGrid.get();
  if (grid == nullptr || grid->m_bShow != 1 || grid->m_tiles.IsEmpty()) return;
  const std::string layer = GridLayerName(doc);
  // The pieces of each tile inside the room: the lines the plan shows.
  for (const Tile* tile : grid->m_tiles)
    for (const CLine* line : tile->m_pieces)
      out.WriteDxfLine(line->m_start.x, line->m_start.y, line->m_start.z, line->m_end.x, line->m_end.y, line->m_end.z,
                       layer, "");
}

void WriteDxfBraces(DxfWriter& out, const CRegion& region) {
  const int n = region.m_vertices.GetSize();
  for (const CBrace* brace : region.m_braces) {
    // A brace naming a vertex the region no longer has is left out rather than failing the export.
    if (brace->m_nFrom < 0 || brace->m_nTo < 0 || brace->m_nFrom >= n || brace->m_nTo >= n) continue;
    const CPrecisionPoint& a = *region.m_vertices.GetAt(brace->m_nFrom);
    const CPrecisionPoint& b = *region.m_vertices.GetAt(brace->m_nTo);
    out.WriteDxfLine(a.x, a.y, a.z, b.x, b.y, b.z, "CROSS_BRACE", "");
    // A brace without a length of its own (-1) takes the distance between its vertices.
    const double length = brace->m_dLength < 0.0 ? PlanDistance(a.x, a.y, b.x, b.y) : brace->m_dLength;
    // The measured length leaves out z: vertices (0,0) and (3,4) give 5, written "5.00" once the
    // blanks that fill the six places are cut off.
    out.WriteDxfText((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, DxfBraceRotation(b.x - a.x, b.y - a.y), 1, 3, kLabelHeight,
                     TrimRight(FormatC("%-6.2lf", length)), "CROSS_BRACE");
  }
}

void WriteDxf3DWalls(DxfWriter& out, const DxfExportSettings& settings, const CRegion& region) {
  const int n = region.m_vertices.GetSize();
  if (!settings.walls3D || n < 2) return;
  // One face for each pair of neighbouring vertices, n - 1 in all; the side back to the start
  // appears only when the list ends with the first vertex again.
  for (int i = 0; i + 1 < n; ++i) {
    const CPrecisionPoint& a = *region.m_vertices.GetAt(i);
    const CPrecisionPoint& b = *region.m_vertices.GetAt(i + 1);
    const double floorA = HeightAtPoint(region.m_floorLevelMarkers, a.x, a.y);
    // The ceiling height counts from the floor: 2.50 over a floor at 0.10 gives a top at 2.60.
    // Each end is worked out on its own, so a wall may slope.
    const double topA = HeightAtPoint(region.m_ceilingMarkers, a.x, a.y) + floorA;
    const double floorB = HeightAtPoint(region.m_floorLevelMarkers, b.x, b.y);
    const double topB = HeightAtPoint(region.m_ceilingMarkers, b.x, b.y) + floorB;
    // The corners go round the face, floor a, floor b, top b, top a; swapping two neighbours would
    // make its edges cross.
    out.Group(0, "3DFACE");
    out.Group(8, "3DWALLS");
    out.Group(10, a.x);
    out.Group(20, a.y);
    out.Group(30, floorA);
    out.Group(11, b.x);
    out.Group(21, b.y);
    out.Group(31, floorB);
    out.Group(12, b.x);
    out.Group(22, b.y);
    out.Group(32, topB);
    out.Group(13, a.x);
    out.Group(23, a.y);
    out.Group(33, topA);
  }
}

bool WriteDxfRoom(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings, const CRoom& room, int index) {
  // A room without a single vertex has nothing to place and no base for a block: it is left out
  // whole, so that no block is closed that was never opened.
  const CPrecisionPoint* base = RoomBase(room);
  if (base == nullptr) return true;
  if (settings.roomAsBlock) {
    out.Group(0, "BLOCK");
    out.Group(8, "0");
    out.Group(2, BlockNamesOf(out, doc, settings).Room(index));
    out.Group(70, "64");
    out.Group(10, base->x);
    out.Group(20, base->y);
    out.Group(30, base->z);
  }
  WriteWalkPath(out, room);
  for (int r = 0; r < room.m_regions.GetSize(); ++r)
    if (!WriteRegion(out, doc, settings, room, *room.m_regions.GetAt(r), r == 0)) return false;
  if (settings.roomAsBlock) out.Group(0, "ENDBLK");
  return true;
}

bool WriteDxfRooms(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings) {
  for (int i = 0; i < doc.m_rooms.GetSize(); ++i) {
    const CRoom& room = *doc.m_rooms.GetAt(i);
    // DxfBlockNames gives rooms on this floor no room block name, and WriteDxfRoomInserts leaves
    // them out too. The three tests have to stay alike, or a block would be written without a
    // name.
    if (room.m_strFloor == kXrefFloor) continue;
    if (!WriteDxfRoom(out, doc, settings, room, i)) return false;
  }
  return true;
}

void WriteDxfStations(DxfWriter& out, const CKOVDoc& doc) {
  for (const CStation* station : doc.m_stations) {
    const CPrecisionPoint& p = station->m_position;
    out.Line("   0");
    out.Value("INSERT");
    out.Line("   8");
    out.Value("STATIONS");
    out.Line("   2");
    out.Value("STATION");
    out.Group(10, p.x);
    out.Group(20, p.y);
    out.Group(30, "0.000000");
    // The name stands 0.2 and the height 0.45 below the station, so y 10 gives 9.8 and 9.55. The
    // height appears only as text; the insert itself lies at z 0.
    out.WriteDxfText(p.x, p.y - 0.2, 0.0, 1, 2, kLabelHeight, station->m_strName, "STATIONS");
    out.WriteDxfText(p.x, p.y - 0.45, 0.0, 1, 2, kLabelHeight, TrimRight(FormatC("%-8.3lf", p.z)), "STATIONS");
  }
}

void WriteDxfRoomInserts(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings) {
  for (int i = 0; i < doc.m_rooms.GetSize(); ++i) {
    const CRoom& room = *doc.m_rooms.GetAt(i);
    const CRegion* first = room.FirstRegion();
    if (room.m_strFloor == kXrefFloor || first == nullptr || IsBeamOutline(*first)) continue;
    const CPrecisionPoint* base = RoomBase(room);
    if (settings.roomAsBlock && base != nullptr) {
      const std::string& name = BlockNamesOf(out, doc, settings).Room(i);
      out.Line("   0");
      out.Value("INSERT");
      out.Line("   8");
      // The block name also serves as the insert's layer, so each room's insert has a layer name
      // of its own among the rooms.
      out.Value(name);
      out.Line("   2");
      out.Value(name);
      out.Group(10, base->x);
      out.Group(20, base->y);
      out.Group(30, base->z);
    }
    // This does not depend on the room block: attributes are also inserted when the rooms'
    // entities went straight into ENTITIES.
    if (settings.exportAttributes == 1) WriteAttributeInsert(out, doc, settings, room, i);
  }
}
