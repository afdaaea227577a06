// One-call shapes and clipping groups of duoCanvas, on the real screen and in
// real PDF files read back with qpdf and rendered with poppler.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "pdfRender.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int pageWidth = 320;
const int pageHeight = 240;

const Rgb background{200, 200, 200};

class Primitives : public ::testing::Test {
  protected:
    void SetUp() override {
        ofFill();
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofSetLineWidth(1);
        beginFrame();
    }
    void TearDown() override { ofSetRectMode(OF_RECTMODE_CORNER); }

    void start() { canvas.begin(path, pageWidth, pageHeight, 0); }

    // Ends the recording and reads the page back; what end() printed goes
    // to printed.
    PdfDocument finish() {
        printed = endRecording(canvas).out;
        PdfDocument doc = readPdf(path);
        EXPECT_TRUE(doc.ok) << doc.error;
        return doc;
    }

    ScratchDir dir;
    std::string path = dir / "page.pdf";
    duoCanvas canvas;
    std::string printed;
};

// ---- screen ----

TEST_F(Primitives, ScreenDrawingFollowsBDrawPerOperation) {
    struct Row {
        const char* name;
        std::function<void(duoCanvas&)> draw;
        bool drawnWithBDraw, drawnWithoutBDraw;
    };
    // Each inside the box (60, 40) - (260, 200).
    const std::vector<Row> rows = {
        {"arc", [](duoCanvas& c) { c.arc(160, 120, 50, 0, TWO_PI); }, false, false},
        {"circle", [](duoCanvas& c) { c.circle(160, 120, 50); }, true, false},
        {"rect", [](duoCanvas& c) { c.rect(100, 80, 120, 80); }, true, true},
        {"line", [](duoCanvas& c) { c.line(70.5f, 100.5f, 250.5f, 150.5f); }, true, true},
        {"triangle", [](duoCanvas& c) { c.triangle(80, 60, 240, 60, 160, 180); }, true, false},
        {"curve", [](duoCanvas& c) { c.curve(70, 190, 90, 100, 230, 100, 250, 190); }, true, true},
        {"bezier", [](duoCanvas& c) { c.bezier(80, 180, 100, 40, 220, 40, 240, 180); }, true,
         false},
    };
    for (bool recording : {false, true}) {
        for (const Row& row : rows) {
            for (bool bDraw : {true, false}) {
                SCOPED_TRACE(std::string(row.name) + (bDraw ? " with" : " without") + " bDraw" +
                             (recording ? ", recording" : ", idle"));
                duoCanvas c;
                c.fill();
                c.setColor(255, 0, 0, 255);
                bDraw ? c.enableDraw() : c.disableDraw();
                if (recording)
                    c.begin(path, pageWidth, pageHeight, 0);
                beginFrame();
                row.draw(c);
                const Image frame = captureFrame();
                if (recording) {
                    testing::internal::CaptureStdout();
                    c.end();
                    testing::internal::GetCapturedStdout();
                }

                const int lit = countPixels(frame, 0, 0, screenWidth(), screenHeight(), redColour);
                const int inBox = countPixels(frame, 60, 40, 260, 200, redColour);
                EXPECT_EQ(lit, inBox) << "drawn outside its place";
                if (bDraw ? row.drawnWithBDraw : row.drawnWithoutBDraw)
                    EXPECT_GT(lit, 100);
                else
                    EXPECT_EQ(lit, 0);
            }
        }
    }
}

// ---- PDF ----

