// Transforming the rooms chosen in the select-rooms pane: moves by typed amounts and to typed
// points, turns by typed angles and to match a wall, the walk to a measured point, the end of the
// transformation with its undo, and the two points of a file transformation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>
#include <string>

#include "AppUnderTest.h"
#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "ViewFixture.h"
#include "app/SplitterFrame.h"
#include "model/FileTransformation.h"
#include "model/Line.h"
#include "model/Station.h"
#include "platform/gui/CommandRegistry.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

namespace {

constexpr char kAccept[] = "Accept changes to room?";

// A 400 x 300 view (plan x from -20 to 20, y from -15 to 15) over a drawing with rooms A
// (0,0)-(4,4) and B (10,0)-(14,4), and a room C (30,0)-(34,4) that is never chosen.
class RoomTransforms : public ViewFixture {
 protected:
  RoomTransforms() {
    a = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise);
    b = AddRectangularRoom(doc, 10, 0, 14, 4, Turn::clockwise);
    c = AddRectangularRoom(doc, 30, 0, 34, 4, Turn::clockwise);
    a->m_pOwner->m_path.Add(1, 1);
  }

  // What the select-rooms pane's OK leaves: the rooms chosen, marked, the undo snapshot taken,
  // mode 10 at the transform menu with nothing changed yet.
  void ChooseRooms(std::initializer_list<CRegion*> regions) {
    CRoomSet& set = view.m_panes.selectRooms->m_rooms;
    for (CRegion* region : regions) {
      set.Add(region->m_pOwner);
      region->m_nState = 6;
    }
    doc.SaveUndoState();
    view.SetMode(kModeTransformRoom);
    view.SetPrompt(kStepTransformMenu);
    view.SetTransformUnchanged(1);
    view.m_regions.current = a;
  }
  void AddStation(double x, double y) {
    doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(x, y), "S1", 0.0));
  }
  void Key(int key) { view.OnKeyDown(key, 1, 0); }
  bool InDrawing(const CRegion* region) const {
    for (const CRoom* room : doc.m_rooms)
      for (const CRegion* r : room->m_regions)
        if (r == region) return true;
    return false;
  }
  void ExpectBackAtMenu() {
    EXPECT_EQ(view.Mode(), kModeTransformRoom);
    EXPECT_EQ(view.PromptStep(), kStepTransformMenu);
  }

  CRegion* a = nullptr;
  CRegion* b = nullptr;
  CRegion* c = nullptr;
};

// The point turned about the centre as the rooms turn (clockwise, degrees).
CPrecisionPoint Turned(CPrecisionPoint p, const CPrecisionPoint& centre, double degrees) {
  p.RotateAbout(centre, degrees * kPi / 180.0);
  return p;
}

}  // namespace

TEST_F(RoomTransforms, MovingByAnAmountMovesTheChosenRoomsAndTheStationsOnlyWhenAsked) {
  for (int withStations : {0, 1}) {
    SCOPED_TRACE(withStations);
    a->m_pOwner->m_path.DeleteAllElements();
    a->m_pOwner->m_path.Add(1, 1);
    doc.m_stations.DeleteAllElements();
    AddStation(5, 5);
    ChooseRooms({a, b});
    view.SetTransformStations(withStations);
    const double ax = a->m_vertices.GetAt(1)->x;
    const double bx = b->m_vertices.GetAt(1)->x;
    const double az = a->m_vertices.GetAt(1)->z;
    shell.dialogs.ExpectMarker(MarkerEntry{2, "Translate", 3.0, -2.0, 0.5, false, {}});
    view.OnMoveByArbitraryAmount();

    ASSERT_EQ(shell.dialogs.markerBoxes.size(), static_cast<size_t>(withStations + 1));
    EXPECT_EQ(shell.dialogs.markerBoxes.back().kind, 2);
    EXPECT_EQ(shell.dialogs.markerBoxes.back().caption, "Translate");
    EXPECT_DOUBLE_EQ(a->m_vertices.GetAt(1)->x, ax + 3.0);
    EXPECT_DOUBLE_EQ(a->m_vertices.GetAt(1)->z, az + 0.5);
    EXPECT_DOUBLE_EQ(b->m_vertices.GetAt(1)->x, bx + 3.0);
    EXPECT_DOUBLE_EQ(a->m_pOwner->m_path.GetAt(0)->x, 4.0);
    ExpectVertices(*c, {{30, 0}, {30, 4}, {34, 4}, {34, 0}, {30, 0}});
    EXPECT_DOUBLE_EQ(doc.m_stations.GetAt(0)->m_position.x, withStations ? 8.0 : 5.0);
    EXPECT_EQ(view.TransformUnchanged(), 0);
    ExpectBackAtMenu();
    view.m_panes.selectRooms->m_rooms.RemoveAll();
  }
}

