#!/usr/bin/env bash
# README command 1: installs what is missing, builds, and runs the main job.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
export BUILD_DIR
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" native
RENDER="$BUILD_DIR/native/tools/render/orvane-render"
if [[ -x $RENDER ]]; then
  "$RENDER" "$@"
else
  echo "demo: the renderer is not built yet; running the native smoke tests instead"
  ctest --test-dir "$BUILD_DIR/native" -L native --output-on-failure
fi
