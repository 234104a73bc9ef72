#!/usr/bin/env bash
# Installs what is missing, builds both trees and runs every test: native CTest first,
# then the Windows tests under wine64 with a private Xvfb display and Wine prefix.
# Exits non-zero when any test fails.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
export BUILD_DIR
start=$(date +%s)

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" all

status=0
echo "== native tests"
ctest --test-dir "$BUILD_DIR/native" --output-on-failure -j "$(nproc)" || status=1

echo "== Windows tests (wine64)"
(
  source "$ROOT/scripts/wine-env.sh" "$BUILD_DIR/winelib"
  ctest --test-dir "$BUILD_DIR/winelib" --output-on-failure
) || status=1

echo "== all tests took $(( $(date +%s) - start )) s; $([[ $status == 0 ]] && echo passed || echo FAILED)"
exit $status
