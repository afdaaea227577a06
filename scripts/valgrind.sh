#!/usr/bin/env bash
# Runs vorlin under valgrind's memcheck on a virtual display, presses space
# several times (each press records a PDF), then Escape, and fails on any
# definitely lost block or any memory error. Only the GL
# driver's and X's own internals are suppressed (tests/sanitizer/valgrind.supp).
#   VALGRIND_BUILD_DIR  the build to take vorlin from (default build, as
#                       make run and make test leave it; configured for
#                       the program alone if it is not there yet)
#   VALGRIND_PRESSES    how many recordings (default 4)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VALGRIND_BUILD_DIR:-$root/build}
presses=${VALGRIND_PRESSES:-4}

if [ "${1:-}" != --on-display ]; then
  command -v valgrind >/dev/null || {
    echo "valgrind: not installed (scripts/install-deps.sh test installs it)" >&2
    exit 1
  }
  # memcheck needs the plain program, the one users run: an existing build
  # is reused as it is configured, unless it is a sanitized one.
  if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset run -B "$build" >/dev/null)
  elif grep -q '^VORLIN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "valgrind: $build is a sanitized build; memcheck needs a plain one" >&2
    exit 1
  fi
  # keep_modules keeps the GL driver loaded to the end, so that its frames
  # have names the suppressions can match.
  cmake --build "$build" -j "$(nproc)" --target vorlin keep_modules
  exec "$root/tests/with-display.sh" "$0" --on-display
fi

scratch=$(mktemp -d)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$scratch"' EXIT
work=$scratch/app/Contents/MacOS
mkdir -p "$work" "$scratch/data"
log=$scratch/memcheck.log
out=$scratch/out.txt

# softpipe is slower to draw than llvmpipe but starts no threads of its
# own, which under valgrind is far quicker and quieter.
(cd "$work" && exec env LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=softpipe \
  LD_PRELOAD="$build/libkeep_modules.so" \
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --error-exitcode=99 \
  --suppressions="$root/tests/sanitizer/valgrind.supp" --num-callers=30 \
  --log-file="$log" "$build/vorlin" >"$out" 2>&1) &
app=$!

window=
for _ in $(seq 1 240); do
  window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
if [ -z "$window" ]; then
  echo "valgrind: vorlin showed no window in 120 s" >&2
  cat "$log" >&2 || true
  exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null || true

saved() { grep -c '^PDF Saved\.\.\.$' "$out" || true; }
for press in $(seq 1 "$presses"); do
  xdotool key --window "$window" space
  for _ in $(seq 1 240); do
    [ "$(saved)" -ge "$press" ] && break
    sleep 0.5
  done
  if [ "$(saved)" -lt "$press" ]; then
    echo "valgrind: press $press gave no \"PDF Saved...\" in 120 s" >&2
    cat "$out" "$log" >&2
    exit 1
  fi
done
xdotool key --window "$window" Escape

set +e
wait "$app"
status=$?
set -e
trap 'rm -rf "$scratch"' EXIT

sed -n '/HEAP SUMMARY/,$p' "$log"
if [ "$status" -ne 0 ]; then
  echo "valgrind: memcheck found errors or lost memory (status $status):" >&2
  cat "$log" >&2
  exit 1
fi
if ! qpdf --check "$scratch/data/type.pdf" >/dev/null; then
  echo "valgrind: the last recording is not a sound PDF" >&2
  exit 1
fi
echo "valgrind: $presses recordings and Escape, no memory errors and nothing definitely lost"
