// The window's clips, by the pixels of a real GL context: a busy scene drawn
// under each clip must be the same scene unclipped inside the clip and the
// background outside it, translucent wide strokes (which use the stencil
// too) included; clips nest, end with their push, and bad calls are said
// in one line.

#include "canvasChecks.h"
#include "glScreen.h"
#include "kitClip.h"
#include "kitDevices.h"

#include "ofMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The grey that SetUp gives ofBackground and that `background` packs for comparison, so the two
// agree only through this constant. scene() covers the whole window with opaque colours, so this
// grey can show only where a clip kept the scene out.
const int bgGrey = 20;

// Row 0 is the window's top row, so x and y are the kit's own pixels. The mask drops the top byte,
// leaving red, green and blue; x and y are not range-checked.
uint32_t at(const Image& image, int x, int y) {
    return image.pixels[size_t(y) * image.width + x] & 0xffffff;
}

// Packed as at() returns a pixel, with red highest and the top byte zero: 20 in each channel gives
// 0x141414.
const uint32_t background = (uint32_t(bgGrey) << 16) | (uint32_t(bgGrey) << 8) | uint32_t(bgGrey);

// Everything the kit draws with: opaque fills and outlines, hairlines,
// translucent wide strokes crossing themselves and each other (the once
// queue's stencil marks), glyphs.
void scene() {
    ofFill();
    for (int i = 0; i < 8; ++i) {
        ofSetColor(40 + 25 * i, 200 - 20 * i, 90);
        // Eight opaque columns 40 wide and 240 high fill the 320 by 240 window, so a pixel that a
        // clip wrongly hides or shows differs from what is expected wherever it lies.
        ofDrawRectangle(float(40 * i), 0, 40, 240);
    }
    ofNoFill();
    ofSetColor(250, 250, 250);
    ofDrawCircle(160, 120, 70);
    ofDrawLine(0, 0, 320, 240);
    // From here a pixel blended twice by one stroke, or missed, changes its tone. The outlines
    // stay strokes because ofNoFill above still holds, and with k the first two corners move
    // inwards while the last two are shared, so the two strokes overlap.
    ofEnableAlphaBlending();
    ofSetLineWidth(14);
    ofSetColor(255, 0, 0, 128);
    for (int k = 0; k < 2; ++k) {
        ofBeginShape();
        ofVertex(60 + 30 * k, 200);
        ofVertex(260 - 30 * k, 40);
        ofVertex(270, 190);
        ofVertex(50, 60);
        ofEndShape(true);
    }
    ofSetLineWidth(1);
    ofDisableAlphaBlending();
    ofSetColor(255, 255, 0);
    ofDrawBitmapString("clipped text", 110, 125);
}

// The colour, fill, width and blending are set anew for each frame, because scene() leaves
// outlines and yellow behind and its first circle is drawn at whatever width is current.
Image frameOf(const std::function<void()>& draw) {
    beginFrame();
    ofSetColor(255, 255, 255);
    ofFill();
    ofSetLineWidth(1);
    ofDisableAlphaBlending();
    draw();
    return captureFrame();
}

// Whether a pixel's centre lies inside: +1, -1 outside, 0 within a pixel of
// the edge, where the edge's rasterisation decides.
using Inside = std::function<int(double x, double y)>;

// d is negative inside and positive outside. -1.5 gives 1, 1.5 gives -1, and anything from -1 to
// 1, both ends included, gives 0 and is left unchecked.
int bySignedDistance(double d) {
    return d < -1.0 ? 1 : d > 1.0 ? -1 : 0;
}

Inside rectangle(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) {
        // The largest of the four distances past a side, negative only when the point is within
        // all of them. For the rectangle 40, 50 to 190, 140 the centre 40.5, 90.5 gives -0.5,
        // undecided, and 41.5, 90.5 gives -1.5, inside. It needs x0 <= x1 and y0 <= y1, so the
        // case of negative size passes its corners already sorted.
        const double d = std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1));
        return bySignedDistance(d);
    };
}

