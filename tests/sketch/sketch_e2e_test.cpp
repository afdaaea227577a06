// The built sketch under a virtual display: the mouse moves what it draws,
// space and v record the frame as PDF and SVG, each showing what the window
// shows, its text included, p records the next 30 frames as the pages of
// one PDF, and o turns the window's text from outlines to bitmap and back.

#include "canvasChecks.h"
#include "agreement.h"
#include "galleryProgram.h"
#include "pdfContent.h"
#include "documentHeader.h"
#include "documentHeader.h"
#include "plotFile.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// The sketch's background, and how far from it a pixel must be to count
// as drawn: the dimmest star is about 50 away, an antialiased edge of the
// PDF half covered about as far.
const Backdrop backdrop{18, 22, 30, 40};

// The sketch's layout: status line (its keys on the left, the frame
// counter on the right, short of the spinner), bars, sky with the ring,
// waves.
const int barsTop = 36, barsBottom = 176;
const int keysRight = 785, counterLeft = 790, counterRight = 985;
const int skyTop = 176, skyBottom = 548;

bool covered(uint32_t argb) {
    return backdrop.covers(argb);
}

struct Point {
    int x, y;
};

// Drawn pixels of the sky from 40 to 240 pixels round p: the ring there,
// circles and spokes, is many thousands; the stars that happen to lie in
// it a few hundred.
int ringAround(const Image& img, Point p) {
    int count = 0;
    for (int y = skyTop; y < skyBottom; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double d = std::hypot(x - p.x, y - p.y);
            count += d >= 40 && d <= 240 && covered(img.at(x, y));
        }
    return count;
}

// Where the bars stand tallest: the mean of their columns weighted by how
// many drawn pixels each column has.
double barsCentre(const Image& img) {
    double weighted = 0, total = 0;
    for (int x = 0; x < img.width; ++x)
        for (int y = barsTop; y < barsBottom; ++y)
            if (covered(img.at(x, y))) {
                weighted += x;
                total += 1;
            }
    return total > 0 ? weighted / total : -1;
}

const int ringShown = 5000, ringGone = 2000;

// Where the kit's spinner turns, on screen alone.
const Point spinner{1000, 16};

const char svgSaved[] = "SVG Saved...";
const char pdfSaved[] = "PDF Saved...";

// Captures the window until the ring stands round `at` and has left
// `from`, or time runs out; the last capture either way.
Image waitForRing(GalleryProgram& sketch, Point at, Point from) {
    Image shot;
    pollUntil(
        [&] {
            shot = sketch.capture();
            return !shot.empty() && ringAround(shot, at) > ringShown &&
                   ringAround(shot, from) < ringGone;
        },
        100);
    return shot;
}

// The animation held still, so the picture changes with the mouse alone.
const char stillTime[] = "SKETCH_STILL_TIME=1.5";

TEST(Sketch, TheRingAndTheBarsFollowTheMouse) {
    GalleryProgram sketch(SKETCH_PATH, "sketch.pdf", {stillTime});
    ASSERT_TRUE(sketch.start()) << sketch.failure();

    const Point a{300, 330}, b{720, 400};
    struct Step {
        Point to, from;
    };
    for (const Step& step : {Step{a, b}, Step{b, a}}) {
        SCOPED_TRACE(::testing::Message() << "mouse at " << step.to.x << ", " << step.to.y);
        sketch.moveMouse(step.to.x, step.to.y);
        const Image shot = waitForRing(sketch, step.to, step.from);
        ASSERT_FALSE(shot.empty()) << "no screen capture";
        EXPECT_GT(ringAround(shot, step.to), ringShown) << "the ring round the mouse";
        EXPECT_LT(ringAround(shot, step.from), ringGone) << "nothing left where it was";
        EXPECT_NEAR(barsCentre(shot), step.to.x, 80) << "the bars rise towards the mouse";
    }

    sketch.press("Escape");
    EXPECT_EQ(sketch.app.waitForExit(hangCeilingMs), 0) << sketch.app.err();
    EXPECT_FALSE(fileExists(sketch.pdfPath())) << "nothing recorded without space";
}

struct Region {
    const char* name;
    int x0, y0, x1, y1;
};

