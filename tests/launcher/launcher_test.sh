#!/bin/bash
# The launcher as a player meets it: which folder the game starts in, the
# demo story when none is given, and messages that reach the screen.
#   launcher_test.sh LAUNCHER
# The launcher runs from a fake installation: a "game" beside it that writes
# down where it was started and what notice it was given, and a demo story
# under share/. Only the tools the launcher needs are on PATH, plus fake
# folder dialogs where a case asks for one.
set -u
launcher=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

mkdir -p "$root/usr/bin" "$root/usr/share/rinkaden/demo" "$root/tools" "$root/game's \"folder\"" "$root/empty"
cp "$launcher" "$root/usr/bin/rinkaden-launcher"
cat > "$root/usr/bin/rinkaden" <<GAME
#!/bin/bash
printf '%s\n' "\$PWD" > "$root/started-in"
printf '%s' "\${RINKADEN_NOTICE-}" > "$root/notice"
printf '%s' "\${RINKADEN_TEXT_LOG-}" > "$root/text-log"
GAME
chmod +x "$root/usr/bin/rinkaden"
touch "$root/usr/share/rinkaden/demo/seen0.snr" "$root/game's \"folder\"/SEEN0.SNR"
for tool in bash ls grep dirname readlink iconv cat printf; do
  ln -s "$(command -v "$tool")" "$root/tools/$tool"
done

# Runs the launcher; sets status, started (the game's folder or "not started")
# and notice.
launch() {
  rm -f "$root/started-in" "$root/notice"
  PATH=$root/tools HOME=$root/empty "$root/usr/bin/rinkaden-launcher" "$@" 2> "$root/stderr"
  status=$?
  started=$(cat "$root/started-in" 2> /dev/null || echo "not started")
  notice=$(cat "$root/notice" 2> /dev/null)
}

expect() {  # what, actual, expected
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1: got [$2], expected [$3]" >&2
    failures=$((failures + 1))
  fi
}

game="$root/game's \"folder\""
demo="$root/usr/share/rinkaden/demo"

cd "$root/empty"
launch "$game"
expect "a folder" "$started" "$game"
launch "$game/SEEN0.SNR"
expect "a file stands for its folder" "$started" "$game"
RINKADEN_STORY=$game launch
expect "the folder in RINKADEN_STORY" "$started" "$game"
(cd "$game" && launch && expect "the current folder" "$started" "$game")
RINKADEN_TEXT_LOG=logs/pages.txt launch "$game"
expect "a relative text log counts from where the launcher started" "$(cat "$root/text-log")" \
  "$root/empty/logs/pages.txt"

usage=$(PATH=$root/tools "$root/usr/bin/rinkaden-launcher" --help 2> /dev/null)
expect "--help: exit status" "$?" 0
expect "--help: the usage" "${usage%%$'\n'*}" "Usage: rinkaden-launcher [FOLDER | FILE]"
launch --frobnicate
expect "an unknown option: exit status" "$status" 2
expect "an unknown option: the game is not started" "$started" "not started"

unset DISPLAY WAYLAND_DISPLAY
launch
expect "no folder, no dialog: the demo plays" "$started" "$demo"

printf '%s\n' "$game" > "$root/picked"
cat > "$root/tools/zenity" <<PICK
#!/bin/bash
printf '%s\n' "\$*" > "$root/dialog-args"
cat "$root/picked"
PICK
chmod +x "$root/tools/zenity"
launch
expect "the folder picked in the dialog" "$started" "$game"
expect "the dialog opens on the demo" "$(grep -c -- "--filename=$demo/" "$root/dialog-args")" 1
rm "$root/tools/zenity"

DISPLAY=:0 launch "$root/empty"
expect "a folder without a story: exit status" "$status" 1
expect "a folder without a story: the game shows why" "$notice" \
  "There is no story in $root/empty: the folder holds no seen0.snr."
launch "$root/empty"
expect "without a desktop the game is not started" "$started" "not started"
expect "the message goes to standard error" "$(grep -c 'holds no seen0.snr' "$root/stderr")" 1

mv "$demo" "$root/demo-elsewhere"
DISPLAY=:0 launch
expect "no folder, no dialog, no demo: exit status" "$status" 2
expect "no folder, no dialog, no demo: the game shows how to start" "${notice%%.*}" "No story folder given"

[ "$failures" -eq 0 ] && echo "launcher: all cases pass"
exit $((failures > 0))
