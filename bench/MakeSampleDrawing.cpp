// Writes a small sample drawing: a flat of five rooms with doors and windows, a stair, room
// labels, height labels, a control station and a text. For screenshots and for trying the
// program out.

#include <iostream>

#include "model/KOVDoc.h"
#include "platform/core/FileIO.h"

namespace {

// A symbol's local x runs across the wall into the room (its native width), its local y back
// along the wall from where it is placed (its native length).
CSymbol* AddSymbol(CKOVDoc& doc, const std::string& name, int layerId, double width) {
  CSymbol* symbol = doc.m_symbols.Add(std::make_unique<CSymbol>());
  symbol->m_strName = name;
  symbol->m_nLayerId = layerId;
  symbol->m_dNativeLength = 0.9;
  symbol->m_dNativeWidth = width;
  return symbol;
}

// A rectangular room captured clockwise from its south-west corner, with its name label in
// the middle and a floor-level and a ceiling-height label.
CRegion* AddRoom(CKOVDoc& doc, const std::string& name, double x0, double y0, double x1, double y1) {
  CRoom* room = doc.m_rooms.Add(std::make_unique<CRoom>(&doc));
  room->m_strName = name;
  room->m_strFloor = "GROUND";
  auto region = std::make_unique<CRegion>(room);
  for (auto [x, y] : {std::pair{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}) region->AddVertex(x, y);
  for (CWall* wall : region->m_walls) wall->m_nLayerId = 1;
  region->m_nClosed = 1;
  const double cx = (x0 + x1) / 2.0;
  const double cy = (y0 + y1) / 2.0;
  region->m_roomLabels.Add(std::make_unique<CTextMessage>(cx, cy + 0.3, name, 0.25));
  region->m_floorLevelMarkers.Add(std::make_unique<CPrecisionPoint>(cx, cy - 0.4, 0.0));
  region->m_ceilingMarkers.Add(std::make_unique<CPrecisionPoint>(cx, cy - 0.8, 2.6));
  return room->m_regions.AddRegion(std::move(region));
}

void Place(CRegion& region, const std::string& symbol, int wall, double placement, double length) {
  const bool door = symbol == "DOOR";
  region.m_placedSymbols.Add(std::make_unique<CPlacedSymbol>(symbol, wall - 1, wall, placement, length,
                                                             door ? length : 0.1, 0.0, door ? 0.0 : 0.9, 2.1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample_drawing <file.kov>\n";
    return 2;
  }
  CKOVDoc doc;
  doc.OnNewDocument();
  for (auto [id, name, colour] :
       {std::tuple{0, "0", 7}, {1, "WALLS", 5}, {2, "DOORS", 2}, {3, "WINDOWS", 4}, {4, "STAIRS", 4}, {5, "TEXT", 7}})
    doc.m_layers.Add(std::make_unique<CCategory>(id, name, colour));

  // A door: the leaf standing open and its swing; a window: the frame's three lines.
  CSymbol* door = AddSymbol(doc, "DOOR", 2, 0.9);
  door->m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(0.9, 0)));
  auto swing = std::make_unique<CArc>();
  swing->m_points.Add(0.0, 0.0, 0.0);        // centre: the hinge
  swing->m_points.Add(0.0, 1.5 * kPi, 0.9);  // from the open leaf to the closed position
  door->m_arcs.Add(std::move(swing));
  CSymbol* window = AddSymbol(doc, "WINDOW", 3, 0.1);
  for (double x : {0.0, 0.05, 0.1})
    window->m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(x, 0), CPrecisionPoint(x, -0.9)));

  CRegion* living = AddRoom(doc, "Living", 0.0, 0.0, 5.2, 4.1);
  CRegion* kitchen = AddRoom(doc, "Kitchen", 5.3, 0.0, 8.3, 4.1);
  CRegion* hall = AddRoom(doc, "Hall", 0.0, -3.6, 2.0, -0.1);
  CRegion* bedroom = AddRoom(doc, "Bedroom", 2.1, -3.6, 5.2, -0.1);
  CRegion* bath = AddRoom(doc, "Bath", 5.3, -2.4, 8.3, -0.1);
  Place(*living, "WINDOW", 2, 1.2, 1.8);
  Place(*living, "DOOR", 4, 1.0, 0.9);
  Place(*kitchen, "WINDOW", 3, 0.8, 1.2);
  Place(*hall, "DOOR", 2, 1.0, 0.9);
  Place(*bedroom, "WINDOW", 4, 0.9, 1.4);
  Place(*bedroom, "DOOR", 3, 0.6, 0.8);
  Place(*bath, "WINDOW", 4, 1.0, 0.8);
  auto stair = std::make_unique<CStair>();
  stair->m_nReferenceVertex = 0;
  stair->m_nWall = 1;
  stair->m_dPlacement = 0.2;
  stair->m_dLength = 2.4;
  stair->m_dWidth = 0.9;
  stair->m_nTreads = 10;
  hall->m_stairs.Add(std::move(stair));

  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(-1.5, -4.5, 0), "ST1", 1.5));
  doc.m_texts.Add(std::make_unique<CTextMessage>(0.0, -4.4, "Ground floor", 0.3));
  // Opens with the flat filling a laptop's drawing area.
  doc.m_dScale = 70.0;
  doc.m_pPanPoint->x = 4.6 * doc.m_dScale;
  doc.m_pPanPoint->y = 0.3 * doc.m_dScale;
  try {
    WriteFileAtomically(argv[1], doc.StoreToBytes());
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
