// Finite arguments that once made one call hang, crash or write a page no
// reader renders: each must finish within a second and save a small PDF
// that qpdf finds sound and poppler renders as the drawing means, or be
// refused on one line of standard error.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "pdfRender.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>

namespace {

const int pageWidth = 320, pageHeight = 240;
const double twoPi = 2 * M_PI;
const double pow30 = 1073741824.0; // 2^30: exact as a float, and so is 2^30 + 128
const double pow55 = 36028797018963968.0;

// The angle a double means, from sin and cos, which reduce it exactly.
double meant(double angle) {
    return std::atan2(std::sin(angle), std::cos(angle));
}

// Processor time of this thread, the one that draws: what the calls cost,
// however busy the machine is with other work (the suites run side by side).
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Recorded {
    double seconds = 0; // processor time of the recording, threadSeconds()
    Captured said;
    std::string path;
    long bytes = -1;
    PdfDocument pdf;
    Image page;
};

using Drawing = std::function<void(duoCanvas&)>;

class BoundedCall : public testing::Test {
  protected:
    // One recording of draw, in red on a dark page, outlines 4 wide.
    Recorded record(const std::string& name, const Drawing& draw) {
        Recorded r;
        ofBackground(40, 40, 40);
        ofFill();
        beginFrame();
        const double started = threadSeconds();
        r.said = capture([&] {
            duoCanvas canvas;
            canvas.begin(name, pageWidth, pageHeight, 0);
            canvas.setColor(255, 0, 0, 255);
            canvas.setLineWidth(4);
            draw(canvas);
            canvas.end();
        });
        r.seconds = threadSeconds() - started;
        r.path = scratch / ("data/" + name);
        r.bytes = fileSize(r.path);
        r.pdf = readPdf(r.path);
        r.page = renderPdfPage(r.path);
        return r;
    }

    // Finished in time, saved, small, sound and rendered.
    void expectSavedQuickly(const Recorded& r) {
        EXPECT_LT(r.seconds, 1.0);
        EXPECT_EQ(r.said.out, "PDF Saved...\n") << r.said.err;
        EXPECT_LT(r.bytes, 64 * 1024);
        EXPECT_TRUE(r.pdf.passesCheck) << r.pdf.error;
        ASSERT_FALSE(r.page.empty());
        ASSERT_EQ(r.page.width, pageWidth);
        ASSERT_EQ(r.page.height, pageHeight);
    }

    ScratchDir scratch;
    std::string work = dataLayout(scratch.path());
    WorkingDir cwd{work};
};

// Pixels where two renders of a page differ by more than antialiasing does.
int differingPixels(const Image& a, const Image& b) {
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            if (std::abs(red(p) - red(q)) > 48 || std::abs(green(p) - green(q)) > 48 ||
                std::abs(blue(p) - blue(q)) > 48)
                ++count;
        }
    return count;
}

struct LookCase {
    const char* name;
    Drawing draw;
    Drawing sameAs; // the drawing it must look like, made of calls that were always right
};

