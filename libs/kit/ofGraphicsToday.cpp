// The colour, transform and drawing calls under today's names, and the
// shapes sketches reach for today: each a call of the kit's own, or handed
// to the devices as one, so the window and a recording agree.

#include "kitBatch.h"
#include "kitBitmapFont.h"
#include "kitDevices.h"
#include "kitMath.h"
#include "kitState.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

using kit::wholeComponentOf;

void ofSetColor(int gray, int alpha) {
    ofSetColor(gray, gray, gray, alpha);
}

void ofSetBackgroundColor(int r, int g, int b) {
    ofBackground(r, g, b);
}

void ofSetBackgroundColor(int gray) {
    ofBackground(gray);
}

void ofSetBackgroundColor(const ofColor& color) {
    ofBackground(color);
}

void ofSetBackgroundColorHex(int hexColor) {
    // Only red, green and blue go on to ofBackground: a hex colour carries no alpha here, and
    // ofBackgroundHex ends here too.
    const kit::HexRgb c = kit::hexRgbOf(hexColor);
    ofBackground(c.r, c.g, c.b);
}

void ofBackgroundHex(int hexColor) {
    ofSetBackgroundColorHex(hexColor);
}

ofColor ofGetBackgroundColor() {
    // The background is kept as four floats in units, so each one, alpha included, is turned back
    // into a colour component.
    const float* bg = ofBgColorPtr();
    return ofColor(kit::componentOfUnit(bg[0]), kit::componentOfUnit(bg[1]),
                   kit::componentOfUnit(bg[2]), kit::componentOfUnit(bg[3]));
}

bool ofGetBackgroundAuto() {
    return kit::state().graphics.bBackgroundAuto;
}

void ofClear(float gray, float alpha) {
    ofClear(gray, gray, gray, alpha);
}

void ofClear(const ofColor& color) {
    ofClear(color.r, color.g, color.b, color.a);
}

// ------------------------------------------------------------ transforms

namespace {

// ofRotate takes degrees, so each call in radians multiplies by this first: HALF_PI, about 1.5708,
// times about 57.2958 gives 90.
const float degreesInRadian = float(RAD_TO_DEG);

} // namespace

void ofRotateDeg(float degrees) {
    ofRotate(degrees);
}

void ofRotateDeg(float degrees, float vecX, float vecY, float vecZ) {
    ofRotate(degrees, vecX, vecY, vecZ);
}

void ofRotateRad(float radians) {
    ofRotate(radians * degreesInRadian);
}

void ofRotateRad(float radians, float vecX, float vecY, float vecZ) {
    ofRotate(radians * degreesInRadian, vecX, vecY, vecZ);
}

// The turns about one axis are ofRotate with that axis as a unit vector. The radian forms convert
// and then call these, so the axis is written once.
void ofRotateXDeg(float degrees) {
    ofRotate(degrees, 1.0f, 0.0f, 0.0f);
}

void ofRotateYDeg(float degrees) {
    ofRotate(degrees, 0.0f, 1.0f, 0.0f);
}

void ofRotateZDeg(float degrees) {
    ofRotate(degrees, 0.0f, 0.0f, 1.0f);
}

void ofRotateXRad(float radians) {
    ofRotateXDeg(radians * degreesInRadian);
}

void ofRotateYRad(float radians) {
    ofRotateYDeg(radians * degreesInRadian);
}

void ofRotateZRad(float radians) {
    ofRotateZDeg(radians * degreesInRadian);
}

void ofScale(float amount) {
    // The depth axis is scaled along with the other two.
    ofScale(amount, amount, amount);
}

void ofScale(const ofPoint& amounts) {
    ofScale(amounts.x, amounts.y, amounts.z);
}

void ofTranslate(const ofPoint& p) {
    ofTranslate(p.x, p.y, p.z);
}

void ofVertex(const ofPoint& p) {
    // Only x and y are passed on: the point's z has no effect here, nor in the curve and Bezier
    // forms below.
    ofVertex(p.x, p.y);
}

void ofCurveVertex(const ofPoint& p) {
    ofCurveVertex(p.x, p.y);
}

