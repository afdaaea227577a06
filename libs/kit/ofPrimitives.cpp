/*
 * Turns each immediate drawing call into a single device call, made with the style the shared
 * state holds at that moment and the matrix that kit::dispatch passes to the callback. The
 * functions keep no shape between calls, so a style must be set before the shape it is meant for.
 * Halved sizes and centred corners are worked out before the dispatch, so the devices all receive
 * the same numbers.
 */
#include "kitDevices.h"
#include "kitGlDevice.h"
#include "kitState.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <algorithm>

// Each primitive is handed to the devices as it was asked for (kitDevices.h):
// the GL device draws it (kitGlDevice.cpp), the others get it whole.

namespace {

const kit::Style& currentStyle() {
    return kit::state().graphics.style;
}

void drawEllipse(float cx, float cy, float rx, float ry) {
    const kit::Style& style = currentStyle();
    kit::dispatch([&](auto& device, const float* m) { device.ellipse(style, m, cx, cy, rx, ry); });
}

} // namespace

// The lower bound is applied first, so 0 or a negative count becomes 3.
void ofSetCircleResolution(int res) {
    kit::state().graphics.style.circleResolution =
        std::min(std::max(res, 3), kit::maxCircleResolution);
}

void ofCircle(float x, float y, float radius) {
    drawEllipse(x, y, radius, radius);
}

// The devices take radii, so a 40 by 20 ellipse is sent as 20 and 10.
void ofEllipse(float x, float y, float width, float height) {
    drawEllipse(x, y, 0.5f * width, 0.5f * height);
}

void ofRect(float x, float y, float w, float h) {
    const kit::Style& style = currentStyle();
    // Here (x, y) is the middle, while the devices take a corner: 40 by 20 at (100, 50) is sent
    // from (80, 40).
    if (style.rectMode == OF_RECTMODE_CENTER) {
        x -= 0.5f * w;
        y -= 0.5f * h;
    }
    kit::dispatch([&](auto& device, const float* m) { device.rect(style, m, x, y, w, h); });
}

void ofLine(float x1, float y1, float x2, float y2) {
    const kit::Style& style = currentStyle();
    kit::dispatch([&](auto& device, const float* m) { device.line(style, m, x1, y1, x2, y2); });
}

void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    const kit::Style& style = currentStyle();
    const float points[6] = {x1, y1, x2, y2, x3, y3};
    kit::dispatch([&](auto& device, const float* m) { device.triangle(style, m, points); });
}

void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const kit::Style& style = currentStyle();
    const float control[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    kit::dispatch([&](auto& device, const float* m) { device.curve(style, m, control); });
}

void ofBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const kit::Style& style = currentStyle();
    const float control[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    kit::dispatch([&](auto& device, const float* m) { device.bezier(style, m, control); });
}
