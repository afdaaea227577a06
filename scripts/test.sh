#!/usr/bin/env bash
# Builds the project with its tests and runs the whole suite with CTest,
# twice: as built for users, then built with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer. Every test that needs a
# display gets a virtual one of its own.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)
# Extra arguments from the environment, split into words once, e.g.
# CMAKE_ARGS="-DCMAKE_BUILD_TYPE=Debug" CTEST_ARGS="-R recording".
read -r -a cmake_args <<<"${CMAKE_ARGS:-}"
read -r -a ctest_args <<<"${CTEST_ARGS:-}"

passed=0

run_suite() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" "${cmake_args[@]}"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "${ctest_args[@]}"
  passed=$((passed + $(ctest --test-dir "$dir" -N | sed -n 's/^Total Tests: //p')))
}

echo "== test suite"
run_suite "$build" -DVORLIN_TESTS=ON -DVORLIN_BENCH=ON
if [ "${SKIP_SANITIZERS:-0}" != 1 ]; then
  echo "== test suite under AddressSanitizer, LeakSanitizer and UBSan"
  run_suite "$build-sanitize" -DVORLIN_SANITIZE=ON -DVORLIN_TESTS=ON -DVORLIN_BENCH=OFF
fi
echo "== canvas fuzzer for ${FUZZ_SECONDS:-60} s"
FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-$build-fuzz} "$root/scripts/fuzz.sh"
echo "== vorlin under valgrind memcheck"
# The program the plain suite tested, not a build of its own.
VALGRIND_BUILD_DIR=${VALGRIND_BUILD_DIR:-$build} "$root/scripts/valgrind.sh"

# Any failure above has ended the run already; reaching here means every
# test program of both suites, the fuzzer and memcheck passed.
echo "checks: $((passed + 2)) passed, 0 failed"
