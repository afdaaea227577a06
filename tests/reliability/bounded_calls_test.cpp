// Finite arguments that once made one call hang, crash or write a page no
// reader renders: in every format, each must finish within a second and
// save a small file that its reader takes and renders as the drawing
// means, or be refused on one line of standard error. So must the pages
// no format's surface could bound by itself: huge PNG pages, PostScript's
// images for alpha on huge pages, deep groups, and many pages with groups
// open at each newPage.

#include "threadTime.h"
#include "canvasChecks.h"
#include "readDocument.h"
#include "duoBackend.h"
#include "duoCanvas.h"
#include "duoRecording.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo-pdf.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

const int pageWidth = 320, pageHeight = 240;
const double twoPi = 2 * M_PI;
const double pow30 = 1073741824.0; // 2^30: exact as a float, and so is 2^30 + 128
const double pow55 = 36028797018963968.0;

// The angle a double means, from sin and cos, which reduce it exactly.
double meant(double angle) {
    return std::atan2(std::sin(angle), std::cos(angle));
}

struct Recorded {
    duoFormat format = duoFormat::pdf;
    double seconds = 0;                      // processor time of the recording, threadSeconds()
    double beginSeconds = 0, endSeconds = 0; // of its begin and its end alone
    Captured said;
    std::string path;
    long bytes = -1;
    std::string fault; // what its check and its reader found wrong
    Image page;        // the last page, as its reader renders it
};

using Drawing = std::function<void(duoCanvas&)>;

std::string fileIn(duoFormat format, const std::string& stem) {
    return stem + "." + extensionOf(format);
}

int groupLimit(duoFormat format) {
    return duoFacts(format).groupDepth;
}

// The most a side of a format's page may measure, and a PNG's pixels.
int sideLimit(duoFormat format) {
    return static_cast<int>(duoBackendOf(format).limits().side);
}
const int pngPixelLimit = static_cast<int>(duoBackendOf(duoFormat::png).limits().area);
// The square page of as many pixels: 6,144 a side.
const int pngSquareSide = static_cast<int>(std::sqrt(double(pngPixelLimit)));

std::string caseName(duoFormat format, const char* name) {
    return std::string(duoFormatName(format)) + "_" + name;
}

class BoundedCall : public testing::Test {
  protected:
    // One recording of draw, in red on a dark page, outlines 4 wide, into
    // stem in the format; pages: what its newPage calls make of it.
    Recorded record(duoFormat format, const std::string& stem, const Drawing& draw, int pages = 1,
                    int width = pageWidth, int height = pageHeight) {
        Recorded r;
        r.format = format;
        const std::string name = fileIn(format, stem);
        ofBackground(40, 40, 40);
        ofFill();
        beginFrame();
        const double started = threadSeconds();
        r.said = capture([&] {
            duoCanvas canvas;
            double at = threadSeconds();
            canvas.begin(name, width, height, 0);
            r.beginSeconds = threadSeconds() - at;
            canvas.setColor(255, 0, 0, 255);
            canvas.setLineWidth(4);
            draw(canvas);
            at = threadSeconds();
            canvas.end();
            r.endSeconds = threadSeconds() - at;
        });
        r.seconds = threadSeconds() - started;
        r.path = scratch / ("data/" + name);
        r.bytes = fileSize(r.path);
        if (r.bytes < 0)
            return r;
        r.fault = documentFault(r.path, {format, width, height, pages});
        std::string unread;
        if (width * static_cast<double>(height) <= 1e6) {
            const Document document = readDocument(r.path, format);
            unread = document.fault;
            if (document.pages.size() == static_cast<size_t>(pages))
                r.page = document.pages.back();
            else if (unread.empty())
                unread = std::to_string(document.pages.size()) + " pages rendered, not " +
                         std::to_string(pages);
        } else
            // Too large to render whole in a test: the reader runs through
            // it (readerFault) without an image.
            unread = readerFault(r.path, {format, width, height, pages});
        if (r.fault.empty())
            r.fault = unread;
        return r;
    }

    // Finished in time, saved, small, sound, read and rendered. onePerCall:
    // each call within the second, not the whole recording.
    void expectSavedQuickly(const Recorded& r, long maxBytes = 64 * 1024, bool onePerCall = false) {
        if (onePerCall) {
            EXPECT_LT(r.beginSeconds, callBound);
            EXPECT_LT(r.endSeconds, callBound);
        } else {
            EXPECT_LT(r.seconds, callBound);
        }
        EXPECT_EQ(r.said.out, std::string(duoFormatName(r.format)) + " Saved...\n") << r.said.err;
        EXPECT_GT(r.bytes, 0);
        EXPECT_LT(r.bytes, maxBytes);
        EXPECT_EQ(r.fault, "");
    }

