// The view's layers and repaint protocol, checked on rendered pixels: what each request redraws,
// which layer a room lands in, and the colours the passes use.

#include <gtest/gtest.h>

#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "model/Category.h"
#include "view/KOVView.h"

namespace {

QColor Entry(const ColourTable& table, int i) {
  const Color& c = table[static_cast<std::size_t>(i)];
  return QColor(c.r, c.g, c.b);
}

// A 400 x 300 view on a drawing at scale 10 with the origin at the window's centre (200, 150),
// so that plan (x, y) is pixel (200 + 10x, 150 - 10y).
class ViewPaint : public ::testing::Test {
 protected:
  CKOVDoc doc;
  ScriptedPrompts prompts;
  std::unique_ptr<CKOVView> view;

  void SetUp() override {
    doc.OnNewDocument();
    doc.m_layers.Add(std::make_unique<CCategory>(0, "0", 7));
    doc.m_layers.Add(std::make_unique<CCategory>(1, "WALLS", 5));
    view = std::make_unique<CKOVView>(&doc, nullptr);
    view->resize(400, 300);
    SetViewHost(view.get());
  }
  void TearDown() override { SetViewHost(nullptr); }

  // A rectangular room on the given layer; its first region.
  CRegion* AddRoom(double x0, double y0, double x1, double y1, int layer = 1, const char* floor = "") {
    return AddRectangularRoom(doc, x0, y0, x1, y1, Turn::clockwise, floor, layer);
  }

  void Start() {
    view->OnInitialUpdate();
    doc.m_bShowGrid = 0;
    view->InvalidateAll();
    view->OnDraw();
  }

