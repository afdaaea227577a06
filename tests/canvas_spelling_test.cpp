// The canvas's ellipse and its three-component colour, on both outputs: an
// ellipse of equal sides is the circle, in the file's operators and the
// window's pixels, by every rule circles follow (fill, the stroke colour's
// outline, the line width); an ellipse is centred and sized as asked on
// both; setColor(r, g, b) is setColor(r, g, b, 255).

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const int pageWidth = 320, pageHeight = 240;
// The colour litBox is given as unlit; it must stay equal to the ofBackground call in record.
const uint32_t backgroundRgb = 0x000000;

// Both outputs of one frame, kept in memory so that they can be compared with a frame recorded
// later.
struct Drawn {
    Image screen;
    PdfDocument pdf;
};

using Style = std::function<void(duoCanvas&)>;
using Drawing = std::function<void(duoCanvas&)>;

class CanvasSpelling : public ::testing::Test {
  protected:
    // One frame of style then drawing, on screen and into a PDF.
    Drawn record(const std::string& name, const Style& style, const Drawing& drawing) {
        // Background and rect mode are global to the kit, so each recording sets them again: the
        // rect mode test leaves centre mode behind on some of its passes.
        ofBackground(0, 0, 0);
        ofSetRectMode(OF_RECTMODE_CORNER);
        beginFrame();
        const std::string path = scratch / (name + ".pdf");
        duoCanvas canvas;
        canvas.begin(path, pageWidth, pageHeight, 0);
        style(canvas);
        drawing(canvas);
        Drawn d;
        // The screen is captured while the recording is still open; the PDF is read only once
        // endRecording has finished it.
        d.screen = captureFrame();
        EXPECT_EQ(endRecording(canvas).out, "PDF Saved...\n");
        d.pdf = readPdf(path);
        EXPECT_TRUE(d.pdf.ok) << d.pdf.error;
        return d;
    }

    // GoogleTest builds a new fixture for each test, so each has a scratch directory of its own.
    // Within one test a repeated name means the same path, which is harmless as record has read
    // the PDF before it returns.
    ScratchDir scratch;
};

TEST_F(CanvasSpelling, EllipseOfEqualSidesIsTheCircleInTheFileAndOnScreen) {
    struct Case {
        const char* what;
        Style style;
    };
    const Case cases[] = {
        {"filled", [](duoCanvas& c) { c.fill(); }},
        {"outlined", [](duoCanvas& c) { c.noFill(); }},
        {"filled, wide stroke colour",
         [](duoCanvas& c) {
             c.fill();
             c.setLineWidth(6);
             c.setStrokeColor(0, 255, 0, 255);
         }},
        {"outlined in the stroke colour alone",
         [](duoCanvas& c) {
             c.noFill();
             c.setLineWidth(6);
             c.setStrokeColor(0, 255, 0, 255);
         }},
        {"turned and scaled",
         [](duoCanvas& c) {
             c.noFill();
             c.setLineWidth(3);
             c.translate(20, 10);
             c.rotate(30);
             c.scale(1.5f, 0.75f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The colour is set before the case's own style, so every case starts from the same opaque
        // red and changes only what it names.
        const Style style = [&](duoCanvas& canvas) {
            canvas.setColor(255, 0, 0, 255);
            c.style(canvas);
        };
        const Drawn circle =
            record("circle", style, [](duoCanvas& canvas) { canvas.circle(150, 110, 40); });
        // The circle takes a radius and the ellipse its full sides, so radius 40 pairs with 80 by
        // 80.
        const Drawn ellipse =
            record("ellipse", style, [](duoCanvas& canvas) { canvas.ellipse(150, 110, 80, 80); });
        // Guards the comparisons below, which two blank screens would also pass. Untransformed,
        // the circle is 80 wide, well over the 60 asked for.
        EXPECT_GT(litBox(circle.screen, backgroundRgb).width(), 60) << "the circle shows";
        EXPECT_TRUE(ellipse.screen.pixels == circle.screen.pixels);
        EXPECT_TRUE(sameOps(ellipse.pdf, circle.pdf, Words::compared))
            << "ellipse: " << ellipse.pdf.pathSignature()
            << "\ncircle:  " << circle.pdf.pathSignature();
    }
}

TEST_F(CanvasSpelling, EllipseIsCentredOnItsPointWidthByHeightWhateverTheRectMode) {
    for (int mode : {OF_RECTMODE_CORNER, OF_RECTMODE_CENTER}) {
        for (bool fill : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "rect mode " << mode << ", fill " << fill);
            const Drawn d = record(
                "ellipse",
                [&](duoCanvas& c) {
                    // Set in the style step because record puts the mode back to corner before it
                    // calls this; set any earlier, centre mode would be lost and both passes would
                    // test the same thing.
                    ofSetRectMode(mode);
                    c.setColor(255, 0, 0, 255);
                    fill ? c.fill() : c.noFill();
                },
                [](duoCanvas& c) { c.ellipse(160, 120, 200, 80); });
            const std::vector<Painted> paths = paintedPaths(d.pdf);
            // An assertion that stops the test, since paths[1] is indexed next.
            ASSERT_EQ(paths.size(), 2u) << "the background, then the ellipse";
            // In PDF, "f" fills a path and "S" strokes it.
            EXPECT_EQ(paths[1].paint, fill ? "f" : "S");
            // cairo's Bezier arcs pass through the ends of both axes, with
            // their control points on the box around them.
            expectBox(bounds(paths[1].points()), {60, 80, 260, 160}, pdfPrecision);
            // Pixel indices, not edges: the ellipse spans x from 160 - 100 = 60 to 160 + 100 =
            // 260, so the last column it covers is 259. Likewise 120 + 40 = 160 makes the last row
            // 159. The tolerance of 1 leaves room for the outline's width and for rasterisation.
            const PixelBox box = litBox(d.screen, backgroundRgb);
            EXPECT_NEAR(box.left, 60, 1);
            EXPECT_NEAR(box.right, 259, 1);
            EXPECT_NEAR(box.top, 80, 1);
            EXPECT_NEAR(box.bottom, 159, 1);
        }
    }
}

TEST_F(CanvasSpelling, ThreeComponentColourIsOpaque) {
    const Drawn four = record(
        "four", [](duoCanvas& c) { c.setColor(30, 90, 200, 255); },
        [](duoCanvas& c) { c.rect(20, 20, 60, 40); });
    // Taken before the second recording sets its own colour, so that the two styles can be told
    // apart.
    const ofStyle fourStyle = ofGetStyle();
    const Drawn three = record(
        "three", [](duoCanvas& c) { c.setColor(30, 90, 200); },
        [](duoCanvas& c) { c.rect(20, 20, 60, 40); });
    const ofStyle threeStyle = ofGetStyle();
    // The middle of the rectangle, which runs from 20 to 80 across and 20 to 60 down. The three
    // components differ, so a swapped pair would show.
    EXPECT_PIXEL(three.screen, 50, 40, (Rgb{30, 90, 200}));
    EXPECT_TRUE(three.screen.pixels == four.screen.pixels);
    EXPECT_TRUE(sameOps(three.pdf, four.pdf, Words::compared));
    EXPECT_EQ(threeStyle.color.a, 255.0f);
    EXPECT_EQ(threeStyle.color.b, fourStyle.color.b);
}

} // namespace
