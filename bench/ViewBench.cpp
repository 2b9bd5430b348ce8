// The real-time path of the drawing view on a generated drawing of 10,000 rooms: a full
// repaint of the static layer, the repaint after one wall is added to the room being captured,
// and the search for the room under the cursor. Each runs with the whole plan in the window
// (every room drawn) and at the scale a surveyor captures at (10 pixels per metre, most rooms
// off screen).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "PlanGenerator.h"
#include "view/KOVView.h"

namespace {

constexpr int kRooms = 10000;

// The view, sized like a laptop's drawing area, on the generated drawing. Argument 0 fits the
// whole plan into the window; 1 keeps the default scale.
CKOVView& ViewOf(int fit) {
  static CKOVDoc* doc = [] {
    auto* d = new CKOVDoc;
    d->OnNewDocument();
    GenerateDrawing(*d, kRooms);
    return d;
  }();
  static CKOVView* view = [] {
    auto* v = new CKOVView(doc, nullptr);
    v->resize(1280, 800);
    SetViewHost(v);
    v->OnInitialUpdate();
    return v;
  }();
  static int shown = -1;
  if (shown != fit) {
    if (fit == 0) {
      view->ZoomTo(1);
    } else {
      doc->m_dScale = 10.0;
      // The room being captured is the last one; put it in the middle of the window.
      CRegion* last = doc->m_rooms.GetAt(doc->m_rooms.GetSize() - 1)->FirstRegion();
      const CPrecisionPoint* p = last->m_vertices.GetAt(0);
      doc->m_pPanPoint->x = p->x * doc->m_dScale;
      doc->m_pPanPoint->y = -p->y * doc->m_dScale;
    }
    shown = fit;
  }
  // The room being captured is the current region, left out of the static layer.
  view->m_regions.current = doc->m_rooms.GetAt(doc->m_rooms.GetSize() - 1)->FirstRegion();
  view->m_regions.current->m_nCurrent = 1;
  view->InvalidateAll();
  view->OnDraw();
  return *view;
}

void BM_StaticLayerRepaint(benchmark::State& state) {
  CKOVView& view = ViewOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    view.InvalidateAll();
    view.OnDraw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StaticLayerRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One reading: a wall appended to the current region, then the repaint the capture asks for
// (the current region over a copy of the static layer). The wall is taken off again untimed.
void BM_RepaintAfterWallAdded(benchmark::State& state) {
  CKOVView& view = ViewOf(static_cast<int>(state.range(0)));
  CRegion& region = *view.m_regions.current;
  for (auto _ : state) {
    const CPrecisionPoint& last = *region.m_vertices.GetAt(region.m_vertices.GetSize() - 1);
    region.AddVertex(last.x + 0.5, last.y + 0.25, last.z);
    view.ShowSelectionAndRepaint();
    view.OnDraw();
    benchmark::ClobberMemory();
    state.PauseTiming();
    region.DeleteVertex(region.m_vertices.GetSize() - 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RepaintAfterWallAdded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RoomUnderCursor(benchmark::State& state) {
  CKOVView& view = ViewOf(static_cast<int>(state.range(0)));
  CRegion* current = view.m_regions.current;
  for (auto _ : state) {
    view.m_nav.cursor = ScreenPoint{view.width() / 2 + 7, view.height() / 2 + 5};
    benchmark::DoNotOptimize(view.FindRoomAtCursorRegion());
    view.m_regions.current = current;
  }
}
BENCHMARK(BM_RoomUnderCursor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
