#!/bin/bash
# Starts the game in a story folder. The game itself reads no arguments: it
# plays the story in its working directory. The folder is, in this order:
# the first argument, $RINKADEN_STORY, the current directory when it holds a
# story, or one the player picks in a folder dialog (zenity or kdialog).
set -u

# Old discs often carry upper-case names; the game matches them without case.
story_in() { [ -d "$1" ] && ls -A "$1" | grep -qix 'seen0\.snr'; }

folder=${1:-${RINKADEN_STORY:-}}
if [ -z "$folder" ] && story_in "$PWD"; then folder=$PWD; fi
if [ -z "$folder" ]; then
  if command -v zenity > /dev/null; then
    folder=$(zenity --file-selection --directory --title="Rinkaden: choose the story folder") || exit 0
  elif command -v kdialog > /dev/null; then
    folder=$(kdialog --getexistingdirectory "$HOME" --title "Rinkaden: choose the story folder") || exit 0
  else
    echo "usage: rinkaden-launcher STORY_FOLDER (or set RINKADEN_STORY)" >&2
    exit 2
  fi
fi
# The game is installed beside this script.
game=$(dirname "$(readlink -f "$0")")/rinkaden
[ -x "$game" ] || game=rinkaden
cd "$folder" || exit 1
exec "$game"
