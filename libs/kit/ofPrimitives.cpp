#include "kitDraw.h"
#include "kitGeometry.h"
#include "kitState.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <algorithm>
#include <cmath>

namespace {

// The most segments a circle gets. A chord of an n-gon strays
// r * (1 - cos(pi / n)) from the true circle: at 1024 that is a hundredth
// of a pixel for a radius of 2048, so more would change no pixel.
const int maxCircleResolution = 1024;

// cos and sin round the unit circle at the current resolution, remade
// whenever a circle is drawn at another one. The default of 72 keeps the
// chord under half a pixel from the circle up to a radius of 512, the
// largest circle that fits a 1024 pixel tall window. Only a cache, made
// again from the resolution in the kit's state whenever they differ, so it
// stays here with the code that fills it.
float unitCircle[2 * maxCircleResolution];
int unitCircleResolution = 0;

// Points of the circle being drawn, made and handed to GL within
// one call: they spare each call an allocation, and no later call reads
// them.
float circlePoints[2 * maxCircleResolution];

int currentCircleSegments() {
    const int segments = kit::state().graphics.style.circleResolution;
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

// The ring alone makes a fan: an ellipse is convex, so no centre vertex.
void drawEllipse(float x, float y, float radiusX, float radiusY) {
    const int segments = currentCircleSegments();
    for (int i = 0; i < 2 * segments; i += 2) {
        circlePoints[i] = x + radiusX * unitCircle[i];
        circlePoints[i + 1] = y + radiusY * unitCircle[i + 1];
    }
    if (kit::state().graphics.style.bFill)
        kit::drawVertices(GL_TRIANGLE_FAN, circlePoints, segments);
    else
        kit::drawOutline(GL_LINE_LOOP, circlePoints, segments, true);
}

// Likewise for the curve being drawn.
float curvePoints[2 * (kit::maxCurveSteps + 1)];

// Curves have no interior of their own: filled, they close along the chord,
// which can make a concave region, hence the tessellator.
void drawCurvePoints(int steps) {
    if (kit::state().graphics.style.bFill)
        kit::fillPolygon(curvePoints, steps + 1);
    else
        kit::drawOutline(GL_LINE_STRIP, curvePoints, steps + 1, false);
}

} // namespace

void ofSetCircleResolution(int res) {
    kit::state().graphics.style.circleResolution = std::min(std::max(res, 3), maxCircleResolution);
}

void ofCircle(float x, float y, float radius) {
    drawEllipse(x, y, radius, radius);
}

void ofEllipse(float x, float y, float width, float height) {
    drawEllipse(x, y, 0.5f * width, 0.5f * height);
}

void ofRect(float x, float y, float w, float h) {
    const kit::GraphicsState& graphics = kit::state().graphics;
    if (graphics.style.rectMode == OF_RECTMODE_CENTER) {
        x -= 0.5f * w;
        y -= 0.5f * h;
    }
    const float points[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    if (graphics.style.bFill)
        kit::drawVertices(GL_TRIANGLE_FAN, points, 4);
    else
        kit::drawOutline(GL_LINE_LOOP, points, 4, true);
}

void ofLine(float x1, float y1, float x2, float y2) {
    const float points[4] = {x1, y1, x2, y2};
    kit::drawOutline(GL_LINES, points, 2, false);
}

void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    const float points[6] = {x1, y1, x2, y2, x3, y3};
    if (kit::state().graphics.style.bFill)
        kit::drawVertices(GL_TRIANGLES, points, 3);
    else
        kit::drawOutline(GL_LINE_LOOP, points, 3, true);
}

void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float control[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    const int steps = kit::catmullRomSteps(control, kit::deviceScale().largest);
    kit::catmullRomPoints(control, steps, 0, curvePoints);
    drawCurvePoints(steps);
}

void ofBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float control[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    const int steps = kit::bezierSteps(control, kit::deviceScale().largest);
    kit::bezierPoints(control, steps, 0, curvePoints);
    drawCurvePoints(steps);
}
