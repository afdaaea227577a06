// Text on screen from the font's outlines: the window against the PDF the
// canvas records from the same call, rendered by poppler at the window's
// size.

#include "threadTime.h"
#include "agreement.h"
#include "canvasChecks.h"
#include "duoCanvas.h"
#include "duoRecorder.h"
#include "duoScreenText.h"
#include "glScreen.h"
#include "pdfRender.h"
#include "scratch.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

const int backgroundGrey = 90;
// The face the project installs (Liberation Sans, under Arial's name).
const char* const face = "Arial";
const std::string hello = "HELLO WORLD";

const Backdrop backdrop{backgroundGrey, backgroundGrey, backgroundGrey, inkDistance};

// Ink of each side within a pixel of the other's ink, and screen ink with a
// pixel of the same colour within a pixel of it in the render, over the
// whole window.
Agreement agreementOf(const Image& screen, const Image& pdf) {
    return compareRegion(screen, pdf, backdrop, 0, 0, screen.width, screen.height);
}

// A transform applied the same way to both outputs: on the canvas (and so
// the PDF) before the text, and to the kit's modelview before the screen's.
// Both pens grow with the transform.
struct Placement {
    const char* name;
    std::function<void(duoCanvas&)> onCanvas;
    std::function<void()> onScreen;
};

const Placement unplaced{"identity", [](duoCanvas&) {}, [] {}};

class ScreenText : public ::testing::Test {
  protected:
    void SetUp() override { resetKit(); }

    void resetKit() {
        ofBackground(backgroundGrey, backgroundGrey, backgroundGrey);
        ofFill();
        ofSetLineWidth(1);
        ofDisableAlphaBlending();
        ofSetColor(0, 255, 255);
        beginFrame();
    }

    // The page the canvas records for drawString(text, x, y, size).
    Image recorded(const std::string& text, float x, float y, float size, bool fill,
                   float lineWidth, const Placement& placement) {
        const std::string name = "text.pdf";
        {
            duoCanvas canvas;
            canvas.begin(name, screenWidth(), screenHeight(), 0);
            canvas.disableDraw();
            canvas.setColor(0, 255, 255, 255);
            canvas.setLineWidth(lineWidth);
            canvas.setTypeFace(face);
            if (!fill)
                canvas.noFill();
            placement.onCanvas(canvas);
            canvas.drawString(text, x, y, size);
            endRecording(canvas);
        }
        return onlyPage(readDocument(scratch / ("data/" + name), duoFormat::pdf));
    }

    // The same call drawn on screen with the outlines.
    Image drawn(duoOutlineText& type, const std::string& text, float x, float y, float size,
                bool fill, float lineWidth, const Placement& placement) {
        resetKit();
        ofSetLineWidth(lineWidth);
        placement.onScreen();
        type.draw(text, x, y, size, fill);
        return captureFrame();
    }

    void compare(Agreement& agreement, const std::string& text, float x, float y, float size,
                 bool fill, float lineWidth, const Placement& placement, const std::string& look) {
        duoOutlineText type;
        type.setTypeFace(face);
        const Image screen = drawn(type, text, x, y, size, fill, lineWidth, placement);
        const Image pdf = recorded(text, x, y, size, fill, lineWidth, placement);
        ASSERT_FALSE(pdf.empty());
        agreement += agreementOf(screen, pdf);
        if (!look.empty()) {
            screen.save("/tmp/screen-text-" + look + "-screen.png");
            pdf.save("/tmp/screen-text-" + look + "-pdf.png");
        }
    }

    ScratchDir scratch;
    WorkingDir cwd{dataLayout(scratch.path())};
};

void expectAgreement(const Agreement& a, long minInk) {
    EXPECT_GT(a.screenPixels, minInk) << a;
    EXPECT_GT(a.filePixels, minInk) << a;
    EXPECT_GE(a.screenWithinPixel(), 0.95) << a;
    EXPECT_GE(a.fileWithinPixel(), 0.95) << a;
    EXPECT_GE(a.colourWithinPixel(), 0.95) << a;
}

