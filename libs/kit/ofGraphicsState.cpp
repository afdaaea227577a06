#include "kitDraw.h"
#include "kitState.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <algorithm>
#include <cstdio>

namespace kit {

void initDrawing() {
    glEnableClientState(GL_VERTEX_ARRAY);
}

} // namespace kit

namespace {

float unitComponent(int value) {
    return std::min(std::max(value / 255.0f, 0.0f), 1.0f);
}

kit::Style& currentStyle() {
    return kit::state().graphics.style;
}

} // namespace

void ofBackground(int r, int g, int b) {
    float* bg = kit::state().graphics.bgColor;
    bg[0] = r / 255.0f;
    bg[1] = g / 255.0f;
    bg[2] = b / 255.0f;
    bg[3] = 1.0f;
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
}

float* ofBgColorPtr() {
    return kit::state().graphics.bgColor;
}

void ofSetBackgroundAuto(bool bAuto) {
    kit::state().graphics.bBackgroundAuto = bAuto;
}

void ofSetColor(int r, int g, int b) {
    ofSetColor(r, g, b, 255);
}

void ofSetColor(int r, int g, int b, int a) {
    float* color = currentStyle().color;
    color[0] = unitComponent(r);
    color[1] = unitComponent(g);
    color[2] = unitComponent(b);
    color[3] = unitComponent(a);
    glColor4f(color[0], color[1], color[2], color[3]);
}

void ofSetColor(int hexColor) {
    ofSetColor((hexColor >> 16) & 0xff, (hexColor >> 8) & 0xff, hexColor & 0xff, 255);
}

void ofFill() {
    currentStyle().bFill = true;
}

void ofNoFill() {
    currentStyle().bFill = false;
}

bool ofGetFill() {
    return currentStyle().bFill;
}

void ofSetLineWidth(float lineWidth) {
    currentStyle().lineWidth = lineWidth;
    glLineWidth(lineWidth);
}

void ofEnableAlphaBlending() {
    currentStyle().bBlending = true;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ofDisableAlphaBlending() {
    currentStyle().bBlending = false;
    glDisable(GL_BLEND);
}

void ofSetRectMode(int mode) {
    currentStyle().rectMode = mode;
}

int ofGetRectMode() {
    return currentStyle().rectMode;
}

void ofPushStyle() {
    kit::GraphicsState& graphics = kit::state().graphics;
    // Pushes past the limit are counted but not saved, so their pops match
    // them and leave the style alone; an unbalanced push in draw() cannot
    // grow the stack frame after frame.
    if (graphics.styleDepth < kit::maxStyleDepth)
        graphics.savedStyles[graphics.styleDepth] = graphics.style;
    else if (!graphics.bWarnedStyleDepth) {
        graphics.bWarnedStyleDepth = true;
        std::fprintf(stderr, "ofPushStyle: more than %d styles pushed, is a pop missing?\n",
                     kit::maxStyleDepth);
    }
    ++graphics.styleDepth;
}

void ofPopStyle() {
    kit::GraphicsState& graphics = kit::state().graphics;
    if (graphics.styleDepth == 0)
        return;
    if (--graphics.styleDepth >= kit::maxStyleDepth)
        return;
    const kit::Style& saved = graphics.savedStyles[graphics.styleDepth];
    // Through the setters, so GL holds the restored colour, width and
    // blending at once, and the circle table matches its resolution.
    const float* c = saved.color;
    graphics.style.color[0] = c[0];
    graphics.style.color[1] = c[1];
    graphics.style.color[2] = c[2];
    graphics.style.color[3] = c[3];
    glColor4fv(c);
    graphics.style.bFill = saved.bFill;
    graphics.style.rectMode = saved.rectMode;
    ofSetLineWidth(saved.lineWidth);
    if (saved.bBlending)
        ofEnableAlphaBlending();
    else
        ofDisableAlphaBlending();
    ofSetCircleResolution(saved.circleResolution);
}