TEST_F(RoomTransforms, MovingToAPointPutsTheChosenVertexOnIt) {
  AddStation(5, 5);
  ChooseRooms({a, b});
  view.SetTransformStations(1);
  a->m_nSelectedItem = -1;
  view.OnMoveToArbitraryPoint();
  ASSERT_EQ(view.PromptStep(), kStepMoveToPoint);
  EXPECT_EQ(a->m_nSelectedItem, 0);
  Key(VK_RIGHT);  // vertex 1, (0, 4)
  shell.dialogs.ExpectMarker(MarkerEntry{2, "Translate", 20.0, 30.0, 0.0, false, {}});
  Key(VK_RETURN);

  ExpectVertices(*a, {{20, 26}, {20, 30}, {24, 30}, {24, 26}, {20, 26}});
  ExpectVertices(*b, {{30, 26}, {30, 30}, {34, 30}, {34, 26}, {30, 26}});
  EXPECT_DOUBLE_EQ(doc.m_stations.GetAt(0)->m_position.y, 31.0);
  ExpectBackAtMenu();

  // Cancel leaves everything where it is and the step waits.
  view.OnMoveToArbitraryPoint();
  shell.dialogs.ExpectMarker(MarkerEntry{}, false);
  Key(VK_RETURN);
  EXPECT_EQ(view.PromptStep(), kStepMoveToPoint);
  ExpectVertices(*a, {{20, 26}, {20, 30}, {24, 30}, {24, 26}, {20, 26}});
  Key(VK_ESCAPE);
  ExpectBackAtMenu();
  EXPECT_EQ(a->m_nState, 6);
  EXPECT_EQ(b->m_nState, 6);
}

TEST_F(RoomTransforms, ATypedAngleIsReadAsDegreesMinutesSecondsWithItsSign) {
  struct Case {
    double typed;
    double degrees;
  };
  const Case cases[] = {{90.3, 90.5}, {-10.0, 350.0}, {-10.3, 349.5}, {370.0, 10.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    a->m_vertices.GetAt(1)->x = 0.0;
    a->m_vertices.GetAt(1)->y = 4.0;
    ChooseRooms({a});
    view.OnRotateByArbitraryAmount();
    ASSERT_EQ(view.PromptStep(), kStepRotateByAngle);
    shell.dialogs.ExpectLength(k.typed);
    Key(VK_RETURN);
    ASSERT_FALSE(shell.dialogs.lengthBoxes.empty());
    EXPECT_EQ(shell.dialogs.lengthBoxes.back().caption, "Enter Angle:");
    EXPECT_EQ(shell.dialogs.lengthBoxes.back().prompt, "Angle(DMS)");
    const CPrecisionPoint expected = Turned(CPrecisionPoint(0, 4), CPrecisionPoint(0, 0), k.degrees);
    EXPECT_NEAR(a->m_vertices.GetAt(1)->x, expected.x, 1e-9);
    EXPECT_NEAR(a->m_vertices.GetAt(1)->y, expected.y, 1e-9);
    ExpectBackAtMenu();
    view.m_panes.selectRooms->m_rooms.RemoveAll();
  }
}

TEST_F(RoomTransforms, RotatingToMatchAWallTurnsTheShortWayAndOtherKeysDoNotTurn) {
  // The target wall of C runs at bearing 170; A's first wall runs north.
  CRegion* target = AddRoom(
      doc, {{-15, 0}, {-15 + 5 * std::sin(170 * kPi / 180), 5 * std::cos(170 * kPi / 180)}, {-10, -5}, {-15, 0}});
  ChooseRooms({a});

  auto pickWalls = [&] {
    view.OnRotateToMatchWall();
    ASSERT_EQ(view.PromptStep(), kStepRotatePivot);
    Key(VK_RETURN);  // pivot: vertex 0 at (0, 0)
    ASSERT_EQ(view.PromptStep(), kStepRotateRoomWall);
    EXPECT_EQ(a->m_nSelectedItem, 4);  // the wall that ends at the pivot
    Key(VK_RIGHT);                     // wall 1, (0, 0) to (0, 4)
    Key(VK_RETURN);
    ASSERT_EQ(view.PromptStep(), kStepRotateTargetWall);
  };

  // A key other than an arrow or Enter at the last step turns nothing.
  pickWalls();
  Key('K');
  ExpectBackAtMenu();
  ExpectVertices(*a, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});

  pickWalls();
  view.StorePromptDirectly(kStepRotateTargetRoom);
  CursorAt(-13, -3);
  Key(VK_RETURN);
  ASSERT_EQ(view.PromptStep(), kStepRotateTargetWall);
  ASSERT_EQ(view.m_regions.current, target);
  EXPECT_EQ(target->m_nSelectedItem, 1);
  Key(VK_RETURN);

  ExpectBackAtMenu();
  const CPrecisionPoint& p0 = *a->m_vertices.GetAt(0);
  const CPrecisionPoint& p1 = *a->m_vertices.GetAt(1);
  EXPECT_NEAR(p0.x, 0.0, 1e-9);
  EXPECT_NEAR(p0.y, 0.0, 1e-9);
  // Turned by 10 degrees (the far end moved along a chord of 10 degrees), not by 170.
  EXPECT_NEAR(p1.Distance(CPrecisionPoint(0, 4)), 2 * 4 * std::sin(5 * kPi / 180), 1e-9);
  const double bearing = CLine(p0, p1).GetBearing();
  EXPECT_NEAR(std::fmod(bearing, 180.0), 170.0, 1e-6);
  EXPECT_EQ(view.TransformUnchanged(), 0);
}

