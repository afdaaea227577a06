// The drawing and colour calls under the names sketches use today, each a
// call of the kit's own, so that both names draw the same pixels and set
// the same state.

#include "ofGraphics.h"

#include <GL/gl.h>

namespace {

// ofColor holds floats; the kit's colour calls take whole numbers, from
// which a NaN or a value past int's range must not be made.
int wholeComponent(float value) {
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<int>(value);
}

} // namespace

void ofBackground(int gray) {
    ofBackground(gray, gray, gray);
}

void ofBackground(const ofColor& color) {
    ofBackground(wholeComponent(color.r), wholeComponent(color.g), wholeComponent(color.b));
}

void ofSetHexColor(int hexColor) {
    ofSetColor(hexColor);
}

void ofSetColor(const ofColor& color) {
    ofSetColor(color, wholeComponent(color.a));
}

void ofSetColor(const ofColor& color, int alpha) {
    ofSetColor(wholeComponent(color.r), wholeComponent(color.g), wholeComponent(color.b), alpha);
}

void ofClear(float r, float g, float b, float a) {
    // What was drawn before the call is drawn before the clear.
    ofFlush();
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float* bg = ofBgColorPtr();
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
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

void ofDrawCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    ofCurve(x0, y0, x1, y1, x2, y2, x3, y3);
}

void ofDrawBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    ofBezier(x0, y0, x1, y1, x2, y2, x3, y3);
}
