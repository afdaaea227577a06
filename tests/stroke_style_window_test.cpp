// Stroke styles in the kit's window: a dashed hairline is dashed, and the
// canvas's styles set while its drawing is disabled reach the kit when it
// is enabled again. The shapes of caps, joins and dashes against the file
// are the parity table's (tests/parity).

#include "duoCanvas.h"
#include "glScreen.h"
#include "ofMain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool inked(const Image& img, int x, int y) {
    return (img.at(x, y) & 0xffffff) != 0;
}

} // namespace

TEST(StrokeStyleWindow, ADashedHairlineIsDashed) {
    ofBackground(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofSetLineWidth(1);
    beginFrame();
    ofSetLineDash({10, 10});
    ofDrawLine(20, 100.5f, 220, 100.5f);
    ofSetLineCap(OF_LINE_CAP_ROUND);
    ofSetLineDash({0, 20});
    ofDrawLine(20, 150.5f, 220, 150.5f);
    ofNoLineDash();
    ofSetLineCap(OF_LINE_CAP_BUTT);
    const Image img = captureFrame();
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        // On from 20 + 20k for 10, then off for 10.
        EXPECT_TRUE(inked(img, 25 + 20 * k, 100));
        EXPECT_FALSE(inked(img, 35 + 20 * k, 100));
        // A dot every 20 pixels, nothing between.
        EXPECT_TRUE(inked(img, 20 + 20 * k, 150) || inked(img, 19 + 20 * k, 150));
        EXPECT_FALSE(inked(img, 30 + 20 * k, 150));
    }
}

TEST(StrokeStyleWindow, StylesSetWhileDisabledReachTheKitWhenEnabled) {
    duoCanvas canvas;
    canvas.disableDraw();
    canvas.setLineCap(OF_LINE_CAP_SQUARE);
    canvas.setLineJoin(OF_LINE_JOIN_ROUND);
    canvas.setMiterLimit(3);
    canvas.setLineDash({4, 2}, 1);
    EXPECT_EQ(ofGetLineCap(), OF_LINE_CAP_BUTT);
    EXPECT_TRUE(ofGetLineDash().empty());
    canvas.enableDraw();
    EXPECT_EQ(ofGetLineCap(), OF_LINE_CAP_SQUARE);
    EXPECT_EQ(ofGetLineJoin(), OF_LINE_JOIN_ROUND);
    EXPECT_EQ(ofGetMiterLimit(), 3.0f);
    EXPECT_EQ(ofGetLineDash(), (std::vector<float>{4, 2}));
    EXPECT_EQ(ofGetLineDashOffset(), 1.0f);
    // popStyle hands the saved style back to the kit as well.
    canvas.pushStyle();
    canvas.noLineDash();
    EXPECT_TRUE(ofGetLineDash().empty());
    canvas.popStyle();
    EXPECT_EQ(ofGetLineDash(), (std::vector<float>{4, 2}));
    canvas.setLineCap(OF_LINE_CAP_BUTT);
    canvas.setLineJoin(OF_LINE_JOIN_MITER);
    canvas.setMiterLimit(10);
    canvas.noLineDash();
}
