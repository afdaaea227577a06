#!/usr/bin/env bash
# Makes the docs' pictures of the programs from the real programs: each one is started on
# a virtual display in a data layout of its own, space records a frame, the
# window is captured and the PDF rendered at one pixel a point.
#   docs/vorlin-screen.png   docs/vorlin-pdf.png
#   docs/gallery-screen.png  docs/gallery-pdf.png
#   docs/today-screen.png    docs/today-pdf.png
#   scripts/pictures.sh [NAME ...]   only the programs named (vorlin, gallery, today)
# Needs a build (make build, or BUILD_DIR naming one), Xvfb, xdotool,
# ImageMagick's import and convert, and poppler's pdftoppm.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
docs=$root/docs
mkdir -p "$docs"

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 10 display_number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display_number

# picture NAME BINARY PDF-NAME [POINTER-X POINTER-Y]: the pointer, when
# given, is moved there in the window first, for the programs that follow it.
picture() {
  local name=$1 binary=$2 pdf_name=$3 pointer_x=${4:-} pointer_y=${5:-}
  local home=$scratch/$name
  # ../../../data from the working directory is $home/data.
  mkdir -p "$home/data" "$home/$name.app/Contents/MacOS"
  [ -x "$binary" ] || { echo "$binary is not built (make build)" >&2; exit 1; }

  (cd "$home/$name.app/Contents/MacOS" && exec "$binary") >"$home/log" 2>&1 &
  local app_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1)
  [ -n "$window" ] || { echo "$name: no window appeared" >&2; exit 1; }
  # With no window manager the window sits at (-1, -1); the capture is cut
  # from the screen's corner.
  xdotool windowmove --sync "$window" 0 0
  xdotool windowfocus --sync "$window"
  [ -n "$pointer_x" ] && xdotool mousemove --window "$window" "$pointer_x" "$pointer_y"
  sleep 0.5
  xdotool key --window "$window" space
  for _ in $(seq 100); do
    grep -q "PDF Saved..." "$home/log" && break
    sleep 0.1
  done
  grep -q "PDF Saved..." "$home/log" || { cat "$home/log" >&2; exit 1; }

  local size
  size=$(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w "x" h}')
  import -window root -crop "$size+0+0" +repage "$docs/$name-screen.png"
  xdotool key --window "$window" Escape 2>/dev/null || true
  wait "$app_pid" || true

  pdftoppm -png -r 72 -singlefile "$home/data/$pdf_name" "$docs/$name-pdf"
  echo "$docs/$name-screen.png  $docs/$name-pdf.png"
}

# wanted NAME LIST...: NAME is among the programs asked for.
wanted() {
  local name=$1 asked
  shift
  for asked in "$@"; do [ "$asked" = "$name" ] && return 0; done
  return 1
}
if [ $# -eq 0 ]; then set -- vorlin gallery today; fi
if wanted vorlin "$@"; then picture vorlin "$build/vorlin" type.pdf; fi
if wanted gallery "$@"; then picture gallery "$build/examples/gallery" gallery.pdf; fi
# Stood still, so that the frame recorded after space is the one captured.
if wanted today "$@"; then
  TODAY_STILL_TIME=3 picture today "$build/examples/today" today.pdf 620 300
fi
