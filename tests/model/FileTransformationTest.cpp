// File transformations: the transformation and its record, the list's look-ups, applying a
// transformation to the chosen rooms and the stations, the measuring picks, and the manager's
// record inside the drawing's stream.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ByteBuilder.h"
#include "FakeViewHost.h"
#include "RecordBytes.h"
#include "model/FileTransformation.h"
#include "model/KOVDoc.h"
#include "platform/core/Archive.h"

namespace {

// A view host whose cursor searches give what the test sets, as the view's would: a region
// found at the cursor becomes the current region.
class MeasureHost : public FakeViewHost {
 public:
  using FakeViewHost::FakeViewHost;

  // A miss gives -1.0 as the distance and leaves the current region as it was. A hit also drops
  // the region's selected item, so a vertex pick after the search starts with none.
  bool FindRegionAtCursorDistance(double& distance) override {
    if (regionAtCursor == nullptr) {
      distance = -1.0;
      return false;
    }
    distance = regionDistance;
    currentRegion = regionAtCursor;
    currentRegion->m_nSelectedItem = -1;
    return true;
  }
  int NearestVertex() override {
    ++vertexPicks;
    return vertexResult;
  }
  int FindNearestStation() override { return stationAtCursor; }
  // Only notes the region, so that a test can check which regions were redrawn and how often.
  void RedrawRegion(CRegion& region) override { redrawn.push_back(&region); }

  CRegion* regionAtCursor = nullptr;
  double regionDistance = 0.0;
  int vertexResult = 2;
  int vertexPicks = 0;
  int stationAtCursor = -1;
  std::vector<CRegion*> redrawn;
};

// The room is a 4 by 4 square with its lower left corner at (x0, 0), so vertex 1 lies at (x0 + 4,
// 0). The caller gets the ownership: the fixture hands its rooms to the drawing, while one test
// keeps a room outside it.
std::unique_ptr<CRoom> MakeRoom(CKOVDoc& doc, const std::string& name, double x0) {
  auto room = std::make_unique<CRoom>(&doc);
  room->m_strName = name;
  CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room.get()));
  // The first entry spells out the pair so that the list's type can be deduced from it. The last
  // point repeats the first, which closes the outline with five vertices.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}, {0.0, 0.0}})
    region->AddVertex(x0 + x, y);
  return room;
}

// The line is built from the same two points, as a transformation measured in one go would have
// it. The manager owns the result; the returned pointer is for looking at it or setting more
// fields. The manager's next id is not advanced here.
FileTransformation* AddTransformation(CFileTransformationManager& manager, int id, const CPrecisionPoint& start,
                                      const CPrecisionPoint& end) {
  auto t = std::make_unique<FileTransformation>();
  t->m_nId = id;
  t->m_first = start;
  t->m_second = end;
  t->m_line = CLine(start, end);
  return manager.m_transformations.Add(std::move(t));
}

// A drawing with two rooms, A at x = 0 and B at x = 100, and a view host attached to it. The room
// set of the manager starts empty, so each test chooses which rooms take part.
class Transformations : public ::testing::Test {
 protected:
  Transformations() : host(&doc) {
    a = doc.m_rooms.Add(MakeRoom(doc, "A", 0));
    b = doc.m_rooms.Add(MakeRoom(doc, "B", 100));
  }

  CRegion& Region(CRoom* room) { return *room->m_regions.GetAt(0); }
  const CPrecisionPoint& Vertex(CRoom* room, int i) { return *Region(room).m_vertices.GetAt(i); }
  void AddStation(double x, double y, const std::string& name) {
    doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(x, y, 0), name, 0.0));
  }
  // The highlight flags in station order, so that one comparison shows both the station that is
  // lit and those that are not.
  std::vector<int> Highlights() {
    std::vector<int> out;
    for (const CStation* s : doc.m_stations) out.push_back(s->m_bHighlight);
    return out;
  }

  // The drawing must stay the first member: the host takes its address and the manager reference
  // binds to a part of it, and members are built in the order they are declared.
  CKOVDoc doc;
  MeasureHost host;
  CFileTransformationManager& manager = doc.m_fileTransformations;
  // Plain pointers to rooms that the drawing's room list owns.
  CRoom* a;
  CRoom* b;
};

