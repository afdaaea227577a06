#!/usr/bin/env bash
# Builds vorlin and starts it where its data folder is ../../../data, that is
# bin/data: the program is run from bin/vorlin.app/Contents/MacOS, the bundle
# layout the kit's data-path rule was made for. Without a display it runs on
# a virtual one, records one frame and quits by itself.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
data=$root/bin/data
workdir=$root/bin/vorlin.app/Contents/MacOS

mkdir -p "$data" "$workdir"
cd "$workdir"

if [ -n "${DISPLAY:-}" ]; then
  exec "$build/vorlin"
fi

# No display: start a virtual one and be the user for one export.
echo "No DISPLAY: running vorlin on a virtual display, pressing space, then Escape."
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 10 display_number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display_number
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT

log=$(mktemp)
"$build/vorlin" >"$log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1)
sleep 1
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 512 384
xdotool key --window "$window" space

for _ in $(seq 100); do
  grep -q "PDF Saved..." "$log" && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
cat "$log"

screenshot=$data/screenshot.png
import -window root -crop 1024x768+0+0 "$screenshot"
# The program is gone before the key is released; xdotool may complain.
xdotool key --window "$window" Escape 2>/dev/null || true
wait "$app_pid" && status=0 || status=$?
rm -f "$log"

echo "vorlin exited with status $status"
echo "PDF:        $data/type.pdf"
echo "Screenshot: $screenshot"
exit "$status"
