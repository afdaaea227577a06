/*
 * Records what the kit hands to a drawing device and compares it with a table of expected calls.
 * The overrides copy their arguments into a DeviceCall through called() and pass it to keep(),
 * which logs it and then notifies onCall. The table's expectations go through called() too, so
 * both sides lay out their numbers alike. Its drawing lambdas run only when a test calls them, and
 * they share the kit's current style, transform and rectangle mode: each case starts from what the
 * one before left, so reordering or dropping a case changes what later ones draw.
 */
#include "deviceLog.h"

#include "ofMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

// The call is logged before onCall runs, so the callback finds it already in calls. It gets a
// reference into the vector, which a later call may invalidate by growing it; a callback that
// keeps the data must copy it.
void LoggingDevice::keep(DeviceCall call) {
    calls.push_back(std::move(call));
    if (onCall)
        onCall(calls.back());
}

namespace {

// Copies the style and the 16 matrix floats, so the entry outlives the caller's arrays. A null m,
// passed for text, clears and frame starts, leaves the matrix all zeros rather than identity.
DeviceCall called(const char* kind, const ofDeviceStyle& s, const float* m,
                  std::vector<float> values) {
    DeviceCall call;
    call.kind = kind;
    call.style = s;
    if (m != nullptr)
        std::copy(m, m + 16, call.m.begin());
    call.values = std::move(values);
    return call;
}

} // namespace

void LoggingDevice::ellipse(const ofDeviceStyle& s, const float* m, float cx, float cy, float rx,
                            float ry) {
    keep(called("ellipse", s, m, {cx, cy, rx, ry}));
}

void LoggingDevice::rect(const ofDeviceStyle& s, const float* m, float x, float y, float w,
                         float h) {
    keep(called("rect", s, m, {x, y, w, h}));
}

void LoggingDevice::line(const ofDeviceStyle& s, const float* m, float x1, float y1, float x2,
                         float y2) {
    keep(called("line", s, m, {x1, y1, x2, y2}));
}

void LoggingDevice::triangle(const ofDeviceStyle& s, const float* m, const float* xy) {
    // Two pointers in braces make a vector from the range between them: six floats, three x, y
    // pairs.
    keep(called("triangle", s, m, {xy, xy + 6}));
}

void LoggingDevice::bezier(const ofDeviceStyle& s, const float* m, const float* xy) {
    keep(called("bezier", s, m, {xy, xy + 8}));
}

void LoggingDevice::curve(const ofDeviceStyle& s, const float* m, const float* xy) {
    keep(called("curve", s, m, {xy, xy + 8}));
}

void LoggingDevice::shape(const ofDeviceStyle& s, const float* m, const float* xy, const int* ends,
                          const bool* closed, int contours) {
    // Each entry of ends is the running count of points up to the end of its contour, so the last
    // one is the total: ends {3, 5} means 5 points, 10 floats. With no contours ends is not read
    // and the values stay empty.
    DeviceCall call = called("shape", s, m, {xy, xy + 2 * (contours > 0 ? ends[contours - 1] : 0)});
    call.ends.assign(ends, ends + contours);
    call.closed.assign(closed, closed + contours);
    keep(std::move(call));
}

void LoggingDevice::bitmapText(const ofDeviceStyle& s, const ofBitmapGlyph* glyphs, int count,
                               const ofBitmapFont& font) {
    DeviceCall call = called("bitmapText", s, nullptr, {});
    call.glyphs.assign(glyphs, glyphs + count);
    call.font = font;
    keep(std::move(call));
}

void LoggingDevice::clear(const float* rgba) {
    keep(called("clear", ofDeviceStyle(), nullptr, {rgba, rgba + 4}));
}

void LoggingDevice::frameStarted(const float* background, bool cleared) {
    DeviceCall call =
        called("frameStarted", ofDeviceStyle(), nullptr, {background, background + 4});
    call.cleared = cleared;
    keep(std::move(call));
}

void LoggingDevice::image(const ofDeviceStyle& s, const float* m, const ofDeviceImage& img, float x,
                          float y, float w, float h, float sx, float sy, float sw, float sh) {
    DeviceCall call = called("image", s, m, {x, y, w, h, sx, sy, sw, sh});
    call.image = img;
    keep(std::move(call));
}

