// Recordings on a plotter page (duoPage::plotter), through the canvas and
// through the kit's recorder: the SVG of layers as a plotter driver reads
// it (libxml2), its render (rsvg-convert) held to the window's pixels, the
// hatching against the fill it hatches, the figures against the file's own
// order, and the refusals. The engine's own geometry (hidden lines,
// hatching, merging and ordering in millimetres) is tested beside it.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "agreement.h"
#include "glScreen.h"
// The loop's frame start and end, as the window runs them.
#include "kitDevices.h"
#include "plotFile.h"
#include "readDocument.h"
#include "recordingFixture.h"
#include "threadTime.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const double mmPerPoint = 25.4 / 72;

class Plot : public RecordingTest {
  protected:
    // A plotter page of the window's points: a window pixel is a point of
    // the paper, so the plot rendered at 72 dpi lies over the window.
    duoPage windowPaper(const duoPlot& options = duoPlot()) const {
        return duoPage::points(screenWidth(), screenHeight()).plotter(options);
    }

    PlotFile plotted(const std::string& name) const {
        PlotFile file = readPlotFile(dataFile(name));
        EXPECT_EQ(file.fault, "") << name;
        return file;
    }

    Image rendered(const std::string& name) const {
        return onlyPage(readDocument(dataFile(name), duoFormat::svg, 72));
    }
};

// A pixel of the plot's render a pen drew on: the paper is transparent.
bool plotInk(uint32_t argb) {
    return (argb >> 24) >= 96;
}

bool near(uint32_t argb, Rgb c, int tolerance) {
    return std::abs(red(argb) - c.r) <= tolerance && std::abs(green(argb) - c.g) <= tolerance &&
           std::abs(blue(argb) - c.b) <= tolerance;
}

// Whether some pixel within radius of (x, y) passes test.
bool anyWithin(const Image& image, int x, int y, int radius,
               const std::function<bool(uint32_t)>& test) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width && py < image.height &&
                test(image.at(px, py)))
                return true;
        }
    return false;
}

// The window's edges: pixels whose colour differs from a neighbour's by
// more than a blend's step, away from the window's own border.
struct EdgeCoverage {
    long edges = 0, covered = 0;
    double share() const { return edges == 0 ? 0.0 : double(covered) / edges; }
};

EdgeCoverage edgesCovered(const Image& window, const Image& plot, int radius) {
    EdgeCoverage c;
    const auto differs = [](uint32_t a, uint32_t b) {
        return std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) +
                   std::abs(blue(a) - blue(b)) >
               96;
    };
    for (int y = 2; y < window.height - 2; ++y)
        for (int x = 2; x < window.width - 2; ++x) {
            const uint32_t p = window.at(x, y);
            if (!differs(p, window.at(x + 1, y)) && !differs(p, window.at(x, y + 1)))
                continue;
            ++c.edges;
            if (anyWithin(plot, x, y, radius, plotInk))
                ++c.covered;
        }
    return c;
}

// ---- the file ----

TEST_F(Plot, EachPenIsALayerOfPolylinesInMillimetres) {
    struct Case {
        const char* name;
        bool named;
    };
    for (const Case& k : {Case{"by-colour.svg", false}, Case{"named.svg", true}}) {
        SCOPED_TRACE(k.name);
        beginFrame();
        duoCanvas canvas;
        canvas.begin(k.name, windowPaper());
        // A label holds what XML must escape, a control character and a
        // byte that is no UTF-8, which the file cannot hold as they are.
        if (k.named)
            canvas.setPen(7, "fine black <&> \x01\xff", 0.3f);
        canvas.setColor(255, 0, 0);
        canvas.rect(20, 20, 120, 80);
        if (k.named)
            canvas.setPen(2, "thick", 0.8f);
        canvas.setColor(0, 0, 255, 128);
        canvas.circle(150, 110, 50);
        canvas.noFill();
        canvas.setColor(0, 160, 0);
        canvas.setLineWidth(1);
        canvas.line(10, 200, 300, 20);
        canvas.fill();
        canvas.drawString("Pen", 40, 220, 30);
        const Captured said = endRecording(canvas);
        EXPECT_EQ(said.out, "SVG Saved...\n");
        EXPECT_EQ(said.err, "");

        const PlotFile file = plotted(k.name);
        EXPECT_NEAR(file.widthMm, screenWidth() * mmPerPoint, 1e-3);
        EXPECT_NEAR(file.heightMm, screenHeight() * mmPerPoint, 1e-3);
        if (k.named) {
            // Two pens, whatever the colours drawn with them.
            ASSERT_EQ(file.layers.size(), 2u);
            const PlotLayer* fine = file.layerOfPen(7);
            const PlotLayer* thick = file.layerOfPen(2);
            ASSERT_TRUE(fine && thick);
            EXPECT_EQ(fine->label, "7 fine black <&>  \xef\xbf\xbd") << fine->label;
            EXPECT_NEAR(fine->strokeWidth, 0.3, 1e-6);
            EXPECT_NEAR(thick->strokeWidth, 0.8, 1e-6);
        } else {
            // A pen a colour, in the order first drawn with.
            ASSERT_EQ(file.layers.size(), 3u);
            const char* strokes[] = {"#ff0000", "#0000ff", "#00a000"};
            for (int pen = 1; pen <= 3; ++pen) {
                const PlotLayer* layer = file.layerOfPen(pen);
                ASSERT_TRUE(layer) << pen;
                EXPECT_EQ(layer->stroke, strokes[pen - 1]);
                EXPECT_FALSE(layer->lines.empty());
            }
        }
    }
}

