// The shape builder of duoCanvas: straight, curve and Bezier vertices on the
// real screen and in real PDF files read back with qpdf and poppler.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "pdfRender.h"
#include "scratch.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int pageWidth = 320;
const int pageHeight = 240;

const Rgb background{200, 200, 200};

// The same path stroked instead of filled.
std::string stroked(const std::string& filled) {
    std::istringstream in(filled);
    std::string out, word;
    while (in >> word)
        out += (out.empty() ? "" : " ") + (word == "f" ? std::string("S") : word);
    return out;
}

struct Pt {
    float x, y;
};

// The Catmull-Rom segment start..end as Bezier control points: a sixth of
// the neighbours' difference away from each end. Worked out in double
// precision; the PDF's rounding is far below what a wrong formula moves.
PdfPoint firstControl(Pt prev, Pt start, Pt end) {
    return {start.x + (double(end.x) - prev.x) / 6, start.y + (double(end.y) - prev.y) / 6};
}
PdfPoint secondControl(Pt start, Pt end, Pt next) {
    return {end.x + (double(start.x) - next.x) / 6, end.y + (double(start.y) - next.y) / 6};
}

// The curve operator i of a run through points: start, both controls, end.
std::vector<KeyPoint> segment(size_t op, const std::vector<Pt>& p, size_t i) {
    const PdfPoint cp1 = firstControl(p[i - 1], p[i], p[i + 1]);
    const PdfPoint cp2 = secondControl(p[i], p[i + 1], p[i + 2]);
    return {{op, 0, cp1.x, cp1.y}, {op, 1, cp2.x, cp2.y}, {op, 2, p[i + 1].x, p[i + 1].y}};
}

