#!/usr/bin/env bash
# Makes docs/one-frame.png, the README's first picture: one frame of the
# gallery as its window shows it and as the PDF, SVG and PNG it recorded
# hold it, each rendered by its own reader (pdftoppm, rsvg-convert; the PNG
# as written), in a labelled 2 x 2 grid. The gallery draws its text from
# the font's outlines, so the four agree in text too.
# Needs a build (make build, or BUILD_DIR naming one), Xvfb, xdotool,
# ImageMagick, poppler's pdftoppm and librsvg's rsvg-convert.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
binary=$build/examples/gallery
out=$root/docs/one-frame.png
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
mkdir -p "$scratch/data" "$scratch/gallery.app/Contents/MacOS"
(cd "$scratch/gallery.app/Contents/MacOS" && exec "$binary") >"$scratch/log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1)
[ -n "$window" ] || { echo "gallery: no window appeared" >&2; exit 1; }
# With no window manager the window sits at (-1, -1); the capture is cut
# from the screen's corner.
xdotool windowmove --sync "$window" 0 0
xdotool windowfocus --sync "$window"
sleep 0.5

# The gallery draws the same frame every time, so the window captured now
# is the frame each key records.
size=$(xdotool getwindowgeometry --shell "$window" |
  awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w "x" h}')
import -window root -crop "$size+0+0" +repage "$scratch/window.png"

# One key a format; the gallery records them one a frame, in order.
xdotool key --window "$window" space v i
for _ in $(seq 100); do
  [ "$(grep -c "Saved..." "$scratch/log")" -ge 3 ] && break
  sleep 0.1
done
[ "$(grep -c "Saved..." "$scratch/log")" -ge 3 ] || { cat "$scratch/log" >&2; exit 1; }
xdotool key --window "$window" Escape 2>/dev/null || true
wait "$app_pid" || true
app_pid=

pdftoppm -png -r 72 -singlefile "$scratch/data/gallery.pdf" "$scratch/pdf"
rsvg-convert -o "$scratch/svg.png" "$scratch/data/gallery.svg"
cp "$scratch/data/gallery.png" "$scratch/png.png"

# label IMAGE TEXT: the image at half size under a caption.
label() {
  convert "$1" -background white -flatten -resize 50% \
    -gravity north -background white -splice 0x30 \
    -font Liberation-Sans -pointsize 20 -fill '#202020' -annotate +0+4 "$2" \
    -bordercolor white -border 6 "$1.labelled.png"
}
label "$scratch/window.png" "the window (OpenGL)"
label "$scratch/pdf.png" "gallery.pdf (pdftoppm)"
label "$scratch/svg.png" "gallery.svg (rsvg-convert)"
label "$scratch/png.png" "gallery.png (as written)"

convert \( "$scratch/window.png.labelled.png" "$scratch/pdf.png.labelled.png" +append \) \
  \( "$scratch/svg.png.labelled.png" "$scratch/png.png.labelled.png" +append \) \
  -append -strip "$out"
echo "$out"
