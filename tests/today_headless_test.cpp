// Today's drawing and window calls with no screen, linked with a trap in
// place of every GL, GLU, GLUT, GLX and Xlib function the kit refers to
// (glTraps.sh): each reaches an attached device as the window would draw
// it, with no GL call, and the window's getters answer with the headless
// size.

#include "deviceLog.h"
#include "glTraps.h"

#include "ofMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Each name is followed by a space, so an empty list gives "" and a failed comparison with ""
// prints the names that were called.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += name + " ";
    return out;
}

// Each test starts from the same 320 x 240 size, colour, fill and circle resolution, set again
// here because these are global and an earlier test may have changed them.
class TodayHeadless : public ::testing::Test {
  protected:
    void SetUp() override {
        ofSetupHeadless(320, 240);
        ofSetupScreen();
        ofSetColor(250, 150, 40);
        ofFill();
        ofSetCircleResolution(ofDefaultCircleResolution);
        // The order matters: calls trapped during the set-up above are forgotten first, and the
        // device is attached last, so both records begin with the test's own drawing.
        forgetGlCalls();
        ofAttachDevice(&device);
    }
    void TearDown() override {
        ofDetachDevice(&device);
        // Checked after every test in the fixture, so a test body need not look for GL calls
        // itself.
        EXPECT_EQ(joined(trappedGlCalls()), "");
    }

    LoggingDevice device;
};

TEST_F(TodayHeadless, RoundedRectangleIsOneClosedContourOnItsOutline) {
    for (int resolution : {72, 12, 4, 3}) {
        SCOPED_TRACE(resolution);
        // The log grows with each draw, so without this the second resolution would find two calls
        // instead of one.
        device.calls.clear();
        ofSetCircleResolution(resolution);
        ofDrawRectRounded(40, 30, 100, 60, 20);
        ASSERT_EQ(device.calls.size(), 1u);
        const DeviceCall& call = device.calls[0];
        EXPECT_EQ(call.kind, "shape");
        ASSERT_EQ(call.ends.size(), 1u);
        EXPECT_TRUE(call.closed[0]);
        EXPECT_TRUE(call.style.bFill);
        // A corner of n segments has n + 1 points: 72 gives 18 segments and 19 points, 12 gives 4
        // points, 4 gives 2. At 3 the division gives 0, which max raises to one segment.
        const int perCorner = std::max(1, resolution / 4) + 1;
        ASSERT_EQ(call.ends[0], 4 * perCorner);
        // Every point is on a corner's arc, within the corner's square.
        const float centres[4][2] = {{60, 50}, {120, 50}, {120, 70}, {60, 70}};
        for (int i = 0; i < call.ends[0]; ++i) {
            const float x = call.values[2 * i], y = call.values[2 * i + 1];
            // Points come corner by corner, so the whole division picks the centre: with 19 per
            // corner, points 0 to 18 belong to (60, 50) and 19 to 37 to (120, 50).
            const float* c = centres[i / perCorner];
            EXPECT_NEAR(std::hypot(x - c[0], y - c[1]), 20.0f, 1e-3f) << i;
            EXPECT_TRUE(x >= 40 - 1e-3f && x <= 140 + 1e-3f && y >= 30 - 1e-3f && y <= 90 + 1e-3f)
                << x << ", " << y;
        }
        // Each corner runs from one side to the next, clockwise on screen.
        EXPECT_NEAR(call.values[0], 40, 1e-3f);
        EXPECT_NEAR(call.values[1], 50, 1e-3f);
        // The first corner's last point has index perCorner - 1, so its x is at 2 * perCorner - 2:
        // the arc from (40, 50) ends at (60, 30).
        EXPECT_NEAR(call.values[2 * perCorner - 2], 60, 1e-3f);
        EXPECT_NEAR(call.values[2 * perCorner - 1], 30, 1e-3f);
    }
}