TEST_F(RoomTransforms, AWalkFromAnotherRoomPlacesTheMovedPointAtItsEnd) {
  AddStation(5, 5);
  ChooseRooms({a});
  view.SetTransformStations(1);
  // Two downloaded readings, both marked "R": only the second turns the bearing.
  doc.m_distoBuffer.AddReading(3.0, "R");
  doc.m_distoBuffer.AddReading(2.0, "R");

  view.OnMoveToMeasuredPoint();
  ASSERT_EQ(view.PromptStep(), kStepMovedRoomPoint);
  CursorAt(12, 2);
  Key(VK_RETURN);  // A's vertex 0 is the moved point; the room under the cursor is B
  ASSERT_EQ(view.PromptStep(), kStepMeasuredFromPoint);
  ASSERT_EQ(view.m_regions.current, b);
  EXPECT_EQ(view.m_regions.transform, a);
  b->m_nSelectedItem = 0;  // the walk starts at (10, 0)
  Key(VK_RETURN);
  ASSERT_EQ(view.PromptStep(), kStepMeasuredPath);
  EXPECT_EQ(view.m_regions.current, a);

  Key('R');  // 3 north: the first reading keeps the bearing
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 0.0);
  Key('R');  // "R" turns to 90: 2 east
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 90.0);
  // The calculator's value goes to the walk too.
  view.UseCalculatorValue(1.0);
  ASSERT_EQ(a->m_pOwner->m_path.GetSize(), 4);
  EXPECT_NEAR(a->m_pOwner->m_path.GetLast()->x, 13.0, 1e-9);
  EXPECT_NEAR(a->m_pOwner->m_path.GetLast()->y, 3.0, 1e-9);
  ExpectVertices(*a, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});

  view.OnEndRoomAtStartOfRoom();  // Ctrl+X
  ExpectVertices(*a, {{13, 3}, {13, 7}, {17, 7}, {17, 3}, {13, 3}}, 1e-9);
  ExpectVertices(*b, {{10, 0}, {10, 4}, {14, 4}, {14, 0}, {10, 0}});
  EXPECT_EQ(a->m_pOwner->m_nLinkIndex, 1);
  EXPECT_NEAR(doc.m_stations.GetAt(0)->m_position.x, 18.0, 1e-9);
  // The walk stays where it was measured.
  EXPECT_NEAR(a->m_pOwner->m_path.GetAt(0)->x, 10.0, 1e-9);
  ExpectBackAtMenu();
  EXPECT_EQ(view.m_regions.current, a);
  EXPECT_EQ(a->m_nState, 6);
  EXPECT_EQ(view.TransformUnchanged(), 0);
}

