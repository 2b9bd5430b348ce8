// The real-time path of the drawing view on a generated drawing of 10,000 rooms: a full
// repaint of the static layer, the repaint after one wall is added to the room being captured,
// the search for the room under the cursor, and wall capture end to end (a typed length or a
// meter's word in, the window's pixels out) with Auto Zoom off and on. Each runs with the whole plan in the window
// (every room drawn) and at the scale a surveyor captures at (10 pixels per metre, most rooms
// off screen). With the tests built, a reading from a simulated meter goes the whole way too:
// pseudo-terminal, serial port, reader thread, view, pixels.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>
#include <functional>

#include "PlanGenerator.h"
#include "ViewBenchSupport.h"
#include "view/KOVView.h"
#ifdef KOV_BENCH_WITH_SIMULATOR
#include "LaserMeterSim.h"
#include "instruments/DeviceConnect.h"
#include "instruments/MeterReader.h"
#endif

namespace {

// The view on the generated drawing, at the scale of the argument (see ShowPlanAt).
CKOVView& ViewOf(int fit) {
  static CKOVView* view = &MakeBenchView(LargeDrawing());
  static int shown = -1;
  if (shown != fit) {
    ShowPlanAt(*view, fit);
    shown = fit;
  }
  MarkCapturedRoomAndPaint(*view);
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
  RunRoomUnderCursor(state, ViewOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RoomUnderCursor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Wall capture end to end. Argument 0 as above; argument 1 the Auto Zoom flag.
void CaptureWall(benchmark::State& state, const std::function<void(CKOVView&)>& capture) {
  RunCapture(state, ViewOf(static_cast<int>(state.range(0))), state.range(1) != 0, capture);
}

// A length typed on the keyboard: the digit key, the length box, the wall, the repaint.
void BM_TypedWall(benchmark::State& state) {
  CaptureWall(state, [](CKOVView& view) { view.OnKeyDown('5', 1, 0); });
}
BENCHMARK(BM_TypedWall)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// A word from a self-sending laser meter: parsed, the wall, the repaint.
void BM_MeterReading(benchmark::State& state) {
  CaptureWall(state, ApplyMeterWord);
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
  return RunBenchmarks(argc, argv);
}