    void expectPageRendered(const Recorded& r) {
        ASSERT_FALSE(r.page.empty());
        ASSERT_EQ(r.page.width, pageWidth);
        ASSERT_EQ(r.page.height, pageHeight);
    }

    ScratchDir scratch;
    std::string work = dataLayout(scratch.path());
    WorkingDir cwd{work};
};

// Pixels of a unlike every pixel of b within slack pixels, or, with slack,
// unlike any blend of them: 0 compares renders by one reader, pixel for
// pixel; 1 lets another reader put an edge half a pixel over, as
// Ghostscript and librsvg do next to poppler, while a shape in the wrong
// place still differs.
int unmatchedPixels(const Image& a, const Image& b, int slack) {
    const int tolerance = 48;
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.at(x, y);
            const int want[3] = {red(p), green(p), blue(p)};
            int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
            for (int by = std::max(0, y - slack); by <= std::min(b.height - 1, y + slack); ++by)
                for (int bx = std::max(0, x - slack); bx <= std::min(b.width - 1, x + slack);
                     ++bx) {
                    const uint32_t q = b.at(bx, by);
                    const int got[3] = {red(q), green(q), blue(q)};
                    for (int c = 0; c < 3; ++c) {
                        low[c] = std::min(low[c], got[c]);
                        high[c] = std::max(high[c], got[c]);
                    }
                }
            for (int c = 0; c < 3; ++c)
                if (want[c] < low[c] - tolerance || want[c] > high[c] + tolerance) {
                    ++count;
                    break;
                }
        }
    return count;
}

// Pixels where two renders of a page differ by more than antialiasing does,
// either way.
int differingPixels(const Image& a, const Image& b, int slack = 0) {
    return std::max(unmatchedPixels(a, b, slack), unmatchedPixels(b, a, slack));
}

// The triangle (20, 20), (3e7, 120), (20, 220) as far as the page goes: a
// quadrilateral cut at x = 3000 along its two long edges.
void farQuad(duoCanvas& c, bool filled) {
    const double far = 3e7f, run = (3000.0 - 20) / (far - 20);
    if (!filled)
        c.noFill();
    c.beginShape();
    c.vertex(20, 20);
    c.vertex(3000, static_cast<float>(20 + 100 * run));
    c.vertex(3000, static_cast<float>(220 - 100 * run));
    c.vertex(20, 220);
    c.endShape(true);
}

// The Bezier (20, 150), (3e7, 150), (3e7, 3e7), (3e7, 3e7) up to t = 1e-4,
// split by de Casteljau: every point after it lies right of x = 9000.
void farBezierStart(duoCanvas& c) {
    const double t = 1e-4;
    const double p[4][2] = {{20, 150}, {3e7f, 150}, {3e7f, 3e7f}, {3e7f, 3e7f}};
    double a[3][2], b[2][2], d[2];
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 3; ++i)
            a[i][k] = p[i][k] + t * (p[i + 1][k] - p[i][k]);
        for (int i = 0; i < 2; ++i)
            b[i][k] = a[i][k] + t * (a[i + 1][k] - a[i][k]);
        d[k] = b[0][k] + t * (b[1][k] - b[0][k]);
    }
    auto f = [](double v) { return static_cast<float>(v); };
    c.bezier(20, 150, f(a[0][0]), f(a[0][1]), f(b[0][0]), f(b[0][1]), f(d[0]), f(d[1]));
}

