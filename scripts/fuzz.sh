#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them: canvas_fuzz (the canvas, on a
# virtual display; corpus fuzz/corpus/) and kit_record_fuzz (the kit's own
# calls with no screen, recorded by duoRecorders; fuzz/kit_record_corpus/)
# and image_fuzz (image files of any bytes loaded through ofImage with no
# screen; fuzz/image_corpus/, made by fuzz/image_seeds.py) and
# image_record_fuzz (images drawn into a recording, the file side alone;
# fuzz/image_record_corpus/, made by fuzz/image_record_seeds.py)
# and plot_fuzz (the plotter's engine alone; fuzz/plot_corpus/).
#
#   scripts/fuzz.sh gate      what CI runs, for each fuzzer: every input of
#                             its committed corpus replayed, then a run of a
#                             fixed number of executions from a fixed seed,
#                             in one process. The same sources give the same
#                             inputs, so only a change can fail it.
#   scripts/fuzz.sh campaign  (make fuzz) an open-ended search from the
#                             corpus, as long and as wide as asked; what it
#                             finds becomes a corpus seed and a fix.
#
# Fails on any crash, sanitizer report, broken file, call taking over a
# second, or input running past the timeout; prints executions and time.
#   FUZZ_RUNS      gate: executions of the canvas's fixed-seed run (default 600)
#   FUZZ_KIT_RUNS  gate: those of the kit recorder's (default 600)
#   FUZZ_IMAGE_RUNS gate: those of the image loader's (default 600)
#   FUZZ_IMAGE_RECORD_RUNS gate: those of the image recorder's (default 200)
#   FUZZ_PLOT_RUNS gate: those of the plotter's (default 1000)
#   FUZZ_TARGET    campaign: canvas (the default), kit_record, image,
#                  image_record or plot
#   FUZZ_SEED      gate: its seed (default 1)
#   FUZZ_SECONDS   campaign: how long at most (default 600)
#   FUZZ_RUNS      campaign: stop after this many executions (default: none)
#   FUZZ_JOBS      campaign: worker processes (default half the cores, at most 8)
#   FUZZ_LEAKS     campaign: "each" checks for leaks after every input (the
#                  default; about half the speed), "exit" only when each
#                  worker ends, over all the inputs it ran
#   FUZZ_BUILD_DIR where to build (default build-fuzz beside the sources)
set -euo pipefail

mode=${1:-gate}
case $mode in
  gate | campaign) ;;
  *)
    echo "usage: scripts/fuzz.sh [gate|campaign]" >&2
    exit 2
    ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
cores=$(nproc)
jobs=${FUZZ_JOBS:-$(( cores / 2 > 8 ? 8 : (cores / 2 < 1 ? 1 : cores / 2) ))}

cc=$(command -v clang-14 || command -v clang || true)
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cc" ] || [ -z "$cxx" ]; then
  echo "fuzz: clang is not installed (scripts/install-deps.sh test installs it)" >&2
  exit 1
fi

# The fuzz preset configures fuzz/ from the top of the tree; a tree
# configured from fuzz/ itself cannot be reused for that, so it starts anew.
if grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root/fuzz" "$build/CMakeCache.txt" 2>/dev/null; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
(cd "$root" && CC=$cc CXX=$cxx cmake --preset fuzz -B "$build" >/dev/null)
cmake --build "$build" -j "$(( cores > 8 ? 8 : cores ))"

# New inputs go to a corpus in the build folder; the committed seeds stay as
# they are. The fuzzer's recordings go to a folder removed afterwards.
mkdir -p "$build/artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Each fuzzer's committed corpus.
corpus_of() {
  case $1 in
    canvas) echo "$root/fuzz/corpus" ;;
    kit_record) echo "$root/fuzz/kit_record_corpus" ;;
    image) echo "$root/fuzz/image_corpus" ;;
    image_record) echo "$root/fuzz/image_record_corpus" ;;
    plot) echo "$root/fuzz/plot_corpus" ;;
  esac
}

# Reports name their frames, so suppressions by function name match, where
# a symbolizer is installed (Debian: llvm-14).
symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
if [ -n "$symbolizer" ]; then
  export ASAN_SYMBOLIZER_PATH=$symbolizer
fi

