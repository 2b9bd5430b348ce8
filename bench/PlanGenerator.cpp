/*
 * Fills documents with made-up plans that depend only on the arguments, so that runs can be
 * compared. GeneratePlan lays regular polygons row by row in a near-square grid; GenerateDrawing
 * first sets up the document, layers and symbols, calls it, and then walks the rooms to hang
 * symbols, labels, stairs and beams on their outlines. Its fixed wall and vertex numbers rely on
 * the default of ten corners. LargeDrawing keeps one such drawing for all its callers.
 */
#include "PlanGenerator.h"

#include <cmath>

void GeneratePlan(CKOVDoc& doc, int count, int corners) {
  // Rounded up so that the grid is never taller than wide: 10 rooms give 4 to a row, in rows of 4,
  // 4 and 2. A count of 0 gives 0 here, but then the loop never divides by it.
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int i = 0; i < count; ++i) {
    // Centres 6 apart with a corner radius of 2.5 leave a gap of at least 1 between neighbours.
    const double cx = (i % perRow) * 6.0;
    const double cy = (i / perRow) * 6.0;
    CRoom* room = doc.m_rooms.Add(std::make_unique<CRoom>(&doc));
    room->m_strName = "Room " + std::to_string(i);
    room->m_strFloor = "AUTO";
    auto region = std::make_unique<CRegion>(room);
    for (int k = 0; k <= corners; ++k) {
      // The angle runs clockwise from north, since x takes the sine and y the cosine. The modulo
      // brings the last step back to exactly 0, so the outline closes on its first point without
      // rounding error.
      const double a = 2.0 * kPi * (k % corners) / corners;
      region->AddVertexWithLengths(std::make_unique<CPrecisionPoint>(cx + 2.5 * std::sin(a), cy + 2.5 * std::cos(a)),
                                   1.5, std::fmod(a * kRadToDeg + 90.0, 360.0));
    }
    // Needs all the vertices in place: side k ends at vertex k + 1, and the last side ends at the
    // repeated first point.
    for (int k = 0; k < corners; ++k)
      region->m_planeLines.Add(std::make_unique<CLine>(*region->m_vertices.GetAt(k), *region->m_vertices.GetAt(k + 1)));
    region->m_nClosed = 1;
    room->m_regions.AddRegion(std::move(region));
  }
}

void GenerateDrawing(CKOVDoc& doc, int rooms) {
  doc.m_strVersion = kCurrentVersionTag;
  doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
  doc.m_pPlaneLine = std::make_unique<CLine>();
  for (const char* name : {"WALLS", "DOORS", "WINDOWS", "FITTINGS", "BEAMS", "STAIRS", "TEXT", "GRID"})
    doc.m_layers.AddCategory(name, 1 + doc.m_layers.GetSize() % 6);
  for (int i = 0; i < 50; ++i) {
    CSymbol* symbol = doc.m_symbols.Add(std::make_unique<CSymbol>());
    symbol->m_strName = "SYM" + std::to_string(i);
    symbol->m_dNativeLength = 0.9;
    symbol->m_dNativeWidth = 0.1;
    for (int k = 0; k < 6; ++k)
      symbol->m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, k * 0.1), CPrecisionPoint(0.9, k * 0.1)));
    auto arc = std::make_unique<CArc>();
    arc->m_points.Add(0, 0, 0);
    arc->m_points.Add(0, 1.5, 0.9);
    symbol->m_arcs.Add(std::move(arc));
  }
  GeneratePlan(doc, rooms);
  int i = 0;
  for (CRoom* room : doc.m_rooms) {
    CRegion* region = room->FirstRegion();
    // The remainder keeps the names within the 50 symbols made above. Room 45 gets SYM45 here and
    // SYM2 below; the shift by 7 makes the two always differ.
    region->m_placedSymbols.Add(
        std::make_unique<CPlacedSymbol>("SYM" + std::to_string(i % 50), 0, 1, 0.3, 0.9, 0.1, 0, 0, 2.1));
    region->m_placedSymbols.Add(
        std::make_unique<CPlacedSymbol>("SYM" + std::to_string((i + 7) % 50), 3, 4, 0.2, 0.9, 0.1, 0, 0.9, 2.1));
    region->m_roomLabels.Add(std::make_unique<CTextMessage>(region->m_vertices.GetAt(0)->x,
                                                            region->m_vertices.GetAt(0)->y, room->m_strName, 0.2));
    if (i % 10 == 0) {
      auto stair = std::make_unique<CStair>();
      stair->m_nWall = 2;
      stair->m_nReferenceVertex = 1;
      stair->m_dLength = 1.2;
      stair->m_dWidth = 0.9;
      stair->m_nTreads = 6;
      region->m_stairs.Add(std::move(stair));
    }
    if (i % 20 == 0) {
      auto beam = std::make_unique<CBeam>(region);
      beam->m_nStartVertex = 0;
      beam->m_nStartWall = 1;
      beam->m_dStartDistance = 0.5;
      beam->m_dWidth = 0.3;
      // The list takes the beam over, so the returned pointer is kept for linking it to its end,
      // which lies on the opposite side of the ten-cornered outline.
      CBeam* placed = region->m_beams.AddBeam(std::move(beam));
      auto end = std::make_unique<CBeamEnd>();
      end->m_pRegion = region;
      end->m_nEndVertex = 5;
      end->m_nEndWall = 6;
      end->m_dEndDistance = 0.5;
      CBeamEnd* placedEnd = region->m_beamEnds.AddBeamEnd(std::move(end));
      placed->SetBeamEnd(placedEnd);
      placedEnd->SetBeam(placed);
    }
    ++i;
  }
  for (int k = 0; k < 500; ++k)
    doc.m_stations.Add(
        std::make_unique<CStation>(CPrecisionPoint(k * 1.5, k * 0.5, 0.0), "ST" + std::to_string(k), 1.5));
  // At y = -3 the texts run just below the first row of rooms, whose lowest corners reach -2.5.
  for (int k = 0; k < 1000; ++k)
    doc.m_texts.Add(std::make_unique<CTextMessage>(k * 0.6, -3.0, "Text " + std::to_string(k), 0.25));
}

CKOVDoc& LargeDrawing() {
  static CKOVDoc* doc = [] {
    auto* d = new CKOVDoc;
    d->OnNewDocument();
    GenerateDrawing(*d, 10000);
    return d;
  }();
  return *doc;
}