// The default font's line height at size, as cairo measures it on a
// vector surface.
double lineHeight(double size) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 100, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_size(cr, size);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return font.height;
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
    // An ellipse is its circle squeezed: cut to the page as circles are.
    {"FilledEllipseWhoseEdgeCrossesThePage",
     [](duoCanvas& c) {
         c.ellipse(static_cast<float>(pow30 + 128), 120, static_cast<float>(2 * pow30),
                   static_cast<float>(pow30));
     },
     [](duoCanvas& c) { c.rect(128, -10, 300, 300); }},
    {"StrokedEllipseWhoseEdgeCrossesThePage",
     [](duoCanvas& c) {
         c.noFill();
         c.setLineWidth(10);
         c.ellipse(120, static_cast<float>(pow30 + 128), static_cast<float>(pow30),
                   static_cast<float>(2 * pow30));
     },
     [](duoCanvas& c) { c.rect(-10, 123, 340, 10); }},
    {"FilledEllipseOfSizeFltMax", [](duoCanvas& c) { c.ellipse(40, 40, FLT_MAX, FLT_MAX / 4); },
     [](duoCanvas& c) { c.rect(-10, -10, pageWidth + 20, pageHeight + 20); }},
    // Squeezed flat, or too thin for a transform that keeps arcs bounded:
    // the line along the long axis, filling nothing.
    {"FlatEllipsesAreTheirLongAxis",
     [](duoCanvas& c) {
         c.noFill();
         c.ellipse(160, 60, 200, 0);
         c.ellipse(160, 120, 200, 1e-30f);
         c.ellipse(40, 120, 0, 100);
         c.fill();
         c.ellipse(160, 180, 200, 0);
         c.ellipse(160, 200, 200, -1e-30f);
     },
     [](duoCanvas& c) {
         c.line(60, 60, 260, 60);
         c.line(60, 120, 260, 120);
         c.line(40, 70, 40, 170);
     }},
    {"HugeFilledArcWhoseChordCrossesThePage",
     [](duoCanvas& c) {
         // Filled across the chord: a band from the arc at x = 128 to the
         // chord at x = 228.
         const double half = std::acos(1 - 100 / pow30);
         c.arc(pow30 + 128, 120, pow30, M_PI - half, M_PI + half);
     },
     [](duoCanvas& c) { c.rect(128, -10, 100, 300); }},
    {"HugeArcInsideAShapeIsDrawnAloneAndTheShapeGoesOn",
     [](duoCanvas& c) {
         c.beginShape();
         c.vertex(10, 10);
         c.vertex(100, 10);
         c.arc(pow30 + 128, 120, pow30, M_PI + 0.5, 3 * M_PI + 0.5);
         c.vertex(60, 80);
         c.endShape(true);
     },
     [](duoCanvas& c) {
         c.rect(128, -10, 300, 300);
         c.triangle(10, 10, 100, 10, 60, 80);
     }},
    // Each popped group once stayed the source, so that every rectangle
    // painted the whole chain before it again: 2^16 copies of the first.
    {"SixteenGroupsChainedWithoutAColourBetween",
     [](duoCanvas& c) {
         for (int i = 0; i < 16; ++i) {
             c.pushClippingGroup();
             c.rect(10 + 18 * i, 100, 12, 40);
             c.popClippingGroup();
         }
     },
     [](duoCanvas& c) {
         for (int i = 0; i < 16; ++i)
             c.rect(10 + 18 * i, 100, 12, 40);
     }},
    // Two translations by FLT_MAX overflow the screen's float matrix to
    // infinity (the file's doubles hold it); the screen's arc was then cut
    // through NaNs, every branch down to the depth limit.
    {"ArcAfterTheScreensTransformOverflowed",
     [](duoCanvas& c) {
         c.translate(FLT_MAX, 0);
         c.translate(FLT_MAX, 0);
         c.translate(-0.015625f, 40);
         c.noFill();
         c.arc(0, 0, 2097152, 60.15625, 281474976710656.0);
     },
     [](duoCanvas&) {}},
    // Past cairo's 24.8 fixed point (2^23) a point wrapped: a line to 9e6
    // came out as a stub from 0 to 20, a rectangle from -9e6 painted a band
    // of the page that should have stayed empty. What shows is now the
    // same drawing made at coordinates cairo holds.
    {"LineTo9e6", [](duoCanvas& c) { c.line(20, 120, 9e6f, 120); },
     [](duoCanvas& c) { c.line(20, 120, 2000, 120); }},
    {"FilledRectFromMinus9e6", [](duoCanvas& c) { c.rect(-9e6f, 60, 9e6f + 100, 120); },
     [](duoCanvas& c) { c.rect(-2000, 60, 2100, 120); }},
    {"StrokedRectFromMinus9e6",
     [](duoCanvas& c) {
         c.noFill();
         c.rect(-9e6f, 60, 9e6f + 100, 120);
     },
     [](duoCanvas& c) {
         c.noFill();
         c.rect(-2000, 60, 2100, 120);
     }},
    {"RectAcrossTheRangeUnderATranslation",
     [](duoCanvas& c) {
         c.translate(-4e6f, 0);
         c.rect(4e6f + 30, 30, 9e6f, 100);
     },
     [](duoCanvas& c) { c.rect(30, 30, 2000, 100); }},
    {"FilledTriangleTo3e7", [](duoCanvas& c) { c.triangle(20, 20, 3e7f, 120, 20, 220); },
     [](duoCanvas& c) { farQuad(c, true); }},
    {"StrokedTriangleTo3e7",
     [](duoCanvas& c) {
         c.noFill();
         c.triangle(20, 20, 3e7f, 120, 20, 220);
     },
     [](duoCanvas& c) { farQuad(c, false); }},
    {"ShapeWithAVertexAt3e7",
     [](duoCanvas& c) {
         c.noFill();
         c.beginShape();
         c.vertex(20, 20);
         c.vertex(3e7f, 120);
         c.vertex(20, 220);
         c.endShape(true);
     },
     [](duoCanvas& c) { farQuad(c, false); }},
    {"FilledShapeRoundAFarPoint",
     [](duoCanvas& c) {
         c.beginShape();
         c.vertex(100, 40);
         c.vertex(-5e7f, -5e7f);
         c.vertex(-5e7f, 5e7f);
         c.vertex(100, 200);
         c.vertex(200, 120);
         c.endShape(true);
     },
     [](duoCanvas& c) {
         // The two far edges run out from (100, 40) and (100, 200) along
         // the diagonals, past the page's left edge.
         c.beginShape();
         c.vertex(100, 40);
         c.vertex(-400, -460);
         c.vertex(-400, 700);
         c.vertex(100, 200);
         c.vertex(200, 120);
         c.endShape(true);
     }},
    {"BezierWithControlPointsAt3e7",
     [](duoCanvas& c) {
         c.noFill();
         c.bezier(20, 150, 3e7f, 150, 3e7f, 3e7f, 3e7f, 3e7f);
     },
     [](duoCanvas& c) {
         c.noFill();
         farBezierStart(c);
     }},
    // The Catmull-Rom segment from (20, 150) to (3e7, 3e7) whose Bezier
    // is the one above.
    {"CurveWhoseBezierReaches3e7",
     [](duoCanvas& c) {
         c.noFill();
         c.curve(-149999880.0f, 3e7f, 20, 150, 3e7f, 3e7f, 20, 150);
     },
     [](duoCanvas& c) {
         c.noFill();
         farBezierStart(c);
     }},
    // Each newline once drew a box on one line; 512 K of them took seconds.
    // The lines past the page cost nothing in the file.
    {"StringOf512KLines",
     [](duoCanvas& c) {
         std::string lines;
         for (int i = 0; i < 512 * 1024; ++i)
             lines += "line\n";
         c.drawString(lines, 10, 20, 12);
     },
     [](duoCanvas& c) {
         const double height = lineHeight(12);
         for (int i = 0; i * height < pageHeight + 20; ++i)
             c.drawString("line", 10, static_cast<float>(20 + i * height), 12);
     }},
};