bool inside(const Region& r, int x, int y) {
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

// Compares the region, leaving out the box `skip`.
Agreement compare(const Image& screen, const Image& pdf, const Region& r, const Region& skip) {
    return compareRegion(screen, pdf, backdrop, r.x0, r.y0, r.x1, r.y1,
                         [&](int x, int y) { return inside(skip, x, y); });
}

int coveredNear(const Image& img, Point p, int radius) {
    int count = 0;
    for (int y = p.y - radius; y <= p.y + radius; ++y)
        for (int x = p.x - radius; x <= p.x + radius; ++x)
            count += covered(img.at(x, y));
    return count;
}

const Region keys{"status keys", 0, 0, keysRight, barsTop};

// The status line's keys in the window and in a document, by the measure
// for text: the share of each side's ink within a pixel of the other's.
double keysAgreement(const Image& screen, const Image& document) {
    return compareRegion(screen, document, backdrop, keys.x0, keys.y0, keys.x1, keys.y1)
        .withinPixel();
}

// The recorded frame, rendered at the window's size, against the window
// showing the same frame: region by region, and the kit's own calls on
// screen alone.
void expectSameFrame(const Image& screen, const Image& document, Point mouse) {
    // The pointer ring the kit draws on screen alone is left out, and the
    // frame counter, which has moved on since the recorded frame.
    // The ring, out to its spokes' reach, is compared on its own, so that
    // a difference in it is not lost in the sky round it.
    const Region pointer{"pointer", mouse.x - 14, mouse.y - 14, mouse.x + 15, mouse.y + 15};
    const Region ring{"ring", mouse.x - 240, skyTop, mouse.x + 240, skyBottom};
    const Region nothing{"", 0, 0, 0, 0};
    struct Compared {
        Region region, skip;
    };
    const Compared regions[] = {
        {{"bars", 0, barsTop, GalleryProgram::width, barsBottom}, nothing},
        {ring, pointer},
        {{"waves", 0, skyBottom, GalleryProgram::width, GalleryProgram::height}, nothing},
    };
    std::printf("%-14s %8s %8s %9s %7s\n", "region", "screen", "document", "overlap", "colour");
    for (const Compared& c : regions) {
        const Region& r = c.region;
        SCOPED_TRACE(r.name);
        const Agreement s = compare(screen, document, r, c.skip);
        std::printf("%-14s %8ld %8ld %9.3f %7.3f\n", r.name, s.screenPixels, s.filePixels,
                    s.overlap(), s.colourAgreement());
        EXPECT_GT(s.screenPixels, 100) << "something drawn there";
        EXPECT_GE(s.overlap(), 0.9);
        EXPECT_GE(s.colourAgreement(), 0.9);
    }

    // Left and right of the ring the sky holds only stars, discs of
    // radius 2: each is where it should be, give or take a pixel.
    for (const Region& sky :
         {Region{"sky left", 0, skyTop, ring.x0, skyBottom},
          Region{"sky right", ring.x1, skyTop, GalleryProgram::width, skyBottom}}) {
        const double matched = compare(screen, document, sky, nothing).withinPixel();
        std::printf("%-14s %s %.3f\n", sky.name, "stars matched within a pixel", matched);
        EXPECT_GE(matched, 0.95) << sky.name;
    }

    // The kit's own calls stay on screen: the pointer ring (radius 8 round
    // the mouse, where the document has nothing within the spokes' start)
    // and the spinner in the top-right corner.
    EXPECT_GT(coveredNear(screen, mouse, 9), 20);
    EXPECT_EQ(coveredNear(document, mouse, 9), 0);
    EXPECT_GT(coveredNear(screen, spinner, 10), 20);
    EXPECT_EQ(coveredNear(document, spinner, 10), 0);
    // The status line's keys, outline text in both.
    const double keysMatched = keysAgreement(screen, document);
    std::printf("%-14s %s %.3f\n", keys.name, "ink matched within a pixel", keysMatched);
    EXPECT_GT(coveredNear(screen, Point{60, 16}, 8), 10);
    EXPECT_GT(coveredNear(document, Point{60, 16}, 8), 10);
    EXPECT_GE(keysMatched, 0.98);
}

void keepImage(const Image& image, const std::string& name) {
    if (const char* keep = std::getenv("SKETCH_KEEP_IMAGES"))
        image.save(std::string(keep) + "/" + name);
}

TEST(Sketch, SpaceRecordsTheFrameTheWindowShows) {
    GalleryProgram sketch(SKETCH_PATH, "sketch.pdf", {stillTime});
    ASSERT_TRUE(sketch.start()) << sketch.failure();
    const Point mouse{620, 380};
    sketch.moveMouse(mouse.x, mouse.y);
    ASSERT_FALSE(waitForRing(sketch, mouse, Point{8, 8}).empty());

    sketch.press("space");
    ASSERT_TRUE(sketch.app.waitForLines(GalleryProgram::savedLine, 1, hangCeilingMs))
        << sketch.app.out() << sketch.app.err();
    // With the time held still and the mouse where it was, every frame
    // draws the recorded picture again.
    const Image screen = sketch.capture();
    sketch.press("a");
    ASSERT_TRUE(sketch.app.waitForLines(GalleryProgram::savedLine, 2, hangCeilingMs))
        << sketch.app.out() << sketch.app.err();
    sketch.press("q");
    EXPECT_EQ(sketch.app.waitForExit(hangCeilingMs), 0) << "q ends the sketch through ofExit";
    EXPECT_EQ(sketch.app.out(),
              std::string(GalleryProgram::savedLine) + "\n" + GalleryProgram::savedLine + "\n");

    // a: the same frame on an A4 sheet, landscape, fitted inside 10 mm.
    // Rendered at the resolution that makes one drawing unit a pixel, the
    // drawing is the window's picture, centred across the sheet and 10 mm
    // from its top.
    {
        SCOPED_TRACE("A4");
        const std::string a4 = sketch.dataFile("sketch-a4.pdf");
        const PdfDocument sheet = readPdf(a4);
        ASSERT_TRUE(sheet.ok) << sheet.error;
        EXPECT_NEAR(sheet.pageWidth, 841.890, 0.001);
        EXPECT_NEAR(sheet.pageHeight, 595.276, 0.001);
        const double margin = 10 / 25.4 * 72;
        const double scale = std::min((sheet.pageWidth - 2 * margin) / GalleryProgram::width,
                                      (sheet.pageHeight - 2 * margin) / GalleryProgram::height);
        const Image rendered = onlyPage(readDocument(a4, duoFormat::pdf, 72 / scale));
        ASSERT_FALSE(rendered.empty());
        const int left =
            int(std::lround((sheet.pageWidth - scale * GalleryProgram::width) / 2 / scale));
        const int top = int(std::lround(margin / scale));
        Image drawing;
        drawing.width = GalleryProgram::width;
        drawing.height = GalleryProgram::height;
        for (int y = 0; y < drawing.height; ++y)
            for (int x = 0; x < drawing.width; ++x)
                drawing.pixels.push_back(rendered.at(x + left, y + top));
        keepImage(drawing, "sketch-a4.png");
        expectSameFrame(screen, drawing, mouse);
    }

    PdfDocument doc = readPdf(sketch.pdfPath());
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_DOUBLE_EQ(doc.pageWidth, GalleryProgram::width);
    EXPECT_DOUBLE_EQ(doc.pageHeight, GalleryProgram::height);

    ASSERT_EQ(screen.width, GalleryProgram::width) << "no screen capture";
    const Image pdf = onlyPage(readDocument(sketch.pdfPath(), duoFormat::pdf));
    ASSERT_EQ(pdf.width, GalleryProgram::width);
    ASSERT_EQ(pdf.height, GalleryProgram::height);
    keepImage(screen, "sketch-screen.png");
    keepImage(pdf, "sketch-pdf.png");
    expectSameFrame(screen, pdf, mouse);
}

// Whether the background shows where the sketch draws nothing on any page:
// left of the bars, right of them, and under the spinner the kit draws on
// screen alone.
bool backgroundShows(const Image& page) {
    for (const Point p : {Point{5, 100}, Point{1012, 100}, spinner}) {
        const uint32_t c = page.at(p.x, p.y);
        if (std::abs(red(c) - backdrop.r) > 2 || std::abs(green(c) - backdrop.g) > 2 ||
            std::abs(blue(c) - backdrop.b) > 2)
            return false;
    }
    return true;
}

// Pixels that differ between two images over [x0, x1) of the status line.
int statusDifference(const Image& a, const Image& b, int x0, int x1) {
    int differing = 0;
    for (int y = 0; y < barsTop; ++y)
        for (int x = x0; x < x1; ++x)
            differing += a.at(x, y) != b.at(x, y);
    return differing;
}

int counterDifference(const Image& a, const Image& b) {
    return statusDifference(a, b, counterLeft, counterRight);
}

int coveredIn(const Image& img, int y0, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x)
            count += covered(img.at(x, y));
    return count;
}

