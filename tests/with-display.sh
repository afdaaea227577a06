#!/usr/bin/env bash
# Runs one program on a virtual display of its own, so programs can run in
# parallel without sharing windows, focus or keyboard. The display ends
# with the program, however this script is ended.
set -uo pipefail

xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A display is used only once a client has been seen to connect to it:
# while many servers start and stop side by side, one ending can take a
# socket of the display a new one has just taken, and that display is then
# given up for another.
for attempt in 1 2 3 4 5; do
  exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
  xvfb_pid=$!
  if read -r -t 60 display_number <&3 &&
    DISPLAY=:$display_number timeout 60 xdotool getdisplaygeometry >/dev/null 2>&1; then
    export DISPLAY=:$display_number
    exec 3<&-
    "$@"
    exit $?
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
done
echo "with-display: no virtual display could be started" >&2
exit 1
