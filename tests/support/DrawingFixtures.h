#pragma once
// Drawing files written by hand from the stored layouts, one per accepted version, so that
// loading old files is checked against the layouts themselves (old files cannot come from
// anywhere else).

#include <string>

#include "ByteBuilder.h"
#include "model/KOVDoc.h"

// Which optional fields a region record of a version carries.
struct RegionFixture {
  const char* tag;
  bool times, fromD, note, cameras, walls, beams;
  int storedWalls;
};

// The region fixture of a file version, with three stored walls where walls are stored.
RegionFixture RegionFixtureFor(FileVersion v);

// Appends a region object (class record or reference, then its record): "Hall" of three
// vertices (0,0), (4,0), (4,0) with a ceiling marker (1,1,2.5), a brace 0-2 of 5.0 and the
// reference point (9,8,7); times 11/22/33 and id 7, source region 5, note "N" where stored.
void AppendRegionRecord(ByteBuilder& b, const RegionFixture& f);

// A whole drawing file of the version: tag, header (scale 12.5, grid 2.0, set-up station "S1",
// reference station "S2", backup counter 3, autosave 300000, working time 5000 and region
// counter 40 where stored), pan point (100, 50, 0), one data table "Finishes" with field
// "Floor" and choice "Oak", layers "WALLS" (0) and "DOORS" (1), no symbols, one room "Lounge"
// on floor "AUTO" with the region above, one station "S1" at (1,2,3) height 1.5, floor "AUTO",
// one text "Note" at (5,5), plane line (0,0)-(10,0), trailer (text sizes 0.2/0.3, room block
// "BLK", digits 4, prefix "R") and, from 5.40, reduce flag 1 and a transformation manager with
// next id 1002, the room in its set and one transformation "T1".
std::string DrawingBytes(FileVersion v);

const char* TagOf(FileVersion v);