TEST_F(Plot, HpglHoldsEachPenSelectedAndItsStrokes) {
    duoCanvas canvas;
    canvas.begin("frame.hpgl", windowPaper());
    canvas.setColor(255, 0, 0);
    canvas.noFill();
    canvas.rect(20, 20, 100, 60);
    canvas.setColor(0, 0, 255);
    canvas.circle(200, 120, 40);
    duoSaveResult result;
    const Captured said = capture([&] { result = canvas.end(); });
    EXPECT_EQ(said.out, "HPGL Saved...\n");
    ASSERT_TRUE(result.bPlotted);
    const std::string hpgl = fileBytes(dataFile("frame.hpgl"));
    EXPECT_EQ(hpgl.rfind("IN;", 0), 0u) << hpgl.substr(0, 40);
    EXPECT_NE(hpgl.find("SP1;"), std::string::npos);
    EXPECT_NE(hpgl.find("SP2;"), std::string::npos);
    // A pen-down run a line the figures count.
    long downs = 0;
    for (size_t at = hpgl.find(";PD"); at != std::string::npos; at = hpgl.find(";PD", at + 1))
        ++downs;
    EXPECT_EQ(downs, result.total.lifts);
}

// ---- what the pen draws is what the window shows ----

// A red square under an opaque blue disc, a translucent green band over
// both, and a black outline: drawn in the window and plotted.
void drawOverlaps(duoCanvas& canvas) {
    canvas.setColor(255, 0, 0);
    canvas.rect(40, 40, 140, 120);
    canvas.setColor(0, 0, 255);
    canvas.circle(170, 150, 50);
    canvas.setColor(0, 200, 0, 110);
    canvas.rect(20, 90, 280, 30);
    canvas.noFill();
    canvas.setColor(0, 0, 0);
    canvas.setLineWidth(1);
    canvas.triangle(230, 30, 300, 60, 250, 100);
    canvas.fill();
}

TEST_F(Plot, EveryEdgeTheWindowShowsIsPlottedAndNothingHiddenIs) {
    duoCanvas canvas;
    canvas.begin("overlaps.svg", windowPaper());
    drawOverlaps(canvas);
    endRecording(canvas);
    const Image window = captureFrame();
    const Image plot = rendered("overlaps.svg");
    // The paper's size is written to a thousandth of a millimetre, which
    // the renderer may round up to one pixel more.
    ASSERT_NEAR(plot.width, window.width, 1);
    ASSERT_NEAR(plot.height, window.height, 1);

    // Within a pixel and the pen's half width.
    const EdgeCoverage edges = edgesCovered(window, plot, 2);
    EXPECT_GT(edges.edges, 600);
    EXPECT_GE(edges.share(), 0.99) << edges.covered << " of " << edges.edges;

    // No red where the disc lies over the square, two pixels in from its
    // rim.
    long redUnderDisc = 0;
    for (int y = 0; y < plot.height; ++y)
        for (int x = 0; x < plot.width; ++x) {
            const uint32_t p = plot.at(x, y);
            if (plotInk(p) && near(p, redColour, 80) &&
                std::hypot(x + 0.5 - 170, y + 0.5 - 150) < 48)
                ++redUnderDisc;
        }
    EXPECT_EQ(redUnderDisc, 0);
    // The translucent band hides nothing: the red pen still draws the
    // square under it (where the band's green pen draws too), its outline
    // and its hatching.
    const PlotFile file = plotted("overlaps.svg");
    const PlotLayer* red = file.layerOfPen(1);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->stroke, "#ff0000");
    long redPointsUnderBand = 0;
    for (const PlotLine& line : red->lines)
        for (const PlotPoint& p : line)
            redPointsUnderBand += p.y > 92 * mmPerPoint && p.y < 118 * mmPerPoint;
    EXPECT_GT(redPointsUnderBand, 20);
}

