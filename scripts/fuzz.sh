#!/usr/bin/env bash
# Runs every libFuzzer target for MINUTES minutes each (default 10), one
# after another, in an optimised clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-fuzz). Each target's corpus grows in the
# build tree, seeded from fuzz/corpus/<target>; findings go to its artifacts
# folder. Prints each target's executions, coverage and findings.
#
#   scripts/fuzz.sh [MINUTES] [TARGET...]     (targets named like fuzz_mag)
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-10}
shift || true
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DRINKADEN_FUZZ=ON -DRINKADEN_TESTS=OFF \
  -DRINKADEN_BENCH=OFF -DRINKADEN_DESKTOP=OFF >/dev/null

# Every executable the build makes in fuzz/ is a target.
mapfile -t found < <(ninja -C "$build" -t targets all |
  sed -n 's|^fuzz/\(fuzz_[A-Za-z0-9_]*\): CXX_EXECUTABLE_LINKER.*|\1|p' | sort -u)
targets=("${@:-${found[@]}}")
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets found" >&2; exit 1; }
ninja -C "$build" -j "$(nproc)" "${targets[@]}"

summary=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  work=$build/fuzz/run-$name
  mkdir -p "$work/corpus" "$work/artifacts"
  args=(-max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
        -artifact_prefix="$work/artifacts/")
  [ -f "fuzz/$name.dict" ] && args+=(-dict="fuzz/$name.dict")
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  touch "$work/started"
  echo "== $target: $minutes min"
  "$build/fuzz/$target" "${args[@]}" "$work/corpus" "${seeds[@]}" >"$work/log.txt" 2>&1 || true
  # The last status line of the fork mode: "#EXECS: cov: C ft: F corp: N exec/s S ... time: Ts ..."
  status=$(grep -E '^#[0-9]+: cov:' "$work/log.txt" | tail -1 || true)
  execs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' <<<"$status")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$status")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$status")
  seconds=$(sed -n 's/.* time: \([0-9]*\)s.*/\1/p' <<<"$status")
  rate=
  [ -n "$execs" ] && [ "${seconds:-0}" -gt 0 ] && rate=$((execs / seconds))
  corpus=$(find "$work/corpus" -type f | wc -l)
  findings=$(find "$work/artifacts" -type f -newer "$work/started" | wc -l)
  line="$target: ${execs:-?} executions in ${seconds:-?} s, ${rate:-?} exec/s, cov ${cov:-?}, features ${ft:-?}, corpus $corpus, new findings $findings"
  echo "$line"
  summary+=("$line")
  if [ "$findings" -gt 0 ]; then
    find "$work/artifacts" -type f -newer "$work/started" -printf "   %p\n"
  fi
done

echo
echo "== summary ($minutes min each; log and artifacts in $build/fuzz/run-<target>)"
printf '%s\n' "${summary[@]}"
