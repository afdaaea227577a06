#include "kitBatch.h"
#include "kitDraw.h"
#include "kitMath.h"
#include "kitState.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <algorithm>
#include <cstdio>

namespace kit {

// Needs a current GL context, as it switches on the vertex array for client-side drawing.
void initDrawing() {
    glEnableClientState(GL_VERTEX_ARRAY);
}

} // namespace kit

namespace {

kit::Style& currentStyle() {
    return kit::state().graphics.style;
}

} // namespace

void ofBackground(int r, int g, int b) {
    ofBackground(r, g, b, 255);
}

void ofBackground(int r, int g, int b, int a) {
    float* bg = kit::state().graphics.bgColor;
    bg[0] = kit::unitOf<float>(r);
    bg[1] = kit::unitOf<float>(g);
    bg[2] = kit::unitOf<float>(b);
    bg[3] = kit::clampedUnitOf(a);
    // With no screen there is no context of the kit's to speak to, and a
    // context the app made for itself is not the kit's to change.
    if (kit::hasScreen())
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
    color[0] = kit::clampedUnitOf(r);
    color[1] = kit::clampedUnitOf(g);
    color[2] = kit::clampedUnitOf(b);
    color[3] = kit::clampedUnitOf(a);
    if (kit::hasScreen())
        glColor4f(color[0], color[1], color[2], color[3]);
}

void ofSetColor(int hexColor) {
    const kit::HexRgb c = kit::hexRgbOf(hexColor);
    ofSetColor(c.r, c.g, c.b, 255);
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
    kit::flushDrawing();
    currentStyle().lineWidth = lineWidth;
    if (kit::hasScreen())
        glLineWidth(lineWidth);
}

void ofEnableAlphaBlending() {
    kit::flushDrawing();
    currentStyle().bBlending = true;
    if (kit::hasScreen()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void ofDisableAlphaBlending() {
    kit::flushDrawing();
    currentStyle().bBlending = false;
    if (kit::hasScreen())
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
    // Counted even when nothing was saved, as ofPopStyle tells saved levels from unsaved ones by
    // this depth alone.
    ++graphics.styleDepth;
}

namespace {

// Through the setters, so GL holds the colour, width and blending at once
// (with a screen), and the resolution is kept in range.
void applyStyle(const kit::Style& saved) {
    kit::Style& style = currentStyle();
    const float* c = saved.color;
    for (int i = 0; i < 4; ++i)
        style.color[i] = c[i];
    if (kit::hasScreen())
        glColor4fv(c);
    style.bFill = saved.bFill;
    style.rectMode = saved.rectMode;
    style.polyMode = saved.polyMode;
    ofSetLineWidth(saved.lineWidth);
    if (saved.bBlending)
        ofEnableAlphaBlending();
    else
        ofDisableAlphaBlending();
    ofSetCircleResolution(saved.circleResolution);
    style.pen = saved.pen;
    // The stroke style has no GL side; the pattern comes with the copy.
    if (saved.lineCap != style.lineCap || saved.lineJoin != style.lineJoin ||
        saved.miterLimit != style.miterLimit || saved.dashCount != 0 || style.dashCount != 0) {
        kit::flushDrawing();
        style = saved;
    }
}

} // namespace

void ofPopStyle() {
    kit::GraphicsState& graphics = kit::state().graphics;
    if (graphics.styleDepth == 0)
        return;
    // With a limit of 32, the pop of a 33rd push brings the depth to 32 and restores nothing; the
    // next brings it to 31 and restores slot 31, the last one saved.
    if (--graphics.styleDepth >= kit::maxStyleDepth)
        return;
    applyStyle(graphics.savedStyles[graphics.styleDepth]);
}

ofStyle ofGetStyle() {
    const kit::Style& style = currentStyle();
    ofStyle out;
    out.color = ofColor(kit::componentOfUnit(style.color[0]), kit::componentOfUnit(style.color[1]),
                        kit::componentOfUnit(style.color[2]), kit::componentOfUnit(style.color[3]));
    out.bFill = style.bFill;
    out.lineWidth = style.lineWidth;
    out.rectMode = style.rectMode;
    out.bBlending = style.bBlending;
    out.circleResolution = style.circleResolution;
    out.polyMode = ofPolyWindingMode(style.polyMode);
    return out;
}

void ofSetStyle(const ofStyle& style) {
    // ofStyle holds no stroke style: the current one stays.
    kit::Style applied = currentStyle();
    const float components[4] = {style.color.r, style.color.g, style.color.b, style.color.a};
    for (int i = 0; i < 4; ++i)
        applied.color[i] = kit::clampedUnitOf(components[i]);
    applied.bFill = style.bFill;
    applied.lineWidth = style.lineWidth;
    applied.rectMode = style.rectMode;
    applied.bBlending = style.bBlending;
    applied.circleResolution = style.circleResolution;
    applied.polyMode = style.polyMode;
    applyStyle(applied);
}
