#!/usr/bin/env bash
# Remakes the agreement tables in docs/DIFFERENCES.md from the parity test:
# builds and runs tests/parity with PARITY_TABLE and PARITY_KIT_TABLE set,
# and puts the summaries it writes, the canvas's and the kit's, between the
# page's markers for each. The table is always the test's own
# output; the script exits with the test's status, so cells below the bar
# show here as they do in the suite. BUILD_DIR names the build (default
# build/, configured with the tests when it is not yet).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
page=$root/docs/DIFFERENCES.md
for marker in '<!-- parity table -->' '<!-- /parity table -->' '<!-- kit parity table -->' \
              '<!-- /kit parity table -->' '<!-- plot parity table -->' '<!-- /plot parity table -->'; do
  grep -qxF "$marker" "$page" || {
    echo "parity-table: $page lacks the line $marker" >&2
    exit 1
  }
done

if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q '^VORLIN_TESTS:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" -DVORLIN_TESTS=ON
fi
cmake --build "$build" -j4 --target parity_test

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
# The worst cells' crops, when some fall short, stay in the build.
(cd "$scratch" && PARITY_TABLE="$scratch/table.md" PARITY_KIT_TABLE="$scratch/kit-table.md" \
  PARITY_PLOT_TABLE="$scratch/plot-table.md" \
  PARITY_CROPS="$build/tests/parity" \
  "$root/tests/with-display.sh" "$build/tests/parity/parity_test") \
  > "$scratch/output.txt" 2>&1 || status=$?
if [ ! -s "$scratch/table.md" ] || [ ! -s "$scratch/kit-table.md" ]; then
  cat "$scratch/output.txt" >&2
  echo "parity-table: the test wrote no table (status $status); docs/DIFFERENCES.md left as it was" >&2
  exit 1
fi

# Puts block between the lines begin and end of the page.
put_between() {
  awk -v begin="$1" -v end="$2" -v block="$3" '
    $0 == begin { print; while ((getline line < block) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip { print }
  ' "$page" > "$scratch/page.md"
  cat "$scratch/page.md" > "$page"
}

{
  echo "How the window and each format's file agree, as \`tests/parity\` measures them"
  echo "(\`scripts/parity-table.sh\` remakes this table from the test's output)."
  echo
  cat "$scratch/table.md"
} > "$scratch/block.md"
put_between '<!-- parity table -->' '<!-- /parity table -->' "$scratch/block.md"
{
  echo "The same measure for the kit's own calls recorded by a \`duoRecorder\`"
  echo "(\`tests/parity/kitCells.cpp\`; remade by the same script)."
  echo
  cat "$scratch/kit-table.md"
} > "$scratch/kit-block.md"
put_between '<!-- kit parity table -->' '<!-- /kit parity table -->' "$scratch/kit-block.md"
if [ -s "$scratch/plot-table.md" ]; then
  {
    echo "The plot of the same cells (a plotter page of the window's points, a pen a"
    echo "colour at 0.4 mm): where its pens' lines, rendered, lie against the window's"
    echo "ink, each side's share within a pixel of the other's, the lesser of the two"
    echo "(remade by the same script)."
    echo
    cat "$scratch/plot-table.md"
  } > "$scratch/plot-block.md"
  put_between '<!-- plot parity table -->' '<!-- /plot parity table -->' "$scratch/plot-block.md"
fi

if [ "$status" -ne 0 ]; then
  grep -A1 'cells agree below' "$scratch/output.txt" | head -2 >&2 || true
  echo "parity-table: table written; the test failed (status $status)" >&2
fi
exit "$status"
