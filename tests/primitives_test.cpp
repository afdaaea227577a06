// One-call shapes and clipping groups of duoCanvas, on the real screen and in
// real PDF files read back with qpdf and rendered with poppler.

#include "agreement.h"
#include "canvasChecks.h"
#include "readDocument.h"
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

TEST_F(Primitives, DisableDrawKeepsEveryPrimitiveOffTheScreen) {
    struct Row {
        const char* name;
        std::function<void(duoCanvas&)> draw;
        bool drawnWithBDraw, drawnWithoutBDraw;
    };
    // Each inside the box (60, 40) - (260, 200).
    const std::vector<Row> rows = {
        {"arc", [](duoCanvas& c) { c.arc(160, 120, 50, 0, TWO_PI); }, true, false},
        {"circle", [](duoCanvas& c) { c.circle(160, 120, 50); }, true, false},
        {"rect", [](duoCanvas& c) { c.rect(100, 80, 120, 80); }, true, false},
        {"line", [](duoCanvas& c) { c.line(70.5f, 100.5f, 250.5f, 150.5f); }, true, false},
        {"triangle", [](duoCanvas& c) { c.triangle(80, 60, 240, 60, 160, 180); }, true, false},
        {"curve", [](duoCanvas& c) { c.curve(70, 190, 90, 100, 230, 100, 250, 190); }, true, false},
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

TEST_F(Primitives, PdfPathsAreFilledOrStrokedByFillAndLinesAlwaysStroked) {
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
        // Closed, so that a wide ring joins at 3 o'clock rather than
        // leaving two butt ends there; the move is cairo's, after a close.
        {"circle",
         [](duoCanvas& c) { c.circle(160, 120, 50); },
         "m c c c c h m f",
         "m c c c c h m S",
         {{0, 0, 210, 120}, {4, 2, 210, 120}},
         true},
        {"rect",
         [](duoCanvas& c) { c.rect(40, 30, 100, 50); },
         "re f",
         "re S",
         {{0, 0, 40, 30}, {0, 1, 140, 80}},
         false},
        {"line",
         [](duoCanvas& c) { c.line(10, 20, 200, 100); },
         "m l S",
         "m l S",
         {{0, 0, 10, 20}, {1, 0, 200, 100}},
         false},
        // Closed, so that a stroke has all three edges.
        {"triangle",
         [](duoCanvas& c) { c.triangle(10, 10, 100, 10, 100, 100); },
         "m l l h m f",
         "m l l h m S",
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

// The kit centres an image by its rectangle mode, as it does a rect: so
// does the file.
TEST_F(Primitives, CentreRectModePlacesImagesAroundThePointToo) {
    unsigned char red[4 * 4 * 3];
    for (int i = 0; i < 16; ++i) {
        red[i * 3] = 255;
        red[i * 3 + 1] = red[i * 3 + 2] = 0;
    }
    ofImage image;
    image.setFromPixels(red, 4, 4, OF_IMAGE_COLOR);
    ofSetRectMode(OF_RECTMODE_CENTER);
    canvas.setColor(255, 255, 255, 255);
    start();
    canvas.image(image, 100, 100, 40, 20);
    const Image frame = captureFrame();
    finish();
    ofSetRectMode(OF_RECTMODE_CORNER);
    const Image file = onlyPage(readDocument(path, duoFormat::pdf));
    for (const Image* shown : {&frame, &file}) {
        EXPECT_EQ(countPixels(*shown, 81, 91, 119, 109, redColour), 38 * 18);
        EXPECT_EQ(countPixels(*shown, 0, 0, screenWidth(), screenHeight(), redColour) -
                      countPixels(*shown, 79, 89, 121, 111, redColour),
                  0);
    }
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

TEST_F(Primitives, APoppedGroupLeavesTheFileInTheScreensState) {
    for (const char* name : {"page.pdf", "page.svg"}) {
        SCOPED_TRACE(name);
        const std::string file = dir / name;
        beginFrame();
        duoCanvas c;
        c.setColor(255, 0, 0, 255);
        c.begin(file, pageWidth, pageHeight, 0);
        c.setTypeFace("Liberation Serif");
        c.pushClippingGroup();
        c.translate(10, 0);
        c.setColor(0, 0, 255, 255);
        c.setLineWidth(6);
        c.setTypeFace("Liberation Mono");
        c.rect(20, 20, 40, 40); // at 30..70 on both outputs
        c.popClippingGroup();
        // Blue, moved by 10, 6 wide and in the group's face, as on screen.
        c.rect(100, 100, 40, 40);
        c.noFill();
        c.line(10, 200, 100, 200);
        c.drawString("Ag", 200, 60, 40);
        c.setTypeFace("Liberation Mono");
        c.drawString("Ag", 200, 160, 40);
        const Image frame = captureFrame();
        printed = endRecording(c).out;
        const duoFormat format = duoFormatForName(name);
        ASSERT_EQ(printed, std::string(duoFormatName(format)) + " Saved...\n");
        const Image page = onlyPage(readDocument(file, format));
        ASSERT_FALSE(page.empty());

        for (const Image* image : {&page, &frame}) {
            SCOPED_TRACE(image == &page ? "file" : "screen");
            EXPECT_PIXEL(*image, 65, 40, blueColour);
            EXPECT_PIXEL(*image, 145, 120, blueColour);
            EXPECT_PIXEL(*image, 105, 120, background);
            // 6 wide about y = 200: rows 197 to 202.
            EXPECT_PIXEL(*image, 60, 198, blueColour);
            EXPECT_PIXEL(*image, 60, 201, blueColour);
        }
        if (format == duoFormat::pdf) {
            const std::vector<Painted> paths = paintedPaths(readPdf(file), LoneMove::dropped);
            ASSERT_EQ(paths.size(), 6u);
            EXPECT_DOUBLE_EQ(paths[3].lineWidth, 6);
            // The same face before and after its second setting.
            const std::vector<PdfPoint> a = paths[4].points(), b = paths[5].points();
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                EXPECT_NEAR(a[i].y + 100, b[i].y, 1e-3);
        }
    }
}

// A chain of groups without a colour set after each pop used to make every
// group the source of the next, doubling the file's work at every link.
TEST_F(Primitives, ColourAfterAPopIsTheScreensNotTheGroup) {
    start();
    canvas.setColor(0, 0, 255, 255);
    canvas.pushClippingGroup();
    canvas.rect(20, 20, 40, 40);
    canvas.popClippingGroup();
    canvas.rect(100, 20, 40, 40);
    ofSetColor(0, 255, 0); // behind the canvas's back: the screen's colour counts
    canvas.pushClippingGroup();
    canvas.popClippingGroup();
    canvas.rect(180, 20, 40, 40);
    const Image frame = captureFrame();
    const PdfDocument doc = finish();
    const Image page = onlyPage(readDocument(path, duoFormat::pdf));
    ASSERT_FALSE(page.empty());
    for (const Image* image : {&page, &frame}) {
        SCOPED_TRACE(image == &page ? "file" : "screen");
        EXPECT_PIXEL(*image, 40, 40, blueColour);
        EXPECT_PIXEL(*image, 120, 40, blueColour);
        EXPECT_PIXEL(*image, 200, 40, greenColour);
    }
    // Each rectangle is filled with a colour, never a form as the pattern.
    EXPECT_TRUE(doc.find("scn").empty());
    EXPECT_TRUE(doc.find("SCN").empty());
}

TEST_F(Primitives, CircleFollowsFillAndIsOutlinedInTheStrokeColourAloneWhenUnfilled) {
    canvas.setStrokeColor(255, 0, 0, 255);
    canvas.setLineWidth(4);
    start();
    canvas.setColor(0, 0, 255, 255);
    canvas.circle(80, 120, 40);
    canvas.noFill();
    canvas.circle(240, 120, 40);
    // The kit is left as the caller had it: colour, fill mode, line width.
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[0], 0);
    EXPECT_FLOAT_EQ(current[2], 1);
    EXPECT_FALSE(ofGetFill());
    EXPECT_FLOAT_EQ(ofGetStyle().lineWidth, 4);
    canvas.noStroke();
    canvas.circle(160, 200, 20);
    // The canvas's fill mode counts, whatever the kit was left in.
    ofFill();
    canvas.circle(290, 200, 15);
    EXPECT_TRUE(ofGetFill());
    const Image frame = captureFrame();
    const PdfDocument doc = finish();

    // Filled: the disc and its outline (cairo writes both as one B);
    // unfilled with an outline colour: that outline alone; then two rings.
    EXPECT_EQ(signature(drawnPath(doc, pageWidth, pageHeight)),
              "m c c c c h m B m c c c c h m S m c c c c h m S m c c c c h m S");
    const Image page = onlyPage(readDocument(path, duoFormat::pdf));
    ASSERT_FALSE(page.empty());
    for (const Image* image : {&page, &frame}) {
        SCOPED_TRACE(image == &page ? "file" : "screen");
        EXPECT_PIXEL(*image, 80, 120, blueColour);
        EXPECT_PIXEL(*image, 119, 120, redColour); // the outline over the disc's edge
        EXPECT_PIXEL(*image, 240, 120, background);
        EXPECT_PIXEL(*image, 279, 120, redColour);
        EXPECT_PIXEL(*image, 160, 200, background);
        EXPECT_PIXEL(*image, 179, 200, blueColour);
        EXPECT_PIXEL(*image, 290, 200, background);
        EXPECT_PIXEL(*image, 304, 200, blueColour);
    }
}

TEST_F(Primitives, PrimitiveInsideAShapeIsDrawnAloneAndTheShapeGoesOn) {
    struct Row {
        const char* name;
        bool bFill;
        std::function<void(duoCanvas&)> draw;
        const char* signature;
    };
    // The shape (0,0)-(100,0)-(100,100) is painted whole at endShape.
    const std::vector<Row> rows = {
        {"line", true, [](duoCanvas& c) { c.line(0, 50, 100, 50); }, "m l S m l l f"},
        {"rect", false, [](duoCanvas& c) { c.rect(0, 150, 100, 50); }, "re S m l l S"},
        {"circle", true, [](duoCanvas& c) { c.circle(50, 180, 20); }, "m c c c c h m f m l l f"},
        {"ellipse", false, [](duoCanvas& c) { c.ellipse(50, 180, 60, 30); },
         "m c c c c h m S m l l S"},
        {"arc", false, [](duoCanvas& c) { c.arc(50, 180, 20, 0, PI); }, "m c c S m l l S"},
        {"text", true, [](duoCanvas& c) { c.drawString("-", 150, 180, 40); }, "re f m l l f"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        beginFrame();
        duoCanvas c;
        row.bFill ? c.fill() : c.noFill();
        c.setColor(255, 0, 0, 255);
        c.setLineWidth(3);
        c.begin(path, pageWidth, pageHeight, 0);
        c.beginShape();
        c.vertex(0, 0);
        c.vertex(100, 0);
        row.draw(c);
        c.vertex(100, 100);
        c.endShape(false);
        const Image frame = captureFrame();
        endRecording(c);

        const PdfDocument doc = readPdf(path);
        ASSERT_TRUE(doc.ok) << doc.error;
        const std::vector<const PdfOp*> ops = drawnPath(doc, pageWidth, pageHeight);
        EXPECT_EQ(signature(ops), row.signature);
        const std::vector<const PdfOp*> starts = doc.find("m");
        ASSERT_FALSE(starts.empty());
        const PdfPoint shapeStart = doc.pagePoint(*starts.back(), 0);
        EXPECT_NEAR(shapeStart.x, 0, pdfPrecision);
        EXPECT_NEAR(shapeStart.y, 0, pdfPrecision);

        // The screen's shape is whole too, even around an arc drawn through
        // the kit's own shape.
        const Image page = onlyPage(readDocument(path, duoFormat::pdf));
        ASSERT_FALSE(page.empty());
        for (const Image* image : {&page, &frame}) {
            SCOPED_TRACE(image == &page ? "file" : "screen");
            if (row.bFill)
                EXPECT_PIXEL(*image, 90, 30, redColour);
            else
                EXPECT_PIXEL(*image, 100, 60, redColour);
        }
    }
}

TEST_F(Primitives, IdleArcDrawsOnlyOnScreenAndIdleGroupsDoNothing) {
    canvas.setColor(255, 0, 0, 255);
    canvas.arc(160, 120, 50, 0, TWO_PI);
    canvas.pushClippingGroup();
    canvas.popClippingGroup();
    canvas.popClippingGroup();
    canvas.pushClippingGroup();
    // The disc: pi 50^2 is 7,854 pixels.
    EXPECT_NEAR(countPixels(captureFrame(), 110, 70, 211, 171, redColour), 7854, 60);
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
    const Image page = onlyPage(readDocument(path, duoFormat::pdf));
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
        const Image page = onlyPage(readDocument(path, duoFormat::pdf));
        ASSERT_FALSE(page.empty());
        EXPECT_PIXEL(page, 40, 40, redColour);
        EXPECT_PIXEL(page, 120, 40, blueColour);
        EXPECT_PIXEL(page, 200, 40, background);
    }
}

} // namespace

namespace {

// The screen's arc is the file's path flattened: both cover the same
// pixels, in the same colour, whatever the radius, the direction of the
// angles or the transform.
TEST_F(Primitives, ArcOnScreenCoversThePixelsTheFileDoes) {
    struct Row {
        const char* name;
        bool bFill;
        std::function<void(duoCanvas&)> draw;
    };
    const std::vector<Row> rows = {
        {"three quarters filled across the chord", true,
         [](duoCanvas& c) { c.arc(160, 120, 80, 0, 1.5 * PI); }},
        {"a quarter stroked", false, [](duoCanvas& c) { c.arc(160, 120, 80, 0, HALF_PI); }},
        // cairo adds a turn to the end until it passes the start.
        {"backwards angles go forward to the end a turn later", false,
         [](duoCanvas& c) { c.arc(160, 120, 60, 5, 1); }},
        {"a radius of 5,000 crossing the page", true,
         [](duoCanvas& c) { c.arc(160, 5100, 5000, -2, -1); }},
        {"a tiny one", true, [](duoCanvas& c) { c.arc(40, 40, 3, 0, TWO_PI); }},
        {"translated, rotated and scaled", true,
         [](duoCanvas& c) {
             c.translate(160, 120);
             c.rotate(30);
             c.scale(3, 1.5f);
             c.arc(0, 0, 30, 0, PI);
         }},
    };
    for (const Row& row : rows) {
        // For strokes half coverage and more counts as ink, so the file's
        // antialiased edges meet the screen's hard ones where the true
        // edge lies; 8 pixels across, most of a stroke is not edge.
        const Backdrop backdrop{background.r, background.g, background.b, row.bFill ? 40 : 128};
        SCOPED_TRACE(row.name);
        beginFrame();
        duoCanvas c;
        row.bFill ? c.fill() : c.noFill();
        c.setColor(0, 0, 255, 255);
        c.setLineWidth(row.bFill ? 4 : 8);
        c.begin(path, pageWidth, pageHeight, 0);
        row.draw(c);
        const Image frame = captureFrame();
        endRecording(c);
        const Image page = onlyPage(readDocument(path, duoFormat::pdf));
        ASSERT_FALSE(page.empty());
        const Agreement a = compareRegion(frame, page, backdrop, 0, 0, pageWidth, pageHeight);
        EXPECT_GT(a.filePixels, 10);
        EXPECT_GT(a.overlap(), row.bFill ? 0.95 : 0.9)
            << a.screenPixels << " on screen, " << a.filePixels << " in the file";
        // At a few pixels across, antialiased edges are most of the arc.
        if (a.filePixels > 200) {
            EXPECT_GT(a.colourAgreement(), 0.9);
        }
    }
}

// A zoom of 1.1 a frame reaches the largest stretch arcs are drawn under
// after about 117 scales: the scale that would pass it, and every one
// after, is ignored on both outputs alike, and the first of each
// recording says so. One line of standard error, and the screen and the
// page still show the same square.
TEST_F(Primitives, AScalePastTheLargestStretchIsIgnoredOnBothAndSaidOnce) {
    const Backdrop backdrop{background.r, background.g, background.b, 40};
    for (int recording = 0; recording < 2; ++recording) {
        SCOPED_TRACE("recording " + std::to_string(recording));
        beginFrame();
        duoCanvas c;
        c.setColor(0, 0, 255, 255);
        const Captured said = capture([&] {
            c.begin(path, pageWidth, pageHeight, 0);
            c.translate(100, 60);
            for (int frame = 0; frame < 200; ++frame)
                c.scale(1.1f, 1.1f);
            // 1.1^116 is about 63,000: the square is about 120 pixels wide.
            c.rect(0, 0, 0.0019f, 0.0019f);
        });
        EXPECT_EQ(said.err, "duoCanvas: scale(1.1, 1.1) is ignored on screen and in the file: the "
                            "transform would stretch a length past 65,536 times, shrink an area "
                            "below 2^-32 or squeeze one direction against another past 2^32; later "
                            "such scales are ignored without a word\n");
        const Image frame = captureFrame();
        endRecording(c);
        const Image page = onlyPage(readDocument(path, duoFormat::pdf));
        ASSERT_FALSE(page.empty());
        const Agreement a = compareRegion(frame, page, backdrop, 0, 0, pageWidth, pageHeight);
        EXPECT_GT(a.filePixels, 100 * 100);
        EXPECT_GT(a.overlap(), 0.95)
            << a.screenPixels << " on screen, " << a.filePixels << " in the file";
    }
}

} // namespace
