// The view's transform between plan and window, zoom, pan, the zoom history and snapping.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "view/KOVView.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A 400 x 300 view on a new drawing: scale 10, pan (0, 0), so that plan (x, y) is at window
// pixel (200 + 10x, 150 - 10y).
class Transform : public ::testing::Test {
 protected:
  Transform() : view(&doc, nullptr) {
    doc.OnNewDocument();
    view.resize(400, 300);
    SetViewHost(&view);
  }
  ~Transform() override { SetViewHost(nullptr); }

  // Rooms on the floor "AUTO" of a new drawing; their region.
  CRegion* AddRoom(const Outline& outline) { return ::AddRoom(doc, outline, "AUTO"); }
  CRegion* AddRoom(double x0, double y0, double x1, double y1) {
    return AddRectangularRoom(doc, x0, y0, x1, y1, Turn::counterClockwise, "AUTO");
  }

  void SetPan(double x, double y) {
    doc.m_pPanPoint->x = x;
    doc.m_pPanPoint->y = y;
  }
  double PanX() const { return doc.m_pPanPoint->x; }
  double PanY() const { return doc.m_pPanPoint->y; }
  ScreenPoint ToScreen(double x, double y) const {
    ScreenPoint s;
    view.WorldToScreen(CPrecisionPoint(x, y), s);
    return s;
  }
  CPrecisionPoint ToWorld(ScreenPoint s) const {
    CPrecisionPoint p;
    view.ScreenToWorld(s, p);
    return p;
  }

  ScriptedPrompts prompts;
  CKOVDoc doc;
  CKOVView view;
};

