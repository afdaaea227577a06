#include "duoFileDevice.h"

#include "duoDeviceImage.h"
#include "duoScreenDevice.h"
#include "duoUtf8.h"
#include "kitMath.h"

#include <cstdio>

duoFileDevice::duoFileDevice(const duoScreenDevice& screen)
    : screen(screen), width(0.0f), height(0.0f) {}

// ---- the document ----

bool duoFileDevice::open(const std::string& fileName, const duoPage& page) {
    // No file can have such a name: the system would take the name up to
    // the NUL, and the extension chosen by the whole of it.
    if (fileName.find('\0') != std::string::npos) {
        std::fprintf(stderr, "duoCanvas: could not record %s: a file name cannot hold NUL\n",
                     duoPrintableName(fileName).c_str());
        return false;
    }
    path = screen.dataPath(fileName);
    const std::string refused = recording.open(path, page);
    if (!refused.empty()) {
        std::fprintf(stderr, "duoCanvas: could not record %s: %s\n", duoPrintableName(path).c_str(),
                     refused.c_str());
        return false;
    }
    takePageSize();
    return true;
}

void duoFileDevice::start(const std::string& typeFace) {
    recording.paintBackground(screen.background());
    colourAsScreen();
    // The face the screen's outlines use, whenever it was chosen.
    if (!typeFace.empty())
        recording.setTypeFace(typeFace);
}

duoSaveResult duoFileDevice::save() {
    return recording.save(path);
}

void duoFileDevice::newPage(const duoPage* page) {
    if (recording.newPage(path, screen.background(), page))
        colourAsScreen();
    takePageSize();
}

void duoFileDevice::takePageSize() {
    width = static_cast<float>(recording.deviceWidth());
    height = static_cast<float>(recording.deviceHeight());
}

void duoFileDevice::colourAsScreen() {
    const duoRgba c = screen.colour();
    recording.setColor(c.r, c.g, c.b, c.a);
}

// ---- state ----

void duoFileDevice::setColor(const duoRgba& c) {
    recording.setColor(c.r, c.g, c.b, c.a);
}

void duoFileDevice::setStrokeStyle(const duoStrokeStyle& style) {
    recording.setLineCap(style.cap);
    recording.setLineJoin(style.join);
    recording.setMiterLimit(style.miterLimit);
    recording.setLineDash(style.dash.data(), int(style.dash.size()), style.dashOffset);
}

void duoFileDevice::setLineWidth(float lineWidth) {
    recording.setLineWidth(lineWidth);
}

void duoFileDevice::setTypeFace(const std::string& family) {
    recording.setTypeFace(family);
}

// ---- groups ----

void duoFileDevice::pushGroup() {
    recording.pushGroup();
}

void duoFileDevice::popGroup() {
    // The group stops being the source: drawing goes on in the colour the
    // screen goes on with.
    if (recording.popGroup())
        colourAsScreen();
}

// ---- transforms ----

void duoFileDevice::translate(float x, float y) {
    recording.translate(x, y);
}

void duoFileDevice::rotate(float degrees) {
    recording.rotate(degrees);
}

bool duoFileDevice::scale(float sx, float sy) {
    return recording.scale(sx, sy);
}

void duoFileDevice::pushMatrix() {
    recording.pushTransform();
    recording.pushClip();
}

void duoFileDevice::popMatrix() {
    recording.popTransform();
    recording.popClip();
}

// ---- clipping ----

void duoFileDevice::clipRect(float x, float y, float w, float h) {
    recording.clipRect(x, y, w, h);
}

void duoFileDevice::beginClip(bool invert) {
    recording.beginClip(invert);
}

void duoFileDevice::endClip() {
    recording.endClip();
}

void duoFileDevice::noClip() {
    recording.noClip();
}

// ---- drawing ----

void duoFileDevice::text(const std::string& text, float x, float y, float size, bool fill,
                         duoScreenText, duoTextMode textMode) {
    recording.text(text, x, y, size, fill, textMode == duoTextMode::text);
}

void duoFileDevice::rect(float x, float y, float w, float h, bool fill) {
    // cairo has no rectangle modes: the kit's centre mode becomes the
    // corner the page needs.
    if (screen.rectMode() == OF_RECTMODE_CENTER) {
        x = w / -2.0f + x;
        y = h / -2.0f + y;
    }
    recording.rect(x, y, w, h, fill);
}

void duoFileDevice::circle(float x, float y, float radius, bool fill, const duoRgba* outline) {
    recording.circle(x, y, radius, width, height, fill, outline);
}

void duoFileDevice::ellipse(float x, float y, float w, float h, bool fill, const duoRgba* outline) {
    recording.ellipse(x, y, w, h, width, height, fill, outline);
}

void duoFileDevice::arc(double x, double y, double radius, double angle1, double angle2,
                        bool fill) {
    recording.arc(x, y, radius, angle1, angle2, width, height, fill);
}

void duoFileDevice::line(float x1, float y1, float x2, float y2) {
    recording.line(x1, y1, x2, y2);
}

void duoFileDevice::bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4, bool fill) {
    recording.bezier(x1, y1, x2, y2, x3, y3, x4, y4, fill);
}

void duoFileDevice::curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                          float y4, bool fill) {
    recording.curve(x1, y1, x2, y2, x3, y3, x4, y4, fill);
}

void duoFileDevice::triangle(float x1, float y1, float x2, float y2, float x3, float y3,
                             bool fill) {
    recording.triangle(x1, y1, x2, y2, x3, y3, fill);
}

void duoFileDevice::image(const ofImage& img, float x, float y, float w, float h, float sx,
                          float sy, float sw, float sh) {
    // The window's tint is the kit's colour, which the canvas keeps as the
    // file's; a recording drawn on screen blends.
    const duoRgba c = screen.colour();
    duoImageTint tint;
    const int levels[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i)
        tint.rgba[i] = kit::unitOf<float>(levels[i]);
    tint.blending = true;
    // The kit places an image by its rectangle mode, as it does a rect.
    if (screen.rectMode() == OF_RECTMODE_CENTER) {
        x = w / -2.0f + x;
        y = h / -2.0f + y;
    }
    recording.image(duoImageOf(img.getDeviceImage()), tint, x, y, w, h, sx, sy, sw, sh);
}

// ---- shapes ----

void duoFileDevice::beginShape() {
    recording.beginShape();
}

void duoFileDevice::vertex(float x, float y) {
    recording.vertex(x, y);
}

void duoFileDevice::curveVertex(float x, float y) {
    // Collected: they become the path when the run ends, once the
    // neighbours of every segment are known.
    recording.addCurvePoint(x, y);
}

void duoFileDevice::bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    recording.bezierVertex(x1, y1, x2, y2, x3, y3);
}

void duoFileDevice::endShape(bool close, bool fill) {
    recording.endShape(close, fill);
}

void duoFileDevice::nextContour(bool close) {
    recording.nextContour(close);
}
