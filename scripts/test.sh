#!/usr/bin/env bash
# Checks that every include goes down the layers, then builds everything and
# runs every test:
#  1. the normal build (g++): unit, integration and tool tests, and the web
#     player (scripts/web.sh) played in headless Chromium;
#  2. a clang build with AddressSanitizer and UndefinedBehaviorSanitizer:
#     the same tests again, plus a short run of each libFuzzer target.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/check-includes.sh

scripts/install-deps.sh web

jobs=$(nproc)

scripts/web.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINKADEN_WEB_PLAYER="$PWD/build-web/web" >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DRINKADEN_SANITIZE=ON -DRINKADEN_FUZZ=ON \
  -DRINKADEN_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