TEST_F(Plot, HatchLinesLieInsideTheirFillAtTheSpacingAsked) {
    struct Case {
        const char* name;
        duoPlot options;
        double spacing; // mm
        int directions;
    };
    const Case cases[] = {
        {"pen-width.svg", duoPlot(), 0.5, 1},
        {"wide-across.svg", duoPlot().hatchSpacing(1.25).hatchAngle(0), 1.25, 1},
        {"crosshatch.svg", duoPlot().hatchSpacing(2).crosshatch(true), 2, 2},
    };
    // The square from 10 mm to 40 mm on a page of millimetres.
    const double lo = 10, hi = 40;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        duoCanvas canvas;
        canvas.begin(k.name, duoPage::millimetres(50, 50).plotter(k.options));
        canvas.setPen(1, "hatch", 0.5f);
        canvas.scale(72 / 25.4f, 72 / 25.4f);
        canvas.rect(lo, lo, hi - lo, hi - lo);
        endRecording(canvas);
        const PlotFile file = plotted(k.name);
        ASSERT_EQ(file.layers.size(), 1u);
        const PlotLayer& layer = file.layers[0];
        const double slack = 0.02;
        // Directions of the long segments, and each one's offset across.
        std::vector<std::vector<double>> offsets(2);
        std::vector<double> angles;
        for (const PlotLine& line : layer.lines)
            for (size_t i = 0; i < line.size(); ++i) {
                const PlotPoint& p = line[i];
                EXPECT_TRUE(p.x > lo - slack && p.x < hi + slack && p.y > lo - slack &&
                            p.y < hi + slack)
                    << p.x << ", " << p.y;
                if (i == 0)
                    continue;
                const PlotPoint& q = line[i - 1];
                const double dx = p.x - q.x, dy = p.y - q.y, length = std::hypot(dx, dy);
                if (length < 1)
                    continue;
                // Along the square's sides: its outline.
                const bool onOutline =
                    (std::fabs(q.x - p.x) < slack &&
                     (std::fabs(p.x - lo) < slack || std::fabs(p.x - hi) < slack)) ||
                    (std::fabs(q.y - p.y) < slack &&
                     (std::fabs(p.y - lo) < slack || std::fabs(p.y - hi) < slack));
                if (onOutline)
                    continue;
                double angle = std::atan2(dy, dx) * 180 / M_PI;
                angle = std::fmod(angle + 360, 180);
                size_t d = 0;
                while (d < angles.size() && std::fabs(std::remainder(angles[d] - angle, 180)) > 0.5)
                    ++d;
                if (d == angles.size())
                    angles.push_back(angle);
                ASSERT_LT(d, 2u) << "a hatch line at " << angle << " degrees";
                const double a = angles[d] * M_PI / 180;
                offsets[d].push_back(-q.x * std::sin(a) + q.y * std::cos(a));
            }
        ASSERT_EQ(int(angles.size()), k.directions);
        EXPECT_NEAR(std::remainder(angles[0] - k.options.hatchAngle(), 180), 0, 0.5);
        for (size_t d = 0; d < angles.size(); ++d) {
            std::vector<double>& o = offsets[d];
            std::sort(o.begin(), o.end());
            o.erase(std::unique(o.begin(), o.end(),
                                [](double a, double b) { return std::fabs(a - b) < 1e-3; }),
                    o.end());
            ASSERT_GT(o.size(), 4u);
            for (size_t i = 1; i < o.size(); ++i)
                EXPECT_NEAR(o[i] - o[i - 1], k.spacing, 0.01)
                    << "between lines " << i - 1 << " and " << i;
        }
    }
}

// ---- figures ----

