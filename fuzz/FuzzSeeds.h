#pragma once
// The seed inputs of every fuzzer, made in memory: make_seeds writes them to files for the
// fuzzers to start from, and the fuzz regression test feeds them to the readers directly, so
// both always start from the same inputs. The drawings come from the hand-written layouts of
// the test fixtures, never from the archive that reads them.

#include <memory>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "DrawingFixtures.h"
#include "model/Category.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"

struct FuzzSeed {
  std::string folder;  // the fuzzer's name for its inputs (see FuzzInputs.h)
  std::string name;
  std::string bytes;
};

namespace fuzz_seeds_detail {

inline const FileVersion kAllVersions[] = {FileVersion::v500, FileVersion::v510, FileVersion::v520, FileVersion::v531,
                                           FileVersion::v540, FileVersion::v541, FileVersion::v542};

inline void GridRecord(ByteBuilder& b) {
  b.i32(0).f64(2.0).f64(2.0).f64(0.0).f64(0.0).f64(0.0).f64(0.0);  // show, length, width, gap, rotation, counts
  b.str("").str("").str("").str("");                               // four names
  b.i32(0).i32(0).i32(-1).i32(0);                                  // converted, highlight, state, select
  b.count(0);                                                      // tile-room ids
}

// A room record of version 5.40 or later with one rectangular region (clockwise, closed);
// returns the object indices of the room and of its region.
inline std::pair<int, int> AppendRoom(ByteBuilder& b, FileVersion v, const std::string& name, const std::string& label,
                                      int regionId, int beamRoom, double x0, double y0, double x1, double y1) {
  const int room = b.object("CRoom");
  b.count(0).str(name).f64(2.4).f64(0.0).str("").str("AUTO").i32(1).i32(-1);
  b.f64(2.4).f64(0.0).str("").i32(0).i32(0);
  b.f64(-277.834).str("");  // false ceiling, floor covering
  b.point(x0 + 0.5, y0 + 0.5, 0);
  if (v >= FileVersion::v541) b.point(x0 + 0.5, y0 + 1.0, 0);
  b.count(1);
  const int region = b.object("CRegion");
  b.str(label).i32(beamRoom).i32(1).i32(2);  // name, beam room, closed, orientation
  b.i32(0).i32(0).i32(0).i32(regionId);      // times, id
  b.i32(0).i32(0).i32(0).i32(-1);            // grid region, beam link, tile, source region
  b.object("CPrecisionPoint");
  b.point(x0, y1, 0);
  b.object("CPrecisionPoint");
  b.point(x1, y0, 0);
  if (v >= FileVersion::v541) b.str("");
  b.count(0).count(0).count(0);  // ceiling, false-ceiling and floor-level markers
  const double corners[5][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  b.count(5);
  for (const auto& c : corners) {
    b.object("CPrecisionPoint");
    b.point(c[0], c[1], 0);
  }
  b.count(0).count(0).count(0).count(0).count(0).count(0);  // stairs, symbols, texts, planes, extra lines, points
  b.count(0).count(0);                                      // freezes, braces
  b.count(0);                                               // grid outline lines
  GridRecord(b);
  b.count(0).count(0).count(0);  // source outline, room labels, floor-covering labels
  if (v >= FileVersion::v542) b.count(0);
  b.count(5);
  for (int i = 0; i < 5; ++i) {
    b.object("CWall");
    b.f64(-999.0).f64(-999.0).i32(0);
  }
  b.point(0, 0, 0);            // reference point
  b.count(0).count(0).i32(0);  // path, string list, integer 2
  return {room, region};
}

}  // namespace fuzz_seeds_detail

// A drawing of version 5.40 to 5.42 with beams: rooms "Study" (region 10), "Hall" (11) and
// the room built from Study's first beam (region 12, labelled "100" from 5.41 on). Study
// holds beam 0, linked to that room and ending in Hall, and beam 1, which has no end.
inline std::string DrawingWithBeamsBytes(FileVersion v) {
  using namespace fuzz_seeds_detail;
  ByteBuilder b;
  b.str(TagOf(v));
  b.f64(10.0).f64(5.0).i32(1).i32(1);           // scale, major grid, show grid, display mode
  b.f64(3.14).f64(0.0).f64(1.57).i32(0);        // tilt, reserved double, turn, reserved int
  b.str("NULL").str("NULL").i32(0).i32(1);      // set-up, reference, hide symbols, show paths
  b.i32(1).i32(600000).f64(0.0).i32(0).i32(0);  // backup counter, autosave, target height, required, attributes
  b.u32(0).i32(12);                             // working time, region counter
  b.point(0, 0, 0);                             // pan point
  b.count(0);                                   // data tables
  b.count(2);
  b.object("CCategory");
  b.i32(0).str("WALLS").i32(1);
  b.object("CCategory");
  b.i32(1).str("BEAMS").i32(3);
  b.count(0);  // symbols

  b.count(3);
  const auto study = AppendRoom(b, v, "Study", "", 10, 0, 0, 0, 4, 3);
  const auto hall = AppendRoom(b, v, "Hall", "", 11, 0, 5, 0, 9, 3);
  const auto beamRoom = AppendRoom(b, v, "Beam", v >= FileVersion::v541 ? "100" : "", 12, 1, 1, 0, 1.5, 3);

  // Study's beams: beam 0 across to Hall's west wall, beam 1 without an end.
  b.count(2);
  const int beam0 = b.object("CBeam");
  b.i32(4).i32(4).f64(1.0);  // start reference vertex, wall, distance
  const int end0 = b.object("CBeamEnd");
  b.objRef(static_cast<std::uint16_t>(hall.second)).objRef(static_cast<std::uint16_t>(beam0));
  b.i32(0).i32(1).f64(1.0).i32(11).i32(0).i32(10).i32(0);
  b.objRef(static_cast<std::uint16_t>(study.second));
  b.i32(0).f64(0.5).f64(2.2).i32(1).i32(1);  // auto trim, width, underside, layer, state
  b.null().null().null();                    // measured points
  b.i32(11).i32(0).i32(10).i32(0);           // end pair, own pair
  b.i32(0).i32(1).f64(1.0).i32(3).i32(3).f64(1.0);
  b.i32(0).i32(0).i32(1);  // start-linked, end-linked, linked
  b.objRef(static_cast<std::uint16_t>(beamRoom.first));
  if (v >= FileVersion::v541) b.str("100");
  b.object("CBeam");
  b.i32(1).i32(2).f64(2.0);
  b.null();
  b.objRef(static_cast<std::uint16_t>(study.second));
  b.i32(0).f64(0.2).f64(2.3).i32(1).i32(1);
  b.null().null().null();
  b.i32(-1).i32(-1).i32(10).i32(1);
  b.i32(-1).i32(-1).f64(0.0).i32(-1).i32(-1).f64(0.0);
  b.i32(0).i32(0).i32(0);
  b.null();
  if (v >= FileVersion::v541) b.str("101");
  b.count(0);  // Study's ends
  b.count(0);  // Hall's beams
  b.count(1).objRef(static_cast<std::uint16_t>(end0));
  b.count(0).count(0);  // the beam room's beams and ends

  b.count(0).count(0).count(0);             // stations, floors, texts
  b.i32(1).point(0, 0, 0).point(10, 0, 0);  // plane line
  b.f32(0.15f).f32(0.15f).i32(0).i32(0).i32(1).str("").i32(0).i32(5).str("").i32(0);
  b.i32(0);                       // reduce ceiling heights
  b.i32(1000).count(0).count(0);  // file transformations
  return b.bytes;
}

// Every seed of every fuzzer.
inline std::vector<FuzzSeed> MakeFuzzSeeds() {
  using namespace fuzz_seeds_detail;
  std::vector<FuzzSeed> seeds;
  for (FileVersion v : kAllVersions) {
    const std::string name = std::string(TagOf(v)) + ".kov";
    seeds.push_back({"document", name, DrawingBytes(v)});
    seeds.push_back({"xref", name, DrawingBytes(v)});
  }
  for (FileVersion v : {FileVersion::v540, FileVersion::v541, FileVersion::v542}) {
    const std::string name = std::string("beams-") + TagOf(v) + ".kov";
    seeds.push_back({"document", name, DrawingWithBeamsBytes(v)});
    seeds.push_back({"xref", name, DrawingWithBeamsBytes(v)});
  }
  // The undo snapshot is a drawing stream of the newest version.
  seeds.push_back({"snapshot", "drawing.kov", DrawingBytes(FileVersion::v542)});
  seeds.push_back({"snapshot", "beams.kov", DrawingWithBeamsBytes(FileVersion::v542)});

  CSymbol symbol;
  symbol.m_strName = "DOOR";
  symbol.m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(1, 0)));
  auto arc = std::make_unique<CArc>();
  arc->m_points.Add(0, 0, 0);
  arc->m_points.Add(0, 1.5, 0.9);
  symbol.m_arcs.Add(std::move(arc));
  auto circle = std::make_unique<CCircle>();
  circle->m_points.Add(0.5, 0.5);
  circle->m_dRadius = 0.2;
  symbol.m_circles.Add(std::move(circle));
  seeds.push_back({"symbol", "door.SML", SymbolFileBytes(symbol)});

  CCategoryArray layers;
  layers.AddCategory("WALLS", 1);
  layers.AddCategory("DOORS", 2);
  seeds.push_back({"layers", "layers.cat", LayerFileBytes(layers)});

  seeds.push_back({"stations", "stations.txt",
                   "100.000,200.500,3.000,1.500,AT12\r\n1,2,3,ROS2\r\n5.5,6.5,7.5,P3\n-1.25,0,0,0.5,Q4"});
  return seeds;
}
