#!/bin/bash
# Builds the Debian package from a build folder and checks what it holds and
# what it depends on, as `apt install ./rinkaden_*.deb` would meet it.
#   package_test.sh BUILD_DIR
set -u
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

if ! cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" > "$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  exit 1
fi
debs=("$out"/rinkaden_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "no single rinkaden_<version>_amd64.deb: ${debs[*]}"; exit 1; }
deb=${debs[0]}

files=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
has() { grep -qx -- "$1" <<< "$files" || fail "the package lacks $1"; }

for program in rinkaden rinkaden-headless snrtool rinkaden-launcher; do has "/usr/bin/$program"; done
has /usr/share/applications/rinkaden.desktop
has /usr/share/icons/hicolor/scalable/apps/rinkaden.svg
for story_file in seen0.snr palette.pal back/Staff.bmp hcg/Event1.bmp bgm/rain.wav; do
  has "/usr/share/rinkaden/demo/$story_file"
done
# Every program, whichever the build installs, has its manual page.
for program in $(grep '^/usr/bin/.' <<< "$files" | xargs -n1 basename); do
  grep -qE "^/usr/share/man/man[16]/$program\.[16]\.gz$" <<< "$files" || fail "no manual page for $program"
done
# The desktop entry starts a program of the package.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/rinkaden.desktop > "$out/entry"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$out/entry")
has "/usr/bin/$exec_program"

# Each shared library that a packaged program needs comes from a Debian
# package that the package depends on (so apt brings SDL2, SDL2_mixer, libpng).
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',|' '\n\n' <<< "$depends" | awk '{print $1}')  # the package names alone
dpkg-deb -x "$deb" "$out/root"
for program in "$out"/root/usr/bin/*; do
  file -b "$program" | grep -q ELF || continue
  for library in $(objdump -p "$program" | awk '/NEEDED/ {print $2}'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ {print $NF; exit}')
    [ -n "$path" ] || { fail "$library of $(basename "$program") is not on this machine"; continue; }
    owner=$(dpkg -S "$(readlink -f "$path")" 2> /dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2> /dev/null | head -1 | cut -d: -f1)
    grep -qxF "$owner" <<< "$depended" ||
      fail "$(basename "$program") needs $library from $owner, which Depends lacks: $depends"
  done
done
grep -q libsdl2-2.0-0 <<< "$depends" || fail "Depends lacks SDL2: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = rinkaden ] || fail "the package is not named rinkaden"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "the package is not for amd64"

[ "$failures" -eq 0 ] && echo "package: $(basename "$deb") holds $(wc -l <<< "$files") entries; Depends: $depends"
exit $((failures > 0))
