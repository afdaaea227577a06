// Transforms and text on both outputs: glyph outlines in the PDF, the
// bitmap font and the GL matrix stack on screen.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "pdfRender.h"
#include "recordingFixture.h"
#include "scratch.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <cairo-pdf.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const uint32_t background = 0x5a5a5a; // ofBackground(90, 90, 90)

std::array<float, 16> modelview() {
    std::array<float, 16> m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

GLint modelviewDepth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

void expectMatrix(const std::array<float, 16>& got, const std::array<float, 16>& want) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5) << "element " << i;
}

const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::array<float, 16> translation(float x, float y) {
    std::array<float, 16> m = identity;
    m[12] = x;
    m[13] = y;
    return m;
}

class Text : public RecordingTest {
  protected:
    std::vector<Painted> painted(const std::string& name) const {
        const PdfDocument doc = readPdf(dataFile(name));
        EXPECT_TRUE(doc.ok) << doc.error;
        return paintedPaths(doc, LoneMove::dropped);
    }
};

TEST_F(Text, IdleDrawStringOnlyDrawsTheBitmap) {
    duoCanvas used; // idle again, its cairo context still held
    used.begin("used.pdf", 100, 100, 0);
    endRecording(used);
    duoCanvas fresh;
    for (duoCanvas* canvas : {&fresh, &used}) {
        for (bool draw : {true, false}) {
            SCOPED_TRACE(std::string(canvas == &fresh ? "never begun" : "after end") +
                         (draw ? ", drawing" : ", drawing disabled"));
            beginFrame();
            if (draw)
                canvas->enableDraw();
            else
                canvas->disableDraw();
            glTranslatef(7, 3, 0);
            const std::array<float, 16> before = modelview();
            const GLint depth = modelviewDepth();
            canvas->drawString("HELLO", 50, 100, 20);
            expectMatrix(modelview(), before);
            EXPECT_EQ(modelviewDepth(), depth);

            const PixelBox text = litBox(captureFrame(), background);
            if (!draw) {
                EXPECT_TRUE(text.empty());
                continue;
            }
            // 8 x 13 cells from (57, 103): capitals stand on the baseline.
            ASSERT_FALSE(text.empty());
            EXPECT_GE(text.left, 57);
            EXPECT_LE(text.left, 59);
            EXPECT_LE(text.right, 57 + 5 * 8);
            EXPECT_GE(text.right, 57 + 4 * 8);
            EXPECT_NEAR(text.bottom, 102, 1);
            EXPECT_GE(text.top, 103 - 13);
        }
    }
}

// Liberation Sans, which fontconfig gives for "Arial", per 2048 units: the
// advances are Arial's, the outlines its own.
const double em = 125.0 / 2048;
const double hLeftBearing = 168 * em;
const double capHeight = 1409 * em;
const double dRightBearing = (1479 - 1381) * em;
const double helloWorldAdvance = 7.279 * 125; // H E L L O space W O R L D

TEST_F(Text, ArialOutlinesFilledThenStroked) {
    {
        duoCanvas canvas;
        canvas.begin("type.pdf", 1024, 768, 0);
        canvas.setColor(0, 255, 255, 255);
        canvas.setTypeFace("Arial");
        canvas.fill();
        canvas.drawString("HELLO WORLD", 50, 384, 125);
        // Lower down: cairo would merge a fill and a stroke of one path.
        canvas.noFill();
        canvas.drawString("HELLO WORLD", 50, 514, 125);
        endRecording(canvas);
    }
    const PdfDocument doc = readPdf(dataFile("type.pdf"));
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.find("BT").empty() && doc.find("Tj").empty() && doc.find("TJ").empty())
        << "outlines, not text objects";
    const std::vector<Painted> paths = paintedPaths(doc, LoneMove::dropped);
    ASSERT_EQ(paths.size(), 3u); // background, filled, stroked
    const Painted& filled = paths[1];
    const Painted& stroked = paths[2];
    EXPECT_EQ(filled.paint, "f");
    EXPECT_EQ(stroked.paint, "S");
    EXPECT_DOUBLE_EQ(stroked.lineWidth, 0.5);

    // The H is the first contour: flat on the baseline, flat at cap height.
    ASSERT_FALSE(filled.subpaths.empty());
    const Box h = bounds(filled.subpaths.front());
    EXPECT_NEAR(h.x0, 50 + hLeftBearing, 0.5);
    EXPECT_NEAR(h.y1, 384, 0.01);
    EXPECT_NEAR(h.y0, 384 - capHeight, 0.5);

    // The whole string: the Os dip a little below the baseline; the right
    // edge is D's, one advance short of its right bearing.
    const Box all = bounds(filled.points());
    EXPECT_GE(all.y1, 384);
    EXPECT_LE(all.y1, 384 + 2.5);
    EXPECT_NEAR(all.x1, 50 + helloWorldAdvance - dRightBearing, 1.0);

    // The same outline both times, 130 points apart.
    const std::vector<PdfPoint> a = filled.points(), b = stroked.points();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-3);
        EXPECT_NEAR(a[i].y + 130, b[i].y, 1e-3);
    }
}

