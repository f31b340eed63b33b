#!/usr/bin/env bash
# Builds the web player into build-web/web/ (index.html, player.js,
# rinkaden.js, rinkaden.wasm and the demo story with its files.txt) and
# prints the folder; `scripts/web.sh serve [PORT]` then serves that folder on
# 127.0.0.1 (default port 8080) for a browser on this machine.
#
# The folder can be put on any static web host as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build-web/web

if [ "${1:-}" = serve ]; then
  port=${2:-8080}
  [ -f "$out/index.html" ] || { echo "web.sh: no $out yet: run scripts/web.sh first" >&2; exit 1; }
  echo "Serving $out on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
[ $# -eq 0 ] || { echo "usage: scripts/web.sh [serve [PORT]]" >&2; exit 2; }

scripts/install-deps.sh web

# emscripten's JavaScript passes need Debian's node modules (node-acorn), which
# a node that is not Debian's own does not look in.
node_modules=$(dirname "$(dirname "$(readlink -f /usr/share/nodejs/acorn/package.json)")")
export NODE_PATH=$node_modules${NODE_PATH:+:$NODE_PATH}

jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# 1. For this machine: the generators (font, texts, code page 932 tables) and the demo story.
cmake -S . -B build-web/host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DRINKADEN_DESKTOP=OFF -DRINKADEN_TESTS=OFF -DRINKADEN_BENCH=OFF >/dev/null
cmake --build build-web/host -j "$jobs" --target fontgen msggen cp932gen demo_story

# 2. For the browser: the engine, the shared in-window drawing and the web backend.
emcmake cmake -S . -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DRINKADEN_HOST_TOOLS="$PWD/build-web/host" >/dev/null
cmake --build build-web/wasm -j "$jobs" --target rinkaden_web_player

# 3. The folder to serve.
rm -rf "$out"
mkdir -p "$out"
cp build-web/wasm/web/index.html build-web/wasm/web/player.js build-web/wasm/web/rinkaden.js \
  build-web/wasm/web/rinkaden.wasm "$out/"
cp -r build-web/host/demo/story "$out/demo"
(cd "$out/demo" && find . -type f ! -name files.txt | sed 's|^\./||' | LC_ALL=C sort >files.txt)
echo "$PWD/$out"
