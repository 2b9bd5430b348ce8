/*
 * Drives the drawing view without a visible window and times work on it. RunBenchmarks creates the
 * application, which must exist before MakeBenchView makes its widget. MarkCapturedRoomAndPaint
 * then chooses the current region that RunCapture and RunRoomUnderCursor start from, so it has to
 * run before them. Both put back what a pass changes, so that every pass measures the same work.
 */
#include "ViewBenchSupport.h"

#include <QApplication>

#include "platform/core/Memory.h"
#include "view/HeadlessShell.h"
#include "view/ModalDialogs.h"
#include "view/ViewShell.h"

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

}  // namespace

CKOVView& MakeBenchView(CKOVDoc& doc) {
  // Static because the shell made below holds its address and outlives this call.
  static BenchDialogs dialogs;
  // Views and their shells stay until the program ends: a widget must not outlive the
  // application object, and the benchmarks keep their views to the last.
  auto* shell = new HeadlessShell(&dialogs, 0);
  auto* view = new CKOVView(&doc, shell);
  view->resize(1280, 800);
  SetViewHost(view);
  view->OnInitialUpdate();
  return *view;
}

void ShowPlanAt(CKOVView& view, int fit) {
  if (fit == 0) {
    view.ZoomTo(1);
    return;
  }
  CKOVDoc& doc = *view.GetDocument();
  doc.m_dScale = 10.0;
  CRegion* last = doc.m_rooms.GetAt(doc.m_rooms.GetSize() - 1)->FirstRegion();
  const CPrecisionPoint* p = last->m_vertices.GetAt(0);
  // The pan is in pixels with y negated. With 10,000 rooms the last one's first vertex is (594,
  // 596.5), giving (5940, -5965).
  doc.m_pPanPoint->x = p->x * doc.m_dScale;
  doc.m_pPanPoint->y = -p->y * doc.m_dScale;
}

void MarkCapturedRoomAndPaint(CKOVView& view) {
  CKOVDoc& doc = *view.GetDocument();
  view.m_regions.current = doc.m_rooms.GetAt(doc.m_rooms.GetSize() - 1)->FirstRegion();
  view.m_regions.current->m_nCurrent = 1;
  view.InvalidateAll();
  view.OnDraw();
}

void RunCapture(benchmark::State& state, CKOVView& view, bool autoZoom, const std::function<void(CKOVView&)>& capture) {
  CKOVDoc& doc = *view.GetDocument();
  CRegion& region = *view.m_regions.current;
  view.StoreModeDirectly(kModeAddingRoom);
  view.StorePromptDirectly(kStepPlaceWalls);
  doc.m_bAutomaticZoom = autoZoom ? 1 : 0;
  const CPrecisionPoint pan = *doc.m_pPanPoint;
  for (auto _ : state) {
    view.m_capture.bearing = 90.0;
    capture(view);
    view.OnDraw();
    benchmark::DoNotOptimize(view.WindowImage().constBits());
    benchmark::ClobberMemory();
    state.PauseTiming();
    // Relies on the capture having added exactly one vertex, at the end.
    region.DeleteVertex(region.m_vertices.GetSize() - 1);
    *doc.m_pPanPoint = pan;
    // Repainted untimed, so that the next pass does not pay for removing this wall.
    view.InvalidateAll();
    view.OnDraw();
    state.ResumeTiming();
  }
  doc.m_bAutomaticZoom = 0;
  view.StoreModeDirectly(kModeReady);
  view.StorePromptDirectly(kStepNone);
}

void ApplyMeterWord(CKOVView& view) {
  view.ApplyDistanceReading("31..00+00000500", view.CaptureSession());
}

void RunRoomUnderCursor(benchmark::State& state, CKOVView& view) {
  CRegion* current = view.m_regions.current;
  for (auto _ : state) {
    view.m_nav.cursor = ScreenPoint{view.width() / 2 + 7, view.height() / 2 + 5};
    benchmark::DoNotOptimize(view.FindRoomAtCursorRegion());
    // The search may change the current region, so it is put back within the timed pass.
    view.m_regions.current = current;
  }
}

int RunBenchmarks(int argc, char** argv) {
  TuneAllocator();  // as the program starts
  // Must be set before the application is constructed, which is when Qt picks its platform. Qt
  // then removes its own arguments, before the benchmark library checks the rest.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
