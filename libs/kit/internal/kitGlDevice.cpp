#include "kitGlDevice.h"

#include "kitBitmapFont.h"
#include "kitDraw.h"
#include "kitGeometry.h"
#include "kitState.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>

namespace {

// cos and sin round the unit circle at the current resolution, remade
// whenever a circle is drawn at another one. The default of 72 keeps the
// chord under half a pixel from the circle up to a radius of 512, the
// largest circle that fits a 1024 pixel tall window. Only a cache, made
// again from the resolution in the kit's state whenever they differ, so it
// stays here with the code that fills it.
float unitCircle[2 * kit::maxCircleResolution];
int unitCircleResolution = 0;

// Points of the circle being drawn, made and handed to GL within
// one call: they spare each call an allocation, and no later call reads
// them.
float circlePoints[2 * kit::maxCircleResolution];

int circleSegments(int segments) {
    if (segments != unitCircleResolution) {
        for (int i = 0; i < segments; ++i) {
            double angle = TWO_PI * i / segments;
            unitCircle[2 * i] = float(std::cos(angle));
            unitCircle[2 * i + 1] = float(std::sin(angle));
        }
        unitCircleResolution = segments;
    }
    return segments;
}

// Likewise for the curve being drawn.
float curvePoints[2 * (kit::maxCurveSteps + 1)];

// Curves have no interior of their own: filled, they close along the chord,
// which can make a concave region, hence the tessellator.
void drawCurvePoints(bool fill, int steps) {
    if (fill)
        kit::fillPolygon(curvePoints, steps + 1);
    else
        kit::drawOutline(GL_LINE_STRIP, curvePoints, steps + 1, false);
}

// GL's own bitmaps, for what the atlas cannot show alike: with blending
// off, a bitmap in a colour of alpha 0 still writes its pixels, which a
// texel that is tested away would not. Each glyph from its own raster
// point, at whole pixels, where it draws the pixels it would draw from
// the raster point advanced glyph by glyph: GLUT's bitmaps have whole
// origins, so a bitmap's pixels start at the floor of the point, which the
// glyph's cell keeps.
void drawAsBitmaps(const ofBitmapGlyph* glyphs, int count, int windowHeight) {
    kit::flushDrawing();
    for (int i = 0; i < count; ++i) {
        const ofBitmapGlyph& g = glyphs[i];
        glWindowPos2i(g.x + kit::glyphOriginX,
                      windowHeight - g.y - kit::glyphCellHeight + kit::glyphOriginY);
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, g.c);
    }
}

} // namespace

namespace kit {

// The ring alone makes a fan: an ellipse is convex, so no centre vertex.
void GlDevice::ellipse(const ofDeviceStyle& s, const float*, float cx, float cy, float rx,
                       float ry) {
    const int segments = circleSegments(s.circleResolution);
    for (int i = 0; i < 2 * segments; i += 2) {
        circlePoints[i] = cx + rx * unitCircle[i];
        circlePoints[i + 1] = cy + ry * unitCircle[i + 1];
    }
    if (s.bFill || buildingClip())
        drawVertices(GL_TRIANGLE_FAN, circlePoints, segments);
    else
        drawOutline(GL_LINE_LOOP, circlePoints, segments, true);
}

void GlDevice::rect(const ofDeviceStyle& s, const float*, float x, float y, float w, float h) {
    const float points[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    if (s.bFill || buildingClip())
        drawVertices(GL_TRIANGLE_FAN, points, 4);
    else
        drawOutline(GL_LINE_LOOP, points, 4, true);
}

void GlDevice::line(const ofDeviceStyle&, const float*, float x1, float y1, float x2, float y2) {
    if (buildingClip())
        return;
    const float points[4] = {x1, y1, x2, y2};
    drawOutline(GL_LINES, points, 2, false);
}

void GlDevice::triangle(const ofDeviceStyle& s, const float*, const float* xy) {
    if (s.bFill || buildingClip())
        drawVertices(GL_TRIANGLES, xy, 3);
    else
        drawOutline(GL_LINE_LOOP, xy, 3, true);
}

// The control points are copied in: the compiler cannot tell them from the
// points being written, which would have it read them again for every
// point.
void GlDevice::bezier(const ofDeviceStyle& s, const float*, const float* xy) {
    float control[8];
    std::copy(xy, xy + 8, control);
    const int steps = bezierSteps(control, deviceScale().largest);
    bezierPoints(control, steps, 0, curvePoints);
    drawCurvePoints(s.bFill || buildingClip(), steps);
}

void GlDevice::curve(const ofDeviceStyle& s, const float*, const float* xy) {
    float control[8];
    std::copy(xy, xy + 8, control);
    const int steps = catmullRomSteps(control, deviceScale().largest);
    catmullRomPoints(control, steps, 0, curvePoints);
    drawCurvePoints(s.bFill || buildingClip(), steps);
}

void GlDevice::shape(const ofDeviceStyle& s, const float*, const float* xy, const int* ends,
                     const bool* closed, int contours) {
    if (s.bFill || buildingClip())
        fillContours(xy, ends, contours);
    else
        drawOutlines(xy, ends, closed, contours);
}

// Each glyph a quad of its atlas cell, at the cell's place in GL's window
// coordinates (y up).
void GlDevice::bitmapText(const ofDeviceStyle& s, const ofBitmapGlyph* glyphs, int count,
                          const ofBitmapFont&) {
    const int windowHeight = state().window.height;
    const GLuint atlas = bitmapAtlas();
    if (atlas == 0 || (!s.bBlending && !(s.color[3] > 0.0f))) {
        drawAsBitmaps(glyphs, count, windowHeight);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const ofBitmapGlyph& g = glyphs[i];
        const float px = float(g.x), py = float(windowHeight - g.y - glyphCellHeight);
        const float quad[4] = {px, py, px + glyphCellWidth, py + glyphCellHeight};
        const float s0 = float((g.c % glyphCellColumns) * glyphCellWidth) / atlasWidth;
        const float t0 = float((g.c / glyphCellColumns) * glyphCellHeight) / atlasHeight;
        const float st[4] = {s0, t0, s0 + float(glyphCellWidth) / atlasWidth,
                             t0 + float(glyphCellHeight) / atlasHeight};
        addGlyph(quad, st, atlas);
    }
}

void GlDevice::clear(const float* rgba) {
    // A clip's shapes have no colour to clear, and the file keeps the
    // clip being made.
    if (buildingClip())
        return;
    // What was drawn before the call is drawn before the clear.
    ofFlush();
    if (clearInsideClip(rgba))
        return;
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    stencilCleared();
    const float* bg = ofBgColorPtr();
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
}

// The loop has set up and cleared the window itself by now, its stencil
// too.
void GlDevice::frameStarted(const float*, bool) {
    clipsCleared();
}

} // namespace kit
