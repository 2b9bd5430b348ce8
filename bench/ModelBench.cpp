// The plan model on a generated plan of 10,000 rooms (110,000 walls): storing and loading
// the rooms through the archive, area and containment, nearest-vertex and nearest-wall searches.

#include <benchmark/benchmark.h>

#include "PlanGenerator.h"
#include "model/RoomSet.h"
#include "model/ViewHost.h"
#include "platform/core/Archive.h"

namespace {

constexpr int kRooms = 10000;

// Built by the first caller and kept until the program ends, so the benchmarks that call it share
// one plan and none of them times its making. The pan point is created here because BM_NearestWall
// writes through it.
CKOVDoc& Plan() {
  static CKOVDoc* doc = [] {
    auto* d = new CKOVDoc;
    d->m_strVersion = kCurrentVersionTag;
    d->m_pPanPoint = std::make_unique<CPrecisionPoint>();
    GeneratePlan(*d, kRooms);
    return d;
  }();
  return *doc;
}

// The room list alone, stored once through an archive of its own. BM_StoreRooms takes its size
// from here and BM_LoadRooms reads these bytes again on every pass.
const std::string& StoredPlan() {
  static const std::string bytes = [] {
    Archive ar;
    Plan().m_rooms.Serialize(ar, &Plan());
    return ar.TakeBuffer();
  }();
  return bytes;
}

void BM_StoreRooms(benchmark::State& state) {
  CKOVDoc& doc = Plan();
  for (auto _ : state) {
    Archive ar;
    doc.m_rooms.Serialize(ar, &doc);
    benchmark::DoNotOptimize(ar.Buffer().size());
  }
  // Asked for after the timed loop, so that a first call, which stores the whole plan once more,
  // does not count in the measurement.
  state.counters["bytes"] = static_cast<double>(StoredPlan().size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * StoredPlan().size()));
}
BENCHMARK(BM_StoreRooms)->Unit(benchmark::kMillisecond);

