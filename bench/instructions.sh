#!/usr/bin/env bash
# Counts the instructions one project frame and one baseline frame execute,
# for a few benchmark rows, with valgrind's callgrind. Unlike time, the
# count does not move with the load of a shared machine, so it shows what
# each side does apart from how fast the machine was at the moment.
# The GL driver runs on the drawing thread (LP_NUM_THREADS=0); the frame's
# rasterising, done when the benchmark waits for it after the frame, is
# left out on both sides alike. Takes about 30 minutes.
#   bench/instructions.sh [BUILD_DIR]   (default build-bench, made by
#                                        `make bench`)
# INSTRUCTIONS_ROWS=REGEX counts only the rows whose label matches, for a
# side-by-side look at a part without the whole 20 minutes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-bench}/bench/benchmarks
if [ ! -x "$bin" ]; then
  echo "instructions: $bin is not built (make bench)" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Instructions per call of the benchmark's lambda number K, as called from
# the given caller: "count calls" from callgrind_annotate's caller tree,
# listing every function, so a side a hundredth the cost of the other is
# still found.
per_call() { # profile function caller k
  callgrind_annotate --tree=caller --inclusive=yes --threshold=100 "$1" 2>/dev/null | awk -v fn="$2" -v caller="$3" -v k="$4" '
    /^$/ { found = "" }
    index($0, "< ") && index($0, caller "(") { found = $0 }
    !done && index($0, "* ") && index($0, fn "(benchmark::State&)::{lambda()#" k "}>::_M_invoke") && found != "" {
      split(found, f, " ")
      n = f[1]; gsub(",", "", n)
      match(found, /\(([0-9,]+)x\)/)
      calls = substr(found, RSTART + 1, RLENGTH - 3); gsub(",", "", calls)
      printf "%.0f\n", n / calls
      done = 1
    }'
}

profile() { # filter pairs
  BENCH_PAIRS=$2 LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
    "$root/tests/with-display.sh" valgrind --tool=callgrind \
    --callgrind-out-file="$scratch/profile" "$bin" --benchmark_filter="$1" \
    >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
}

line() { # label function caller project-k baseline-k
  local p b
  p=$(per_call "$scratch/profile" "$2" "$3" "$4")
  b=$(per_call "$scratch/profile" "$2" "$3" "$5")
  if [ -z "$p" ] || [ -z "$b" ]; then
    echo "instructions: no frames of $2 found in the profile" >&2
    exit 1
  fi
  awk -v l="$1" -v p="$p" -v b="$b" \
    'BEGIN { printf "| %s | %.2f M | %.2f M | %.3f |\n", l, p / 1e6, b / 1e6, p / b }'
}

wanted() { # label
  [ -z "${INSTRUCTIONS_ROWS:-}" ] || [[ $1 =~ $INSTRUCTIONS_ROWS ]]
}

frames() { # label filter pairs function
  wanted "$1" || return 0
  profile "$2" "$3"
  line "$1" "$4" timeSides 1 2
}

echo "| Row | Project | Baseline | Ratio |"
echo "|---|---|---|---|"
frames "a. recorded frame, 1,000 mixed calls" 'pdfFrame/1000/' 2 pdfFrame
frames "a. recorded frame, 10,000 mixed calls" 'pdfFrame/10000/' 1 pdfFrame
if wanted "c. demo export"; then
  profile 'demoExport' 3
  line "c. demo export, vs minimal cairo program" demoExport timeSides 1 2
  line "c. the same, vs cairo program plus the same bitmap text in GL" demoExport timeSides 1 3