// Captures the window until its status keys differ from `before`'s by
// more than a word's pixels, or time runs out; the last capture either way.
const int wordPixels = 200;
Image waitForKeysChange(GalleryProgram& sketch, const Image& before) {
    Image shot;
    pollUntil(
        [&] {
            shot = sketch.capture();
            return !shot.empty() && statusDifference(shot, before, 0, keysRight) > wordPixels;
        },
        100);
    return shot;
}

TEST(Sketch, KRecordsAllTheWindowShowsTheKitsOwnCallsToo) {
    GalleryProgram sketch(SKETCH_PATH, "sketch-kit.pdf", {stillTime});
    ASSERT_TRUE(sketch.start()) << sketch.failure();
    const Point mouse{420, 300};
    sketch.moveMouse(mouse.x, mouse.y);
    ASSERT_FALSE(waitForRing(sketch, mouse, Point{8, 8}).empty());
    sketch.press("k");
    ASSERT_TRUE(sketch.app.waitForLines(pdfSaved, 1, hangCeilingMs))
        << sketch.app.out() << sketch.app.err();
    const Image screen = sketch.capture();
    sketch.press("q");
    EXPECT_EQ(sketch.app.waitForExit(hangCeilingMs), 0) << sketch.app.err();
    EXPECT_EQ(sketch.app.out(), std::string(pdfSaved) + "\n");
    EXPECT_FALSE(fileExists(sketch.dataFile("sketch.pdf"))) << "the canvas recorded nothing";

    const Image document =
        onlyPage(readDocument(sketch.dataFile("sketch-kit.pdf"), duoFormat::pdf));
    ASSERT_EQ(document.width, GalleryProgram::width);
    keepImage(document, "sketch-kit.png");
    // The whole window but the frame counter, which has moved on.
    const Region counter{"counter", counterLeft, 0, counterRight, barsTop};
    const Agreement whole =
        compare(screen, document,
                Region{"window", 0, 0, GalleryProgram::width, GalleryProgram::height}, counter);
    EXPECT_GE(whole.withinPixel(), 0.97) << whole;
    EXPECT_GE(whole.colourAgreement(), 0.95) << whole;
    // The pointer ring and the spinner, the kit's own calls, are in it.
    EXPECT_GT(coveredNear(document, mouse, 9), 20);
    EXPECT_GT(coveredNear(document, spinner, 10), 20);
}