namespace {

using Matrix = std::array<float, 16>;

const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Column by column, as GL holds them: a * b applies b first.
Matrix operator*(const Matrix& a, const Matrix& b) {
    // Must start at zero, as the loops add into it.
    Matrix out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                out[4 * c + r] += a[4 * k + r] * b[4 * c + k];
    return out;
}

Matrix translation(float x, float y) {
    Matrix m = identity;
    m[12] = x, m[13] = y;
    return m;
}

Matrix scaling(float x, float y) {
    Matrix m = identity;
    m[0] = x, m[5] = y;
    return m;
}

// About z: clockwise on screen, y pointing down.
Matrix rotation(double degrees) {
    // At 90 degrees c is about 0 and s is 1, so (1, 0) goes to (0, 1), which is down the screen.
    // The cosine of a rounded PI is not exactly 0, one reason matrices are compared with a
    // tolerance.
    const float c = float(std::cos(degrees * PI / 180.0)),
                s = float(std::sin(degrees * PI / 180.0));
    Matrix m = identity;
    m[0] = c, m[1] = s, m[4] = -s, m[5] = c;
    return m;
}

ofDeviceStyle styled(float r, float g, float b, float a, bool fill, float width, bool blending,
                     int resolution) {
    ofDeviceStyle s;
    s.color[0] = r, s.color[1] = g, s.color[2] = b, s.color[3] = a;
    s.bFill = fill;
    s.lineWidth = width;
    s.bBlending = blending;
    s.circleResolution = resolution;
    return s;
}

DeviceCall expect(const char* kind, const ofDeviceStyle& s, const Matrix& m,
                  std::vector<float> values) {
    return called(kind, s, m.data(), std::move(values));
}

// The font stays at its default, since expectCall does not compare it.
DeviceCall expectText(const ofDeviceStyle& s, std::vector<ofBitmapGlyph> glyphs) {
    DeviceCall call = called("bitmapText", s, nullptr, {});
    call.glyphs = std::move(glyphs);
    return call;
}

} // namespace

