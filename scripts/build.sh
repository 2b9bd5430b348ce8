#!/usr/bin/env bash
# Sets up the machine and builds KOV, optimised, into build/: the program and its help pages
# only. The tests and benchmarks are built by scripts/test.sh, or one by one by name
# (`cmake --build build --target kov-meter-sim`, for example).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target kov
