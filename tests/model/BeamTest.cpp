#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "model/Beam.h"
#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"
#include "platform/core/Archive.h"
#include "tests/support/FakeViewHost.h"
#include "tests/support/RecordingDrawingContext.h"

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectPoint(const CPrecisionPoint& p, double x, double y, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-6) << what;
  EXPECT_NEAR(p.y, y, 1e-6) << what;
}

// A document with a 4 x 3 room ("R", vertices (0,0) (0,3) (4,3) (4,0) (0,0), clockwise like
// captured rooms: the inside lies to the right of every wall) in which the beams are placed;
// the fake view host deletes rooms as the view does.
class BeamFixture : public ::testing::Test {
 protected:
  CKOVDoc doc;
  FakeViewHost host{&doc};
  CRegion* room = nullptr;

  void SetUp() override { room = AddRoom("R", 0, 0, 4, 3); }

  CRegion* AddRoom(const std::string& name, const std::vector<std::pair<double, double>>& vertices) {
    auto owner = std::make_unique<CRoom>();
    owner->m_strName = name;
    auto region = std::make_unique<CRegion>(owner.get());
    for (const auto& [x, y] : vertices) region->AddVertex(x, y);
    CRegion* added = owner->m_regions.AddRegion(std::move(region));
    doc.m_rooms.Add(std::move(owner));
    return added;
  }