// The stored record of a transformation with every field set, as the version holds it.
std::string TransformationBytes(bool newest) {
  // Written field by field instead of through Serialize, so that a change in the stored order
  // shows up. The older layout is the same record without the link, the tie kind and the tie
  // point.
  ByteBuilder bytes;
  bytes.i32(1001).f64(12.5).f64(45.0).str("Stair");
  if (newest) bytes.i32(1000).i32(2);          // link integer, tie kind
  bytes.point(1, 2, 3).point(4, 5, 6);         // first and second point
  if (newest) bytes.point(7, 8, 9);            // tie point
  bytes.point(10, 11, 12);                     // offset point
  // The style comes first in the stream, although the CLine constructor takes it last.
  bytes.i32(3).point(1, 2, 0).point(4, 5, 0);  // the line: style, start, end
  return bytes.bytes;
}

}  // namespace

// --- The transformation ---------------------------------------------------------------------

TEST(FileTransformation, NewOneAndItsBearing) {
  FileTransformation fresh;
  EXPECT_EQ(fresh.m_strName, "Unnamed");
  EXPECT_EQ(fresh.m_nId, -1);
  EXPECT_EQ(fresh.m_nLink, -1);
  EXPECT_EQ(fresh.m_nTieKind, 0);
  EXPECT_TRUE(fresh.m_first.IsUnset());
  EXPECT_TRUE(fresh.m_second.IsUnset());
  EXPECT_TRUE(fresh.m_offset.IsUnset());
  // The tie point starts at zero, not unset like the other three points.
  EXPECT_EQ(fresh.m_tie.x, 0.0);

  const CPrecisionPoint unset = CPrecisionPoint::Unset();
  struct Case {
    CPrecisionPoint first, second;
    double bearing;
  };
  // Bearings run clockwise from the positive y axis: a step of (10, 10) gives 45, (0, -5) gives
  // 180 and (-2, 0) gives 270. With either point unset the answer is -1, even if the other one is
  // a valid (0, 0).
  const Case cases[] = {
      {unset, unset, -1.0},
      {CPrecisionPoint(0, 0), unset, -1.0},
      {unset, CPrecisionPoint(0, 0), -1.0},
      {CPrecisionPoint(0, 0), CPrecisionPoint(10, 10), 45.0},
      {CPrecisionPoint(0, 0), CPrecisionPoint(0, -5), 180.0},
      {CPrecisionPoint(3, 3), CPrecisionPoint(1, 3), 270.0},
  };
  for (const Case& c : cases) {
    FileTransformation t;
    // A value that no case computes, so that an untouched field can be told from one that was
    // written.
    t.m_dBearing = 7.0;
    t.m_first = c.first;
    t.m_second = c.second;
    EXPECT_NEAR(t.ComputeBearing(), c.bearing, 1e-9);
    EXPECT_NEAR(t.m_dBearing, c.bearing < 0 ? 7.0 : c.bearing, 1e-9);  // kept only when computed
  }
}

