#include "DrawingFixtures.h"

namespace {

void DefaultGridRecord(ByteBuilder& b) {
  b.i32(0).f64(2.0).f64(2.0).f64(0.0).f64(0.0).f64(0.0).f64(0.0);  // show, length, width, gap, rotation, counts
  b.str("").str("").str("").str("");                               // four names
  b.i32(0).i32(0).i32(-1).i32(0);                                  // converted, highlight, state, select
  b.count(0);                                                      // tile-room ids
}

}  // namespace

const char* TagOf(FileVersion v) {
  switch (v) {
    case FileVersion::v500:
      return "KOVVersion5.00";
    case FileVersion::v510:
      return "KOVVersion5.10";
    case FileVersion::v520:
      return "KOVVersion5.20";
    case FileVersion::v531:
      return "KOVVersion5.31";
    case FileVersion::v540:
      return "KOVVersion5.40";
    case FileVersion::v541:
      return "KOVVersion5.41";
    case FileVersion::v542:
      break;
  }
  return "KOVVersion5.42";
}

RegionFixture RegionFixtureFor(FileVersion v) {
  const bool c = v == FileVersion::v520 || v >= FileVersion::v540;
  const bool d = v >= FileVersion::v540;
  const bool walls = v != FileVersion::v500 && v != FileVersion::v531;
  return RegionFixture{TagOf(v), c, d, v >= FileVersion::v541, v == FileVersion::v542, walls, v == FileVersion::v520,
                       3};
}

void AppendRegionRecord(ByteBuilder& b, const RegionFixture& f) {
  b.object("CRegion");
  b.str("Hall").i32(1).i32(1).i32(0);  // name, beam room, closed, orientation
  if (f.times) b.i32(11).i32(22).i32(33).i32(7);
  if (f.fromD) {
    b.i32(1).i32(1).i32(1).i32(5);  // grid region, beam link, tile, source region id
    b.object("CPrecisionPoint");
    b.point(0, 3, 0);
    b.object("CPrecisionPoint");
    b.point(4, 0, 0);
  }
  if (f.note) b.str("N");
  b.count(1);
  b.object("CPrecisionPoint");
  b.point(1, 1, 2.5);       // ceiling marker
  if (f.fromD) b.count(0);  // false-ceiling markers
  b.count(0);               // floor-level markers
  b.count(3);
  for (double x : {0.0, 4.0, 4.0}) {
    b.object("CPrecisionPoint");
    b.point(x, 0, 0);
  }
  b.count(0).count(0).count(0).count(0).count(0).count(0);  // stairs, symbols, texts, planes, extra lines, points
  b.count(0);                                               // freezes
  b.count(1);
  b.object("CBrace");
  b.f64(5.0).i32(0).i32(2);
  if (f.fromD) {
    b.count(0);  // grid outline lines
    DefaultGridRecord(b);
    b.count(0).count(0).count(0);  // source outline, room labels, floor-covering labels
  }
  if (f.cameras) b.count(0);
  if (f.walls) {
    b.count(static_cast<std::uint16_t>(f.storedWalls));
    for (int i = 0; i < f.storedWalls; ++i) {
      b.object("CWall");
      b.f64(2.0 + i).f64(90.0).i32(1);
    }
  }
  if (f.beams) b.count(0).count(0);
  b.point(9, 8, 7);  // reference point
}

std::string DrawingBytes(FileVersion v) {
  const bool counters = v == FileVersion::v520 || v >= FileVersion::v540;
  ByteBuilder b;
  b.str(TagOf(v));
  b.f64(12.5).f64(2.0).i32(1).i32(1);           // scale, major grid, show grid, display mode
  b.f64(3.0).f64(0.0).f64(1.5).i32(0);          // tilt, reserved double, turn, reserved int
  b.str("S1").str("S2").i32(0).i32(1);          // set-up, reference, hide symbols, show paths
  b.i32(3).i32(300000).f64(1.6).i32(0).i32(1);  // backup counter, autosave, target height, required, attributes
  if (counters) b.u32(5000).i32(40);
  b.point(100, 50, 0);  // pan point

  b.count(1);  // data tables
  b.object("CDataTable");
  b.count(1);
  b.object("CField");
  b.count(1);
  b.object("CFieldChoice");
  b.str("Oak").str("Oak boards");
  b.str("Floor").i32(0).i32(1).i32(1).str("").i32(0);  // name, required, choice only, applied, setting, type
  b.str("Finishes");

  b.count(2);  // layers
  b.object("CCategory");
  b.i32(0).str("WALLS").i32(1);
  b.object("CCategory");
  b.i32(1).str("DOORS").i32(2);

  b.count(0);  // symbols

  b.count(1);  // rooms
  const int room = b.object("CRoom");
  b.count(0).str("Lounge").f64(2.4).f64(0.0).str("notes").str("AUTO").i32(1).i32(-1);
  b.f64(2.6).f64(0.1).str("").i32(0).i32(0);
  if (v >= FileVersion::v540) b.f64(2.2).str("Carpet");
  b.point(2, 2, 0);
  if (v >= FileVersion::v541) b.point(3, 3, 0);
  b.count(1);
  AppendRegionRecord(b, RegionFixtureFor(v));
  b.count(0).count(0).i32(0);                       // path, string list, integer 2
  if (v >= FileVersion::v540) b.count(0).count(0);  // region 0's beams and beam ends

  b.count(1);  // stations
  b.object("CStation");
  b.str("S1").f64(1.5).point(1, 2, 3);
  b.count(1);  // floors
  b.object("CFloor");
  b.str("AUTO").i32(1);
  b.count(1);  // texts
  b.object("CTextMessage");
  b.str("Note").f64(0.25).i32(1).point(5, 5, 0);
  if (v >= FileVersion::v540) b.point(6, 6, 0);
  b.i32(1).point(0, 0, 0).point(10, 0, 0);  // plane line

  b.f32(0.2f).f32(0.3f).i32(1).i32(0).i32(1).str("BLK").i32(0).i32(4).str("R").i32(0);
  if (v >= FileVersion::v540) {
    b.i32(1);     // reduce ceiling heights to floor levels
    b.i32(1002);  // next id
    b.count(1).objRef(static_cast<std::uint16_t>(room));
    b.count(1);
    b.object("FileTransformation");
    b.i32(1000).f64(0.0).f64(45.0).str("T1");
    if (v == FileVersion::v542) b.i32(-1).i32(0);
    b.point(0, 0, 0).point(10, 10, 0);
    if (v == FileVersion::v542) b.point(0, 0, 0);
    b.point(0, 0, 0);
    b.i32(1).point(0, 0, 0).point(10, 10, 0);
  }
  return b.bytes;
}
