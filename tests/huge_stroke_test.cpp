// Strokes far larger than the window, drawn through the canvas: what shows
// is what a small drawing of the same pixels shows, and the call costs
// what shows rather than the stroke's size.

#include "threadTime.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "ofMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// The GL driver rasterises on the drawing thread, so the thread's CPU time
// holds the filling of the stroke too. Set before the test window is made.
const bool rasteriseOnThisThread = setenv("LP_NUM_THREADS", "0", 1) == 0;

const double huge = 1048576; // 2^20: far past the window, within cairo's reach

struct HugeStroke {
    const char* name;
    float lineWidth;
    // The huge stroke through the canvas, and the same pixels drawn small.
    std::function<void(duoCanvas&)> stroke;
    std::function<void(duoCanvas&)> small;
    int mostPixelsApart;
};

Image drawnWith(const std::function<void(duoCanvas&)>& draw, float lineWidth, int alpha,
                double* seconds = nullptr) {
    ofBackground(0, 0, 0);
    beginFrame();
    duoCanvas canvas;
    canvas.setColor(255, 255, 255, alpha);
    canvas.setLineWidth(lineWidth);
    if (alpha < 255)
        ofEnableAlphaBlending();
    const double started = threadSeconds();
    draw(canvas);
    ofFlush();
    glFinish();
    if (seconds != nullptr)
        *seconds = threadSeconds() - started;
    ofDisableAlphaBlending();
    return captureFrame();
}

int pixelsApart(const Image& a, const Image& b) {
    int apart = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        apart += (a.pixels[i] & 0xffffff) != (b.pixels[i] & 0xffffff);
    return apart;
}

} // namespace

TEST(HugeStroke, ShowsWhatASmallDrawingOfItsPixelsShowsAtTheCostOfWhatShows) {
    ASSERT_TRUE(rasteriseOnThisThread);
    const HugeStroke cases[] = {
        // The canvas campaign's: an arc of more than two turns whose stroke,
        // billions of pixels wide, covers the window thousands of times.
        {"the window inside the stroke", 4294967296.0f,
         [](duoCanvas& c) {
             c.noFill();
             c.arc(1.2e-38, 0, huge, -8388604, 4294967168.0);
         },
         [](duoCanvas& c) { c.rect(0, 0, 320, 240); }, 0},
        // Half the width is the radius less 60: the ring's hole, 60 pixels
        // across, at the window's centre, every segment's stroke crossing
        // the window.
        {"the hole of the ring in the window", float(2 * (huge - 60)),
         [](duoCanvas& c) {
             c.noFill();
             c.circle(160, 120, huge);
         },
         [](duoCanvas& c) {
             c.rect(0, 0, 320, 240);
             c.setColor(0, 0, 0, 255);
             c.circle(160, 120, 60);
         },
         // Both outlines lie within a tenth of a pixel of the circle, so
         // only pixels on its edge may differ.
         48},
        // The ring's rim across the window: a band from y = 90 to 150.
        {"the rim across the window", 60,
         [](duoCanvas& c) {
             c.noFill();
             c.arc(160, 120 + huge, huge, -0.75 * PI, -0.25 * PI);
         },
         [](duoCanvas& c) { c.rect(-10, 90, 340, 60); }, 0},
    };
    for (const HugeStroke& s : cases)
        for (const int alpha : {255, 128}) {
            SCOPED_TRACE(std::string(s.name) + (alpha < 255 ? ", translucent" : ", opaque"));
            double seconds = 0;
            const Image stroked = drawnWith(s.stroke, s.lineWidth, alpha, &seconds);
            const Image small = drawnWith(s.small, 1, alpha);
            EXPECT_LT(seconds, callBound);
            EXPECT_LE(pixelsApart(stroked, small), s.mostPixelsApart);
        }
}
