#!/usr/bin/env bash
# Builds the native tree (core, tools, tests, benchmarks) and then the Winelib tree
# (Windows layer, plug-in DLL, Windows tests), which uses the native tree's tools.
#   scripts/build.sh [native|winelib|all]     (default all)
# Environment: BUILD_DIR (default ./build), JOBS (default: number of cores),
#              ORVANE_CMAKE_ARGS (extra arguments for the native configure, e.g. -DORVANE_SANITIZE=ON).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
JOBS=${JOBS:-$(nproc)}
WHAT=${1:-all}

native() {
  cmake -S "$ROOT" -B "$BUILD_DIR/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${ORVANE_CMAKE_ARGS:-} >/dev/null
  cmake --build "$BUILD_DIR/native" -j "$JOBS"
}

winelib() {
  export PATH=/usr/lib/wine:$PATH
  cmake -S "$ROOT" -B "$BUILD_DIR/winelib" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/winelib-toolchain.cmake" \
    -DORVANE_NATIVE_BUILD_DIR="$BUILD_DIR/native" >/dev/null
  cmake --build "$BUILD_DIR/winelib" -j "$JOBS"
}

case "$WHAT" in
  native) native ;;
  winelib) winelib ;;
  all) native; winelib ;;
  *) echo "usage: $0 [native|winelib|all]" >&2; exit 2 ;;
esac