TEST(Sketch, OSwitchesTheWindowsTextBetweenTheFilesOutlinesAndBitmapAndBack) {
    GalleryProgram sketch(SKETCH_PATH, "sketch.pdf", {stillTime});
    ASSERT_TRUE(sketch.start()) << sketch.failure();
    const Point mouse{620, 380};
    sketch.moveMouse(mouse.x, mouse.y);
    ASSERT_FALSE(waitForRing(sketch, mouse, Point{8, 8}).empty());

    // The frame the next space records, as the window and the PDF have it.
    struct Recorded {
        Image screen, pdf;
    };
    int spaces = 0;
    auto record = [&]() {
        Recorded r;
        sketch.press("space");
        if (!sketch.app.waitForLines(GalleryProgram::savedLine, ++spaces, hangCeilingMs)) {
            ADD_FAILURE() << "no PDF: " << sketch.app.out() << sketch.app.err();
            return r;
        }
        r.screen = sketch.capture();
        r.pdf = onlyPage(readDocument(sketch.pdfPath(), duoFormat::pdf));
        return r;
    };

    const Recorded outlines = record();
    ASSERT_EQ(outlines.screen.width, GalleryProgram::width) << "no screen capture";
    ASSERT_EQ(outlines.pdf.width, GalleryProgram::width);
    keepImage(outlines.screen, "sketch-outlines-screen.png");
    EXPECT_GE(keysAgreement(outlines.screen, outlines.pdf), 0.98) << "the file's glyphs";

    sketch.press("o");
    waitForKeysChange(sketch, outlines.screen);
    const Recorded bitmap = record();
    ASSERT_EQ(bitmap.screen.width, GalleryProgram::width) << "no screen capture";
    ASSERT_EQ(bitmap.pdf.width, GalleryProgram::width);
    keepImage(bitmap.screen, "sketch-bitmap-screen.png");
    // The status line names the other mode, in the file as in the window.
    EXPECT_GT(statusDifference(bitmap.pdf, outlines.pdf, 0, keysRight), wordPixels);
    EXPECT_GT(statusDifference(bitmap.screen, outlines.screen, 0, keysRight), wordPixels)
        << "the window's text changed";
    const double bitmapAgreement = keysAgreement(bitmap.screen, bitmap.pdf);
    std::printf("status keys within a pixel of the PDF's: outlines %.3f, bitmap %.3f\n",
                keysAgreement(outlines.screen, outlines.pdf), bitmapAgreement);
    EXPECT_LT(bitmapAgreement, 0.8) << "the kit's bitmap font is not the file's";
    // The text alone changed: the drawing below it is as it was.
    const Agreement below = compareRegion(bitmap.screen, outlines.screen, backdrop, 0, barsTop,
                                          GalleryProgram::width, GalleryProgram::height);
    EXPECT_EQ(below.both, below.either) << "the drawing below the status line moved";

    sketch.press("o");
    const Image back = waitForKeysChange(sketch, bitmap.screen);
    EXPECT_EQ(statusDifference(back, outlines.screen, 0, keysRight), 0)
        << "the outlines again, pixel for pixel";

    sketch.press("q");
    EXPECT_EQ(sketch.app.waitForExit(hangCeilingMs), 0) << sketch.app.err();
    EXPECT_EQ(sketch.app.err(), "");
}

