#!/usr/bin/env bash
# Frames per second of bench/framerate.cpp's sketch at 1,000, 5,000 and
# 20,000 primitives, before the batched drawing (main just before it was
# merged) and after (this checkout's libraries), each built the same way
# (Release) from a copy of its own tree and run under its own Xvfb, which
# draws with llvmpipe and has no vsync to wait for. Before and after run in
# turn, ROUNDS times each (default 3); the median of each is printed.
# BEFORE=COMMIT measures against that commit's libraries instead.
#   bench/framerate.sh [SECONDS]   (default 10 per run)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
rounds=${ROUNDS:-3}
if [ -n "${BEFORE:-}" ]; then
  before=$(git -C "$root" rev-parse "$BEFORE")
else
  before=$(git -C "$root" rev-parse "$(git -C "$root" log --first-parent --format='%H %s' main |
    awk '/Merge branch .batch.$/ { print $1; exit }')^1")
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A tree of the libraries at commit (or the working tree's, for "after")
# with the sketch added as a program of its own.
build() { # name commit
  local tree=$scratch/$1
  mkdir -p "$tree"
  if [ "$2" = worktree ]; then
    (cd "$root" && tar -cf - CMakeLists.txt cmake libs addons) | tar -xf - -C "$tree"
  else
    git -C "$root" archive "$2" CMakeLists.txt cmake libs addons | tar -xf - -C "$tree"
  fi
  cp "$root/bench/framerate.cpp" "$tree/"
  printf '\nadd_executable(framerate framerate.cpp)\ntarget_link_libraries(framerate PRIVATE duoCanvas)\n' \
    >>"$tree/CMakeLists.txt"
  cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=Release -DVORLIN_PROGRAM=OFF \
    -DVORLIN_EXAMPLES=OFF -DVORLIN_TESTS=OFF -DVORLIN_BENCH=OFF -DVORLIN_INSTALL=OFF >/dev/null
  cmake --build "$tree/build" -j3 --target framerate >/dev/null
}

build before "$before"
build after worktree
echo "before: $(git -C "$root" log -1 --format='%h %s' "$before")"
echo "after:  $(git -C "$root" log -1 --format='%h %s' HEAD)"
echo
echo "| Primitives | Before (fps) | After (fps) | After / before |"
echo "|---|---|---|---|"
for n in 1000 5000 20000; do
  b=() a=()
  for ((r = 0; r < rounds; ++r)); do
    for side in before after; do
      fps=$("$root/tests/with-display.sh" "$scratch/$side/build/framerate" "$n" "$seconds" |
        awk '/frames per second/ { print $3 }')
      if [ "$side" = before ]; then b+=("$fps"); else a+=("$fps"); fi
    done
  done
  mb=$(printf '%s\n' "${b[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  ma=$(printf '%s\n' "${a[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  awk -v n="$n" -v b="$mb" -v a="$ma" -v bs="${b[*]}" -v as="${a[*]}" \
    'BEGIN { printf "| %d | %.1f (%s) | %.1f (%s) | %.2f |\n", n, b, bs, a, as, a / b }'
done