// The string is wider than the window: it is drawn from several starts, so
// that every glyph of it passes through the window once.
TEST_F(ScreenText, HelloWorldAt125AgreesWithThePdfFilledAndOutlined) {
    const Placement turned{"translate and rotate(30)",
                           [](duoCanvas& c) {
                               c.translate(160, 120);
                               c.rotate(30);
                           },
                           [] {
                               glTranslatef(160, 120, 0);
                               glRotatef(30, 0, 0, 1);
                           }};
    const Placement doubled{"scale(2)", [](duoCanvas& c) { c.scale(2, 2); },
                            [] { glScalef(2, 2, 1); }};
    const struct {
        const Placement& placement;
        float x, y, step;
        int starts;
    } placements[] = {
        {unplaced, 50, 170, -280, 4},
        {turned, -150, 40, -280, 4},
        {doubled, 10, 110, -150, 7},
    };
    for (const auto& p : placements)
        for (const bool fill : {true, false}) {
            SCOPED_TRACE(std::string(p.placement.name) + (fill ? ", filled" : ", outlined"));
            const float lineWidth = fill ? 1.0f : 3.0f;
            Agreement agreement;
            for (int i = 0; i < p.starts; ++i) {
                const std::string look = i == 1 ? std::string(p.placement.name).substr(0, 5) +
                                                      (fill ? "-filled" : "-outlined")
                                                : "";
                ASSERT_NO_FATAL_FAILURE(compare(agreement, hello, p.x + i * p.step, p.y, 125, fill,
                                                lineWidth, p.placement, look));
            }
            std::cout << p.placement.name << (fill ? ", filled: " : ", outlined: ") << agreement
                      << "\n";
            expectAgreement(agreement, 2000);
        }
}

// The check itself: the same outlines 3 pixels to the right of the page's
// are seen to disagree.
TEST_F(ScreenText, OutlinesThreePixelsOffAreSeenToDisagree) {
    for (const bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "filled" : "outlined");
        duoOutlineText type;
        type.setTypeFace(face);
        const Image screen = drawn(type, hello, 53, 170, 125, fill, fill ? 1 : 3, unplaced);
        const Agreement agreement =
            agreementOf(screen, recorded(hello, 50, 170, 125, fill, fill ? 1 : 3, unplaced));
        std::cout << "3 px off, " << (fill ? "filled: " : "outlined: ") << agreement << "\n";
        EXPECT_LT(agreement.withinPixel(), 0.95) << agreement;
    }
}

TEST_F(ScreenText, RepeatedDrawsComeFromTheCaches) {
    duoOutlineText type;
    type.setTypeFace(face);
    const Image first = drawn(type, hello, 50, 170, 125, true, 1, unplaced);
    // H E L O space W R D: each distinct glyph outlined once.
    EXPECT_EQ(type.stringsLaidOut(), 1);
    EXPECT_EQ(type.glyphsOutlined(), 8);
    const Image again = drawn(type, hello, 50, 170, 125, true, 1, unplaced);
    EXPECT_EQ(type.stringsLaidOut(), 1);
    EXPECT_EQ(type.glyphsOutlined(), 8);
    EXPECT_TRUE(first.pixels == again.pixels) << "the same pixels";
    // Elsewhere, and outlined, the string is laid out already.
    drawn(type, hello, 10, 100, 125, false, 1, unplaced);
    EXPECT_EQ(type.stringsLaidOut(), 1);

    // A scale past the next power of two flattens the glyphs anew; one
    // below it does not.
    const Placement slightly{"scale(1.5)", [](duoCanvas&) {}, [] { glScalef(1.5f, 1.5f, 1); }};
    const Placement doubled{"scale(2)", [](duoCanvas&) {}, [] { glScalef(2, 2, 1); }};
    drawn(type, hello, 10, 100, 125, true, 1, slightly);
    EXPECT_EQ(type.stringsLaidOut(), 2);
    drawn(type, hello, 10, 100, 125, true, 1, doubled);
    EXPECT_EQ(type.stringsLaidOut(), 2);
    EXPECT_EQ(type.glyphsOutlined(), 16);
    // Another size, another face: laid out and outlined again.
    drawn(type, hello, 10, 100, 60, true, 1, unplaced);
    EXPECT_EQ(type.stringsLaidOut(), 3);
    type.setTypeFace("Liberation Serif");
    drawn(type, hello, 10, 100, 60, true, 1, unplaced);
    EXPECT_EQ(type.stringsLaidOut(), 4);
    EXPECT_EQ(type.glyphsOutlined(), 32);
}

