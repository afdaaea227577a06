#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not yet present.
#   install-deps.sh run    what building and running the program needs
#   install-deps.sh test   that, plus what the test suite and benchmarks need
# Prints what it installs; when apt-get fails, says which packages it was
# installing and exits with apt-get's status.
set -euo pipefail

group=${1:-run}

run_packages=(
  cmake make g++ pkg-config
  freeglut3-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri
  libcairo2-dev libpng-dev libfontconfig-dev fonts-liberation2
  # Images (JPEG decoding and its orientation), vectors, polygon clipping
  # for the plotter output, and single-stroke fonts for plotted text.
  libjpeg62-turbo-dev libexif-dev libglm-dev libpolyclipping-dev
  libhersheyfont-dev hershey-fonts-data
  # Without a display, make run starts a virtual one, presses the keys and
  # takes a screenshot.
  xvfb xdotool imagemagick
)
test_packages=(
  # libegl-dev: the headless tests make a GL context of their own with no display.
  libegl-dev
  libgtest-dev libbenchmark-dev libqpdf-dev qpdf libpoppler-cpp-dev libxfixes-dev
  poppler-utils clang libclang-rt-14-dev valgrind
  # Readers of the other formats: an XML parser and a renderer for SVG,
  # Ghostscript for PostScript and EPS.
  libxml2-dev librsvg2-bin ghostscript
  # Access control lists set and read by the atomic file's tests.
  acl
  # The fuzzer's sanitizers name the frames of a report (and so match the
  # leak suppressions) only with LLVM's symbolizer.
  llvm-14
)

wanted=("${run_packages[@]}")
[ "$group" = test ] && wanted+=("${test_packages[@]}")

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
if [ ${#sudo_cmd[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
  echo "install-deps: not root and sudo is missing; install these as root: ${missing[*]}" >&2
  exit 1
fi
status=0
"${sudo_cmd[@]}" apt-get update -qq || status=$?
if [ $status -eq 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
fi
if [ $status -ne 0 ]; then
  echo "install-deps: apt-get failed (status $status) installing: ${missing[*]}" >&2
  echo "install-deps: see README, Troubleshooting" >&2
  exit $status
fi