TEST(FileTransformation, RecordOfEachVersion) {
  // Storing always writes the newest layout, whatever the document's version.
  FileTransformation t;
  t.m_nId = 1001;
  t.m_dAngle = 12.5;
  t.m_dBearing = 45.0;
  t.m_strName = "Stair";
  t.m_nLink = 1000;
  t.m_nTieKind = 2;
  t.m_first = CPrecisionPoint(1, 2, 3);
  t.m_second = CPrecisionPoint(4, 5, 6);
  t.m_tie = CPrecisionPoint(7, 8, 9);
  t.m_offset = CPrecisionPoint(10, 11, 12);
  t.m_line = CLine(CPrecisionPoint(1, 2), CPrecisionPoint(4, 5), 3);
  t.m_workLine = CLine(CPrecisionPoint(9, 9), CPrecisionPoint(8, 8));  // never stored
  t.m_nWork = 77;                                                      // never stored
  CKOVDoc old;
  // An old tag on purpose: the bytes compared below are still those of the newest layout.
  old.m_strVersion = "KOVVersion5.40";
  Archive out;
  out.SetDocument(&old);
  t.Serialize(out);
  EXPECT_EQ(ToHex(out.Buffer()), ToHex(TransformationBytes(true)));

  struct Case {
    const char* tag;
    bool newest;
  };
  // The tag of the archive's document decides the layout that is read. 5.41 is the last version
  // here without the link and tie fields, 5.42 the first with them.
  for (const Case& c : {Case{"KOVVersion5.40", false}, Case{"KOVVersion5.41", false}, Case{"KOVVersion5.42", true}}) {
    SCOPED_TRACE(c.tag);
    CKOVDoc doc;
    doc.m_strVersion = c.tag;
    const std::string bytes = TransformationBytes(c.newest);
    Archive in(bytes);
    in.SetDocument(&doc);
    FileTransformation loaded;
    loaded.Serialize(in);
    // Nothing may be left over: fields taken by the wrong layout would shift everything stored
    // behind them.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(loaded.m_nId, 1001);
    EXPECT_EQ(loaded.m_dAngle, 12.5);
    EXPECT_EQ(loaded.m_dBearing, 45.0);
    EXPECT_EQ(loaded.m_strName, "Stair");
    // An older record has no value for these fields, so they keep what a new transformation starts
    // with: -1, 0 and a tie point at zero.
    EXPECT_EQ(loaded.m_nLink, c.newest ? 1000 : -1);
    EXPECT_EQ(loaded.m_nTieKind, c.newest ? 2 : 0);
    EXPECT_EQ(loaded.m_tie.x, c.newest ? 7.0 : 0.0);
    EXPECT_EQ(loaded.m_tie.z, c.newest ? 9.0 : 0.0);
    EXPECT_EQ(loaded.m_first.z, 3.0);
    EXPECT_EQ(loaded.m_second.x, 4.0);
    EXPECT_EQ(loaded.m_offset.y, 11.0);
    EXPECT_EQ(loaded.m_line.m_nStyle, 3);
    EXPECT_EQ(loaded.m_line.m_end.y, 5.0);
  }
}

TEST(FileTransformationArray, LastIdFindAndAssign) {
  struct Case {
    std::vector<int> ids;
    int lastId;  // -2: refused
  };
  // An unset id at the end is passed over, so {1000, -1} gives 1000. A single unset id and an
  // empty list have no earlier entry to use and are refused, but two unset ids give -1 as the
  // answer.
  const Case cases[] = {
      {{1000, 1001}, 1001}, {{1000, -1}, 1000}, {{1003}, 1003}, {{}, -2}, {{-1}, -2}, {{-1, -1}, -1},
  };
  for (const Case& c : cases) {
    CFileTransformationArray list;
    for (int id : c.ids) {
      auto t = std::make_unique<FileTransformation>();
      t->m_nId = id;
      list.Add(std::move(t));
    }
    if (c.lastId == -2) {
      EXPECT_THROW(list.GetLastId(), InvalidArgumentException);
      continue;
    }
    EXPECT_EQ(list.GetLastId(), c.lastId);
    FileTransformation fresh;
    fresh.AssignId(list);
    // The new id follows the last one: {1000, 1001} leads to 1002, and {1000, -1} to 1001.
    EXPECT_EQ(fresh.m_nId, c.lastId + 1);
  }

  CFileTransformationArray list;
  // The id 1001 is there twice, so the search below has to settle on the first of them, at index
  // 1.
  for (int id : {1000, 1001, 1001}) {
    auto t = std::make_unique<FileTransformation>();
    t->m_nId = id;
    list.Add(std::move(t));
  }
  FileTransformation* found = nullptr;
  EXPECT_EQ(list.FindById(1001, found), 1);
  EXPECT_EQ(found, list[1]);
  // A failed search must also clear the pointer, which still holds the hit of the search before.
  EXPECT_EQ(list.FindById(5, found), -1);
  EXPECT_EQ(found, nullptr);

  FileTransformation named;
  named.m_nId = 5;
  named.AssignId(list);
  EXPECT_EQ(named.m_nId, 5);  // an id once given stays
}

// --- Applying -------------------------------------------------------------------------------