TEST_F(Transform, WorldToScreenTruncatesTowardZeroAndSaturates) {
  struct Case {
    int width;
    double panX, scale, x, y;
    ScreenPoint expected;
  };
  const Case cases[] = {
      {400, 0, 10, 1.25, -0.35, {212, 153}},
      // -100.5 truncates toward zero, not down.
      {400, 300, 10, -0.05, 0.0, {-100, 150}},
      // An odd width: the half is truncated (401 / 2 = 200).
      {401, 0, 10, 0.0, 0.0, {200, 150}},
      // Plan points far beyond the int range stay at its ends; a point that is not a number at 0.
      {400, 0, 10, 1e300, -1e300, {kPixelLimit, kPixelLimit}},
      {400, 0, 10, -1e300, 1e300, {-kPixelLimit, -kPixelLimit}},
      {400, 0, 10, kInf, -kInf, {kPixelLimit, kPixelLimit}},
      {400, 0, 10, kNaN, kNaN, {0, 0}},
      {400, 0, 3.5e11, 5.0, 0.0, {kPixelLimit, 150}},
  };
  for (const Case& c : cases) {
    view.resize(c.width, 300);
    SetPan(c.panX, 0);
    doc.m_dScale = c.scale;
    EXPECT_EQ(ToScreen(c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

TEST_F(Transform, ScreenToWorldInvertsWithinAPixelAndNeverDividesByABadScale) {
  SetPan(13, -7);
  doc.m_dScale = 8;
  for (auto [x, y] : {std::pair{1.234, -5.678}, {-17.3, 9.99}, {0.0, 0.0}}) {
    const CPrecisionPoint back = ToWorld(ToScreen(x, y));
    EXPECT_NEAR(back.x, x, 1.0 / 8);
    EXPECT_NEAR(back.y, y, 1.0 / 8);
    EXPECT_EQ(back.z, 0.0);
  }
  // A scale that cannot be divided by counts as the default 10.
  SetPan(0, 0);
  for (double bad : {0.0, -5.0, kNaN, kInf}) {
    doc.m_dScale = bad;
    const CPrecisionPoint p = ToWorld({210, 140});
    EXPECT_DOUBLE_EQ(p.x, 1.0) << bad;
    EXPECT_DOUBLE_EQ(p.y, 1.0) << bad;
  }
  // The moved point of a text keeps its height.
  doc.m_dScale = 10;
  CPrecisionPoint moved(0, 0, 2.5);
  view.ScreenToWorldKeepZ({220, 130}, moved);
  EXPECT_DOUBLE_EQ(moved.x, 2.0);
  EXPECT_DOUBLE_EQ(moved.y, 2.0);
  EXPECT_EQ(moved.z, 2.5);
}

TEST_F(Transform, SetZoomClampsAndKeepsThePlanPointUnderTheCursor) {
  struct Case {
    double requested, expected;
  };
  for (const Case& c : {Case{25, 25}, Case{5000, 1000}, Case{0.001, 0.01}, Case{kInf, 1000}, Case{-3, 0.01}}) {
    doc.m_dScale = 10;
    SetPan(13, -7);
    view.m_nav.cursor = {120, 80};
    const CPrecisionPoint before = ToWorld(view.m_nav.cursor);
    view.SetZoom(c.requested);
    EXPECT_DOUBLE_EQ(doc.m_dScale, c.expected) << c.requested;
    const CPrecisionPoint after = ToWorld(view.m_nav.cursor);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
  }
  // A requested scale that is not a number changes nothing.
  view.SetZoom(kNaN);
  EXPECT_EQ(doc.m_dScale, 0.01);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(Transform, WheelAndKeyZoomSteps) {
  struct Case {
    std::vector<int> wheel;  // wheel deltas
    double expected;
  };
  const Case wheel[] = {
      {{120, 120, 120}, 27.44},           {{-120}, 6.0}, {{0}, 6.0}, {std::vector<int>(40, 120), 1000.0},
      {std::vector<int>(40, -120), 0.01},
  };
  for (const Case& c : wheel) {
    doc.m_dScale = 10;
    for (int delta : c.wheel) view.OnMouseWheel(delta);
    EXPECT_NEAR(doc.m_dScale, c.expected, 1e-9);
  }
  EXPECT_TRUE(doc.IsModified());

  struct Key {
    int key, flags;
    double expected;
  };
  // A key that was up zooms by 2 percent, a repeating one by 30.
  for (const Key& k :
       {Key{VK_ADD, 0, 10.2}, Key{VK_OEM_PLUS, 16000, 13.0}, Key{VK_SUBTRACT, 1, 9.8}, Key{VK_OEM_MINUS, 20000, 7.0}}) {
    doc.m_dScale = 10;
    EXPECT_TRUE(view.PanByKey(k.key, k.flags));
    EXPECT_NEAR(doc.m_dScale, k.expected, 1e-12) << k.key;
  }
}

TEST_F(Transform, KeyboardPanStepsTwoThenThirty) {
  struct Case {
    int key, flags;
    double dx, dy;
  };
  const Case cases[] = {
      {VK_NEXT, 0, -2, 0}, {'J', 16000, -30, 0}, {VK_END, 15999, 0, -2}, {'H', 16000, 0, -30},
      {VK_HOME, 0, 0, 2},  {'Y', 30000, 0, 30},  {VK_DELETE, 0, 2, 0},   {'G', 16000, 30, 0},
  };
  for (const Case& c : cases) {
    SetPan(0, 0);
    view.m_capture.markerPick = true;
    EXPECT_TRUE(view.PanByKey(c.key, c.flags));
    EXPECT_EQ(PanX(), c.dx) << c.key;
    EXPECT_EQ(PanY(), c.dy) << c.key;
    EXPECT_FALSE(view.m_capture.markerPick);
  }
  SetPan(0, 0);
  EXPECT_FALSE(view.PanByKey('A', 0));
  EXPECT_EQ(PanX(), 0);

  // While panning with the mouse the cursor moves with the plan, and stays inside the window.
  view.m_nav.panFlag = true;
  view.m_nav.cursor = {390, 5};
  view.PanByKey(VK_NEXT, 16000);
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{400, 5}));
  view.PanByKey(VK_HOME, 16000);
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{400, 0}));
}

TEST_F(Transform, ZoomToExtentsOfADrawingAndOfAnEmptyPlan) {
  // Empty plan: the box (-2, -2)-(2, 2), so the origin shows at 0.9 * min(390/4, 285/4).
  view.OnZoomToFit();
  EXPECT_DOUBLE_EQ(doc.m_dScale, 64.125);
  EXPECT_EQ(PanX(), 3);
  EXPECT_EQ(PanY(), 5);
  EXPECT_EQ(view.m_nav.zoomHistory.GetSize(), 1);

  // A 4 x 4 room: its centre lands 3 pixels left of and 5 above the window centre.
  AddRoom(0, 0, 4, 4);
  view.ZoomTo(1);
  EXPECT_DOUBLE_EQ(doc.m_dScale, 64.125);
  EXPECT_EQ(PanX(), 131);
  EXPECT_EQ(PanY(), -124);
  EXPECT_EQ(ToScreen(2, 2), (ScreenPoint{197, 145}));
  EXPECT_TRUE(doc.IsModified());

  // A box without size changes nothing.
  doc.ClearRooms();
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(1, 1), "S1", 0.0));
  doc.SetModifiedFlag(false);
  view.ZoomTo(1);
  EXPECT_DOUBLE_EQ(doc.m_dScale, 64.125);
  EXPECT_EQ(PanX(), 131);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(Transform, ZoomToAWallFitsEvenTinyWallsWithoutOverflow) {
  // Half a metre: 0.9 * 390 / 0.5.
  AddRoom({{0, 0}, {0.5, 0}});
  view.m_nav.cursor = ToScreen(0.25, 0);
  view.OnViewZoomToFitWall();
  EXPECT_DOUBLE_EQ(doc.m_dScale, 702);
  EXPECT_EQ(PanX(), 178);
  EXPECT_EQ(PanY(), 5);

  // A wall of 1e-9 at x = 5: the scale is finite, the pan saturates instead of overflowing.
  doc.ClearRooms();
  view.m_regions.current = view.m_regions.previous = nullptr;
  doc.m_dScale = 10;
  SetPan(0, 0);
  AddRoom({{5, 0}, {5 + 1e-9, 0}});
  view.m_nav.cursor = ToScreen(5, 0);
  view.ZoomTo(4);
  EXPECT_TRUE(std::isfinite(doc.m_dScale));
  EXPECT_GT(doc.m_dScale, 1e11);
  EXPECT_EQ(PanX(), double(kPixelLimit) + 3 - 200);
  EXPECT_EQ(PanY(), 5);
  EXPECT_EQ(ToScreen(5, 0), (ScreenPoint{kPixelLimit, 145}));
}