  CRegion* AddRoom(const std::string& name, double x0, double y0, double x1, double y1) {
    return AddRoom(name, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
  }

  // A beam from wall (sv, sw) of the owner to wall (ev, ew) of the end region, numbered and
  // linked with its end.
  CBeam* AddBeam(CRegion* owner, int sv, int sw, double ds, CRegion* endRegion, int ev, int ew, double de,
                 double width) {
    auto beam = std::make_unique<CBeam>(owner);
    beam->m_nStartVertex = sv;
    beam->m_nStartWall = sw;
    beam->m_dStartDistance = ds;
    beam->m_dWidth = width;
    auto end = std::make_unique<CBeamEnd>();
    end->m_pRegion = endRegion;
    end->m_nEndVertex = ev;
    end->m_nEndWall = ew;
    end->m_dEndDistance = de;
    CBeam* b = owner->m_beams.AddBeam(std::move(beam));
    CBeamEnd* e = endRegion->m_beamEnds.AddBeamEnd(std::move(end));
    b->SetBeamEnd(e);
    e->SetBeam(b);
    return b;
  }

  // The beam across room R from the south wall (wall 4) to the north wall (wall 2), both
  // measured 1 from the west wall, 0.5 wide.
  CBeam* AddCrossBeam(double width = 0.5) { return AddBeam(room, 4, 4, 1.0, room, 1, 2, 1.0, width); }

  // Links the beam to a new room whose one region follows the beam's outline.
  CRoom* LinkRoom(CBeam* beam, const std::string& label) {
    CRegion* region = AddRoom(label, 0, 0, 1, 1);
    region->m_strName = label;
    region->m_nBeamRoom = 1;
    beam->m_nLinked = 1;
    beam->m_pLinkedRoom = region->m_pOwner;
    beam->m_strLabel = label;
    return region->m_pOwner;
  }
};

// --- Numbering, comparison and links ---------------------------------------------------

TEST(BeamNumberingTest, NextNumberFollowsTheHighestAndNamesTheLabel) {
  CRegion region;
  region.m_nId = 7;
  for (int number : {0, 1, 4}) {
    auto beam = std::make_unique<CBeam>(&region);
    beam->m_nNumber = number;
    region.m_beams.AddBeam(std::move(beam));
  }
  CBeam* added = region.m_beams.AddBeam(std::make_unique<CBeam>(&region));
  EXPECT_EQ(added->m_nNumber, 5);
  EXPECT_EQ(added->m_nRegionId, 7);
  EXPECT_EQ(added->m_strLabel, "75");

  // A numbered beam keeps its number and label.
  auto numbered = std::make_unique<CBeam>(&region);
  numbered->m_nNumber = 2;
  numbered->m_strLabel = "kept";
  EXPECT_EQ(region.m_beams.AddBeam(std::move(numbered))->m_strLabel, "kept");

  CRegion empty;
  empty.m_nId = 12;
  EXPECT_EQ(empty.m_beams.NextNumber(), 0);
  auto end = std::make_unique<CBeamEnd>();
  end->m_pRegion = &empty;
  CBeamEnd* e = empty.m_beamEnds.AddBeamEnd(std::move(end));
  EXPECT_EQ(e->m_nNumber, 0);
  EXPECT_EQ(e->m_nRegionId, 12);
  EXPECT_EQ(empty.m_beamEnds.NextNumber(), 1);
}

TEST(BeamCompareTest, EqualWithinATenThousandthOnSameWallAndRegion) {
  CRegion a, b;
  struct Case {
    const char* what;
    void (*change)(CBeam&, CRegion&);
    bool equal;
  };
  const Case cases[] = {
      {"width 5e-5", [](CBeam& x, CRegion&) { x.m_dWidth += 5e-5; }, true},
      {"width 2e-4", [](CBeam& x, CRegion&) { x.m_dWidth += 2e-4; }, false},
      {"underside 2e-4", [](CBeam& x, CRegion&) { x.m_dUnderside += 2e-4; }, false},
      {"start distance 5e-5", [](CBeam& x, CRegion&) { x.m_dStartDistance += 5e-5; }, true},
      {"start distance 2e-4", [](CBeam& x, CRegion&) { x.m_dStartDistance += 2e-4; }, false},
      {"start wall", [](CBeam& x, CRegion&) { x.m_nStartWall = 3; }, false},
      {"start vertex", [](CBeam& x, CRegion&) { x.m_nStartVertex = 2; }, false},
      {"owner", [](CBeam& x, CRegion& other) { x.m_pOwner = &other; }, false},
      {"layer and label", [](CBeam& x, CRegion&) { x.m_nLayerId = 4, x.m_strLabel = "x"; }, true},
  };
  for (const Case& c : cases) {
    CBeam base(&a);
    base.m_dWidth = 0.3;
    base.m_dUnderside = 2.4;
    base.m_dStartDistance = 1.0;
    base.m_nStartWall = 2;
    base.m_nStartVertex = 1;
    CBeam other;
    other.CopyFrom(base);
    c.change(other, b);
    EXPECT_EQ(base.IsEqual(other), c.equal) << c.what;
  }

  CBeamEnd e1, e2;
  e1.m_pRegion = e2.m_pRegion = &a;
  e1.m_dEndDistance = 1.0;
  e2.m_dEndDistance = 1.0 + 5e-5;
  EXPECT_TRUE(e1.IsEqual(e2));
  e2.m_dEndDistance = 1.0 + 2e-4;
  EXPECT_FALSE(e1.IsEqual(e2));
  e2.m_dEndDistance = 1.0;
  e2.m_pRegion = &b;
  EXPECT_FALSE(e1.IsEqual(e2));
}

TEST(BeamCopyTest, CopiesAllButTheEndAndOwnsItsMeasuredPoints) {
  CRegion region;
  CRoom linked;
  CBeam source(&region);
  CBeamEnd end;
  source.SetBeamEnd(&end);
  end.SetBeam(&source);
  source.m_nNumber = 3;
  source.m_nEndNumber = 4;
  source.m_strLabel = "13";
  source.m_nLinkEndWall = 3;
  source.m_dLinkEndDistance = 0.7;
  source.m_nLinked = 1;
  source.m_pLinkedRoom = &linked;
  source.m_pLeft = std::make_unique<CPrecisionPoint>(1, 2);

  CBeam copy;
  copy.CopyFrom(source);
  EXPECT_EQ(copy.m_pEnd, nullptr);
  EXPECT_EQ(copy.m_nNumber, 3);
  EXPECT_EQ(copy.m_nEndNumber, 4);
  EXPECT_EQ(copy.m_strLabel, "13");
  EXPECT_EQ(copy.m_nLinkEndWall, 3);
  EXPECT_DOUBLE_EQ(copy.m_dLinkEndDistance, 0.7);
  EXPECT_EQ(copy.m_pLinkedRoom, &linked);
  EXPECT_EQ(copy.m_pOwner, &region);
  ASSERT_NE(copy.m_pLeft, nullptr);
  EXPECT_NE(copy.m_pLeft.get(), source.m_pLeft.get());
  ExpectPoint(*copy.m_pLeft, 1, 2, "left point");
  EXPECT_EQ(end.m_pBeam, &source);  // the source keeps its end
}

TEST(BeamLinkTest, AnEndBelongsToOneBeamAtATime) {
  CBeam first, second;
  first.m_nRegionId = 5;
  first.m_nNumber = 1;
  second.m_nRegionId = 6;
  second.m_nNumber = 0;
  CBeamEnd end;
  end.m_nRegionId = 8;
  end.m_nNumber = 2;
  first.SetBeamEnd(&end);
  end.SetBeam(&first);
  EXPECT_EQ(first.m_nEndRegionId, 8);
  EXPECT_EQ(first.m_nEndNumber, 2);
  EXPECT_TRUE(end.MatchesBeam(first));

  // Taking the end over leaves the first beam without it, so removing that beam later cannot
  // delete an end that is no longer its own.
  second.SetBeamEnd(&end);
  end.SetBeam(&second);
  EXPECT_EQ(first.m_pEnd, nullptr);
  EXPECT_EQ(end.m_pBeam, &second);
  EXPECT_TRUE(end.MatchesBeam(second));
  EXPECT_FALSE(end.MatchesBeam(first));
}

// --- Removal --------------------------------------------------------------------------

TEST_F(BeamFixture, RemovingABeamDeletesItsEndFromTheEndRegion) {
  CRegion* other = AddRoom("B", 0, 5, 4, 8);
  CBeam* beam = AddBeam(room, 0, 1, 1.0, other, 0, 1, 1.0, 0.2);
  CBeam* kept = AddBeam(room, 0, 1, 2.0, other, 0, 1, 2.0, 0.2);
  ASSERT_EQ(other->m_beamEnds.GetSize(), 2);

  room->m_beams.RemoveBeam(beam);
  EXPECT_EQ(room->m_beams.GetSize(), 1);
  ASSERT_EQ(other->m_beamEnds.GetSize(), 1);
  EXPECT_EQ(other->m_beamEnds.GetAt(0)->m_pBeam, kept);

  // A beam that is not in the list is left alone.
  CBeam stranger(room);
  room->m_beams.RemoveBeam(&stranger);
  EXPECT_EQ(room->m_beams.GetSize(), 1);
}

TEST_F(BeamFixture, RemoveForBeamDeletesTheBeamOnlyInModeOne) {
  CRegion* other = AddRoom("B", 0, 5, 4, 8);
  CBeam* beam = AddBeam(room, 0, 1, 1.0, other, 0, 1, 1.0, 0.2);
  other->m_beamEnds.RemoveForBeam(beam->m_pEnd, 0);
  EXPECT_TRUE(other->m_beamEnds.IsEmpty());
  ASSERT_EQ(room->m_beams.GetSize(), 1);
  EXPECT_EQ(beam->m_pEnd, nullptr);

  beam = AddBeam(room, 0, 1, 2.0, other, 0, 1, 2.0, 0.2);
  other->m_beamEnds.RemoveForBeam(beam->m_pEnd, 1);
  EXPECT_TRUE(other->m_beamEnds.IsEmpty());
  EXPECT_EQ(room->m_beams.GetSize(), 1);  // only the first beam, without an end, is left
  EXPECT_EQ(room->m_beams.GetAt(0)->m_pEnd, nullptr);
}

TEST_F(BeamFixture, DuplicateNeedsAnEqualBeamWithAnEqualEnd) {
  CBeam* beam = AddCrossBeam();
  EXPECT_EQ(room->m_beams.HasDuplicate(*beam), 0);  // not its own duplicate
  CBeam* twin = AddCrossBeam();
  EXPECT_EQ(room->m_beams.HasDuplicate(*twin), 1);
  twin->m_pEnd->m_dEndDistance = 2.0;
  EXPECT_EQ(room->m_beams.HasDuplicate(*twin), 0);
}

TEST_F(BeamFixture, OwnersAreResolvedByPairsAcrossTheDocument) {
  CRegion* other = AddRoom("B", 0, 5, 4, 8);
  CBeam* beam = AddBeam(room, 0, 1, 1.0, other, 0, 1, 1.0, 0.2);
  CBeamEnd* end = beam->m_pEnd;
  // As after copying: the pairs are there, the references are not.
  beam->SetBeamEnd(nullptr);
  beam->m_pOwner = nullptr;
  end->m_pRegion = nullptr;
  ASSERT_EQ(end->m_pBeam, nullptr);

  room->m_beams.ResolveOwners(*room, doc.m_rooms);
  EXPECT_EQ(beam->m_pEnd, end);
  EXPECT_EQ(end->m_pBeam, beam);
  EXPECT_EQ(beam->m_pOwner, room);
  EXPECT_EQ(end->m_pRegion, other);

  beam->SetBeamEnd(nullptr);
  beam->m_pOwner = nullptr;
  end->m_pRegion = nullptr;
  other->m_beamEnds.ResolveOwners(*other, doc.m_rooms);
  EXPECT_EQ(beam->m_pEnd, end);
  EXPECT_EQ(end->m_pBeam, beam);
  EXPECT_EQ(beam->m_pOwner, room);
  EXPECT_EQ(end->m_pRegion, other);

  EXPECT_TRUE(beam->HasCurrentRoomBeams(doc.m_rooms));
  EXPECT_TRUE(CBeamEndArray::HasCurrentRoomEnds(*end, doc.m_rooms));
  end->m_nBeamNumber = 99;
  EXPECT_FALSE(CBeamEndArray::HasCurrentRoomEnds(*end, doc.m_rooms));
  beam->m_nEndNumber = 99;
  EXPECT_FALSE(beam->HasCurrentRoomBeams(doc.m_rooms));
}

// --- Stored records ---------------------------------------------------------------------

std::string StoreObject(const Persistent& object) {
  Archive ar;
  ar.WriteObject(&object);
  return ar.TakeBuffer();
}

TEST(BeamRecordTest, OlderVersionsStopBeforeTheLinkedRoomAndTheLabel) {
  CBeam beam;
  beam.m_nStartVertex = 2;
  beam.m_nStartWall = 3;
  beam.m_dStartDistance = 1.25;
  beam.m_nAutoTrim = 1;
  beam.m_dWidth = 0.3;
  beam.m_dUnderside = 2.1;
  beam.m_nLayerId = 6;
  beam.m_nState = 1;
  beam.m_pRight = std::make_unique<CPrecisionPoint>(4, 5, 6);
  beam.m_nEndRegionId = 8;
  beam.m_nEndNumber = 9;
  beam.m_nRegionId = 12;
  beam.m_nNumber = 3;
  beam.m_nLinkStartVertex = 0;
  beam.m_nLinkStartWall = 1;
  beam.m_dLinkStartDistance = 0.5;
  beam.m_nLinkEndVertex = 3;
  beam.m_nLinkEndWall = 3;
  beam.m_dLinkEndDistance = 0.75;
  beam.m_nStartLinked = 1;
  beam.m_nEndLinked = 1;
  beam.m_nLinked = 1;
  beam.m_strLabel = "123";
  const std::string bytes = StoreObject(beam);

  struct Case {
    const char* tag;
    std::size_t unread;  // bytes of the newer fields left in the stream
    bool linkFields;
    bool label;
  };
  // Link fields 32 bytes, flags 12, null room 2, label 1 + 3.
  const Case cases[] = {
      {"KOVVersion5.20", 50, false, false}, {"KOVVersion5.31", 50, false, false}, {"KOVVersion5.40", 4, true, false},
      {"KOVVersion5.41", 0, true, true},    {"KOVVersion5.42", 0, true, true},
  };
  for (const Case& c : cases) {
    CKOVDoc doc;
    doc.m_strVersion = c.tag;
    Archive ar(bytes);
    ar.SetDocument(&doc);
    std::unique_ptr<CBeam> loaded = ar.ReadOwned<CBeam>(nullptr);
    EXPECT_EQ(ar.Remaining(), c.unread) << c.tag;
    ar.Close();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_nStartWall, 3) << c.tag;
    EXPECT_DOUBLE_EQ(loaded->m_dUnderside, 2.1) << c.tag;
    EXPECT_EQ(loaded->m_nLayerId, 6) << c.tag;
    EXPECT_EQ(loaded->m_pLeft, nullptr) << c.tag;
    ASSERT_NE(loaded->m_pRight, nullptr) << c.tag;
    EXPECT_DOUBLE_EQ(loaded->m_pRight->z, 6) << c.tag;
    EXPECT_EQ(loaded->m_nEndNumber, 9) << c.tag;
    EXPECT_EQ(loaded->m_nNumber, 3) << c.tag;
    EXPECT_EQ(loaded->m_nLinkEndWall, c.linkFields ? 3 : -1) << c.tag;
    EXPECT_DOUBLE_EQ(loaded->m_dLinkEndDistance, c.linkFields ? 0.75 : 0.0) << c.tag;
    EXPECT_EQ(loaded->m_nLinkStartVertex, c.linkFields ? 0 : -1) << c.tag;
    EXPECT_EQ(loaded->m_nLinked, c.linkFields ? 1 : 0) << c.tag;
    EXPECT_EQ(loaded->m_strLabel, c.label ? "123" : "") << c.tag;
  }
}

