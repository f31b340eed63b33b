#!/usr/bin/env bash
# Builds Rinkaden and its Debian package: build/rinkaden_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
(cd build && cpack -G DEB)
ls build/rinkaden_*_amd64.deb