const LookCase lookCases[] = {
    {"ArcFrom2To55Plus8",
     [](duoCanvas& c) {
         c.noFill();
         c.arc(160, 120, 50, pow55, pow55 + 8);
     },
     // Eight radians: more than a turn, so the whole ring.
     [](duoCanvas& c) {
         c.noFill();
         c.circle(160, 120, 50);
     }},
    {"ArcBackFrom2To55Plus8",
     [](duoCanvas& c) {
         c.noFill();
         c.arc(160, 120, 50, pow55 + 8, pow55);
     },
     [](duoCanvas& c) {
         c.noFill();
         // Forward to the first end a whole number of turns past the start.
         c.arc(160, 120, 50, meant(pow55 + 8), meant(pow55 + 8) + 2 * twoPi - 8);
     }},
    {"ArcAt1e17",
     [](duoCanvas& c) {
         c.noFill();
         c.arc(160, 120, 50, 1e17, 1.00000000000000016e17);
     },
     // Sixteen radians apart: the whole ring.
     [](duoCanvas& c) {
         c.noFill();
         c.circle(160, 120, 50);
     }},
    {"Arc65536TurnsFilled", [](duoCanvas& c) { c.arc(160, 120, 60, 0, 65536 * twoPi + 1); },
     [](duoCanvas& c) { c.circle(160, 120, 60); }},
    {"Arc65536TurnsStroked",
     [](duoCanvas& c) {
         c.noFill();
         c.arc(160, 120, 60, 0, 65536 * twoPi);
     },
     [](duoCanvas& c) {
         c.noFill();
         c.circle(160, 120, 60);
     }},
    {"FilledCircleOfRadiusFltMax", [](duoCanvas& c) { c.circle(40, 40, FLT_MAX); },
     [](duoCanvas& c) { c.rect(-10, -10, pageWidth + 20, pageHeight + 20); }},
    {"StrokedCircleOfRadius1e30",
     [](duoCanvas& c) {
         c.noFill();
         c.circle(40, 40, 1e30f);
     },
     [](duoCanvas&) {}},
    {"FilledCircleWhoseEdgeCrossesThePage",
     [](duoCanvas& c) {
         c.circle(static_cast<float>(pow30 + 128), 120, static_cast<float>(pow30));
     },
     [](duoCanvas& c) { c.rect(128, -10, 300, 300); }},
    {"StrokedCircleWhoseEdgeCrossesThePage",
     [](duoCanvas& c) {
         c.noFill();
         c.setLineWidth(10);
         c.circle(static_cast<float>(pow30 + 128), 120, static_cast<float>(pow30));
     },
     [](duoCanvas& c) { c.rect(123, -10, 10, 300); }},
    {"HugeCircleTranslatedAndRotated",
     [](duoCanvas& c) {
         c.translate(40, 60);
         c.rotate(30);
         c.circle(static_cast<float>(pow30 + 128), 0, static_cast<float>(pow30));
     },
     [](duoCanvas& c) {
         c.translate(40, 60);
         c.rotate(30);
         c.rect(128, -400, 800, 800);
     }},
    {"HugeFilledArcWhoseChordCrossesThePage",
     [](duoCanvas& c) {
         // Filled across the chord: a band from the arc at x = 128 to the
         // chord at x = 228.
         const double half = std::acos(1 - 100 / pow30);
         c.arc(pow30 + 128, 120, pow30, M_PI - half, M_PI + half);
     },
     [](duoCanvas& c) { c.rect(128, -10, 100, 300); }},
    {"HugeArcJoinedToAShapeInProgress",
     [](duoCanvas& c) {
         // The circle starts and ends 5e8 points above the page: a line
         // runs there from the shape's last vertex, and the fill's close
         // runs back from there to its first, nearly parallel, so the page
         // shows a sliver between them at the top and the disc.
         c.beginShape();
         c.vertex(10, 10);
         c.vertex(100, 10);
         c.arc(pow30 + 128, 120, pow30, M_PI + 0.5, 3 * M_PI + 0.5);
     },
     [](duoCanvas& c) {
         const float lean = static_cast<float>(20 * (1 - std::cos(0.5)) / std::sin(0.5));
         c.beginShape();
         c.vertex(10, 10);
         c.vertex(100, 10);
         c.vertex(100 + lean, -10);
         c.vertex(10 + lean, -10);
         c.endShape(true);
         c.rect(128, -10, 300, 300);
     }},
};

class LooksAsMeant : public BoundedCall, public testing::WithParamInterface<LookCase> {};