TEST(BeamRecordTest, ListsAdoptEndsMetFirstAsReferencesAndTheHoldingRegionWins) {
  CRegion start, finish;
  CBeam* beam = start.m_beams.Add(std::make_unique<CBeam>());
  beam->m_nNumber = 0;
  beam->m_nRegionId = 1;
  beam->m_dWidth = 0.4;
  beam->m_pWidthPoint = std::make_unique<CPrecisionPoint>(1, 1);
  CBeamEnd* end = finish.m_beamEnds.Add(std::make_unique<CBeamEnd>());
  end->m_nEndWall = 2;
  end->m_dEndDistance = 1.5;
  end->m_nBeamRegionId = 1;
  end->m_nBeamNumber = 0;
  beam->SetBeamEnd(end);
  end->SetBeam(beam);

  Archive out;
  start.m_beams.Serialize(out, &start);
  finish.m_beamEnds.Serialize(out, &finish);
  const std::string bytes = out.TakeBuffer();

  CRegion loadedStart, loadedFinish;
  {
    Archive in(bytes);
    loadedStart.m_beams.Serialize(in, &loadedStart);
    loadedFinish.m_beamEnds.Serialize(in, &loadedFinish);
    EXPECT_EQ(in.Remaining(), 0u);
    in.Close();
  }
  ASSERT_EQ(loadedStart.m_beams.GetSize(), 1);
  ASSERT_EQ(loadedFinish.m_beamEnds.GetSize(), 1);
  CBeam* b = loadedStart.m_beams.GetAt(0);
  CBeamEnd* e = loadedFinish.m_beamEnds.GetAt(0);
  EXPECT_EQ(b->m_pEnd, e);
  EXPECT_EQ(e->m_pBeam, b);
  EXPECT_EQ(b->m_pOwner, &loadedStart);
  EXPECT_EQ(e->m_pRegion, &loadedFinish);
  EXPECT_DOUBLE_EQ(b->m_dWidth, 0.4);
  ASSERT_NE(b->m_pWidthPoint, nullptr);
  EXPECT_EQ(e->m_nEndWall, 2);
  EXPECT_DOUBLE_EQ(e->m_dEndDistance, 1.5);
  EXPECT_TRUE(e->MatchesBeam(*b));

  // Without the end list, the end the beam referred to is never adopted: the reference is
  // dropped rather than left dangling.
  CRegion alone;
  {
    Archive in(bytes);
    alone.m_beams.Serialize(in, &alone);
    in.Close();
  }
  ASSERT_EQ(alone.m_beams.GetSize(), 1);
  EXPECT_EQ(alone.m_beams.GetAt(0)->m_pEnd, nullptr);
  EXPECT_EQ(alone.m_beams.GetAt(0)->m_pOwner, &alone);
}