TEST_F(Transform, ZoomToARoomOrWallNeedsARoomUnderTheCursor) {
  struct Case {
    int kind;
    const char* message;
  };
  for (const Case& c :
       {Case{2, "Move the cursor to the room that you want to zoom to."}, Case{4, "File must contain a room"}}) {
    prompts.Expect(c.message);
    view.ZoomTo(c.kind);
    EXPECT_EQ(doc.m_dScale, 10);
  }
  // A room whose region has a single vertex has no wall to zoom to.
  AddRoom({{1, 1}});
  prompts.Expect("File must contain a room");
  view.ZoomTo(4);
  // Elevation display without a plane on any wall.
  doc.m_nDisplayMode = 2;
  prompts.Expect("There is no selected plane");
  view.ZoomTo(2);
  EXPECT_EQ(doc.m_dScale, 10);
}

TEST_F(Transform, PreviousWalksBackAndStopsAtTheOldest) {
  view.OnViewZoomPrevious();  // nothing to go back to
  EXPECT_EQ(doc.m_dScale, 10);

  view.PushScreenView();  // plan (-20, 15)-(20, -15)
  ASSERT_EQ(view.m_nav.zoomHistory.GetSize(), 1);
  EXPECT_DOUBLE_EQ(view.m_nav.zoomHistory.GetAt(0)->m_pFirst->x, -20);
  EXPECT_DOUBLE_EQ(view.m_nav.zoomHistory.GetAt(0)->m_pSecond->y, -15);
  doc.m_dScale = 50;
  view.PushScreenView();
  doc.m_dScale = 80;
  view.PushScreenView();

  // Each step drops the newest window and fits the one before it (0.9 of the fit).
  view.OnViewZoomPrevious();
  EXPECT_EQ(view.m_nav.zoomHistory.GetSize(), 2);
  EXPECT_NEAR(doc.m_dScale, 0.9 * 50 * 285 / 300, 0.5);
  view.OnViewZoomPrevious();
  EXPECT_EQ(view.m_nav.zoomHistory.GetSize(), 1);
  EXPECT_NEAR(doc.m_dScale, 0.9 * 10 * 285 / 300, 0.1);
  // The oldest stays and is used again.
  view.OnViewZoomPrevious();
  EXPECT_EQ(view.m_nav.zoomHistory.GetSize(), 1);
  EXPECT_NEAR(doc.m_dScale, 0.9 * 10 * 285 / 300, 0.1);
}

TEST_F(Transform, ZoomWindowZoomsOnTheSecondClickAndReturnsToTheWork) {
  view.OnViewZoomToWindow();
  EXPECT_EQ(view.Mode(), 16);
  EXPECT_EQ(view.PromptStep(), 4);
  // The corners are taken as the button is released.
  const auto click = [this](ScreenPoint at) {
    view.OnLButtonDown(MK_LBUTTON, at, std::chrono::steady_clock::now());
    view.OnLButtonUp(0, at);
  };
  click({100, 75});
  EXPECT_EQ(view.m_nav.anchor, (ScreenPoint{100, 75}));
  EXPECT_EQ(doc.m_dScale, 10);
  // Plan (-10, 7.5)-(10, -7.5): 0.9 * min(390/20, 285/15).
  click({300, 225});
  EXPECT_DOUBLE_EQ(doc.m_dScale, 17.1);
  EXPECT_EQ(view.m_nav.anchor.x, -1);
  EXPECT_EQ(view.Mode(), 0);
  EXPECT_EQ(view.m_nav.zoomHistory.GetSize(), 1);
}