std::vector<KitCallCase> kitCallTable() {
    const Matrix moved = translation(100, 50);
    // Rotates first, then moves: (10, 0) turns to (0, 10) and lands on (100, 60).
    const Matrix turned = moved * rotation(90);
    // Written column by column, so the translation (7, 8) stands in the last four: (1, 2) goes to
    // (2 - 1 + 7, 0.5 + 4 + 8) = (8, 12.5).
    const Matrix loaded = {2, 0.5f, 0, 0, -0.5f, 2, 0, 0, 0, 0, 1, 0, 7, 8, 0, 1};
    const ofDeviceStyle red = styled(1, 0, 0, 1, true, 1, false, 72);
    const ofDeviceStyle outlined = styled(1, 0, 0, 1, false, 3, false, 72);
    // Width 3 outlasts the outlined ellipse and holds for both rectangles, until the line case
    // sets it back to 1.
    const ofDeviceStyle filled3 = styled(1, 0, 0, 1, true, 3, false, 72);
    const ofDeviceStyle filled1 = styled(1, 0, 0, 1, true, 1, false, 72);
    const ofDeviceStyle blue = styled(0, 0, 1, 128 / 255.0f, true, 1, true, 12);
    const ofDeviceStyle green = styled(0, 1, 0, 1, false, 2, false, 12);
    const ofDeviceStyle yellow = styled(1, 1, 0, 1, true, 1, true, 12);
    // 0x33, 0x66 and 0x99 are 51, 102 and 153, so this one style serves both the case that sets
    // ofColor(51, 102, 153) and the one that sets 0x336699.
    const ofDeviceStyle hex =
        styled(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1, true, 1, true, 12);
    const ofDeviceStyle none;
    // The text's point goes through the transform; each glyph's cell has
    // its corner 4 left of and 16 above its point, 8 on per glyph, 13 down
    // per line.
    return {
        {"a circle, the style set from scratch",
         [] {
             // Sets transform, rectangle mode and style explicitly, so that whatever was drawn
             // before the table has no bearing on it.
             ofSetupScreen();
             ofSetRectMode(OF_RECTMODE_CORNER);
             ofSetCircleResolution(72);
             ofDisableAlphaBlending();
             ofSetLineWidth(1);
             ofFill();
             ofSetColor(255, 0, 0);
             ofCircle(10, 20, 5);
         },
         expect("ellipse", red, identity, {10, 20, 5, 5})},
        {"an ellipse outlined 3 wide, its radii half its size",
         [] {
             ofNoFill();
             ofSetLineWidth(3);
             ofEllipse(30, 40, 20, 10);
         },
         expect("ellipse", outlined, identity, {30, 40, 10, 5})},
        {"a rectangle by its centre, handed over by its corner",
         [] {
             // The corner is the centre less half the size: 50 - 20 / 2 = 40 and 60 - 10 / 2 = 55.
             ofFill();
             ofSetRectMode(OF_RECTMODE_CENTER);
             ofRect(50, 60, 20, 10);
         },
         expect("rect", filled3, identity, {40, 55, 20, 10})},
        {"a rectangle of negative width by its corner",
         [] {
             ofSetRectMode(OF_RECTMODE_CORNER);
             ofDrawRectangle(ofPoint(1, 2), -3, 4);
         },
         expect("rect", filled3, identity, {1, 2, -3, 4})},
        {"a line, translated",
         [] {
             ofSetLineWidth(1);
             ofTranslate(100, 50);
             ofFlush();
             ofLine(0, 0, 10, 10);
         },
         expect("line", filled1, moved, {0, 0, 10, 10})},
        {"a triangle, pushed and rotated",
         [] {
             // This push stays open through the Bezier case and is popped by the curve case, which
             // so loses the rotation and the scale together.
             ofPushMatrix();
             ofRotate(90);
             ofTriangle(0, 0, 10, 0, 0, 10);
         },
         expect("triangle", filled1, turned, {0, 0, 10, 0, 0, 10})},
        {"a Bezier outlined, scaled",
         [] {
             ofScale(2, 3);
             ofNoFill();
             ofBezier(0, 0, 10, 0, 10, 10, 0, 10);
         },
         expect("bezier", styled(1, 0, 0, 1, false, 1, false, 72), turned * scaling(2, 3),
                {0, 0, 10, 0, 10, 10, 0, 10})},
        {"a curve, popped back to the translation",
         [] {
             ofPopMatrix();
             ofFill();
             ofDrawCurve(0, 0, 5, 5, 10, 0, 15, 5);
         },
         expect("curve", filled1, moved, {0, 0, 5, 5, 10, 0, 15, 5})},
        {"a circle blended, translucent, of 12 segments",
         [] {
             ofEnableAlphaBlending();
             ofSetColor(0, 0, 255, 128);
             ofSetCircleResolution(12);
             ofDrawCircle(ofPoint(5, 5), 2);
         },
         expect("ellipse", blue, moved, {5, 5, 2, 2})},
        {"a line in a pushed style",
         [] {
             // The pushed style is popped at the start of the next case, which expects the
             // translucent blue, fill, blending and width 1 back.
             ofPushStyle();
             ofSetColor(0, 255, 0);
             ofNoFill();
             ofDisableAlphaBlending();
             ofSetLineWidth(2);
             ofDrawLine(1, 1, 2, 2);
         },
         expect("line", green, moved, {1, 1, 2, 2})},
        {"a shape of two contours in the popped style",
         [] {
             // The argument of ofNextContour closes the contour it ends, that of ofEndShape the
             // last one, hence closed {true, false}; ends counts 3 points, then 3 + 2 = 5.
             ofPopStyle();
             ofBeginShape();
             ofVertex(0, 0);
             ofVertex(10, 0);
             ofVertex(10, 10);
             ofNextContour(true);
             ofVertex(20, 20);
             ofVertex(30, 20);
             ofEndShape(false);
         },
         [&] {
             DeviceCall call = expect("shape", blue, moved, {0, 0, 10, 0, 10, 10, 20, 20, 30, 20});
             call.ends = {3, 5};
             call.closed = {true, false};
             return call;
         }()},
        {"bitmap text of two lines, translated",
         [] {
             // (10, 30) moves to (110, 80), whose cell corner is (106, 64). The i follows at 106 +
             // 8 = 114, and the A returns to x 106 at 64 + 13 = 77.
             ofSetColor(255, 255, 0);
             ofDrawBitmapString("Hi\nA", 10, 30);
         },
         expectText(yellow, {{'H', 106, 64}, {'i', 114, 64}, {'A', 106, 77}})},
        {"bitmap text whose start alone is rotated and scaled",
         [] {
             // (10, 0) is scaled to (20, 0), turned to (0, 20) and moved to (100, 70), giving the
             // corner (96, 54). The next glyph is still 8 on, not 16, and along the screen's x,
             // not the rotated one.
             ofPushMatrix();
             ofRotate(90);
             ofScale(2, 2);
             ofDrawBitmapString("ab", 10, 0);
             ofPopMatrix();
         },
         expectText(yellow, {{'a', 96, 54}, {'b', 104, 54}})},
        {"a clear, its colour out of range kept to 0-1", [] { ofClear(300, -5, 127.5f, 0); },
         expect("clear", none, identity, {1, 0, 0.5f, 0})},
        {"a triangle under a loaded matrix, in a style set whole",
         [loaded] {
             // The matrix is captured by value because this runs after kitCallTable has returned.
             // Loading it replaces the standing translation instead of multiplying into it.
             ofStyle style;
             style.color = ofColor(51, 102, 153);
             style.bBlending = true;
             style.circleResolution = 12;
             ofSetStyle(style);
             ofLoadMatrix(loaded.data());
             ofDrawTriangle(ofPoint(1, 2), ofPoint(3, 4), ofPoint(5, 7));
         },
         expect("triangle", hex, loaded, {1, 2, 3, 4, 5, 7})},
        {"an ellipse turned about an axis of any length, in a hex colour",
         [] {
             // Drops the loaded matrix, so that the rotation alone is expected. The axis length of
             // 5 must not alter the angle or scale.
             ofSetupScreen();
             ofRotate(30, 0, 0, 5);
             ofSetHexColor(0x336699);
             ofDrawEllipse(4, 5, 6, 8);
         },
         expect("ellipse", hex, rotation(30), {4, 5, 3, 4})},
        {"a part of an image, centred, its part cut to the image",
         [] {
             // Made when the case first runs, not when the table is built, and kept for later
             // runs.
             static const ofImage image = [] {
                 ofImage made;
                 ofPixels pixels;
                 pixels.allocate(6, 4, OF_IMAGE_COLOR);
                 made.setFromPixels(pixels);
                 return made;
             }();
             ofSetRectMode(OF_RECTMODE_CENTER);
             // From (2, 1) a 6 x 4 image has only 4 x 3 pixels left of the 8 x 4 asked for. The
             // drawn size shrinks in proportion, to 40 * 4 / 8 = 20 by 20 * 3 / 4 = 15, while the
             // corner stays where the whole part's would be, at (-10, 10).
             image.drawSubsection(10, 20, 40, 20, 2, 1, 8, 4);
             ofSetRectMode(OF_RECTMODE_CORNER);
         },
         // 40 x 20 centred on (10, 20), of which the part's first 4 x 3
         // source pixels, of 8 x 4, are the image's.
         expect("image", hex, rotation(30), {-10, 10, 20, 15, 2, 1, 4, 3})},
    };
}