// --- Outline --------------------------------------------------------------------------

struct Outline {
  CPrecisionPoint c1, c2, c3, c4;
  CPrecisionPointArray p1, p2;
};

void ComputeOutline(CBeam& beam, Outline& o) {
  beam.ComputeOutline(o.c1, o.c2, o.c3, o.c4, o.p1, o.p2);
}

TEST_F(BeamFixture, OutlineRunsRoundTheStripFromEitherReferenceVertex) {
  struct Case {
    const char* what;
    int sv, sw;
    double ds;
    int ev, ew;
    double de, width;
    double corners[4][2];  // c1 .. c4
  };
  const Case cases[] = {
      // Measured from the wall's start: the strip lies on the side the start wall runs to.
      {"from west", 4, 4, 1.0, 1, 2, 1.0, 0.5, {{1, 0}, {1.5, 0}, {1.5, 3}, {1, 3}}},
      // Measured back from the wall's end.
      {"from east", 3, 4, 1.0, 2, 2, 1.0, 0.5, {{2.5, 0}, {3, 0}, {3, 3}, {2.5, 3}}},
      // A start distance of 0 is laid out just off the reference vertex.
      {"at the corner", 4, 4, 0.0, 1, 2, 1e-5, 0.5, {{1e-5, 0}, {0.50001, 0}, {0.50001, 3}, {1e-5, 3}}},
  };
  for (const Case& c : cases) {
    CBeam* beam = AddBeam(room, c.sv, c.sw, c.ds, room, c.ev, c.ew, c.de, c.width);
    Outline o;
    ComputeOutline(*beam, o);
    const CPrecisionPoint* corners[] = {&o.c1, &o.c2, &o.c3, &o.c4};
    for (int i = 0; i < 4; ++i)
      ExpectPoint(*corners[i], c.corners[i][0], c.corners[i][1], std::string(c.what) + " c" + std::to_string(i + 1));
    EXPECT_EQ(o.p1.GetSize(), 2) << c.what;
    EXPECT_EQ(o.p2.GetSize(), 2) << c.what;
  }
}

TEST_F(BeamFixture, OutlineWithEndsOnOppositeEdgesKeepsTheWidth) {
  // From 1 along the south wall to 1 back from the north-east corner: S and T lie on the two
  // different long edges.
  CBeam* beam = AddBeam(room, 4, 4, 1.0, room, 2, 2, 1.0, 0.5);
  Outline o;
  ComputeOutline(*beam, o);
  for (const CPrecisionPoint* p : {&o.c1, &o.c2, &o.c3, &o.c4}) EXPECT_FALSE(p->IsUnset());
  // The two long edges are parallel, 0.5 apart, and pass through S (1, 0) and T (3, 3).
  ASSERT_EQ(o.p1.GetSize(), 2);
  ASSERT_EQ(o.p2.GetSize(), 2);
  const CLine first(*o.p1.GetAt(0), *o.p1.GetAt(1));
  const CLine second(*o.p2.GetAt(0), *o.p2.GetAt(1));
  EXPECT_NEAR(first.AngleTo(second, 2), 0.0, 1e-9);
  CLine firstLong, secondLong;
  firstLong.ExtendFrom(first, 100, 0);
  secondLong.ExtendFrom(second, 100, 0);
  EXPECT_NEAR(firstLong.DistanceToPoint(second.m_start), 0.5, 1e-6);
  const CPrecisionPoint s(1, 0), t(3, 3);
  EXPECT_NEAR(std::min(firstLong.DistanceToPoint(s), secondLong.DistanceToPoint(s)), 0.0, 1e-6);
  EXPECT_NEAR(std::min(firstLong.DistanceToPoint(t), secondLong.DistanceToPoint(t)), 0.0, 1e-6);
}

