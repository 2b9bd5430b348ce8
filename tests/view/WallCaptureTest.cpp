// Wall capture on the real view: typed, posted and measured lengths becoming walls at the
// current bearing, the bearing keys, the letters, the triangle rule, meter readings and the
// click that turns the bearing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <cmath>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "view/KOVView.h"

namespace {

class WallCapture : public ::testing::Test {
 protected:
  WallCapture() {
    view.resize(400, 300);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    view.m_nav.cursor = ScreenPoint{200, 150};
  }

  // A room started by hand: one vertex at (0, 0), current, in wall capture.
  CRegion* StartRoomAtOrigin() {
    auto room = std::make_unique<CRoom>(&doc);
    auto region = std::make_unique<CRegion>(room.get());
    region->AddVertex(0, 0);
    CRegion* added = room->m_regions.AddRegion(std::move(region));
    doc.m_rooms.Add(std::move(room));
    view.m_regions.current = added;
    view.SetMode(kModeAddingRoom);
    return added;
  }

  void Type(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, QString());
    QCoreApplication::sendEvent(&view, &press);
  }
  void Post(int key) {
    PostMessageTo(&view, WM_KEYDOWN, static_cast<std::uintptr_t>(key), 0);
    QCoreApplication::processEvents();
  }

  static std::vector<std::pair<double, double>> Vertices(const CRegion& region) {
    std::vector<std::pair<double, double>> out;
    for (const CPrecisionPoint* p : region.m_vertices) out.emplace_back(p->x, p->y);
    return out;
  }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};

}  // namespace

TEST_F(WallCapture, TypedWallsFollowTheBearingKeysByEitherRoad) {
  for (bool posted : {false, true}) {
    SCOPED_TRACE(posted ? "posted" : "typed");
    CRegion* region = StartRoomAtOrigin();
    shell.dialogs.ExpectLength(10).ExpectLength(5).ExpectLength(10);
    auto key = [&](int qtKey, int vk) { posted ? Post(vk) : Type(qtKey); };
    key(Qt::Key_Up, VK_UP);
    key(Qt::Key_1, '1');
    key(Qt::Key_Right, VK_RIGHT);
    key(Qt::Key_5, '5');
    key(Qt::Key_Down, VK_DOWN);
    key(Qt::Key_1, '1');
    key(Qt::Key_Left, VK_LEFT);
    // The keypad's value in the left pane, taken by Enter.
    shell.entryText = "4.9";
    key(Qt::Key_Return, VK_RETURN);
    ExpectVertices(*region, {{0, 0}, {0, 10}, {5, 10}, {5, 0}, {0.1, 0}});
    EXPECT_EQ(shell.entryText, "");
    const CWall* last = region->m_walls.GetLast();
    EXPECT_DOUBLE_EQ(last->m_dLength, 4.9);
    EXPECT_DOUBLE_EQ(last->m_dBearing, 270.0);
    // The digit started the box, as a whole number with the caret at its end.
    ASSERT_EQ(shell.dialogs.lengthBoxes.size(), 3u);
    EXPECT_EQ(shell.dialogs.lengthBoxes[1].caption, "Enter Length");
    EXPECT_EQ(shell.dialogs.lengthBoxes[1].startText, "5");
    EXPECT_DOUBLE_EQ(shell.dialogs.lengthBoxes[1].value, 5.0);
    EXPECT_TRUE(doc.IsModified());
    shell.dialogs.lengthBoxes.clear();
  }
}

TEST_F(WallCapture, LengthsRefusedOrCancelledAddNoWall) {
  CRegion* region = StartRoomAtOrigin();
  shell.dialogs.ExpectLength(0).ExpectLength(-2).ExpectLength(3, false);
  prompts.Expect("You cannot enter a wall of zero length").Expect("You cannot enter a negative length");
  Post('2');
  Post(VK_OEM_PERIOD);
  Post(VK_NUMPAD0 + 7);
  EXPECT_EQ(region->m_vertices.GetSize(), 1);
  EXPECT_EQ(shell.dialogs.lengthBoxes[1].startText, "0.");
}