Inside disc(double cx, double cy, double r) {
    // The true circle will do for one drawn with straight sides: 72 sides at radius 60 stray
    // inwards by 60 * (1 - cos 2.5°), about 0.06 of a pixel, well within the undecided band.
    return [=](double x, double y) { return bySignedDistance(std::hypot(x - cx, y - cy) - r); };
}

Inside both(Inside a, Inside b) {
    return [=](double x, double y) {
        // A sure outside wins over an undecided edge: 0 with -1 is -1, since the other shape's
        // edge cannot matter there, while 0 with 1 stays 0.
        const int p = a(x, y), q = b(x, y);
        return p == -1 || q == -1 ? -1 : p == 1 && q == 1 ? 1 : 0;
    };
}

Inside outside(Inside a) {
    return [=](double x, double y) { return -a(x, y); };
}

Inside either(Inside a, Inside b) {
    // Either is the outside of being outside both, which keeps the undecided band right: 0 with 1
    // gives 1, so an edge lying within the other shape is still checked, and 0 with -1 gives 0.
    return outside(both(outside(a), outside(b)));
}

// The five-pointed star drawn in one go, by its winding number at the
// point and a pixel round it.
std::vector<double> starPoints(double cx, double cy, double r) {
    std::vector<double> xy;
    for (int i = 0; i < 5; ++i) {
        // A step of 144 degrees is two fifths of a turn, so each point joins the next but one and
        // the edges cross. The first point is straight up, as y grows downwards: 160, 20 for a
        // star of radius 100 at 160, 120.
        const double a = (-90.0 + 144.0 * i) * M_PI / 180.0;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return xy;
}

// Counts the edges crossing the row to the right of the point, +1 going down and -1 going up; the
// sign of side tells which side of the edge the point is on. The row test takes an edge's upper
// end and leaves out its lower one, so a vertex exactly on the row is not counted twice and a
// level edge is not counted at all. The modulo closes the outline.
int winding(const std::vector<double>& xy, double x, double y) {
    int w = 0;
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const double x0 = xy[2 * i], y0 = xy[2 * i + 1];
        const double x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
        const double side = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0);
        if (y0 <= y && y1 > y && side > 0)
            ++w;
        else if (y1 <= y && y0 > y && side < 0)
            --w;
    }
    return w;
}

Inside star(double cx, double cy, double r) {
    const std::vector<double> xy = starPoints(cx, cy, r);
    return [=](double x, double y) {
        int in = 0, out = 0;
        // Nine probes, the centre and its neighbours 1.2 pixels off, stand in for a distance to
        // the edge: all in is inside, all out is outside, and a mix is an edge too near to judge.
        for (double dx : {-1.2, 0.0, 1.2})
            for (double dy : {-1.2, 0.0, 1.2})
                (winding(xy, x + dx, y + dy) != 0 ? in : out)++;
        return out == 0 ? 1 : in == 0 ? -1 : 0;
    };
}

// Draws from the same starPoints that star() tests, so the picture and the expectation cannot
// drift apart.
void drawStar(double cx, double cy, double r) {
    const std::vector<double> xy = starPoints(cx, cy, r);
    ofBeginShape();
    for (size_t i = 0; i < xy.size(); i += 2)
        ofVertex(float(xy[i]), float(xy[i + 1]));
    ofEndShape(true);
}

// Every pixel of clipped that inside puts inside is unclipped's, and every
// one it puts outside is the background; returns the pixels that were not.
size_t wrongPixels(const Image& clipped, const Image& unclipped, const Inside& inside,
                   size_t& checked) {
    size_t wrong = 0;
    // Callers also assert a lower bound on this count where it matters, since a predicate
    // answering 0 everywhere would otherwise pass with no wrong pixels.
    checked = 0;
    for (int y = 0; y < clipped.height; ++y)
        for (int x = 0; x < clipped.width; ++x) {
            const int where = inside(x + 0.5, y + 0.5);
            if (where == 0)
                continue;
            ++checked;
            const uint32_t want = where > 0 ? at(unclipped, x, y) : background;
            wrong += at(clipped, x, y) != want;
        }
    return wrong;
}

