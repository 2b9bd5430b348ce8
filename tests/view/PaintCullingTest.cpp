// The static layer leaves out the rooms of which nothing could show in the window. What the
// surveyor sees and what is stored or searched afterwards must be exactly what a repaint that
// drew every room gives: the same pixels, the same saved bytes (label anchors are stored), the
// same symbol under the cursor.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "model/AttributeData.h"
#include "model/Category.h"
#include "model/Shapes.h"
#include "model/Symbol.h"
#include "view/KOVView.h"

namespace {

constexpr int kColumns = 14;
constexpr int kRows = 10;

void AddSymbol(CKOVDoc& doc, const std::string& name, double referenceX, double circleX, double radius) {
  auto symbol = std::make_unique<CSymbol>();
  symbol->m_strName = name;
  symbol->m_dNativeLength = 0.9;
  symbol->m_dNativeWidth = 0.1;
  symbol->m_dX1 = 0.0;
  symbol->m_dY1 = 0.0;
  symbol->m_dX2 = 0.9;
  symbol->m_dY2 = 0.1;
  symbol->m_referencePoint = CPrecisionPoint(referenceX, 0.0, 0.0);
  symbol->m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0, 0), CPrecisionPoint(0.9, 0, 0)));
  auto arc = std::make_unique<CArc>();
  arc->m_points.Add(0, 0, 0);
  arc->m_points.Add(0, 1.5, 0.9);
  symbol->m_arcs.Add(std::move(arc));
  auto circle = std::make_unique<CCircle>();
  circle->m_points.Add(circleX, 0.0, 0.0);
  circle->m_dRadius = radius;
  symbol->m_circles.Add(std::move(circle));
  doc.m_symbols.Add(std::move(symbol));
}

class PaintCulling : public ::testing::Test {
 protected:
  CKOVDoc doc;
  ScriptedPrompts prompts;
  std::unique_ptr<CKOVView> view;

  void SetUp() override {
    doc.OnNewDocument();
    doc.m_layers.Add(std::make_unique<CCategory>(0, "0", 7));
    doc.m_layers.Add(std::make_unique<CCategory>(1, "WALLS", 5));
    AddSymbol(doc, "DOOR", 0.45, 0.3, 0.2);
    // A circle that reaches well beyond the symbol's box.
    AddSymbol(doc, "FAR", 0.0, 3.0, 1.5);
    for (int k = 0; k < kColumns * kRows; ++k) AddFurnishedRoom(k);
    AddBeam(*doc.m_rooms.GetAt(0)->FirstRegion(), *doc.m_rooms.GetAt(kColumns * kRows - 1)->FirstRegion(), 1);
    doc.m_bShowAttributes = 1;
    doc.m_bShowGrid = 0;
    view = std::make_unique<CKOVView>(&doc, nullptr);
    view->resize(400, 300);
    SetViewHost(view.get());
    view->OnInitialUpdate();
    view->m_regions.current = nullptr;
  }
  void TearDown() override { SetViewHost(nullptr); }