// Ill-formed UTF-8 is drawn as the file repairs it: one U+FFFD for each
// maximal ill-formed part, and the same glyphs as the page's.
TEST_F(ScreenText, IllFormedUtf8IsDrawnRepairedAsInThePdf) {
    const struct {
        const char* text;
        const char* repaired;
    } cases[] = {
        {"A\xFF"
         "B",
         "A\xEF\xBF\xBD"
         "B"},
        {"A\xE2\x82", "A\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        duoOutlineText type;
        type.setTypeFace(face);
        const Image repaired = drawn(type, c.repaired, 40, 150, 90, true, 1, unplaced);
        const Image screen = drawn(type, c.text, 40, 150, 90, true, 1, unplaced);
        EXPECT_TRUE(screen.pixels == repaired.pixels);
        const Agreement agreement =
            agreementOf(screen, recorded(c.text, 40, 150, 90, true, 1, unplaced));
        expectAgreement(agreement, 500);
    }
}

// Calls that draw nothing leave the window and the kit as they were.
TEST_F(ScreenText, TextTheFileLeavesOutDrawsNothingAndKeepsTheKitState) {
    const struct {
        const char* name;
        std::string text;
        float x, size;
    } cases[] = {
        {"empty text", "", 50, 40},
        {"size past the file's limit", "A", 50, 1e6f},
        {"size NaN", "A", 50, NAN},
        {"size 0", "A", 50, 0},
        {"origin at -FLT_MAX", "far", -FLT_MAX, 12},
    };
    duoOutlineText type;
    type.setTypeFace(face);
    for (const auto& c : cases)
        for (const bool fill : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fill ? ", filled" : ", outlined"));
            resetKit();
            ofSetLineWidth(2);
            glTranslatef(7, 3, 0);
            std::array<float, 16> before, after;
            glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
            type.draw(c.text, c.x, 100, c.size, fill);
            glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
            EXPECT_TRUE(before == after);
            EXPECT_TRUE(litBox(captureFrame(), 0x5a5a5a).empty());
            EXPECT_TRUE(ofGetFill());
            EXPECT_EQ(ofGetStyle().lineWidth, 2);
        }
    // Outlines drawn under a fill mode they do not use leave it as it was.
    resetKit();
    ofNoFill();
    type.draw("Ag", 20, 100, 60, true);
    EXPECT_FALSE(ofGetFill());
    ofFill();
    type.draw("Ag", 20, 200, 60, false);
    EXPECT_TRUE(ofGetFill());
    EXPECT_FALSE(litBox(captureFrame(), 0x5a5a5a).empty());
}