TEST_F(Primitives, PdfPathsAreFinishedByTheirOwnRule) {
    // curve(10,100, 60,40, 160,40, 210,100): the Catmull-Rom controls are a
    // sixth of the neighbours' difference away from the segment's ends.
    const double cp1x = 60 + (160 - 10) / 6.0, cp1y = 40 + (40 - 100) / 6.0;
    const double cp2x = 160 + (60 - 210) / 6.0, cp2y = 40 + (40 - 100) / 6.0;
    struct Row {
        const char* name;
        std::function<void(duoCanvas&)> draw;
        const char* filled;  // signature after fill()
        const char* stroked; // signature after noFill()
        std::vector<KeyPoint> points;
        bool onCircle; // every point lies at radius 50 from (160, 120)
    };
    const std::vector<Row> rows = {
        {"arc",
         [](duoCanvas& c) { c.arc(160, 120, 50, 0, HALF_PI); },
         "m c f",
         "m c S",
         {{0, 0, 210, 120}, {1, 2, 160, 170}},
         true},
        {"circle",
         [](duoCanvas& c) { c.circle(160, 120, 50); },
         "m c c c c f",
         "m c c c c S",
         {{0, 0, 210, 120}, {4, 2, 210, 120}},
         true},
        {"rect",
         [](duoCanvas& c) { c.rect(40, 30, 100, 50); },
         "re f",
         "re f",
         {{0, 0, 40, 30}, {0, 1, 140, 80}},
         false},
        {"line",
         [](duoCanvas& c) { c.line(10, 20, 200, 100); },
         "m l S",
         "m l S",
         {{0, 0, 10, 20}, {1, 0, 200, 100}},
         false},
        // Not closed: stroked, only the edges through the second point.
        {"triangle",
         [](duoCanvas& c) { c.triangle(10, 10, 100, 10, 100, 100); },
         "m l l f",
         "m l l S",
         {{0, 0, 10, 10}, {1, 0, 100, 10}, {2, 0, 100, 100}},
         false},
        {"curve",
         [](duoCanvas& c) { c.curve(10, 100, 60, 40, 160, 40, 210, 100); },
         "m c f",
         "m c S",
         {{0, 0, 60, 40}, {1, 0, cp1x, cp1y}, {1, 1, cp2x, cp2y}, {1, 2, 160, 40}},
         false},
        {"bezier",
         [](duoCanvas& c) { c.bezier(10, 10, 50, 0, 150, 0, 190, 100); },
         "m c f",
         "m c S",
         {{0, 0, 10, 10}, {1, 0, 50, 0}, {1, 1, 150, 0}, {1, 2, 190, 100}},
         false},
    };
    for (const Row& row : rows) {
        for (bool bFill : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (bFill ? " after fill()" : " after noFill()"));
            duoCanvas c;
            bFill ? c.fill() : c.noFill();
            c.begin(path, pageWidth, pageHeight, 0);
            row.draw(c);
            testing::internal::CaptureStdout();
            c.end();
            testing::internal::GetCapturedStdout();

            const PdfDocument doc = readPdf(path);
            ASSERT_TRUE(doc.ok) << doc.error;
            const std::vector<const PdfOp*> ops = drawnPath(doc, pageWidth, pageHeight);
            EXPECT_EQ(signature(ops), bFill ? row.filled : row.stroked);
            expectPoints(doc, ops, row.points);
            if (row.onCircle) {
                // Where each segment starts and ends; control points lie off the circle.
                for (const PdfOp* op : ops) {
                    if (op->name != "m" && op->name != "c")
                        continue;
                    const PdfPoint p = doc.pagePoint(*op, op->name == "m" ? 0 : 2);
                    EXPECT_NEAR(std::hypot(p.x - 160, p.y - 120), 50, 2 * pdfPrecision);
                }
            }
        }
    }
}

TEST_F(Primitives, CentreRectModePlacesBothRectanglesAroundThePoint) {
    ofSetRectMode(OF_RECTMODE_CENTER);
    canvas.setColor(255, 0, 0, 255);
    start();
    canvas.rect(100, 100, 40, 20);
    const Image frame = captureFrame();
    const PdfDocument doc = finish();

    const std::vector<const PdfOp*> ops = drawnPath(doc, pageWidth, pageHeight);
    ASSERT_EQ(signature(ops), "re f");
    expectPoints(doc, ops, {{0, 0, 80, 90}, {0, 1, 120, 110}});

    EXPECT_EQ(countPixels(frame, 80, 90, 120, 110, redColour), 40 * 20);
    EXPECT_EQ(countPixels(frame, 0, 0, screenWidth(), screenHeight(), redColour), 40 * 20);
}

TEST_F(Primitives, CurveControlPointsComeFromTheCatmullRomConversion) {
    canvas.noFill(); // a straight curve has nothing to fill
    start();
    canvas.curve(0, 0, 10, 0, 20, 0, 30, 0);
    const PdfDocument doc = finish();

    // Points evenly spaced on a line give controls at the thirds:
    // 10 + (20 - 0) / 6 and 20 + (10 - 30) / 6.
    const std::vector<const PdfOp*> ops = drawnPath(doc, pageWidth, pageHeight);
    ASSERT_EQ(signature(ops), "m c S");
    expectPoints(doc, ops,
                 {{0, 0, 10, 0}, {1, 0, 40.0 / 3, 0}, {1, 1, 50.0 / 3, 0}, {1, 2, 20, 0}});
}

