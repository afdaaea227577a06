#pragma once

// The parity table drawn through the kit's own calls, as a sketch written
// without the canvas draws it, for a duoRecorder to record: every kind of
// parityCells.h but the clipping group (the kit has none: a group is the
// canvas's way of composing a file), the arc as the kit's nearest, a shape
// of its points, and the outlines in a stroke colour as the kit draws
// them, a second ring in that colour; then what only the kit's calls do.

#include "parityCells.h"

#include <vector>

// Laid out frame by frame as parityCells() is; the cell that clears the
// frame comes first in its frame, so that it clears no other cell.
const std::vector<Cell>& kitParityCells();
int kitParityFrameCount();

// The frame's cells through the kit; the canvas only for the cell of a
// canvas call under the kit's transform. Leaves the kit's style and
// transform as it found them.
void drawKitFrame(duoCanvas& canvas, int frame);
