#!/usr/bin/env bash
# Writes, on standard output, a C++ source that defines every GL, GLU, GLUT,
# GLX and Xlib name the kit's library refers to as a trap: a function that
# tells glTrapped its name. Linked into a test program before the kit, the
# traps take the place of the real functions for the kit's own calls, so a
# test sees every such call the kit makes, whatever the code path. Made from
# the library itself, so a call added to the kit is trapped with no list to
# keep. The fonts are data, not functions: null pointers.
#   glTraps.sh LIBRARY [NM]
set -euo pipefail

library=$1
nm=${2:-nm}
echo "// Made by tests/support/glTraps.sh from $(basename "$library"); not to be edited."
echo '#include "glTraps.h"'
echo 'extern "C" {'
"$nm" -u --format=just-symbols "$library" | grep -E '^(gl|glu|glut|glX|X)[A-Z]' | sort -u |
  while read -r name; do
    if [[ $name =~ ^glut(Bitmap|Stroke) ]]; then
      echo "void* $name = nullptr;"
    else
      echo "long $name() { glTrapped(\"$name\"); return 0; }"
    fi
  done
echo '}'