// A failed ASSERT leaves only this function, so the caller goes on to its next statement; the
// trace names the case in each failure. The font, the image and the cleared flag are not compared.
void expectCall(const DeviceCall& got, const KitCallCase& c) {
    SCOPED_TRACE(c.what);
    const DeviceCall& want = c.expected;
    ASSERT_EQ(got.kind, want.kind);
    if (want.kind != "clear" && want.kind != "frameStarted") {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got.style.color[i], want.style.color[i], 1e-6) << "colour " << i;
        EXPECT_EQ(got.style.bFill, want.style.bFill);
        EXPECT_EQ(got.style.lineWidth, want.style.lineWidth);
        EXPECT_EQ(got.style.bBlending, want.style.bBlending);
        EXPECT_EQ(got.style.circleResolution, want.style.circleResolution);
    }
    // Text, clears and frame starts are logged without a matrix, whereas the table's clear carries
    // identity, so comparing them would fail.
    if (want.kind != "clear" && want.kind != "frameStarted" && want.kind != "bitmapText") {
        // The tolerance grows with the entry: 0.00001 around 0, about 0.001 around 100.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(got.m[i], want.m[i], 1e-5f * (1.0f + std::fabs(want.m[i])))
                << "matrix " << i;
    }
    // Sizes are asserted before the loop, as it indexes got by the expected length.
    ASSERT_EQ(got.values.size(), want.values.size());
    for (size_t i = 0; i < want.values.size(); ++i)
        EXPECT_FLOAT_EQ(got.values[i], want.values[i]) << "value " << i;
    EXPECT_EQ(got.ends, want.ends);
    EXPECT_EQ(got.closed, want.closed);
    ASSERT_EQ(got.glyphs.size(), want.glyphs.size());
    for (size_t i = 0; i < want.glyphs.size(); ++i) {
        EXPECT_EQ(got.glyphs[i].c, want.glyphs[i].c) << "glyph " << i;
        EXPECT_EQ(got.glyphs[i].x, want.glyphs[i].x) << "glyph " << i;
        EXPECT_EQ(got.glyphs[i].y, want.glyphs[i].y) << "glyph " << i;
    }
}
