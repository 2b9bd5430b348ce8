// Rooms, the room list record, room sets, and the registry of persistent classes.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ByteBuilder.h"
#include "FakeViewHost.h"
#include "RecordingDrawingContext.h"
#include "model/KOVDoc.h"
#include "model/Room.h"
#include "model/RoomSet.h"
#include "platform/core/Archive.h"

namespace {

// Gives each test a drawing and a view host that knows it. Objects made without an owner, such as
// a plain CRoom, find the drawing through this host.
class Rooms : public ::testing::Test {
 protected:
  Rooms() : host(&doc) {}

  // Adds a room with one closed square whose lower left corner is at (x0, 0). Vertex 1 is
  // therefore at (x0 + size, 0), which later checks count on. The drawing owns the room.
  CRoom* AddRoom(const std::string& name, double x0, double size = 4.0) {
    CRoom* room = doc.m_rooms.Add(std::make_unique<CRoom>());
    room->m_strName = name;
    CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room));
    for (auto [x, y] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}, {0.0, 0.0}})
      region->AddVertex(x0 + x, y);
    return room;
  }

  // Writes the room list alone, without a version tag, so whoever reads the bytes has to set
  // kCurrentVersionTag first.
  std::string Store() {
    Archive ar;
    doc.m_rooms.Serialize(ar, &doc);
    return ar.TakeBuffer();
  }

  void LoadInto(CKOVDoc& target, const std::string& bytes) {
    Archive ar(bytes);
    ar.SetDocument(&target);
    target.m_rooms.Serialize(ar, &target);
    ar.Close();
    EXPECT_EQ(ar.Remaining(), 0u);
  }

  CKOVDoc doc;
  FakeViewHost host;
};

// The room record of a room without attribute tables, regions, path or strings, in the layout
// of the file version, with its class record at index 1.
std::string RoomBytes(FileVersion v) {
  ByteBuilder b;
  b.newClass("CRoom");
  b.count(0);  // attribute tables
  b.str("Lounge").f64(2.6).f64(0.1).str("notes").str("AUTO").i32(4).i32(-1);
  b.f64(2.7).f64(0.2).str("t2").i32(1).i32(5);           // heights again, text 2, integers 1 and 5
  if (v >= FileVersion::v540) b.f64(2.3).str("Carpet");  // false ceiling, floor covering
  b.point(1, 2, 0);                                      // label point
  if (v >= FileVersion::v541) b.point(3, 4, 0);          // room-name label position
  b.count(0).count(0).count(0);                          // regions, path, string list
  b.i32(2);                                              // integer 2
  return b.bytes;
}

}  // namespace

TEST_F(Rooms, ANewRoomHasItsUnsetValues) {
  CRoom room;
  EXPECT_EQ(room.m_dCeilingHeight, -277.834);
  EXPECT_EQ(room.m_dFloorLevel, -277.834);
  EXPECT_EQ(room.m_dFalseCeilingHeight, -277.834);
  EXPECT_TRUE(room.m_nameLabelPosition.IsUnset());
  EXPECT_EQ(room.m_nSaved, -1);
  EXPECT_EQ(room.m_nLinkIndex, -1);
  EXPECT_EQ(room.m_nInt4, 1);
  EXPECT_EQ(room.m_pRooms, &doc.m_rooms);
}

