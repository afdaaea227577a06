#pragma once

#include <GL/gl.h>

// The kit's drawing goes to vertex arrays in client memory (positions and a
// colour per vertex), a queue for each kind of draw call, and reaches GL in
// as few draw calls as the state and the places drawn allow: a queue is
// drawn before another only where none of their pixels are shared. Not
// part of the public interface.
namespace kit {

// The GL modelview, which the kit's transforms and raw GL calls share: read
// back from GL at the first use after modelviewChanged, and held until the
// next. The kit's own transforms and ofFlush call modelviewChanged, so a raw
// change reaches the kit's drawing once ofFlush is called after it.
const float* currentModelview();
void modelviewChanged();

// Appends a primitive in the current colour under the current modelview.
// Triangles: independent ones; a fan: a convex ring, no centre vertex;
// lines: GL_LINES, GL_LINE_STRIP or GL_LINE_LOOP.
void addTriangles(const float* xy, int count);
void addFan(const float* xy, int count);
// Triangles of count points named by indices, three to a triangle.
void addIndexedTriangles(const float* xy, int count, const unsigned* indices, int indexCount);
void addLines(GLenum mode, const float* xy, int count);

// Independent triangles, count / 3 of them, that together are one
// translucent primitive: blended once over every pixel they cover however
// they overlap, as cairo fills a stroke's outline. Drawn under the stencil
// test where the window has a stencil buffer, as the triangles fall where
// it has none.
void addTrianglesOnce(const float* xy, int count);
// Says the stencil buffer was just cleared to 0 (a new frame, ofClear), so
// the once queue's values may start again, and its depth is asked again.
void stencilCleared();

// The largest value the stencil buffer drawn into holds, asked of GL once
// a frame: 0 where there is none.
int largestStencilValue();

// A quad in window pixels (GL's window coordinates, y up) textured from the
// glyph atlas: x0, y0, x1, y1 and its texture coordinates s0, t0, s1, t1.
void addGlyph(const float* quad, const float* st, GLuint atlas);

// A quad of an image under the current modelview, in the current colour:
// xy its four corners in the drawing's coordinates, st their texture
// coordinates, from texture (kitImage.h), filtered linearly or not.
void addImageQuad(const float* xy, const float* st, GLuint texture, bool smooth);
// Deletes texture, at once, or once the quads pending from it are drawn.
void deleteImageTexture(GLuint texture);

// Draws whatever is pending, under the modelview it was added with. Every
// change GL must see before later drawing (blending, line width, a matrix
// change by the kit, the frame's end, a read of pixels) calls this first.
void flushDrawing();

// Counts changes of the projection and viewport the kit cannot see (raw GL
// calls, announced by ofFlush, and a new frame's setup), so what is worked
// out from them can be kept until the next one.
unsigned long viewEpoch();
void viewChanged();

// GL's projection and viewport as held for the current viewEpoch; with a
// screen only.
const float* currentProjection();
const int* currentViewport();

// Where (x, y) of the drawing lands in window coordinates (y up), through
// the current modelview: with a screen as GL places it (kitMath.h), with
// none through the window as ofSetupScreen would project it, one unit a
// pixel with y turned over the window's height. Returns the point's clip
// w, 1 with no screen; the position holds only where it is not 0.
double windowPosition(double x, double y, double& wx, double& wy);

// Draws count vertices at xy, given in window pixels, in the current
// colour, after whatever is pending: for geometry made on the device's own
// pixel rows.
void drawInWindow(GLenum mode, const float* xy, int count);

} // namespace kit