  // Room k of a grid of 6 x 4 rooms, 8 apart across and 6 up, with what rooms hold: symbols,
  // labels, a text, and here and there stairs, height markers, attribute values, a camera, a
  // path, a reference floor and a beam.
  void AddFurnishedRoom(int k) {
    const double x = (k % kColumns) * 8.0 - 50.0;
    const double y = (k / kColumns) * 6.0 - 30.0;
    CRegion* region =
        AddRectangularRoom(doc, x, y, x + 6, y + 4, Turn::clockwise, k % 13 == 5 ? "XREF" : "", 1 + k % 2);
    CRoom* room = region->m_pOwner;
    room->m_strName = "Room " + std::to_string(k);
    region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 0.3, 0.9, 0.1, 0, 0, 2.1));
    if (k % 4 == 0)
      // Placed well beyond its wall's end, so that it can be in the window while its room is not.
      region->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("FAR", 2, 3, 9.0, 1.8, 0.2, 1.0, 0, 2.1));
    region->m_roomLabels.Add(std::make_unique<CTextMessage>(x + 3, y + 2, room->m_strName, 0.2));
    region->m_floorCoveringLabels.Add(std::make_unique<CTextMessage>(x + 3, y + 1, "Oak\r\nparquet", 0.15));
    if (k % 3 == 0)
      region->m_texts.Add(std::make_unique<CTextMessage>(x + 0.5, y + 3.5, "Note " + std::to_string(k), 0.3));
    if (k % 5 == 0) {
      auto stair = std::make_unique<CStair>();
      stair->m_nWall = 2;
      stair->m_nReferenceVertex = 1;
      stair->m_dLength = 1.2;
      stair->m_dWidth = 0.9;
      stair->m_nTreads = 6;
      stair->m_nDirection = k % 2;
      region->m_stairs.Add(std::move(stair));
    }
    if (k % 7 == 0) {
      region->m_ceilingMarkers.Add(x + 1, y + 1, 2.45);
      region->m_floorLevelMarkers.Add(x + 5, y + 3, -0.125);
    }
    if (k % 11 == 0) {
      auto table = std::make_unique<CRoomTable>();
      table->m_strName = "Finishes";
      for (const char* value : {"Plaster", "Painted white, two coats"}) {
        auto field = std::make_unique<CRoomDataField>();
        field->m_strName = "Wall";
        field->m_strValue = value;
        table->m_fields.Add(std::move(field));
      }
      room->m_tables.Add(std::move(table));
      room->m_labelPoint = CPrecisionPoint(x + 1, y + 2, 0);
    }
    if (k % 9 == 0) {
      auto camera = std::make_unique<CCamera>();
      camera->m_strName = "DOOR";
      camera->m_nReferenceVertex = 3;
      camera->m_nWall = 4;
      camera->m_dPlacement = 1.0;
      camera->m_dLength = 0.9;
      camera->m_dWidth = 0.1;
      camera->m_dViewAngle = 0.7;
      region->m_cameras.Add(std::move(camera));
    }
    if (k % 17 == 0) {
      room->m_path.Add(x + 1, y + 1);
      room->m_path.Add(x + 30, y + 20);
    }
    if (k == 40) AddBeam(*region, *region, 0);
  }

  // A beam from the first wall of one region to the third of another; trimmed, it is drawn in
  // pieces between the walls of the rooms it crosses.
  void AddBeam(CRegion& from, CRegion& to, int trimmed) {
    auto beam = std::make_unique<CBeam>(&from);
    beam->m_nStartVertex = 0;
    beam->m_nStartWall = 1;
    beam->m_dStartDistance = 0.5;
    beam->m_dWidth = 0.3;
    beam->m_nAutoTrim = trimmed;
    CBeam* placed = from.m_beams.AddBeam(std::move(beam));
    auto end = std::make_unique<CBeamEnd>();
    end->m_pRegion = &to;
    end->m_nEndVertex = 2;
    end->m_nEndWall = 3;
    end->m_dEndDistance = 0.5;
    CBeamEnd* placedEnd = to.m_beamEnds.AddBeamEnd(std::move(end));
    placed->SetBeamEnd(placedEnd);
    placedEnd->SetBeam(placed);
  }

  void ShowAt(double scale, double centreX, double centreY) {
    doc.m_dScale = scale;
    doc.m_pPanPoint->x = centreX * scale;
    doc.m_pPanPoint->y = -centreY * scale;
  }

  void Paint(bool leaveOut) {
    view->SetLeaveOutOfSight(leaveOut);
    view->InvalidateAll();
    view->OnDraw();
  }

  // The drawing's bytes with the working time blanked: it moves on with the clock.
  std::string Stored() {
    std::string bytes = doc.StoreToBytes();
    char written[8];
    std::memcpy(written, &doc.m_nWorkingTime, 4);
    std::memcpy(written + 4, &doc.m_nRegionCounter, 4);
    const std::size_t at = bytes.find(std::string_view(written, sizeof written));
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) bytes.replace(at, 4, 4, '\0');
    return bytes;
  }

  int RegionsLeftOut() const {
    int n = 0;
    for (const CRoom* room : doc.m_rooms)
      for (const CRegion* region : room->m_regions) n += region->LayoutPending() ? 1 : 0;
    return n;
  }

  // The item nearest each of a grid of window points, as the tools find it with the search
  // given (a region list's FindNearestPlacedSymbol or FindNearestBeam).
  template <class T>
  std::vector<const T*> NearestUnderPoints(bool (CRegionArray::*find)(const ScreenPoint&, T*&, double&, CRegion*&)
                                               const) const {
    std::vector<const T*> found;
    for (int x = 0; x <= 400; x += 25)
      for (int y = 0; y <= 300; y += 25) {
        const T* nearest = nullptr;
        double best = 999999999.0;
        for (const CRoom* room : doc.m_rooms) {
          T* item = nullptr;
          CRegion* region = nullptr;
          double d = 999999999.0;
          (room->m_regions.*find)(ScreenPoint{x, y}, item, d, region);
          if (item != nullptr && d < best) {
            best = d;
            nearest = item;
          }
        }
        found.push_back(nearest);
      }
    return found;
  }
};

