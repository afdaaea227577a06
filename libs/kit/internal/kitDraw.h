#pragma once

#include <GL/gl.h>

// The GL end of the primitives and the multi-call shapes; not part of the
// public interface.
namespace kit {

// Called once the GL context exists: client state the drawing functions
// rely on being on.
void initDrawing();

// The vertex array is the only client array on, so a pointer and a draw
// call are all a primitive needs.
inline void drawVertices(GLenum mode, const float* xy, int count) {
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glDrawArrays(mode, 0, count);
}

// Fills the polygon through xy (count x, y pairs, closed implicitly) by the
// non-zero winding rule, so concave and self-crossing outlines come out as
// cairo fills them.
void fillPolygon(const float* xy, int count);
// The same for several contours filled together: contour i holds the points
// from ends[i - 1] (0 for the first) up to ends[i].
void fillContours(const float* xy, const int* ends, int contours);

} // namespace kit