TEST(Sketch, VSavesTheFrameAsSvgAndPRecordsThirtyFramesAsPages) {
    GalleryProgram sketch(SKETCH_PATH, "sketch-flipbook.pdf", {stillTime});
    ASSERT_TRUE(sketch.start()) << sketch.failure();
    const std::string svgPath = sketch.dataDir() + "/sketch.svg";

    // v: the frame the window shows, as SVG.
    const Point mouse{620, 380};
    sketch.moveMouse(mouse.x, mouse.y);
    ASSERT_FALSE(waitForRing(sketch, mouse, Point{8, 8}).empty());
    sketch.press("v");
    ASSERT_TRUE(sketch.app.waitForLines(svgSaved, 1, hangCeilingMs))
        << sketch.app.out() << sketch.app.err();
    const Image screen = sketch.capture();
    {
        SCOPED_TRACE("sketch.svg");
        const SvgRoot svg = readSvgRoot(svgPath);
        ASSERT_TRUE(svg.ok()) << svg.error;
        EXPECT_EQ(svg.name, "svg");
        EXPECT_EQ(svg.nameSpace, "http://www.w3.org/2000/svg");
        EXPECT_EQ(svg.version, "1.1");
        // User units, one a window pixel: no unit on the size.
        EXPECT_EQ(svg.width, "1024");
        EXPECT_EQ(svg.height, "768");
        EXPECT_EQ(svg.viewBox, "0 0 1024 768");

        ASSERT_EQ(screen.width, GalleryProgram::width) << "no screen capture";
        const Document document = readDocument(svgPath, duoFormat::svg);
        ASSERT_TRUE(document.sound()) << document.fault;
        ASSERT_EQ(document.pages.size(), 1u);
        const Image& rendered = document.pages[0];
        ASSERT_EQ(rendered.width, GalleryProgram::width) << "rsvg-convert's rendering";
        ASSERT_EQ(rendered.height, GalleryProgram::height);
        keepImage(screen, "sketch-svg-screen.png");
        keepImage(rendered, "sketch-svg.png");
        expectSameFrame(screen, rendered, mouse);
    }

    // p: the next 30 frames, one page each, while the mouse sweeps right
    // so that the bars follow it from page to page. v and space, pressed
    // while the pages record, wait for the flip-book to end.
    const int sweepY = 350, sweepFrom = 150, sweepTo = 870, sweepStep = 20;
    sketch.moveMouse(sweepFrom, sweepY);
    ASSERT_FALSE(waitForRing(sketch, Point{sweepFrom, sweepY}, mouse).empty());
    sketch.press("p");
    sketch.press("v");
    sketch.press("space");
    for (int x = sweepFrom + sweepStep;
         x <= sweepTo && sketch.app.out().find(pdfSaved) == std::string::npos; x += sweepStep)
        sketch.moveMouse(x, sweepY);
    ASSERT_TRUE(sketch.app.waitForLines(pdfSaved, 2, hangCeilingMs))
        << sketch.app.out() << sketch.app.err();
    ASSERT_TRUE(sketch.app.waitForLines(svgSaved, 2, hangCeilingMs))
        << sketch.app.out() << sketch.app.err();
    sketch.press("q");
    EXPECT_EQ(sketch.app.waitForExit(hangCeilingMs), 0) << sketch.app.err();
    // One message for the whole flip-book, at its end; then the frames
    // v and space asked for during it.
    EXPECT_EQ(sketch.app.out(),
              std::string(svgSaved) + "\n" + pdfSaved + "\n" + svgSaved + "\n" + pdfSaved + "\n");
    EXPECT_EQ(sketch.app.err(), "");
    EXPECT_TRUE(readSvgRoot(svgPath).ok());
    EXPECT_EQ(readPdf(sketch.dataDir() + "/sketch.pdf").pageCount, 1);

    const PdfDocument doc = readPdf(sketch.pdfPath());
    ASSERT_TRUE(doc.ok) << doc.error;
    // passesCheck asks for one page; qpdf's own check reads them all.
    int checkStatus = -1;
    const std::string check = runCommand("qpdf --check '" + sketch.pdfPath() + "'", &checkStatus);
    EXPECT_EQ(checkStatus, 0) << check;
    ASSERT_EQ(doc.pageCount, 30);
    EXPECT_DOUBLE_EQ(doc.pageWidth, GalleryProgram::width);
    EXPECT_DOUBLE_EQ(doc.pageHeight, GalleryProgram::height);

    std::vector<Image> pages;
    const Document flipBook = readDocument(sketch.pdfPath(), duoFormat::pdf);
    for (int i = 0; i < doc.pageCount; ++i) {
        SCOPED_TRACE(::testing::Message() << "page " << i + 1);
        pages.push_back(pageOf(flipBook, i));
        const Image& page = pages.back();
        ASSERT_EQ(page.width, GalleryProgram::width);
        ASSERT_EQ(page.height, GalleryProgram::height);
        EXPECT_TRUE(backgroundShows(page));
        EXPECT_GT(coveredIn(page, barsTop, barsBottom), 10000) << "the bars";
        EXPECT_GT(coveredIn(page, skyBottom, GalleryProgram::height), 50000) << "the waves";
        if (i == 0)
            continue;
        // Each page is a frame of its own: the counter moved on.
        EXPECT_GT(counterDifference(pages[i - 1], page), 10);
        // And they are in the order drawn: the bars never went back.
        EXPECT_GE(barsCentre(page), barsCentre(pages[i - 1]) - 1);
    }
    const double firstBars = barsCentre(pages.front()), lastBars = barsCentre(pages.back());
    std::printf("flip-book: bars centred at %.0f on page 1, %.0f on page 30\n", firstBars,
                lastBars);
    EXPECT_GT(lastBars - firstBars, 60) << "the bars followed the mouse across the pages";
    keepImage(pages.front(), "sketch-flipbook-1.png");
    keepImage(pages.back(), "sketch-flipbook-30.png");
}

