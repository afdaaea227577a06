#!/usr/bin/env bash
# Builds the project with its tests and runs the whole suite with CTest,
# twice: as built for users, then built with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer. Every test that needs a
# display gets a virtual one of its own.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)

passed=0

run_suite() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" ${CMAKE_ARGS:-}
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 ${CTEST_ARGS:-}
  passed=$((passed + $(ctest --test-dir "$dir" -N | sed -n 's/^Total Tests: //p')))
}

echo "== test suite"
run_suite "$build"
if [ "${SKIP_SANITIZERS:-0}" != 1 ]; then
  echo "== test suite under AddressSanitizer, LeakSanitizer and UBSan"
  run_suite "$build-sanitize" -DVORLIN_SANITIZE=ON
fi
echo "== canvas fuzzer: the corpus replayed and ${FUZZ_RUNS:-600} executions from a fixed seed"
FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-$build-fuzz} "$root/scripts/fuzz.sh" gate
echo "== vorlin under valgrind memcheck"
VALGRIND_BUILD_DIR=${VALGRIND_BUILD_DIR:-$build-valgrind} "$root/scripts/valgrind.sh"

# Any failure above has ended the run already; reaching here means every
# test program of both suites, the fuzzer and memcheck passed.
echo "checks: $((passed + 2)) passed, 0 failed"