TEST_F(BeamFixture, DeletingAVertexMeasuresFromTheEdgeOfTheTurnedOutline) {
  // Region L is room R with vertex 4 at (2, 0) on its south wall; that vertex is deleted, so
  // the side from vertex 4 to 5 joins the side before it and whatever is measured from vertex
  // 4 is measured from vertex 3 at (4, 0) afterwards. Its offset runs to a point of the
  // outline: the first list's, or the second's when the edges turn off the beam line (the
  // beam's ends lie on opposite long edges of a beam with width).
  struct Case {
    const char* what;
    bool end;  // the end, not the start, lies on the joined side
    int sv, sw;
    double ds;
    int ev, ew;
    double de, width;
    double offset;  // after the deletion, from vertex 3
  };
  const Case cases[] = {
      // The start S (1, 0) stays where it was: 3 from vertex 3, on whichever edge runs through it.
      {"start, both ends on one edge", false, 4, 5, 1.0, 2, 2, 3.0, 0.5, 3.0},
      {"start, ends on opposite edges", false, 4, 5, 1.0, 1, 2, 1.0, 0.5, 3.0},
      {"start, ends on opposite edges of no width", false, 4, 5, 1.0, 1, 2, 1.0, 0.0, 3.0},
      // The end T (1, 0): the last point of the first list lies on it.
      {"end, both ends on one edge", true, 2, 2, 3.0, 4, 5, 1.0, 0.5, 3.0},
      // The second list is the edge through the start, which meets the south wall 0.507 off T.
      {"end, ends on opposite edges", true, 1, 2, 1.0, 4, 5, 1.0, 0.5, 3.507093},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRegion* region = AddRoom("L", {{0, 0}, {0, 3}, {4, 3}, {4, 0}, {2, 0}, {0, 0}});
    CBeam* beam = AddBeam(region, c.sv, c.sw, c.ds, region, c.ev, c.ew, c.de, c.width);
    CBeamEnd* end = beam->m_pEnd;
    region->DeleteVertex(4);
    ASSERT_EQ(region->m_beams.GetSize(), 1);
    ASSERT_EQ(region->m_beamEnds.GetSize(), 1);
    if (c.end) {
      EXPECT_EQ(end->m_nEndVertex, 3);
      EXPECT_NEAR(end->m_dEndDistance, c.offset, 1e-3);
    } else {
      EXPECT_EQ(beam->m_nStartVertex, 3);
      EXPECT_EQ(beam->m_nStartWall, 4);
      EXPECT_NEAR(beam->m_dStartDistance, c.offset, 1e-3);
    }
  }
}

TEST_F(BeamFixture, AutoTrimDrawsTheEdgeOnlyBetweenWallCrossings) {
  AddRoom("Cupboard", 0.5, 1, 2, 2);  // stands across the beam's west edge
  CBeam* beam = AddCrossBeam();
  beam->m_nAutoTrim = 1;
  Outline o;
  ComputeOutline(*beam, o);
  ASSERT_EQ(o.p1.GetSize(), 4);
  ExpectPoint(*o.p1.GetAt(0), 1, 0, "p1[0]");
  ExpectPoint(*o.p1.GetAt(1), 1, 1, "p1[1]");
  ExpectPoint(*o.p1.GetAt(2), 1, 2, "p1[2]");
  ExpectPoint(*o.p1.GetAt(3), 1, 3, "p1[3]");
  EXPECT_EQ(o.p2.GetSize(), 4);
  EXPECT_EQ(beam->m_nAutoTrim, 1);
}

TEST_F(BeamFixture, ABeamWithWallsItsRegionsLackIsNeitherLaidOutNorDrawnNorPicked) {
  struct Case {
    const char* what;
    void (*spoil)(CBeam&);
  };
  const Case cases[] = {
      {"start wall 0", [](CBeam& b) { b.m_nStartWall = 0; }},
      {"start wall past the last vertex", [](CBeam& b) { b.m_nStartWall = 5; }},
      {"negative start vertex", [](CBeam& b) { b.m_nStartVertex = -1; }},
      {"end wall past the last vertex", [](CBeam& b) { b.m_pEnd->m_nEndWall = 9; }},
      {"end vertex past the last vertex", [](CBeam& b) { b.m_pEnd->m_nEndVertex = 7; }},
      {"end without region", [](CBeam& b) { b.m_pEnd->m_pRegion = nullptr; }},
  };
  const PenTable pens(30);
  const BrushTable brushes(10);
  for (const Case& c : cases) {
    CBeam* beam = AddCrossBeam();
    c.spoil(*beam);
    Outline o;
    ComputeOutline(*beam, o);
    EXPECT_TRUE(o.c1.IsUnset() && o.c2.IsUnset() && o.c3.IsUnset() && o.c4.IsUnset()) << c.what;
    EXPECT_TRUE(o.p1.IsEmpty() && o.p2.IsEmpty()) << c.what;

    RecordingDrawingContext dc;
    room->m_beams.Draw(dc, doc, pens, brushes, 0, 0, 10, 0, 0);
    EXPECT_TRUE(dc.calls.empty()) << c.what;

    CBeam* found = nullptr;
    double best = 999999999.0;
    EXPECT_EQ(room->m_beams.FindBeamAtPoint({10, -10}, found, best), 0) << c.what;
    EXPECT_EQ(found, nullptr) << c.what;

    beam->ComputeFromWalls(doc.m_rooms);  // must not reach outside the vertex lists

    room->m_beams.RemoveBeam(beam);
  }
  EXPECT_THROW(CBeam::WallLine(*room, 0, 5), InvalidArgumentException);
}