TEST_F(Primitives, ClippingGroupUndoesPdfColourAndTransformButNotTheScreens) {
    canvas.setColor(255, 0, 0, 255);
    start();
    canvas.pushClippingGroup();
    canvas.translate(10, 0);
    canvas.setColor(0, 0, 255, 255);
    canvas.rect(20, 20, 40, 40); // at 30..70 on both outputs
    canvas.popClippingGroup();
    // The PDF source is now the group, empty here; the screen is still blue.
    canvas.rect(100, 100, 40, 40);
    canvas.setColor(0, 255, 0, 255);
    canvas.rect(200, 100, 40, 40);
    const Image frame = captureFrame();
    const PdfDocument doc = finish();
    const Image page = renderPdfPage(path);
    ASSERT_FALSE(page.empty());

    EXPECT_PIXEL(page, 65, 40, blueColour);
    EXPECT_PIXEL(frame, 65, 40, blueColour);

    EXPECT_PIXEL(page, 120, 120, background);
    EXPECT_PIXEL(page, 135, 120, background);
    EXPECT_PIXEL(frame, 135, 120, blueColour);

    EXPECT_PIXEL(page, 205, 120, greenColour);
    EXPECT_PIXEL(page, 245, 120, background);
    EXPECT_PIXEL(frame, 205, 120, background);
    EXPECT_PIXEL(frame, 245, 120, greenColour);

    // The last rectangle is filled in the colour just set, at its own place.
    const std::vector<const PdfOp*> rects = doc.find("re");
    ASSERT_FALSE(rects.empty());
    expectPoints(doc, {rects.back()}, {{0, 0, 200, 100}});
    const std::vector<const PdfOp*> colours = doc.find("rg");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.back()->numbers, (std::vector<double>{0, 1, 0}));
}

TEST_F(Primitives, CircleLeavesTheScreenStateItSet) {
    canvas.setStrokeColor(255, 0, 0, 255);
    start();
    canvas.setColor(0, 0, 255, 255);
    canvas.circle(80, 120, 40);
    canvas.circle(240, 120, 40);
    const Image frame = captureFrame();

    EXPECT_FALSE(ofGetFill());
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[0], 1);
    EXPECT_FLOAT_EQ(current[1], 0);
    EXPECT_FLOAT_EQ(current[2], 0);
    EXPECT_FLOAT_EQ(current[3], 1);

    // Without an outline the screen is left filling, even after noFill().
    canvas.noStoke();
    canvas.noFill();
    canvas.circle(160, 200, 20);
    EXPECT_TRUE(ofGetFill());
    const PdfDocument doc = finish();

    EXPECT_PIXEL(frame, 80, 120, blueColour);
    EXPECT_GT(countPixels(frame, 36, 76, 124, 164, redColour), 100) << "first circle's outline";
    EXPECT_PIXEL(frame, 240, 120, redColour);

    EXPECT_EQ(signature(drawnPath(doc, pageWidth, pageHeight)),
              "m c c c c f m c c c c f m c c c c S");
    for (const PdfOp* rg : doc.find("rg"))
        EXPECT_NE(rg->numbers, (std::vector<double>{1, 0, 0})) << "outline colour reached the PDF";
    const Image page = renderPdfPage(path);
    ASSERT_FALSE(page.empty());
    EXPECT_PIXEL(page, 80, 120, blueColour);
    EXPECT_PIXEL(page, 240, 120, blueColour);
    EXPECT_PIXEL(page, 116, 120, blueColour);
}