TEST_F(Transformations, ApplyMovesAndTurnsTheRoomSetAndAllStations) {
  AddTransformation(manager, 1000, CPrecisionPoint(0, 0), CPrecisionPoint(10, 0));  // bearing 90
  AddTransformation(manager, 1001, CPrecisionPoint(5, 5), CPrecisionPoint(5, 15));  // bearing 0
  manager.m_rooms.Add(a);
  AddStation(10, 0, "S");

  // The first id names where things are, the second where they should go. The bearing goes from 90
  // to 0, a quarter turn to the left: vertex (4, 0) turns to (0, 4) and lands on (5, 9), and the
  // station at (10, 0) lands on (5, 15).
  ApplyFileTransformation(doc, 1000, 1001);

  // The first line now lies on the second: (0, 0) on (5, 5), east turned to north.
  EXPECT_NEAR(Vertex(a, 0).x, 5.0, 1e-9);
  EXPECT_NEAR(Vertex(a, 0).y, 5.0, 1e-9);
  EXPECT_NEAR(Vertex(a, 1).x, 5.0, 1e-9);
  EXPECT_NEAR(Vertex(a, 1).y, 9.0, 1e-9);
  EXPECT_NEAR(doc.m_stations[0]->m_position.x, 5.0, 1e-9);
  EXPECT_NEAR(doc.m_stations[0]->m_position.y, 15.0, 1e-9);
  EXPECT_EQ(Vertex(b, 0).x, 100.0);  // not in the set
  EXPECT_EQ(Vertex(b, 0).y, 0.0);
}