using LookInFormat = std::tuple<duoFormat, LookCase>;

class LooksAsMeant : public BoundedCall, public testing::WithParamInterface<LookInFormat> {};

// Each format's render against the PDF of the drawing made of calls that
// were always right, rendered by poppler.
TEST_P(LooksAsMeant, FinishesSavedAndLooksAsMeant) {
    const duoFormat format = std::get<0>(GetParam());
    const LookCase& test = std::get<1>(GetParam());
    const Recorded got = record(format, "got", test.draw);
    expectSavedQuickly(got);
    ASSERT_NO_FATAL_FAILURE(expectPageRendered(got));
    EXPECT_EQ(got.said.err, "");
    const Recorded want = record(duoFormat::pdf, "want", test.sameAs);
    ASSERT_NO_FATAL_FAILURE(expectPageRendered(want));
    const int differing = differingPixels(got.page, want.page, format == duoFormat::pdf ? 0 : 1);
    EXPECT_LE(differing, pageWidth * pageHeight / 500) << "see " << scratch.path();
    if (differing > pageWidth * pageHeight / 500) {
        const std::string saved = "/tmp/bounded-" + caseName(format, test.name);
        got.page.save(saved + "-got.png");
        want.page.save(saved + "-want.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, LooksAsMeant,
                         testing::Combine(testing::ValuesIn(allFormats),
                                          testing::ValuesIn(lookCases)),
                         [](const testing::TestParamInfo<LookInFormat>& info) {
                             return caseName(std::get<0>(info.param), std::get<1>(info.param).name);
                         });

class InEveryFormat : public BoundedCall, public testing::WithParamInterface<duoFormat> {};

INSTANTIATE_TEST_SUITE_P(Formats, InEveryFormat, testing::ValuesIn(allFormats),
                         [](const testing::TestParamInfo<duoFormat>& info) {
                             return std::string(duoFormatName(info.param));
                         });

// The formDepth of the last filled rectangle: how many groups it was drawn in.
int depthOfLastRect(const PdfDocument& pdf) {
    const std::vector<const PdfOp*> rects = pdf.find("re");
    return rects.empty() ? -1 : rects.back()->formDepth;
}

std::string refusedLine(duoFormat format) {
    return "duoCanvas: pushClippingGroup() refused past " + std::to_string(groupLimit(format)) +
           " nested groups; its drawing goes into the group around it\n";
}

TEST_P(InEveryFormat, EightThousandNestedGroupsAreCutAtTheLimitAndSaved) {
    const duoFormat format = GetParam();
    const Recorded r = record(format, "groups", [](duoCanvas& c) {
        for (int i = 0; i < 8000; ++i) {
            c.pushClippingGroup();
            c.rect(100, 100, 20, 20);
        }
    });
    // SVG and PostScript are not compressed: each of the 8,000 rects is
    // there, about 140 bytes of SVG and 20 of PostScript.
    const bool compressed = format == duoFormat::pdf || format == duoFormat::png;
    expectSavedQuickly(r, compressed ? 64 * 1024 : 2 * 1024 * 1024);
    ASSERT_NO_FATAL_FAILURE(expectPageRendered(r));
    EXPECT_EQ(r.said.err, refusedLine(format));
    if (format == duoFormat::pdf) {
        EXPECT_EQ(depthOfLastRect(readPdf(r.path)), groupLimit(format));
    }
    EXPECT_PIXEL(r.page, 110, 110, redColour);
}

TEST_P(InEveryFormat, APopMatchesItsRefusedPushSoGroupsStayBalanced) {
    const duoFormat format = GetParam();
    const int limit = groupLimit(format);
    const Recorded r = record(format, "balanced", [limit](duoCanvas& c) {
        for (int i = 0; i < limit + 36; ++i)
            c.pushClippingGroup();
        // These pops match the 36 refused pushes: all the groups opened
        // stay open, so the next push is refused again.
        for (int i = 0; i < 36; ++i)
            c.popClippingGroup();
        c.pushClippingGroup();
        c.rect(10, 10, 20, 20);
        for (int i = 0; i < limit + 1; ++i)
            c.popClippingGroup();
        c.setColor(0, 0, 255, 255);
        c.rect(50, 10, 20, 20);
    });
    expectSavedQuickly(r);
    ASSERT_NO_FATAL_FAILURE(expectPageRendered(r));
    EXPECT_EQ(r.said.err, refusedLine(format) + refusedLine(format));
    if (format == duoFormat::pdf) {
        const PdfDocument pdf = readPdf(r.path);
        const std::vector<const PdfOp*> rects = pdf.find("re");
        ASSERT_GE(rects.size(), 3u); // the background, then the two
        EXPECT_EQ(rects[rects.size() - 2]->formDepth, groupLimit(format));
        EXPECT_EQ(rects.back()->formDepth, 0);
    }
    EXPECT_PIXEL(r.page, 20, 20, redColour);
    EXPECT_PIXEL(r.page, 60, 20, blueColour);
}

TEST_P(InEveryFormat, TextPlacedPastWhatAPixelCanHoldIsLeftOffTheScreen) {
    // The input the fuzzer found: Mesa's bitmap clipping wrote out of
    // bounds for a raster position no int can hold.
    const Recorded r = record(GetParam(), "far", [](duoCanvas& c) {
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

TEST_P(InEveryFormat, TextLargerOnThePageThanFreeTypeScalesToIsLeftOutAndThePageSaved) {
    // FreeType scales glyphs to at most 65,535 pixels: past that on the
    // page, by its size or by the transform, cairo failed the whole
    // recording and lost the font it was making.
    const Recorded r = record(GetParam(), "huge text", [](duoCanvas& c) {
        c.pushMatrix();
        c.scale(100, 100);
        c.drawString("HI", 0, 1, 1000);
        c.popMatrix();
        c.pushMatrix();
        c.translate(10, 10);
        c.rotate(30);
        c.scale(300, 300);
        c.drawString("HI", 0, 1, 300);
        c.popMatrix();
        c.drawString("Ag", 20, 100, 60);
    });
    expectSavedQuickly(r);
    ASSERT_NO_FATAL_FAILURE(expectPageRendered(r));
    EXPECT_EQ(r.said.err, "");
    EXPECT_GT(countPixels(r.page, 20, 40, 120, 110, redColour), 200);
}

// cairo strokes a curve under a transform squeezing one direction 2^44
// times against the other (scale(1.2e-11, -261), the canvas campaign's) in
// six seconds, all of them in the document's end: such a scale is ignored
// and said, as one past the largest stretch is. One at the limit, 2^32,
// stays, and its strokes save at once.
TEST_P(InEveryFormat, AScaleSqueezingOneDirectionPast2To32IsIgnoredAndStrokesStayQuick) {
    const Recorded squeezed = record(GetParam(), "squeezed", [](duoCanvas& c) {
        c.scale(1.20087811e-11f, -261.03125f);
        c.noFill();
        c.circle(1.07374e+09f, -21.0312f, 4);
        c.setStrokeColor(0, 255, 0, 255);
        c.fill();
        c.circle(1.07374e+09f, -21.0312f, 4);
    });
    expectSavedQuickly(squeezed);
    EXPECT_EQ(squeezed.said.err,
              "duoCanvas: scale(1.20088e-11, -261.031) is ignored on screen and in the file: the "
              "transform would stretch a length past 65,536 times, shrink an area below 2^-32 or "
              "squeeze one direction against another past 2^32; later such scales are ignored "
              "without a word\n");
    const Recorded atTheLimit = record(GetParam(), "at the limit", [](duoCanvas& c) {
        c.translate(100, 100);
        c.scale(0x1p-16f, 0x1p16f);
        c.noFill();
        c.circle(0, 0, 4);
        c.setStrokeColor(0, 255, 0, 255);
        c.fill();
        c.circle(0, 0, 4);
    });
    expectSavedQuickly(atTheLimit);
    EXPECT_EQ(atTheLimit.said.err, "");
}

TEST_P(InEveryFormat, AFontNameThatIsNotUtf8IsRepairedLikeText) {
    const Recorded r = record(GetParam(), "font", [](duoCanvas& c) {
        c.setTypeFace("Caf\xe9");
        c.drawString("Ag", 20, 100, 60);
    });
    expectSavedQuickly(r);
    ASSERT_NO_FATAL_FAILURE(expectPageRendered(r));
    EXPECT_EQ(r.said.err, "");
    EXPECT_GT(countPixels(r.page, 20, 40, 120, 110, redColour), 200);
}

// cairo cannot place a point past 2^23 units: on a page wider than that, a
// triangle and then a rectangle off the page under a rotation made the
// document's end run for minutes through gigabytes. Such pages are refused
// at begin; the largest page taken still saves with that drawing, quickly.
TEST_F(BoundedCall, PagesPastWhatCairoCanAddressAreRefusedAndTheLargestTakenSaves) {
    const int most = sideLimit(duoFormat::pdf);
    const struct {
        int w, h;
        bool saved;
    } cases[] = {
        {1179086708, 2147483647, false},
        {most + 1, 100, false},
        {100, most + 1, false},
        {most, most, true},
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
        EXPECT_LT(threadSeconds() - started, callBound);
        if (c.saved) {
            EXPECT_EQ(said.out, "PDF Saved...\n") << said.err;
            const PdfDocument pdf = readPdf(path);
            EXPECT_TRUE(pdf.ok) << pdf.error;
            EXPECT_DOUBLE_EQ(pdf.pageWidth, c.w);
        } else {
            EXPECT_EQ(said.out, "");
            EXPECT_EQ(said.err, "duoCanvas: could not record ../../../data/huge.pdf: a page of " +
                                    std::to_string(c.w) + " \u00d7 " + std::to_string(c.h) +
                                    " points is larger than " + std::to_string(most) +
                                    " points a side\n");
            EXPECT_FALSE(fileExists(path));
        }
    }
}

// A hundred pages, each with more groups open at its newPage than the
// format nests: every page is its own, the groups closed onto it. In a
// one-page format each newPage says so and the groups stay open, cut at
// the limit, until the end.
TEST_P(InEveryFormat, AHundredPagesWithGroupsOpenAtEachNewPage) {
    const duoFormat format = GetParam();
    const bool paged = duoFormatHasPages(format);
    const Recorded r = record(
        format, "pages",
        [](duoCanvas& c) {
            for (int page = 0; page < 100; ++page) {
                // A popped group is left as the colour, on this page and
                // the next, and drawing with it nests it in the next group
                // (see docs/RELIABILITY.md): every page sets its own.
                c.setColor(255, 0, 0, 255);
                for (int i = 0; i < 70; ++i) {
                    c.pushClippingGroup();
                    c.rect(100 + page, 100, 20, 20);
                }
                c.newPage();
            }
            c.setColor(255, 0, 0, 255);
            c.rect(10, 10, 20, 20);
        },
        paged ? 101 : 1);
    // As many forms on each PDF page as groups nest, 27 kB.
    expectSavedQuickly(r, format == duoFormat::pdf ? 4 * 1024 * 1024 : 1024 * 1024);
    ASSERT_NO_FATAL_FAILURE(expectPageRendered(r));
    std::string expected;
    const std::string onePage = "duoCanvas: newPage(): the " + std::string(duoFormatName(format)) +
                                " file ../../../data/" + fileIn(format, "pages") +
                                " holds one page; drawing goes on on the same page\n";
    for (int page = 0; page < 100; ++page) {
        if (paged || page == 0)
            expected += refusedLine(format);
        if (!paged)
            expected += onePage;
    }
    EXPECT_EQ(r.said.err, expected);
    if (format == duoFormat::pdf) {
        // The hundredth page holds its own 70 rects, the last as deep as groups nest.
        const PdfDocument pdf = readPdf(r.path, 99);
        EXPECT_EQ(depthOfLastRect(pdf), groupLimit(format));
        EXPECT_EQ(pdf.find("re").size(), 71u) << "the background and 70 rects";
    }
    // The last page: only the last rect on a page of its own, or every
    // rect on the one page.
    EXPECT_PIXEL(r.page, 20, 20, redColour);
    const Rgb background{40, 40, 40};
    EXPECT_PIXEL(r.page, 110, 110, paged ? background : redColour);
}

// ---- pages no surface bounds by itself ----

struct PageCase {
    const char* name;
    duoFormat format;
    int width, height;
    bool saved; // else refused, as cairo refuses a size it cannot take
};

// PNG: cairo takes 32,767 pixels a side, gigabytes; the canvas takes
// 6,144 x 6,144 pixels (A4 at 600 dpi, an 8K frame), encoded with zlib's
// fastest level. Past that, and a page with no pixels, are refused at begin.
// PostScript and EPS: what has alpha becomes an image of the area it
// covers, made at a lower resolution on large pages (docs/RELIABILITY.md).
const PageCase pageCases[] = {
    {"PngOf30000By30000", duoFormat::png, 30000, 30000, false},
    {"PngOf32768By1", duoFormat::png, sideLimit(duoFormat::png) + 1, 1, false},
    {"PngJustPast6144By6144Pixels", duoFormat::png, pngSquareSide + 1, pngSquareSide, false},
    {"PngOfNoPixels", duoFormat::png, 0, 240, false},
    {"PngOfFullHd", duoFormat::png, 1920, 1080, true},
    {"PngOf2048By1024", duoFormat::png, 2048, 1024, true},
    {"PngOf6144By6144", duoFormat::png, pngSquareSide, pngSquareSide, true},
    {"PngOf8K", duoFormat::png, 7680, 4320, true},
    {"PsOf5000By5000", duoFormat::ps, 5000, 5000, true},
    {"EpsOf5000By5000", duoFormat::eps, 5000, 5000, true},
    {"PsOf100000By100", duoFormat::ps, 100000, 100, true},
    // Ghostscript took no PostScript page past 2^19 points a side.
    {"PsOf100By524288", duoFormat::ps, 100, sideLimit(duoFormat::ps), true},
    {"PsOf5000By1076224", duoFormat::ps, 5000, 1076224, false},
    {"EpsOf5000By1076224", duoFormat::eps, 5000, 1076224, true},
};

// Why begin refuses a page in a format, as it says it.
std::string refusal(const PageCase& c) {
    const std::string size = std::to_string(c.width) + " \u00d7 " + std::to_string(c.height);
    if (c.width <= 0 || c.height <= 0)
        return "a page of " + size + " points has no area";
    if (c.format == duoFormat::png)
        return "a PNG of " + size + " pixels is larger than the " + std::to_string(pngPixelLimit) +
               "-pixel limit" +
               (double(c.width) * c.height > pngPixelLimit
                    ? ""
                    : " (or " + std::to_string(sideLimit(duoFormat::png)) + " a side)");
    const int cairoSide = sideLimit(duoFormat::pdf);
    if (c.format == duoFormat::ps && c.width <= cairoSide && c.height <= cairoSide)
        return "a PostScript page of " + size + " points is larger than " +
               std::to_string(sideLimit(duoFormat::ps)) +
               " points a side, the most Ghostscript takes";
    return "a page of " + size + " points is larger than " + std::to_string(cairoSide) +
           " points a side";
}

class LargePage : public BoundedCall, public testing::WithParamInterface<PageCase> {};

TEST_P(LargePage, IsSavedWithinASecondOrRefusedAtBegin) {
    const PageCase& c = GetParam();
    // Lines everywhere, half transparent over a quarter of the page: as
    // slow to encode as any drawing measured, and an image for PostScript.
    const Recorded r = record(
        c.format, "large",
        [&c](duoCanvas& canvas) {
            canvas.noFill();
            unsigned seed = 1;
            const unsigned w = static_cast<unsigned>(std::min(c.width, 4096));
            const unsigned h = static_cast<unsigned>(std::min(c.height, 4096));
            for (int i = 0; i < 2000 && w > 0 && h > 0; ++i) {
                seed = seed * 1103515245u + 12345u;
                canvas.line(seed % w, (seed >> 9) % h, (seed >> 3) % w, (seed >> 13) % h);
            }
            canvas.setColor(0, 0, 255, 128);
            canvas.rect(0, 0, c.width / 2.0f, c.height / 2.0f);
        },
        1, c.width, c.height);
    if (c.saved) {
        // The largest pages are a few million pixels of drawing, 2,000
        // calls; it is the page's own calls, begin and end, that are held
        // to the bound.
        expectSavedQuickly(r, 128 * 1024 * 1024, true);
        EXPECT_EQ(r.said.err, "");
    } else {
        EXPECT_LT(r.seconds, callBound);
        EXPECT_EQ(r.said.out, "");
        EXPECT_EQ(r.said.err, "duoCanvas: could not record ../../../data/" +
                                  fileIn(c.format, "large") + ": " + refusal(c) + "\n");
        EXPECT_EQ(r.bytes, -1) << "nothing is saved";
    }
    std::printf("%s: %.3f s (begin %.3f s, end %.3f s), %ld bytes\n", c.name, r.seconds,
                r.beginSeconds, r.endSeconds, r.bytes);
}

INSTANTIATE_TEST_SUITE_P(Pages, LargePage, testing::ValuesIn(pageCases),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// ---- PostScript pages of their own size ----

// Alpha on a PostScript page becomes an image at the page's fallback
// resolution, lowered on large pages; each page of its own size needs its
// own, or a large page after a small one makes its image at the small
// page's 300 pixels an inch.
struct NextPageCase {
    const char* name;
    double firstWidth, firstHeight, nextWidth, nextHeight;
};

const NextPageCase nextPageCases[] = {
    {"A0AfterA4", 595.276, 841.89, 2383.94, 3370.39},
    {"Of5000After100", 100, 100, 5000, 5000},
    {"Of8000After100", 100, 100, 8000, 8000},
    {"Of100After5000", 5000, 5000, 100, 100},
};

// Far above what a page's images take at the lowered resolution (tens of
// megabytes), far below what the small page's resolution took (759 MB for
// an A0 after an A4).
// AddressSanitizer's shadow and quarantine are resident too (780 MB at the
// peak with the fault mended), so there the recording is held to being
// saved and read alone.
#if defined(__SANITIZE_ADDRESS__)
const long peakKilobytesCeiling = LONG_MAX;
#else
const long peakKilobytesCeiling = 400 * 1024;
#endif

void PrintTo(const NextPageCase& c, std::ostream* os) {
    *os << c.name;
}

class PostScriptNextPage : public testing::TestWithParam<NextPageCase> {};

TEST_P(PostScriptNextPage, TakesItsOwnFallbackResolution) {
    const NextPageCase& c = GetParam();
    ScratchDir scratch;
    const std::string path = scratch / "pages.ps";
    // In a child of its own, so that its peak memory is the recording's;
    // the file side alone, no GL.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        duoRecording recording;
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        bool saved = recording.open(path, duoPage::points(c.firstWidth, c.firstHeight)).empty();
        if (saved) {
            recording.paintBackground(grey);
            recording.setColor(0, 0, 255, 128);
            recording.rect(0, 0, c.firstWidth, c.firstHeight, true);
            const duoPage next = duoPage::points(c.nextWidth, c.nextHeight);
            recording.newPage(path, grey, &next);
            recording.setColor(0, 0, 255, 128);
            recording.rect(0, 0, c.nextWidth, c.nextHeight, true);
            saved = bool(recording.complete(path));
        }
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    rusage used = {};
    ASSERT_EQ(wait4(child, &status, 0, &used), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the recording failed";
    EXPECT_LT(used.ru_maxrss, peakKilobytesCeiling) << "kilobytes at the peak";
    const Document read = readDocument(path, duoFormat::ps, 0);
    EXPECT_TRUE(read.sound()) << read.fault;
    const std::string text = readFile(path);
    size_t pages = 0;
    for (size_t at = text.find("\n%%Page: "); at != std::string::npos;
         at = text.find("\n%%Page: ", at + 1))
        ++pages;
    EXPECT_EQ(pages, 2u);
    std::printf("%s: peak %ld kB\n", c.name, used.ru_maxrss);
}

INSTANTIATE_TEST_SUITE_P(Pages, PostScriptNextPage, testing::ValuesIn(nextPageCases),
                         [](const testing::TestParamInfo<NextPageCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
