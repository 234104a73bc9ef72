#!/usr/bin/env bash
# Nightly fuzzing: builds the fuzz tree (clang-22, AddressSanitizer + UBSan) and runs every
# libFuzzer target for a longer time, one after the other.
#   fuzz/nightly.sh [SECONDS_PER_TARGET]        (default 600)
# Environment: BUILD_DIR (default ./build), JOBS (default: number of cores).
# Each target keeps a growing working corpus in $BUILD_DIR/fuzz-nightly/<target> (seeded from
# fuzz/corpus/<target>, which is only read); crashes land in $BUILD_DIR/fuzz-nightly/artifacts.
# Every crash found should become a table case in the tests of the code it hit, and its input
# may join the committed corpus. Exits non-zero when any target failed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
JOBS=${JOBS:-$(nproc)}
SECONDS_PER_TARGET=${1:-600}
case "$SECONDS_PER_TARGET" in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS_PER_TARGET]" >&2; exit 2 ;;
esac

TREE=$BUILD_DIR/native-fuzz
OUT=$BUILD_DIR/fuzz-nightly
cmake -S "$ROOT" -B "$TREE" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-22 \
  -DCMAKE_CXX_COMPILER=clang++-22 -DORVANE_FUZZ=ON -DORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$TREE" -j "$JOBS" --target orvane_fuzzers

mkdir -p "$OUT/artifacts"
failed=()
for corpus in "$ROOT"/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$OUT/$name"
  echo "== $name: $SECONDS_PER_TARGET s"
  if ! "$TREE/fuzz/$name" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$OUT/artifacts/$name-" "$OUT/$name" "$corpus" 2>"$OUT/$name.log"; then
    failed+=("$name")
    tail -n 30 "$OUT/$name.log" >&2
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$OUT/$name.log" || true
done

if ((${#failed[@]})); then
  echo "== FAILED: ${failed[*]} (inputs in $OUT/artifacts)"
  exit 1
fi
echo "== every fuzz target ran clean"