TEST_F(Plot, TheFiguresAreTheFilesOwnOrder) {
    duoCanvas canvas;
    canvas.begin("figures.svg", windowPaper());
    canvas.noFill();
    canvas.setLineWidth(1);
    // Short strokes scattered back and forth, in two colours.
    for (int i = 0; i < 40; ++i) {
        const float x = float((i * 97) % 300 + 10), y = float((i * 61) % 220 + 10);
        canvas.setColor(i % 3 == 0 ? 0x0000ff : 0xff0000);
        canvas.line(x, y, x + 8, y + 5);
    }
    canvas.circle(160, 120, 30);
    duoSaveResult result;
    capture([&] { result = canvas.end(); });
    ASSERT_TRUE(result) << result.reason;
    ASSERT_TRUE(result.bPlotted);
    const PlotFile file = plotted("figures.svg");
    ASSERT_EQ(result.pens.size(), file.layers.size());
    double down = 0, up = 0;
    long lifts = 0, segments = 0;
    for (const duoPenFigures& pen : result.pens) {
        SCOPED_TRACE(pen.pen);
        const PlotLayer* layer = file.layerOfPen(pen.pen);
        ASSERT_TRUE(layer);
        // The file's coordinates are rounded to a thousandth of a millimetre.
        const double rounding = 0.002 * double(layer->lines.size() + 1);
        EXPECT_NEAR(travelInTheAir(*layer), pen.upAfterMm, rounding);
        EXPECT_NEAR(lengthDrawn(*layer), pen.downMm, 0.002 * double(segmentsOf(*layer) + 1));
        EXPECT_EQ(long(layer->lines.size()), pen.lifts);
        EXPECT_EQ(segmentsOf(*layer), pen.segments);
        EXPECT_LE(pen.upAfterMm, pen.upBeforeMm + 1e-9);
        down += pen.downMm;
        up += pen.upAfterMm;
        lifts += pen.lifts;
        segments += pen.segments;
    }
    EXPECT_NEAR(result.total.downMm, down, 1e-6);
    EXPECT_NEAR(result.total.upAfterMm, up, 1e-6);
    EXPECT_EQ(result.total.lifts, lifts);
    EXPECT_EQ(result.total.segments, segments);
    // Ordering shortens the scatter's travel.
    EXPECT_LT(result.total.upAfterMm, 0.9 * result.total.upBeforeMm);
}

// ---- the kit's recorder ----

TEST_F(Plot, TheKitsRecorderPlotsWhatTheKitDraws) {
    // Named before the recording began: the recorder is told when it
    // attaches.
    ofSetPen(3, "red liner", 0.5f);
    duoRecorder recorder;
    recorder.begin("kit.svg", windowPaper());
    ofSetColor(255, 0, 0);
    ofDrawRectangle(30, 30, 150, 100);
    // A pen set inside a style's push is the style's: the pop restores pen 3.
    ofPushStyle();
    ofSetPen(6, "pushed", 0.3f);
    ofDrawRectangle(220, 10, 60, 30);
    ofPopStyle();
    ofSetColor(0, 255, 0);
    ofDrawRectangle(250, 150, 40, 40);
    ofSetPenByColor();
    ofSetColor(0, 0, 255);
    ofDrawCircle(170, 130, 50);
    ofNoFill();
    ofSetColor(0, 0, 0);
    ofDrawLine(10, 220, 310, 200);
    ofFill();
    duoSaveResult result;
    const Captured said = capture([&] { result = recorder.end(); });
    EXPECT_EQ(said.out, "SVG Saved...\n");
    ASSERT_TRUE(result.bPlotted);
    const Image window = captureFrame();

    const PlotFile file = plotted("kit.svg");
    const PlotLayer* named = file.layerOfPen(3);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->label.rfind("3 red liner", 0), 0u) << named->label;
    EXPECT_NEAR(named->strokeWidth, 0.5, 1e-6);
    const PlotLayer* pushed = file.layerOfPen(6);
    ASSERT_TRUE(pushed);
    EXPECT_NEAR(pushed->strokeWidth, 0.3, 1e-6);
    // The green square after the pop is pen 3's, in its first colour.
    EXPECT_EQ(named->stroke, "#ff0000");
    bool greenSquareInPen3 = false;
    for (const PlotLine& line : named->lines)
        for (const PlotPoint& p : line)
            greenSquareInPen3 = greenSquareInPen3 || p.x > 245 * mmPerPoint;
    EXPECT_TRUE(greenSquareInPen3);
    // The colours after it are pens of their own, numbered past every pen
    // named so far (this program's other tests named more).
    ASSERT_EQ(file.layers.size(), 4u);
    for (const PlotLayer& layer : file.layers)
        EXPECT_TRUE(layer.pen >= 3) << layer.label;

    const EdgeCoverage edges = edgesCovered(window, rendered("kit.svg"), 2);
    EXPECT_GT(edges.edges, 400);
    EXPECT_GE(edges.share(), 0.99) << edges.covered << " of " << edges.edges;
}

// ---- the window's preview ----