TEST_F(Transformations, ApplyThatChangesNothing) {
  AddTransformation(manager, 1000, CPrecisionPoint(0, 0), CPrecisionPoint(10, 0));
  AddTransformation(manager, 1001, CPrecisionPoint(5, 5), CPrecisionPoint(5, 15));
  AddStation(10, 0, "S");
  struct Case {
    const char* name;
    bool withRooms;
    int first, second;
  };
  // An empty room set stops the stations too, though they do not belong to the set. The cases
  // share one drawing, which works because none of them may move anything.
  const Case cases[] = {
      {"same transformation", true, 1001, 1001},
      {"unknown first id", true, 7, 1001},
      {"unknown second id", true, 1000, 7},
      {"empty room set", false, 1000, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties only the set. Room A stays in the drawing, and its vertices are read below.
    manager.m_rooms.RemoveAll();
    if (c.withRooms) manager.m_rooms.Add(a);
    ApplyFileTransformation(doc, c.first, c.second);
    EXPECT_NEAR(Vertex(a, 1).x, 4.0, 1e-12);
    EXPECT_NEAR(Vertex(a, 1).y, 0.0, 1e-12);
    EXPECT_NEAR(doc.m_stations[0]->m_position.x, 10.0, 1e-12);
    EXPECT_NEAR(doc.m_stations[0]->m_position.y, 0.0, 1e-12);
  }
}

TEST_F(Transformations, ANearlyFullTurnIsNoTurn) {
  // Bearings 359.999995 and 0: the difference is a whole turn within the tolerance.
  const double b = 359.999995 * std::acos(-1.0) / 180.0;
  // Sine gives x and cosine gives y, because a bearing is measured from the y axis. Both lines
  // start at (0, 0), so there is no shift, and any movement could only come from the turn.
  FileTransformation* t1 =
      AddTransformation(manager, 1000, CPrecisionPoint(0, 0), CPrecisionPoint(1000 * std::sin(b), 1000 * std::cos(b)));
  AddTransformation(manager, 1001, CPrecisionPoint(0, 0), CPrecisionPoint(0, 10));
  // If the bearing had come out as 0, the test would pass without ever meeting the nearly full
  // turn.
  ASSERT_NEAR(t1->m_line.GetBearing(), 359.999995, 1e-6);
  manager.m_rooms.Add(a);
  AddStation(1e6, 0, "FAR");  // a turn of 5e-6 degrees would move it by almost 0.09

  ApplyFileTransformation(doc, 1000, 1001);
  EXPECT_NEAR(doc.m_stations[0]->m_position.x, 1e6, 1e-6);
  EXPECT_NEAR(doc.m_stations[0]->m_position.y, 0.0, 1e-6);
}

// --- Nearest station and the measuring picks -------------------------------------------------

TEST_F(Transformations, NearestStationAndKind) {
  struct Case {
    std::vector<CPrecisionPoint> stations;
    bool regionFound;
    double regionDistance;
    int index;
    int kind;
  };
  const std::vector<CPrecisionPoint> two = {CPrecisionPoint(0, 0), CPrecisionPoint(10, 0)};
  // Seen from (9, 0), the station at (10, 0) is 1 away and the one at (0, 0) is 9 away. Kind 1
  // stands for the room and 2 for the station: a room at 0.5 or 1.0 wins, one at 1.5 loses. The
  // station index is set even when the room wins. Without stations a room wins at any distance,
  // and with neither the kind is 2 and the index -1.
  const Case cases[] = {
      {two, true, 0.5, 1, 1},
      {two, true, 1.0, 1, 1},  // a tie goes to the room
      {two, true, 1.5, 1, 2},
      {two, false, 0.0, 1, 2},
      {{CPrecisionPoint(8, 0), CPrecisionPoint(10, 0)}, false, 0.0, 0, 2},  // equal distances: the first
      {{}, true, 500.0, -1, 1},
      {{}, false, 0.0, -1, 2},
  };
  for (const Case& c : cases) {
    doc.ClearStations();
    for (const CPrecisionPoint& p : c.stations) AddStation(p.x, p.y, "S");
    host.regionAtCursor = c.regionFound ? &Region(a) : nullptr;
    host.regionDistance = c.regionDistance;
    manager.FindNearestStation(CPrecisionPoint(9, 0), doc);
    EXPECT_EQ(manager.m_nNearestStation, c.index);
    EXPECT_EQ(manager.m_nNearestKind, c.kind);
  }
}

TEST_F(Transformations, FirstPickTakesTheNearerOfVertexAndStation) {
  AddStation(0, 0, "S0");
  AddStation(10, 0, "S1");
  doc.m_stations[0]->m_bHighlight = 1;
  // Each of the four selection fields gets a value other than its cleared one, so that the
  // clearing can be seen.
  CRegion& compared = Region(b);
  compared.m_nSelectedItem = 3;
  compared.m_nSecondIndex = 2;
  compared.m_nCurrent = 1;
  compared.m_nState = 3;
  host.secondRegion = &compared;

  // A room nearer than any station: the vertex pick in that room.
  host.regionAtCursor = &Region(a);
  host.regionDistance = 0.5;
  // The room at 0.5 beats station S1 at 1.0. The 2 is the host's vertex index, which cannot be
  // mistaken for the station's index 1.
  EXPECT_EQ(manager.StartMeasure(CPrecisionPoint(9, 0), doc), 2);
  EXPECT_EQ(host.vertexPicks, 1);
  EXPECT_EQ(Region(a).m_nCurrent, 1);
  EXPECT_EQ(Region(a).m_nState, 3);
  // S0 was lit before the pick; the old highlight goes even when a vertex is picked.
  EXPECT_EQ(Highlights(), (std::vector<int>{0, 0}));
  // The compared region, no longer the current one, lost its selection and was redrawn.
  EXPECT_EQ(compared.m_nSelectedItem, -1);
  EXPECT_EQ(compared.m_nSecondIndex, -1);
  EXPECT_EQ(compared.m_nCurrent, 0);
  EXPECT_EQ(compared.m_nState, 0);
  EXPECT_EQ(host.redrawn, (std::vector<CRegion*>{&compared}));

  // A station nearer: it is highlighted and returned.
  host.regionDistance = 5.0;
  host.secondRegion = &Region(a);  // the compared region is the current one: left alone
  EXPECT_EQ(manager.StartMeasure(CPrecisionPoint(9, 0), doc), 1);
  EXPECT_EQ(Highlights(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Region(a).m_nState, 3);
  // Still the one redraw from the first pick, and the vertex count below has not grown either.
  EXPECT_EQ(host.redrawn.size(), 1u);
  EXPECT_EQ(host.vertexPicks, 1);

  // No station and no room: nothing to pick.
  doc.ClearStations();
  host.regionAtCursor = nullptr;
  EXPECT_LT(manager.StartMeasure(CPrecisionPoint(9, 0), doc), 0);
}

TEST_F(Transformations, VertexAndStationPicks) {
  AddStation(0, 0, "S0");
  AddStation(10, 0, "S1");

  // Step 1 picks vertices only. Without a room at the cursor the result is 0, not a negative
  // number, and the host is not asked for a vertex.
  manager.m_nMeasureStep = 1;
  EXPECT_EQ(manager.StartMeasure(CPrecisionPoint(), doc), 0);  // no room at the cursor
  EXPECT_EQ(host.vertexPicks, 0);
  host.regionAtCursor = &Region(b);
  host.vertexResult = 4;
  EXPECT_EQ(manager.StartMeasure(CPrecisionPoint(), doc), 4);
  EXPECT_EQ(Region(b).m_nCurrent, 1);
  EXPECT_EQ(Region(b).m_nState, 3);

  // Step 2 picks stations only and takes the index from the host, so the point passed in plays no
  // part in these expectations.
  manager.m_nMeasureStep = 2;
  doc.m_stations[0]->m_bHighlight = 1;
  host.stationAtCursor = -1;
  EXPECT_EQ(manager.StartMeasure(CPrecisionPoint(), doc), -1);
  EXPECT_EQ(Highlights(), (std::vector<int>{1, 0}));  // nothing changed
  host.stationAtCursor = 1;
  EXPECT_EQ(manager.StartMeasure(CPrecisionPoint(), doc), 1);
  EXPECT_EQ(manager.m_nNearestStation, 1);
  EXPECT_EQ(Highlights(), (std::vector<int>{0, 1}));
  host.stationAtCursor = 5;  // outside the list
  // The index is refused before anything is stored: the nearest station and the highlights stay as
  // the last good pick left them.
  EXPECT_THROW(manager.StartMeasure(CPrecisionPoint(), doc), InvalidArgumentException);
  EXPECT_EQ(manager.m_nNearestStation, 1);
  EXPECT_EQ(Highlights(), (std::vector<int>{0, 1}));

  // There is no pick for step 3, and a negative result says so.
  manager.m_nMeasureStep = 3;
  EXPECT_LT(manager.StartMeasure(CPrecisionPoint(), doc), 0);
}

TEST(FileTransformationManager, MeasuringWithoutAView) {
  CKOVDoc doc;
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(3, 4, 0), "S", 0.0));
  CFileTransformationManager& manager = doc.m_fileTransformations;
  // No host is attached to this drawing. The first pick still works, because the distance to a
  // station needs only the drawing; the 0 is the station's index.
  EXPECT_EQ(manager.StartMeasure(CPrecisionPoint(0, 0), doc), 0);  // the station is all there is
  EXPECT_EQ(manager.m_nNearestKind, 2);
  EXPECT_EQ(doc.m_stations[0]->m_bHighlight, 1);
  manager.m_nMeasureStep = 1;
  // Without a view, steps 1 and 2 answer as they do when a view finds nothing: 0 for a vertex and
  // -1 for a station.
  EXPECT_EQ(manager.StartMeasure(CPrecisionPoint(0, 0), doc), 0);
  manager.m_nMeasureStep = 2;
  EXPECT_EQ(manager.StartMeasure(CPrecisionPoint(0, 0), doc), -1);
}