class KitClip : public ::testing::Test {
  protected:
    void SetUp() override { ofBackground(bgGrey, bgGrey, bgGrey); }
    // The background outlasts a test, so it is set back to a grey of 200, the 0xc8c8c8 that the
    // large fill test in kit_batch_test.cpp expects to see through its hole.
    void TearDown() override { ofBackground(200, 200, 200); }
};

TEST_F(KitClip, TheSceneShowsOnlyInsideTheClipAsItWouldUnclipped) {
    const Image unclipped = frameOf(scene);
    const struct {
        const char* name;
        std::function<void()> clip;
        Inside inside;
    } cases[] = {
        {"a rectangle", [] { ofClipRect(40, 50, 150, 90); }, rectangle(40, 50, 190, 140)},
        {"a rectangle of negative size", [] { ofClipRect(190, 140, -150, -90); },
         rectangle(40, 50, 190, 140)},
        {"a rectangle under the transform",
         [] {
             // The corner 10, 10 lands at 2 * 10 + 100, 2 * 10 + 20 = 120, 40 and the far corner
             // 50, 40 at 200, 100.
             ofTranslate(100, 20);
             ofScale(2, 2);
             ofClipRect(10, 10, 40, 30);
             // The transform is undone in reverse order, because the ofPopStyle that follows does
             // not restore the matrix and scene() must draw at its usual places. A matrix pop
             // would not do here, as it would end the clip too. The clip itself must stay where it
             // was set.
             ofScale(0.5f, 0.5f);
             ofTranslate(-100, -20);
         },
         rectangle(120, 40, 200, 100)},
        {"a circle",
         [] {
             ofBeginClip();
             ofDrawCircle(160, 120, 60);
             ofEndClip();
         },
         disc(160, 120, 60)},
        {"an outlined circle, its area all the same",
         [] {
             // Were the stroke counted, the clip would reach 4.5 pixels past the radius of 60,
             // beyond the undecided band, and the case would fail.
             ofNoFill();
             ofSetLineWidth(9);
             ofBeginClip();
             ofDrawCircle(160, 120, 60);
             ofEndClip();
         },
         disc(160, 120, 60)},
        {"a star crossing itself, by the non-zero rule",
         [] {
             // The outline winds twice round the star's middle, so an even-odd rule would leave a
             // hole there.
             ofBeginClip();
             drawStar(160, 120, 100);
             ofEndClip();
         },
         star(160, 120, 100)},
        {"two circles, where either is",
         [] {
             // The circles overlap between x = 150 and 170, and that part must stay inside rather
             // than cancel out.
             ofBeginClip();
             ofDrawCircle(120, 120, 50);
             ofDrawCircle(200, 120, 50);
             ofEndClip();
         },
         either(disc(120, 120, 50), disc(200, 120, 50))},
        {"everything but a circle",
         [] {
             ofBeginClip(true);
             ofDrawCircle(160, 120, 60);
             ofEndClip();
         },
         outside(disc(160, 120, 60))},
        {"everything but two overlapping shapes",
         [] {
             ofBeginClip(true);
             ofDrawCircle(160, 120, 50);
             ofDrawRectangle(150, 20, 20, 200);
             ofEndClip();
         },
         outside(either(disc(160, 120, 50), rectangle(150, 20, 170, 220)))},
        {"a rectangle, then a circle: where both are",
         [] {
             ofClipRect(0, 0, 160, 240);
             ofBeginClip();
             ofDrawCircle(160, 120, 60);
             ofEndClip();
         },
         both(rectangle(0, 0, 160, 240), disc(160, 120, 60))},
        {"a rectangle, then everything but a circle",
         [] {
             ofClipRect(60, 40, 200, 160);
             ofBeginClip(true);
             ofDrawCircle(160, 120, 50);
             ofEndClip();
         },
         both(rectangle(60, 40, 260, 200), outside(disc(160, 120, 50)))},
        {"a line, which has no area",
         [] {
             // The 20-pixel stroke adds nothing to the clip, so the clip is empty and the whole
             // window must stay background.
             ofBeginClip();
             ofSetLineWidth(20);
             ofDrawLine(0, 120, 320, 120);
             ofEndClip();
         },
         [](double, double) { return -1; }},
    };
    for (const auto& c : cases) {
        const Image clipped = frameOf([&] {
            // Only the style is saved round the clip: a width of 9 left by a case would thicken
            // the first circle of scene(). ofPushMatrix would not serve, since its pop takes away
            // the clips set after it.
            ofPushStyle();
            c.clip();
            ofPopStyle();
            scene();
            ofNoClip();
        });
        size_t checked = 0;
        EXPECT_EQ(wrongPixels(clipped, unclipped, c.inside, checked), 0u) << c.name;
        // The window has 320 * 240 = 76,800 pixels, so more than three quarters of them must have
        // been judged.
        EXPECT_GT(checked, 60000u) << c.name;
    }
}

