#!/usr/bin/env bash
# Builds tests/consumer's app outside the source tree in one of the ways a
# user's project would, runs it on a virtual display and checks the PDF it
# records: a sound file whose page shows the red square and the blue disc.
# The app's headers, the library it links and the package it was found as
# (CMake's or pkg-config's) must all carry VERSION, the project's version.
#   consumer.sh subdirectory|find_package|pkg_config SOURCE_DIR BUILD_DIR VERSION
# BUILD_DIR is this project's build, installed from for the last two ways.
set -euo pipefail

way=$1
source_dir=$2
build_dir=$3
version=$4
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/outsideApp.cpp" "$here/versionApp.cpp" "$here/CMakeLists.txt" "$work/"
app=$work/out/outside
version_app=$work/out/version

# The headers an app includes (duoCanvas.h, ofMain.h, duoVersion.h) and,
# from the folder given, all those they include in turn, one a line, sorted.
app_headers() {
  local dir=$1 header next
  local -a todo=(duoCanvas.h ofMain.h duoVersion.h)
  local -A seen=()
  while [ ${#todo[@]} -gt 0 ]; do
    header=${todo[0]}
    todo=("${todo[@]:1}")
    [ -z "${seen[$header]:-}" ] || continue
    seen[$header]=1
    [ -f "$dir/$header" ] || continue
    for next in $(sed -n 's/^#include "\(.*\)"$/\1/p' "$dir/$header"); do
      todo+=("$next")
    done
  done
  printf '%s\n' "${!seen[@]}" | sort
}

install_prefix() {
  cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
  # Only what an app includes is installed: the canvas's file side and the
  # kit's internals stay out, and nothing an app's header includes is
  # missing.
  local dir=$work/prefix/include/vorlin installed wanted
  installed=$(cd "$dir" && find . -mindepth 1 | sed 's|^\./||' | sort)
  wanted=$(app_headers "$dir")
  if [ "$installed" != "$wanted" ]; then
    echo "consumer: installed headers beyond what an app includes:" \
      "$(comm -23 <(echo "$installed") <(echo "$wanted") | tr '\n' ' ')" >&2
    echo "consumer: included by an app's headers but not installed:" \
      "$(comm -13 <(echo "$installed") <(echo "$wanted") | tr '\n' ' ')" >&2
    exit 1
  fi
}

case $way in
  subdirectory)
    cmake -S "$work" -B "$work/out" -DVORLIN_SOURCE_DIR="$source_dir" >/dev/null
    cmake --build "$work/out" -j 4 >/dev/null
    ;;
  find_package)
    install_prefix
    # find_package asks for exactly VERSION: the package's version file
    # must say it.
    cmake -S "$work" -B "$work/out" -DCMAKE_PREFIX_PATH="$work/prefix" \
      -DVORLIN_EXPECTED_VERSION="$version" >/dev/null
    cmake --build "$work/out" -j 4 >/dev/null
    ;;
  pkg_config)
    install_prefix
    mkdir -p "$work/out"
    PKG_CONFIG_PATH=$(dirname "$(find "$work/prefix" -name duoCanvas.pc)")
    export PKG_CONFIG_PATH
    # shellcheck disable=SC2046 # the flags are meant to split into words
    c++ -o "$app" "$work/outsideApp.cpp" $(pkg-config --cflags --libs duoCanvas)
    # shellcheck disable=SC2046
    c++ -o "$version_app" "$work/versionApp.cpp" $(pkg-config --cflags --libs duoCanvas)
    pc_version=$(pkg-config --modversion duoCanvas)
    if [ "$pc_version" != "$version" ]; then
      echo "consumer ($way): duoCanvas.pc says Version $pc_version, the project $version" >&2
      exit 1
    fi
    ;;
  *)
    echo "consumer: unknown way '$way'" >&2
    exit 2
    ;;
esac

# The header's string, the library's call and the header's three numbers.
read -r header_version library_version header_parts <<<"$("$version_app")"
for check in "DUOCANVAS_VERSION_STRING $header_version" "duoCanvasVersion() $library_version" \
             "DUOCANVAS_VERSION_MAJOR.MINOR.PATCH $header_parts"; do
  read -r what got <<<"$check"
  if [ "$got" != "$version" ]; then
    echo "consumer ($way): $what is '$got', the project's version $version" >&2
    exit 1
  fi
done

run=$work/run
mkdir -p "$run/data"
said=$(cd "$run" && timeout 60 "$app" 2>"$work/err") || true
if [ "$said" != $'PDF Saved...\nPDF Saved...' ]; then
  echo "consumer ($way): the app printed '$said', not 'PDF Saved...' twice:" >&2
  cat "$work/err" >&2
  exit 1
fi
pdf=$run/data/outside.pdf
qpdf --check "$pdf" >/dev/null
pdftoppm -png -r 72 -singlefile "$pdf" "$work/page"

# The kit's recording: the canvas's drawing, which reached the window
# through the kit, and the kit's own disc.
kit_pdf=$run/data/outside-kit.pdf
qpdf --check "$kit_pdf" >/dev/null
pdftoppm -png -r 72 -singlefile "$kit_pdf" "$work/kit-page"

pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }
page=$work/page.png kit_page=$work/kit-page.png
size=$(identify -format '%wx%h' "$page")
for check in "size $size 320x240" "red-square $(pixel "$page" 70 70) FF0000" \
             "blue-disc $(pixel "$page" 220 120) 0000FF" \
             "background $(pixel "$page" 160 200) FFFFFF" \
             "kit-red-square $(pixel "$kit_page" 70 70) FF0000" \
             "kit-blue-disc $(pixel "$kit_page" 220 120) 0000FF" \
             "kit-green-disc $(pixel "$kit_page" 160 200) 00FF00"; do
  read -r what got want <<<"$check"
  if [ "$got" != "$want" ]; then
    echo "consumer ($way): $what is $got, expected $want" >&2
    exit 1
  fi
done
echo "consumer ($way): built, ran, its PDFs show the drawing and every version is $version"
