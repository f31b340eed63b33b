#!/usr/bin/env bash
# Builds Rinkaden and plays the demo story.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

# Until the desktop window lands, the demo plays on the headless backend:
# its frames are written as PNG pictures and its trace as JSON lines.
mkdir -p build/demo-run
build/tools/headless/rinkaden-headless --trace build/demo-run/trace.jsonl \
  --frames build/demo-run/frames build/demo/story
echo "Played the demo: frames in build/demo-run/frames, trace in build/demo-run/trace.jsonl"
