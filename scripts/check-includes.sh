#!/usr/bin/env bash
# Keeps the layers honest: reads every #include of our sources and fails on
# one that runs up. Calls go down; the one way up (the window procedure) is a
# callback through the seam, never an include.
#
# An include is ours when it names a file in this tree, relative to the
# including file's folder or to the top folder (as the compiler looks);
# system and generated headers are not looked at.
set -euo pipefail
set -f  # the rules hold patterns: never expand them to file names
cd "$(dirname "$0")/.."

# Who may include what. A file follows the row of the longest folder that
# holds it; every folder may include its own files. "dir/" is anything
# beneath dir, "dir/*.hpp" only the headers right in dir (the seam), "*" is
# anything. A source in a folder with no row fails: add one.
#
# folder               may include
# -------------------  ------------------------------------------------------------
readonly rules='
app/                  *
tools/                *
tests/                *
bench/                *
fuzz/                 *
demo/                 *
shell/                engine/ save/ music/ text/ graphics/ platform/ resources/
engine/               save/ music/ text/ graphics/ platform/ resources/
save/                 engine/ music/ text/ graphics/ platform/ resources/
music/                engine/ save/ text/ graphics/ platform/ resources/
text/                 engine/ save/ music/ graphics/ platform/ resources/
graphics/             platform/*.hpp resources/
platform/headless/    platform/*.hpp resources/
platform/sdl/         platform/*.hpp platform/window_ui/ resources/
platform/window_ui/   platform/*.hpp resources/
platform/web/         platform/*.hpp platform/window_ui/ resources/
platform/             platform/*.hpp
resources/
'

# The row for a file: prints its folder and what it may include.
rule_for() {
  local file=$1 best='' allowed='' folder rest
  while read -r folder rest; do
    [[ -n $folder && $file == "$folder"* && ${#folder} -gt ${#best} ]] || continue
    best=$folder
    allowed=$rest
  done <<<"$rules"
  [[ -n $best ]] && printf '%s %s\n' "$best" "$allowed"
}

# Whether target (a path from the top folder) fits one allowed entry.
fits() {
  local entry=$1 target=$2
  case $entry in
    '*') return 0 ;;
    */) [[ $target == "$entry"* ]] ;;
    *) [[ ${target%/*} == "${entry%/*}" && ${target##*/} == ${entry##*/} ]] ;;
  esac
}

failures=0
while IFS= read -r -d '' file; do
  file=${file#./}
  if ! row=$(rule_for "$file"); then
    echo "$file: no row for its folder in scripts/check-includes.sh" >&2
    failures=$((failures + 1))
    continue
  fi
  read -r own allowed <<<"$row"
  here=$(dirname "$file")
  line_number=0
  while IFS= read -r line; do
    line_number=$((line_number + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<]([^\"\>]+)[\"\>] ]] || continue
    name=${BASH_REMATCH[1]}
    if [[ -f $here/$name ]]; then
      target=$(realpath -m --relative-to=. "$here/$name")
    elif [[ -f $name ]]; then
      target=$(realpath -m --relative-to=. "$name")
    else
      continue  # not ours
    fi
    [[ $target == "$own"* ]] && continue
    ok=false
    for entry in $allowed; do
      if fits "$entry" "$target"; then ok=true; break; fi
    done
    if ! $ok; then
      echo "$file:$line_number: includes $target, but $own may include only: ${allowed:-its own files}" >&2
      failures=$((failures + 1))
    fi
  done <"$file"
done < <(find . \( -path './build*' -o -path './.git' -o -path './out' \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.def' -o -name '*.inc' \) -print0)

if ((failures)); then
  echo "check-includes: $failures include(s) run against the layers" >&2
  exit 1
fi
echo "check-includes: every include goes down"
