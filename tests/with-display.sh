#!/usr/bin/env bash
# Runs one program on a virtual display of its own, so programs can run in
# parallel without sharing windows, focus or keyboard. The display ends
# with the program, however this script is ended. The program is the
# display's first client: an X server resets itself whenever its last
# client leaves and refuses connections meanwhile, so nothing connects and
# leaves before it (tests/support/xdotool.h says how programs a test starts
# one after another meet that).
set -uo pipefail

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if ! read -r -t 20 display_number <&3; then
  echo "with-display: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$display_number
"$@"