// A string far longer than the window is wide costs its layout, not the
// outlines of glyphs the window cannot show; its few distinct glyphs are
// outlined once.
// What a call costs grows with the string, not with its square: a long
// line, and strings of many lines or many tabs, each run laid out once.
TEST_F(ScreenText, LongStringsStayBounded) {
    std::string lines, tabs;
    for (int i = 0; i < 40000; ++i) {
        lines += "the quick brown fox\n";
        tabs += "Wide\t";
    }
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a million glyphs", std::string(1000000, 'W')},
        {"40,000 lines", lines},
        {"40,000 tabs", tabs},
    };
    for (const auto& c : cases) {
        duoOutlineText type;
        type.setTypeFace(face);
        resetKit();
        const double started = threadSeconds();
        type.draw(c.text, 10, 100, 20, true);
        const double seconds = threadSeconds() - started;
        std::cout << c.name << ": " << seconds << " s of this thread\n";
        EXPECT_LT(seconds, callBound) << c.name;
        const PixelBox box = litBox(captureFrame(), 0x5a5a5a);
        ASSERT_FALSE(box.empty()) << c.name;
        if (c.text == cases[0].text) {
            EXPECT_EQ(type.glyphsOutlined(), 1);
            EXPECT_EQ(box.right, screenWidth() - 1) << "drawn to the window's edge";
        }
    }
}

// The caches are bounded in bytes whatever their entries hold: glyphs at
// ever-changing sizes too small to have outlines, and distinct strings
// mostly of spaces, which hold no glyph points, once grew the heap by
// about 2.7 kB and 3 kB a call for as long as they went on.
TEST_F(ScreenText, TheCachesStayWithinTheirBytesWhateverTheyHold) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no mallinfo2 counts";
#endif
    const std::string padding(4000, ' ');
    const struct {
        const char* name;
        int calls;
        std::function<void(duoOutlineText&, int)> draw;
    } cases[] = {
        {"ever-changing tiny sizes", 120000,
         [](duoOutlineText& type, int i) {
             type.draw("Hello", 10, 100, 0.01f + float(i) * 1e-6f, true);
         }},
        {"distinct strings of spaces", 40000,
         [&](duoOutlineText& type, int i) {
             type.draw(std::to_string(i) + padding, 10, 100, 20, true);
         }},
    };
    // Both caches' budgets (64 MB) and room for cairo's own.
    const double boundMb = 96;
    for (const auto& c : cases) {
        duoOutlineText type;
        type.setTypeFace(face);
        resetKit();
        const double before = double(mallinfo2().uordblks) / 1e6;
        double most = before;
        for (int i = 0; i < c.calls; ++i) {
            c.draw(type, i);
            if (i % 1000 == 0)
                most = std::max(most, double(mallinfo2().uordblks) / 1e6);
        }
        std::cout << c.name << ": the heap grew by at most " << most - before << " MB\n";
        EXPECT_LT(most - before, boundMb) << c.name;
    }
}

} // namespace
// Outline text drawn while a duoRecorder records the kit's calls reaches
// it as a filled shape: the recorded page shows what the window shows,
// opaque and translucent, kerned pairs whose boxes overlap included.
TEST_F(ScreenText, AnAttachedRecorderRecordsTheTextAsItsShape) {
    const struct {
        const char* name;
        int alpha;
    } cases[] = {{"opaque", 255}, {"translucent", 128}};
    for (const auto& c : cases) {
        duoOutlineText type;
        type.setTypeFace(face);
        resetKit();
        ofEnableAlphaBlending();
        ofSetColor(0, 255, 255, c.alpha);
        const std::string path = scratch / (std::string(c.name) + ".pdf");
        duoRecorder recorder;
        recorder.begin(path, duoPage::points(screenWidth(), screenHeight()));
        type.draw("AVATAR Wave To", 10, 100, 40, true);
        type.draw("fjord", 10, 180, 60, true);
        const duoSaveResult saved = recorder.end();
        ofDisableAlphaBlending();
        ASSERT_TRUE(saved) << saved.reason;
        const Image screen = captureFrame();
        const Image pdf = onlyPage(readDocument(path, duoFormat::pdf));
        ASSERT_FALSE(pdf.empty()) << c.name;
        SCOPED_TRACE(c.name);
        expectAgreement(agreementOf(screen, pdf), 2000);
    }
}

