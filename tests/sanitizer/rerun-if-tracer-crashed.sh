#!/usr/bin/env bash
# Runs a sanitized test program, and runs it once more if the first run
# failed only because LeakSanitizer's tracer crashed (see
# only-tracer-crashed.sh). Any other failure, or a second crash, fails.
#   rerun-if-tracer-crashed.sh PROGRAM [ARGS...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
  "$@" >"$log" 2>&1
  status=$?
  cat "$log"
  if [ "$status" -eq 0 ] || [ "$attempt" -eq 2 ] || ! "$here/only-tracer-crashed.sh" "$log"; then
    exit "$status"
  fi
  echo "rerun-if-tracer-crashed: LeakSanitizer's tracer crashed before checking anything; running again" >&2
done