TEST_F(TodayHeadless, HighlightIsAnUprightBoxThenTheTextAndTheColourComesBack) {
    ofTranslate(100, 80);
    ofRotateDeg(30);
    ofDrawBitmapStringHighlight("hi\nthere", 0, 0, ofColor::navy, ofColor::yellow);
    ASSERT_EQ(device.calls.size(), 2u);
    const DeviceCall& box = device.calls[0];
    EXPECT_EQ(box.kind, "rect");
    // The translation and rotation move the anchor but must not tilt the box. The text's (0, 0)
    // lands on (100, 80), which the turn about that point leaves in place.
    const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(box.m, identity) << "upright, in window pixels";
    // The box starts 4 left of 100 and 15 above 80. Its width is 48, from the five letters of the
    // longer line "there", and its height is 34.
    EXPECT_EQ(box.values, (std::vector<float>{96, 65, 5 * 8 + 8, 11 + 2 + 13 + 8}));
    EXPECT_FLOAT_EQ(box.style.color[2], 128 / 255.0f);
    EXPECT_TRUE(box.style.bFill);
    const DeviceCall& text = device.calls[1];
    EXPECT_EQ(text.kind, "bitmapText");
    // Two letters and five: the line break makes no glyph.
    ASSERT_EQ(text.glyphs.size(), 7u);
    EXPECT_EQ(text.glyphs[0].c, 'h');
    EXPECT_EQ(text.style.color[0], 1.0f);
    EXPECT_EQ(text.style.color[2], 0.0f);
    EXPECT_EQ(ofGetStyle().color, ofColor(250, 150, 40)) << "the colour is put back";
}

TEST_F(TodayHeadless, TransformsByUnitAreTheKitsOwn) {
    // The screen is set up afresh before each transform so that they don't pile up, and the
    // sixteen values are copied because the next call changes the current matrix.
    const auto matrixAfter = [](void (*transform)()) {
        ofSetupScreen();
        transform();
        const float* m = ofGetCurrentModelview();
        return std::vector<float>(m, m + 16);
    };
    const auto near = [](const std::vector<float>& a, const std::vector<float>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i] - b[i]) > 1e-5f)
                return false;
        return true;
    };
    EXPECT_TRUE(near(matrixAfter([] { ofRotateDeg(30); }), matrixAfter([] { ofRotate(30); })));
    EXPECT_TRUE(
        near(matrixAfter([] { ofRotateRad(float(PI / 6)); }), matrixAfter([] { ofRotate(30); })));
    EXPECT_TRUE(
        near(matrixAfter([] { ofRotateXDeg(40); }), matrixAfter([] { ofRotate(40, 1, 0, 0); })));
    // One radian is RAD_TO_DEG degrees, about 57.3, so both sides make the same turn about y.
    EXPECT_TRUE(near(matrixAfter([] { ofRotateYRad(1); }),
                     matrixAfter([] { ofRotate(float(RAD_TO_DEG), 0, 1, 0); })));
    EXPECT_TRUE(near(matrixAfter([] { ofScale(3); }), matrixAfter([] { ofScale(3, 3, 3); })));
    EXPECT_TRUE(near(matrixAfter([] { ofTranslate(glm::vec3(1, 2, 3)); }),
                     matrixAfter([] { ofTranslate(1, 2, 3); })));
}

TEST_F(TodayHeadless, WindowInputAndStateCallsAnswerWithNoWindow) {
    EXPECT_EQ(ofGetWindowWidth(), 320);
    EXPECT_EQ(ofGetWindowHeight(), 240);
    EXPECT_EQ(ofGetWindowSize(), glm::vec2(320, 240));
    EXPECT_EQ(ofGetScreenWidth(), 320);
    EXPECT_EQ(ofGetScreenHeight(), 240);
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOW);
    EXPECT_EQ(ofGetMouseX(), 0);
    EXPECT_EQ(ofGetPreviousMouseY(), 0);
    EXPECT_FALSE(ofGetMousePressed());
    EXPECT_FALSE(ofGetKeyPressed());
    EXPECT_FALSE(ofGetKeyPressed(OF_KEY_SHIFT));
    EXPECT_FALSE(ofGetKeyPressed(100000)) << "a code no key has";
    ofEnableSmoothing();
    ofEnableAntiAliasing();
    EXPECT_TRUE(ofGetSmoothing());
    EXPECT_TRUE(ofGetAntiAliasing());
    ofDisableSmoothing();
    ofDisableAntiAliasing();
    ofSetBackgroundColor(ofColor::olive);
    EXPECT_EQ(ofGetBackgroundColor(), ofColor(128, 128, 0));
    ofClear(51, 255);
    // One call in all: the smoothing switches and the background colour above send nothing to the
    // device.
    ASSERT_EQ(device.calls.size(), 1u);
    EXPECT_EQ(device.calls[0].kind, "clear");
    // 51 / 255 is 0.2, repeated for red, green and blue; the second argument is alpha, 255
    // becoming 1.
    EXPECT_EQ(device.calls[0].values, (std::vector<float>{0.2f, 0.2f, 0.2f, 1.0f}));
}

} // namespace
