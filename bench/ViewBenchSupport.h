#pragma once
// What the view benchmarks share: a headless view on a drawing, the two scales it is measured
// at, wall capture end to end, the room under the cursor, and the program's start.

#include <benchmark/benchmark.h>

#include <functional>

#include "model/KOVDoc.h"
#include "view/KOVView.h"

// A view of the document without a frame, sized like a laptop's drawing area (1280 x 800), made
// the view host and set up as for a newly shown drawing. It lives as long as the program.
CKOVView& MakeBenchView(CKOVDoc& doc);

// Fit 0 puts the whole plan into the window; fit 1 is the scale a surveyor captures at (10
// pixels per metre, most rooms off screen) with the last room in the middle of the window.
void ShowPlanAt(CKOVView& view, int fit);

// The room being captured is the last one: it becomes the current region, left out of the
// static layer, and the window is painted in full.
void MarkCapturedRoomAndPaint(CKOVView& view);

// Wall capture end to end on the view as it stands, with Auto Zoom on or off (on, every wall
// centres the view on the new corner, so the whole plan is drawn again). `capture` adds one
// wall to the current region; the wall is taken off again and the pan put back untimed.
void RunCapture(benchmark::State& state, CKOVView& view, bool autoZoom, const std::function<void(CKOVView&)>& capture);

// A self-sending laser meter's word of half a metre, parsed and captured as a wall.
void ApplyMeterWord(CKOVView& view);

// The search for the room under a cursor near the middle of the window; the current region
// is put back after each search.
void RunRoomUnderCursor(benchmark::State& state, CKOVView& view);

// The benchmarks' main: an off-screen QApplication around Google Benchmark.
int RunBenchmarks(int argc, char** argv);