TEST_F(WallCapture, BearingKeysTurnAboutTheBase) {
  struct Case {
    double base;
    double current;
    int key;
    double expected;
  };
  const Case cases[] = {
      {30, 0, VK_LEFT, 300},  {330, 0, VK_RIGHT, 60}, {10, 77, VK_UP, 10},   {10, 77, VK_DOWN, 190},
      {0, 10, VK_OEM_4, 325}, {0, 350, VK_OEM_6, 35}, {0, 0, VK_OEM_4, 315}, {0, 315, VK_OEM_6, 0},
  };
  for (const Case& c : cases) {
    view.m_capture.baseBearing = c.base;
    view.m_capture.bearing = c.current;
    EXPECT_TRUE(view.BearingKey(c.key));
    EXPECT_DOUBLE_EQ(view.m_capture.bearing, c.expected) << c.base << " " << c.current << " key " << c.key;
  }
  EXPECT_FALSE(view.BearingKey('Z'));

  const std::pair<double, double> reductions[] = {{100, 10},  {50, 320}, {315, 45}, {316, 316}, {45, 45},
                                                  {-10, 350}, {405, 45}, {725, 5},  {270, 0}};
  for (const auto& [typed, base] : reductions) EXPECT_DOUBLE_EQ(CKOVView::ReduceBaseBearing(typed), base) << typed;
}

TEST_F(WallCapture, TypedBearingIsReadAsDegreesMinutesSeconds) {
  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 90.5;
  shell.dialogs.ExpectBearing("100.3000");
  Post('B');
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 100.5);
  EXPECT_DOUBLE_EQ(view.m_capture.baseBearing, 10.5);
  EXPECT_EQ(region->m_vertices.GetSize(), 1);
  // The live value is applied as it is typed, without the reduction.
  view.SetViewBearing(300.3000);
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 300.5);
  EXPECT_DOUBLE_EQ(view.m_capture.baseBearing, 300.5);
}

TEST_F(WallCapture, TriangleRuleRefusesSidesThatMakeNoTriangle) {
  struct Case {
    double a, b, c;
    bool internal;
    bool solvable;
    double gammaDegrees;
  };
  const Case cases[] = {
      {3, 4, 5, true, true, 90},  {3, 4, 5, false, true, 270},    {1, 1, 1, true, true, 60},
      {3, 4, 7, true, true, 180}, {3, 4, 8, true, false, 0},      {10, 1, 2, true, false, 0},
      {0, 4, 5, true, false, 0},  {3, 4, 0.0005, true, false, 0}, {5, 2, 2.9999999, true, false, 0},
  };
  for (const Case& c : cases) {
    double gamma = -1;
    const bool ok = CKOVView::TriangleAngle(c.a, c.b, c.c, c.internal, gamma);
    EXPECT_EQ(ok, c.solvable) << c.a << " " << c.b << " " << c.c;
    if (ok) {
      EXPECT_NEAR(gamma * 180 / kPi, c.gammaDegrees, 1e-9);
    }
  }
}

TEST_F(WallCapture, CalculateAngleAddsTheNextWallOrRefusesTheTriangle) {
  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 0;
  shell.dialogs.ExpectLength(3);
  Post('3');  // a wall of 3 northwards
  // An internal right angle at (0, 3): the next wall of 4 runs east.
  prompts.Expect("Is the angle an \"internal\" angle?", PromptResult::yes);
  shell.dialogs.ExpectLength(3).ExpectLength(4).ExpectLength(5);
  Post('C');
  ExpectVertices(*region, {{0, 0}, {0, 3}, {4, 3}});
  EXPECT_NEAR(view.m_capture.bearing, 90, 1e-9);
  EXPECT_EQ(shell.dialogs.lengthBoxes[1].caption, "Previous wall");
  EXPECT_EQ(shell.dialogs.lengthBoxes[1].startText, "3.000");
  EXPECT_EQ(shell.dialogs.lengthBoxes[1].measure, 1);

  // The third side shorter than the difference of the others: no vertex, no change of bearing.
  prompts.Expect("Is the angle an \"internal\" angle?", PromptResult::yes)
      .Expect("Unsolvable triangle : Unable to calculate angle.");
  shell.dialogs.ExpectLength(10).ExpectLength(1).ExpectLength(2);
  Post('C');
  EXPECT_EQ(region->m_vertices.GetSize(), 3);
  for (const CPrecisionPoint* p : region->m_vertices) EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
  EXPECT_NEAR(view.m_capture.bearing, 90, 1e-9);
}