TEST_F(Plot, ThePreviewDrawsTheWindowAgainWithThePlotAtTheFramesEnd) {
    duoCanvas canvas;
    canvas.setScreenPreview(true);
    EXPECT_TRUE(canvas.isScreenPreview());
    // The frame as the loop runs it, and the same drawing plotted into a
    // file on the same page.
    kit::frameStarted(ofBgColorPtr(), true);
    canvas.begin("preview.svg", windowPaper());
    drawOverlaps(canvas);
    duoSaveResult plotted;
    capture([&] { plotted = canvas.end(); });
    const Image drawn = captureFrame();
    kit::flushDrawing();
    kit::frameEnded();
    const Image preview = captureFrame();
    const duoSaveResult shown = canvas.screenPreviewFigures();
    canvas.setScreenPreview(false);
    EXPECT_FALSE(canvas.isScreenPreview());

    // The preview plotted what the kit drew: the canvas's drawing, the
    // same pens, about the same lengths (the kit's circles are its
    // polygons, the file's true arcs).
    ASSERT_TRUE(shown.bPlotted);
    EXPECT_EQ(shown.pens.size(), plotted.pens.size());
    EXPECT_NEAR(shown.total.downMm, plotted.total.downMm, 0.02 * plotted.total.downMm);

    // Every line of the plot's render is ink in the preview, within a
    // pixel.
    const Image paper = rendered("preview.svg");
    const Backdrop backdrop = inkOn(0xff5a5a5a);
    long lines = 0, shownLines = 0;
    for (int y = 1; y < preview.height - 1; ++y)
        for (int x = 1; x < preview.width - 1; ++x) {
            if (!plotInk(paper.at(x, y)))
                continue;
            ++lines;
            shownLines +=
                anyWithin(preview, x, y, 1, [&](uint32_t p) { return backdrop.covers(p); });
        }
    EXPECT_GT(lines, 5000);
    EXPECT_GE(double(shownLines) / double(lines), 0.98) << shownLines << " of " << lines;
    // And it is not the drawing: the pen's moves in the air cross the grey
    // the window left bare, from the paper's corner on.
    long airborne = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            airborne += backdrop.covers(preview.at(x, y)) && !backdrop.covers(drawn.at(x, y));
    EXPECT_GT(airborne, 10);
}

// ---- what cannot be plotted, and bad values ----

TEST_F(Plot, BadPensAreRefusedWithOneLineAndTheLastGoodPenKept) {
    struct Case {
        int number;
        float width;
        const char* says;
    };
    const Case cases[] = {
        {0, 0.5f, "pen 0 is not one of the pens 1 to 1000"},
        {1001, 0.5f, "pen 1001 is not one of the pens 1 to 1000"},
        {4, 0.0f, "a pen's width is more than 0 mm, not 0"},
        {4, -1.0f, "a pen's width is more than 0 mm, not -1"},
        {4, NAN, "a pen's width is more than 0 mm, not nan"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.says);
        duoCanvas canvas;
        canvas.begin("pens.svg", windowPaper());
        canvas.setPen(9, "kept", 0.35f);
        const Captured canvasSaid = capture([&] { canvas.setPen(k.number, "bad", k.width); });
        const Captured kitSaid = capture([&] { ofSetPen(k.number, "bad", k.width); });
        canvas.setColor(255, 0, 0);
        canvas.rect(10, 10, 50, 50);
        endRecording(canvas);
        for (const Captured& said : {canvasSaid, kitSaid}) {
            EXPECT_EQ(said.out, "");
            EXPECT_NE(said.err.find(k.says), std::string::npos) << said.err;
            EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << said.err;
        }
        const PlotFile file = plotted("pens.svg");
        ASSERT_EQ(file.layers.size(), 1u);
        EXPECT_EQ(file.layers[0].pen, 9);
        EXPECT_NEAR(file.layers[0].strokeWidth, 0.35, 1e-6);
    }
    ofSetPenByColor();
}

TEST_F(Plot, APlotterPageRecordsOnlyAsSvgOrHpgl) {
    for (const char* name : {"frame.pdf", "frame.png", "frame.eps"}) {
        SCOPED_TRACE(name);
        duoCanvas canvas;
        const Captured said = capture([&] { canvas.begin(name, windowPaper()); });
        EXPECT_FALSE(canvas.isRecording());
        EXPECT_NE(said.err.find("a plotter page is written to a name ending in .svg or .hpgl"),
                  std::string::npos)
            << said.err;
        EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << said.err;
        EXPECT_EQ(fileBytes(dataFile(name)), "");
    }
}

