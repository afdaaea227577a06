// The built sketch under a virtual display: the mouse moves what it draws,
// space records the frame, and the PDF shows what the window shows
// wherever both outputs mean the same drawing.

#include "agreement.h"
#include "galleryProgram.h"
#include "pdfContent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The sketch's background, and how far from it a pixel must be to count
// as drawn: the dimmest star is about 50 away, an antialiased edge of the
// PDF half covered about as far.
const Backdrop backdrop{18, 22, 30, 40};

// The sketch's layout: status line, bars, sky with the ring, waves.
const int barsTop = 36, barsBottom = 176;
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

// Captures the window until the ring stands round `at` and has left
// `from`, or time runs out; the last capture either way.
Image waitForRing(GalleryProgram& sketch, Point at, Point from) {
    Image shot;
    for (int attempt = 0; attempt < 50; ++attempt) {
        shot = sketch.capture();
        if (!shot.empty() && ringAround(shot, at) > ringShown && ringAround(shot, from) < ringGone)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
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
    EXPECT_EQ(sketch.app.waitForExit(10000), 0) << sketch.app.err();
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

bool coveredWithin1(const Image& img, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < img.width && ny < img.height && covered(img.at(nx, ny)))
                return true;
        }
    return false;
}

// For dots a few pixels wide, where antialiasing alone moves a pixel's
// verdict: the share of drawn pixels, on either side, that have a drawn
// pixel on the other side at most one pixel away.
double dotsMatched(const Image& screen, const Image& pdf, const Region& r) {
    long drawn = 0, matched = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            if (covered(screen.at(x, y))) {
                ++drawn;
                matched += coveredWithin1(pdf, x, y);
            }
            if (covered(pdf.at(x, y))) {
                ++drawn;
                matched += coveredWithin1(screen, x, y);
            }
        }
    return drawn == 0 ? 0.0 : double(matched) / drawn;
}

int coveredNear(const Image& img, Point p, int radius) {
    int count = 0;
    for (int y = p.y - radius; y <= p.y + radius; ++y)
        for (int x = p.x - radius; x <= p.x + radius; ++x)
            count += covered(img.at(x, y));
    return count;
}

TEST(Sketch, SpaceRecordsTheFrameTheWindowShows) {
    GalleryProgram sketch(SKETCH_PATH, "sketch.pdf", {stillTime});
    ASSERT_TRUE(sketch.start()) << sketch.failure();
    const Point mouse{620, 380};
    sketch.moveMouse(mouse.x, mouse.y);
    ASSERT_FALSE(waitForRing(sketch, mouse, Point{8, 8}).empty());

    sketch.press("space");
    ASSERT_TRUE(sketch.app.waitForLines(GalleryProgram::savedLine, 1, 10000))
        << sketch.app.out() << sketch.app.err();
    // With the time held still and the mouse where it was, every frame
    // draws the recorded picture again.
    const Image screen = sketch.capture();
    sketch.press("q");
    EXPECT_EQ(sketch.app.waitForExit(10000), 0) << "q ends the sketch through ofExit";
    EXPECT_EQ(sketch.app.out(), std::string(GalleryProgram::savedLine) + "\n");

    PdfDocument doc = readPdf(sketch.pdfPath());
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_DOUBLE_EQ(doc.pageWidth, GalleryProgram::width);
    EXPECT_DOUBLE_EQ(doc.pageHeight, GalleryProgram::height);

    ASSERT_EQ(screen.width, GalleryProgram::width) << "no screen capture";
    const Image pdf = renderPdfPage(sketch.pdfPath());
    ASSERT_EQ(pdf.width, GalleryProgram::width);
    ASSERT_EQ(pdf.height, GalleryProgram::height);
    if (const char* keep = std::getenv("SKETCH_KEEP_IMAGES")) {
        screen.save(std::string(keep) + "/sketch-screen.png");
        pdf.save(std::string(keep) + "/sketch-pdf.png");
    }

    // The status line is bitmap text on screen and outlines in the PDF, so
    // it is left out, and so is the pointer ring the kit draws on screen
    // alone.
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
    std::printf("%-14s %8s %8s %9s %7s\n", "region", "screen", "pdf", "overlap", "colour");
    for (const Compared& c : regions) {
        const Region& r = c.region;
        SCOPED_TRACE(r.name);
        const Agreement s = compare(screen, pdf, r, c.skip);
        std::printf("%-14s %8ld %8ld %9.3f %7.3f\n", r.name, s.screenPixels, s.pdfPixels,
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
        const double matched = dotsMatched(screen, pdf, sky);
        std::printf("%-14s %s %.3f\n", sky.name, "stars matched within a pixel", matched);
        EXPECT_GE(matched, 0.95) << sky.name;
    }

    // The kit's own calls stay on screen: the pointer ring (radius 8 round
    // the mouse, where the PDF has nothing within the spokes' start) and
    // the spinner in the top-right corner.
    EXPECT_GT(coveredNear(screen, mouse, 9), 20);
    EXPECT_EQ(coveredNear(pdf, mouse, 9), 0);
    EXPECT_GT(coveredNear(screen, Point{1000, 16}, 10), 20);
    EXPECT_EQ(coveredNear(pdf, Point{1000, 16}, 10), 0);
    // Both outputs hold the status line.
    EXPECT_GT(coveredNear(screen, Point{60, 16}, 8), 10);
    EXPECT_GT(coveredNear(pdf, Point{60, 16}, 8), 10);
}

} // namespace
