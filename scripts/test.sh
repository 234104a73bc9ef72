#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. the native tree (release build): every unit test;
#   2. the native tree with AddressSanitizer + UndefinedBehaviorSanitizer: every unit test again;
#   3. the native tree with ThreadSanitizer: every unit test again (among them the
#      stress tests of the queues and the parameter snapshot across threads);
#   4. the Winelib tree: the Windows tests under wine64 with a private Xvfb display and prefix.
# Exits non-zero when any test fails. ORVANE_QUICK=1 skips the sanitizer trees.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
JOBS=${JOBS:-$(nproc)}
export BUILD_DIR JOBS
start=$(date +%s)
status=0
failed=()

step() { echo; echo "== $1 ($(( $(date +%s) - start )) s)"; }

sanitized_tree() { # <dir> <cmake option>
  cmake -S "$ROOT" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$2" -DORVANE_BENCHMARKS=OFF >/dev/null
  cmake --build "$1" -j "$JOBS"
  ctest --test-dir "$1" --output-on-failure -j "$JOBS"
}

"$ROOT/scripts/setup.sh"

step "native build"
"$ROOT/scripts/build.sh" native

step "native tests"
ctest --test-dir "$BUILD_DIR/native" --output-on-failure -j "$JOBS" || { status=1; failed+=(native); }

if [[ ${ORVANE_QUICK:-0} != 1 ]]; then
  step "AddressSanitizer + UBSan build and tests"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    sanitized_tree "$BUILD_DIR/native-asan" -DORVANE_SANITIZE=ON || { status=1; failed+=(asan); }

  step "ThreadSanitizer build and tests"
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    sanitized_tree "$BUILD_DIR/native-tsan" -DORVANE_TSAN=ON || { status=1; failed+=(tsan); }
fi

step "Winelib build"
"$ROOT/scripts/build.sh" winelib

step "Windows tests (wine64)"
(
  source "$ROOT/scripts/wine-env.sh" "$BUILD_DIR/winelib"
  ctest --test-dir "$BUILD_DIR/winelib" --output-on-failure
) || { status=1; failed+=(winelib); }

echo
if [[ $status == 0 ]]; then
  echo "== every test passed in $(( $(date +%s) - start )) s"
else
  echo "== FAILED: ${failed[*]} ($(( $(date +%s) - start )) s)"
fi
exit $status
