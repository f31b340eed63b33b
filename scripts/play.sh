#!/usr/bin/env bash
# Builds Rinkaden and plays the demo story in a window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what playing needs: the game, the tools and the demo story (the tests
# and benchmarks are scripts/test.sh's business).
cmake --build build -j "$(nproc)" --target rinkaden rinkaden-headless snrtool rinkaden-import-saves demo_story

story=build/demo/story
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The game reads the story from its working directory.
  cd "$story" && exec ../../app/rinkaden
fi

# No desktop here: play the story on the headless player instead, which
# writes what the window would show as PNG frames.
echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): playing headless."
mkdir -p build/demo-run
build/tools/headless/rinkaden-headless --trace build/demo-run/trace.jsonl \
  --frames build/demo-run/frames "$story"
echo "Frames in build/demo-run/frames, trace in build/demo-run/trace.jsonl"
