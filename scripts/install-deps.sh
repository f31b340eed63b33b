#!/usr/bin/env bash
# Installs the Debian packages that Rinkaden needs, only those that are
# missing:
#   install-deps.sh        building the game, its tools and tests (desktop)
#   install-deps.sh web    that and the web player with its browser test
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev nlohmann-json3-dev libcli11-dev libfreetype-dev
  unifont xfonts-shinonome
  libsdl2-dev libsdl2-mixer-dev libx11-dev libxfixes-dev libxi-dev
  xvfb xauth xdotool xclip imagemagick openbox x11-utils
  dpkg-dev
)
if [ "${1:-}" = web ]; then
  packages+=(emscripten chromium chromium-driver python3-selenium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
