#!/bin/sh
# A short run of a libFuzzer target for the tests:
#   smoke.sh FUZZER WORK SEEDS [OPTIONS...]
# New inputs go to WORK/corpus, emptied first, so every run starts from the
# checked-in SEEDS alone and its result does not depend on earlier runs; what
# a run found stays there to look at. Crashes go to WORK/artifacts.
set -eu
fuzzer=$1
work=$2
seeds=$3
shift 3
rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/artifacts"
exec "$fuzzer" "$@" -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds"