// Pixels of two frames that differ, and the ink of the second.
struct Parting {
    long ink = 0, apart = 0;
};

Parting partingOf(const Image& a, const Image& b) {
    Parting p;
    for (size_t i = 0; i < b.pixels.size(); ++i) {
        p.ink += (b.pixels[i] & 0xffffff) != 0x5a5a5au;
        p.apart += (a.pixels[i] & 0xffffff) != (b.pixels[i] & 0xffffff);
    }
    return p;
}

// Small glyphs shown upright are drawn from their coverage in the atlas,
// sampled from the outline at the pixels' centres as GL samples the
// outline's triangles: the same pixels as the triangles under the same
// transform, where the glyph lies between pixels too (placed to a 256th of
// one, as GL places a vertex) and where blending is on.
TEST_F(ScreenText, SmallGlyphsFromTheAtlasCoverThePixelsTheirTrianglesCover) {
    const std::string text = "Wave fjord, QUARTZ & jumps 0123 @%";
    const struct {
        const char* name;
        float x, y, size;
        std::function<void()> transform;
    } cases[] = {
        {"13 px on whole pixels", 4, 30, 13, [] {}},
        {"9 px between pixels", 4.3f, 60.71f, 9, [] {}},
        {"24 px, translated by a fraction", 2, 100, 24, [] { glTranslatef(0.37f, 0.61f, 0); }},
        {"scaled 1.5 times, 20 px", 2, 95, 20, [] { glScalef(1.5f, 1.5f, 1); }},
        {"40 px", 2, 220, 40, [] {}},
    };
    for (const auto& c : cases)
        for (const int alpha : {255, 128}) {
            SCOPED_TRACE(std::string(c.name) + (alpha < 255 ? ", translucent" : ", opaque"));
            auto drawn = [&](bool atlas, long& covered) {
                duoOutlineText type;
                type.setTypeFace(face);
                type.useAtlas(atlas);
                resetKit();
                ofEnableAlphaBlending();
                ofSetColor(0, 255, 255, alpha);
                c.transform();
                type.draw(text, c.x, c.y, c.size, true);
                ofDisableAlphaBlending();
                covered = type.glyphsCovered();
                return captureFrame();
            };
            long covered = 0, uncovered = 0;
            const Image fromAtlas = drawn(true, covered);
            const Image fromTriangles = drawn(false, uncovered);
            EXPECT_GT(covered, 10);
            EXPECT_EQ(uncovered, 0);
            const Parting p = partingOf(fromAtlas, fromTriangles);
            EXPECT_GT(p.ink, 250);
            EXPECT_EQ(p.apart, 0) << "of " << p.ink << " ink pixels";
        }
}

// More glyphs and places within a pixel than the atlas holds, in one frame:
// it is emptied and filled again, and every string still shows as its
// triangles do.
TEST_F(ScreenText, AFullAtlasIsEmptiedAndEveryGlyphStillShows) {
    const std::string text = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    auto drawn = [&](bool atlas, long& covered) {
        duoOutlineText type;
        type.setTypeFace(face);
        type.useAtlas(atlas);
        resetKit();
        // Each string a 97th of a pixel further right than the last: the
        // glyphs of each take places of their own.
        for (int i = 0; i < 200; ++i)
            type.draw(text, 2 + float(i) / 97, 12 + float(i % 20) * 12, 11, true);
        covered = type.glyphsCovered();
        return captureFrame();
    };
    long covered = 0, uncovered = 0;
    const Image fromAtlas = drawn(true, covered);
    const Image fromTriangles = drawn(false, uncovered);
    // Past what a megabyte of texels holds.
    EXPECT_GT(covered, 9000);
    const Parting p = partingOf(fromAtlas, fromTriangles);
    EXPECT_GT(p.ink, 5000);
    EXPECT_EQ(p.apart, 0) << "of " << p.ink << " ink pixels";
}