// Every pass reads into a new document, so making and destroying that document is part of the
// measured time. The bytes are fetched before the loop and stay the same.
void BM_LoadRooms(benchmark::State& state) {
  const std::string& bytes = StoredPlan();
  for (auto _ : state) {
    CKOVDoc doc;
    // These bytes come from the room list's own Serialize, so the tag is set by hand, to the same
    // one Plan() had when its rooms were stored.
    doc.m_strVersion = kCurrentVersionTag;
    Archive ar(bytes);
    ar.SetDocument(&doc);
    doc.m_rooms.Serialize(ar, &doc);
    ar.Close();
    benchmark::DoNotOptimize(doc.m_rooms.GetSize());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadRooms)->Unit(benchmark::kMillisecond);

void BM_RegionArea(benchmark::State& state) {
  CKOVDoc& doc = Plan();
  for (auto _ : state) {
    double total = 0.0;
    // The sum is handed to DoNotOptimize below; without a use of the result the compiler could
    // drop the area calls.
    for (const CRoom* room : doc.m_rooms) total += room->GetArea();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kRooms);
}
BENCHMARK(BM_RegionArea)->Unit(benchmark::kMillisecond);

// With 100 rooms to a row, room 5050 (row 50, column 50) has its centre at (300, 300). The probe
// (300.3, 299.8) lies about 0.36 from it, well within the 2.5 corner radius, so one room counts as
// a hit. The loop does not stop there, and the cost is that of all 10,000 tests.
void BM_RegionContainment(benchmark::State& state) {
  CKOVDoc& doc = Plan();
  // Which room holds a point: every room is asked, as a click on the plan would.
  const CPrecisionPoint probe(6.0 * 50 + 0.3, 6.0 * 50 - 0.2);
  for (auto _ : state) {
    int inside = 0;
    for (const CRoom* room : doc.m_rooms) inside += room->FirstRegion()->ContainsPoint(probe) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * kRooms);
}
BENCHMARK(BM_RegionContainment)->Unit(benchmark::kMillisecond);

// A plain scan over every vertex. The strict comparison keeps the first of several equally near
// points, so the closing vertex, which repeats the first one of its outline, cannot replace it. It
// is still measured, hence eleven items per room in the count below.
void BM_NearestVertex(benchmark::State& state) {
  CKOVDoc& doc = Plan();
  const CPrecisionPoint probe(123.4, 321.0);
  for (auto _ : state) {
    double best = kNearestStart;
    const CPrecisionPoint* nearest = nullptr;
    for (const CRoom* room : doc.m_rooms)
      for (const CRegion* region : room->m_regions)
        for (const CPrecisionPoint* v : region->m_vertices) {
          const double d = v->Distance(probe);
          if (d < best) {
            best = d;
            nearest = v;
          }
        }
    benchmark::DoNotOptimize(nearest);
  }
  state.SetItemsProcessed(state.iterations() * kRooms * 11);
}
BENCHMARK(BM_NearestVertex)->Unit(benchmark::kMillisecond);

// The view's nearest-wall search over a set of rooms, with the whole plan on screen.
class WholePlanView : public ViewHost {
 public:
  CKOVDoc* GetDocument() override { return &Plan(); }
  int GetSelectedLayerIndex() override { return -1; }
  void SetKeypadDistance(const std::string&) override {}
  CRegion* GetCurrentRegion() override { return current; }
  // The current region is the one piece of state this host keeps; the other setters and the label
  // and repaint calls do nothing, so the benchmark pays for no drawing.
  void SetCurrentRegion(CRegion* r) override { current = r; }
  CRegion* GetSecondRegion() override { return nullptr; }
  ScreenRect GetSelectionRect() override { return {}; }
  ScreenSize GetWindowSize() override { return {1200, 1200}; }
  int GetPromptStep() override { return 0; }
  void ShowSelectionAndRepaint() override {}
  void InvalidateAll() override {}
  void PlaceRoomNameLabel(CRegion&, int) override {}
  void PlaceFloorCoveringLabel(CRegion&, int) override {}
  void PlaceCeilingHeightLabels(CRegion&, int) override {}
  void PlaceFloorLevelLabel(CRegion&, int) override {}
  void DeleteRoom(CRoom&, bool) override {}
  CRegion* current = nullptr;
};

void BM_NearestWall(benchmark::State& state) {
  CKOVDoc& doc = Plan();
  // 600 x 1.9 gives 1140 pixels, inside the 1200 of GetWindowSize. The pan is the plan's middle
  // (300, 300) times the scale, with y negated: 570 and -570. Change the scale and the pan must
  // change with it.
  doc.m_dScale = 1.9;  // the 600 x 600 plan fills the window
  doc.m_pPanPoint->x = 570;
  doc.m_pPanPoint->y = -570;
  WholePlanView view;
  ViewHost* previous = SetViewHost(&view);
  CRoomSet all;
  // Filled before the loop, so that only the search is timed.
  for (CRoom* room : doc.m_rooms) all.Add(room);
  const CPrecisionPoint probe(123.4, 321.0);
  for (auto _ : state) benchmark::DoNotOptimize(all.SelectNearestWall(probe));
  // The view is a local object, so the former host must be back before this function returns;
  // otherwise the host pointer would dangle.
  SetViewHost(previous);
  state.SetItemsProcessed(state.iterations() * kRooms * 10);
}
BENCHMARK(BM_NearestWall)->Unit(benchmark::kMillisecond);

// A second shared document beside Plan(). GenerateDrawing sets the version tag and the pan point
// itself, so nothing needs preparing here.
CKOVDoc& Drawing() {
  static CKOVDoc* doc = [] {
    auto* d = new CKOVDoc;
    GenerateDrawing(*d, kRooms);
    return d;
  }();
  return *doc;
}

// Stored on the first call and then reused, as the input of BM_LoadDrawing and as the byte count
// of BM_StoreDrawing.
const std::string& StoredDrawing() {
  static const std::string bytes = Drawing().StoreToBytes();
  return bytes;
}

// Saving the whole drawing: the stream of every record (writing it to disk is one write).
void BM_StoreDrawing(benchmark::State& state) {
  CKOVDoc& doc = Drawing();
  for (auto _ : state) benchmark::DoNotOptimize(doc.StoreToBytes().size());
  state.counters["file_bytes"] = static_cast<double>(StoredDrawing().size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * StoredDrawing().size()));
}
BENCHMARK(BM_StoreDrawing)->Unit(benchmark::kMillisecond);

// Opening it: reading every record into a drawing of its own.
void BM_LoadDrawing(benchmark::State& state) {
  const std::string& bytes = StoredDrawing();
  for (auto _ : state) {
    CKOVDoc doc;
    Archive ar(bytes);
    // The archive is given its target document before anything is read from it, as in
    // BM_LoadRooms.
    ar.SetDocument(&doc);
    doc.Serialize(ar);
    ar.Close();
    benchmark::DoNotOptimize(doc.m_rooms.GetSize());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