void ofBezierVertex(const ofPoint& control1, const ofPoint& control2, const ofPoint& to) {
    ofBezierVertex(control1.x, control1.y, control2.x, control2.y, to.x, to.y);
}

// -------------------------------------------------------- rounded rectangle

namespace {

// The outline, reused from call to call: cleared, not freed.
std::vector<float> roundedOutline;

// A quarter circle about (cx, cy) of radius r from angle start (radians,
// y down: a quarter turn on is clockwise on screen), in segments steps;
// a corner of no radius is its one point.
void addCorner(float cx, float cy, float r, double start, int segments) {
    // Written as "not greater" so that a NaN radius lands here too. Without this branch a square
    // corner would add segments + 1 copies of one point to the outline.
    if (!(r > 0.0f)) {
        roundedOutline.push_back(cx);
        roundedOutline.push_back(cy);
        return;
    }
    // Both ends are included, so a corner gives segments + 1 points, and its first and last lie
    // where the straight sides meet the arc.
    for (int i = 0; i <= segments; ++i) {
        // HALF_PI is a double, so multiplying by i first keeps the division out of integers: with
        // 5 segments the steps are 18 degrees.
        const double angle = start + HALF_PI * i / segments;
        roundedOutline.push_back(float(cx + r * std::cos(angle)));
        roundedOutline.push_back(float(cy + r * std::sin(angle)));
    }
}

} // namespace

// Builds the whole outline as one closed contour in the caller's coordinates and hands it to the
// devices with the current style and the matrix, which is not applied to the points here.
void ofDrawRectRounded(float x, float y, float w, float h, float topLeftRadius,
                       float topRightRadius, float bottomRightRadius, float bottomLeftRadius) {
    const kit::Style& style = kit::state().graphics.style;
    // In centre mode (x, y) is the middle. This holds for negative sizes too: x = 10 and w = -4
    // move x to 12, and the sides below come out as 8 and 12.
    if (style.rectMode == OF_RECTMODE_CENTER) {
        x -= 0.5f * w;
        y -= 0.5f * h;
    }
    // Corners are the rectangle's as drawn, whichever way w and h run.
    const float left = std::min(x, x + w), top = std::min(y, y + h);
    const float right = std::max(x, x + w), bottom = std::max(y, y + h);
    // No radius may pass half the shorter side, or two corners on one side would overlap. A 100 x
    // 40 rectangle asked for radius 30 gets 20.
    const float most = 0.5f * std::min(right - left, bottom - top);
    // NaN is caught before the clamp, which would let it through since its comparisons are false.
    // Negative radii become 0.
    const auto kept = [most](float r) { return std::isnan(r) ? 0.0f : std::clamp(r, 0.0f, most); };
    // A quarter of the circle's resolution goes to each corner: 20 gives 5 segments. The floor of
    // 1 keeps addCorner from dividing by zero when the resolution is under 4.
    const int segments = std::max(1, style.circleResolution / 4);
    roundedOutline.clear();
    const float tl = kept(topLeftRadius), tr = kept(topRightRadius);
    const float br = kept(bottomRightRadius), bl = kept(bottomLeftRadius);
    // The corners run clockwise from the left end of the top-left arc, each starting at the angle
    // where the one before stopped. The straight sides are never added: they are the lines from
    // one corner's last point to the next one's first.
    addCorner(left + tl, top + tl, tl, PI, segments);
    addCorner(right - tr, top + tr, tr, PI + HALF_PI, segments);
    addCorner(right - br, bottom - br, br, 0.0, segments);
    addCorner(left + bl, bottom - bl, bl, HALF_PI, segments);
    // The end is counted in points, not floats: four square corners make 8 floats and an end of 4,
    // four arcs of 5 segments 48 floats and an end of 24.
    const int ends[1] = {int(roundedOutline.size() / 2)};
    const bool closed[1] = {true};
    // Taken only after the last corner is in, since adding points may move the vector's storage.
    const float* points = roundedOutline.data();
    kit::dispatch(
        [&](auto& device, const float* m) { device.shape(style, m, points, ends, closed, 1); });
}

void ofDrawRectRounded(float x, float y, float w, float h, float radius) {
    ofDrawRectRounded(x, y, w, h, radius, radius, radius, radius);
}

