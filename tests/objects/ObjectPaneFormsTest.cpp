/*
 * Checks how pane forms react when the drawing changes under them and what they write back to it.
 * Forms are created directly on a fake view host, filled through their public fields and driven by
 * calls such as OnDrawingChange, PlacePreviewOnWall or OnOK. The results are then read from the
 * form, the plan objects, the host's recorded label calls and the document's modified flag. The
 * drop tests share one table of change notices, whose rows say whether the fixture's own region
 * goes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Brace.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Stair.h"
#include "model/TextMessage.h"
#include "objects/ItemPaneForms.h"
#include "objects/LengthPaneForms.h"
#include "tests/support/DrawingChangeCases.h"
#include "tests/support/FakeViewHost.h"
#include "tests/support/PlanBuilder.h"

namespace {

// Two rooms: the pane's own (4 x 3, at the origin) and another one beside it.
class ObjectPaneFormsTest : public ::testing::Test {
 protected:
  // Order matters: members are initialized from top to bottom, so the document must exist before
  // the host takes its address and before the two rooms are added to it. Googletest builds a new
  // fixture for each test, so rooms changed by one test do not reach the next.
  CKOVDoc doc;
  FakeViewHost host{&doc};
  CRegion* own = AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  CRegion* other = AddRectangularRoom(doc, 10, 0, 14, 3, Turn::clockwise);

  // Sends every notice of the table to a new form that holds an object of `own` (hold), and
  // checks that what it holds (held) goes exactly when its region goes.
  template <class Form>
  void ExpectDroppedWithOwnRegion(const std::function<void(Form&)>& hold,
                                  const std::function<const void*(const Form&)>& held) {
    for (const DrawingChangeCase& c : kDrawingChangeCases) {
      SCOPED_TRACE(c.name);
      Form form(&host);
      hold(form);
      ASSERT_NE(held(form), nullptr);
      form.OnDrawingChange(ChangeFor(c, own));
      // Compares two truth values, so a row fails both when the form keeps a pointer it should
      // drop and when it drops one it should keep.
      EXPECT_EQ(held(form) == nullptr, c.dropsOwn);
    }
  }
};

TEST_F(ObjectPaneFormsTest, PanesDropWhatTheyHoldExactlyWhenItsRegionGoes) {
  CStair* stair = own->m_stairs.Add(std::make_unique<CStair>());
  ExpectDroppedWithOwnRegion<StairsForm>([&](StairsForm& f) { f.stairs = stair; },
                                         [](const StairsForm& f) { return f.stairs; });
  ExpectDroppedWithOwnRegion<MarkerForm>([&](MarkerForm& f) { f.region = own; },
                                         [](const MarkerForm& f) { return f.region; });
  CTextMessage* text = own->m_texts.Add(std::make_unique<CTextMessage>(1.0, 1.0, "Kitchen", 0.15));
  ExpectDroppedWithOwnRegion<ModifyTextForm>([&](ModifyTextForm& f) { f.editedText = text; },
                                             [](const ModifyTextForm& f) { return f.editedText; });
  auto camera = std::make_unique<CCamera>();
  // The plain pointer is taken before the move, because the unique_ptr is null once the array has
  // been given the camera.
  CCamera* cameraInPlan = camera.get();
  own->m_cameras.Add(std::move(camera));
  ExpectDroppedWithOwnRegion<PhotoForm>([&](PhotoForm& f) { f.camera = cameraInPlan; },
                                        [](const PhotoForm& f) { return f.camera; });
  CBrace* brace = own->m_braces.Add(std::make_unique<CBrace>(0, 2, -1.0));
  ExpectDroppedWithOwnRegion<BraceLengthForm>([&](BraceLengthForm& f) { f.brace = brace; },
                                              [](const BraceLengthForm& f) { return f.brace; });
}

TEST_F(ObjectPaneFormsTest, BeamPaneDropsEachEndAndTheLinkedRoomWithTheirRegions) {
  for (const DrawingChangeCase& c : kDrawingChangeCases) {
    SCOPED_TRACE(c.name);
    BeamForm form(&host);
    form.first.region = own;
    form.second.region = other;
    form.linkedRoom = own->m_pOwner;
    form.OnDrawingChange(ChangeFor(c, own));
    EXPECT_EQ(form.first.region == nullptr, c.dropsOwn);
    // The second end lies in the other region, so it survives only the rows in which own alone
    // goes. In the remaining rows it must be null, even where dropsOwn is false and the first end
    // stays.
    EXPECT_EQ(form.second.region == nullptr, c.goes != DrawingChangeCase::Goes::ownRegion);
    EXPECT_EQ(form.linkedRoom == nullptr, c.dropsOwn);
  }
}

// Lists wall numbers in array order, so one comparison covers the count, the order and which
// stairs are left.
std::vector<int> WallsOf(const CPlacedStairsArray& stairs) {
  std::vector<int> walls;
  for (const CStair* stair : stairs) walls.push_back(stair->m_nWall);
  return walls;
}

TEST_F(ObjectPaneFormsTest, StairPreviewFollowsThePickAndLeavesPlacedStairs) {
  auto placed = std::make_unique<CStair>();
  // Wall 9 marks the stairs that were there before the preview; no preview below uses that number.
  placed->m_nWall = 9;
  own->m_stairs.Add(std::move(placed));
  StairsForm form(&host);

  // The first argument is the region that holds the preview so far, null while there is none. The
  // last two end up in the stair's m_nReferenceVertex and m_nWall, here 1 and 2.
  form.PlacePreviewOnWall(nullptr, *own, 1, 2);
  EXPECT_EQ(WallsOf(own->m_stairs), (std::vector<int>{9, 2}));
  ASSERT_EQ(form.stairs, own->m_stairs.GetLast());
  EXPECT_EQ(form.stairs->m_nReferenceVertex, 1);
  EXPECT_EQ(form.previewFlag, 1);

  // The same region: the preview moves, nothing is added.
  CStair* preview = form.stairs;
  form.PlacePreviewOnWall(own, *own, 2, 3);
  EXPECT_EQ(form.stairs, preview);
  EXPECT_EQ(WallsOf(own->m_stairs), (std::vector<int>{9, 3}));
  EXPECT_EQ(preview->m_nReferenceVertex, 2);

  // Another region: only the preview leaves the previous region.
  form.PlacePreviewOnWall(own, *other, 0, 1);
  EXPECT_EQ(WallsOf(own->m_stairs), (std::vector<int>{9}));
  EXPECT_EQ(WallsOf(other->m_stairs), (std::vector<int>{1}));
  EXPECT_EQ(form.stairs, other->m_stairs.GetLast());

  // Stairs placed after the preview are the previous region's last: they stay.
  auto later = std::make_unique<CStair>();
  later->m_nWall = 7;
  other->m_stairs.Add(std::move(later));
  form.PlacePreviewOnWall(other, *own, 0, 0);
  // Wall 1 is the earlier preview. It is no longer the last of its region, so it stays there as
  // well, and own gets a new preview behind wall 9.
  EXPECT_EQ(WallsOf(other->m_stairs), (std::vector<int>{1, 7}));
  EXPECT_EQ(WallsOf(own->m_stairs), (std::vector<int>{9, 0}));
}

// A pane that counts the view's part of an added marker.
class RecordingMarkerForm : public MarkerForm {
 public:
  using MarkerForm::MarkerForm;
  std::vector<int> applied;

 protected:
  // Replaces the base method without calling it, so OnOK runs with only the height kind recorded.
  void ApplyMarkerToView(int heightKind) override { applied.push_back(heightKind); }
};

std::vector<double> HeightsOf(const CPrecisionPointArray& markers) {
  std::vector<double> heights;
  for (const CPrecisionPoint* marker : markers) heights.push_back(marker->z);
  return heights;
}

TEST_F(ObjectPaneFormsTest, MarkerOkSetsAddsEditsAndDeletesTheHeightOfItsKind) {
  struct Case {
    const char* name;
    // 3 adds a marker; 4 works on the markers already there, where resultMode 0 edits and 2
    // deletes.
    int kind;
    int heightKind;
    int resultMode;
    // Deleting unsets the room's height although one marker remains: with 2.4 and 2.5 on the
    // ceiling, 2.4 goes, 2.5 stays and the height becomes kUnsetHeight.
    double ceiling;  // the room's heights after OK
    double falseCeiling;
    std::vector<double> ceilingMarkers;  // the markers' heights after OK
    std::vector<double> falseCeilingMarkers;
    // Filled only by the add rows. Their marker lists stay as they were, since placing the marker
    // is left to ApplyMarkerToView.
    std::vector<int> applied;
  };
  // Two markers of each kind: an edit sets the last one, a delete removes the first one.
  const Case cases[] = {
      {"add ceiling height", 3, 0, 0, 2.7, 2.2, {2.4, 2.5}, {2.1, 2.2}, {0}},
      {"add false ceiling height", 3, 1, 0, 2.5, 2.7, {2.4, 2.5}, {2.1, 2.2}, {1}},
      {"edit ceiling height", 4, 0, 0, 2.7, 2.2, {2.4, 2.7}, {2.1, 2.2}, {}},
      {"edit false ceiling height", 4, 1, 0, 2.5, 2.7, {2.4, 2.5}, {2.1, 2.7}, {}},
      {"delete ceiling height", 4, 0, 2, kUnsetHeight, 2.2, {2.5}, {2.1, 2.2}, {}},
      {"delete false ceiling height", 4, 1, 2, 2.5, kUnsetHeight, {2.4, 2.5}, {2.2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // OnOK changes heights and markers, so every row starts from a document of its own.
    CKOVDoc caseDoc;
    FakeViewHost caseHost(&caseDoc);
    CRegion* region = AddRectangularRoom(caseDoc, 0, 0, 4, 3, Turn::clockwise);
    CRoom& room = *region->m_pOwner;
    room.m_dCeilingHeight = 2.5;
    room.m_dFalseCeilingHeight = 2.2;
    for (double z : {2.4, 2.5}) region->m_ceilingMarkers.Add(std::make_unique<CPrecisionPoint>(1.0, 1.0, z));
    for (double z : {2.1, 2.2}) region->m_falseCeilingMarkers.Add(std::make_unique<CPrecisionPoint>(2.0, 2.0, z));
    // Cleared after the setup, so that the flag found set at the end comes from OnOK.
    caseDoc.SetModifiedFlag(false);

    RecordingMarkerForm form(&caseHost);
    form.region = region;
    form.kind = c.kind;
    form.heightKind = c.heightKind;
    form.resultMode = c.resultMode;
    form.height = 2.7;
    form.OnOK();

    EXPECT_DOUBLE_EQ(room.m_dCeilingHeight, c.ceiling);
    EXPECT_DOUBLE_EQ(room.m_dFalseCeilingHeight, c.falseCeiling);
    EXPECT_EQ(HeightsOf(region->m_ceilingMarkers), c.ceilingMarkers);
    EXPECT_EQ(HeightsOf(region->m_falseCeilingMarkers), c.falseCeilingMarkers);
    EXPECT_EQ(form.applied, c.applied);
    EXPECT_EQ(caseHost.labelCalls, (std::vector<std::string>{"name 0", "covering 0", "ceiling 0", "floor 0"}));
    EXPECT_TRUE(caseDoc.IsModified());
  }
}

TEST_F(ObjectPaneFormsTest, MarkerOkWithoutItsRegionChangesNothing) {
  RecordingMarkerForm form(&host);
  form.region = own;
  // This notice makes the form drop its region, so the OnOK below runs with none.
  form.OnDrawingChange(DrawingChange::Replaced());
  doc.SetModifiedFlag(false);
  form.OnOK();
  EXPECT_TRUE(form.applied.empty());
  EXPECT_TRUE(host.labelCalls.empty());
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ObjectPaneFormsTest, BraceLengthShowsThePlanLengthAndTheFixedLength) {
  // A wall 2 along x, then 1 up: the brace from the first vertex to the third is sqrt(5) long.
  CRegion* triangle = AddRoom(doc, {{0, 0}, {2, 0}, {2, 1}, {0, 0}});
  // A brace holds only vertex indices; the form looks up their coordinates in the host's current
  // region.
  host.currentRegion = triangle;
  struct Case {
    const char* name;
    int from, to;
    double stored;  // the brace's length, -1 when not fixed
    std::string text;
    double fixedLength;
    int fixFlag;
  };
  // Any stored length from zero up counts as fixed, so 0.0 gives flag 1. If either vertex is not
  // in the region, the stored 2.5 is not taken over: the text is empty, the length -1 and the flag
  // 0.
  const Case cases[] = {
      {"not fixed", 0, 2, -1.0, "2.236", -1.0, 0},
      {"fixed", 0, 2, 2.5, "2.236", 2.5, 1},
      {"along a wall, fixed at zero", 0, 1, 0.0, "2.000", 0.0, 1},
      {"a vertex outside the region", 0, 7, 2.5, "", -1.0, 0},
      {"a negative vertex", -1, 2, 2.5, "", -1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the form, which keeps a plain pointer to it, so the brace is destroyed last.
    CBrace brace(c.from, c.to, c.stored);
    BraceLengthForm form(&host);
    form.brace = &brace;
    form.ShowBraceLength();
    EXPECT_EQ(form.lengthText, c.text);
    EXPECT_EQ(form.ControlText(1020), c.text);
    EXPECT_DOUBLE_EQ(form.fixedLength, c.fixedLength);
    EXPECT_EQ(form.fixFlag, c.fixFlag);
  }
}

}  // namespace
