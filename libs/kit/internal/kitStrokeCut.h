#pragma once

#include <vector>

// A stroke's triangles cut to what can reach the window. A stroke wider
// than its path is curved (a huge arc, a huge width) lays thousands of
// long triangles over the same pixels; GL would clip every one of them
// and fill each where it overlaps the window, so a stroke costs its whole
// size rather than what shows. Not part of the public interface.
namespace kit {

// Cuts triangles (x, y of three corners each, in the drawing's coordinates
// under the current modelview) to a margin around the viewport, in window
// pixels: those wholly outside it are dropped, those reaching far past it
// are cut to it, and where one covers the whole of it the stroke is that
// box alone. Triangles near the window are kept exactly as they were, so
// ordinary strokes draw the same vertices; what lies inside the viewport
// is covered as before. Left as they are where the modelview and
// projection do not map the plane onto the window by an invertible affine
// map.
void cutStrokeToWindow(std::vector<float>& triangles);

} // namespace kit