// The three versions lie on both sides of the additions: 5.31 has neither, 5.40 adds the false
// ceiling and the floor covering, and 5.42 also has the label position. A missing field must keep
// its unset value, or an empty text, rather than become 0.
TEST_F(Rooms, TheRoomRecordOfEachVersion) {
  struct Case {
    const char* tag;
    FileVersion v;
  };
  const Case cases[] = {{"KOVVersion5.31", FileVersion::v531},
                        {"KOVVersion5.40", FileVersion::v540},
                        {"KOVVersion5.42", FileVersion::v542}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    CKOVDoc target;
    target.m_strVersion = c.tag;
    Archive ar(RoomBytes(c.v));
    ar.SetDocument(&target);
    auto room = ar.ReadOwned<CRoom>(nullptr);
    ar.Close();
    EXPECT_EQ(ar.Remaining(), 0u);
    EXPECT_EQ(room->m_strName, "Lounge");
    EXPECT_EQ(room->m_dCeilingHeight, 2.7);  // the second copy replaces the first
    EXPECT_EQ(room->m_dFloorLevel, 0.2);
    EXPECT_EQ(room->m_nInt4, 4);
    EXPECT_EQ(room->m_bExcludeFromStatistics, 2);
    EXPECT_EQ(room->m_dFalseCeilingHeight, c.v >= FileVersion::v540 ? 2.3 : kUnsetHeight);
    EXPECT_EQ(room->m_strFloorCovering, c.v >= FileVersion::v540 ? "Carpet" : "");
    EXPECT_EQ(room->m_nameLabelPosition.x, c.v >= FileVersion::v541 ? 3.0 : kUnsetCoordinate);
    EXPECT_EQ(room->m_nSaved, 1);
  }

  // The newest layout is what a room stores.
  CRoom room;
  room.m_strName = "Lounge";
  room.m_dCeilingHeight = 2.7;
  room.m_dFloorLevel = 0.2;
  room.m_strNotes = "notes";
  room.m_strFloor = "AUTO";
  room.m_nInt4 = 4;
  room.m_strText2 = "t2";
  room.m_nInt1 = 1;
  room.m_nInt5 = 5;
  room.m_dFalseCeilingHeight = 2.3;
  room.m_strFloorCovering = "Carpet";
  room.m_labelPoint = CPrecisionPoint(1, 2, 0);
  room.m_nameLabelPosition = CPrecisionPoint(3, 4, 0);
  room.m_bExcludeFromStatistics = 2;
  Archive out;
  out.WriteObject(&room);
  // The sample bytes start with heights of 2.6 and 0.1, which no member keeps after a load. A room
  // writes its present heights in both places, so the 16 bytes of the two doubles right after the
  // six letters of the name are exchanged.
  std::string expected = RoomBytes(FileVersion::v542);
  // The first copies of the heights are the values the room holds.
  expected.replace(expected.find("Lounge") + 6, 16, ByteBuilder().f64(2.7).f64(0.2).bytes);
  EXPECT_EQ(out.Buffer(), expected);
  EXPECT_EQ(room.m_nSaved, 1);
}

// The beam and its end lie in different rooms, so their links can be tied only when the regions of
// both rooms exist. After the load they must point at the loaded objects, each to the other.
TEST_F(Rooms, TheRoomListCarriesBeamsAfterTheRoomsFrom540) {
  CRoom* a = AddRoom("A", 0);
  AddRoom("B", 10);
  a->m_strings = {"one", "two"};
  a->m_path.Add(1, 1);
  auto table = std::make_unique<CRoomTable>();
  table->m_strName = "Finishes";
  auto field = std::make_unique<CRoomDataField>();
  field->m_strName = "Floor";
  field->m_strValue = "Oak";
  table->m_fields.Add(std::move(field));
  a->m_tables.Add(std::move(table));
  CRegion* ra = a->FirstRegion();
  auto beam = std::make_unique<CBeam>(ra);
  beam->m_nStartVertex = 0;
  beam->m_nStartWall = 1;
  beam->m_dStartDistance = 1.5;
  beam->m_dWidth = 0.3;
  CBeam* placed = ra->m_beams.AddBeam(std::move(beam));
  auto end = std::make_unique<CBeamEnd>();
  end->m_pRegion = doc.m_rooms.GetAt(1)->FirstRegion();
  end->m_nEndVertex = 2;
  end->m_nEndWall = 3;
  CBeamEnd* placedEnd = end->m_pRegion->m_beamEnds.AddBeamEnd(std::move(end));
  placed->SetBeamEnd(placedEnd);
  placedEnd->SetBeam(placed);

  const std::string bytes = Store();
  CKOVDoc target;
  target.m_strVersion = kCurrentVersionTag;
  LoadInto(target, bytes);
  ASSERT_EQ(target.m_rooms.GetSize(), 2);
  CRoom* la = target.m_rooms.GetAt(0);
  CRoom* lb = target.m_rooms.GetAt(1);
  EXPECT_EQ(la->m_strings, (std::list<std::string>{"one", "two"}));
  EXPECT_EQ(la->m_tables.GetAt(0)->m_fields.GetAt(0)->m_strValue, "Oak");
  // The view host still belongs to the fixture's drawing, so this link has to be set by the load;
  // taken from the host, it would lead to the wrong room list.
  EXPECT_EQ(la->m_pRooms, &target.m_rooms);
  EXPECT_EQ(la->FirstRegion()->m_pOwner, la);
  ASSERT_EQ(la->FirstRegion()->m_beams.GetSize(), 1);
  ASSERT_EQ(lb->FirstRegion()->m_beamEnds.GetSize(), 1);
  CBeam* lbeam = la->FirstRegion()->m_beams.GetAt(0);
  CBeamEnd* lend = lb->FirstRegion()->m_beamEnds.GetAt(0);
  EXPECT_EQ(lbeam->m_pEnd, lend);
  EXPECT_EQ(lend->m_pBeam, lbeam);
  EXPECT_EQ(lbeam->m_pOwner, la->FirstRegion());
  EXPECT_EQ(lend->m_pRegion, lb->FirstRegion());
  EXPECT_EQ(lbeam->m_dStartDistance, 1.5);

  // A room without an outline cannot have come from the program: the file is refused.
  ByteBuilder old;
  old.count(1).append(RoomBytes(FileVersion::v520));
  CKOVDoc older;
  older.m_strVersion = "KOVVersion5.20";
  Archive ar(old.bytes);
  ar.SetDocument(&older);
  EXPECT_THROW(older.m_rooms.Serialize(ar, &older), ArchiveException);  // the room has no outline
}

