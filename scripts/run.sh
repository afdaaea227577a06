#!/usr/bin/env bash
# Starts a built program, vorlin unless another is named (gallery, sketch,
# record, today),
# where its data folder is ../../../data, that is bin/data: the program is
# run from bin/NAME.app/Contents/MacOS, the bundle layout the kit's
# data-path rule was made for. Without a display it runs on a virtual one,
# records one frame and quits by itself.
set -euo pipefail

program=${1:-vorlin}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
data=$root/bin/data
workdir=$root/bin/$program.app/Contents/MacOS

case $program in
  vorlin)
    binary=$build/vorlin
    pdf=$data/type.pdf
    screenshot=$data/screenshot.png
    ;;
  gallery)
    binary=$build/examples/gallery
    pdf=$data/gallery.pdf
    screenshot=$data/gallery-screenshot.png
    ;;
  sketch)
    binary=$build/examples/sketch
    pdf=$data/sketch.pdf
    screenshot=$data/sketch-screenshot.png
    ;;
  record)
    binary=$build/examples/record
    pdf=$data/record.pdf
    screenshot=$data/record-screenshot.png
    ;;
  today)
    binary=$build/examples/today
    pdf=$data/today.pdf
    screenshot=$data/today-screenshot.png
    ;;
  *)
    echo "run.sh: unknown program '$program' (vorlin, gallery, sketch, record or today)" >&2
    exit 2
    ;;
esac

mkdir -p "$data" "$workdir"
cd "$workdir"

if [ -n "${DISPLAY:-}" ] && [ "${2:-}" != --on-display ]; then
  echo "Starting $program: space saves the next frame to $pdf, Escape quits."
  exec "$binary"
fi

# No display: run on a virtual one and be the user for one export.
if [ "${2:-}" != --on-display ]; then
  echo "No DISPLAY: running $program on a virtual display, pressing space, then Escape."
  echo "The PDF will be saved to $pdf."
  exec "$root/tests/with-display.sh" "$root/scripts/run.sh" "$program" --on-display
fi

log=$(mktemp)
"$binary" >"$log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1 || true)
if [ -z "$window" ]; then
  echo "$program showed no window within 20 s; what it printed:" >&2
  cat "$log" >&2
  kill "$app_pid" 2>/dev/null || true
  exit 1
fi
# With no window manager the window sits at (-1, -1); the screenshot below
# is cut from the screen's corner.
xdotool windowmove --sync "$window" 0 0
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

size=$(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w "x" h}')
import -window root -crop "$size+0+0" +repage "$screenshot"
# The program is gone before the key is released; xdotool may complain.
xdotool key --window "$window" Escape 2>/dev/null || true
wait "$app_pid" && status=0 || status=$?
rm -f "$log"

echo "$program exited with status $status"
echo "PDF:        $pdf"
echo "Screenshot: $screenshot"
exit "$status"