void ofDrawRectRounded(const ofPoint& p, float w, float h, float radius) {
    ofDrawRectRounded(p.x, p.y, w, h, radius);
}

// --------------------------------------------------------------- shapes

void ofDrawCircle(float x, float y, float z, float radius) {
    (void)z;
    // The circle is drawn flat: z is accepted and dropped.
    ofCircle(x, y, radius);
}

void ofDrawBitmapString(std::string textString, const ofPoint& p) {
    ofDrawBitmapString(std::move(textString), p.x, p.y);
}

namespace {

const float highlightPadding = 4.0f;
const float fontAscent = 11.0f, fontDescent = 2.0f;

} // namespace

void ofDrawBitmapStringHighlight(std::string text, float x, float y, const ofColor& background,
                                 const ofColor& foreground) {
    // The box goes where the text does: its start through the transform,
    // the rest upright in window pixels, y down.
    double wx, wy;
    // A result of 0 means there is no window position to use, so neither the box nor the text is
    // drawn.
    if (kit::windowPosition(x, y, wx, wy) == 0.0)
        return;
    // Counting starts at 1, as text without a newline is still one line. Empty text therefore gets
    // a box of the padding and one line's height, 8 x 21.
    int lines = 1;
    float advance = 0.0f, widestAdvance = 0.0f;
    // Read as unsigned, so bytes above 127 reach glyphAdvance as positive codes.
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            advance = 0.0f;
            continue;
        }
        advance += kit::glyphAdvance(c);
        // Updated at every glyph rather than at each newline, so the last line counts without one
        // after it.
        widestAdvance = std::max(widestAdvance, advance);
    }
    const float left = float(wx) - highlightPadding;
    // wy is measured from the window's bottom, so it is flipped first. In a window 600 high, wy =
    // 500 puts the baseline at 100 and the box's top at 100 - 11 - 4 = 85.
    const float top = float(ofGetHeight() - wy) - fontAscent - highlightPadding;
    const float width = widestAdvance + 2.0f * highlightPadding;
    const float height = fontAscent + fontDescent + float((lines - 1) * kit::bitmapLineHeight) +
                         2.0f * highlightPadding;
    // Fill, rectangle mode and colour are all changed below, and the matching pop gives the
    // caller's back.
    ofPushStyle();
    ofFill();
    // left and top are a corner, so a caller's centre mode would shift the box by half its size.
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofSetColor(background);
    ofPushMatrix();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The box is already in window pixels, and the caller's transform would move it a second time.
    // The matrix is popped before the text, which does need that transform.
    ofLoadMatrix(identity);
    ofDrawRectangle(left, top, width, height);
    ofPopMatrix();
    ofSetColor(foreground);
    // The text is given away only here, after the loop above has measured it.
    ofDrawBitmapString(std::move(text), x, y);
    ofPopStyle();
}

void ofDrawBitmapStringHighlight(std::string text, const ofPoint& p, const ofColor& background,
                                 const ofColor& foreground) {
    ofDrawBitmapStringHighlight(std::move(text), p.x, p.y, background, foreground);
}

// ------------------------------------------------- smoothing, antialiasing

namespace {

// What was last asked for, kept apart from GL: the getters answer from these two, with a screen or
// without.
bool bSmoothing = false;
bool bAntiAliasing = false;

// What is pending was drawn as it was asked for, before the change.
void setCapability(GLenum capability, bool on) {
    // The callers set their flag before this test, so with no screen the request is still
    // remembered though GL is not touched.
    if (!kit::hasScreen())
        return;
    kit::flushDrawing();
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

void ofEnableSmoothing() {
    bSmoothing = true;
    setCapability(GL_LINE_SMOOTH, true);
}

void ofDisableSmoothing() {
    bSmoothing = false;
    setCapability(GL_LINE_SMOOTH, false);
}

void ofEnableAntiAliasing() {
    bAntiAliasing = true;
    setCapability(GL_MULTISAMPLE, true);
}

void ofDisableAntiAliasing() {
    bAntiAliasing = false;
    setCapability(GL_MULTISAMPLE, false);
}

bool ofGetSmoothing() {
    return bSmoothing;
}

bool ofGetAntiAliasing() {
    return bAntiAliasing;
}