TEST_F(BeamFixture, AutomaticEndMeetsTheNearestWallAcross) {
  AddRoom("Beyond", 0, 5, 4, 8);
  // The ray runs north from the start on the south wall and meets the north wall (vertex 1 to
  // vertex 2) at x = 1 or 3; the end is measured so that both ends lie on the same long edge.
  struct Case {
    int startVertex;
    double startDistance;
    int endVertex;
  };
  const Case cases[] = {{4, 1.0, 1}, {3, 1.0, 2}};
  for (const Case& c : cases) {
    CBeam* beam = AddBeam(room, c.startVertex, 4, c.startDistance, room, 0, 3, 0.0, 0.5);
    beam->ComputeFromWalls(doc.m_rooms);
    EXPECT_EQ(beam->m_pEnd->m_pRegion, room) << c.startVertex;
    EXPECT_EQ(beam->m_pEnd->m_nEndWall, 2) << c.startVertex;
    EXPECT_EQ(beam->m_pEnd->m_nEndVertex, c.endVertex) << c.startVertex;
    EXPECT_NEAR(beam->m_pEnd->m_dEndDistance, 1.0, 1e-9) << c.startVertex;
  }

  CBeam* beam = AddCrossBeam();
  // A linked beam looks past its own room.
  CRoom* linked = LinkRoom(beam, "13");
  CRegion* strip = linked->FirstRegion();
  for (int i = 0; i < strip->m_vertices.GetSize(); ++i) {
    const double xy[5][2] = {{0.5, 1}, {1.5, 1}, {1.5, 2}, {0.5, 2}, {0.5, 1}};
    strip->m_vertices.GetAt(i)->x = xy[i][0];
    strip->m_vertices.GetAt(i)->y = xy[i][1];
  }
  beam->ComputeFromWalls(doc.m_rooms);
  EXPECT_EQ(beam->m_pEnd->m_pRegion, room);
  beam->m_nLinked = 0;
  beam->ComputeFromWalls(doc.m_rooms);
  EXPECT_EQ(beam->m_pEnd->m_pRegion, strip);
}

TEST_F(BeamFixture, AutomaticEndWithoutAWallAcrossEndsOnTheStartWall) {
  CRegion* open = AddRoom("Open", {{10, 0}, {14, 0}});  // just a south wall
  CBeam* beam = AddBeam(open, 0, 1, 1.5, room, 3, 3, 1.0, 0.2);
  beam->ComputeFromWalls(doc.m_rooms);
  EXPECT_EQ(beam->m_pEnd->m_pRegion, open);
  EXPECT_EQ(beam->m_pEnd->m_nEndWall, 1);
  EXPECT_EQ(beam->m_pEnd->m_nEndVertex, 0);
  EXPECT_DOUBLE_EQ(beam->m_pEnd->m_dEndDistance, 1.5);
}

// --- Drawing and picking ----------------------------------------------------------------

PenTable NumberedPens() {
  PenTable pens;
  for (int i = 0; i < 25; ++i) pens.push_back(Pen{PenStyle::solid, i + 1, Color{}});
  return pens;
}

BrushTable NumberedBrushes() {
  BrushTable brushes;
  for (int i = 0; i < 9; ++i) brushes.push_back(Brush{BrushStyle::solid, Color{static_cast<std::uint8_t>(i), 0, 0}});
  return brushes;
}

TEST_F(BeamFixture, PenFollowsTheLayerColourAndTheHighlight) {
  struct Case {
    int colour;
    int highlight;
    int pen;
    int brush;
  };
  const Case cases[] = {
      {1, 0, 13, 0}, {2, 0, 14, 1}, {3, 0, 15, 2}, {4, 0, 16, 3}, {5, 0, 17, 4}, {6, 0, 18, 5}, {7, 0, 20, 6},
      {9, 0, 11, 8}, {1, 1, 0, 0},  {4, 1, 4, 3},  {5, 1, 3, 4},  {6, 1, 5, 5},  {7, 1, 6, 6},
  };
  CBeam* beam = AddCrossBeam();
  beam->m_nLayerId = 42;
  doc.m_layers.Add(std::make_unique<CCategory>(1, "WALLS", 1));
  CCategory* layer = doc.m_layers.Add(std::make_unique<CCategory>(42, "BEAMS", 1));
  for (const Case& c : cases) {
    layer->m_nColour = c.colour;
    beam->m_bHighlight = c.highlight;
    RecordingDrawingContext dc;
    beam->Draw(dc, doc, NumberedPens(), NumberedBrushes(), -0.5, 0.5, 10, 0, 0);
    ASSERT_GE(dc.calls.size(), 3u);
    EXPECT_EQ(dc.calls[0], "SelectPen 0 " + std::to_string(c.pen + 1) + " rgb(0,0,0)") << c.colour;
    EXPECT_EQ(dc.calls[1], "SelectBrush 0 rgb(" + std::to_string(c.brush) + ",0,0)") << c.colour;
    EXPECT_EQ(dc.calls[2], "Background transparent");
  }

  // A pen table too short for the index draws with a plain pen.
  layer->m_nColour = 7;
  RecordingDrawingContext dc;
  beam->Draw(dc, doc, PenTable(3), BrushTable(), -0.5, 0.5, 10, 0, 0);
  EXPECT_EQ(dc.calls[0], "SelectPen 0 1 rgb(0,0,0)");
  EXPECT_FALSE(dc.CallsStartingWith("LineTo").empty());
}

TEST_F(BeamFixture, DrawsBothEdgesOnlyWhenTheBeamHasWidth) {
  struct Case {
    double width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0.5, {"MoveTo 10 0", "LineTo 10 -30", "MoveTo 15 0", "LineTo 15 -30"}},
      {0.001, {"MoveTo 10 0", "LineTo 10 -30"}},
  };
  for (const Case& c : cases) {
    CBeam* beam = AddCrossBeam(c.width);
    RecordingDrawingContext dc;
    beam->Draw(dc, doc, NumberedPens(), NumberedBrushes(), -0.5, 0.5, 10, 0, 0);
    std::vector<std::string> lines;
    for (const std::string& call : dc.calls)
      if (call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0) lines.push_back(call);
    EXPECT_EQ(lines, c.lines) << c.width;
    // The previous pen and brush come back.
    ASSERT_GE(dc.calls.size(), 2u);
    EXPECT_EQ(dc.pen, Pen{});
    EXPECT_EQ(dc.brush, Brush{});
    room->m_beams.RemoveBeam(beam);
  }

  CBeam* measured = AddCrossBeam();
  measured->m_pLeft = std::make_unique<CPrecisionPoint>(1.2, 0.1);
  RecordingDrawingContext dc;
  measured->Draw(dc, doc, NumberedPens(), NumberedBrushes(), -0.5, 0.5, 100, 0, 0);
  EXPECT_EQ(dc.CallsStartingWith("Ellipse"), std::vector<std::string>{"Ellipse 115 -15 125 -5"});
}

