// Transforms and text on both outputs: glyph outlines in the PDF, the
// bitmap font and the GL matrix stack on screen.

#include "duoCanvas.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "pdfRender.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// One painted path: its subpaths' points on the page (top-down), how it was
// painted and at what line width.
struct Painted {
    std::string paint;
    std::vector<std::vector<PdfPoint>> subpaths;
    double lineWidth = NAN;

    std::vector<PdfPoint> points() const {
        std::vector<PdfPoint> all;
        for (const auto& s : subpaths)
            all.insert(all.end(), s.begin(), s.end());
        return all;
    }
};

struct Box {
    double x0, y0, x1, y1;
};

std::vector<Painted> paintedPaths(const PdfDocument& doc) {
    static const std::set<std::string> paints = {"f", "F",  "f*", "S",  "s",
                                                 "B", "B*", "b",  "b*", "n"};
    std::vector<Painted> out;
    Painted current;
    double lineWidth = NAN;
    for (const PdfOp& op : doc.ops) {
        if (op.name == "w" && !op.numbers.empty()) {
            lineWidth = op.numbers[0];
        } else if (op.name == "m" || op.name == "re") {
            current.subpaths.emplace_back();
        }
        if (op.name == "m" || op.name == "l" || op.name == "c") {
            if (current.subpaths.empty())
                current.subpaths.emplace_back();
            for (size_t i = 0; 2 * i + 1 < op.numbers.size(); ++i)
                current.subpaths.back().push_back(doc.pagePoint(op, i));
        } else if (op.name == "re" && op.numbers.size() == 4) {
            const double x = op.numbers[0], y = op.numbers[1];
            const double w = op.numbers[2], h = op.numbers[3];
            const double corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            for (const auto& c : corners) {
                PdfOp corner = op;
                corner.numbers = {c[0], c[1]};
                current.subpaths.back().push_back(doc.pagePoint(corner, 0));
            }
        } else if (paints.count(op.name)) {
            current.paint = op.name;
            current.lineWidth = lineWidth;
            // cairo leaves the current point at the end of the text's
            // advance, a lone move that outlines nothing.
            if (!current.subpaths.empty() && current.subpaths.back().size() == 1)
                current.subpaths.pop_back();
            out.push_back(current);
            current = Painted();
        }
    }
    return out;
}

Box bounds(const std::vector<PdfPoint>& points) {
    Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const PdfPoint& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

const uint32_t background = 0x5a5a5a; // ofBackground(90, 90, 90)

// The pixels that are not background; empty (x0 > x1) when there are none.
struct PixelBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
};

PixelBox drawnPixels(const Image& image) {
    PixelBox b;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.at(x, y) & 0xffffff) != background) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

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

bool sameOps(const PdfDocument& a, const PdfDocument& b) {
    if (a.ops.size() != b.ops.size())
        return false;
    for (size_t i = 0; i < a.ops.size(); ++i)
        if (a.ops[i].name != b.ops[i].name || a.ops[i].numbers != b.ops[i].numbers)
            return false;
    return true;
}

// Ends a recording without letting "PDF Saved..." into the test output.
void endQuietly(duoCanvas& canvas) {
    testing::internal::CaptureStdout();
    canvas.end();
    testing::internal::GetCapturedStdout();
}

class Text : public ::testing::Test {
  protected:
    void SetUp() override {
        ofBackground(90, 90, 90);
        ofFill();
        ofSetLineWidth(1);
        ofDisableAlphaBlending();
        ofSetColor(255, 255, 255);
        beginFrame();
    }

    std::vector<Painted> painted(const std::string& name) const {
        const PdfDocument doc = readPdf(pdf(name));
        EXPECT_TRUE(doc.ok) << doc.error;
        return paintedPaths(doc);
    }

    std::string pdf(const std::string& name) const { return scratch / ("data/" + name); }

    ScratchDir scratch;
    WorkingDir cwd{dataLayout(scratch.path())};
};

TEST_F(Text, IdleDrawStringOnlyDrawsTheBitmap) {
    duoCanvas used; // idle again, its cairo context still held
    used.begin("used.pdf", 100, 100, 0);
    endQuietly(used);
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

            const PixelBox text = drawnPixels(captureFrame());
            if (!draw) {
                EXPECT_TRUE(text.empty());
                continue;
            }
            // 8 x 13 cells from (57, 103): capitals stand on the baseline.
            ASSERT_FALSE(text.empty());
            EXPECT_GE(text.x0, 57);
            EXPECT_LE(text.x0, 59);
            EXPECT_LE(text.x1, 57 + 5 * 8);
            EXPECT_GE(text.x1, 57 + 4 * 8);
            EXPECT_NEAR(text.y1, 102, 1);
            EXPECT_GE(text.y0, 103 - 13);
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
        endQuietly(canvas);
    }
    const PdfDocument doc = readPdf(pdf("type.pdf"));
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.find("BT").empty() && doc.find("Tj").empty() && doc.find("TJ").empty())
        << "outlines, not text objects";
    const std::vector<Painted> paths = paintedPaths(doc);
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

