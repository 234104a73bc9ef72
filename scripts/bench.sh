#!/usr/bin/env bash
# Builds the native tree and runs every benchmark program (bench_* under build/native/bench).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
export BUILD_DIR
"$ROOT/scripts/build.sh" native
find "$BUILD_DIR/native/bench" -type f -executable -name 'bench_*' | sort | while read -r b; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