TEST_F(WallCapture, MeterReadingsBecomeWallsOfTheirOwnCaptureOnly) {
  shell.hasMeter = true;
  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 90;
  const int session = view.CaptureSession();

  view.ApplyDistanceReading("31..00+00001234", session);
  ExpectVertices(*region, {{0, 0}, {1.234, 0}});
  EXPECT_DOUBLE_EQ(region->m_walls.GetLast()->m_dLength, 1.234);

  // Zero millimetres and a word cut short change nothing; the short word restarts the reader.
  view.ApplyDistanceReading("31..00+00000000", session);
  shell.meter.reading = false;
  shell.meter.calls.clear();
  prompts.ExpectAny();
  view.ApplyDistanceReading("31..00+0000", session);
  prompts.ExpectAny();
  view.ApplyDistanceReading("31..00+0000x234", session);
  EXPECT_EQ(region->m_vertices.GetSize(), 2);
  EXPECT_EQ(shell.meter.calls, (std::vector<std::string>{"start", "start"}));

  // The room is abandoned; a word read for it must not reach the next room.
  prompts.Expect("Abandon room?", PromptResult::yes);
  Post(VK_ESCAPE);
  EXPECT_EQ(view.Mode(), kModeReady);
  EXPECT_EQ(doc.m_rooms.GetSize(), 0);
  CRegion* next = StartRoomAtOrigin();
  view.ApplyDistanceReading("31..00+00002000", session);
  EXPECT_EQ(next->m_vertices.GetSize(), 1);
  view.ApplyDistanceReading("31..00+00002000", view.CaptureSession());
  EXPECT_EQ(next->m_vertices.GetSize(), 2);
}

TEST_F(WallCapture, AReadingRepaintsTheRegionUnlessThePanMoves) {
  StartRoomAtOrigin();
  view.m_capture.bearing = 0;
  view.m_paint.rebuild = false;
  view.ApplyDistanceReading("31..00+00001000", view.CaptureSession());
  EXPECT_FALSE(view.m_paint.rebuild);
  EXPECT_TRUE(view.m_paint.recomposite);

  doc.m_bAutomaticZoom = 1;
  view.m_paint.windowWidth = 400;
  view.m_paint.windowHeight = 300;
  view.ApplyDistanceReading("31..00+00001000", view.CaptureSession());
  EXPECT_TRUE(view.m_paint.rebuild);  // centred on the new corner: the whole plan moved
  view.m_paint.rebuild = false;
  // Centred already on the same corner: a reading of nothing moves no pan.
  view.ApplyDistanceReading("31..00+00000000", view.CaptureSession());
  EXPECT_FALSE(view.m_paint.rebuild);
}

TEST_F(WallCapture, MeasureKeyWaitsForTheReaderAndNeverRacesIt) {
  shell.hasMeter = true;
  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 180;
  shell.meter.reading = true;
  shell.meter.calls.clear();
  shell.meter.distances = {2.5};
  Post('D');
  ExpectVertices(*region, {{0, 0}, {0, -2.5}});
  EXPECT_EQ(shell.meter.calls, (std::vector<std::string>{"stop", "measure", "start"}));

  // A reader that does not let go: the meter is not asked.
  shell.meter.calls.clear();
  shell.meter.stopsWhenAsked = false;
  prompts.Expect("Error in Bluetooth Handler");
  Post(VK_SPACE);
  EXPECT_EQ(shell.meter.calls, (std::vector<std::string>{"stop"}));
  EXPECT_EQ(region->m_vertices.GetSize(), 2);

  shell.meter.connected = false;
  prompts.Expect("Cannot connect to bluetooth device");
  Post('D');
}

TEST_F(WallCapture, LettersLeaveAnAlreadyCapturedRoomAloneOnPaths) {
  CRegion* room = AddRoom(doc, {{0, 0}, {4, 0}, {4, 1}, {5, 1}, {5, 4}});
  view.m_regions.current = room;
  view.m_regions.undo = std::make_unique<CRegion>();
  const auto before = Vertices(*room);
  view.StoreModeDirectly(kModeAddingPath);
  for (int step : {kStepPlacePath, kStepMeasuredPath}) {
    view.StorePromptDirectly(step);
    for (int key : {'E', 'F', 'L', 'T', 'U'}) EXPECT_FALSE(view.OnKeyDown_WallLetters(key)) << step << " " << key;
    EXPECT_EQ(Vertices(*room), before);
  }
  // At a measured path the station keys do nothing either (not even the station message).
  for (int key : {'M', 'Q'}) EXPECT_FALSE(view.OnKeyDown_WallLetters(key));
  // On a walkthrough path they are the path's own: handled, the room untouched.
  view.StorePromptDirectly(kStepPlacePath);
  EXPECT_TRUE(view.OnKeyDown_WallLetters('M'));
  EXPECT_EQ(Vertices(*room), before);
}