struct Sight {
  const char* name;
  double scale;
  double x, y;  // the plan point at the window's centre; NaN: the far symbol of the first room
  bool roomsLeftOut;
};

// Each sight is painted after the whole plan was laid out at another, so that every room left
// out holds what the other repaint left behind until something asks for its layout; and, when
// leaving rooms out, after a repaint beside it that left most of them out already.
TEST_F(PaintCulling, WhatIsSeenStoredAndPickedIsWhatAFullRepaintGives) {
  // The middle of the long beam, far from both its rooms.
  CPrecisionPoint c1, c2, c3, c4;
  CPrecisionPointArray p1, p2;
  doc.m_rooms.GetAt(0)->FirstRegion()->m_beams.GetAt(0)->ComputeOutline(c1, c2, c3, c4, p1, p2);
  ASSERT_FALSE(c1.IsUnset() || c3.IsUnset());
  ASSERT_GT(p1.GetSize(), 2) << "the beam is drawn in pieces";
  const Sight sights[] = {
      {"capture scale on a room", 40.0, -10.0, -6.0, true},
      {"a beam between rooms out of sight", 40.0, (c1.x + c3.x) / 2, (c1.y + c3.y) / 2, true},
      {"capture scale between rooms", 25.0, 3.5, 4.9, true},
      {"a symbol far from its room", 60.0, NAN, NAN, true},
      {"plan scale", 10.0, 0.0, 0.0, true},
      {"the whole plan", 3.0, 0.0, 0.0, false},
      {"large texts", 120.0, -47.0, -28.0, true},
  };
  ShowAt(7.0, 20.0, 10.0);
  Paint(false);
  const CPlacedSymbol& far = *doc.m_rooms.GetAt(0)->FirstRegion()->m_placedSymbols.GetAt(1);
  const double farX = far.m_worldReference[0];
  const double farY = far.m_worldReference[1];
  for (const Sight& sight : sights) {
    SCOPED_TRACE(sight.name);
    const double x = std::isnan(sight.x) ? farX : sight.x;
    const double y = std::isnan(sight.y) ? farY : sight.y;
    auto run = [&](bool leaveOut) {
      ShowAt(7.0, 20.0, 10.0);
      Paint(false);
      if (leaveOut) {
        // A repaint just beside the sight: most rooms it leaves out are left as they are by the
        // next, which carries their layout on.
        ShowAt(sight.scale * 1.25, x + 1.0, y - 0.5);
        Paint(true);
      }
      ShowAt(sight.scale, x, y);
      Paint(leaveOut);
      if (leaveOut && sight.roomsLeftOut) {
        EXPECT_GT(RegionsLeftOut(), 0);
      }
      const QImage picture = view->WindowImage().copy();
      const std::vector<const CPlacedSymbol*> symbols = NearestUnderPoints(&CRegionArray::FindNearestPlacedSymbol);
      const std::vector<const CBeam*> beams = NearestUnderPoints(&CRegionArray::FindNearestBeam);
      return std::make_tuple(picture, symbols, beams, Stored());
    };
    const auto [culledPicture, culledSymbols, culledBeams, culledBytes] = run(true);
    EXPECT_EQ(RegionsLeftOut(), 0) << "storing lays every region out";
    const auto [fullPicture, fullSymbols, fullBeams, fullBytes] = run(false);
    EXPECT_TRUE(culledPicture == fullPicture);
    EXPECT_EQ(culledSymbols, fullSymbols);
    EXPECT_EQ(culledBeams, fullBeams);
    EXPECT_TRUE(culledBytes == fullBytes);
  }
}

