// The drawing and colour calls under the names sketches use today, each a
// call of the kit's own, so that both names draw the same pixels and set
// the same state.

#include "kitDevices.h"
#include "kitMath.h"
#include "ofGraphics.h"

#include <algorithm>

using kit::wholeComponentOf;

void ofBackground(int gray) {
    ofBackground(gray, gray, gray);
}

// The colour's alpha is dropped: the three-component overload this ends in sets the background's
// alpha to 255.
void ofBackground(const ofColor& color) {
    ofBackground(wholeComponentOf(color.r), wholeComponentOf(color.g), wholeComponentOf(color.b));
}

// The one-argument ofSetColor reads its int as 0xRRGGBB, so 0xFF8000 becomes 255, 128, 0 with
// alpha 255.
void ofSetHexColor(int hexColor) {
    ofSetColor(hexColor);
}

void ofSetColor(const ofColor& color) {
    ofSetColor(color, wholeComponentOf(color.a));
}

// The alpha given here replaces color.a, which is not read; it goes on as it came, and the
// four-int ofSetColor limits it to 0-255.
void ofSetColor(const ofColor& color, int alpha) {
    ofSetColor(wholeComponentOf(color.r), wholeComponentOf(color.g), wholeComponentOf(color.b),
               alpha);
}

void ofClear(float r, float g, float b, float a) {
    // Within 0-1, as GL keeps a colour buffer's clear colour; NaN as 0.
    const float given[4] = {r, g, b, a};
    float rgba[4];
    for (int i = 0; i < 4; ++i)
        rgba[i] = kit::clampedUnitOf(given[i]);
    // One clear goes to the devices through dispatch; its second argument is left unnamed because
    // a clear does not use it. The stored background colour is not touched, so later automatic
    // clears keep it: ofClear(255, 127.5, -3) sends 1, 0.5, 0 and alpha 0.
    kit::dispatch([&](auto& device, const float*) { device.clear(rgba); });
}

void ofDrawCircle(float x, float y, float radius) {
    ofCircle(x, y, radius);
}

void ofDrawCircle(const ofPoint& p, float radius) {
    ofCircle(p.x, p.y, radius);
}

void ofDrawEllipse(float x, float y, float width, float height) {
    ofEllipse(x, y, width, height);
}

void ofDrawEllipse(const ofPoint& p, float width, float height) {
    ofEllipse(p.x, p.y, width, height);
}

void ofDrawRectangle(float x, float y, float w, float h) {
    ofRect(x, y, w, h);
}

// The point is the corner or the centre, as ofRect takes it from the current rectangle mode.
void ofDrawRectangle(const ofPoint& p, float w, float h) {
    ofRect(p.x, p.y, w, h);
}

void ofDrawLine(float x1, float y1, float x2, float y2) {
    ofLine(x1, y1, x2, y2);
}

void ofDrawLine(const ofPoint& p1, const ofPoint& p2) {
    ofLine(p1.x, p1.y, p2.x, p2.y);
}

void ofDrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    ofTriangle(x1, y1, x2, y2, x3, y3);
}

void ofDrawTriangle(const ofPoint& p1, const ofPoint& p2, const ofPoint& p3) {
    ofTriangle(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

// The order of the points matters: the outer two only steer the curve, whereas ofDrawBezier starts
// and ends on its outer two.
void ofDrawCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    ofCurve(x0, y0, x1, y1, x2, y2, x3, y3);
}

void ofDrawBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    ofBezier(x0, y0, x1, y1, x2, y2, x3, y3);
}