TEST_F(Transform, RealtimeZoomFollowsTheDragAndEscEndsIt) {
  doc.m_dScale = 15;
  view.OnZoomMode();
  EXPECT_EQ(view.Mode(), 14);
  EXPECT_EQ(view.PromptStep(), 2);
  EXPECT_TRUE(view.ZoomPanMouseMove(MK_LBUTTON, {200, 200}));
  // Up by 150 pixels: 15 + 150 / 10 * (15 / 15).
  EXPECT_TRUE(view.ZoomPanDrag(MK_LBUTTON, {200, 50}));
  EXPECT_DOUBLE_EQ(doc.m_dScale, 30);
  // Other buttons do not zoom; scales outside (0, 10000) are refused.
  view.ZoomPanDrag(MK_LBUTTON | MK_SHIFT, {200, 0});
  EXPECT_DOUBLE_EQ(doc.m_dScale, 30);
  view.ZoomPanDrag(MK_LBUTTON, {200, 2000});
  EXPECT_DOUBLE_EQ(doc.m_dScale, 30);

  EXPECT_FALSE(view.ZoomPanKey(VK_LEFT));
  EXPECT_TRUE(view.ZoomPanKey(0x1B));
  EXPECT_EQ(view.Mode(), 0);
  EXPECT_EQ(view.m_nav.zoomHistory.GetSize(), 1);
}

TEST_F(Transform, DragPanMovesThePlanWithTheMouse) {
  view.m_nav.panFlag = true;
  view.m_nav.cursor = {100, 100};
  view.DragPan(MK_LBUTTON, {110, 95});
  EXPECT_EQ(PanX(), -10);
  EXPECT_EQ(PanY(), 5);
  EXPECT_EQ(view.m_nav.cursor, (ScreenPoint{110, 95}));
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(Transform, GridSnapRoundsHalvesAwayFromZero) {
  struct Case {
    double value, spacing, expected;
  };
  const Case cases[] = {
      {7.4, 5, 5},      {-7.6, 5, -10},     {7.5, 5, 10},       {2.4, 5, 0},   {-7.5, 5, -10},
      {0.74, 0.5, 0.5}, {0.75, 0.5, 1.0},   {-0.75, 0.5, -1.0}, {7.4, 0, 7.4}, {7.4, -5, 7.4},
      {7.4, kNaN, 7.4}, {7.4, 1e-320, 7.4}, {7.4, kInf, 7.4},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SnapToSpacing(c.value, c.spacing), c.expected) << c.value << " " << c.spacing;

  doc.m_bGridSnap = 1;
  doc.m_dMajorGrid = 5;
  view.m_nav.cursor = ToScreen(7.4, -7.6);
  CPrecisionPoint p;
  view.GetSnappedCursorPoint(p);
  EXPECT_DOUBLE_EQ(p.x, 5);
  EXPECT_DOUBLE_EQ(p.y, -10);
  ScreenPoint s;
  view.GetSnappedCursorScreenPoint(s);
  EXPECT_EQ(s, (ScreenPoint{250, 250}));
  // A spacing of 0 leaves the cursor's point.
  doc.m_dMajorGrid = 0;
  view.GetSnappedCursorPoint(p);
  EXPECT_DOUBLE_EQ(p.x, 7.4);
  EXPECT_DOUBLE_EQ(p.y, -7.6);
}

TEST_F(Transform, SnapModesLeaveThePointWhenThereIsNothingToSnapTo) {
  view.m_nav.cursor = ToScreen(1.3, 2.1);
  for (int mode : {1, 2, 3}) {
    view.m_capture.snapMode = mode;
    CPrecisionPoint p;
    view.GetSnappedCursorPoint(p);
    EXPECT_DOUBLE_EQ(p.x, 1.3) << mode;
    EXPECT_DOUBLE_EQ(p.y, 2.1) << mode;
  }
  AddRoom(0, 0, 4, 4);
  struct Case {
    int mode;
    double x, y;
  };
  // Vertex snap: the nearest corner; perpendicular snap: the foot on the nearest wall.
  for (const Case& c : {Case{1, 0, 4}, Case{2, 0, 2.1}, Case{0, 1.3, 2.1}}) {
    view.m_capture.snapMode = c.mode;
    CPrecisionPoint p;
    view.GetSnappedCursorPoint(p);
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.mode;
    EXPECT_DOUBLE_EQ(p.y, c.y) << c.mode;
  }
}

TEST_F(Transform, CentringPutsTheCapturePointOnTheWindowCentre) {
  CRegion* region = AddRoom({{1, 1}, {3.33, -2.71}});
  view.m_regions.current = region;
  view.m_paint.windowWidth = 400;
  view.m_paint.windowHeight = 300;
  SetPan(7, 9);
  doc.SetModifiedFlag(false);
  view.StorePromptDirectly(49);  // walls forward: the last vertex
  view.CenterOnCapturePoint();
  EXPECT_EQ(ToScreen(3.33, -2.71), (ScreenPoint{200, 150}));
  view.StorePromptDirectly(50);
  view.CenterOnCapturePoint();
  EXPECT_EQ(ToScreen(1, 1), (ScreenPoint{200, 150}));
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