TEST_F(RoomTransforms, EscapingTheWalkGivesTheRoomItsPathBack) {
  ChooseRooms({a});
  view.OnMoveToMeasuredPoint();
  CursorAt(12, 2);
  Key(VK_RETURN);
  b->m_nSelectedItem = 0;
  Key(VK_RETURN);
  shell.dialogs.ExpectLength(2.5);
  Key('2');
  EXPECT_EQ(a->m_pOwner->m_path.GetSize(), 2);
  Key(VK_BACK);
  EXPECT_EQ(a->m_pOwner->m_path.GetSize(), 1);
  Key(VK_ESCAPE);
  ExpectBackAtMenu();
  ASSERT_EQ(a->m_pOwner->m_path.GetSize(), 1);
  EXPECT_DOUBLE_EQ(a->m_pOwner->m_path.GetAt(0)->x, 1.0);
  ExpectVertices(*a, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
}

TEST_F(RoomTransforms, LeavingTheTransformationKeepsOrUndoesTheChanges) {
  for (PromptResult answer : {PromptResult::yes, PromptResult::no}) {
    SCOPED_TRACE(answer == PromptResult::yes ? "Yes" : "No");
    while (!doc.m_rooms.IsEmpty()) view.DeleteRoom(*doc.m_rooms.GetLast(), false);
    a = AddRectangularRoom(doc, 0, 0, 4, 4, Turn::clockwise);
    b = AddRectangularRoom(doc, 10, 0, 14, 4, Turn::clockwise);
    AddStation(5, 5);
    ChooseRooms({a, b});
    view.SetTransformStations(1);
    doc.m_stations.SaveBackup();
    view.m_selectedRooms.Add(a->m_pOwner);
    view.m_selectedRooms.Add(b->m_pOwner);

    shell.dialogs.ExpectMarker(MarkerEntry{2, "Translate", 1.0, 1.0, 0.0, false, {}});
    view.OnMoveByArbitraryAmount();
    // A walk began and was left: the view still knows the moved room.
    view.m_regions.transform = a;
    view.m_regions.previous = b;
    prompts.Expect(kAccept, answer);
    Key(VK_ESCAPE);

    EXPECT_EQ(view.Mode(), kModeReady);
    EXPECT_TRUE(view.m_panes.selectRooms->m_rooms.IsEmpty());
    EXPECT_TRUE(view.m_selectedRooms.IsEmpty());
    EXPECT_EQ(view.m_regions.transform, nullptr);
    EXPECT_TRUE(doc.m_stations.m_backup.IsEmpty());
    const double shift = answer == PromptResult::yes ? 1.0 : 0.0;
    ASSERT_EQ(doc.m_rooms.GetSize(), 2);
    const CRegion* first = doc.m_rooms.GetAt(0)->FirstRegion();
    EXPECT_DOUBLE_EQ(first->m_vertices.GetAt(0)->x, shift);
    EXPECT_EQ(first->m_nState, 0);
    EXPECT_EQ(doc.m_rooms.GetAt(1)->FirstRegion()->m_nState, 0);
    EXPECT_DOUBLE_EQ(doc.m_stations.GetAt(0)->m_position.x, 5.0 + shift);
    for (CRegion* r : {view.m_regions.current, view.m_regions.previous, view.m_regions.second}) {
      if (r == nullptr) continue;
      EXPECT_TRUE(InDrawing(r));
    }
    doc.m_stations.DeleteAllElements();
  }
  // Nothing changed: nothing is asked.
  a = doc.m_rooms.GetAt(0)->FirstRegion();
  ChooseRooms({a});
  Key(VK_ESCAPE);
  EXPECT_EQ(view.Mode(), kModeReady);
}

TEST_F(RoomTransforms, AKeyAtTheTranslateBoxStepIsAnInternalError) {
  ChooseRooms({a});
  view.StorePromptDirectly(kStepTranslateBox);
  prompts.Expect("Shouldn't be in _TRANSFORM_DEBUG mode");
  prompts.Expect(
      "The system has failed.  Try saving your work with a *different* filename, then restarting the program");
  Key('K');
  EXPECT_EQ(view.Mode(), kModeReady);
}

namespace {

// A file transformation measured on two vertices of A whose coordinates are not whole
// hundredths; A is the room it moves.
class RoomTransformsFilePoints : public RoomTransforms {
 protected:
  RoomTransformsFilePoints() {
    *a->m_vertices.GetAt(1) = CPrecisionPoint(0.123456, 4.567891);
    *a->m_vertices.GetAt(2) = CPrecisionPoint(4.987654, 4.321987);
    AddStation(5.555555, 6.666666);
    view.m_panes.fileTransform = view.Shell().PaneMaker().MakeFileTransform(&view);
    view.m_panes.fileTransform->CreateWindow();
    CFileTransformationManager& manager = doc.m_fileTransformations;
    manager.m_nNearestKind = 1;
    manager.m_transformations.Add(std::make_unique<FileTransformation>());
    manager.m_rooms.Add(a->m_pOwner);
    view.SetMode(kModeFileTransformation);
    view.SetPrompt(kStepFileTransformFirst);
    view.m_regions.current = a;
  }
  FileTransformation& Last() { return *doc.m_fileTransformations.m_transformations.GetLast(); }
  // Measures vertices 1 and 2, the details box answered with the entry made from what it shows.
  void Measure(double changeX1) {
    a->m_nSelectedItem = 1;
    Key(VK_RETURN);
    ASSERT_EQ(view.PromptStep(), kStepFileTransformSecond);
    a->m_nSelectedItem = 2;
    const CPrecisionPoint p = *a->m_vertices.GetAt(1);
    const CPrecisionPoint q = *a->m_vertices.GetAt(2);
    auto cut = [](double v) { return std::floor(v * 100.0) / 100.0; };
    TransformDetailEntry answer;
    answer.nearestKind = 1;
    answer.name = "Site";
    answer.bearing = cut(CLine(p, q).GetBearing());
    answer.x1 = cut(p.x) + changeX1;
    answer.y1 = cut(p.y);
    answer.x2 = cut(q.x);
    answer.y2 = cut(q.y);
    shell.dialogs.ExpectTransformDetails(answer);
    Key(VK_RETURN);
  }
};

}  // namespace

TEST_F(RoomTransformsFilePoints, DetailsLeftAsShownMoveNothing) {
  const CPrecisionPoint before = *a->m_vertices.GetAt(2);
  Measure(0.0);
  ASSERT_EQ(shell.dialogs.transformDetailBoxes.size(), 1u);
  EXPECT_DOUBLE_EQ(shell.dialogs.transformDetailBoxes[0].x1, 0.12);
  EXPECT_DOUBLE_EQ(shell.dialogs.transformDetailBoxes[0].y2, 4.32);
  EXPECT_EQ(a->m_vertices.GetAt(2)->x, before.x);
  EXPECT_EQ(a->m_vertices.GetAt(2)->y, before.y);
  EXPECT_EQ(doc.m_stations.GetAt(0)->m_position.x, 5.555555);
  EXPECT_EQ(Last().m_strName, "Site");
  EXPECT_EQ(Last().m_offset.x, 0.0);
  EXPECT_EQ(Last().m_dAngle, 0.0);
  // The two temporary stations mark the measured points.
  ASSERT_EQ(doc.m_stations.GetSize(), 3);
  EXPECT_EQ(doc.m_stations.GetAt(1)->m_strName, "FTrans P1");
  EXPECT_EQ(doc.m_stations.GetAt(2)->m_strName, "FTrans P2");
  EXPECT_EQ(view.Mode(), kModeFileTransformation);
  EXPECT_EQ(view.m_panes.fileTransform->lastStepMessage, 4);
  EXPECT_TRUE(doc.m_fileTransformations.m_rooms.IsEmpty());
}

TEST_F(RoomTransformsFilePoints, AChangedCoordinateIsTakenAsTyped) {
  const CPrecisionPoint before = *a->m_vertices.GetAt(2);
  Measure(1.0);  // x1 typed as 1.12
  EXPECT_NEAR(Last().m_offset.x, 1.12 - 0.123456, 1e-12);
  EXPECT_NEAR(a->m_vertices.GetAt(2)->x, before.x + 1.12 - 0.123456, 1e-9);
  EXPECT_EQ(a->m_vertices.GetAt(2)->y, before.y);
}

TEST_F(RoomTransformsFilePoints, CancellingTheDetailsDropsTheTransformationAndItsStations) {
  a->m_nSelectedItem = 1;
  Key(VK_RETURN);
  a->m_nSelectedItem = 2;
  shell.dialogs.ExpectTransformDetails(TransformDetailEntry{}, false);
  Key(VK_RETURN);
  EXPECT_TRUE(doc.m_fileTransformations.m_transformations.IsEmpty());
  ASSERT_EQ(doc.m_stations.GetSize(), 1);
  EXPECT_EQ(view.m_panes.fileTransform->shownAgain, 1);
  EXPECT_EQ(view.Mode(), kModeFileTransformation);
}

TEST_F(RoomTransforms, TheTransformCommandAsksForTheStationsAndOpensThePane) {
  AddStation(5, 5);
  prompts.Expect("Transform all Stations with room(s)?", PromptResult::yes);
  view.OnRoomTransform();
  ExpectBackAtMenu();
  EXPECT_EQ(view.m_capture.transformStations, 1);
  EXPECT_EQ(doc.m_stations.m_backup.GetSize(), 1);
  CSelectRoomsDlg* pane = view.m_panes.selectRooms.data();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->isVisible());
  EXPECT_EQ(pane->windowTitle(), "Transform");
  EXPECT_EQ(pane->m_nStartingStep, kStepTransformMenu);
  // While the pane chooses, Esc at the menu ends nothing.
  Key(VK_ESCAPE);
  EXPECT_EQ(view.Mode(), kModeTransformRoom);
  pane->hide();
}