std::vector<KeyPoint> operator+(std::vector<KeyPoint> a, const std::vector<KeyPoint>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void curveVertices(duoCanvas& c, const std::vector<Pt>& points) {
    for (const Pt& p : points)
        c.curveVertex(p.x, p.y);
}

void straightTriangle(duoCanvas& c) {
    c.vertex(20, 20);
    c.vertex(120, 20);
    c.vertex(120, 120);
}

const std::vector<Pt> fourPoints = {{20, 40}, {60, 120}, {160, 100}, {220, 30}};
const std::vector<Pt> sixPoints = {{20, 200},  {40, 60},  {120, 40},
                                   {200, 120}, {260, 60}, {300, 200}};

struct Probe {
    int x, y;
    bool painted;
};

class Shapes : public ::testing::Test {
  protected:
    void SetUp() override {
        ofFill();
        ofSetLineWidth(1);
        beginFrame();
    }

    // Ends a recording quietly and reads the page back.
    PdfDocument finish(duoCanvas& c) {
        endRecording(c);
        PdfDocument doc = readPdf(path);
        EXPECT_TRUE(doc.ok) << doc.error;
        return doc;
    }

    ScratchDir dir;
    std::string path = dir / "page.pdf";
};

TEST_F(Shapes, VerticesBuildThePdfPath) {
    struct Row {
        const char* name;
        std::function<void(duoCanvas&)> calls;
        const char* filled; // signature after fill(); after noFill() every f is an S
        std::vector<KeyPoint> points;
        std::vector<Probe> filledProbes, strokedProbes; // on the rendered page
    };
    const std::vector<Row> rows = {
        {"four curve vertices make one segment from the second to the third",
         [](duoCanvas& c) {
             c.beginShape();
             curveVertices(c, fourPoints);
             c.endShape(false);
         },
         "m c f",
         std::vector<KeyPoint>{{0, 0, 60, 120}} + segment(1, fourPoints, 1),
         {},
         {}},
        {"six curve vertices make three joined segments from the second to the fifth",
         [](duoCanvas& c) {
             c.beginShape();
             curveVertices(c, sixPoints);
             c.endShape(false);
         },
         "m c c c f",
         std::vector<KeyPoint>{{0, 0, 40, 60}} + segment(1, sixPoints, 1) +
             segment(2, sixPoints, 2) + segment(3, sixPoints, 3),
         {},
         {}},
        {"three curve vertices make nothing",
         [](duoCanvas& c) {
             c.beginShape();
             curveVertices(c, {{20, 40}, {60, 120}, {160, 100}});
             c.endShape(false);
         },
         "",
         {},
         {},
         {}},
        {"closed triangle",
         [](duoCanvas& c) {
             c.beginShape();
             straightTriangle(c);
             c.endShape(true);
         },
         // cairo follows a close with a move back to the start.
         "m l l h m f",
         {{0, 0, 20, 20}, {1, 0, 120, 20}, {2, 0, 120, 120}, {4, 0, 20, 20}},
         {{100, 40, true}, {40, 100, false}},
         {{70, 20, true}, {120, 70, true}, {70, 70, true}, {100, 40, false}}},
        {"open triangle",
         [](duoCanvas& c) {
             c.beginShape();
             straightTriangle(c);
             c.endShape(false);
         },
         "m l l f",
         {{0, 0, 20, 20}, {1, 0, 120, 20}, {2, 0, 120, 120}},
         {{100, 40, true}, {40, 100, false}},
         {{70, 20, true}, {120, 70, true}, {70, 70, false}, {100, 40, false}}},
        // The kit's rule for every mix, which the window draws: the run of
        // curve vertices is drawn when a vertex of another kind ends it, and
        // that vertex goes on from the run's end. Two more curve vertices
        // after it are too few for a segment.
        {"a straight vertex goes on from the curve vertices before it",
         [](duoCanvas& c) {
             c.beginShape();
             curveVertices(c, fourPoints);
             straightTriangle(c);
             curveVertices(c, {{200, 200}, {300, 100}});
             c.endShape(false);
         },
         "m c l l l f",
         std::vector<KeyPoint>{{0, 0, 60, 120}} + segment(1, fourPoints, 1) +
             std::vector<KeyPoint>{{2, 0, 20, 20}, {4, 0, 120, 120}},
         {},
         {}},
        {"a Bezier vertex goes on from the curve vertices before it",
         [](duoCanvas& c) {
             c.beginShape();
             c.vertex(20, 20);
             curveVertices(c, fourPoints);
             c.bezierVertex(60, 0, 100, 0, 140, 60);
             curveVertices(c, {{200, 200}, {300, 100}});
             c.endShape(false);
         },
         "m l c c f",
         std::vector<KeyPoint>{{0, 0, 20, 20}, {1, 0, 60, 120}} + segment(2, fourPoints, 1) +
             std::vector<KeyPoint>{{3, 0, 60, 0}, {3, 1, 100, 0}, {3, 2, 140, 60}},
         {},
         {}},
        {"beginShape clears a path left open",
         [](duoCanvas& c) {
             c.vertex(200, 200);
             c.vertex(300, 200);
             c.beginShape();
             straightTriangle(c);
             c.endShape(false);
         },
         "m l l f",
         {{0, 0, 20, 20}},
         {},
         {}},
        // Each under the translation made before it, so that together they
        // are fourPoints; endShape comes under yet another.
        {"curve vertices take the transform current when each is given",
         [](duoCanvas& c) {
             c.beginShape();
             float dx = 0, dy = 0;
             for (const Pt& p : fourPoints) {
                 c.curveVertex(p.x - dx, p.y - dy);
                 c.translate(30, -10);
                 dx += 30;
                 dy -= 10;
             }
             c.endShape(false);
         },
         "m c f",
         std::vector<KeyPoint>{{0, 0, 60, 120}} + segment(1, fourPoints, 1),
         {},
         {}},
        {"a Bezier vertex right after beginShape moves to its end",
         [](duoCanvas& c) {
             c.beginShape();
             c.bezierVertex(60, 0, 100, 0, 140, 60);
             c.bezierVertex(100, 100, 60, 100, 20, 60);
             c.endShape(false);
         },
         "m c f",
         {{0, 0, 140, 60}, {1, 0, 100, 100}, {1, 2, 20, 60}},
         {},
         {}},
        {"a Bezier vertex continues from the first vertex",
         [](duoCanvas& c) {
             c.beginShape();
             c.vertex(20, 20);
             c.bezierVertex(60, 0, 100, 0, 140, 60);
             c.endShape(false);
         },
         "m c f",
         {{0, 0, 20, 20}, {1, 0, 60, 0}, {1, 1, 100, 0}, {1, 2, 140, 60}},
         {},
         {}},
        {"curve vertices after straight ones go on with a line to their second point",
         [](duoCanvas& c) {
             c.beginShape();
             c.vertex(20, 20);
             c.vertex(120, 20);
             curveVertices(c, fourPoints);
             c.endShape(false);
         },
         "m l l c f",
         std::vector<KeyPoint>{{0, 0, 20, 20}, {1, 0, 120, 20}, {2, 0, 60, 120}} +
             segment(3, fourPoints, 1),
         {},
         {}},
        // endShape leaves no point behind, as the kit's does: the vertices
        // of a shape without beginShape start afresh, a Bezier first moving
        // to its end.
        {"after a curve-only shape the next vertices start afresh",
         [](duoCanvas& c) {
             c.beginShape();
             curveVertices(c, fourPoints);
             c.endShape(false);
             c.bezierVertex(60, 0, 100, 0, 140, 60);
             straightTriangle(c);
             c.endShape(false);
         },
         "m c f m l l l f",
         {{0, 0, 60, 120}, {3, 0, 140, 60}, {4, 0, 20, 20}, {6, 0, 120, 120}},
         {},
         {}},
        {"after a straight shape the next vertices start afresh",
         [](duoCanvas& c) {
             c.beginShape();
             straightTriangle(c);
             c.endShape(false);
             c.bezierVertex(60, 0, 100, 0, 140, 60);
             c.vertex(200, 200);
             c.endShape(false);
         },
         "m l l f m l f",
         {{4, 0, 140, 60}, {5, 0, 200, 200}},
         {},
         {}},
    };
    for (const Row& row : rows) {
        for (bool bFill : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (bFill ? ", filled" : ", stroked"));
            duoCanvas c;
            bFill ? c.fill() : c.noFill();
            c.setLineWidth(4);
            c.begin(path, pageWidth, pageHeight, 0);
            c.setColor(0, 0, 255, 255);
            row.calls(c);
            const PdfDocument doc = finish(c);

            const std::vector<const PdfOp*> ops = drawnPath(doc, pageWidth, pageHeight);
            EXPECT_EQ(signature(ops), bFill ? row.filled : stroked(row.filled));
            expectPoints(doc, ops, row.points);

            const std::vector<Probe>& probes = bFill ? row.filledProbes : row.strokedProbes;
            if (probes.empty())
                continue;
            const Image page = onlyPage(readDocument(path, duoFormat::pdf));
            ASSERT_FALSE(page.empty());
            for (const Probe& p : probes)
                EXPECT_PIXEL(page, p.x, p.y, p.painted ? blueColour : background);
        }
    }
}

