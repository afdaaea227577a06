// The kit's calls under the names sketches use today, beside the names it
// has always had: each new drawing name draws the very pixels of its old
// one, each colour call leaves the kit's style and GL's colour as the old
// call it stands for does, ofClear clears what was drawn, and the
// timestamp reads as the local time it was taken at.

#include "canvasChecks.h"
#include "glScreen.h"

#include "ofMain.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ctime>
#include <cctype>
#include <string>

namespace {

// The colour litBox takes as unlit. It has to stay the packed form of the ofBackground(0, 0, 0) in
// resetKit; if the two drift apart, an empty frame would count as drawn on.
const uint32_t backgroundRgb = 0x000000;

// The kit's style outlives a frame and a test, so everything a drawing here may change is put back
// before the frame begins. The draw colour (40, 200, 120) is relied on later: the ofClear test
// looks for it in the rectangle drawn after the clear.
void resetKit() {
    ofBackground(0, 0, 0);
    ofSetColor(40, 200, 120);
    ofFill();
    ofSetLineWidth(1.0f);
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofDisableAlphaBlending();
    beginFrame();
}

class KitSpelling : public ::testing::Test {
  protected:
    void SetUp() override { resetKit(); }
};

// ------------------------------------------------------------- drawing

Image drawn(bool fill, float lineWidth, void (*draw)()) {
    // Starts each drawing from the same state, so that the centred rectangle mode, the outline or
    // the wide line of one drawing can't leak into the next and make two names seem to differ or
    // agree.
    resetKit();
    // resetKit leaves filling on, so only outlines need a call.
    if (!fill)
        ofNoFill();
    ofSetLineWidth(lineWidth);
    draw();
    return captureFrame();
}

// Runs each pair of calls filled and outlined, thin and wide, each call in a fresh frame of its
// own, and counts the pixels in which the two frames differ. One differing pixel fails the case.
TEST_F(KitSpelling, EachDrawingNameDrawsThePixelsOfItsOldName) {
    struct Case {
        const char* what;
        void (*old)();
        void (*today)();
    };
    const Case cases[] = {
        {"ofDrawCircle", [] { ofCircle(100, 90, 50); }, [] { ofDrawCircle(100, 90, 50); }},
        {"ofDrawCircle, a point", [] { ofCircle(100, 90, 50); },
         [] { ofDrawCircle(ofPoint(100, 90), 50); }},
        {"ofDrawEllipse", [] { ofEllipse(160, 120, 220, 90); },
         [] { ofDrawEllipse(160, 120, 220, 90); }},
        {"ofDrawEllipse, a point", [] { ofEllipse(160, 120, 220, 90); },
         [] { ofDrawEllipse(ofPoint(160, 120), 220, 90); }},
        {"ofDrawRectangle", [] { ofRect(50, 60, 140, 90); },
         [] { ofDrawRectangle(50, 60, 140, 90); }},
        {"ofDrawRectangle, centred",
         [] {
             // The mode is set inside both calls because resetKit goes back to corners before
             // each. Centred, the rectangle spans x 80 to 220; a new name that ignored the mode
             // would put it at 150 to 290.
             ofSetRectMode(OF_RECTMODE_CENTER);
             ofRect(150, 110, 140, 90);
         },
         [] {
             ofSetRectMode(OF_RECTMODE_CENTER);
             ofDrawRectangle(150, 110, 140, 90);
         }},
        {"ofDrawRectangle, a point", [] { ofRect(50, 60, 140, 90); },
         [] { ofDrawRectangle(ofPoint(50, 60), 140, 90); }},
        {"ofDrawLine", [] { ofLine(20, 30, 290, 200); }, [] { ofDrawLine(20, 30, 290, 200); }},
        {"ofDrawLine, points", [] { ofLine(20, 30, 290, 200); },
         [] { ofDrawLine(ofPoint(20, 30), ofPoint(290, 200)); }},
        {"ofDrawTriangle", [] { ofTriangle(100, 20, 260, 200, 30, 170); },
         [] { ofDrawTriangle(100, 20, 260, 200, 30, 170); }},
        {"ofDrawTriangle, points", [] { ofTriangle(100, 20, 260, 200, 30, 170); },
         [] { ofDrawTriangle(ofPoint(100, 20), ofPoint(260, 200), ofPoint(30, 170)); }},
        {"ofDrawCurve", [] { ofCurve(0, 200, 50, 50, 250, 50, 300, 200); },
         [] { ofDrawCurve(0, 200, 50, 50, 250, 50, 300, 200); }},
        {"ofDrawBezier", [] { ofBezier(50, 200, 50, 60, 250, 60, 250, 200); },
         [] { ofDrawBezier(50, 200, 50, 60, 250, 60, 250, 200); }},
    };
    for (const Case& c : cases) {
        for (bool fill : {true, false}) {
            // A hairline is a GL line; a wide one is the kit's own stroke.
            for (float width : {1.0f, 7.0f}) {
                SCOPED_TRACE(::testing::Message() << c.what << (fill ? ", filled" : ", outlined")
                                                  << ", width " << width);
                const Image old = drawn(fill, width, c.old);
                const Image today = drawn(fill, width, c.today);
                // Two blank frames would compare equal, so the old name must first be seen to
                // leave something on the background.
                ASSERT_FALSE(litBox(old, backgroundRgb).empty()) << "the old name draws";
                int differ = 0;
                // Indexes both frames by the old one's size, which holds as long as both captures
                // are of the same screen. Counting gives one failure per case instead of one per
                // pixel.
                for (size_t i = 0; i < old.pixels.size(); ++i)
                    differ += old.pixels[i] != today.pixels[i];
                EXPECT_EQ(differ, 0);
            }
        }
    }
}

// -------------------------------------------------------------- colour

struct ColourSeen {
    // GL's current colour and the colour in the kit's style, kept apart so that a call which
    // updates just one of them is caught. Each is compared only with its own counterpart, so their
    // scales needn't match.
    std::array<float, 4> gl, style;
};

ColourSeen colourAfter(void (*call)()) {
    // From a colour neither call sets, behind the kit's back and through it.
    ofSetColor(1, 2, 3, 4);
    // Has to follow ofSetColor, which sets GL's colour too and would overwrite the grey. After it
    // GL and the style disagree, and a call that left either alone would show the stale value.
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    call();
    ColourSeen seen;
    glGetFloatv(GL_CURRENT_COLOR, seen.gl.data());
    const ofColor c = ofGetStyle().color;
    seen.style = {c.r, c.g, c.b, c.a};
    return seen;
}

TEST_F(KitSpelling, ColourCallsSetTheStyleAndGlAsTheOldCallsDo) {
    struct Case {
        const char* what;
        void (*old)();
        void (*today)();
    };
    // The old side spells out the expected components. 12.9 is cut to 12, 1e30 held at 255, and -4
    // and NaN become 0; an alpha of 4000 ends as 255. As hex, 128 is 0x000080: no red, no green,
    // blue 128.
    const Case cases[] = {
        {"ofColor", [] { ofSetColor(10, 200, 30, 255); }, [] { ofSetColor(ofColor(10, 200, 30)); }},
        {"ofColor with alpha", [] { ofSetColor(10, 200, 30, 77); },
         [] { ofSetColor(ofColor(10, 200, 30, 77)); }},
        {"ofColor, alpha given apart", [] { ofSetColor(10, 200, 30, 77); },
         [] { ofSetColor(ofColor(10, 200, 30, 250), 77); }},
        {"alpha given apart is limited", [] { ofSetColor(10, 200, 30, 255); },
         [] { ofSetColor(ofColor(10, 200, 30), 4000); }},
        {"a grey ofColor", [] { ofSetColor(90, 90, 90, 255); }, [] { ofSetColor(ofColor(90)); }},
        {"a grey ofColor with alpha", [] { ofSetColor(90, 90, 90, 20); },
         [] { ofSetColor(ofColor(90, 20)); }},
        {"an ofColor from another, its alpha changed", [] { ofSetColor(1, 2, 3, 200); },
         [] { ofSetColor(ofColor(ofColor(1, 2, 3, 4), 200)); }},
        {"components truncated and limited, NaN as 0", [] { ofSetColor(12, 255, 0, 0); },
         [] { ofSetColor(ofColor(12.9f, 1e30f, -4.0f, std::nanf(""))); }},
        {"ofSetHexColor", [] { ofSetColor(0x3366cc); }, [] { ofSetHexColor(0x3366cc); }},
        // The old meaning holds: one number is 0xRRGGBB, not a grey.
        {"ofSetColor(int) stays hex", [] { ofSetColor(0, 0, 128, 255); }, [] { ofSetColor(128); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ColourSeen old = colourAfter(c.old);
        const ColourSeen today = colourAfter(c.today);
        EXPECT_EQ(today.gl, old.gl);
        EXPECT_EQ(today.style, old.style);
    }
}

struct BackgroundSeen {
    std::array<float, 4> kit, clear;
};

BackgroundSeen backgroundAfter(void (*call)()) {
    ofBackground(1, 2, 3);
    // Comes after ofBackground so that GL's clear colour starts out different from the kit's
    // background, and a call that sets only one of the two is seen.
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    call();
    BackgroundSeen seen;
    const float* bg = ofBgColorPtr();
    // Copied out by value, so the second call's background can't change what was recorded for the
    // first.
    seen.kit = {bg[0], bg[1], bg[2], bg[3]};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, seen.clear.data());
    return seen;
}

TEST_F(KitSpelling, BackgroundCallsSetWhatTheThreeComponentCallSets) {
    struct Case {
        const char* what;
        void (*old)();
        void (*today)();
    };
    // An ofColor with alpha 0 must give the same four floats as the three-component call, so its
    // alpha may reach neither the kit's background nor GL's clear colour.
    const Case cases[] = {
        {"grey", [] { ofBackground(77, 77, 77); }, [] { ofBackground(77); }},
        {"ofColor", [] { ofBackground(10, 200, 30); }, [] { ofBackground(ofColor(10, 200, 30)); }},
        {"ofColor, its alpha left out", [] { ofBackground(10, 200, 30); },
         [] { ofBackground(ofColor(10, 200, 30, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BackgroundSeen old = backgroundAfter(c.old);
        const BackgroundSeen today = backgroundAfter(c.today);
        EXPECT_EQ(today.kit, old.kit);
        EXPECT_EQ(today.clear, old.clear);
    }
}

TEST_F(KitSpelling, ClearWipesWhatWasDrawnAndLeavesTheBackground) {
    struct Case {
        float r, g, b, a;
    };
    // Set once, before both passes: the checks at the end of each pass also show that the ofClear
    // of the pass before left it alone.
    ofBackground(5, 6, 7);
    for (const Case& c : {Case{10, 20, 30, 255}, Case{200, 100, 50, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.r << " " << c.g << " " << c.b << " " << c.a);
        beginFrame();
        // Still pending in the kit's batch when ofClear comes.
        ofDrawRectangle(20, 20, 100, 80);
        ofClear(c.r, c.g, c.b, c.a);
        // Drawing goes on over the cleared frame.
        ofDrawRectangle(200, 150, 40, 30);
        const Image img = captureFrame();
        // Packed as 0xAARRGGBB to match the captured pixels: (10, 20, 30, 255) gives 0xff0a141e.
        // The second case has alpha 0, so a clear that forced the alpha opaque would fail.
        const uint32_t want =
            (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
        int wrong = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // The second rectangle covers x 200 to 239 and y 150 to 179, the far edges
                // excluded. The first one lies outside it, so any pixel left of that counts as
                // wrong.
                const bool inRect = x >= 200 && x < 240 && y >= 150 && y < 180;
                wrong += !inRect && img.at(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_PIXEL(img, 220, 165, (Rgb{40, 200, 120}));

        const float* bg = ofBgColorPtr();
        EXPECT_EQ(bg[0], 5 / 255.0f);
        EXPECT_EQ(bg[2], 7 / 255.0f);
        float clear[4] = {};
        // ofClear may not leave its own colour behind as GL's clear colour.
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(clear[0], bg[0]) << "the next frame clears to the background";
        EXPECT_EQ(clear[3], 1.0f);
    }
}

// ---------------------------------------------------------------- time

// The fields of a stamp written YYYY-MM-DD-hh-mm-ss-mmm, each of exactly
// its width in digits, or false. Read by hand: GCC 12 warns from inside
// <regex> under the sanitizers.
bool stampFields(const std::string& stamp, int (&fields)[7]) {
    static const int widths[7] = {4, 2, 2, 2, 2, 2, 3};
    size_t at = 0;
    for (int f = 0; f < 7; ++f) {
        // The bounds are tested before the character is read, and at++ steps over the dash in the
        // same test.
        if (f > 0 && (at >= stamp.size() || stamp[at++] != '-'))
            return false;
        int value = 0;
        for (int d = 0; d < widths[f]; ++d, ++at) {
            // The cast matters: isdigit is undefined for a negative char.
            if (at >= stamp.size() || !std::isdigit(static_cast<unsigned char>(stamp[at])))
                return false;
            value = 10 * value + (stamp[at] - '0');
        }
        fields[f] = value;
    }
    // Anything after the milliseconds makes the stamp invalid.
    return at == stamp.size();
}

// Reads the fields as local time in whatever zone TZ names, so TZ must be the same as when the
// stamp was made. The milliseconds are dropped, leaving whole seconds to compare with std::time.
std::time_t timeFromFields(const int (&fields)[7]) {
    std::tm t{};
    t.tm_year = fields[0] - 1900;
    t.tm_mon = fields[1] - 1;
    t.tm_mday = fields[2];
    t.tm_hour = fields[3];
    t.tm_min = fields[4];
    t.tm_sec = fields[5];
    // Lets mktime work out whether summer time applies.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Brackets the stamp between two readings of the clock. POSIX zone signs run backwards, so
// XYZ-5:30 is 5:30 ahead of UTC; a stamp written in UTC would there come out 19800 seconds too
// early and fail the lower bound.
TEST(KitTimestamp, IsTheLocalTimeToTheMillisecondInFixedWidthFields) {
    // Under two zones, so that local time is seen to be used, not UTC.
    for (const char* zone : {"UTC0", "XYZ-5:30"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        const std::time_t before = std::time(nullptr);
        const std::string stamp = ofGetTimestampString();
        const std::time_t after = std::time(nullptr);
        int fields[7];
        ASSERT_TRUE(stampFields(stamp, fields)) << stamp;
        const std::time_t at = timeFromFields(fields);
        EXPECT_GE(at, before) << stamp;
        EXPECT_LE(at, after) << stamp;
        EXPECT_LT(fields[6], 1000);
    }
    // TZ belongs to the whole process, so tests that run later would otherwise inherit the made-up
    // zone.
    unsetenv("TZ");
    tzset();
}

} // namespace
