#!/usr/bin/env bash
# Builds README.md's first app as it stands, outside the source tree with
# add_subdirectory, starts it from its build folder as a newcomer would,
# presses space and Escape, and checks that frame.pdf landed there, whole.
#   readme.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
work=$(mktemp -d)
app_pid=
trap '[ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null; rm -rf "$work"' EXIT

# The first C++ block after the heading "## A first app".
awk '/^## A first app/ { section = 1 }
     section && /^```cpp/ { inside = 1; next }
     inside && /^```/ { exit }
     inside { print }' "$source_dir/README.md" >"$work/firstApp.cpp"
if ! grep -q 'ofRunApp' "$work/firstApp.cpp"; then
  echo "readme: no first app found in README.md" >&2
  exit 1
fi
cat >"$work/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(firstApp LANGUAGES CXX)
add_subdirectory($source_dir vorlin)
add_executable(firstApp firstApp.cpp)
target_link_libraries(firstApp PRIVATE vorlin::duoCanvas)
CMAKE
build=$work/build
cmake -S "$work" -B "$build" >/dev/null
cmake --build "$build" -j 4 --target firstApp >/dev/null

# Each wait has a ceiling only a hang reaches.
wait_for() {
  local what=$1 check=$2
  for _ in $(seq 600); do
    if eval "$check"; then return 0; fi
    sleep 0.1
  done
  echo "readme: no $what after 60 s; the app said:" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}

cd "$build"
./firstApp >"$work/out" 2>"$work/err" &
app_pid=$!
# The toolkit makes and drops windows as it starts: a space sent to one
# that went is lost, so the press is made again until the app answers.
press() {
  local window
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -1) &&
    [ -n "$window" ] && xdotool key --window "$window" "$1" 2>/dev/null
}
wait_for '"PDF Saved..."' 'grep -q "PDF Saved..." "$work/out" || { press space; false; }'
wait_for "exit after Escape" '{ press Escape; ! kill -0 "$app_pid" 2>/dev/null; }' 
status=0
wait "$app_pid" || status=$?
app_pid=
if [ "$status" != 0 ] || [ -s "$work/err" ]; then
  echo "readme: the app ended with status $status, saying:" >&2
  cat "$work/err" >&2
  exit 1
fi
qpdf --check "$build/frame.pdf" >/dev/null
pdftoppm -png -r 72 -singlefile "$build/frame.pdf" "$work/page"
# The circle's orange, where the snippet draws it.
got=$(convert "$work/page.png" -format '%[hex:p{300,200}]' info:)
if [ "$got" != FF8040 ]; then
  echo "readme: frame.pdf holds $got at the circle's centre, not FF8040" >&2
  exit 1
fi
echo "readme: the first app, run from its build folder, saved frame.pdf there"