// --- Reset and deleted rooms -------------------------------------------------------------------

TEST_F(Transformations, ResetLeavesTheRoomsInTheDrawing) {
  AddTransformation(manager, 1000, CPrecisionPoint(0, 0), CPrecisionPoint(1, 0));
  manager.m_rooms.Add(a);
  manager.m_rooms.Add(b);
  // These values all differ from what Reset leaves behind, so a field it skipped would show.
  manager.m_nNextId = 1005;
  manager.m_nWork = 3;
  manager.m_nNearestStation = 4;
  manager.m_nMeasureStep = 2;

  manager.Reset();
  EXPECT_EQ(manager.m_nNextId, 1000);
  EXPECT_EQ(manager.m_nWork, 0);
  EXPECT_TRUE(manager.m_transformations.IsEmpty());
  EXPECT_TRUE(manager.m_rooms.IsEmpty());
  EXPECT_EQ(manager.m_nNearestStation, -1);
  EXPECT_EQ(manager.m_nMeasureStep, 0);
  // The set only refers to rooms, so emptying it must not delete them.
  ASSERT_EQ(doc.m_rooms.GetSize(), 2);
  EXPECT_EQ(Vertex(a, 1).x, 4.0);  // the rooms are whole
}

TEST_F(Transformations, ADeletedRoomLeavesTheSet) {
  manager.m_rooms.Add(a);
  manager.m_rooms.Add(b);
  // Room A is in the set twice, and removing it must take out both entries.
  manager.m_rooms.Add(a);
  manager.RemoveRoom(a);
  EXPECT_EQ(manager.m_rooms.GetSize(), 1);
  EXPECT_EQ(manager.m_rooms[0], b);
  manager.RemoveRoom(nullptr);  // nothing to forget
  EXPECT_EQ(manager.m_rooms.GetSize(), 1);

  // Deleting the room through the view forgets it too.
  host.DeleteRoom(*b, false);
  EXPECT_TRUE(manager.m_rooms.IsEmpty());
}