TEST_F(BeamFixture, PickFindsTheBeamUnderOrNearestToThePoint) {
  CBeam* west = AddCrossBeam();                                  // x 1 .. 1.5
  CBeam* east = AddBeam(room, 3, 4, 1.0, room, 2, 2, 1.0, 0.5);  // x 2.5 .. 3
  RecordingDrawingContext dc;
  room->m_beams.Draw(dc, doc, NumberedPens(), NumberedBrushes(), -0.5, 0.5, 10, 0, 0);
  east->m_bHighlight = 1;

  CBeam* found = nullptr;
  double best = 999999999.0;
  EXPECT_EQ(room->m_beams.FindBeamAtPoint({27, -10}, found, best), 1);
  EXPECT_EQ(found, east);
  EXPECT_DOUBLE_EQ(best, 0.0);
  EXPECT_EQ(east->m_bHighlight, 0);

  best = 999999999.0;
  EXPECT_EQ(room->m_beams.FindBeamAtPoint({18, -10}, found, best), 1);
  EXPECT_EQ(found, west);
  EXPECT_NEAR(best, 3.0, 1e-9);

  // Nothing nearer than what the caller already has.
  best = 2.0;
  found = nullptr;
  EXPECT_EQ(room->m_beams.FindBeamAtPoint({18, -10}, found, best), 0);
  EXPECT_DOUBLE_EQ(best, 2.0);
}

TEST_F(BeamFixture, NumbersThatAreNoNumbersDrawNoLinesAndMoveNoRoom) {
  CBeam* beam = AddCrossBeam();
  beam->m_dStartDistance = std::nan("");
  beam->m_dWidth = std::numeric_limits<double>::infinity();
  RecordingDrawingContext dc;
  beam->Draw(dc, doc, NumberedPens(), NumberedBrushes(), -0.5, 0.5, 10, 0, 0);
  EXPECT_TRUE(dc.CallsStartingWith("LineTo").empty());
  CBeam* found = nullptr;
  double best = 999999999.0;
  room->m_beams.FindBeamAtPoint({10, -10}, found, best);

  CRegion* strip = LinkRoom(beam, "10")->FirstRegion();
  beam->RebuildOutline();
  for (const CPrecisionPoint* p : strip->m_vertices) EXPECT_TRUE(p->IsFinite());
  ExpectPoint(*strip->m_vertices.GetAt(2), 1, 1, "strip");
}

// --- The linked beam room ---------------------------------------------------------------

TEST_F(BeamFixture, RebuildingMovesTheLinkedRoomOntoTheOutline) {
  CBeam* beam = AddCrossBeam();
  CRegion* strip = LinkRoom(beam, "10")->FirstRegion();
  beam->RebuildOutline();
  const double expected[5][2] = {{1, 0}, {1.5, 0}, {1.5, 3}, {1, 3}, {1, 0}};
  for (int i = 0; i < 5; ++i)
    ExpectPoint(*strip->m_vertices.GetAt(i), expected[i][0], expected[i][1], "vertex " + std::to_string(i));

  // Corners that could not be computed leave the room where it is.
  const CPrecisionPoint unset = CPrecisionPoint::Unset();
  const CPrecisionPoint p(7, 7);
  beam->SetLinkedRoomCorners(&unset, &p, &p, &unset);
  ExpectPoint(*strip->m_vertices.GetAt(0), 1, 0, "after unset corners");
  beam->SetLinkedRoomCorners(&p, nullptr, nullptr, &p);
  ExpectPoint(*strip->m_vertices.GetAt(0), 1, 0, "after absent corners");
  beam->m_nLinked = 0;
  beam->SetLinkedRoomCorners(&p, &p, &p, &p);
  ExpectPoint(*strip->m_vertices.GetAt(0), 1, 0, "not linked");
}

TEST_F(BeamFixture, RebuildingFollowsBeamsHangingOnTheRoomAndStopsOnACycle) {
  CBeam* beam = AddCrossBeam();
  CRegion* strip = LinkRoom(beam, "10")->FirstRegion();
  // A beam starting on the first beam's room, linked to a room of its own.
  CBeam* hanging = AddBeam(strip, 0, 1, 0.2, room, 3, 3, 2.0, 0.1);
  CRegion* second = LinkRoom(hanging, "20")->FirstRegion();

  beam->RebuildOutline();
  CPrecisionPoint c1, c2, c3, c4;
  CPrecisionPointArray p1, p2;
  hanging->ComputeOutline(c1, c2, c3, c4, p1, p2);
  ExpectPoint(*second->m_vertices.GetAt(0), c1.x, c1.y, "hanging beam's room");
  ExpectPoint(*second->m_vertices.GetAt(2), c3.x, c3.y, "hanging beam's room");

  // A beam of the second room linked back to the first closes a cycle; rebuilding ends.
  CBeam* back = AddBeam(second, 0, 1, 0.1, room, 3, 3, 3.0, 0.1);
  back->m_nLinked = 1;
  back->m_pLinkedRoom = strip->m_pOwner;
  beam->RebuildOutline();
  EXPECT_EQ(strip->m_vertices.GetSize(), 5);
}

