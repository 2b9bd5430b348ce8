#!/usr/bin/env bash
# Sets up the machine, builds KOV (optimised, the program alone: see build.sh) and starts it; any
# arguments go to the program (a drawing to open, for example).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build.sh
exec ./build/app/kov "$@"
