#!/usr/bin/env bash
# Builds the canvas fuzzer with clang and runs it for a bounded time on a
# virtual display, starting from the committed seed corpus. Fails on any
# crash, sanitizer report or broken PDF; prints executions and time.
#   FUZZ_SECONDS   how long to fuzz (default 60)
#   FUZZ_BUILD_DIR where to build (default build-fuzz beside the sources)
#   FUZZ_JOBS      worker processes (default half the cores, at most 8)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
cores=$(nproc)
jobs=${FUZZ_JOBS:-$(( cores / 2 > 8 ? 8 : (cores / 2 < 1 ? 1 : cores / 2) ))}

cc=$(command -v clang-14 || command -v clang || true)
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cc" ] || [ -z "$cxx" ]; then
  echo "fuzz: clang is not installed (scripts/install-deps.sh test installs it)" >&2
  exit 1
fi

CC=$cc CXX=$cxx cmake -S "$root/fuzz" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"

# New inputs go to a corpus in the build folder; the committed seeds stay as
# they are. The fuzzer's recordings go to a folder removed afterwards.
mkdir -p "$build/corpus" "$build/artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log=$build/fuzz.log
stats=$scratch/recordings

# Workers share the display; in fork mode libFuzzer would carry on past
# crashes, leaks and timeouts unless told not to. LeakSanitizer checks after
# every input by stopping all threads: the GL driver is kept to the drawing
# thread alone, and thread-local storage is not scanned (see
# tests/sanitizer/lsan.supp).
set +e
TMPDIR=$scratch CANVAS_FUZZ_STATS=$stats \
  LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
  LD_PRELOAD="$build/libkeep_modules.so" \
  ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0:use_tls=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$root/tests/with-display.sh" "$build/canvas_fuzz" \
  -fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 \
  -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$build/artifacts/" \
  "$build/corpus" "$root/fuzz/corpus" >"$log" 2>&1
status=$?
set -e

# Fork mode reports the executions of all workers as "#N: cov: ...".
executions=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -1)
elapsed=$(sed -n 's/^INFO: exiting: [0-9]* time: \([0-9]*\)s.*/\1/p' "$log" | tail -1)
if [ -s "$stats" ]; then
  awk '{ r += $1; s += $2 } END { printf "fuzz: %d recordings completed, %d of them saved, the rest reported\n", r, s }' "$stats"
fi
if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
  echo "fuzz: FAILED (status $status); the report:" >&2
  grep -vE '^#[0-9]+' "$log" | tail -80 >&2
  echo "fuzz: the input that failed is in $build/artifacts/" >&2
  exit 1
fi
echo "fuzz: ${executions:-?} executions in ${elapsed:-$seconds} s with $jobs workers, no crash, leak or broken PDF"