fi
frames "a. recorded frame as SVG, 10,000 mixed calls" 'svgFrame/10000/' 1 svgFrame
frames "a. PNG of a page, 1024 x 768, vs cairo_surface_write_to_png" 'pngExport/72/' 2 pngExport
frames "a. PNG of a page, 4267 x 3200, vs cairo_surface_write_to_png" 'pngExport/300/' 1 pngExport
frames "a. recorded frame on A4 fitted, 1,000 mixed calls, vs a page of points" 'fittedPdf/1000/' 2 fittedPdf
frames "d. recorded PDF of 100 pages, 100 mixed calls each" 'manyPagePdf/100/' 1 manyPagePdf
frames "d. recorded outlined shape, 1,000 curve vertices" 'curveShape/1000/80/0' 2 curveShape
frames "d. recorded outlined shape, 100,000 curve vertices" 'curveShape/100000/4/0' 1 curveShape
frames "d. recorded filled shape, 1,000 curve vertices" 'curveShape/1000/50/1' 2 curveShape
frames "b. screen frame, 1,000 primitives" 'screenFrame/1000/' 2 screenFrame
frames "b. screen frame, 10,000 primitives" 'screenFrame/10000/' 1 screenFrame
frames "b. screen frame, 1,000 outlines 8 px wide" 'wideScreenFrame/1000/' 2 wideScreenFrame
frames "b. screen frame, 10,000 outlines 8 px wide" 'wideScreenFrame/10000/' 1 wideScreenFrame
frames "b. screen frame, 1,000 translucent outlines 8 px wide, vs a stencil draw each" 'translucentWideFrame/1000/' 2 translucentWideFrame
frames "b. screen frame, 10,000 translucent outlines 8 px wide, vs a stencil draw each" 'translucentWideFrame/10000/' 1 translucentWideFrame
frames "b. canvas on screen, 1,000 mixed primitives, vs batched GL" 'mixedScreen/1000/' 2 mixedScreen
frames "b. canvas on screen, 10,000 mixed primitives, vs batched GL" 'mixedScreen/10000/' 1 mixedScreen
frames "b. canvas on screen, 100,000 mixed primitives, vs batched GL" 'mixedScreen/100000/' 1 mixedScreen
frames "b. canvas on screen, 10,000 lines, vs batched GL" 'kindScreen/0/' 1 kindScreen
frames "b. canvas on screen, 10,000 rects, vs batched GL" 'kindScreen/1/' 1 kindScreen
frames "b. canvas on screen, 10,000 circles, vs batched GL" 'kindScreen/2/' 1 kindScreen
frames "b. canvas on screen, 10,000 text, vs batched GL" 'kindScreen/3/' 1 kindScreen
frames "b. canvas on screen, 10,000 polygons, vs batched GL" 'kindScreen/4/' 1 kindScreen
frames "b. canvas on screen, 1,000 cached outline strings, vs the same in the bitmap font" 'outlineText/1000/' 2 outlineText
frames "b. canvas on screen, convex fill of 1,000,000 vertices, vs one GL fan" 'bigFill/0/' 1 bigFill
frames "b. canvas on screen, simple fill of 1,000,000 vertices, vs a stencil fill" 'bigFill/1/' 1 bigFill
frames "b. canvas on screen, self-crossing fill of 1,000,000 vertices, vs a stencil fill" 'bigFill/2/' 1 bigFill
frames "b. 1,000 image draws a frame, vs one texture's quads in plain GL" 'imageScreen/1000/' 2 imageScreen
frames "c. export with no GL, 1,000 mixed calls, vs cairo alone" 'headlessExport/1000/' 2 headlessExport
frames "c. export with no GL, 10,000 mixed calls, vs cairo alone" 'headlessExport/10000/' 1 headlessExport
# clipping
frames "b. screen frame under a clip, 10,000 primitives, vs unclipped" 'clippedScreenFrame/10000/' 1 clippedScreenFrame
frames "b. screen frame under a clip, 10,000 translucent outlines 8 px wide, vs unclipped" 'clippedTranslucentFrame/10000/' 1 clippedTranslucentFrame
frames "a. recorded frame under a clip, 10,000 mixed calls, vs cairo clipping alike" 'clippedPdfFrame/10000/' 1 clippedPdfFrame
# stroke styles
frames "b. screen frame, 10,000 dashed outlines, vs solid" 'dashedScreenFrame/10000/20/1/' 1 dashedScreenFrame
frames "b. screen frame, 10,000 dashed outlines 8 px wide, vs solid" 'dashedScreenFrame/10000/20/8/' 1 dashedScreenFrame
frames "a. recorded frame dashed, 10,000 mixed calls, vs cairo dashing alike" 'dashedPdfFrame/10000/' 1 dashedPdfFrame
