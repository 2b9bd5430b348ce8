/*
 * Pins down how precision points compare, measure, move and are stored, and then how lists of them
 * behave. The single-point rules come first because the lists build on them: duplicates are judged
 * by closeness, rotation and offset act point by point, and copies start with a clear mark. The
 * last tests cover a list with a backup of its points, where saving has to precede restoring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/Geometry.h"
#include "model/PrecisionPoint.h"
#include "platform/core/Archive.h"

namespace {

// The point is taken by non-const reference because storing changes it: Serialize clears its mark.
// An archive made without data is one to write to.
std::string Stored(CPrecisionPoint& p) {
  Archive ar;
  p.Serialize(ar);
  return ar.Buffer();
}

// --- Comparisons ---------------------------------------------------------------------

struct ComparisonCase {
  const char* what;
  CPrecisionPoint a, b;
  // Expected answers of IsSamePosition, IsEqual and IsNear, in that order.
  bool same, equal, near;
};

TEST(PointComparison, ToleranceTable) {
  // IsEqual is the strictest and accepts a gap of exactly 1e-5. IsNear ends just short of 2e-4 and
  // IsSamePosition just short of 0.001. The limit applies to each axis: 0.0009 in both x and y is
  // about 0.00127 in a straight line, yet still the same position. Mirror images catch a
  // comparison of absolute values, and the height plays no part.
  const ComparisonCase cases[] = {
      {"identical, heights apart", {2, 3, 0}, {2, 3, 99}, true, true, true},
      {"0.0009 apart in x and y", {0, 0}, {0.0009, 0.0009}, true, false, false},
      {"0.001 apart in x", {0, 0}, {0.001, 0}, false, false, false},
      {"0.001 apart in y", {5, 0}, {5, -0.001}, false, false, false},
      {"mirror images about the y axis", {1, 0}, {-1, 0}, false, false, false},
      {"mirror images about the x axis", {0, 1}, {0, -1}, false, false, false},
      {"exactly 1e-5 apart in x", {0, 0}, {1e-5, 0}, true, true, true},
      {"1.1e-5 apart in x", {0, 0}, {1.1e-5, 0}, true, false, true},
      {"1.9e-4 apart in y", {0, 0}, {0, 1.9e-4}, true, false, true},
      {"exactly 2e-4 apart in x", {0, 0}, {2e-4, 0}, true, false, false},
  };
  for (const ComparisonCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a.IsSamePosition(c.b), c.same);
    EXPECT_EQ(c.b.IsSamePosition(c.a), c.same);
    EXPECT_EQ(c.a.IsEqual(c.b), c.equal);
    EXPECT_EQ(c.b.IsEqual(c.a), c.equal);
    EXPECT_EQ(c.a.IsNear(c.b), c.near);
    EXPECT_EQ(c.b.IsNear(c.a), c.near);
  }
}

TEST(PointComparison, WithinBoxWidenedOnEverySideWhicheverCornerComesFirst) {
  const CPrecisionPoint lowLeft(0, 0), highRight(10, 5);
  // The margin lies between 0.0009, which is still inside, and 0.0011, which is not. Each side of
  // the box has a case just beyond it.
  struct {
    CPrecisionPoint p;
    bool inside;
  } cases[] = {
      {{5, 2.5}, true},      {{-0.0009, 0}, true},  {{10.0009, 5.0009}, true}, {{-0.0011, 1}, false},
      {{10.0011, 1}, false}, {{1, -0.0011}, false}, {{1, 5.0011}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
    EXPECT_EQ(c.p.IsWithinBox(lowLeft, highRight), c.inside);
    EXPECT_EQ(c.p.IsWithinBox(highRight, lowLeft), c.inside);
  }
}

TEST(PointMeasure, DistanceIsPlanarAndZeroBelowTheDeadZone) {
  const CPrecisionPoint origin(0, 0, 0);
  // Very short distances collapse to exactly zero: 0.003 gives 0, while 0.0032 comes back
  // unchanged. Callers can therefore test for zero before dividing by a length.
  EXPECT_EQ(origin.Distance(CPrecisionPoint(0.003, 0)), 0.0);
  EXPECT_EQ(origin.Distance(CPrecisionPoint(0, -0.003)), 0.0);
  EXPECT_DOUBLE_EQ(origin.Distance(CPrecisionPoint(0.0032, 0)), 0.0032);
  // The height difference of 100 is ignored: 3 and 4 give 5.
  EXPECT_DOUBLE_EQ(origin.Distance(CPrecisionPoint(3, 4, 100)), 5.0);
  EXPECT_DOUBLE_EQ(CPrecisionPoint(-1, -1, -7).Distance(CPrecisionPoint(2, 3, 7)), 5.0);
}

TEST(PointMeasure, DotProductIncludesHeights) {
  // The heights add 3 * 6 = 18, so the result is 12; without them it would be -6.
  EXPECT_DOUBLE_EQ(CPrecisionPoint(1, 2, 3).DotProduct(CPrecisionPoint(4, -5, 6)), 4 - 10 + 18);
}

// --- Transforms ----------------------------------------------------------------------

TEST(PointTransform, PointAtBearingMeasuresClockwiseFromNorthAndDropsTheHeight) {
  const CPrecisionPoint from(1, 2, 5);
  // A bearing uses the sine for x and the cosine for y, the reverse of the usual mathematical
  // angle. A quarter turn over 3 units therefore leads from (1, 2) to (4, 2).
  const CPrecisionPoint east = from.PointAtBearing(kPi / 2, 3);
  EXPECT_NEAR(east.x, 4, 1e-15);
  EXPECT_NEAR(east.y, 2, 1e-15);
  EXPECT_EQ(east.z, 0.0);
  const CPrecisionPoint north = from.PointAtBearing(0, 3);
  EXPECT_DOUBLE_EQ(north.x, 1);
  EXPECT_DOUBLE_EQ(north.y, 5);
  // At 225 degrees sine and cosine are both about -0.7071; times the square root of 2 this is one
  // unit west and one south, giving (0, 1).
  const CPrecisionPoint southWest = from.PointAtBearing(5 * kPi / 4, std::sqrt(2.0));
  EXPECT_NEAR(southWest.x, 0, 1e-15);
  EXPECT_NEAR(southWest.y, 1, 1e-15);
}

TEST(PointTransform, RotateAboutTurnsClockwiseForAPositiveAngleAndKeepsTheHeight) {
  CPrecisionPoint p(0, 1, 7);
  // The centre's height of 100 must not affect the point, which keeps its own 7. North turns to
  // east, so (0, 1) becomes (1, 0).
  p.RotateAbout(CPrecisionPoint(0, 0, 100), kPi / 2);
  EXPECT_NEAR(p.x, 1, 1e-15);
  EXPECT_NEAR(p.y, 0, 1e-15);
  EXPECT_EQ(p.z, 7);

  CPrecisionPoint q(3, 2);  // one unit east of the centre
  // A centre away from the origin shows that the rotation works on the difference to the centre,
  // here (1, 0), and adds the centre back afterwards.
  q.RotateAbout(CPrecisionPoint(2, 2), kPi / 2);
  EXPECT_NEAR(q.x, 2, 1e-15);
  EXPECT_NEAR(q.y, 1, 1e-15);  // now one unit south
  q.RotateAbout(CPrecisionPoint(2, 2), -kPi / 2);
  EXPECT_NEAR(q.x, 3, 1e-15);
  EXPECT_NEAR(q.y, 2, 1e-15);
}

TEST(PointTransform, OffsetAddsAllThreeCoordinates) {
  CPrecisionPoint p(1, 2, 3);
  p.Offset(CPrecisionPoint(10, -20, 0.5));
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, -18);
  EXPECT_EQ(p.z, 3.5);
}

// --- Mark, copies and the stored record ----------------------------------------------

TEST(PointCopy, CopyConstructionClearsTheMarkAndCopyKeepsIt) {
  CPrecisionPoint marked(1, 2, 3);
  // The mark belongs to the individual object. A newly constructed copy starts at 0, and Copy
  // leaves the target's own 4 in place instead of bringing over the 9.
  marked.mark = 9;
  const CPrecisionPoint constructed(marked);
  EXPECT_EQ(constructed.mark, 0);
  EXPECT_EQ(constructed.z, 3);

  CPrecisionPoint target(0, 0, 0);
  target.mark = 4;
  target.Copy(marked);
  EXPECT_EQ(target.x, 1);
  EXPECT_EQ(target.y, 2);
  EXPECT_EQ(target.z, 3);
  EXPECT_EQ(target.mark, 4);
}

TEST(PointRecord, StoresThreeLittleEndianDoublesAndNothingElse) {
  CPrecisionPoint p(1.0, -2.0, 0.5);
  p.mark = 3;
  // The length 24 has to be given because the text contains zero bytes; without it the string
  // would end at the first one and be empty.
  const std::string expected(
      "\x00\x00\x00\x00\x00\x00\xF0\x3F"   // 1.0
      "\x00\x00\x00\x00\x00\x00\x00\xC0"   // -2.0
      "\x00\x00\x00\x00\x00\x00\xE0\x3F",  // 0.5
      24);
  EXPECT_EQ(Stored(p), expected);
  // Storing clears the mark as well as leaving it out of the record.
  EXPECT_EQ(p.mark, 0);
}

TEST(PointRecord, LoadingReadsTheCoordinatesAndClearsTheMark) {
  CPrecisionPoint original(1234.5678, -0.000125, 1e10);
  const std::string bytes = Stored(original);
  CPrecisionPoint loaded(7, 7, 7);
  loaded.mark = 5;
  Archive in(bytes);
  loaded.Serialize(in);
  // Exact comparison is right here, as the full eight bytes of each double are stored and nothing
  // is rounded.
  EXPECT_EQ(loaded.x, 1234.5678);
  EXPECT_EQ(loaded.y, -0.000125);
  EXPECT_EQ(loaded.z, 1e10);
  EXPECT_EQ(loaded.mark, 0);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(PointRecord, TruncatedRecordRaisesAnArchiveError) {
  CPrecisionPoint original(1, 2, 3);
  // One byte is cut from the 24, so x and y are complete and the failure comes while reading z.
  const std::string bytes = Stored(original).substr(0, 23);
  CPrecisionPoint loaded;
  Archive in(bytes);
  try {
    loaded.Serialize(in);
    FAIL() << "a cut record was accepted";
  } catch (const ArchiveException& e) {
    // The exception is caught by hand so that its cause can be checked as well as its type.
    EXPECT_EQ(e.GetCause(), ArchiveException::endOfFile);
  }
}

// --- Point lists ---------------------------------------------------------------------

CPrecisionPointArray MakeList(std::initializer_list<CPrecisionPoint> points) {
  // The points in the braces vanish after the call, so the list has to hold points of its own.
  CPrecisionPointArray list;
  for (const CPrecisionPoint& p : points) list.Add(p);
  return list;
}

TEST(PointList, CopyFromReplacesWithIndependentCopiesWithClearedMarks) {
  CPrecisionPointArray source = MakeList({{1, 1, 1}, {2, 2, 2}});
  source.GetAt(0)->mark = 8;
  // The target starts longer than the source, so leftovers from the old contents would show in its
  // size.
  CPrecisionPointArray target = MakeList({{9, 9}, {9, 9}, {9, 9}});
  target.CopyFrom(source);
  ASSERT_EQ(target.GetSize(), 2);
  EXPECT_NE(target.GetAt(0), source.GetAt(0));
  EXPECT_EQ(target.GetAt(0)->mark, 0);
  EXPECT_EQ(target.GetAt(1)->z, 2);
  source.GetAt(1)->x = 50;
  EXPECT_EQ(target.GetAt(1)->x, 2);

  // A copy that emptied the target first would lose the points here, since target and source are
  // the same list.
  target.CopyFrom(target);  // copying a list onto itself keeps it
  EXPECT_EQ(target.GetSize(), 2);
}

TEST(PointList, CopyCoordinatesFromAShorterListFailsAtTheFirstMissingIndex) {
  const CPrecisionPointArray source = MakeList({{1, 2, 3}});
  CPrecisionPointArray target = MakeList({{0, 0}, {5, 5, 5}});
  target.GetAt(0)->mark = 6;
  // The copy runs over the target's indexes and fails at index 1. Point 0 has already been changed
  // by then and is not put back; its mark survives because just the coordinates are written.
  EXPECT_THROW(target.CopyCoordinates(source), InvalidArgumentException);
  EXPECT_EQ(target.GetAt(0)->x, 1);
  EXPECT_EQ(target.GetAt(0)->z, 3);
  EXPECT_EQ(target.GetAt(0)->mark, 6);
  EXPECT_EQ(target.GetAt(1)->x, 5);
}

TEST(PointList, RemoveDuplicatesKeepsTheLastOfEachRun) {
  // Each of the first three points is within 0.001 of its neighbour on both axes, so they form one
  // run.
  CPrecisionPointArray list = MakeList({{0, 0}, {0.0005, 0}, {0.0009, 0.0009}, {5, 5}, {0, 0}});
  const CPrecisionPoint* lastOfRun = list.GetAt(2);
  const CPrecisionPoint* b = list.GetAt(3);
  list.RemoveDuplicates();
  ASSERT_EQ(list.GetSize(), 3);
  // Comparing addresses shows that the surviving point is the original object, not a new one with
  // the same coordinates.
  EXPECT_EQ(list.GetAt(0), lastOfRun);
  EXPECT_EQ(list.GetAt(1), b);
  EXPECT_EQ(list.GetAt(2)->x, 0);  // a repeat that is not consecutive stays

  CPrecisionPointArray empty;
  empty.RemoveDuplicates();
  EXPECT_EQ(empty.GetSize(), 0);
}

TEST(PointList, RotateAndOffsetMoveEveryPoint) {
  // Clockwise by a quarter turn, north (0, 1) goes to east (1, 0) and west (-1, 0) to north (0,
  // 1). The second height stays 3 through the rotation and becomes 4 with the offset.
  CPrecisionPointArray list = MakeList({{0, 1, 2}, {-1, 0, 3}});
  list.RotateAbout(CPrecisionPoint(0, 0), kPi / 2);
  EXPECT_NEAR(list.GetAt(0)->x, 1, 1e-15);
  EXPECT_NEAR(list.GetAt(0)->y, 0, 1e-15);
  EXPECT_NEAR(list.GetAt(1)->x, 0, 1e-15);
  EXPECT_NEAR(list.GetAt(1)->y, 1, 1e-15);
  list.Offset(CPrecisionPoint(1, 1, 1));
  EXPECT_NEAR(list.GetAt(1)->y, 2, 1e-15);
  EXPECT_EQ(list.GetAt(1)->z, 4);
}

TEST(PointList, StoredAsObjectsAndLoadedBack) {
  CPrecisionPointArray list = MakeList({{1, 2, 3}, {-4, 5.5, 0}});
  Archive out;
  list.Serialize(out, nullptr);
  // Loading replaces the point already in the list; appending would give a size of 3.
  CPrecisionPointArray loaded = MakeList({{9, 9}});
  Archive in(out.Buffer());
  loaded.Serialize(in, nullptr);
  in.Close();
  ASSERT_EQ(loaded.GetSize(), 2);
  EXPECT_EQ(loaded.GetAt(0)->z, 3);
  EXPECT_EQ(loaded.GetAt(1)->x, -4);
  EXPECT_EQ(loaded.GetAt(1)->y, 5.5);
}

TEST(PointPlusList, BackupHoldsDeepCopiesUntilRestored) {
  CPrecisionPointPlusArray path;
  path.Add(1, 1);
  path.Add(2, 2);
  path.SaveBackup();
  // Changing a point in place would also alter the backup if both lists shared the object.
  path.GetAt(0)->x = 100;
  path.Add(3, 3);
  EXPECT_EQ(path.Backup().GetAt(0)->x, 1);

  path.RestoreBackup();
  ASSERT_EQ(path.GetSize(), 2);
  EXPECT_EQ(path.GetAt(0)->x, 1);
  // Restoring uses up the backup, so another save is needed before the next restore.
  EXPECT_EQ(path.Backup().GetSize(), 0);

  path.SaveBackup();
  path.ClearBackup();
  EXPECT_EQ(path.Backup().GetSize(), 0);
  // Clearing discards the backup and leaves the current points alone.
  EXPECT_EQ(path.GetSize(), 2);
}

TEST(PointPlusList, RestoringABackupNeverSavedLeavesAnEmptyList) {
  CPrecisionPointPlusArray path;
  path.Add(1, 1);
  // An empty backup is restored like any other, so the current point is lost; save before calling
  // this.
  path.RestoreBackup();
  EXPECT_EQ(path.GetSize(), 0);
}

TEST(PointPlusList, OnlyThePointsAreStored) {
  CPrecisionPointPlusArray path;
  path.Add(1, 1);
  // The backup holds one point while the list goes on to two, so any trace of it in the archive
  // would make the bytes differ from those of a plain list.
  path.SaveBackup();
  path.Add(2, 2);
  Archive withBackup;
  path.Serialize(withBackup, nullptr);

  CPrecisionPointArray plain;
  plain.Add(1, 1);
  plain.Add(2, 2);
  Archive withoutBackup;
  plain.Serialize(withoutBackup, nullptr);
  EXPECT_EQ(withBackup.Buffer(), withoutBackup.Buffer());
}

}  // namespace