// --- The manager in the drawing's stream --------------------------------------------------------

TEST_F(Transformations, ManagerRecordRefersToTheDocumentsRooms) {
  CRoom* c = doc.m_rooms.Add(MakeRoom(doc, "C", 200));
  std::unique_ptr<CRoom> loose = MakeRoom(doc, "LOOSE", 300);  // not in the drawing
  // The order C, A differs from the drawing's A, B, C, so the result shows that the set keeps its
  // own order and finds each room by reference.
  manager.m_rooms.Add(c);
  manager.m_rooms.Add(loose.get());
  manager.m_rooms.Add(a);
  manager.m_nNextId = 1002;
  AddTransformation(manager, 1000, CPrecisionPoint(0, 0), CPrecisionPoint(1, 0))->m_strName = "World";
  AddTransformation(manager, 1001, CPrecisionPoint(2, 3), CPrecisionPoint(4, 5))->m_strName = "Wing";

  Archive out;
  // The rooms go first, as the manager's record only refers to rooms the stream already holds.
  doc.m_rooms.Serialize(out, &doc);
  const std::size_t managerStart = out.Buffer().size();
  manager.Serialize(out);
  const std::string bytes = out.TakeBuffer();

  // Next id, then a list of two: the loose room is not written.
  const std::string head = ByteBuilder().i32(1002).count(2).bytes;
  EXPECT_EQ(ToHex(bytes.substr(managerStart, head.size())), ToHex(head));

  CKOVDoc loaded;
  // Storing writes the newest layout, so the reading document needs a tag that selects it.
  loaded.m_strVersion = "KOVVersion5.42";
  Archive in(bytes);
  in.SetDocument(&loaded);
  loaded.m_rooms.Serialize(in, &loaded);
  CFileTransformationManager& got = loaded.m_fileTransformations;
  got.Serialize(in);
  EXPECT_TRUE(got.m_rooms.IsEmpty());  // the references are set when the load closes
  in.Close();
  EXPECT_EQ(in.Remaining(), 0u);

  ASSERT_EQ(loaded.m_rooms.GetSize(), 3);
  ASSERT_EQ(got.m_rooms.GetSize(), 2);
  // Compares pointers: the set must hold the very rooms of the loaded drawing, not copies. C is
  // its third room and A its first.
  EXPECT_EQ(got.m_rooms[0], loaded.m_rooms[2]);
  EXPECT_EQ(got.m_rooms[1], loaded.m_rooms[0]);
  EXPECT_EQ(got.m_rooms[0]->m_strName, "C");
  EXPECT_EQ(got.m_nNextId, 1002);
  ASSERT_EQ(got.m_transformations.GetSize(), 2);
  EXPECT_EQ(got.m_transformations[1]->m_strName, "Wing");
  EXPECT_EQ(got.m_transformations[1]->m_nId, 1001);
  EXPECT_EQ(got.m_transformations[1]->m_line.m_end.y, 5.0);
}

TEST(FileTransformationManager, DamagedRecords) {
  struct Case {
    const char* name;
    std::string bytes;
    bool refused;
  };
  // A record is the next id, the count of rooms with their references, then the count of
  // transformations. The last case claims 5000 rooms and ends there.
  const Case cases[] = {
      {"a null room is dropped", ByteBuilder().i32(1000).count(1).null().count(0).bytes, false},
      {"a room the stream never defined", ByteBuilder().i32(1000).count(1).objRef(9).count(0).bytes, true},
      {"more rooms than the stream holds", ByteBuilder().i32(1000).count(5000).bytes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKOVDoc doc;
    doc.m_strVersion = "KOVVersion5.42";
    CFileTransformationManager& manager = doc.m_fileTransformations;
    Archive in(c.bytes);
    in.SetDocument(&doc);
    if (c.refused) {
      // The refusal comes from reading the record itself, without waiting for the archive to be
      // closed.
      EXPECT_THROW(manager.Serialize(in), ArchiveException);
      continue;
    }
    manager.Serialize(in);
    // The room references are settled on closing, so the set is checked only after it.
    in.Close();
    EXPECT_TRUE(manager.m_rooms.IsEmpty());
    EXPECT_EQ(in.Remaining(), 0u);
  }
}