// The first room could be stored, but the second has no outline. The buffer must stay empty, so
// the rooms are checked before the first byte is written, and a refused save leaves no
// half-written list.
TEST_F(Rooms, ARoomWithoutOutlineIsNotStoredAndNothingIsWritten) {
  AddRoom("A", 0);
  doc.m_rooms.Add(std::make_unique<CRoom>());  // the path room while a path is measured
  Archive ar;
  try {
    doc.m_rooms.Serialize(ar, &doc);
    ADD_FAILURE() << "stored";
  } catch (const ArchiveException& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be saved"), std::string::npos);
  }
  EXPECT_TRUE(ar.Buffer().empty());
}

// Assignment builds new region objects but keeps their ids, so an id does not tell a copy from its
// source. The notes stay behind, while name, ceiling height and path are copied. The area of 16
// comes from the 4 by 4 square.
TEST_F(Rooms, CopyMakesNewRegionsWithTheSameIds) {
  CRoom* source = AddRoom("Hall", 0);
  source->m_strNotes = "do not copy";
  source->m_dCeilingHeight = 2.5;
  source->m_path.Add(1, 1);
  CRoom copy;
  copy = *source;
  ASSERT_EQ(copy.m_regions.GetSize(), 1);
  EXPECT_NE(copy.FirstRegion(), source->FirstRegion());
  EXPECT_EQ(copy.FirstRegion()->m_nId, source->FirstRegion()->m_nId);
  EXPECT_EQ(copy.FirstRegion()->m_pOwner, &copy);
  EXPECT_EQ(copy.m_strNotes, "");
  EXPECT_EQ(copy.m_strName, "Hall");
  EXPECT_EQ(copy.m_dCeilingHeight, 2.5);
  EXPECT_EQ(copy.m_path.GetSize(), 1);
  EXPECT_DOUBLE_EQ(copy.GetArea(), 16.0);
}