TEST_F(Plot, WhatAPlotterCannotDrawIsNamedOnceAndLeftOut) {
    duoCanvas canvas;
    canvas.begin("refused.svg", windowPaper());
    canvas.setColor(0, 0, 0);
    // Off the paper: cut, and said once however often.
    const Captured offPaper = capture([&] {
        for (int i = 0; i < 3; ++i)
            canvas.circle(-20.0f - i, 120, 60);
    });
    // A blend mode set on the context itself.
    cairo_set_operator(canvas.getCairoPtr(), CAIRO_OPERATOR_MULTIPLY);
    const Captured blended = capture([&] {
        canvas.rect(100, 100, 50, 50);
        canvas.rect(200, 100, 50, 50);
    });
    cairo_set_operator(canvas.getCairoPtr(), CAIRO_OPERATOR_OVER);
    endRecording(canvas);
    EXPECT_NE(offPaper.err.find("is cut to the paper"), std::string::npos) << offPaper.err;
    EXPECT_EQ(std::count(offPaper.err.begin(), offPaper.err.end(), '\n'), 1) << offPaper.err;
    EXPECT_NE(blended.err.find("the blend mode multiply"), std::string::npos) << blended.err;
    EXPECT_EQ(std::count(blended.err.begin(), blended.err.end(), '\n'), 1) << blended.err;
    const PlotFile file = plotted("refused.svg");
    ASSERT_EQ(file.layers.size(), 1u);
    for (const PlotLine& line : file.layers[0].lines)
        for (const PlotPoint& p : line) {
            EXPECT_GE(p.x, 0);
            // Nothing of the refused squares, right of the circles.
            EXPECT_LT(p.x, 80 * mmPerPoint);
        }
}

TEST_F(Plot, ClipsCutThePlotAsTheyCutTheWindow) {
    struct Case {
        const char* name;
        std::function<void(duoCanvas&)> clip;
        // Whether a point of the paper, in points, lies inside the clip.
        std::function<bool(double, double)> inside;
    };
    const Case cases[] = {
        {"rect", [](duoCanvas& c) { c.clipRect(100, 80, 120, 90); },
         [](double x, double y) { return x >= 100 && x <= 220 && y >= 80 && y <= 170; }},
        {"disc",
         [](duoCanvas& c) {
             c.beginClip();
             c.circle(160, 120, 50);
             c.endClip();
         },
         [](double x, double y) { return std::hypot(x - 160, y - 120) <= 50; }},
        {"inverse disc",
         [](duoCanvas& c) {
             c.beginClip(true);
             c.circle(160, 120, 50);
             c.endClip();
         },
         [](double x, double y) { return std::hypot(x - 160, y - 120) >= 50; }},
    };
    const double slack = 0.3; // points: the flattening and Clipper's grid
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string name = std::string("clip-") + k.name + ".svg";
        duoCanvas canvas;
        canvas.begin(name, windowPaper());
        const Captured drawn = capture([&] {
            canvas.pushMatrix();
            k.clip(canvas);
            canvas.setColor(0, 0, 255);
            canvas.rect(40, 40, 240, 160);
            canvas.setColor(255, 0, 0);
            canvas.noFill();
            canvas.setLineWidth(1);
            // Reaching far past the paper's left edge, where the clips (but the
            // inverse one) hide it.
            for (int i = 0; i < 8; ++i)
                canvas.line(-400, float(60 + 20 * i), 300, float(70 + 20 * i));
            canvas.popMatrix();
            // After the pop nothing is clipped.
            canvas.fill();
            canvas.setColor(0, 160, 0);
            canvas.rect(290, 10, 20, 20);
        });
        const Captured ended = endRecording(canvas);
        // Said once, and only where what is drawn runs into the paper's
        // edge: the inverse clip lets the lines reach it.
        const std::string said = drawn.err + ended.err;
        const bool hidesThePast = std::string(k.name) != "inverse disc";
        EXPECT_EQ(said.find("is cut to the paper") == std::string::npos, hidesThePast) << said;
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
        const PlotFile file = plotted(name);
        long points = 0, greenPoints = 0;
        for (const PlotLayer& layer : file.layers)
            for (const PlotLine& line : layer.lines)
                for (const PlotPoint& p : line) {
                    const double x = p.x / mmPerPoint, y = p.y / mmPerPoint;
                    if (layer.stroke == "#00a000") {
                        ++greenPoints;
                        continue;
                    }
                    ++points;
                    bool in = k.inside(x, y);
                    for (double dx : {-slack, slack})
                        for (double dy : {-slack, slack})
                            in = in || k.inside(x + dx, y + dy);
                    EXPECT_TRUE(in) << x << ", " << y;
                }
        EXPECT_GT(points, 20);
        EXPECT_GT(greenPoints, 3) << "the pop ends the clip";
    }
}

// ---- text ----