TEST_F(Text, DrawStringResetsThePdfTransformButNotTheScreen) {
    duoCanvas canvas;
    canvas.begin("type.pdf", 320, 240, 0);
    // 40 down as well, so the screen text's baseline is inside the window.
    canvas.translate(100, 40);
    canvas.drawString("HELLO", 0, 0, 20);
    const Image first = captureFrame();
    glClear(GL_COLOR_BUFFER_BIT);
    canvas.drawString("HELLO", 0, 0, 20);
    const Image second = captureFrame();
    endQuietly(canvas);

    const std::vector<Painted> paths = painted("type.pdf");
    ASSERT_EQ(paths.size(), 3u);
    // The first contour is the H, flat on the baseline.
    ASSERT_FALSE(paths[1].subpaths.empty() || paths[2].subpaths.empty());
    const Box moved = bounds(paths[1].subpaths.front());
    const Box home = bounds(paths[2].subpaths.front());
    EXPECT_GE(moved.x0, 100);
    EXPECT_LE(moved.x0, 103);
    EXPECT_NEAR(moved.y1, 40, 0.01);
    EXPECT_GE(home.x0, 0);
    EXPECT_LE(home.x0, 3);
    EXPECT_NEAR(home.y1, 0, 0.01);

    for (const Image* frame : {&first, &second}) {
        SCOPED_TRACE(frame == &first ? "first" : "second");
        const PixelBox text = drawnPixels(*frame);
        ASSERT_FALSE(text.empty());
        EXPECT_GE(text.x0, 100);
        EXPECT_LE(text.x0, 102);
        EXPECT_NEAR(text.y1, 39, 1);
    }
}

TEST_F(Text, TransformsOnBothOutputs) {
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
        {"translate before the push is gone from the PDF only",
         [](duoCanvas& c) {
             c.translate(30, 0);
             c.pushMatrix();
             c.translate(10, 0);
             c.popMatrix();
         },
         {50, 50, 70, 70},
         translation(30, 0)},
        {"scale", [](duoCanvas& c) { c.scale(2, 2); }, {50, 50, 70, 70}, identity},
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
            expectMatrix(modelview(), c.screen);
            EXPECT_EQ(modelviewDepth(), depth);
            canvas.rect(50, 50, 20, 20);
            endQuietly(canvas);
            const std::vector<Painted> paths = painted("type.pdf");
            ASSERT_EQ(paths.size(), 2u);
            const Box got = bounds(paths[1].points());
            EXPECT_NEAR(got.x0, c.page.x0, 1e-3);
            EXPECT_NEAR(got.y0, c.page.y0, 1e-3);
            EXPECT_NEAR(got.x1, c.page.x1, 1e-3);
            EXPECT_NEAR(got.y1, c.page.y1, 1e-3);
        }
    }
    beginFrame();
}

TEST_F(Text, TypeFaceCountsOnlyInsideTheRecording) {
    auto record = [this](duoCanvas& canvas, const std::string& name, const char* faceInside) {
        canvas.begin(name, 300, 100, 0);
        if (faceInside)
            canvas.setTypeFace(faceInside);
        canvas.drawString("HELLO", 10, 60, 40);
        endQuietly(canvas);
        return readPdf(pdf(name));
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
    // The face does not outlive its recording.
    const PdfDocument afterwards = record(inside, "afterwards.pdf", nullptr);

    ASSERT_TRUE(byDefault.ok && arial.ok);
    EXPECT_GT(byDefault.pathOps().size(), 10u);
    EXPECT_TRUE(sameOps(beforeBegin, byDefault));
    EXPECT_TRUE(sameOps(betweenRecordings, byDefault));
    EXPECT_TRUE(sameOps(afterwards, byDefault));
    EXPECT_FALSE(sameOps(arial, byDefault));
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
        const PixelBox onScreen = drawnPixels(captureFrame());
        endQuietly(canvas);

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
        EXPECT_GE(onScreen.x0, 50);
        EXPECT_LE(onScreen.x0, 52);
        EXPECT_LE(onScreen.x1, 50 + 5 * 8);
        EXPECT_NEAR(onScreen.y1, 99, 1);
    }
}

} // namespace