TEST_F(Rooms, RotationAndTranslation) {
  CRoom* room = AddRoom("R", 0);
  room->m_path.Add(0, 4);
  room->m_labelPoint = CPrecisionPoint(0, 2);
  room->FirstRegion()->m_walls.GetAt(1)->m_dBearing = 90.0;
  // A quarter turn about the origin takes (x, y) to (y, -x): corner (4, 0) goes to (0, -4), path
  // point (0, 4) to (4, 0) and label point (0, 2) to (2, 0). Bearings grow with the turn, so 90
  // becomes 180.
  room->Rotate(CPrecisionPoint(0, 0), kPi / 2, true);  // clockwise
  CRegion* region = room->FirstRegion();
  EXPECT_NEAR(region->m_vertices.GetAt(1)->x, 0.0, 1e-12);
  EXPECT_NEAR(region->m_vertices.GetAt(1)->y, -4.0, 1e-12);
  EXPECT_NEAR(region->m_walls.GetAt(1)->m_dBearing, 180.0, 1e-9);
  EXPECT_NEAR(room->m_path.GetAt(0)->x, 4.0, 1e-12);
  EXPECT_NEAR(room->m_labelPoint.x, 2.0, 1e-12);
  // An unset position is a marker and must not be turned or moved; afterwards it would read as a
  // real place.
  EXPECT_TRUE(room->m_nameLabelPosition.IsUnset());
  EXPECT_EQ(host.labelCalls, (std::vector<std::string>{"name 1", "covering 1", "ceiling 1", "floor 1"}));
  EXPECT_NEAR(region->m_pBottomRight->y, -4.0, 1e-12);

  room->Offset(CPrecisionPoint(1, 1), false);
  EXPECT_NEAR(room->m_path.GetAt(0)->x, 4.0, 1e-12);  // the path stays
  EXPECT_NEAR(room->m_labelPoint.x, 3.0, 1e-12);
  EXPECT_TRUE(room->m_nameLabelPosition.IsUnset());
}

// Each room has a beam that links to the other, so following the links goes from a to b to a and
// on. Searches and moves must stop at a room they have already been to.
TEST_F(Rooms, BeamLinksEndEvenWhenTheyFormACycle) {
  CRoom* a = AddRoom("A", 0);
  CRoom* b = AddRoom("B", 10);
  for (auto [from, to] : {std::pair{a, b}, {b, a}}) {
    auto beam = std::make_unique<CBeam>(from->FirstRegion());
    beam->m_nLinked = 1;
    beam->m_pLinkedRoom = to;
    from->FirstRegion()->m_beams.AddBeam(std::move(beam));
  }
  EXPECT_TRUE(a->IsLinkedByBeams(b->FirstRegion()->m_nId));
  // No region has this id, so the search must go through all the links before it can answer; it
  // ends only if the cycle is noticed.
  EXPECT_FALSE(a->IsLinkedByBeams(999));
  // Moving a room whose linked room links back does not go round for ever.
  a->Offset(CPrecisionPoint(1, 0), false);
  // The value is exactly 1: reached again by way of b, room a would have moved twice and stand at
  // 2.
  EXPECT_EQ(a->FirstRegion()->m_vertices.GetAt(0)->x, 1.0);
}