TEST_F(Plot, ASingleStrokeFontDrawsEachStrokeOnceAndAnUnknownOneFallsBackToOutlines) {
    struct Case {
        const char* font;
        bool strokes;
    };
    for (const Case& k : {Case{"futural", true}, Case{"no-such-font", false}}) {
        SCOPED_TRACE(k.font);
        duoCanvas canvas;
        canvas.begin("text.svg", windowPaper(duoPlot().singleStrokeFont(k.font)));
        canvas.setColor(0, 0, 0);
        Captured said = capture([&] {
            canvas.drawString("HI", 20, 100, 40);
            canvas.drawString("HI", 20, 200, 40);
        });
        endRecording(canvas);
        const PlotFile file = plotted("text.svg");
        ASSERT_EQ(file.layers.size(), 1u);
        const std::vector<PlotLine>& lines = file.layers[0].lines;
        if (!k.strokes) {
            EXPECT_NE(said.err.find("no single-stroke font \"no-such-font\""), std::string::npos)
                << said.err;
            EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << said.err;
            // The outlines, hatched: many more lines than the strokes.
            EXPECT_GT(lines.size(), 20u);
            continue;
        }
        EXPECT_EQ(said.err, "");
        // H's two stems and bar, I's stem: four strokes a string.
        ASSERT_EQ(lines.size(), 8u);
        double top = 1e9, bottom = -1e9;
        for (const PlotLine& line : lines)
            for (const PlotPoint& p : line)
                if (p.y < 150 * mmPerPoint) {
                    top = std::min(top, p.y);
                    bottom = std::max(bottom, p.y);
                }
        // Standing on the baseline, capitals 0.7 of the size tall.
        EXPECT_NEAR(bottom, 100 * mmPerPoint, 0.02);
        EXPECT_NEAR(bottom - top, 0.7 * 40 * mmPerPoint, 0.05);
    }
}

