#pragma once

#include "workload.h"

#include <vector>

// The batched-GL baseline: what a program of its own does to put the canvas's
// screen picture up in as few draw calls as the picture allows. Vertices go
// to client arrays with a byte colour each; fans and loops are unrolled into
// triangles and line pairs so one glDrawArrays draws a whole run; text comes
// from a glyph atlas of GLUT's 8 x 13 font. A run ends only where the
// primitive changes (triangles, lines, textured glyphs), since blending makes
// the order of the picture matter.
namespace batched {

// Draws whatever is pending.
void flush();

void setColor(int r, int g, int b, int a);
void fan(const float* xy, int count);
void triangles(const float* xy, int count);
void lineLoop(const float* xy, int count);
void lineStrip(const float* xy, int count);
void lines(const float* xy, int count);
// Fills by the non-zero rule: a fan when convex, else GLU's triangles.
void fillPolygon(const float* xy, int count);
// Bitmap text whose start lies on a whole pixel of the kit's y-down window.
void text(const std::string& s, float x, float y);

// The mixed frame as the canvas draws it on screen with no stroke colour,
// ending with flush().
void drawMixed(const std::vector<Item>& items);

} // namespace batched
