#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test, then fuzzes the file readers for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build=build-check
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOV_SANITIZE=ON -DKOV_WERROR=ON -DKOV_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The readers of outside files also face a fuzzer for a bounded time.
FUZZ_SECONDS=${FUZZ_SECONDS:-60} ./scripts/fuzz.sh