TEST_F(WallCapture, UndoSwapsAndSwapsBack) {
  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 90;
  shell.dialogs.ExpectLength(2).ExpectLength(3);
  Post('2');
  Post('3');
  const auto after = Vertices(*region);
  Post('U');
  ExpectVertices(*region, {{0, 0}, {2, 0}});
  Post('U');
  EXPECT_EQ(Vertices(*region), after);
}

TEST_F(WallCapture, FilletsReplaceTheShortWall) {
  // A return of 1 between two walls running east: 'F' joins them at their crossing.
  CRegion* region = StartRoomAtOrigin();
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 3}, {1, 3}, {1, 4}}) region->AddVertex(x, y);
  // Parallel last-but-two and last walls cannot meet.
  prompts.Expect("Unable to Fillet");
  Post('F');
  EXPECT_EQ(region->m_vertices.GetSize(), 4);
  region->m_vertices.GetLast()->x = 2;  // the last wall now slants
  region->m_vertices.GetLast()->y = 5;
  Post('F');
  ExpectVertices(*region, {{0, 0}, {0, 1}, {2, 5}});
  // Three vertices are too few for a four-point fillet.
  prompts.Expect("Unable to Fillet");
  Post('F');
}

TEST_F(WallCapture, AConcealedReturnFilletKeepsTheExtentsAtTheBoundsOfTheWalk) {
  // The return between a diagonal wall and the last one: 'E' moves a corner out along the
  // diagonal, beyond where the walk reached before.
  CRegion* region = StartRoomAtOrigin();
  for (auto [x, y] : std::vector<std::pair<double, double>>{{1, 1}, {3, 0}, {4, 0}}) region->AddVertex(x, y);
  const auto before = Vertices(*region);
  Post('E');
  ASSERT_NE(Vertices(*region), before);
  ExpectExtentsAreBounds(*region);
}

TEST_F(WallCapture, StationKeysWithoutAStationSaySo) {
  StartRoomAtOrigin();
  prompts.Expect("You must have at least one station to perform that operation");
  Post('M');
}

TEST_F(WallCapture, BackspaceTakesTheLastWallAndItsBearing) {
  CRegion* region = StartRoomAtOrigin();
  region->AddVertex(0, 5);
  region->AddVertex(5, 10);
  doc.m_distoBuffer.AddReading(1.0, "L");
  doc.m_distoBuffer.m_nCursor = 1;
  Post(VK_BACK);
  ExpectVertices(*region, {{0, 0}, {0, 5}});
  EXPECT_NEAR(view.m_capture.bearing, 45, 1e-9);
  EXPECT_NEAR(view.m_capture.baseBearing, 45, 1e-9);
  EXPECT_EQ(doc.m_distoBuffer.m_nCursor, 0);
  Post(VK_BACK);
  Post(VK_BACK);  // one vertex: nothing to take
  ExpectVertices(*region, {{0, 0}});
}

TEST_F(WallCapture, DownloadedReadingsTurnTheBearingAfterTheFirst) {
  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 0;
  doc.m_distoBuffer.AddReading(2.0, "R");
  doc.m_distoBuffer.AddReading(3.0, "R");
  Post('R');  // the first reading never turns
  Post('R');
  ExpectVertices(*region, {{0, 0}, {0, 2}, {3, 2}});
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 90);
}

TEST_F(WallCapture, AClickTurnsTheBearingByQuarterTurns) {
  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 0;
  // The last vertex (0, 0) is at the window's centre; a click to its east.
  EXPECT_TRUE(view.ClickBearing(ScreenPoint{300, 160}));
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 90);
  EXPECT_TRUE(view.ClickBearing(ScreenPoint{200, 50}));  // north: three quarters on from 90
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 0);
  doc.m_bGridSnap = 1;
  EXPECT_TRUE(view.ClickBearing(ScreenPoint{300, 50}));
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 45);
  EXPECT_DOUBLE_EQ(view.m_capture.baseBearing, 45);
  EXPECT_EQ(region->m_vertices.GetSize(), 1);
  view.StorePromptDirectly(kStepAdjustMenu);
  EXPECT_FALSE(view.ClickBearing(ScreenPoint{300, 50}));
}