# A second of one call is caught by the fuzzer itself; the timeout catches
# an input that hangs outright. LeakSanitizer checks after every input by
# stopping all threads: the GL driver is kept to the drawing thread alone,
# and thread-local storage is not scanned (see tests/sanitizer/lsan.supp).
fuzz() {
  local target=$1
  shift
  local display=("$root/tests/with-display.sh")
  # Only the canvas's fuzzer opens a window: the others need no display.
  [ "$target" = canvas ] || display=(env -u DISPLAY)
  TMPDIR=$scratch FUZZ_STATS=$stats \
    LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
    LD_PRELOAD="$build/libkeep_modules.so" \
    ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 \
    LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0:use_tls=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "${display[@]}" "$build/fuzz/${target}_fuzz" \
    -max_len=4096 -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$build/artifacts/" "$@"
}

# Runs one fuzzer in the mode asked and reports it; status 1 on a failure.
run() {
  local target=$1 corpus
  corpus=$(corpus_of "$target")
  local log=$build/fuzz-$target-$mode.log stats=$scratch/recordings-$target
  local status workers executions what started elapsed
  set +e
  started=$(date +%s)
  if [ "$mode" = gate ]; then
    local runs=$2 seed=${FUZZ_SEED:-1}
    rm -rf "$scratch/new-inputs" && mkdir -p "$scratch/new-inputs"
    # Every input of the committed corpus runs first, then the seeded run
    # mutates from them; new inputs go to a folder dropped afterwards. The
    # mutations must depend on the seed and the coverage alone: operands of
    # comparisons (which hold the random names of scratch folders and
    # temporary files) would steer them differently each run.
    fuzz "$target" -seed="$seed" -runs="$runs" -use_cmp=0 -use_memmem=0 \
      "$scratch/new-inputs" "$corpus" >"$log" 2>&1
    status=$?
    workers=1
  else
    local seconds=${FUZZ_SECONDS:-600} runs=${FUZZ_RUNS:--1} each_input
    case ${FUZZ_LEAKS:-each} in
      each) each_input=1 ;;
      exit) each_input=0 ;;
      *)
        echo "fuzz: FUZZ_LEAKS is each or exit" >&2
        exit 2
        ;;
    esac
    # The canvas's corpus of earlier campaigns keeps its old place.
    local found=$build/corpus
    [ "$target" = canvas ] || found=$build/${target}_corpus
    mkdir -p "$found"
    # In fork mode libFuzzer would carry on past crashes, leaks and timeouts
    # unless told not to.
    fuzz "$target" -fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 \
      -detect_leaks="$each_input" -runs="$runs" -max_total_time="$seconds" \
      "$found" "$corpus" >"$log" 2>&1
    status=$?
    workers=$jobs
  fi
  set -e
  elapsed=$(( $(date +%s) - started ))

  if [ "$mode" = gate ]; then
    local seeds
    seeds=$(find "$corpus" -type f | wc -l)
    executions=$(sed -n 's/^#\([0-9]*\)\t*\(DONE\|pulse\|NEW\|REDUCE\|INITED\).*/\1/p' "$log" | tail -1)
    what="$seeds corpus inputs replayed, then ${executions:-?} executions from seed ${FUZZ_SEED:-1}"
  else
    # Fork mode reports the executions of all workers as "#N: cov: ...".
    executions=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -1)
    what="${executions:-?} executions"
  fi
  if [ -s "$stats" ]; then
    awk -v t="$target" '{ r += $1; s += $2 } END { printf "fuzz %s: %d recordings completed, %d of them saved, the rest reported\n", t, r, s }' "$stats"
  fi
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
    echo "fuzz ${target}: FAILED (status $status); the report:" >&2
    grep -vE '^#[0-9]+' "$log" | tail -80 >&2
    echo "fuzz ${target}: the input that failed is in $build/artifacts/; once fixed, add it to ${corpus#"$root/"}/" >&2
    return 1
  fi
  echo "fuzz $target ($mode): $what in $elapsed s with $workers worker(s), no crash, leak, slow call or broken file"
}

if [ "$mode" = gate ]; then
  failed=0
  run canvas "${FUZZ_RUNS:-600}" || failed=1
  run kit_record "${FUZZ_KIT_RUNS:-600}" || failed=1
  run image "${FUZZ_IMAGE_RUNS:-600}" || failed=1
  run image_record "${FUZZ_IMAGE_RECORD_RUNS:-200}" || failed=1
  run plot "${FUZZ_PLOT_RUNS:-1000}" || failed=1
  exit "$failed"
fi
target=${FUZZ_TARGET:-canvas}
case $target in
  canvas | kit_record | image | image_record | plot) ;;
  *)
    echo "fuzz: FUZZ_TARGET is canvas, kit_record, image, image_record or plot" >&2
    exit 2
    ;;
esac
run "$target"