TEST_F(Rooms, AttributesAreDrawnOnlyFromATwoPixelFont) {
  CRoom* room = AddRoom("R", 0);
  auto table = std::make_unique<CRoomTable>();
  for (const char* value : {"Oak", "White"}) {
    auto field = std::make_unique<CRoomDataField>();
    field->m_strValue = value;
    table->m_fields.Add(std::move(field));
  }
  room->m_tables.Add(std::move(table));

  // At scale 5 nothing is drawn, and no font is even selected; at scale 6 the same two values
  // appear, one below the other.
  RecordingDrawingContext small;
  room->DrawAttributes(small, 0, 0, 5, 400, 300, Color{});
  EXPECT_TRUE(small.calls.empty());

  RecordingDrawingContext dc;
  room->DrawAttributes(dc, 0, 0, 6, 400, 300, Color{});
  EXPECT_EQ(dc.CallsStartingWith("SelectFont").front(), "SelectFont Arial 1 0 100");
  const auto texts = dc.CallsStartingWith("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "TextOutClipped 400 300 Oak");
  EXPECT_EQ(texts[1], "TextOutClipped 400 301 White");
}

TEST_F(Rooms, DrawingAskedForPathsDrawsThePathThenEveryRegion) {
  CRoom* room = AddRoom("R", 0);
  room->m_path.Add(0, 0);
  room->m_path.Add(1, 0);
  doc.m_bShowPaths = 1;
  RecordingDrawingContext dc;
  int regions = 0;
  // The centre (0, 0) falls on pixel (400, 300) at 10 pixels a unit, so path point (1, 0) lands at
  // x 410. The callback takes the place of drawing a region, and its result becomes Draw's: true
  // here, false in the last call.
  EXPECT_TRUE(room->Draw(dc, Pen{}, Color{}, 0, 0, 10, 400, 300, [&](CRegion&) { return ++regions > 0; }));
  EXPECT_EQ(regions, 1);
  EXPECT_EQ(dc.CallsStartingWith("Polyline"), std::vector<std::string>{"Polyline 400,300 410,300"});
  EXPECT_FALSE(room->Draw(dc, Pen{}, Color{}, 0, 0, 10, 400, 300, [](CRegion&) { return false; }));
}

TEST_F(Rooms, RoomSets) {
  CRoom* a = AddRoom("A", 0);
  CRoom* b = AddRoom("B", 10);
  a->FirstRegion()->m_nState = 3;
  a->m_regions.AddRegion(std::make_unique<CRegion>(a));

  CRoomSet empty;
  EXPECT_FALSE(empty.SelectNearestWall(CPrecisionPoint(1, 1)));
  empty.Offset(CPrecisionPoint(1, 1));
  EXPECT_EQ(host.selectionRepaints, 1);

  CRoomSet set;
  set.Add(a);
  set.Add(b);
  set.SelectAll();
  EXPECT_EQ(a->FirstRegion()->m_nState, 6);
  EXPECT_TRUE(set.ContainsRegion(b->FirstRegion()));
  EXPECT_FALSE(set.ContainsRegion(a->GetRegion(1)));
  set.DeselectAll();
  EXPECT_EQ(b->FirstRegion()->m_nState, 0);

  host.windowSize = ScreenSize{800, 600};
  doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
  // The point is 0.1 from B's right wall at x 14 and 9.9 from A's at x 4, so B's region becomes
  // the current one.
  EXPECT_TRUE(set.SelectNearestWall(CPrecisionPoint(13.9, 2)));
  EXPECT_EQ(host.currentRegion, b->FirstRegion());

  // A room whose path ends at the centre turns without its path.
  b->m_path.Add(5, 5);
  b->m_path.Add(10, 0);
  // This is half a turn about (10, 0), where B's path ends. Turned with the room, path point (5,
  // 5) would be at (15, -5); it stays, while corner (14, 0) goes to (6, 0).
  set.Rotate(CPrecisionPoint(10, 0), kPi);
  EXPECT_EQ(b->m_path.GetAt(0)->x, 5.0);
  EXPECT_NEAR(b->FirstRegion()->m_vertices.GetAt(1)->x, 6.0, 1e-12);

  // Owned rooms go with the set; the set's own rooms stay.
  set.m_ownedRooms.Add(std::make_unique<CRoom>());
  // The set only points to a and b, which the drawing owns, so its room count must still be 2
  // afterwards.
  set.DeleteRooms();
  EXPECT_TRUE(set.m_ownedRooms.IsEmpty());
  EXPECT_EQ(doc.m_rooms.GetSize(), 2);
}

// The whole list is compared, so a class that is missing, added or moved fails. The order passes
// over a leading C, which is why FileTransformation stands between CFieldChoice and
// CFileTransformationManager.
TEST(ModelRegistry, EveryPersistentClassIsRegisteredInTableOrder) {
  const char* order[] = {"CArc",
                         "CArea",
                         "CBeam",
                         "CBeamEnd",
                         "CBrace",
                         "CBraceTriangle",
                         "CCamera",
                         "CCategory",
                         "CCircle",
                         "CDataTable",
                         "CDistoBuffer",
                         "CField",
                         "CFieldChoice",
                         "FileTransformation",
                         "CFileTransformationManager",
                         "CFloor",
                         "CGridManager",
                         "CLine",
                         "CPlacedSymbol",
                         "CPrecisionPoint",
                         "CRegion",
                         "CRoom",
                         "CRoomDataField",
                         "CRoomTable",
                         "CSimpleLine",
                         "CStair",
                         "CStation",
                         "CSymbol",
                         "CSymbolLookUp",
                         "CTextMessage",
                         "CTriangle",
                         "CWall"};
  std::vector<std::string> registered;
  for (const ClassInfo* info : ClassRegistry::Instance().Classes()) {
    registered.emplace_back(info->name);
    EXPECT_EQ(info->schema, 1234) << info->name;
    ASSERT_NE(info->create, nullptr) << info->name;
    EXPECT_EQ(info->create()->GetClassInfo().name, info->name);
  }
  EXPECT_EQ(registered, std::vector<std::string>(std::begin(order), std::end(order)));
}

// One bad value is enough: an angle, a centre coordinate or one part of an offset. The whole move
// is then dropped, so corner 1 must still be at x 4 and not merely at some finite place.
TEST_F(Rooms, MovesThatAreNotNumbersChangeNothing) {
  CRoom* room = AddRoom("R", 0);
  room->Rotate(CPrecisionPoint(0, 0), std::nan(""), true);
  room->Rotate(CPrecisionPoint(INFINITY, 0), 1.0, true);
  room->Offset(CPrecisionPoint(0, std::nan("")), true);
  for (const CPrecisionPoint* p : room->FirstRegion()->m_vertices) EXPECT_TRUE(p->IsFinite());
  EXPECT_EQ(room->FirstRegion()->m_vertices.GetAt(1)->x, 4.0);
}

TEST_F(Rooms, DamagedRoomListsAreRefusedWithoutCrashOrLeak) {
  // A plan with beams, symbols, texts and attribute tables, cut at every length and with
  // bytes overwritten: each load either raises the archive exception or reads a room list
  // that stores again and reads back the same.
  CRoom* a = AddRoom("A", 0);
  AddRoom("B", 10);
  CRegion* ra = a->FirstRegion();
  ra->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 0.5, 0.9, 0.1, 0, 0, 2.1));
  ra->m_cameras.Add(std::make_unique<CCamera>());
  ra->m_texts.Add(std::make_unique<CTextMessage>(1.0, 1.0, "Hi", 0.2));
  ra->m_braces.Add(std::make_unique<CBrace>(0, 2, 5.0));
  auto beam = std::make_unique<CBeam>(ra);
  beam->m_nStartWall = 1;
  beam->m_pLeft = std::make_unique<CPrecisionPoint>(1, 1);
  CBeam* placed = ra->m_beams.AddBeam(std::move(beam));
  auto end = std::make_unique<CBeamEnd>();
  end->m_pRegion = doc.m_rooms.GetAt(1)->FirstRegion();
  end->m_nEndWall = 2;
  CBeamEnd* placedEnd = end->m_pRegion->m_beamEnds.AddBeamEnd(std::move(end));
  placed->SetBeamEnd(placedEnd);
  placedEnd->SetBeam(placed);
  const std::string bytes = Store();

  // The room list read from the data and stored again; nothing when the data is refused.
  auto attempt = [](const std::string& data) -> std::optional<std::string> {
    CKOVDoc target;
    target.m_strVersion = kCurrentVersionTag;
    // This hides the fixture's host, so that rooms created by the load find this drawing and not
    // the test's.
    FakeViewHost host(&target);
    try {
      Archive ar(data);
      ar.SetDocument(&target);
      target.m_rooms.Serialize(ar, &target);
      ar.Close();
    } catch (const ArchiveException&) {
      return std::nullopt;
    } catch (const InvalidArgumentException&) {
      return std::nullopt;
    }
    // Storing is not in the try block: a list that was accepted but cannot be stored raises here
    // and fails the test.
    Archive out;
    target.m_rooms.Serialize(out, &target);
    return out.TakeBuffer();
  };
  // The undamaged bytes must come back unchanged; without that, the comparisons below would prove
  // nothing.
  ASSERT_EQ(attempt(bytes), bytes);
  // The lengths are 0, 7, 14 and so on, each short of the whole. Even the empty input must be
  // refused and not be read as a smaller drawing.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 7) EXPECT_EQ(attempt(bytes.substr(0, cut)), std::nullopt) << cut;
  // A constant seed and unsigned arithmetic, which wraps around, give the same damage on every
  // run, so a failing round can be repeated.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string damaged = bytes;
    for (int k = 0; k < 4; ++k) {
      seed = seed * 1103515245u + 12345u;
      // The place comes from the bits above the lowest eight and the new value from the top eight.
      // A place can come up twice or get the value it had, so a round changes at most four bytes.
      damaged[(seed >> 8) % damaged.size()] = static_cast<char>(seed >> 24);
    }
    // What a damaged list reads as is a room list like any other: it stores and reads back.
    if (const std::optional<std::string> stored = attempt(damaged)) {
      // The comparison is with the first stored bytes and not with the damaged ones, since a load
      // can even out damage: a broken first copy of a height is replaced by the second, and both
      // are then stored alike.
      EXPECT_EQ(attempt(*stored), stored) << round;
    }
  }
}
