// A large plan as a surveyor meets it, at 1,000, 10,000 and 50,000 rooms (the first argument of
// every benchmark): opening the stored file in place of an open drawing of the same size,
// saving it with its fsync, the undo snapshot, freeing a drawing, the first paint after an
// open, the repaint with the whole plan in the window and at the scale a surveyor captures at,
// a meter's reading with Auto Zoom off and on, and the search for the room under the cursor.
// Each size's drawing, file and view are made once for the whole program.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "PlanGenerator.h"
#include "ViewBenchSupport.h"
#include "model/KOVDoc.h"
#include "model/ViewHost.h"
#include "view/KOVView.h"

namespace {

// Where the benchmark keeps its files; main removes it at the end.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kov-large-plan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

struct Plan {
  CKOVDoc* doc = nullptr;
  CKOVView* view = nullptr;
  std::string file;  // the drawing as stored, with the whole plan in the window
  int shown = -1;    // the scale the view was last put at (see ShowPlanAt), -1 after an open
};

// The drawing of `rooms` rooms with its view, made the view host.
Plan& PlanOf(int rooms) {
  static std::map<int, Plan> plans;
  Plan& plan = plans[rooms];
  if (plan.doc == nullptr) {
    // Made without a view, as a drawing is read: no other size's view hears of it.
    SetViewHost(nullptr);
    plan.doc = new CKOVDoc;
    plan.doc->OnNewDocument();
    GenerateDrawing(*plan.doc, rooms);
    plan.view = &MakeBenchView(*plan.doc);
    ShowPlanAt(*plan.view, 0);
    plan.shown = 0;
    plan.file = (Folder() / ("plan-" + std::to_string(rooms) + ".kov")).string();
    if (!plan.doc->OnSaveDocument(plan.file)) std::abort();
  }
  SetViewHost(plan.view);
  return plan;
}

// The view at a scale (see ShowPlanAt) with the last room being captured, painted once.
CKOVView& ViewAt(Plan& plan, int fit) {
  if (plan.shown != fit) {
    ShowPlanAt(*plan.view, fit);
    plan.shown = fit;
  }
  MarkCapturedRoomAndPaint(*plan.view);
  return *plan.view;
}

int Rooms(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

// The stored file read in place of the open drawing, which is freed on the way. The view
// takes the drawing up again untimed.
void BM_Open(benchmark::State& state) {
  Plan& plan = PlanOf(Rooms(state));
  for (auto _ : state) {
    if (!plan.doc->OnOpenDocument(plan.file)) {
      state.SkipWithError("the stored drawing did not open");
      break;
    }
    state.PauseTiming();
    plan.view->OnInitialUpdate();
    plan.shown = -1;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Open)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The drawing stored and written to a file of its own, replaced atomically and synced.
void BM_Save(benchmark::State& state) {
  Plan& plan = PlanOf(Rooms(state));
  const std::string path = (Folder() / ("saved-" + std::to_string(Rooms(state)) + ".kov")).string();
  for (auto _ : state) {
    if (!plan.doc->OnSaveDocument(path)) {
      state.SkipWithError("the drawing was not saved");
      break;
    }
  }
}
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The snapshot every edit takes before it changes the drawing.
void BM_UndoSnapshot(benchmark::State& state) {
  Plan& plan = PlanOf(Rooms(state));
  for (auto _ : state) plan.doc->SaveUndoState();
}
BENCHMARK(BM_UndoSnapshot)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A whole drawing freed with its document. Making each one takes far longer than freeing it,
// so the count of drawings is fixed.
void BM_FreeDrawing(benchmark::State& state) {
  PlanOf(Rooms(state));
  ViewHost* host = SetViewHost(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CKOVDoc>();
    GenerateDrawing(*doc, Rooms(state));
    state.ResumeTiming();
    doc.reset();
  }
  SetViewHost(host);
}
BENCHMARK(BM_FreeDrawing)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The stored file opened untimed, then what the window does before the surveyor sees it: the
// view takes the drawing up and paints it in full, every cache cold.
void BM_FirstPaintAfterOpen(benchmark::State& state) {
  Plan& plan = PlanOf(Rooms(state));
  for (auto _ : state) {
    state.PauseTiming();
    if (!plan.doc->OnOpenDocument(plan.file)) {
      state.SkipWithError("the stored drawing did not open");
      break;
    }
    plan.shown = -1;
    state.ResumeTiming();
    plan.view->OnInitialUpdate();
    plan.view->OnDraw();
    benchmark::DoNotOptimize(plan.view->WindowImage().constBits());
  }
}
BENCHMARK(BM_FirstPaintAfterOpen)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A full repaint of the static layer; argument 1 the scale (0 whole plan, 1 capture scale).
void BM_Repaint(benchmark::State& state) {
  CKOVView& view = ViewAt(PlanOf(Rooms(state)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    view.InvalidateAll();
    view.OnDraw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Repaint)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->ArgNames({"rooms", "capture"})
    ->Unit(benchmark::kMillisecond);

// A meter's reading at capture scale, word in, pixels out; argument 1 the Auto Zoom flag. Each
// reading is followed by an untimed full repaint far longer than the reading itself, so the
// count of readings is fixed.
void BM_Reading(benchmark::State& state) {
  CKOVView& view = ViewAt(PlanOf(Rooms(state)), 1);
  RunCapture(state, view, state.range(1) != 0, ApplyMeterWord);
}
BENCHMARK(BM_Reading)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->ArgNames({"rooms", "autozoom"})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The room under the cursor; argument 1 the scale (0 whole plan, 1 capture scale).
void BM_RoomUnderCursor(benchmark::State& state) {
  RunRoomUnderCursor(state, ViewAt(PlanOf(Rooms(state)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_RoomUnderCursor)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->ArgNames({"rooms", "capture"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int result = RunBenchmarks(argc, argv);
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
  return result;
}