TEST_F(Primitives, PrimitiveFinishesAPendingShapePath) {
    struct Row {
        const char* name;
        bool bFill;
        std::function<void(duoCanvas&)> draw;
        const char* signature;
        std::vector<KeyPoint> points;
    };
    // The shape's edge (0,0)-(100,0) goes with the primitive; the lone vertex
    // left after it paints nothing.
    const std::vector<Row> rows = {
        {"line strokes it",
         true,
         [](duoCanvas& c) { c.line(0, 50, 100, 50); },
         "m l m l S",
         {{0, 0, 0, 0}, {1, 0, 100, 0}, {2, 0, 0, 50}, {3, 0, 100, 50}}},
        {"rect fills it",
         false,
         [](duoCanvas& c) { c.rect(0, 50, 100, 50); },
         // Sharing a path, cairo writes the rectangle as its four edges.
         "m l m l l l h m f",
         {{1, 0, 100, 0}, {2, 0, 0, 50}, {3, 0, 100, 50}, {4, 0, 100, 100}, {5, 0, 0, 100}}},
        {"circle starts its own sub-path",
         true,
         [](duoCanvas& c) { c.circle(50, 50, 20); },
         "m l m c c c c f",
         {{1, 0, 100, 0}, {2, 0, 70, 50}}},
        {"arc is joined to it by a line",
         false,
         [](duoCanvas& c) { c.arc(50, 50, 20, 0, PI); },
         "m l l c c S",
         {{1, 0, 100, 0}, {2, 0, 70, 50}, {4, 2, 30, 50}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        duoCanvas c;
        row.bFill ? c.fill() : c.noFill();
        c.begin(path, pageWidth, pageHeight, 0);
        c.beginShape();
        c.vertex(0, 0);
        c.vertex(100, 0);
        row.draw(c);
        c.vertex(100, 100);
        c.endShape(false);
        testing::internal::CaptureStdout();
        c.end();
        testing::internal::GetCapturedStdout();

        const PdfDocument doc = readPdf(path);
        ASSERT_TRUE(doc.ok) << doc.error;
        const std::vector<const PdfOp*> ops = drawnPath(doc, pageWidth, pageHeight);
        EXPECT_EQ(signature(ops), row.signature);
        expectPoints(doc, ops, row.points);
    }
}

TEST_F(Primitives, ArcAndGroupsDoNothingWhileIdle) {
    canvas.setColor(255, 0, 0, 255);
    canvas.arc(160, 120, 50, 0, TWO_PI);
    canvas.pushClippingGroup();
    canvas.popClippingGroup();
    canvas.popClippingGroup();
    canvas.pushClippingGroup();
    EXPECT_EQ(countPixels(captureFrame(), 0, 0, screenWidth(), screenHeight(), redColour), 0);
    EXPECT_FALSE(fileExists(path));

    // Nothing of the idle group carries into a recording.
    start();
    canvas.rect(10, 10, 20, 20);
    PdfDocument doc = finish();
    EXPECT_EQ(signature(drawnPath(doc, pageWidth, pageHeight)), "re f");
    EXPECT_TRUE(doc.find("Do").empty());

    // Idle again, with the finished document's handles still held.
    const std::string written = readFile(path);
    canvas.pushClippingGroup();
    canvas.arc(160, 120, 50, 0, TWO_PI);
    canvas.popClippingGroup();
    canvas.pushClippingGroup();
    EXPECT_EQ(readFile(path), written);

    start();
    canvas.rect(10, 10, 20, 20);
    doc = finish();
    EXPECT_EQ(signature(drawnPath(doc, pageWidth, pageHeight)), "re f");
    EXPECT_TRUE(doc.find("Do").empty());
}

TEST_F(Primitives, PopWithoutOpenGroupIsIgnored) {
    start();
    canvas.popClippingGroup();
    canvas.setColor(0, 0, 255, 255);
    canvas.rect(20, 20, 40, 40);
    canvas.pushClippingGroup();
    canvas.rect(100, 20, 40, 40);
    canvas.popClippingGroup();
    canvas.popClippingGroup();
    canvas.setColor(0, 0, 255, 255);
    canvas.rect(180, 20, 40, 40);
    const PdfDocument doc = finish();

    EXPECT_EQ(printed, "PDF Saved...\n");
    EXPECT_TRUE(doc.passesCheck);
    const Image page = renderPdfPage(path);
    ASSERT_FALSE(page.empty());
    EXPECT_PIXEL(page, 40, 40, blueColour);
    EXPECT_PIXEL(page, 120, 40, blueColour);
    EXPECT_PIXEL(page, 200, 40, blueColour);
}

TEST_F(Primitives, GroupsOpenAtTheEndAreStillPainted) {
    for (bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "completed by the destructor" : "completed by end()");
        auto c = std::make_unique<duoCanvas>();
        c->begin(path, pageWidth, pageHeight, 0);
        c->pushClippingGroup();
        c->setColor(255, 0, 0, 255);
        c->rect(20, 20, 40, 40);
        c->pushClippingGroup();
        c->setColor(0, 0, 255, 255);
        c->rect(100, 20, 40, 40);
        testing::internal::CaptureStdout();
        if (byDestructor)
            c.reset();
        else
            c->end();
        const std::string out = testing::internal::GetCapturedStdout();
        if (!byDestructor) {
            EXPECT_EQ(out, "PDF Saved...\n");
        }

        const PdfDocument doc = readPdf(path);
        ASSERT_TRUE(doc.ok) << doc.error;
        EXPECT_TRUE(doc.passesCheck);
        const Image page = renderPdfPage(path);
        ASSERT_FALSE(page.empty());
        EXPECT_PIXEL(page, 40, 40, redColour);
        EXPECT_PIXEL(page, 120, 40, blueColour);
        EXPECT_PIXEL(page, 200, 40, background);
    }
}

} // namespace
