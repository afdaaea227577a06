// The gallery's l: its frame written as a plot on a page of the window's
// points, each cell's pens' lines, rendered over the window's background,
// lying on the window's ink within a pixel, and its figures printed.

#include "agreement.h"
#include "canvasChecks.h"
#include "galleryCells.h"
#include "galleryProgram.h"
#include "plotFile.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The plot's transparent paper over the gallery's background.
Image onBackground(Image plot) {
    for (uint32_t& p : plot.pixels) {
        const uint32_t a = p >> 24;
        const auto over = [&](int shift) {
            const uint32_t ink = (p >> shift) & 0xff;
            return ((ink * a + 40 * (255 - a)) / 255) << shift;
        };
        p = 0xff000000u | over(16) | over(8) | over(0);
    }
    return plot;
}

TEST(GalleryPlot, LWritesTheFrameAsAPlotLyingOnTheWindowsInk) {
    GalleryProgram gallery(GALLERY_PATH, "gallery-plot.svg", {}, galleryWindowHeight);
    ASSERT_TRUE(gallery.start()) << gallery.failure();
    gallery.press("l");
    const std::string total = gallery.app.waitForLineStarting("all pens:", hangCeilingMs);
    ASSERT_NE(total, "") << gallery.app.out() << gallery.app.err();
    const Image screen = gallery.capture();
    gallery.press("Escape");
    EXPECT_EQ(gallery.app.waitForExit(hangCeilingMs), 0) << gallery.app.err();
    EXPECT_EQ(gallery.app.out().rfind("SVG Saved...\n", 0), 0u) << gallery.app.out();
    // The image cell is the one thing a pen cannot draw: named, once.
    EXPECT_EQ(gallery.app.err(), "duoCanvas: a plotter cannot draw an image; the plot of "
                                 "../../../data/gallery-plot.svg leaves it out\n");

    const PlotFile plot = readPlotFile(gallery.pdfPath());
    ASSERT_EQ(plot.fault, "");
    EXPECT_GE(plot.layers.size(), 4u) << "a pen a colour";
    const Image paper = onBackground(onlyPage(readDocument(gallery.pdfPath(), duoFormat::svg)));
    ASSERT_EQ(screen.width, GalleryProgram::width) << "no screen capture";
    ASSERT_NEAR(paper.width, GalleryProgram::width, 1);
    ASSERT_NEAR(paper.height, galleryWindowHeight, 1);
    for (const GalleryCell& cell : galleryCells) {
        SCOPED_TRACE(cell.name);
        if (std::string(cell.name) == "image")
            continue;
        const Agreement shapes = compareCell(screen, paper, cell);
        const Agreement label = compareLabel(screen, paper, cell);
        std::printf("%-34s shapes %.3f label %.3f (plot ink near the label's %.3f)\n", cell.name,
                    shapes.withinPixel(), label.screenWithinPixel(), label.fileWithinPixel());
        EXPECT_GE(shapes.withinPixel(), 0.95) << shapes;
        // A 13 pixel label's stems are a pixel or two wide, the pen that
        // outlines them 1.1: every pixel of the label is plotted, while the
        // plot's ink spreads up to a pen's width past it.
        EXPECT_GE(label.screenWithinPixel(), 0.95) << label;
        EXPECT_GE(label.fileWithinPixel(), 0.8) << label;
    }
}

} // namespace