// beginShape starts a run of its own, on screen and in the file alike: curve
// vertices left from a shape never ended stay out of the next recording's.
TEST_F(Shapes, CurveVerticesOfAnUnendedShapeStayOutOfTheNextRecording) {
    struct Row {
        const char* name;
        std::function<void(duoCanvas&)> next; // the second recording's shape
        const char* signature;
        std::vector<KeyPoint> points;
    };
    const std::vector<Row> rows = {
        {"more curve vertices do not join them",
         [](duoCanvas& c) {
             c.beginShape();
             curveVertices(c, {fourPoints[2], fourPoints[3]});
             c.endShape(false);
         },
         "",
         {}},
        {"a shape's own four make a segment",
         [](duoCanvas& c) {
             c.beginShape();
             curveVertices(c, fourPoints);
             c.endShape(false);
         },
         "m c f", std::vector<KeyPoint>{{0, 0, 60, 120}} + segment(1, fourPoints, 1)},
        {"a straight vertex drops them",
         [](duoCanvas& c) {
             c.beginShape();
             straightTriangle(c);
             curveVertices(c, {fourPoints[2], fourPoints[3]});
             c.endShape(false);
         },
         "m l l f",
         {{0, 0, 20, 20}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        duoCanvas c;
        c.begin(path, pageWidth, pageHeight, 0);
        c.beginShape();
        curveVertices(c, {fourPoints[0], fourPoints[1]});
        finish(c);

        // Idle: none of this may touch the collected vertices or the flags.
        c.beginShape();
        c.vertex(300, 200);
        c.curveVertex(300, 10);
        c.bezierVertex(0, 0, 10, 10, 300, 230);
        c.endShape(true);
        c.curveVertex(5, 5);

        c.begin(path, pageWidth, pageHeight, 0);
        row.next(c);
        // Left collected when the canvas goes.
        curveVertices(c, fourPoints);
        const PdfDocument doc = finish(c);

        const std::vector<const PdfOp*> ops = drawnPath(doc, pageWidth, pageHeight);
        EXPECT_EQ(signature(ops), row.signature);
        expectPoints(doc, ops, row.points);
    }
}

TEST_F(Shapes, DisableDrawKeepsTheShapeOffTheScreenAndTheKitsOwnShapeWhole) {
    duoCanvas c;
    c.begin(path, pageWidth, pageHeight, 0);
    c.setColor(0, 255, 0, 255);
    // A kit shape of the app's own already under way, which the canvas's
    // shape leaves as it is.
    ofBeginShape();
    ofVertex(20, 20);
    ofVertex(100, 20);
    ofVertex(20, 100);

    c.disableDraw();
    c.beginShape();
    c.vertex(200, 20);
    c.vertex(300, 20);
    c.vertex(300, 100);
    c.bezierVertex(280, 110, 240, 110, 220, 100);
    curveVertices(c, {{200, 40}, {210, 50}, {280, 50}, {290, 40}});
    ofVertex(20, 140);
    ofVertex(100, 140);
    ofVertex(20, 220);
    c.setColor(255, 0, 0, 255);
    c.endShape(true);

    // What the kit holds is drawn now, in green: the app's two triangles.
    c.setColor(0, 255, 0, 255);
    ofEndShape(true);
    const Image frame = captureFrame();
    const PdfDocument doc = finish(c);

    const int green = countPixels(frame, 0, 0, screenWidth(), screenHeight(), greenColour);
    const int first = countPixels(frame, 20, 20, 100, 100, greenColour);
    EXPECT_GT(first, 2000) << "the app's vertices before beginShape";
    EXPECT_EQ(countPixels(frame, 20, 140, 100, 220, greenColour), first);
    EXPECT_EQ(2 * first, green) << "the canvas's own vertices reached the screen";
    EXPECT_EQ(countPixels(frame, 0, 0, screenWidth(), screenHeight(), redColour), 0)
        << "endShape drew on screen";

    // The PDF is not gated.
    EXPECT_EQ(signature(drawnPath(doc, pageWidth, pageHeight)), "m l l c l c h m f");
}

TEST_F(Shapes, ConcaveShapeKeepsItsNotchOnScreen) {
    duoCanvas c;
    c.fill();
    c.setColor(0, 0, 255, 255);
    // Starting at a corner that cannot see the whole outline, so a fan or a
    // convex polygon would cover the notch.
    c.beginShape();
    c.vertex(40, 200);
    c.vertex(40, 40);
    c.vertex(200, 40);
    c.vertex(200, 200);
    c.vertex(120, 100);
    c.endShape(true);
    const Image frame = captureFrame();

    EXPECT_PIXEL(frame, 120, 170, background);
    EXPECT_PIXEL(frame, 150, 180, background);
    EXPECT_PIXEL(frame, 120, 60, blueColour);
    EXPECT_PIXEL(frame, 45, 180, blueColour);
    EXPECT_PIXEL(frame, 195, 180, blueColour);
}

} // namespace