// Outlined text is stroked with the pen of the transform it was drawn
// under, and lies where filled text under that transform lies.
TEST_F(Text, OutlinedTextKeepsThePenOfItsTransform) {
    const struct {
        const char* name;
        std::function<void(duoCanvas&)> transform;
        double pagePen; // the 0.5 line width, on the page
    } cases[] = {
        {"none", [](duoCanvas&) {}, 0.5},
        {"rotated", [](duoCanvas& c) { c.rotate(30); }, 0.5},
        {"translated", [](duoCanvas& c) { c.translate(15, 25); }, 0.5},
        {"scaled through cairo", [](duoCanvas& c) { cairo_scale(c.getCairoPtr(), 3, 3); }, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool filled : {true, false}) {
            duoCanvas canvas;
            canvas.begin(filled ? "filled.pdf" : "outlined.pdf", 320, 240, 0);
            if (filled)
                canvas.fill();
            else
                canvas.noFill();
            c.transform(canvas);
            canvas.drawString("HI", 20, 60, 20);
            endRecording(canvas);
        }
        const std::vector<Painted> filled = painted("filled.pdf");
        const std::vector<Painted> outlined = painted("outlined.pdf");
        ASSERT_EQ(filled.size(), 2u);
        ASSERT_EQ(outlined.size(), 2u);
        EXPECT_EQ(outlined[1].paint, "S");

        const PdfDocument doc = readPdf(dataFile("outlined.pdf"));
        const std::vector<const PdfOp*> strokes = doc.find("S");
        ASSERT_EQ(strokes.size(), 1u);
        const double* m = strokes[0]->ctm;
        EXPECT_NEAR(outlined[1].lineWidth * std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2])),
                    c.pagePen, 1e-6);

        const std::vector<PdfPoint> a = filled[1].points(), b = outlined[1].points();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 2 * pdfPrecision);
            EXPECT_NEAR(a[i].y, b[i].y, 2 * pdfPrecision);
        }
    }
}

TEST_F(Text, DrawStringLeavesTheTransformInPlaceOnBothOutputs) {
    duoCanvas canvas;
    canvas.begin("type.pdf", 320, 240, 0);
    // 40 down as well, so the screen text's baseline is inside the window.
    canvas.translate(100, 40);
    canvas.drawString("HELLO", 0, 0, 20);
    const Image first = captureFrame();
    glClear(GL_COLOR_BUFFER_BIT);
    canvas.drawString("HELLO", 0, 0, 20);
    const Image second = captureFrame();
    endRecording(canvas);

    const std::vector<Painted> paths = painted("type.pdf");
    ASSERT_EQ(paths.size(), 3u);
    // The first contour is the H, flat on the baseline.
    ASSERT_FALSE(paths[1].subpaths.empty() || paths[2].subpaths.empty());
    for (int i : {1, 2}) {
        SCOPED_TRACE(i == 1 ? "first" : "second");
        const Box moved = bounds(paths[i].subpaths.front());
        EXPECT_GE(moved.x0, 100);
        EXPECT_LE(moved.x0, 103);
        EXPECT_NEAR(moved.y1, 40, 0.01);
    }

    for (const Image* frame : {&first, &second}) {
        SCOPED_TRACE(frame == &first ? "first" : "second");
        const PixelBox text = litBox(*frame, background);
        ASSERT_FALSE(text.empty());
        EXPECT_GE(text.left, 100);
        EXPECT_LE(text.left, 102);
        EXPECT_NEAR(text.bottom, 39, 1);
    }
}

