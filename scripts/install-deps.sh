#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not yet present.
#   install-deps.sh run    what building and running the program needs
#   install-deps.sh test   that, plus what the test suite and benchmarks need
set -euo pipefail

group=${1:-run}

run_packages=(
  cmake make g++ pkg-config
  freeglut3-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri
  libcairo2-dev libfontconfig-dev fonts-liberation2
  xvfb xdotool imagemagick x11-utils poppler-utils
)
test_packages=(
  libgtest-dev libbenchmark-dev libqpdf-dev qpdf libpoppler-cpp-dev libxfixes-dev
  clang libclang-rt-14-dev valgrind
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
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
