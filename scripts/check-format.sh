#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted as .clang-format says
# (clang-format -i on the file mends it).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