TEST_P(LooksAsMeant, FinishesSavedAndLooksAsMeant) {
    const LookCase& test = GetParam();
    const Recorded got = record("got.pdf", test.draw);
    expectSavedQuickly(got);
    EXPECT_EQ(got.said.err, "");
    const Recorded want = record("want.pdf", test.sameAs);
    ASSERT_FALSE(want.page.empty());
    const int differing = differingPixels(got.page, want.page);
    EXPECT_LE(differing, pageWidth * pageHeight / 500) << "see " << scratch.path();
    if (differing > pageWidth * pageHeight / 500) {
        got.page.save("/tmp/bounded-" + std::string(test.name) + "-got.png");
        want.page.save("/tmp/bounded-" + std::string(test.name) + "-want.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, LooksAsMeant, testing::ValuesIn(lookCases),
                         [](const testing::TestParamInfo<LookCase>& info) {
                             return std::string(info.param.name);
                         });

// The formDepth of the last filled rectangle: how many groups it was drawn in.
int depthOfLastRect(const PdfDocument& pdf) {
    const std::vector<const PdfOp*> rects = pdf.find("re");
    return rects.empty() ? -1 : rects.back()->formDepth;
}

TEST_F(BoundedCall, EightThousandNestedGroupsAreCutAtTheLimitAndSaved) {
    const Recorded r = record("groups.pdf", [](duoCanvas& c) {
        for (int i = 0; i < 8000; ++i) {
            c.pushClippingGroup();
            c.rect(100, 100, 20, 20);
        }
    });
    expectSavedQuickly(r);
    EXPECT_EQ(std::count(r.said.err.begin(), r.said.err.end(), '\n'), 1) << r.said.err;
    EXPECT_NE(r.said.err.find("pushClippingGroup() refused past 64 nested groups"),
              std::string::npos)
        << r.said.err;
    EXPECT_EQ(depthOfLastRect(r.pdf), 64);
    EXPECT_PIXEL(r.page, 110, 110, redColour);
}

TEST_F(BoundedCall, APopMatchesItsRefusedPushSoGroupsStayBalanced) {
    const Recorded r = record("balanced.pdf", [](duoCanvas& c) {
        for (int i = 0; i < 100; ++i)
            c.pushClippingGroup();
        // These pops match the 36 refused pushes: all 64 groups stay open,
        // so the next push is refused again.
        for (int i = 0; i < 36; ++i)
            c.popClippingGroup();
        c.pushClippingGroup();
        c.rect(10, 10, 20, 20);
        for (int i = 0; i < 65; ++i)
            c.popClippingGroup();
        c.setColor(0, 0, 255, 255);
        c.rect(50, 10, 20, 20);
    });
    expectSavedQuickly(r);
    EXPECT_EQ(std::count(r.said.err.begin(), r.said.err.end(), '\n'), 2) << r.said.err;
    const std::vector<const PdfOp*> rects = r.pdf.find("re");
    ASSERT_GE(rects.size(), 3u); // the background, then the two
    EXPECT_EQ(rects[rects.size() - 2]->formDepth, 64);
    EXPECT_EQ(rects.back()->formDepth, 0);
    EXPECT_PIXEL(r.page, 20, 20, redColour);
    EXPECT_PIXEL(r.page, 60, 20, blueColour);
}

TEST_F(BoundedCall, TextPlacedPastWhatAPixelCanHoldIsLeftOffTheScreen) {
    // The input the fuzzer found: Mesa's bitmap clipping wrote out of
    // bounds for a raster position no int can hold.
    const Recorded r = record("far.pdf", [](duoCanvas& c) {
        c.pushMatrix();
        c.translate(-140737488355306.0f, -FLT_MAX);
        c.drawString("far", -FLT_MAX, -FLT_MAX, 12);
        c.popMatrix();
        c.drawString("near", 10, 20, 12);
    });
    expectSavedQuickly(r);
    EXPECT_EQ(r.said.err, "");
    // The near string is drawn on screen after the far one.
    EXPECT_GT(countPixels(captureFrame(), 10, 8, 42, 22, redColour), 20);
}

TEST_F(BoundedCall, AFontNameThatIsNotUtf8IsRepairedLikeText) {
    const Recorded r = record("font.pdf", [](duoCanvas& c) {
        c.setTypeFace("Caf\xe9");
        c.drawString("Ag", 20, 100, 60);
    });
    expectSavedQuickly(r);
    EXPECT_EQ(r.said.err, "");
    EXPECT_GT(countPixels(r.page, 20, 40, 120, 110, redColour), 200);
}

// cairo cannot place a point past 2^23 units: on a page wider than that, a
// triangle and then a rectangle off the page under a rotation made the
// document's end run for minutes through gigabytes. Such pages are refused
// at once; the largest page taken still saves with that drawing, quickly.
TEST_F(BoundedCall, PagesPastWhatCairoCanAddressAreRefusedAndTheLargestTakenSaves) {
    const struct {
        int w, h;
        bool saved;
    } cases[] = {
        {1179086708, 2147483647, false},
        {4194305, 100, false},
        {100, 4194305, false},
        {4194304, 4194304, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::string path = scratch / "data/huge.pdf";
        std::remove(path.c_str());
        const double started = threadSeconds();
        const Captured said = capture([&] {
            duoCanvas canvas;
            canvas.begin("huge.pdf", c.w, c.h, 0);
            canvas.triangle(0, 0, 124.484375f, 124.484375f, 124.484375f, 127.515625f);
            canvas.rotate(-1.37438953e+11f);
            canvas.rect(0, 1e7f, -157.5f, 0);
            canvas.end();
        });
        EXPECT_LT(threadSeconds() - started, 1.0);
        if (c.saved) {
            EXPECT_EQ(said.out, "PDF Saved...\n") << said.err;
            const PdfDocument pdf = readPdf(path);
            EXPECT_TRUE(pdf.ok) << pdf.error;
            EXPECT_DOUBLE_EQ(pdf.pageWidth, c.w);
        } else {
            EXPECT_EQ(said.out, "");
            EXPECT_EQ(said.err, "duoCanvas: could not save ../../../data/huge.pdf: invalid value "
                                "(typically too big) for the size of the input (surface, "
                                "pattern, etc.)\n");
            EXPECT_FALSE(fileExists(path));
        }
    }
}

} // namespace