  QColor Window(int x, int y) const { return view->WindowImage().pixelColor(x, y); }
  QColor Static(int x, int y) const { return view->StaticLayer().pixelColor(x, y); }
  const ColourTable& Colours() const { return view->Colours(); }
};

TEST_F(ViewPaint, NothingIsPaintedUntilTheViewIsSetUpForTheDrawing) {
  view->OnDraw();
  EXPECT_TRUE(view->WindowImage().isNull());
  Start();
  ASSERT_FALSE(view->WindowImage().isNull());
  // Background entry everywhere away from the origin cross.
  EXPECT_EQ(Window(10, 10), Entry(Colours(), 15));
  EXPECT_EQ(Window(390, 290), Entry(Colours(), 15));
}

TEST_F(ViewPaint, WallsOfOtherRoomsAreInTheStaticLayerInTheirLayerColour) {
  AddRoom(-15, -10, -5, -2);  // current room after the set-up
  AddRoom(0, 0, 10, 5);
  Start();
  // Layer colour 5 draws with pen 3 (blue): the bottom wall of the second room, y = 0.
  EXPECT_EQ(Static(250, 150), Entry(Colours(), 9));
  EXPECT_EQ(Window(250, 150), Entry(Colours(), 9));
  // The current room is left out of the static layer and drawn over it in the composite.
  EXPECT_EQ(Static(100, 170), Entry(Colours(), 15));
  EXPECT_EQ(Window(100, 170), Entry(Colours(), 9));
}

TEST_F(ViewPaint, ChangingTheCurrentRegionPatchesTheStaticLayer) {
  CRegion* a = AddRoom(-15, -10, -5, -2);
  CRegion* b = AddRoom(0, 0, 10, 5);
  Start();
  ASSERT_EQ(view->m_regions.current, a);
  view->m_regions.previous = a;
  view->m_regions.current = b;
  view->ShowSelectionAndRedrawRegion();
  view->OnDraw();
  // A goes back into the static layer; B leaves it and shows only in the composite.
  EXPECT_EQ(Static(100, 170), Entry(Colours(), 9));
  EXPECT_EQ(Static(250, 150), Entry(Colours(), 15));
  EXPECT_EQ(Window(250, 150), Entry(Colours(), 9));
  EXPECT_EQ(Window(100, 170), Entry(Colours(), 9));
}

TEST_F(ViewPaint, RecompositeRedrawsTheCurrentRegionOnly) {
  CRegion* a = AddRoom(-15, -10, -5, -2);
  Start();
  a->AddVertex(-15, 5);  // a new wall from (-15, -10) up to (-15, 5)
  QImage staticBefore = view->StaticLayer().copy();
  view->ShowSelectionAndRepaint();
  view->OnDraw();
  EXPECT_EQ(view->StaticLayer(), staticBefore);
  // Plan (-15, 4) on the new wall, which is on layer "0" (colour 7: the foreground).
  EXPECT_EQ(Window(50, 110), Entry(Colours(), 0));
}

TEST_F(ViewPaint, OverlayRepaintRestoresOnlyTheOverlayRectangleUnlessTheUserClicked) {
  Start();
  view->m_nav.cursor = ScreenPoint{100, 250};
  view->RepaintOverlay();
  view->OnDraw();
  // The cursor cross (pen 2, entry 7) is drawn straight on the window.
  EXPECT_EQ(Window(103, 250), Entry(Colours(), 7));
  // Moving the cursor restores the rectangle the last overlay covered: pretend it covered
  // nothing, and the old cross stays.
  view->m_nav.cursor = ScreenPoint{300, 60};
  view->m_paint.overlayRect = ScreenRect{0, 1, 1, 0};
  view->RepaintOverlay();
  view->OnDraw();
  EXPECT_EQ(Window(103, 250), Entry(Colours(), 7));
  EXPECT_EQ(Window(303, 60), Entry(Colours(), 7));
  // A click between two overlay repaints makes the next one copy the whole composite.
  view->m_paint.overlayRect = ScreenRect{0, 1, 1, 0};
  view->m_paint.leftClickSeen = true;
  view->RepaintOverlay();
  view->OnDraw();
  EXPECT_EQ(Window(103, 250), Entry(Colours(), 15));
  EXPECT_FALSE(view->m_paint.leftClickSeen);
}

TEST_F(ViewPaint, AResizeMakesTheLayersAgainAndRebuilds) {
  AddRoom(-15, -10, -5, -2);
  AddRoom(0, 0, 10, 5);
  Start();
  view->resize(500, 360);
  view->OnDraw();
  EXPECT_EQ(view->StaticLayer().size(), QSize(500, 360));
  EXPECT_EQ(view->CompositeLayer().size(), QSize(500, 360));
  // The origin moved to (250, 180): the second room's bottom wall with it.
  EXPECT_EQ(Static(300, 180), Entry(Colours(), 9));
}

TEST_F(ViewPaint, SelectedRoomsHaveAThickRedOutlineAndReferenceRoomsAreGrey) {
  AddRoom(-15, -10, -5, -2);
  CRegion* selected = AddRoom(0, 0, 10, 5);
  AddRoom(0, -10, 10, -5, 1, "XREF");
  selected->m_nState = 6;
  Start();
  // State 6: pen 22, 3 pixels wide in entry 4, centred on the wall at y = 150.
  for (int y : {149, 150, 151}) EXPECT_EQ(Static(250, y), Entry(Colours(), 4)) << y;
  EXPECT_EQ(Static(250, 147), Entry(Colours(), 15));
  // The referenced room: grey whatever its layer; the scheme is back to normal after it.
  EXPECT_EQ(Static(250, 200), QColor(140, 140, 140));
  EXPECT_EQ(Entry(view->Colours(), 0), QColor(255, 255, 255));
}

TEST_F(ViewPaint, TheCurrentRegionShowsRadiusFiveVertexMarks) {
  CRegion* a = AddRoom(-15, -10, -5, -2);
  Start();
  a->m_nCurrent = 1;
  view->ShowSelectionAndRepaint();
  view->OnDraw();
  // The mark about plan (-5, -2) = pixel (150, 170): filled red within radius 5, not beyond.
  EXPECT_EQ(Window(150 + 3, 170 + 3), Entry(Colours(), 4));
  EXPECT_EQ(Window(150 - 4, 170), Entry(Colours(), 4));
  EXPECT_EQ(Window(150 + 7, 170 + 7), Entry(Colours(), 15));
}

TEST_F(ViewPaint, ABackupTickDuringACaptureStepRunsAfterTheStep) {
  Start();
  view->m_paint.deferredBackupTicks = 2;
  view->StorePromptDirectly(49);
  view->OnDraw();
  EXPECT_EQ(view->m_paint.deferredBackupTicks, 2);
  view->StorePromptDirectly(0);
  view->OnDraw();
  EXPECT_EQ(view->m_paint.deferredBackupTicks, 0);
}

}  // namespace
