#!/usr/bin/env bash
# Sets up the machine, checks the sources' formatting, builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer, fuzzes the readers of outside files for a bounded time, and
# runs every test. The tests run last, so that CTest's summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

format_status=0
./scripts/check-format.sh || format_status=$?

build=build-check
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOV_SANITIZE=ON -DKOV_WERROR=ON -DKOV_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"

fuzz_status=0
FUZZ_SECONDS=${FUZZ_SECONDS:-60} ./scripts/fuzz.sh || fuzz_status=$?

# The instruments' worker threads once more under ThreadSanitizer: the device layer, the readers
# and the simulated meters (their tests hold no Qt event loop).
tsan_status=0
tsan=build-tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOV_TSAN=ON -DKOV_WERROR=ON -DKOV_BUILD_BENCH=OFF -DKOV_BUILD_GUI=OFF
cmake --build "$tsan" -j "$jobs" --target platform_core_tests devices_tests sim_tests instruments_tests
for program in platform_core_tests devices_tests sim_tests instruments_tests; do
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$tsan/tests/$program" || tsan_status=1
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
test_status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" || test_status=$?

if [ "$format_status" -ne 0 ]; then echo "Some sources are not formatted (see above; clang-format -i mends them)."; fi
if [ "$fuzz_status" -ne 0 ]; then echo "The fuzzers found a failing input (see above)."; fi
if [ "$tsan_status" -ne 0 ]; then echo "ThreadSanitizer found a fault in the background writer's or the instruments' threads (see above)."; fi
[ "$format_status" -eq 0 ] && [ "$fuzz_status" -eq 0 ] && [ "$tsan_status" -eq 0 ] && [ "$test_status" -eq 0 ]
