// The real-time path of the drawing view on a generated drawing of 10,000 rooms: a full
// repaint of the static layer, the repaint after one wall is added to the room being captured,
// the search for the room under the cursor, and wall capture end to end (a typed length or a
// meter's word in, the window's pixels out) with Auto Zoom off and on. Each runs with the whole plan in the window
// (every room drawn) and at the scale a surveyor captures at (10 pixels per metre, most rooms
// off screen). With the tests built, a reading from a simulated meter goes the whole way too:
// pseudo-terminal, serial port, reader thread, view, pixels.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QThread>

#include "PlanGenerator.h"
#include "view/HeadlessShell.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"
#include "view/ViewShell.h"
#ifdef KOV_BENCH_WITH_SIMULATOR
#include "LaserMeterSim.h"
#include "instruments/DeviceConnect.h"
#include "instruments/MeterReader.h"
#endif

namespace {

// Length boxes that answer at once, as a surveyor typing a length would.
class BenchDialogs : public ModalDialogs {
 public:
  bool EnterLength(LengthEntry& entry) override {
    entry.value = 0.5;
    return true;
  }
  bool EnterBearing(std::string&, const std::function<void(double)>&) override { return false; }
  void ShowCalculator() override {}
};

// The view, sized like a laptop's drawing area, on the generated drawing. Argument 0 fits the
// whole plan into the window; 1 keeps the default scale.
CKOVView& ViewOf(int fit) {
  static CKOVDoc* doc = &LargeDrawing();
  static CKOVView* view = [] {
    static BenchDialogs dialogs;
    static HeadlessShell shell(&dialogs, 0);
    auto* v = new CKOVView(doc, &shell);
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

// Wall capture end to end. Argument 0 as above; argument 1 the Auto Zoom flag (on, every wall
// centres the view on the new corner, so the whole plan is drawn again). `capture` adds one wall;
// the wall is taken off again and the pan put back untimed.
template <typename Capture>
void RunCapture(benchmark::State& state, Capture capture) {
  CKOVView& view = ViewOf(static_cast<int>(state.range(0)));
  CKOVDoc& doc = *view.GetDocument();
  CRegion& region = *view.m_regions.current;
  view.StoreModeDirectly(kModeAddingRoom);
  view.StorePromptDirectly(kStepPlaceWalls);
  doc.m_bAutomaticZoom = static_cast<int>(state.range(1));
  const CPrecisionPoint pan = *doc.m_pPanPoint;
  for (auto _ : state) {
    view.m_capture.bearing = 90.0;
    capture(view);
    view.OnDraw();
    benchmark::DoNotOptimize(view.WindowImage().constBits());
    benchmark::ClobberMemory();
    state.PauseTiming();
    region.DeleteVertex(region.m_vertices.GetSize() - 1);
    *doc.m_pPanPoint = pan;
    view.InvalidateAll();
    view.OnDraw();
    state.ResumeTiming();
  }
  doc.m_bAutomaticZoom = 0;
  view.StoreModeDirectly(kModeReady);
  view.StorePromptDirectly(kStepNone);
}

// A length typed on the keyboard: the digit key, the length box, the wall, the repaint.
void BM_TypedWall(benchmark::State& state) {
  RunCapture(state, [](CKOVView& view) { view.OnKeyDown('5', 1, 0); });
}
BENCHMARK(BM_TypedWall)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// A word from a self-sending laser meter: parsed, the wall, the repaint.
void BM_MeterReading(benchmark::State& state) {
  RunCapture(state, [](CKOVView& view) { view.ApplyDistanceReading("31..00+00000500", view.CaptureSession()); });
}
BENCHMARK(BM_MeterReading)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

#ifdef KOV_BENCH_WITH_SIMULATOR
// A reading from a simulated meter on a pseudo-terminal, end to end: the meter writes its word,
// the serial port and the reader thread take it, the view's thread applies it and paints the
// window. Argument 0 as above, Auto Zoom off.
void BM_SimulatedMeterToWall(benchmark::State& state) {
  CKOVView& view = ViewOf(static_cast<int>(state.range(0)));
  CKOVDoc& doc = *view.GetDocument();
  CRegion& region = *view.m_regions.current;
  view.StoreModeDirectly(kModeAddingRoom);
  view.StorePromptDirectly(kStepPlaceWalls);
  doc.m_bAutomaticZoom = 0;

  sim::LaserMeterSim meter(1);
  if (!meter.Start()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  CSerialDisto disto;
  disto.m_strPortPath = meter.SlavePath();
  disto.m_nDistoType = 1;
  disto.m_bAssumeCarrier = 1;
  disto.Open();
  MeterReader reader;
  reader.Start(&disto, view.CaptureSession(), [&view](const std::string& word, int session) {
    QMetaObject::invokeMethod(
        qApp, [&view, word, session] { view.OnDeviceData(word, session); }, Qt::QueuedConnection);
  });
  // The reader drains the line before it listens.
  QThread::msleep(300);

  for (auto _ : state) {
    view.m_capture.bearing = 90.0;
    const int before = region.m_vertices.GetSize();
    meter.SendDistance(0.5);
    while (region.m_vertices.GetSize() == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    view.OnDraw();
    benchmark::DoNotOptimize(view.WindowImage().constBits());
    state.PauseTiming();
    region.DeleteVertex(region.m_vertices.GetSize() - 1);
    view.InvalidateAll();
    view.OnDraw();
    state.ResumeTiming();
  }
  reader.Stop();
  view.StoreModeDirectly(kModeReady);
  view.StorePromptDirectly(kStepNone);
}
BENCHMARK(BM_SimulatedMeterToWall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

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
