#!/bin/bash
# Runs a test program on a private virtual X display.
#
# Exits 77 (the code CTest is told means "skipped") when no display can be
# had: xvfb-run missing, or Xvfb failing to start or to answer. A machine
# without X then reports the window tests as skipped, never as passed. With
# CI set (to anything but "" or "false") it exits 1 instead: there the window
# tests must run, and a green result without them would be a lie.
# Otherwise exits with the program's own status.
#
# RINKADEN_XVFB_SCREEN sets the screen (default 1024x768x24, a small desktop).
set -u

if [ $# -eq 0 ]; then
  echo "usage: with_xvfb.sh PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi
# Says why there is no display, and skips the test, or fails it under CI.
no_display() {
  if [ -n "${CI:-}" ] && [ "${CI}" != "false" ]; then
    echo "with_xvfb.sh: $1: failed (CI is set, so the desktop tests must run)" >&2
    exit 1
  fi
  echo "with_xvfb.sh: $1: skipped"
  exit 77
}

if ! command -v xvfb-run > /dev/null; then
  no_display "xvfb-run is not installed"
fi

# The program removes this marker once it knows the display answers; a
# marker left behind means the program never ran on a working display.
marker=$(mktemp "${TMPDIR:-/tmp}/with-xvfb-XXXXXX")
# The game remembers its window in $XDG_CONFIG_HOME: a fresh, empty one per
# run keeps the tester's own settings out of the tests and untouched.
config=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb-config-XXXXXX")
export XDG_CONFIG_HOME="$config"
xvfb-run -a -s "-screen 0 ${RINKADEN_XVFB_SCREEN:-1024x768x24} -nolisten tcp" bash -c '
  marker=$1
  shift
  if command -v xdpyinfo > /dev/null && ! xdpyinfo > /dev/null 2>&1; then exit 0; fi
  rm -f "$marker"
  exec "$@"' with-xvfb "$marker" "$@"
status=$?
rm -rf "$config"
if [ -e "$marker" ]; then
  rm -f "$marker"
  no_display "no virtual X display could be started"
fi
exit "$status"