// The plotter's page, as the sketch makes it: the window fitted to A3
// across, inside 15 mm. scale is points a window pixel, left and top the
// drawing's corner on the paper in points.
struct PlotPlacement {
    double scale, left, top;
};
PlotPlacement sketchPlotPlacement() {
    const double mm = 72 / 25.4, w = 420 * mm, h = 297 * mm, margin = 15 * mm;
    const double s = std::min((w - 2 * margin) / GalleryProgram::width,
                              (h - 2 * margin) / GalleryProgram::height);
    return {s, margin + (w - 2 * margin - s * GalleryProgram::width) / 2,
            margin + (h - 2 * margin - s * GalleryProgram::height) / 2};
}

TEST(Sketch, LPlotsTheFrameAndWShowsThatPlotInTheWindow) {
    GalleryProgram sketch(SKETCH_PATH, "sketch-plot.svg", {stillTime});
    ASSERT_TRUE(sketch.start()) << sketch.failure();
    const Point mouse{600, 360};
    sketch.moveMouse(mouse.x, mouse.y);
    const Image drawn = waitForRing(sketch, mouse, Point{8, 8});
    ASSERT_FALSE(drawn.empty());
    sketch.press("l");
    // The figures follow the saved line: a pen a line, then the total.
    const std::string total = sketch.app.waitForLineStarting("all pens:", hangCeilingMs);
    ASSERT_NE(total, "") << sketch.app.out() << sketch.app.err();
    EXPECT_NE(total.find(" mm down, "), std::string::npos) << total;
    EXPECT_EQ(sketch.app.out().rfind(svgSaved, 0), 0u) << sketch.app.out();
    const PlotFile plot = readPlotFile(sketch.pdfPath());
    ASSERT_EQ(plot.fault, "");
    EXPECT_NEAR(plot.widthMm, 420, 1e-3);
    // The sketch's pens by name, a layer each: stars, four of bars, two of
    // hills, spokes, two of the ring, text.
    EXPECT_EQ(plot.layers.size(), 11u);
    ASSERT_TRUE(plot.layerOfPen(1));
    EXPECT_EQ(plot.layerOfPen(1)->label, "1 stars 0.3");
    int penLines = 0;
    for (const char c : sketch.app.out())
        penLines += c == '\n';
    EXPECT_EQ(penLines, 1 + int(plot.layers.size()) + 1) << sketch.app.out();

    // w: the window shows the plot instead, once a frame has been drawn
    // with it: the pen's moves in the air cross the sky between the stars.
    const auto skyInk = [](const Image& img) {
        int count = 0;
        for (int y = skyTop + 10; y < skyBottom - 10; ++y)
            for (int x = 0; x < 300; ++x)
                count += covered(img.at(x, y));
        return count;
    };
    sketch.press("w");
    Image preview;
    pollUntil(
        [&] {
            preview = sketch.capture();
            return !preview.empty() && skyInk(preview) > skyInk(drawn) + 400;
        },
        100);
    ASSERT_FALSE(preview.empty());
    keepImage(preview, "sketch-preview.png");
    EXPECT_GT(skyInk(preview), skyInk(drawn) + 400) << "no moves in the air shown";
    sketch.press("q");
    EXPECT_EQ(sketch.app.waitForExit(hangCeilingMs), 0) << sketch.app.err();

    // Every line of the plot is where the preview shows ink: the plot
    // rendered with a window pixel a pixel, its drawing's corner at the
    // window's.
    const PlotPlacement at = sketchPlotPlacement();
    const Image paper = onlyPage(readDocument(sketch.pdfPath(), duoFormat::svg, 72 / at.scale));
    ASSERT_FALSE(paper.empty());
    const int dx = int(std::lround(at.left / at.scale)), dy = int(std::lround(at.top / at.scale));
    long lines = 0, shown = 0;
    for (int y = barsTop; y < GalleryProgram::height - 2; ++y)
        for (int x = 2; x < GalleryProgram::width - 40; ++x) {
            const int px = x + dx, py = y + dy;
            if (px >= paper.width || py >= paper.height || (paper.at(px, py) >> 24) < 160)
                continue;
            ++lines;
            bool near = false;
            for (int oy = -2; oy <= 2 && !near; ++oy)
                for (int ox = -2; ox <= 2 && !near; ++ox)
                    near = covered(preview.at(x + ox, y + oy));
            shown += near;
        }
    std::printf("preview: %ld of the plot's %ld line pixels shown\n", shown, lines);
    EXPECT_GT(lines, 50000);
    EXPECT_GE(double(shown) / double(lines), 0.97);
}

} // namespace
