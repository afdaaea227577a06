#include "kitGeometry.h"
#include "kitState.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <array>
#include <cmath>

namespace {

// A chord of an n-gon strays r * (1 - cos(pi / n)) from the true circle. At
// 72 segments that is under half a pixel up to a radius of 512, the largest
// circle that fits a 1024 pixel tall window, so outlines never look faceted.
const int circleSegments = 72;

const std::array<float, 2 * circleSegments> unitCircle = [] {
    std::array<float, 2 * circleSegments> table{};
    for (int i = 0; i < circleSegments; ++i) {
        double angle = TWO_PI * i / circleSegments;
        table[2 * i] = float(std::cos(angle));
        table[2 * i + 1] = float(std::sin(angle));
    }
    return table;
}();

float circlePoints[2 * circleSegments];
float curvePoints[2 * (kit::curveResolution + 1)];

// Curves have no interior of their own: filled, they close along the chord,
// which can make a concave region, hence the tessellator.
void drawCurvePoints(int steps) {
    if (kit::graphicsState().bFill)
        kit::fillPolygon(curvePoints, steps + 1);
    else
        kit::drawVertices(GL_LINE_STRIP, curvePoints, steps + 1);
}

} // namespace

void ofCircle(float x, float y, float radius) {
    for (int i = 0; i < 2 * circleSegments; i += 2) {
        circlePoints[i] = x + radius * unitCircle[i];
        circlePoints[i + 1] = y + radius * unitCircle[i + 1];
    }
    // The ring alone makes a fan: a circle is convex, so no centre vertex.
    GLenum mode = kit::graphicsState().bFill ? GL_TRIANGLE_FAN : GL_LINE_LOOP;
    kit::drawVertices(mode, circlePoints, circleSegments);
}

void ofRect(float x, float y, float w, float h) {
    const kit::GraphicsState& state = kit::graphicsState();
    if (state.rectMode == OF_RECTMODE_CENTER) {
        x -= 0.5f * w;
        y -= 0.5f * h;
    }
    const float points[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    GLenum mode = state.bFill ? GL_TRIANGLE_FAN : GL_LINE_LOOP;
    kit::drawVertices(mode, points, 4);
}

void ofLine(float x1, float y1, float x2, float y2) {
    const float points[4] = {x1, y1, x2, y2};
    kit::drawVertices(GL_LINES, points, 2);
}

void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    const float points[6] = {x1, y1, x2, y2, x3, y3};
    kit::drawVertices(kit::graphicsState().bFill ? GL_TRIANGLES : GL_LINE_LOOP, points, 3);
}

void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float control[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    const int steps = kit::catmullRomSteps(control);
    kit::catmullRomPoints(control, steps, 0, curvePoints);
    drawCurvePoints(steps);
}

void ofBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float control[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    const int steps = kit::bezierSteps(control);
    kit::bezierPoints(control, steps, 0, curvePoints);
    drawCurvePoints(steps);
}