TEST_F(Text, TransformsOnBothOutputsReachingTheScreenAtEnableDrawWhenDisabled) {
    // A 20 x 20 square at (50, 50) is drawn after each sequence.
    const struct {
        const char* name;
        std::function<void(duoCanvas&)> transform;
        Box page;
        std::array<float, 16> screen;
    } cases[] = {
        {"push translate pop",
         [](duoCanvas& c) {
             c.pushMatrix();
             c.translate(10, 10);
             c.popMatrix();
         },
         {50, 50, 70, 70},
         identity},
        {"translate before the push is kept by both",
         [](duoCanvas& c) {
             c.translate(30, 0);
             c.pushMatrix();
             c.translate(10, 0);
             c.popMatrix();
         },
         {80, 50, 100, 70},
         translation(30, 0)},
        {"each pop restores its own push, three deep",
         [](duoCanvas& c) {
             c.translate(1, 0);
             c.pushMatrix();
             c.translate(2, 0);
             c.pushMatrix();
             c.translate(4, 0);
             c.pushMatrix();
             c.translate(8, 0);
             c.popMatrix();
             c.popMatrix();
         },
         {53, 50, 73, 70},
         translation(3, 0)},
        {"past GL's own stack: forty pushes, each translated, forty pops",
         [](duoCanvas& c) {
             c.translate(0, 5);
             for (int i = 0; i < 40; ++i) {
                 c.pushMatrix();
                 c.translate(1, 0);
             }
             for (int i = 0; i < 40; ++i)
                 c.popMatrix();
         },
         {50, 55, 70, 75},
         translation(0, 5)},
        {"a pop without a push changes nothing",
         [](duoCanvas& c) {
             c.translate(5, 0);
             c.popMatrix();
         },
         {55, 50, 75, 70},
         translation(5, 0)},
        {"scale",
         [](duoCanvas& c) { c.scale(2, 3); },
         {100, 150, 140, 210},
         {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"a pop restores the scale of its push",
         [](duoCanvas& c) {
             c.scale(2, 2);
             c.pushMatrix();
             c.scale(0.5f, 4);
             c.popMatrix();
         },
         {100, 100, 140, 140},
         {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"zero and non-finite scales change neither output",
         [](duoCanvas& c) {
             c.scale(0, 1);
             c.scale(1, 0);
             c.scale(NAN, 1);
             c.scale(1, INFINITY);
         },
         {50, 50, 70, 70},
         identity},
        {"scales too small together for cairo to invert leave the recording whole",
         [](duoCanvas& c) {
             // Each factor alone is fine; a dozen leave nothing to invert in
             // double precision, which would fail the file's context.
             c.pushMatrix();
             for (int i = 0; i < 12; ++i)
                 c.scale(1e-30f, 1e-30f);
             c.popMatrix();
         },
         {50, 50, 70, 70},
         identity},
        {"translate, rotate and scale compose in the order given",
         [](duoCanvas& c) {
             c.translate(100, 100);
             c.rotate(90);
             c.scale(2, 1);
         },
         {30, 200, 50, 240},
         {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 100, 100, 0, 1}},
        {"translate", [](duoCanvas& c) { c.translate(5, 7); }, {55, 57, 75, 77}, translation(5, 7)},
        {"rotate a quarter turn about (100, 100)",
         [](duoCanvas& c) {
             c.translate(100, 100);
             c.rotate(90);
         },
         {30, 150, 50, 170},
         {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 100, 100, 0, 1}},
    };
    for (const auto& c : cases) {
        for (bool draw : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (draw ? "" : ", drawing disabled"));
            beginFrame();
            const GLint depth = modelviewDepth();
            duoCanvas canvas;
            if (!draw)
                canvas.disableDraw();
            canvas.begin("type.pdf", 320, 240, 0);
            c.transform(canvas);
            // Disabled, the screen's transform is the canvas's own until
            // drawing comes back.
            if (!draw) {
                expectMatrix(modelview(), identity);
                canvas.enableDraw();
            }
            expectMatrix(modelview(), c.screen);
            EXPECT_EQ(modelviewDepth(), depth);
            canvas.rect(50, 50, 20, 20);
            endRecording(canvas);
            const std::vector<Painted> paths = painted("type.pdf");
            ASSERT_EQ(paths.size(), 2u);
            const Box got = bounds(paths[1].points());
            expectBox(got, c.page, 1e-3);
        }
    }
    beginFrame();
}

TEST_F(Text, TypeFaceChosenAtAnyTimeIsTheRecordingsFace) {
    auto record = [this](duoCanvas& canvas, const std::string& name, const char* faceInside) {
        canvas.begin(name, 300, 100, 0);
        if (faceInside)
            canvas.setTypeFace(faceInside);
        canvas.drawString("HELLO", 10, 60, 40);
        endRecording(canvas);
        return readPdf(dataFile(name));
    };
    duoCanvas plain;
    const PdfDocument byDefault = record(plain, "default.pdf", nullptr);

    duoCanvas early;
    early.setTypeFace("Arial");
    const PdfDocument beforeBegin = record(early, "before.pdf", nullptr);
    // Idle between recordings, with the last context still held.
    early.setTypeFace("Arial");
    const PdfDocument betweenRecordings = record(early, "between.pdf", nullptr);

    duoCanvas inside;
    const PdfDocument arial = record(inside, "arial.pdf", "Arial");
    const PdfDocument afterwards = record(inside, "afterwards.pdf", nullptr);

    ASSERT_TRUE(byDefault.ok && arial.ok);
    EXPECT_GT(byDefault.pathOps().size(), 10u);
    // The face is the canvas's, as the screen's outlines use it: chosen
    // before begin, between recordings or in an earlier one, it is the
    // face the recording's text is drawn in.
    EXPECT_FALSE(sameOps(arial, byDefault, Words::ignored));
    EXPECT_TRUE(sameOps(beforeBegin, arial, Words::ignored));
    EXPECT_TRUE(sameOps(betweenRecordings, arial, Words::ignored));
    EXPECT_TRUE(sameOps(afterwards, arial, Words::ignored));
}

TEST_F(Text, RecordedTextIsOnScreenOnlyWhenDrawing) {
    for (bool draw : {true, false}) {
        SCOPED_TRACE(draw ? "drawing" : "drawing disabled");
        beginFrame();
        duoCanvas canvas;
        canvas.begin("type.pdf", 320, 240, 0);
        if (!draw)
            canvas.disableDraw();
        const GLint depth = modelviewDepth();
        canvas.drawString("HELLO", 50, 100, 20);
        expectMatrix(modelview(), identity);
        EXPECT_EQ(modelviewDepth(), depth);
        const PixelBox onScreen = litBox(captureFrame(), background);
        endRecording(canvas);

        const std::vector<Painted> paths = painted("type.pdf");
        ASSERT_EQ(paths.size(), 2u);
        EXPECT_EQ(paths[1].paint, "f");
        ASSERT_FALSE(paths[1].subpaths.empty());
        const Box h = bounds(paths[1].subpaths.front());
        EXPECT_NEAR(h.y1, 100, 0.01);
        EXPECT_GE(h.x0, 50);
        EXPECT_LE(h.x0, 53);

        if (!draw) {
            EXPECT_TRUE(onScreen.empty());
            continue;
        }
        // Drawn once, at the call's own coordinates.
        ASSERT_FALSE(onScreen.empty());
        EXPECT_GE(onScreen.left, 50);
        EXPECT_LE(onScreen.left, 52);
        EXPECT_LE(onScreen.right, 50 + 5 * 8);
        EXPECT_NEAR(onScreen.bottom, 99, 1);
    }
}

} // namespace