TEST_F(WallCapture, TheCalculatorsValueOnAMeasuredPathGoesToTheRoomBeingTransformed) {
  CRegion* transformed = StartRoomAtOrigin();
  CRegion* compared = StartRoomAtOrigin();
  view.m_regions.transform = transformed;
  view.m_regions.second = compared;
  view.m_capture.capturePoint = std::make_unique<CPrecisionPoint>(1, 1, 0);
  view.m_capture.bearing = 90.0;
  view.StorePromptDirectly(kStepMeasuredPath);
  view.UseCalculatorValue(2.0);
  ASSERT_EQ(transformed->m_pOwner->m_path.GetSize(), 1);
  EXPECT_DOUBLE_EQ(transformed->m_pOwner->m_path.GetAt(0)->x, 3.0);
  EXPECT_EQ(compared->m_pOwner->m_path.GetSize(), 0);
}

TEST_F(WallCapture, ReadingsWhoseCodeNamesSymbolsPlaceThemOnTheLastWall) {
  // A door: Placement and Length measured, its length also a wall; the rest from its defaults.
  auto door = std::make_unique<CSymbol>();
  door->m_strName = "DOOR";
  door->m_strFieldCode = "010100";  // Base, Length, Offset, Placement, Top, Width
  door->m_bLengthAsWall = 1;
  door->m_strDefaults[2] = "0.1";  // width
  door->m_strDefaults[5] = "2.1";  // top height
  door->m_dNativeLength = 1.0;
  door->m_dNativeWidth = 0.2;
  doc.m_symbols.Add(std::move(door));
  // A socket with nothing measured but its placement, named by the meter's code "S".
  auto socket = std::make_unique<CSymbol>();
  socket->m_strName = "SOCKET";
  socket->m_strFieldCode = "000100";
  socket->m_dNativeLength = 0.08;
  socket->m_dNativeWidth = 0.08;
  doc.m_symbols.Add(std::move(socket));
  view.m_symbolLookUps.AddLookUp("D", "DOOR");
  view.m_symbolLookUps.AddLookUp("Same", "SOCKET");

  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 90;
  doc.m_distoBuffer.AddReading(3.0, "");        // a wall
  doc.m_distoBuffer.AddReading(0.5, "D");       // the door's placement ...
  doc.m_distoBuffer.AddReading(0.9, "");        // ... and its length, a wall too
  doc.m_distoBuffer.AddReading(0.3, "SOCKET");  // a socket's placement on that wall
  Post('R');
  Post('R');
  ExpectVertices(*region, {{0, 0}, {3, 0}, {3.9, 0}});
  ASSERT_EQ(region->m_placedSymbols.GetSize(), 1);
  const CPlacedSymbol* placed = region->m_placedSymbols.GetAt(0);
  EXPECT_EQ(placed->m_strName, "DOOR");
  EXPECT_EQ(placed->m_nReferenceVertex, 1);
  EXPECT_EQ(placed->m_nWall, 2);
  EXPECT_DOUBLE_EQ(placed->m_dPlacement, 0.5);
  EXPECT_DOUBLE_EQ(placed->m_dLength, 0.9);
  EXPECT_DOUBLE_EQ(placed->m_dWidth, 0.1);
  EXPECT_DOUBLE_EQ(placed->m_dTopHeight, 2.1);
  EXPECT_EQ(placed->m_strFloorLevel, "ROOM");

  Post('R');
  ExpectVertices(*region, {{0, 0}, {3, 0}, {3.9, 0}});
  ASSERT_EQ(region->m_placedSymbols.GetSize(), 2);
  const CPlacedSymbol* socketPlaced = region->m_placedSymbols.GetAt(1);
  EXPECT_EQ(socketPlaced->m_strName, "SOCKET");
  EXPECT_DOUBLE_EQ(socketPlaced->m_dPlacement, 0.3);
  // No length given: the symbol's own size.
  EXPECT_DOUBLE_EQ(socketPlaced->m_dLength, 0.08);
  EXPECT_DOUBLE_EQ(socketPlaced->m_dWidth, 0.08);
}