TEST_F(KitClip, AClipEndsWithItsPushAndNoClipEndsTheSavedOnesToo) {
    const Image unclipped = frameOf(scene);
    const Inside outer = rectangle(20, 20, 300, 220), inner = disc(160, 120, 50);
    const struct {
        const char* name;
        std::function<void()> draw;
        Inside inside;
    } cases[] = {
        {"the inner clip popped, the outer one kept",
         [] {
             ofPushMatrix();
             ofClipRect(20, 20, 280, 200);
             ofPushMatrix();
             // The move places the circle at 160, 120. The pop before scene() undoes both the move
             // and the inner clip, leaving the outer rectangle.
             ofTranslate(160, 120);
             ofBeginClip();
             ofDrawCircle(0, 0, 50);
             ofEndClip();
             ofPopMatrix();
             scene();
             ofPopMatrix();
         },
         outer},
        {"both kept inside both pushes",
         [] {
             ofPushMatrix();
             ofClipRect(20, 20, 280, 200);
             ofPushMatrix();
             ofBeginClip(true);
             ofDrawCircle(160, 120, 50);
             ofEndClip();
             scene();
             ofPopMatrix();
             ofPopMatrix();
         },
         both(outer, outside(inner))},
        {"a pop past both: none",
         [] {
             ofPushMatrix();
             ofClipRect(20, 20, 280, 200);
             ofPushMatrix();
             ofClipRect(100, 100, 20, 20);
             ofPopMatrix();
             ofPopMatrix();
             scene();
         },
         [](double, double) { return 1; }},
        {"noClip inside a push: the pop brings nothing back",
         [] {
             // This clip is set before the push, so a pop that restored the saved clips would
             // bring it back and hide most of the scene.
             ofClipRect(20, 20, 280, 200);
             ofPushMatrix();
             ofClipRect(100, 100, 20, 20);
             ofNoClip();
             ofPopMatrix();
             scene();
         },
         [](double, double) { return 1; }},
        {"pushes and pops between beginClip and endClip move the shapes only",
         [] {
             ofBeginClip();
             // This pop matches a push made inside the open clip, so the clip goes on. A pop
             // reaching a push made before ofBeginClip ends it instead, as the refused calls below
             // check.
             ofPushMatrix();
             ofTranslate(160, 120);
             ofDrawCircle(0, 0, 50);
             ofPopMatrix();
             ofEndClip();
             scene();
         },
         inner},
    };
    for (const auto& c : cases) {
        const Image clipped = frameOf([&] {
            c.draw();
            ofNoClip();
        });
        size_t checked = 0;
        EXPECT_EQ(wrongPixels(clipped, unclipped, c.inside, checked), 0u) << c.name;
    }
}

TEST_F(KitClip, ClearInsideAClipClearsOnlyTheClip) {
    const Image clipped = frameOf([] {
        ofSetColor(255, 255, 255);
        ofDrawRectangle(0, 0, 320, 240);
        ofClipRect(100, 100, 50, 50);
        // glClear heeds the scissor but not the stencil test, so a clip kept in the stencil does
        // not confine a clear by itself. The two pixels read below lie one inside the rectangle
        // and one outside.
        ofClear(0, 0, 255, 255);
        ofNoClip();
    });
    EXPECT_EQ(at(clipped, 120, 120), 0x0000ffu);
    EXPECT_EQ(at(clipped, 60, 60), 0xffffffu);
}

