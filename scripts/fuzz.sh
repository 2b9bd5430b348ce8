#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time (FUZZ_SECONDS, 60 by default),
# starting from the test fixtures and from every crash kept in tests/data/fuzz-crashes.
# A crash fails the run; its input is left in build-fuzz/crashes for keeping as a fixture.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOV_BUILD_FUZZERS=ON -DKOV_BUILD_TESTS=OFF -DKOV_BUILD_BENCH=OFF -DKOV_BUILD_GUI=OFF
cmake --build "$build" -j "$(nproc)"

seeds="$build/seeds"
rm -rf "$seeds" "$build/crashes"
mkdir -p "$build/crashes"
"$build/fuzz/make_seeds" "$seeds"

status=0
for pair in document:Document symbol:SymbolFile layers:LayerFile stations:StationFile xref:Xref snapshot:UndoSnapshot; do
  name=${pair%%:*}
  target=${pair##*:}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  cp -n "$seeds/$name"/* "$corpus"/ 2>/dev/null || true
  kept="tests/data/fuzz-crashes/$name"
  if [ -d "$kept" ]; then cp -n "$kept"/* "$corpus"/ 2>/dev/null || true; fi
  echo "== fuzzing $target for ${seconds}s"
  log="$build/fuzz-$name.log"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$build/crashes/$name-" -print_final_stats=1 "$corpus" > "$log" 2>&1; then
    grep -E "^Done|stat::number_of_executed_units" "$log" || true
  else
    tail -n 80 "$log"
    echo "!! fuzz_$target found a failing input: see $build/crashes/"
    status=1
  fi
done
exit $status