TEST_F(WallCapture, AReadingNamingNoLibrarySymbolChangesNothing) {
  view.m_symbolLookUps.AddLookUp("X", "MISSING");
  CRegion* region = StartRoomAtOrigin();
  doc.m_distoBuffer.AddReading(3.0, "");
  doc.m_distoBuffer.AddReading(1.5, "X");
  Post('R');
  Post('R');
  ExpectVertices(*region, {{0, 0}, {0, 3}});
  EXPECT_TRUE(region->m_placedSymbols.IsEmpty());
  EXPECT_EQ(doc.m_distoBuffer.m_nCursor, 2);
}

TEST_F(WallCapture, ReadingsOnAWalkthroughPathNeverPlaceSymbols) {
  // A door whose code the meter sends: in a room it would take the next reading as its length
  // and put that length in as a wall of the room.
  auto door = std::make_unique<CSymbol>();
  door->m_strName = "DOOR";
  door->m_strFieldCode = "010100";
  door->m_bLengthAsWall = 1;
  door->m_dNativeLength = 1.0;
  doc.m_symbols.Add(std::move(door));
  view.m_symbolLookUps.AddLookUp("D", "DOOR");

  // The path is measured from a room already captured; its own room holds only the path.
  CRegion* measuredFrom = AddRoom(doc, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  const auto before = Vertices(*measuredFrom);
  auto pathRoom = std::make_unique<CRoom>(&doc);
  pathRoom->m_path.Add(0, 0);
  CRoom* path = pathRoom.get();
  doc.m_rooms.Add(std::move(pathRoom));
  view.m_regions.current = measuredFrom;
  view.m_capture.capturePoint = std::make_unique<CPrecisionPoint>(0, 0, 0);
  view.m_capture.bearing = 90;
  view.StoreModeDirectly(kModeAddingPath);
  view.StorePromptDirectly(kStepPlacePath);

  doc.m_distoBuffer.AddReading(3.0, "");
  doc.m_distoBuffer.AddReading(0.5, "D");
  doc.m_distoBuffer.AddReading(0.9, "");
  for (int i = 0; i < 3; ++i) Post('R');

  // Every reading is a step of the path, the door's code included.
  ASSERT_EQ(path->m_path.GetSize(), 4);
  EXPECT_NEAR(path->m_path.GetAt(3)->x, 4.4, 1e-9);
  EXPECT_EQ(doc.m_distoBuffer.m_nCursor, 3);
  EXPECT_EQ(Vertices(*measuredFrom), before);
  EXPECT_TRUE(measuredFrom->m_placedSymbols.IsEmpty());
}

TEST_F(WallCapture, TypedLengthsNoBuildingReachesAreRefusedOnEveryRoad) {
  const std::string tooLong = "You cannot enter a length of more than 10000 m";
  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 90;
  doc.SetModifiedFlag(false);
  // The length box (a digit key), the left pane's entry (Enter) and the calculator.
  shell.dialogs.ExpectLength(1e308).ExpectLength(10000.001);
  prompts.Expect(tooLong).Expect(tooLong);
  Post('1');
  Post('1');
  for (const char* entry : {"1e308", "20000"}) {
    shell.entryText = entry;
    prompts.Expect(tooLong);
    Post(VK_RETURN);
  }
  prompts.Expect(tooLong);
  view.UseCalculatorValue(1e300);
  EXPECT_EQ(region->m_vertices.GetSize(), 1);
  EXPECT_FALSE(doc.IsModified());

  // The calculated angle's next wall becomes a wall too.
  shell.dialogs.ExpectLength(9999.0);
  Post('1');
  prompts.Expect("Is the angle an \"internal\" angle?", PromptResult::yes).Expect(tooLong);
  shell.dialogs.ExpectLength(9999.0).ExpectLength(1e308);
  Post('C');
  // The longest length a building has is still taken.
  ExpectVertices(*region, {{0, 0}, {9999, 0}});
}

TEST_F(WallCapture, ABearingTypedTooLargeToBeAnAngleLeavesTheBearing) {
  CRegion* region = StartRoomAtOrigin();
  view.m_capture.bearing = 90;
  view.m_capture.baseBearing = 0;
  // What the bearing box applies while it is typed; Cancel would keep it.
  view.SetViewBearing(1e307);
  EXPECT_DOUBLE_EQ(view.m_capture.bearing, 90);
  EXPECT_DOUBLE_EQ(view.m_capture.baseBearing, 0);
  shell.dialogs.ExpectLength(2);
  Post('2');
  ExpectVertices(*region, {{0, 0}, {2, 0}});
}