TEST_F(KitClip, ANewFrameStartsUnclipped) {
    const Image unclipped = frameOf(scene);
    const Image next = frameOf([] {
        // Two things are left over for the next frame: a finished clip of 10 by 10 pixels and a
        // second one still open.
        ofClipRect(0, 0, 10, 10);
        ofBeginClip();
        ofDrawCircle(0, 0, 5);
        // The loop's frame: what a draw() left open is ended, then the new
        // frame's stencil is cleared and each device starts unclipped.
        kit::clipFrameEnded();
        glClear(GL_STENCIL_BUFFER_BIT);
        // The colour does not matter to the comparison, because scene() paints over the whole
        // window.
        const float bg[4] = {0, 0, 0, 1};
        kit::frameStarted(bg, false);
        scene();
    });
    size_t checked = 0;
    EXPECT_EQ(wrongPixels(
                  next, unclipped, [](double, double) { return 1; }, checked),
              0u);
}

TEST_F(KitClip, CallsThatMakeNoSenseAreRefusedInALineEach) {
    const Image unclipped = frameOf(scene);
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::function<void()> calls;
        const char* said;
        Inside inside;
    } cases[] = {
        {"a rectangle not finite", [&] { ofClipRect(nan, 0, 10, 10); },
         "ofClipRect: ", [](double, double) { return 1; }},
        {"an infinite size", [] { ofClipRect(0, 0, INFINITY, 10); },
         "ofClipRect: ", [](double, double) { return 1; }},
        {"endClip without beginClip", [] { ofEndClip(); },
         "ofEndClip: ", [](double, double) { return 1; }},
        {"beginClip twice: the first goes on",
         [] {
             // The second ofBeginClip is refused along with its request to invert, so the circle
             // at 100, 100 joins the first clip and the single ofEndClip closes it.
             ofBeginClip();
             ofDrawCircle(160, 120, 50);
             ofBeginClip(true);
             ofDrawCircle(100, 100, 20);
             ofEndClip();
         },
         "ofBeginClip: ", either(disc(160, 120, 50), disc(100, 100, 20))},
        {"clipRect between beginClip and endClip",
         [] {
             ofBeginClip();
             ofDrawCircle(160, 120, 50);
             ofClipRect(0, 0, 10, 10);
             ofEndClip();
         },
         "ofClipRect: ", disc(160, 120, 50)},
        {"a pop past the push the clip was begun in ends it, and the pop takes it away",
         [] {
             ofPushMatrix();
             ofBeginClip();
             ofDrawCircle(160, 120, 50);
             ofPopMatrix();
         },
         "ofPopMatrix: ", [](double, double) { return 1; }},
        {"a clip still begun at the frame's end is ended there",
         [] {
             // No new frame is started here, so the clip that was ended still holds for scene(),
             // unlike in the test above.
             ofBeginClip();
             ofDrawCircle(160, 120, 50);
             kit::clipFrameEnded();
         },
         "ofBeginClip: ", disc(160, 120, 50)},
    };
    for (const auto& c : cases) {
        Captured said;
        const Image clipped = frameOf([&] {
            // Only the calls are captured, so the line count below cannot take in anything said
            // while the scene is drawn.
            said = capture(c.calls);
            scene();
            ofNoClip();
        });
        // rfind from position 0 can match only at the start, so the message must begin with the
        // name of the call.
        EXPECT_EQ(said.err.rfind(c.said, 0), 0u) << c.name << ": " << said.err;
        EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << c.name;
        size_t checked = 0;
        EXPECT_EQ(wrongPixels(clipped, unclipped, c.inside, checked), 0u) << c.name;
    }

    // Clips nested past what the stencil holds: the deeper ones are
    // refused, once each, and the window stays clipped by the others.
    Captured said;
    const Image deep = frameOf([&] {
        // The first 127 nested clips are held and the last 3 are refused with a line each. All
        // have the same rectangle, so the expected picture is that rectangle however many are
        // held.
        said = capture([] {
            for (int i = 0; i < 130; ++i)
                ofClipRect(40, 50, 150, 90);
        });
        scene();
        ofNoClip();
    });
    EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 130 - 127) << said.err;
    size_t checked = 0;
    EXPECT_EQ(wrongPixels(deep, unclipped, rectangle(40, 50, 190, 140), checked), 0u);
}

} // namespace