TEST_F(BeamFixture, RemovingTheBeamRoomDeletesItAndTheRoomsHangingOnIt) {
  CBeam* beam = AddCrossBeam();
  CRoom* linked = LinkRoom(beam, "10");
  CBeam* hanging = AddBeam(linked->FirstRegion(), 0, 1, 0.2, room, 3, 3, 2.0, 0.1);
  LinkRoom(hanging, "20");
  // A beam of the second room linked back to the first: the cascade must end.
  CRegion* secondRegion = hanging->m_pLinkedRoom->FirstRegion();
  CBeam* back = AddBeam(secondRegion, 0, 1, 0.1, room, 3, 3, 3.0, 0.1);
  back->m_nLinked = 1;
  back->m_pLinkedRoom = linked;
  ASSERT_EQ(doc.m_rooms.GetSize(), 3);

  beam->RemoveLinkedBeamRoom(1);
  EXPECT_EQ(host.deletedRooms, (std::vector<std::string>{"10", "20"}));
  ASSERT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(doc.m_rooms.GetAt(0)->FirstRegion(), room);
  EXPECT_EQ(beam->m_pLinkedRoom, nullptr);
  EXPECT_EQ(beam->m_nLinked, 0);  // the surviving beam is no longer linked
  EXPECT_EQ(beam->m_strLabel, "");
  // The hanging beams went with their rooms; no end is left pointing at them.
  EXPECT_EQ(room->m_beams.GetSize(), 1);
  for (const CBeamEnd* end : room->m_beamEnds) EXPECT_TRUE(end->m_pBeam == nullptr || end->m_pBeam == beam);
}

TEST_F(BeamFixture, RemovingInModeZeroNeedsTheRoomStillInTheDocument) {
  CBeam* beam = AddCrossBeam();
  CRoom* linked = LinkRoom(beam, "10");
  CRoom outside;  // a room the document does not hold
  beam->m_pLinkedRoom = &outside;
  beam->RemoveLinkedBeamRoom(0);
  EXPECT_TRUE(host.deletedRooms.empty());
  EXPECT_EQ(beam->m_strLabel, "10");

  beam->m_pLinkedRoom = linked;
  beam->RemoveLinkedBeamRoom(0);
  EXPECT_EQ(host.deletedRooms, std::vector<std::string>{"10"});
  EXPECT_EQ(beam->m_pLinkedRoom, nullptr);
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
}

TEST_F(BeamFixture, RemovingTheRoomOfABeamHandedOverToItDeletesThatBeamSafely) {
  CBeam* beam = AddCrossBeam();
  CRoom* linked = LinkRoom(beam, "10");
  CRegion* strip = linked->FirstRegion();
  // The beam now starts on its own room, as after its first room was deleted.
  std::unique_ptr<CBeam> moved = room->m_beams.Detach(beam);
  moved->m_pOwner = strip;
  moved->m_nStartLinked = 1;
  strip->m_beams.Add(std::move(moved));

  beam->RemoveLinkedBeamRoom(1);  // deletes the beam itself with its room
  EXPECT_EQ(host.deletedRooms, std::vector<std::string>{"10"});
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_TRUE(room->m_beams.IsEmpty());
  for (const CBeamEnd* end : room->m_beamEnds) EXPECT_EQ(end->m_pBeam, nullptr);
}

TEST_F(BeamFixture, RelinkingByLabelFindsTheBeamRoom) {
  room->m_nId = 1;
  CBeam* beam = AddCrossBeam();
  beam->m_nNumber = 4;
  CRoom* linked = LinkRoom(beam, "77");
  CRegion* strip = linked->FirstRegion();
  strip->m_nBeamRoom = 0;
  beam->m_pLinkedRoom = nullptr;

  beam->RelinkRoomByLabel(doc.m_rooms);
  EXPECT_EQ(beam->m_pLinkedRoom, linked);
  EXPECT_EQ(strip->m_nBeamRoom, 1);
  EXPECT_EQ(beam->m_strLabel, "14");
  EXPECT_EQ(strip->m_strName, "14");

  // An empty label names no room, though most regions have no name.
  beam->m_pLinkedRoom = nullptr;
  beam->m_strLabel.clear();
  beam->RelinkRoomByLabel(doc.m_rooms);
  EXPECT_EQ(beam->m_pLinkedRoom, nullptr);

  // Through the end, for a beam that starts on its own room.
  beam->m_strLabel = "14";
  beam->m_nStartLinked = 1;
  beam->RelinkRoomByLabel(doc.m_rooms);
  EXPECT_EQ(beam->m_pLinkedRoom, nullptr);
  room->m_beamEnds.RelinkOwner(doc.m_rooms);
  EXPECT_EQ(beam->m_pLinkedRoom, linked);
  EXPECT_EQ(beam->m_strLabel, "14");
}

// --- Moving with the room ---------------------------------------------------------------

TEST_F(BeamFixture, MeasuredPointsAndLinkedRoomsMoveWithTheBeam) {
  CBeam* beam = AddCrossBeam();
  beam->m_pLeft = std::make_unique<CPrecisionPoint>(1, 0);
  beam->m_pWidthPoint = std::make_unique<CPrecisionPoint>(0, 2);
  room->m_beams.TransformPoints(CPrecisionPoint(0, 0), kPi / 2);  // clockwise a quarter turn
  ExpectPoint(*beam->m_pLeft, 0, -1, "left");
  ExpectPoint(*beam->m_pWidthPoint, 2, 0, "width point");
  room->m_beams.TranslatePoints(CPrecisionPoint(1, 1));
  ExpectPoint(*beam->m_pLeft, 1, 0, "left");

  CRegion* strip = LinkRoom(beam, "10")->FirstRegion();
  room->m_beams.OffsetLinkedRooms(CPrecisionPoint(2, 0));
  ExpectPoint(*strip->m_vertices.GetAt(0), 2, 0, "linked room offset");
  room->m_beamEnds.TranslatePoints(CPrecisionPoint(2, 0));  // not start-linked: the end moves nothing
  ExpectPoint(*strip->m_vertices.GetAt(0), 2, 0, "end of a beam not start-linked");

  beam->m_nStartLinked = 1;
  room->m_beams.OffsetLinkedRooms(CPrecisionPoint(2, 0));
  ExpectPoint(*strip->m_vertices.GetAt(0), 2, 0, "start-linked beam");
  room->m_beamEnds.TranslatePoints(CPrecisionPoint(0, 3));
  ExpectPoint(*strip->m_vertices.GetAt(0), 2, 3, "end of a start-linked beam");
}

}  // namespace