TEST_F(RoomTransforms, RoomsChosenInThePaneAreMovedAndComeBackOnNo) {
  view.OnRoomTransform();
  CSelectRoomsDlg* pane = view.m_panes.selectRooms.data();
  ASSERT_NE(pane, nullptr);
  a->m_nState = CSelectRoomsDlg::kMarkedState;
  pane->accept();
  QCoreApplication::sendPostedEvents();
  ExpectBackAtMenu();
  ASSERT_EQ(pane->m_rooms.GetSize(), 1);
  EXPECT_EQ(view.TransformUnchanged(), 1);

  view.m_regions.current = a;
  shell.dialogs.ExpectMarker(MarkerEntry{2, "Translate", 2.0, 0.0, 0.0, false, {}});
  view.OnMoveByArbitraryAmount();
  EXPECT_DOUBLE_EQ(a->m_vertices.GetAt(0)->x, 2.0);
  prompts.Expect(kAccept, PromptResult::no);
  Key(VK_ESCAPE);
  EXPECT_EQ(view.Mode(), kModeReady);
  ExpectVertices(*doc.m_rooms.GetAt(0)->FirstRegion(), {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
  EXPECT_TRUE(pane->m_rooms.IsEmpty());
  EXPECT_TRUE(view.m_selectedRooms.IsEmpty());
}

namespace {

// The program itself: the ribbon's commands, its boxes and the keyboard as a surveyor has them.
class RoomTransformsInProgram : public ProgramTest {};

}  // namespace

TEST_F(RoomTransformsInProgram, EscEndsTheTransformationAfterTheTranslateBoxWhicheverWayItCloses) {
  CKOVDoc* doc = view->GetDocument();
  CRegion* a = AddRectangularRoom(*doc, 0, 0, 4, 4, Turn::clockwise);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // The rooms chosen in the pane, from the ribbon's command.
    ASSERT_TRUE(frame->Commands().Execute(ID_ROOM_TRANSFORM));
    CSelectRoomsDlg* pane = view->m_panes.selectRooms.data();
    ASSERT_NE(pane, nullptr);
    a->m_nState = CSelectRoomsDlg::kMarkedState;
    pane->accept();
    QCoreApplication::processEvents();

    // By Arbitrary Amount: the Translate box, answered as typed.
    QTimer::singleShot(0, [ok] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      if (!ok) {
        box->reject();
        return;
      }
      auto* x = qobject_cast<QLineEdit*>(box->focusWidget());
      if (x != nullptr) x->setText("2");
      box->accept();
    });
    ASSERT_TRUE(frame->Commands().Execute(ID_ROOM_TRANSLATE_MOVEBYARBITRARYAMOUNT));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Mode(), kModeTransformRoom);

    // Esc as the keyboard delivers it: to the widget that has the focus.
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_EQ(keyboard, view) << "The keyboard did not come back to the drawing";
    if (ok) prompts.Expect(kAccept, PromptResult::yes);
    QTest::keyClick(keyboard, Qt::Key_Escape);
    EXPECT_EQ(view->Mode(), kModeReady);
    EXPECT_TRUE(frame->Commands().StateOf(ID_FILE_SAVE).enabled);
  }
  ExpectVertices(*a, {{2, 0}, {2, 4}, {6, 4}, {6, 0}, {2, 0}});
}
