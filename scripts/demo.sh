#!/usr/bin/env bash
# README command 1: installs what is missing, builds the plug-in library and the four tools the
# README uses (orvane-render, orvane-editor, orvane-aaxhost, orvane-validate), and runs
# orvane-render. With no arguments it renders the built-in demo to ./orvane-demo.wav; any
# arguments are passed on to orvane-render (try --help).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD_DIR/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR/native" -j "${JOBS:-$(nproc)}" \
  --target orvane-render orvane-editor orvane-aaxhost orvane-validate orvane_aaxplugin >/dev/null
exec "$BUILD_DIR/native/tools/render/orvane-render" "$@"
