// The 3D display: the isometric projection, the current region's wireframe and the static
// layer's wireframe of every room.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "FakeViewShell.h"
#include "PlanBuilder.h"
#include "RecordingDrawingContext.h"
#include "model/Geometry.h"
#include "platform/gui/QtDrawingContext.h"
#include "view/KOVView.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A closed region through the points, its first point repeated at the end, with a ceiling
// 2.5 above the floor.
CRegion* AddRegionWithCeiling(CRoom& room, Outline points, bool close = true) {
  if (close) points.push_back(points.front());
  CRegion* region = AddRegion(room, points);
  region->m_ceilingMarkers.Add(1, 1, 2.5);
  return region;
}

const Outline kTriangle{{0, 0}, {4, 0}, {0, 3}};

class View3D : public ::testing::Test {
 protected:
  View3D() : view(&doc, nullptr) {
    view.resize(kWidth, kHeight);
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    doc.m_nDisplayMode = 3;
  }

  CKOVDoc doc;
  CKOVView view;
};

TEST_F(View3D, ProjectionOfANewDrawingsAngles) {
  struct Case {
    CPrecisionPoint p;
    int x, y;
  };
  // Integer parts towards zero: (1, 1) gives 17.32 and a few 1e-16 either side of 0.
  for (const Case& c : {Case{{1, 0}, 8, 5}, Case{{0, 1}, 8, -5}, Case{{1, 1}, 17, 0}, Case{{-1, 0}, -8, -5}}) {
    int x = 0, y = 0;
    view.ProjectIsometric(x, y, c.p, 0.0, kPi, kPi / 2);
    EXPECT_EQ(x, c.x) << c.p.x << "," << c.p.y;
    EXPECT_EQ(y, c.y) << c.p.x << "," << c.p.y;
  }
}

TEST_F(View3D, CurrentRegionNeedsThreeVertices) {
  CRoom* room = AddEmptyRoom(doc, "Ground");
  struct Case {
    Outline vertices;
    int lines;
  };
  // Three vertices: two walls (floor and ceiling edge each) and three vertical edges.
  for (const Case& c : {Case{{{0, 0}, {5, 0}}, 0}, Case{{{0, 0}, {5, 0}, {5, 5}}, 7}}) {
    view.m_regions.current = AddRegionWithCeiling(*room, c.vertices, false);
    RecordingDrawingContext dc;
    view.Draw3DWireframe(dc);
    EXPECT_EQ(dc.CallsStartingWith("LineTo ").size(), static_cast<size_t>(c.lines));
  }
  view.m_regions.current = nullptr;
}

TEST_F(View3D, StaticLayerDrawsEveryRoomButStairRoomsWhileSymbolsAreHidden) {
  AddRegionWithCeiling(*AddEmptyRoom(doc, "Ground"), kTriangle);
  AddRegionWithCeiling(*AddEmptyRoom(doc, "Stairs"), kTriangle);
  // Edges stop at the first region of fewer than three vertices; vertical edges do not.
  CRoom* broken = AddEmptyRoom(doc, "First");
  AddRegionWithCeiling(*broken, kTriangle);
  AddRegionWithCeiling(*broken, {{9, 9}});
  AddRegionWithCeiling(*broken, kTriangle);

  struct Case {
    int hideSymbols;
    int lines;
  };
  // A closed triangle: 3 floor and 3 ceiling edges and 4 vertical edges.
  for (const Case c : {Case{0, 10 + 10 + (6 + 4 + 2 + 4)}, Case{1, 10 + (6 + 4 + 2 + 4)}}) {
    SCOPED_TRACE(c.hideSymbols);
    doc.m_bHideSymbols = c.hideSymbols;
    RecordingDrawingContext dc;
    view.DrawStatic3D(dc);
    EXPECT_EQ(dc.CallsStartingWith("LineTo ").size(), static_cast<size_t>(c.lines));
  }
}

TEST(View3DColours, WireframeIsInTheForegroundColourOfEitherScheme) {
  FakeViewShell shell;
  for (const int dark : {1, 0}) {
    SCOPED_TRACE(dark);
    shell.settings.m_BackGroundBlack = dark;
    CKOVDoc doc;
    doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    doc.m_nDisplayMode = 3;
    CKOVView view(&doc, &shell);
    view.resize(kWidth, kHeight);
    CRegion* region = AddRegionWithCeiling(*AddEmptyRoom(doc, "Ground"), kTriangle);
    const Color background = view.Colours()[15];
    const Color foreground = view.Colours()[0];

    for (const bool currentRegion : {true, false}) {
      QImage image(kWidth, kHeight, QImage::Format_RGB32);
      image.fill(QColor(background.r, background.g, background.b));
      {
        QtDrawingContext dc(image);
        if (currentRegion) {
          view.m_regions.current = region;
          view.Draw3DWireframe(dc);
        } else {
          view.DrawStatic3D(dc);
        }
      }
      int drawn = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const QRgb pixel = image.pixel(x, y);
          if (pixel == qRgb(background.r, background.g, background.b)) continue;
          EXPECT_EQ(pixel, qRgb(foreground.r, foreground.g, foreground.b));
          ++drawn;
        }
      EXPECT_GT(drawn, 100);
    }
    view.m_regions.current = nullptr;
  }
}

}  // namespace
