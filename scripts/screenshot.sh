#!/usr/bin/env bash
# Makes docs/screenshot.png: the sample drawing open in the main window, on a virtual screen,
# with settings and user folders in a throw-away home so that the picture is always the same.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build.sh
cmake --build build --target make_sample_drawing
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
./build/bench/make_sample_drawing "$home/Sample.kov"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local" KOV_NO_SPLASH=1 \
  KOV_SCREENSHOT="$PWD/docs/screenshot.png" \
  xvfb-run -a -s "-screen 0 1400x900x24" ./build/app/kov "$home/Sample.kov"
