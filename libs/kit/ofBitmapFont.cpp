#include "ofConstants.h"
#include "ofGraphics.h"

#include <GL/freeglut.h>

#include <cmath>

namespace {

const int lineHeight = 13;

} // namespace

void ofDrawBitmapString(std::string textString, float x, float y) {
    // Only the start point goes through the transform: the glyphs are pixel
    // rectangles and stay upright and unscaled. Placing the raster position
    // in window coordinates keeps it valid even when the start lies outside
    // the window, so a partly visible string is still drawn.
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx, wy, wz;
    if (gluProject(x, y, 0.0, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
        return;
    // Mesa turns the raster position into whole pixels; one no int can hold
    // (a start near FLT_MAX, or past it after the transform) made its bitmap
    // clipping write out of bounds. Past 2^24 pixels, where a float raster
    // position has no whole pixels left, no string reaches the window.
    const double farthest = 16777216.0;
    if (!(std::fabs(wx) <= farthest && std::fabs(wy) <= farthest))
        return;

    int line = 0;
    glWindowPos2d(wx, wy);
    for (unsigned char c : textString) {
        if (c == '\n') {
            ++line;
            glWindowPos2d(wx, wy - line * lineHeight);
            continue;
        }
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
    }
}
