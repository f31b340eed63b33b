#!/bin/bash
# Starts the game in a story folder. The game itself reads no arguments: it
# plays the story in its working directory. The folder is, in this order:
# the first argument (a file in it, such as seen0.snr, will do), $RINKADEN_STORY,
# the current directory when it holds a story, or one the player picks in a
# folder dialog (zenity or kdialog) that opens on the installed demo story;
# without a dialog program the demo story plays.
set -u

usage() {
  cat <<'USAGE'
Usage: rinkaden-launcher [FOLDER | FILE]
Plays the story in FOLDER (the folder that holds seen0.snr; a file in it will
do). Without one: $RINKADEN_STORY, the current folder when it holds a story,
or a folder picked in a dialog (zenity or kdialog), which opens on the demo.
USAGE
}
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  -*) echo "rinkaden-launcher: unknown option $1" >&2; usage >&2; exit 2 ;;
esac

here=$(dirname -- "$(readlink -f -- "$0")")
# The game is installed beside this script, the demo story under share/.
game=$here/rinkaden
[ -x "$game" ] || game=rinkaden
demo=$(readlink -m -- "$here/../share/rinkaden/demo")

# Old discs often carry upper-case names; the game matches them without case.
story_in() { [ -d "$1" ] && ls -A -- "$1" | grep -qix 'seen0\.snr'; }

# Started from the desktop nobody reads standard error: the message goes to
# the game's own message box as well (its text in code page 932).
tell() {
  echo "rinkaden-launcher: $1" >&2
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    RINKADEN_NOTICE=$(printf '%s' "$1" | iconv -f UTF-8 -t CP932//TRANSLIT 2>/dev/null) "$game"
  fi
}

folder=${1:-${RINKADEN_STORY:-}}
if [ -n "$folder" ] && [ -f "$folder" ]; then folder=$(dirname -- "$folder"); fi
if [ -z "$folder" ] && story_in "$PWD"; then folder=$PWD; fi
if [ -z "$folder" ]; then
  start=$HOME
  story_in "$demo" && start=$demo
  if command -v zenity > /dev/null; then
    folder=$(zenity --file-selection --directory --filename="$start/" \
      --title="Rinkaden: choose the story folder (this one is the demo)") || exit 0
  elif command -v kdialog > /dev/null; then
    folder=$(kdialog --getexistingdirectory "$start" \
      --title "Rinkaden: choose the story folder (this one is the demo)") || exit 0
  elif story_in "$demo"; then
    echo "rinkaden-launcher: no story folder given; playing the demo story" >&2
    folder=$demo
  else
    tell "No story folder given. Start it as: rinkaden-launcher FOLDER (the folder with seen0.snr), or set RINKADEN_STORY."
    exit 2
  fi
fi
if ! story_in "$folder"; then
  tell "There is no story in $folder: the folder holds no seen0.snr."
  exit 1
fi
# A text log named relative to where the launcher started stays there.
if [ -n "${RINKADEN_TEXT_LOG:-}" ]; then
  RINKADEN_TEXT_LOG=$(readlink -m -- "$RINKADEN_TEXT_LOG") && export RINKADEN_TEXT_LOG
fi
cd -- "$folder" || exit 1
exec "$game"