// Readings add walls to the room being captured, with the view following them: each picture
// is the one a full repaint gives, while the other rooms' reaches are kept between readings.
TEST_F(PaintCulling, ReadingsShowAsAFullRepaintShowsThem) {
  CRegion& region = *doc.m_rooms.GetAt(15)->FirstRegion();
  view->m_regions.current = &region;
  region.m_nCurrent = 1;
  view->StoreModeDirectly(kModeAddingRoom);
  view->StorePromptDirectly(kStepPlaceWalls);
  doc.m_bAutomaticZoom = 1;
  const CPrecisionPoint start = *region.m_vertices.GetLast();
  ShowAt(40.0, start.x, start.y);
  const CPrecisionPoint pan = *doc.m_pPanPoint;
  auto capture = [&](bool leaveOut) {
    view->SetLeaveOutOfSight(leaveOut);
    *doc.m_pPanPoint = pan;
    view->InvalidateAll();
    view->OnDraw();
    std::vector<QImage> pictures;
    for (const double bearing : {90.0, 0.0, 270.0}) {
      view->m_capture.bearing = bearing;
      view->ApplyDistanceReading("31..00+00004000", view->CaptureSession());
      view->OnDraw();
      pictures.push_back(view->WindowImage().copy());
    }
    for (int i = 0; i < 3; ++i) region.DeleteVertex(region.m_vertices.GetSize() - 1);
    return pictures;
  };
  const std::vector<QImage> culled = capture(true);
  EXPECT_GT(RegionsLeftOut(), 0);
  const std::vector<QImage> full = capture(false);
  ASSERT_EQ(culled.size(), full.size());
  for (std::size_t i = 0; i < culled.size(); ++i) EXPECT_TRUE(culled[i] == full[i]) << "reading " << i + 1;
  EXPECT_NE(culled.front(), culled.back()) << "the view follows the readings";
}

// A region drawn again (here as the current one) does its own layout and owes none.
TEST_F(PaintCulling, DrawingARegionDropsItsPendingLayout) {
  ShowAt(40.0, -46.0, -28.0);
  Paint(true);
  CRegion* far = doc.m_rooms.GetAt(doc.m_rooms.GetSize() - 1)->FirstRegion();
  ASSERT_TRUE(far->LayoutPending());
  view->m_regions.current = far;
  view->InvalidateAll();
  view->OnDraw();
  EXPECT_FALSE(far->LayoutPending());
}

// What an edit set after the repaint that left a region out (here its pick flag, as a capture
// sets it on the next region) stands when the region is laid out later.
TEST_F(PaintCulling, ALaterLayoutKeepsWhatEditsSetSinceTheRepaint) {
  ShowAt(40.0, -46.0, -28.0);
  Paint(true);
  CRegion* far = doc.m_rooms.GetAt(doc.m_rooms.GetSize() - 1)->FirstRegion();
  ASSERT_TRUE(far->LayoutPending());
  ASSERT_EQ(far->m_nPick, 0);
  far->m_nPick = 1;
  doc.StoreToBytes();
  EXPECT_FALSE(far->LayoutPending());
  EXPECT_EQ(far->m_nPick, 1);
}

}  // namespace