// ---- lines and tabs ----

// The font's line height and tab stop at size, as cairo measures them on a
// vector surface (unhinted metrics, as the file and the outlines have).
struct LineMetrics {
    double height, tabStop;
};

LineMetrics metricsOf(const char* family, double size) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 100, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t space;
    cairo_text_extents(cr, " ", &space);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return {font.height, 8 * space.x_advance};
}

double advanceOf(const char* family, double size, const std::string& text) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 100, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return extents.x_advance;
}

// Pixels where two images differ by more than antialiasing at a
// coordinate's last bits does.
int differing(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            if (std::abs(red(p) - red(q)) > 24 || std::abs(green(p) - green(q)) > 24 ||
                std::abs(blue(p) - blue(q)) > 24)
                ++count;
        }
    return count;
}

// A newline once drew a missing glyph's box in the file and in the
// outlines, all on one line, and a tab the same, while the bitmap broke the
// line: now each line starts the font's height below the last, and a tab
// goes on to the next multiple of eight spaces' advance, on both outputs.
TEST_F(Text, NewlinesAndTabsAreLaidOutAlikeOnBothOutputs) {
    const char* const family = "Arial";
    const float size = 20, x = 20, y = 40;
    const LineMetrics m = metricsOf(family, size);
    // Each string, and the pieces it is made of, where they go from (x, y).
    struct Piece {
        std::string text;
        double dx;
        int line;
    };
    // Past a stop and a fraction: the next stop is the third; x then ends
    // past it, and two tabs go on to the fifth.
    const double longAdvance = advanceOf(family, size, "Hello, World");
    const double afterX = 3 * m.tabStop + advanceOf(family, size, "x");
    const struct {
        std::string text;
        std::vector<Piece> pieces;
    } cases[] = {
        {"Hig\nyl\n\ngo", {{"Hig", 0, 0}, {"yl", 0, 1}, {"go", 0, 3}}},
        {"a\tb\n\tc", {{"a", 0, 0}, {"b", m.tabStop, 0}, {"c", m.tabStop, 1}}},
        {"Hello, World\tx\t\ty",
         {{"Hello, World", 0, 0}, {"x", 3 * m.tabStop, 0}, {"y", 5 * m.tabStop, 0}}},
    };
    ASSERT_GT(longAdvance, 2 * m.tabStop);
    ASSERT_LT(longAdvance, 3 * m.tabStop);
    ASSERT_GT(afterX, 3 * m.tabStop);
    ASSERT_LT(afterX, 4 * m.tabStop);
    for (const auto& c : cases) {
        for (const duoTextMode mode : {duoTextMode::outlines, duoTextMode::text}) {
            SCOPED_TRACE(c.text + (mode == duoTextMode::text ? " as text" : " as outlines"));
            auto draw = [&](const char* name, bool whole) {
                beginFrame();
                duoCanvas canvas;
                canvas.setScreenText(duoScreenText::outlines);
                canvas.setTextMode(mode);
                canvas.setTypeFace(family);
                canvas.begin(name, 320, 240, 0);
                if (whole)
                    canvas.drawString(c.text, x, y, size);
                else
                    for (const Piece& p : c.pieces)
                        canvas.drawString(p.text, static_cast<float>(x + p.dx),
                                          static_cast<float>(y + p.line * m.height), size);
                endRecording(canvas);
                return captureFrame();
            };
            const Image screenGot = draw("got.pdf", true);
            const Image screenWant = draw("want.pdf", false);
            EXPECT_EQ(differing(screenGot, screenWant), 0) << "on screen";
            const Image fileGot = onlyPage(readDocument(dataFile("got.pdf"), duoFormat::pdf));
            const Image fileWant = onlyPage(readDocument(dataFile("want.pdf"), duoFormat::pdf));
            ASSERT_FALSE(fileWant.empty());
            EXPECT_EQ(differing(fileGot, fileWant), 0) << "in the file";
            if (differing(fileGot, fileWant) != 0 || differing(screenGot, screenWant) != 0) {
                fileGot.save("/tmp/text-lines-file-got.png");
                fileWant.save("/tmp/text-lines-file-want.png");
                screenGot.save("/tmp/text-lines-screen-got.png");
                screenWant.save("/tmp/text-lines-screen-want.png");
            }
        }
    }

    // The bitmap keeps the kit's line height and expands a tab to the next
    // multiple of eight cells.
    duoCanvas canvas;
    beginFrame();
    canvas.drawString("a\tbc\tde\nabcdefgh\tx", x, y, size);
    const Image got = captureFrame();
    beginFrame();
    canvas.drawString("a       bc      de\nabcdefgh        x", x, y, size);
    EXPECT_EQ(differing(got, captureFrame()), 0) << "in the bitmap";

    // Many lines, the first far above the window and the last far below:
    // those that show are the lines drawn one by one.
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += "line " + std::to_string(i) + (i % 3 ? "\t|\n" : "\n");
    beginFrame();
    canvas.drawString(many, x, -2000, size);
    const Image manyGot = captureFrame();
    beginFrame();
    for (int i = 0; i < 400; ++i)
        canvas.drawString("line " + std::to_string(i) + (i % 3 ? "\t|" : ""), x,
                          static_cast<float>(-2000 + 13 * i), size);
    EXPECT_EQ(differing(manyGot, captureFrame()), 0) << "many lines in the bitmap";
}
