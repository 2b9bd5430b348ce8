// Beams in the DXF file: dashed sides and the level text.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DxfLines.h"
#include "PlanBuilder.h"
#include "exchange/DxfBeams.h"
#include "exchange/DxfPieces.h"
#include "exchange/DxfWriter.h"
#include "model/Beam.h"
#include "model/KOVDoc.h"

namespace {

Lines Dash(const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2) {
  return {"  0", "LINE", "  8",      "BEAM_LINES", "  6", "DASHED2", " 10", x1,    " 20",
          y1,    " 30",  "0.000000", " 11",        x2,    " 21",     y2,    " 31", "0.000000"};
}

Lines Text(const std::string& x, const std::string& y, const std::string& rotation, const std::string& text) {
  return {"  0", "TEXT", "  8", "BEAM_LINES", " 10", x, " 20", y, " 30", "0.0", " 40", "0.150000",
          "  1", text,   " 50", rotation,     " 11", x, " 21", y, " 72", "1",   " 73", "2"};
}

// The value of the first group with the code, empty when there is none.
std::string Value(const Lines& lines, const std::string& code) {
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
    if (lines[i] == code) return lines[i + 1];
  return {};
}

// A 4 x 3 room (captured clockwise from (0, 0)) on a document with the beam layer.
class DxfBeams : public ::testing::Test {
 protected:
  CKOVDoc doc;
  CRegion* room = nullptr;
  DxfExportSettings settings;

  void SetUp() override {
    doc.m_layers.Add(std::make_unique<CCategory>(0, "Walls", 1));
    doc.m_layers.Add(std::make_unique<CCategory>(3, "Beam lines", 2));
    room = AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  }

  // A beam from wall (sv, sw) at ds to wall (ev, ew) at de, with its underside at 2.4.
  CBeam* AddBeam(int sv, int sw, double ds, int ev, int ew, double de, double width) {
    auto beam = std::make_unique<CBeam>(room);
    beam->m_nStartVertex = sv;
    beam->m_nStartWall = sw;
    beam->m_dStartDistance = ds;
    beam->m_dWidth = width;
    beam->m_dUnderside = 2.4;
    beam->m_nLayerId = 3;
    auto end = std::make_unique<CBeamEnd>();
    end->m_pRegion = room;
    end->m_nEndVertex = ev;
    end->m_nEndWall = ew;
    end->m_dEndDistance = de;
    CBeam* b = room->m_beams.AddBeam(std::move(beam));
    CBeamEnd* e = room->m_beamEnds.AddBeamEnd(std::move(end));
    b->SetBeamEnd(e);
    e->SetBeam(b);
    return b;
  }

  // Across the room from the south wall to the north wall, 1 from the west wall.
  CBeam* AddCrossBeam(double width) { return AddBeam(4, 4, 1.0, 1, 2, 1.0, width); }

  Lines Export() {
    DxfWriter out;
    WriteBeams(out, doc, settings, *room);
    return SplitLines(out.Text());
  }
};

TEST_F(DxfBeams, DashedSidesAndLevelTextAtTheCentre) {
  AddCrossBeam(0.5);
  const Lines sides =
      Dash("1.000000", "0.000000", "1.000000", "3.000000") + Dash("1.500000", "0.000000", "1.500000", "3.000000");
  // Side 1 runs north (90 degrees): turned round so that it reads from below.
  EXPECT_EQ(Export(), sides + Text("1.250000", "1.500000", "270.000000", "BH 2.40"));

  settings.beams.exportHeights = 0;
  EXPECT_EQ(Export(), sides);
}

TEST_F(DxfBeams, LevelText) {
  struct Case {
    const char* prefix;
    const char* suffix;
    int precision;
    double level;
    const char* text;
  };
  const Case cases[] = {
      {"BH ", "", 2, 2.4, "BH 2.40"},
      {"", " m", 3, 2.4, "2.400 m"},
      {"L", "", -2, 2.4, "L2"},
      {"", "", 3, 12345.6789, "12345.679"},  // longer than the field width: nothing is cut
  };
  for (const Case& c : cases) {
    DxfBeamSettings beams;
    beams.prefix = c.prefix;
    beams.suffix = c.suffix;
    beams.precision = c.precision;
    EXPECT_EQ(DxfBeamLevelText(beams, c.level), c.text) << c.prefix << c.precision;
  }
}

TEST_F(DxfBeams, LevelReducedToTheFirstFloorLevelMarkerOnlyWhenAsked) {
  AddCrossBeam(0.5);
  struct Case {
    int reduce;
    bool markers;
    const char* text;
  };
  const Case cases[] = {{1, true, "BH 2.55"}, {0, true, "BH 2.40"}, {1, false, "BH 2.40"}};
  for (const Case& c : cases) {
    room->m_floorLevelMarkers.DeleteAllElements();
    if (c.markers) {
      room->m_floorLevelMarkers.Add(std::make_unique<CPrecisionPoint>(2, 2, 0.15));
      room->m_floorLevelMarkers.Add(std::make_unique<CPrecisionPoint>(3, 2, 0.9));
    }
    settings.beams.reduceToFloorLevel = c.reduce;
    EXPECT_EQ(Value(Export(), "  1"), c.text) << c.reduce << c.markers;
  }
}

TEST_F(DxfBeams, NarrowBeamsHaveTheTextBesideThem) {
  // 0.1 wide, lying between x 1 and 1.1: the 0.15 high text goes west of side 1.
  AddCrossBeam(0.1);
  const Lines lines = Export();
  EXPECT_EQ(Value(lines, " 10"), "1.000000");  // the first dash
  const Lines text(std::find(lines.begin(), lines.end(), "TEXT") - 1, lines.end());
  EXPECT_EQ(Value(text, " 10"), "0.850000");
  EXPECT_EQ(Value(text, " 20"), "1.500000");
}

TEST_F(DxfBeams, WithoutWidthOnlySideOneIsDrawn) {
  AddCrossBeam(0.0);
  settings.beams.exportHeights = 0;
  EXPECT_EQ(Export(), Dash("1.000000", "0.000000", "1.000000", "3.000000"));
}

TEST_F(DxfBeams, BeamsWithoutEndAreSkipped) {
  CBeam* beam = AddCrossBeam(0.5);
  beam->m_pEnd->SetBeam(nullptr);
  beam->SetBeamEnd(nullptr);
  EXPECT_TRUE(Export().empty());
}

TEST_F(DxfBeams, TextAlongMinusXReadsFromBelow) {
  // From the east wall at y 2 to the west wall at y 2.
  AddBeam(2, 3, 1.0, 1, 1, 1.0, 0.5);
  const Lines lines = Export();
  ASSERT_EQ(Value(lines, " 10"), "4.000000");  // side 1 runs from east to west
  ASSERT_EQ(Value(lines, " 11"), "0.000000");
  EXPECT_EQ(Value(lines, " 50"), "0.000000");
}

}  // namespace
