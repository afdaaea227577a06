#include "kitState.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <algorithm>

namespace kit {

GraphicsState& graphicsState() {
    static GraphicsState state;
    return state;
}

void initDrawing() {
    glEnableClientState(GL_VERTEX_ARRAY);
}

} // namespace kit

namespace {

float unitComponent(int value) {
    return std::min(std::max(value / 255.0f, 0.0f), 1.0f);
}

} // namespace

void ofBackground(int r, int g, int b) {
    float* bg = kit::graphicsState().bgColor;
    bg[0] = r / 255.0f;
    bg[1] = g / 255.0f;
    bg[2] = b / 255.0f;
    bg[3] = 1.0f;
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
}

float* ofBgColorPtr() {
    return kit::graphicsState().bgColor;
}

void ofSetColor(int r, int g, int b) {
    ofSetColor(r, g, b, 255);
}

void ofSetColor(int r, int g, int b, int a) {
    glColor4f(unitComponent(r), unitComponent(g), unitComponent(b), unitComponent(a));
}

void ofSetColor(int hexColor) {
    ofSetColor((hexColor >> 16) & 0xff, (hexColor >> 8) & 0xff, hexColor & 0xff, 255);
}

void ofFill() {
    kit::graphicsState().bFill = true;
}

void ofNoFill() {
    kit::graphicsState().bFill = false;
}

bool ofGetFill() {
    return kit::graphicsState().bFill;
}

void ofSetLineWidth(float lineWidth) {
    glLineWidth(lineWidth);
}

void ofEnableAlphaBlending() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ofDisableAlphaBlending() {
    glDisable(GL_BLEND);
}

void ofSetRectMode(int mode) {
    kit::graphicsState().rectMode = mode;
}

int ofGetRectMode() {
    return kit::graphicsState().rectMode;
}
