#!/usr/bin/env bash
# Makes docs/PLOTTING.md's pictures and figures from the real sketch example:
# started on a virtual display with its animation standing still, the mouse
# put in the middle, l plots the frame into sketch-plot.svg (A3, a layer a
# pen) and prints its figures, w turns the window's preview on; the window is
# captured before and after, and the plot rendered by rsvg-convert.
#   docs/plot-window.png   the window as the sketch draws it
#   docs/plot-preview.png  the window showing the plot instead (w)
#   docs/plot-render.png   sketch-plot.svg as rsvg-convert renders it
#   docs/plot-figures.txt  the figures the sketch printed
#   docs/plotting.png      the three side by side, at half size
# and puts the figures in docs/PLOTTING.md between its plot figures markers.
# Needs a build (make build, or BUILD_DIR naming one), Xvfb, xdotool,
# ImageMagick's import and convert, and rsvg-convert.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
docs=$root/docs
binary=$build/examples/sketch
[ -x "$binary" ] || { echo "$binary is not built (make build)" >&2; exit 1; }

scratch=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 10 display_number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display_number

# ../../../data from the working directory is $scratch/data.
mkdir -p "$scratch/data" "$scratch/sketch.app/Contents/MacOS"
(cd "$scratch/sketch.app/Contents/MacOS" && SKETCH_STILL_TIME=1.5 exec "$binary") >"$scratch/log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1)
[ -n "$window" ] || { echo "sketch: no window appeared" >&2; exit 1; }
xdotool windowmove --sync "$window" 0 0
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 600 360
sleep 1
size=$(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w "x" h}')
import -window root -crop "$size+0+0" +repage "$docs/plot-window.png"

xdotool key --window "$window" l
for _ in $(seq 200); do
  grep -q "^all pens:" "$scratch/log" && break
  sleep 0.1
done
grep -q "^all pens:" "$scratch/log" || { cat "$scratch/log" >&2; exit 1; }
grep -E "^(pen [0-9]+|all pens)" "$scratch/log" >"$docs/plot-figures.txt"

xdotool key --window "$window" w
sleep 2
import -window root -crop "$size+0+0" +repage "$docs/plot-preview.png"
xdotool key --window "$window" q
wait "$app_pid" || true
app_pid=

# The paper at the window's width, on white as a sheet is.
rsvg-convert --width="${size%x*}" --background-color=white --format=png \
  --output="$docs/plot-render.png" <"$scratch/data/sketch-plot.svg"
# The figures into the page, between its markers.
page=$docs/PLOTTING.md
awk -v figures="$docs/plot-figures.txt" '
  $0 == "<!-- plot figures -->" {
    print; print "```text"; while ((getline line < figures) > 0) print line; print "```"; skip = 1; next
  }
  $0 == "<!-- /plot figures -->" { skip = 0 }
  !skip { print }
' "$page" >"$scratch/page.md"
cat "$scratch/page.md" >"$page"

convert "$docs/plot-window.png" "$docs/plot-preview.png" "$docs/plot-render.png" \
  -resize 50% -bordercolor white -border 4 +append "$docs/plotting.png"
echo "$docs/plotting.png  $docs/plot-window.png  $docs/plot-preview.png  $docs/plot-render.png  $docs/plot-figures.txt"
