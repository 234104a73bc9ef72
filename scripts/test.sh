#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. the native tree (release build): every unit test;
#   2. the native tree with AddressSanitizer + UndefinedBehaviorSanitizer: every unit test again;
#   3. the native tree with ThreadSanitizer: every unit test again (among them the
#      stress tests of the queues and the parameter snapshot across threads);
#   4. the native tree built by clang-22 with RealtimeSanitizer: orvane-validate renders random
#      blocks while other threads automate, toggle and restore; any allocation, lock or blocking
#      call beneath the render entry fails;
#   5. the fuzz tree (clang-22, libFuzzer with ASan+UBSan): every fuzz target for
#      ORVANE_FUZZ_SECONDS (default 20) from its committed corpus (fuzz/nightly.sh runs longer);
#   6. the Winelib tree: the Windows tests under wine64 with a private Xvfb display and prefix.
# orvane-validate runs at level 5 among the tests of the native trees.
# Exits non-zero when any test fails. ORVANE_QUICK=1 skips the sanitizer and fuzz trees.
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

# A tree built by clang-22 in which only some targets are built and one label of tests runs.
clang_tree() { # <dir> <target> <test label> <cmake options...>
  cmake -S "$ROOT" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-22 \
    -DCMAKE_CXX_COMPILER=clang++-22 -DORVANE_BENCHMARKS=OFF "${@:4}" >/dev/null
  cmake --build "$1" -j "$JOBS" --target "$2"
  ctest --test-dir "$1" --output-on-failure -L "$3"
}

"$ROOT/scripts/setup.sh"

step "native build"
"$ROOT/scripts/build.sh" native

step "native tests"
ctest --test-dir "$BUILD_DIR/native" --output-on-failure -j "$JOBS" || { status=1; failed+=(native); }

if [[ ${ORVANE_QUICK:-0} != 1 ]]; then
  step "AddressSanitizer + UBSan build and tests"
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$ROOT/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    sanitized_tree "$BUILD_DIR/native-asan" -DORVANE_SANITIZE=ON || { status=1; failed+=(asan); }

  step "ThreadSanitizer build and tests"
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    sanitized_tree "$BUILD_DIR/native-tsan" -DORVANE_TSAN=ON || { status=1; failed+=(tsan); }

  step "RealtimeSanitizer build and validator render checks"
  clang_tree "$BUILD_DIR/native-rtsan" orvane-validate rtsan -DORVANE_RTSAN=ON || { status=1; failed+=(rtsan); }

  step "Fuzz targets, ${ORVANE_FUZZ_SECONDS:-20} s each"
  clang_tree "$BUILD_DIR/native-fuzz" orvane_fuzzers fuzz -DORVANE_FUZZ=ON \
    -DORVANE_FUZZ_SECONDS="${ORVANE_FUZZ_SECONDS:-20}" || { status=1; failed+=(fuzz); }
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
