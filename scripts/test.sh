#!/usr/bin/env bash
# scripts/test.sh        builds and runs every check, each in a build of
#                        its own, side by side (make test):
#   - the suite as built for users (build/), then vorlin from that same
#     build under valgrind's memcheck;
#   - the suite built with AddressSanitizer, LeakSanitizer and
#     UndefinedBehaviorSanitizer (build-sanitize/; SKIP_SANITIZERS=1 skips);
#   - the canvas fuzzer (build-fuzz/).
# scripts/test.sh check  the quick loop (make check): builds the plain tree
#                        and runs its unit and end-to-end tests alone.
# Each tree is configured by its preset (CMakePresets.json); BUILD_DIR and
# FUZZ_BUILD_DIR move the trees, JOBS sets the build's and CTest's jobs
# (default: every core).
# Every test that needs a display gets a virtual one of its own, so the
# runs cannot disturb each other. Each run's output is shown whole once it
# is over; the exit status is non-zero if any run failed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}
# Extra arguments from the environment, split into words once, e.g.
# CMAKE_ARGS="-DCMAKE_BUILD_TYPE=Debug" CTEST_ARGS="-R recording".
read -r -a cmake_args <<<"${CMAKE_ARGS:-}"
read -r -a ctest_args <<<"${CTEST_ARGS:-}"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# Configures and builds one preset's tree.
build_tree() {
  local preset=$1 dir=$2
  (cd "$root" && cmake --preset "$preset" -B "$dir" "${cmake_args[@]}")
  cmake --build "$dir" -j "$jobs"
}

# Runs a built tree's CTest suite; leaves its number of tests in
# logs/NAME.count.
run_tests() {
  local name=$1 dir=$2
  shift 2
  # Called where a failure must not end the caller at once, so it returns
  # the status itself.
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "$@" "${ctest_args[@]}" || return
  ctest --test-dir "$dir" -N "$@" "${ctest_args[@]}" | sed -n 's/^Total Tests: //p' >"$logs/$name.count"
}

# The program memcheck runs is the one the plain suite tests; both start
# once it is built.
plain() {
  build_tree plain "$build"
  VALGRIND_BUILD_DIR=$build "$root/scripts/valgrind.sh" >"$logs/memcheck.log" 2>&1 &
  local memcheck=$!
  local status=0
  run_tests plain "$build" || status=$?
  echo "== vorlin under valgrind memcheck"
  wait "$memcheck" || status=$?
  cat "$logs/memcheck.log"
  return "$status"
}

sanitized() {
  build_tree sanitize "$build-sanitize"
  run_tests sanitized "$build-sanitize"
}

# The gate: the committed corpus replayed, then a fixed number of
# executions from a fixed seed, so the same tree always meets the same inputs.
fuzzer() {
  FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-$build-fuzz} "$root/scripts/fuzz.sh" gate
}

# The labels of the quick loop; the slow ones (reliability, soak,
# consumer, formats) run in the whole suite.
if [ "${1:-}" = check ]; then
  build_tree plain "$build"
  run_tests check "$build" -L '^(unit|e2e)$'
  echo "checks: $(cat "$logs/check.count") passed (unit and e2e), 0 failed"
  exit 0
fi

runs=(plain fuzzer)
[ "${SKIP_SANITIZERS:-0}" = 1 ] || runs=(plain sanitized fuzzer)
declare -A title=(
  [plain]="test suite and vorlin under valgrind memcheck"
  [sanitized]="test suite under AddressSanitizer, LeakSanitizer and UBSan"
  [fuzzer]="fuzzers (canvas, kit recorder): each corpus replayed and ${FUZZ_RUNS:-600} and ${FUZZ_KIT_RUNS:-600} executions from a fixed seed"
)
declare -A pid
for run in "${runs[@]}"; do
  echo "== started: ${title[$run]}"
  ("$run") >"$logs/$run.log" 2>&1 &
  pid[$run]=$!
done

failed=()
for run in "${runs[@]}"; do
  status=0
  wait "${pid[$run]}" || status=$?
  echo
  echo "== ${title[$run]}"
  cat "$logs/$run.log"
  [ "$status" -eq 0 ] || failed+=("${title[$run]} (status $status)")
done

echo
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
# Both suites' test programs, the fuzzer and memcheck.
tests=$(cat "$logs"/*.count | awk '{ n += $1 } END { print n }')
echo "checks: $((tests + 2)) passed, 0 failed"
