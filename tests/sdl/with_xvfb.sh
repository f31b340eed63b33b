#!/bin/bash
# Runs a test program on a private virtual X display.
#
# Exits 77 (the code CTest is told means "skipped") when no display can be
# had: xvfb-run missing, or Xvfb failing to start or to answer. A machine
# without X then reports the window tests as skipped, never as passed.
# Otherwise exits with the program's own status.
#
# RINKADEN_XVFB_SCREEN sets the screen (default 1024x768x24, a small desktop).
set -u

if [ $# -eq 0 ]; then
  echo "usage: with_xvfb.sh PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi
if ! command -v xvfb-run > /dev/null; then
  echo "with_xvfb.sh: xvfb-run is not installed: skipped"
  exit 77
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
  echo "with_xvfb.sh: no virtual X display could be started: skipped"
  exit 77
fi
exit "$status"
