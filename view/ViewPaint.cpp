// Painting the drawing view through two off-screen layers. The static layer holds everything
// that changes seldom (background, grid, stations, every room but the one being worked on); the
// composite is the static layer with the current region drawn on top, and it is what the window
// shows. Code that changes the plan asks for the cheapest pass that brings the picture up to date
// by setting one repaint flag: rebuild (everything) > region changed (patch the static layer for
// a new current region) > recomposite (current region over the static layer) > overlay repaint
// (cursor marks only). A reading during capture thus repaints one region, not the plan.

#include <QPaintEvent>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "model/RoomReach.h"
#include "platform/core/Text.h"
#include "platform/gui/QtDrawingContext.h"
#include "view/KOVView.h"

namespace {

constexpr int kBackupTimer = 1;

QRect NormalisedRect(const ScreenRect& r) {
  const int left = std::min(r.left, r.right);
  const int right = std::max(r.left, r.right);
  const int top = std::min(r.top, r.bottom);
  const int bottom = std::max(r.top, r.bottom);
  // The overlay rectangle's far edges are drawn on, so they are included.
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

// --- Repaint requests ---------------------------------------------------------------------------

void CKOVView::InvalidateAll() {
  m_paint.rebuild = true;
  update();
}

void CKOVView::InvalidateAllAndHighlight() {
  if (m_pDoc != nullptr) m_pDoc->m_bHighlightRequest = 1;
  m_paint.rebuild = true;
  update();
  m_paint.recomposite = true;
  update();
}

namespace {

// The coordinates of the selected vertex (or of the selected side's midpoint) of a region being
// edited, for the left pane; empty when there is nothing to show.
std::string SelectionCoordinates(const CRegion* region) {
  if (region == nullptr || region->m_nState != kRegionStateVertex || region->m_nSelectedItem < 0) return {};
  const CPrecisionPointArray& v = region->m_vertices;
  const int i = region->m_nSelectedItem;
  if (i >= v.GetSize()) return {};
  double x = v.GetAt(i)->x;
  double y = v.GetAt(i)->y;
  if (region->m_nSideFlag == 1) {
    const CPrecisionPoint* next = v.GetAt(i + 1 < v.GetSize() ? i + 1 : 0);
    x = (x + next->x) / 2.0;
    y = (y + next->y) / 2.0;
  }
  return FormatC("%.3f , %.3f", x, y);
}

}  // namespace

void CKOVView::ShowSelectionAndRepaint() {
  const std::string text = SelectionCoordinates(m_regions.current);
  if (!text.empty()) ShowCoordinates(text);
  m_paint.recomposite = true;
  update();
}

void CKOVView::ShowSelectionAndRedrawRegion() {
  const std::string text = SelectionCoordinates(m_regions.current);
  if (!text.empty()) ShowCoordinates(text);
  m_paint.regionChanged = true;
  update();
}

void CKOVView::RepaintOverlay() {
  m_paint.overlayRepaint = true;
  update();
}

// --- The paint -----------------------------------------------------------------------------------

void CKOVView::StartBackupTimer() {
  if (m_pDoc == nullptr) return;
  m_timers.SetTimer(kBackupTimer, m_pDoc->GetBackupInterval(), [this](int) {
    if (m_pDoc != nullptr) m_pDoc->OnBackupTimer(m_state.promptStep);
  });
}

void CKOVView::OnDraw() {
  if (!m_paint.drawingAllowed || m_pDoc == nullptr) return;
  // A paint moves no wall: the walls kept for the searches under the cursor stay current.
  struct KeptWalls {
    WallIndex& walls;
    const CKOVDoc& doc;
    KeptWalls(WallIndex& w, const CKOVDoc& d) : walls(w), doc(d) { walls.BeginPaint(doc); }
    ~KeptWalls() { walls.EndPaint(doc); }
  } keptWalls(m_wallIndex, *m_pDoc);

  // The room being worked on is left out of the static layer; choosing a symbol or stairs to
  // edit keeps the room that was left out.
  const bool choosingItem = m_state.promptStep == 43 || m_state.promptStep == 44 || m_state.saved2.promptStep == 43 ||
                            m_state.saved2.promptStep == 44;
  if (m_regions.current != nullptr) {
    if (!choosingItem) m_pDoc->m_nExcludedRooms[0] = GetRoomIndex(m_regions.current);
  } else {
    m_pDoc->m_nExcludedRooms[0] = -1;
  }

  if (!m_paint.backupTimerStarted) {
    StartBackupTimer();
    m_paint.deferredBackupTicks = 0;
    m_paint.backupTimerStarted = true;
  }
  // A backup that fell during a capture step runs once the step is over.
  if (m_state.promptStep == 0 && m_paint.deferredBackupTicks > 0) {
    PostMessageTo(this, WM_TIMER, kBackupTimer, 0);
    m_paint.deferredBackupTicks = 0;
  }

  m_paint.windowWidth = width();
  m_paint.windowHeight = height();
  if (m_paint.windowWidth <= 0 || m_paint.windowHeight <= 0) return;
  if (!m_paint.rebuild && !m_paint.recomposite && !m_paint.overlayRepaint && !m_paint.regionChanged)
    m_paint.recomposite = true;

  if (m_paint.bitmapWidth != m_paint.windowWidth || m_paint.bitmapHeight != m_paint.windowHeight || m_paint.rebuild) {
    if (m_paint.bitmapWidth != m_paint.windowWidth || m_paint.bitmapHeight != m_paint.windowHeight ||
        m_staticBitmap.isNull()) {
      m_paint.bitmapWidth = m_paint.windowWidth;
      m_paint.bitmapHeight = m_paint.windowHeight;
      m_compositeBitmap = QImage(m_paint.bitmapWidth, m_paint.bitmapHeight, QImage::Format_RGB32);
      m_staticBitmap = QImage(m_paint.bitmapWidth, m_paint.bitmapHeight, QImage::Format_RGB32);
      m_windowImage = QImage(m_paint.bitmapWidth, m_paint.bitmapHeight, QImage::Format_RGB32);
      m_windowImage.fill(Qt::black);
    }
    {
      QtDrawingContext dc(m_staticBitmap);
      DrawStaticPlan(dc);
    }
    m_paint.recomposite = true;
    m_paint.rebuild = false;
  }

  if (m_paint.regionChanged && m_regions.current != nullptr) {
    QtDrawingContext dc(m_staticBitmap);
    if (m_pDoc->m_bHighlightRequest == 1) {
      // Wipes the thick outline of a highlighted region.
      const int state = m_regions.current->m_nState;
      m_regions.current->m_nState = kRegionStateMarked;
      EraseCurrentRegion(dc);
      m_regions.current->m_nState = state;
      m_pDoc->m_bHighlightRequest = 0;
    }
    // The region that was current goes back into the static layer.
    m_paint.previousRegionPass = true;
    DrawCurrentRegions(dc);
    // The item being edited in an open symbol or stairs pane stays highlighted in the
    // composite only: its flag is cleared while the new current region is wiped.
    CPlacedSymbol* symbol = nullptr;
    CStair* stair = nullptr;
    if (IsPaneOpen(m_panes.newSymbol))
      for (CPlacedSymbol* s : m_regions.current->m_placedSymbols)
        if (s->m_bHighlight != 0) {
          symbol = s;
          symbol->m_bHighlight = 0;
          break;
        }
    if (IsPaneOpen(m_panes.stairs))
      for (CStair* s : m_regions.current->m_stairs)
        if (s->m_bHighlight != 0) {
          stair = s;
          stair->m_bHighlight = 0;
          break;
        }
    EraseCurrentRegion(dc);
    if (symbol != nullptr) symbol->m_bHighlight = 1;
    if (stair != nullptr) stair->m_bHighlight = 1;
    m_paint.regionChanged = false;
    m_paint.recomposite = true;
  }

  if (m_pDoc->m_bHighlightRequest != 0) {
    QtDrawingContext dc(m_staticBitmap);
    DrawSelectionHighlight(dc);
    m_pDoc->m_bHighlightRequest = 0;
    m_paint.recomposite = true;
  }

  if (m_paint.recomposite) {
    // The background shows only where a drag has moved the static layer off part of the window.
    const ScreenPoint offset = m_paint.compositeOffset;
    if (offset.x != 0 || offset.y != 0 || m_staticBitmap.size() != m_compositeBitmap.size()) {
      QtDrawingContext dc(m_compositeBitmap);
      FillBackground(dc);
    }
    CopyImage(m_compositeBitmap, QPoint(0, 0), m_staticBitmap,
              QRect(m_paint.compositeOffset.x, m_paint.compositeOffset.y, m_paint.windowWidth, m_paint.windowHeight));
    QtDrawingContext dc(m_compositeBitmap);
    DrawCurrentRegions(dc);
  }

  if (m_paint.overlayRepaint) {
    // A click anywhere may have changed more than the overlay.
    if (m_paint.leftClickSeen) m_paint.recomposite = true;
    CopyImage(m_windowImage, m_compositeBitmap, NormalisedRect(m_paint.overlayRect));
    m_paint.overlayRepaint = false;
    m_paint.leftClickSeen = false;
  }

  if (m_paint.recomposite) {
    CopyImage(m_windowImage, m_compositeBitmap, QRect(0, 0, m_paint.bitmapWidth, m_paint.bitmapHeight));
    m_paint.recomposite = false;
    m_paint.overlayRepaint = false;
  }

  {
    QtDrawingContext dc(m_windowImage);
    DrawOverlay(dc);
  }

  if (m_paint.firstPaintPending) {
    if (AppSettings().m_QuickSymbolAtStartup == 1 && !IsPaneOpen(m_panes.quickSymbol)) {
      Shell().ExecuteCommand(ID_VIEW_QUICKSYMBOLDIALOG);
    }
    m_paint.firstPaintPending = false;
  }
}

void CKOVView::paintEvent(QPaintEvent* event) {
  OnDraw();
  QPainter painter(this);
  if (m_windowImage.isNull() || m_windowImage.size() != size()) {
    const Color& background = m_colours[15];
    painter.fillRect(event->rect(), QColor(background.r, background.g, background.b));
  }
  if (!m_windowImage.isNull()) painter.drawImage(QPoint(0, 0), m_windowImage);
}

// --- Passes ----------------------------------------------------------------------------------------

void CKOVView::FillBackground(DrawingContext& dc) {
  const Pen pen{PenStyle::solid, 1, m_colours[15]};
  const Brush brush{BrushStyle::solid, m_colours[15], 0};
  const Pen oldPen = dc.SelectPen(pen);
  const Brush oldBrush = dc.SelectBrush(brush);
  dc.Rectangle(0, 0, m_paint.bitmapWidth + 1, m_paint.bitmapHeight + 1);
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
}

bool CKOVView::IsReferenceRoom(const CRoom* room) const {
  return room != nullptr && room->m_strFloor == kXrefFloor;
}

void CKOVView::UseGreyScheme() {
  ColourTable grey{};
  SetGreyColourScheme(grey);
  m_colours = grey;
  CreateSchemeBrushes(m_brushes, m_colours);
  CreateSchemePens(m_pens, m_colours);
}

void CKOVView::UseEraseSets() {
  CreateErasePens(m_pens, m_colours);
  CreateEraseBrushes(m_brushes, m_colours);
}

RegionDrawing CKOVView::RegionDrawingFor(bool showContents) const {
  RegionDrawing how;
  how.promptStep = m_state.promptStep;
  how.savedPromptStep = m_state.saved2.promptStep;
  how.pens = &m_pens;
  how.brushes = &m_brushes;
  how.colours = &m_colours;
  how.showContents = showContents;
  how.doc = m_pDoc;
  if (m_pDoc != nullptr) {
    how.panX = PanX();
    how.panY = PanY();
    how.scale = ViewScale();
  }
  how.halfWidth = width() / 2;
  how.halfHeight = height() / 2;
  how.stairsColour = m_colours[8];
  how.ceilingColour = m_colours[5];
  how.falseCeilingColour = m_colours[8];
  how.floorLevelColour = m_colours[7];
  how.textsInBackground = false;
  how.symbolPick = m_paint.symbolPick;
  // Symbol grips show while a symbol grip can be picked.
  const int step = m_state.promptStep;
  const bool gripStep = step == 30 || step == 31 || step == 33 || step == 35 || step == 39 || step == 60;
  how.symbolGrips = (m_capture.snapMode == 3 && gripStep) || (step == 5 && m_capture.symbolGripPick);
  how.showMidPoints = AppSettings().m_ShowMidPoints != 0;
  return how;
}

namespace {

// The layout of the regions a repaint left out, done when something reads it: the region is
// drawn as that repaint would have drawn it, into a context that only measures text, with the
// fonts at the static layer's resolution. It keeps its own copy of the tables it draws with.
class DeferredLayout final : public RegionLayout {
 public:
  DeferredLayout(const RegionDrawing& how, const QImage& layer) { Retarget(how, layer); }

  // Lays out as the given repaint would have: every region still owing this layout owes that
  // repaint's.
  void Retarget(const RegionDrawing& how, const QImage& layer) {
    m_pens = *how.pens;
    m_brushes = *how.brushes;
    m_colours = *how.colours;
    m_how = how;
    m_how.pens = &m_pens;
    m_how.brushes = &m_brushes;
    m_how.colours = &m_colours;
    if (m_image.isNull() || m_image.format() != layer.format() || m_image.dotsPerMeterX() != layer.dotsPerMeterX() ||
        m_image.dotsPerMeterY() != layer.dotsPerMeterY()) {
      m_fonts.reset();
      m_image = QImage(1, 1, layer.format());
      m_image.setDotsPerMeterX(layer.dotsPerMeterX());
      m_image.setDotsPerMeterY(layer.dotsPerMeterY());
    }
  }

  void LayOut(CRegion& region) override {
    if (!m_fonts) m_fonts = std::make_unique<QtDrawingContext>(m_image);
    MeasuringContext measure(*m_fonts);
    // The repaint set the pick flag and window size at once; an edit since (as the next region
    // of a capture made pickable) stands.
    const int pick = region.m_nPick, screen1 = region.m_nScreen1, screen2 = region.m_nScreen2;
    region.Draw(measure, m_how);
    region.m_nPick = pick;
    region.m_nScreen1 = screen1;
    region.m_nScreen2 = screen2;
  }

 private:
  PenTable m_pens;
  BrushTable m_brushes;
  ColourTable m_colours;
  RegionDrawing m_how;
  QImage m_image;
  std::unique_ptr<QtDrawingContext> m_fonts;
};

}  // namespace

void CKOVView::LeaveOutOfSight(CRoom& room, const RegionDrawing& how, const std::shared_ptr<RegionLayout>& layout) {
  // What the drawing would have left behind at once: nothing of the room can be picked and none
  // of its texts is visible. The rest waits for whoever reads it.
  for (CRegion* region : room.m_regions) {
    region->m_nPick = 0;
    region->m_nScreen1 = 2 * how.halfWidth;
    region->m_nScreen2 = 2 * how.halfHeight;
    if (!how.showContents) continue;
    for (CTextMessage* text : region->m_texts) text->m_bVisible = 0;
    region->DeferLayout(layout);
  }
}

CKOVView::LeftOutRooms::Stamp CKOVView::LeftOutStamp(const RegionDrawing& how) const {
  return {m_pDoc,
          m_pDoc->Changes(),
          CRegion::PendingLayoutChanges(),
          OwningArray<CRoom>::Generation(),
          OwningArray<CRegion>::Generation(),
          how.halfWidth,
          how.halfHeight,
          how.showContents};
}

namespace {

#ifndef NDEBUG
// Checked builds hold a room the repaint did not visit to what leaving it out would set.
void CheckLeftAsItWas(const CRoom& room, const RegionDrawing& how, const RegionLayout* layout) {
  for (const CRegion* region : room.m_regions) {
    bool same =
        region->m_nPick == 0 && region->m_nScreen1 == 2 * how.halfWidth && region->m_nScreen2 == 2 * how.halfHeight;
    if (how.showContents) {
      same = same && region->PendingLayout() == layout;
      for (const CTextMessage* text : region->m_texts) same = same && text->m_bVisible == 0;
    }
    if (!same) {
      std::fprintf(stderr, "a room left out of sight changed without the repaint hearing of it\n");
      std::abort();
    }
  }
}
#endif

}  // namespace

bool CKOVView::DrawStaticPlan(DrawingContext& dc) {
  dc.SetBackgroundMode(BackgroundMode::opaque);
  DrawBackgroundAndGrid(dc, 1);
  // Only a plan repaint leaves rooms out; after any other the next visits them all.
  const bool plan = m_pDoc->m_nDisplayMode == kDisplayPlan;
  if (!plan) m_leftOut.valid = false;
  if (m_pDoc->m_nDisplayMode == kDisplay3D) {
    DrawStatic3D(dc);
  } else if (plan) {
    DrawStations(dc);
    const bool showContents = m_pDoc->m_bHideSymbols == 0;
    const int count = m_pDoc->m_rooms.GetSize();
    const RegionDrawing plain = RegionDrawingFor(showContents);
    const std::vector<std::optional<PlanBox>>* reaches =
        m_paint.leaveOutOfSight ? &m_roomReaches.For(*m_pDoc, showContents) : nullptr;
    // Rooms left out last time and still untouched are left as they are; their layout moves on
    // to this repaint. The rooms drawn apart this time (the current ones) get theirs first.
    const bool kept = reaches != nullptr && m_leftOut.valid && m_leftOut.stamp == LeftOutStamp(plain) &&
                      m_leftOut.out.size() == static_cast<std::size_t>(count);
    std::vector<char>& out = m_leftOut.out;
    if (kept) {
      for (const int e : m_pDoc->m_nExcludedRooms) {
        if (e < 0 || e >= count || out[static_cast<std::size_t>(e)] == 0) continue;
        for (const CRegion* region : m_pDoc->m_rooms.GetAt(e)->m_regions) region->EnsureLaidOut();
        out[static_cast<std::size_t>(e)] = 0;
      }
      static_cast<DeferredLayout&>(*m_leftOut.layout).Retarget(plain, m_staticBitmap);
    } else if (reaches != nullptr) {
      m_leftOut.layout = std::make_shared<DeferredLayout>(plain, m_staticBitmap);
      out.assign(static_cast<std::size_t>(count), 0);
    }
    auto excluded = [&](int i) { return i == m_pDoc->m_nExcludedRooms[0] || i == m_pDoc->m_nExcludedRooms[1]; };
    auto outOfSight = [&](int i) {
      return reaches != nullptr && (*reaches)[static_cast<std::size_t>(i)] &&
             OutOfSight(*(*reaches)[static_cast<std::size_t>(i)], plain);
    };
    // The rooms drawn, in order, so that what each reads is fetched while those before it draw.
    std::vector<const CRoom*> drawn;
    for (int i = 0; i < count; ++i)
      if (!excluded(i) && !outOfSight(i)) drawn.push_back(m_pDoc->m_rooms.GetAt(i));
    std::size_t next = 0;  // the next room of drawn
    for (int i = 0; i < count; ++i) {
      if (excluded(i)) continue;
      CRoom* room = m_pDoc->m_rooms.GetAt(i);
      if (next == drawn.size() || drawn[next] != room) {
        if (kept && out[static_cast<std::size_t>(i)] != 0) {
#ifndef NDEBUG
          CheckLeftAsItWas(*room, plain, m_leftOut.layout.get());
#endif
          continue;
        }
        LeaveOutOfSight(*room, plain, m_leftOut.layout);
        out[static_cast<std::size_t>(i)] = 1;
        continue;
      }
      if (reaches != nullptr) out[static_cast<std::size_t>(i)] = 0;
      PrefetchAhead(next, drawn.size(), CRoom::kPrefetchStages,
                    [&](std::size_t ahead, int stage) { drawn[ahead]->Prefetch(stage, PrefetchPurpose::drawing); });
      ++next;
      const bool grey = IsReferenceRoom(room);
      if (grey) UseGreyScheme();
      const RegionDrawing how = RegionDrawingFor(showContents);
      room->Draw(dc, m_pens[13], m_colours[0], how.panX, how.panY, how.scale, how.halfWidth, how.halfHeight,
                 [&dc, &how](CRegion& region) { return region.Draw(dc, how); });
      if (grey) ApplyColourScheme();
    }
    if (reaches != nullptr) {
      m_roomReaches.Settle(*m_pDoc);
      m_leftOut.valid = true;
      m_leftOut.stamp = LeftOutStamp(plain);
    } else {
      m_leftOut.valid = false;
    }
  }
  return true;
}

void CKOVView::DrawRegionPass(DrawingContext& dc, CRegion& region, bool erase) {
  CRoom* room = region.m_pOwner;
  const bool grey = !erase && IsReferenceRoom(room);
  if (grey) UseGreyScheme();
  RegionDrawing how = RegionDrawingFor(erase || m_pDoc->m_bHideSymbols == 0 || !m_state.symbolsHidden);
  if (erase) {
    how.stairsColour = how.ceilingColour = how.falseCeilingColour = how.floorLevelColour = m_colours[1];
    how.textsInBackground = true;
  }
  region.Draw(dc, how);
  if (room != nullptr) {
    if (m_pDoc->m_bShowAttributes)
      room->DrawAttributes(dc, how.panX, how.panY, how.scale, how.halfWidth, how.halfHeight,
                           erase ? m_colours[15] : m_colours[0]);
    if (erase || m_pDoc->m_bShowPaths)
      room->DrawPath(dc, m_pens[13], how.panX, how.panY, how.scale, how.halfWidth, how.halfHeight);
  }
  if (grey) ApplyColourScheme();
}

namespace {

// The regions a current-region pass draws: the previous current region once after a change of
// current region, otherwise the current one; and the second region when two are shown.
std::vector<CRegion*> PassRegions(CRegion* current, CRegion* previous, CRegion* second, bool& previousPass,
                                  bool twoShown) {
  std::vector<CRegion*> regions;
  CRegion* first = previousPass ? previous : current;
  previousPass = false;
  if (first != nullptr) regions.push_back(first);
  if (twoShown && second != nullptr) regions.push_back(second);
  return regions;
}

}  // namespace

void CKOVView::DrawCurrentRegions(DrawingContext& dc) {
  if (m_pDoc->m_nDisplayMode == kDisplay3D) {
    m_paint.previousRegionPass = false;
    Draw3DWireframe(dc);
    return;
  }
  const std::vector<CRegion*> regions = PassRegions(m_regions.current, m_regions.previous, m_regions.second,
                                                    m_paint.previousRegionPass, m_paint.twoRegionsShown);
  if (m_pDoc->m_nDisplayMode != kDisplayPlan) return;
  for (CRegion* region : regions) DrawRegionPass(dc, *region, false);
  // A path being captured belongs to the last room.
  if (m_state.mode == 3 && m_pDoc->m_bShowPaths && !m_pDoc->m_rooms.IsEmpty()) {
    const RegionDrawing how = RegionDrawingFor(true);
    m_pDoc->m_rooms.GetAt(m_pDoc->m_rooms.GetSize() - 1)
        ->DrawPath(dc, m_pens[13], how.panX, how.panY, how.scale, how.halfWidth, how.halfHeight);
  }
}

void CKOVView::EraseCurrentRegion(DrawingContext& dc) {
  const std::vector<CRegion*> regions = PassRegions(m_regions.current, m_regions.previous, m_regions.second,
                                                    m_paint.previousRegionPass, m_paint.twoRegionsShown);
  UseEraseSets();
  if (m_pDoc->m_nDisplayMode == kDisplayPlan) {
    for (CRegion* region : regions) DrawRegionPass(dc, *region, true);
    if (m_state.mode == 3 && !m_pDoc->m_rooms.IsEmpty()) {
      const RegionDrawing how = RegionDrawingFor(true);
      m_pDoc->m_rooms.GetAt(m_pDoc->m_rooms.GetSize() - 1)
          ->DrawPath(dc, m_pens[13], how.panX, how.panY, how.scale, how.halfWidth, how.halfHeight);
    }
  } else if (m_pDoc->m_nDisplayMode == kDisplay3D) {
    Draw3DWireframe(dc);
  }
  ApplyColourScheme();
}

void CKOVView::DrawSelectionHighlight(DrawingContext& dc) {
  if (m_pDoc->m_nDisplayMode != kDisplayPlan) return;
  for (CRoom* room : m_pDoc->m_rooms) {
    CRegion* region = room->FirstRegion();
    if (region == nullptr || region->m_nSelected != 1) continue;
    if (region->m_nState != kRegionStateMarked) {
      // Wipes the thick outline, then draws the thin one in the layer colours.
      region->m_nState = kRegionStateMarked;
      UseEraseSets();
      region->Draw(dc, RegionDrawingFor(false));
      ApplyColourScheme();
      region->m_nState = kRegionStateNone;
      region->Draw(dc, RegionDrawingFor(false));
    } else {
      region->Draw(dc, RegionDrawingFor(false));
    }
    region->m_nSelected = 0;
  }
}
