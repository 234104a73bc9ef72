#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time from its committed corpus:
#   run-fuzzer.sh <fuzzer> <seconds> <corpus dir> <work dir> <artifact dir>
# New inputs go to the work dir (emptied first); the corpus dir is only read. Exits with the
# fuzzer's status: non-zero when it found a crash, a leak or a failed check.
set -euo pipefail
fuzzer=$1 seconds=$2 corpus=$3 work=$4 artifacts=$5
rm -rf "$work"
mkdir -p "$work" "$artifacts"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/$(basename "$fuzzer")-" "$work" "$corpus"