TEST_F(Plot, ValuesPastThePaperOrNoNumberAtAllLeaveASoundPlot) {
    const float inf = INFINITY, nan = NAN;
    struct Case {
        const char* name;
        std::function<void(duoCanvas&)> draw;
    };
    const Case cases[] = {
        {"huge circle", [](duoCanvas& c) { c.circle(160, 120, 1e30f); }},
        {"huge stroked circle",
         [](duoCanvas& c) {
             c.noFill();
             c.setLineWidth(1e6f);
             c.circle(160, 120, 1e7f);
         }},
        {"no number", [&](duoCanvas& c) { c.line(nan, 10, 100, inf); }},
        {"far translate",
         [](duoCanvas& c) {
             c.translate(1e20f, -1e20f);
             c.rect(0, 0, 100, 100);
         }},
        {"huge text", [](duoCanvas& c) { c.drawString("W", 10, 100, 1e9f); }},
        {"shape of no area",
         [](duoCanvas& c) {
             c.beginShape();
             for (int i = 0; i < 1000; ++i)
                 c.vertex(50, 50);
             c.endShape(true);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        duoCanvas canvas;
        canvas.begin("extreme.svg", windowPaper(duoPlot().singleStrokeFont("")));
        canvas.setColor(0, 0, 0);
        const double started = threadSeconds();
        duoSaveResult result;
        capture([&] {
            canvas.pushMatrix();
            k.draw(canvas);
            canvas.popMatrix();
            // Something ordinary after it still reaches the plot.
            canvas.fill();
            canvas.setLineWidth(1);
            canvas.setColor(255, 0, 0);
            canvas.rect(10, 10, 20, 20);
            result = canvas.end();
        });
        EXPECT_LT(threadSeconds() - started, 10 * callBound);
        ASSERT_TRUE(result) << result.reason;
        const PlotFile file = plotted("extreme.svg");
        // The red square's pen, the last pen used.
        ASSERT_FALSE(result.pens.empty());
        EXPECT_TRUE(file.layerOfPen(result.pens.back().pen));
        for (const PlotLayer& layer : file.layers)
            for (const PlotLine& line : layer.lines)
                for (const PlotPoint& p : line)
                    ASSERT_TRUE(p.x >= -0.01 && p.x <= file.widthMm + 0.01 && p.y >= -0.01 &&
                                p.y <= file.heightMm + 0.01)
                        << p.x << ", " << p.y;
    }
}

TEST_F(Plot, ThousandsOfCallsOfAnyValueLeaveASoundPlotOfBothKinds) {
    // Values as a fuzzer would give them: ordinary, far off the paper,
    // huge, and no number at all.
    const float values[] = {0, 1, -1, 12.5f, 160, 320, -400, 3e4f, -1e9f, 1e30f, INFINITY, NAN};
    unsigned seed = 2027;
    const auto next = [&](unsigned n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const auto v = [&] { return values[next(sizeof values / sizeof values[0])]; };
    for (const char* name : {"any.svg", "any.hpgl", "again.svg", "and-again.svg"}) {
        SCOPED_TRACE(name);
        duoCanvas canvas;
        canvas.disableDraw();
        canvas.begin(name, windowPaper(duoPlot().singleStrokeFont(next(2) ? "futural" : "")));
        const double started = threadSeconds();
        duoSaveResult result;
        capture([&] {
            for (int call = 0; call < 3000; ++call) {
                switch (next(16)) {
                case 0:
                    canvas.setColor(int(next(256)), int(next(256)), int(next(256)), int(next(256)));
                    break;
                case 1:
                    next(2) ? canvas.fill() : canvas.noFill();
                    break;
                case 2:
                    canvas.setLineWidth(v());
                    break;
                case 3:
                    canvas.translate(v(), v());
                    break;
                case 4:
                    canvas.rotate(v());
                    break;
                case 5:
                    canvas.scale(v(), v());
                    break;
                case 6:
                    next(2) ? canvas.pushMatrix() : canvas.popMatrix();
                    break;
                case 7:
                    canvas.rect(v(), v(), v(), v());
                    break;
                case 8:
                    canvas.circle(v(), v(), v());
                    break;
                case 9:
                    canvas.line(v(), v(), v(), v());
                    break;
                case 10:
                    canvas.bezier(v(), v(), v(), v(), v(), v(), v(), v());
                    break;
                case 11:
                    // A size that is no number fails any recording's cairo
                    // context on purpose (recording_test): sizes here are
                    // numbers, the places anything.
                    canvas.drawString("Aw\n\t\xff", v(), v(), std::fabs(v()) < 1e6f ? 14 : 1e5f);
                    break;
                case 12:
                    canvas.setPen(int(next(1200)) - 100, "p", v());
                    break;
                case 13:
                    canvas.setPenByColor();
                    break;
                case 14:
                    canvas.arc(v(), v(), v(), v(), v());
                    break;
                default: {
                    canvas.beginShape();
                    for (int i = int(next(20)); i > 0; --i)
                        next(3) ? canvas.vertex(v(), v()) : canvas.curveVertex(v(), v());
                    canvas.endShape(next(2));
                }
                }
            }
            result = canvas.end();
        });
        canvas.enableDraw();
        EXPECT_LT(threadSeconds() - started, 30 * callBound);
        ASSERT_TRUE(result) << result.reason;
        if (std::string(name).find(".svg") == std::string::npos) {
            EXPECT_NE(fileBytes(dataFile(name)).find("SP"), std::string::npos);
            continue;
        }
        const PlotFile file = plotted(name);
        EXPECT_FALSE(file.layers.empty());
        for (const PlotLayer& layer : file.layers)
            for (const PlotLine& line : layer.lines)
                for (const PlotPoint& p : line)
                    ASSERT_TRUE(p.x >= -0.01 && p.x <= file.widthMm + 0.01 && p.y >= -0.01 &&
                                p.y <= file.heightMm + 0.01)
                        << p.x << ", " << p.y;
    }
}

// ---- size ----

TEST_F(Plot, AMillionSegmentsArePlottedInBoundedTimeAndMemory) {
    duoCanvas canvas;
    // Drawn into the file alone: the window's own cost is not the plot's.
    canvas.disableDraw();
    canvas.begin("million.svg", windowPaper());
    canvas.noFill();
    canvas.setLineWidth(0.5f);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const double started = threadSeconds();
    // 10^4 random walks of a hundred segments each, over one another.
    unsigned seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xffff) / 65536.0f;
    };
    duoSaveResult result;
    const Captured said = capture([&] {
        for (int walk = 0; walk < 10000; ++walk) {
            // Translucent: nothing hides anything, so every segment is kept
            // for merging and ordering.
            canvas.setColor(walk % 2 ? 255 : 0, 0, walk % 2 ? 0 : 255, 128);
            float x = 10 + 300 * next(), y = 10 + 220 * next();
            canvas.beginShape();
            for (int i = 0; i <= 100; ++i) {
                canvas.vertex(x, y);
                x += 4 * next() - 2;
                y += 4 * next() - 2;
            }
            canvas.endShape(false);
        }
        result = canvas.end();
    });
    // Walks stray past the paper's edge, which is said once.
    EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << said.err;
    const double seconds = threadSeconds() - started;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    canvas.enableDraw();
    ASSERT_TRUE(result) << result.reason;
    std::printf("a million segments: %.2f s of this thread, peak memory up %ld MB, %ld segments "
                "plotted, %ld lifts\n",
                seconds, (after.ru_maxrss - before.ru_maxrss) / 1024, result.total.segments,
                result.total.lifts);
    // A ceiling only a runaway reaches (the engine's own speed is in
    // BENCHMARKS.md), and the memory of a few copies of the lines.
    EXPECT_LT(seconds, 60 * callBound);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 1024L * 1024);
    EXPECT_GT(result.total.segments, 100000);
    EXPECT_LE(result.total.segments, 1000000);
    EXPECT_EQ(plotted("million.svg").layers.size(), 2u);
}

} // namespace
