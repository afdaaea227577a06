// One gallery frame as the window shows it and as its PDF renders, compared
// cell by cell wherever both outputs mean the same drawing.

#include "agreement.h"
#include "galleryProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The gallery's grid: 4 x 4 cells of 256 x 192, a label strip along the top
// of each. The strip holds text, bitmap on screen and outlines in the PDF,
// so it is left out, and so is a 2 pixel margin round the cell.
const int cellWidth = 256;
const int cellHeight = 192;
const int labelStrip = 24;
const int margin = 2;

// A pixel is covered when some channel is 64 from the background: about
// half coverage for the gallery's colours, so the antialiased edges of the
// PDF count as the screen's hard edges do.
const Backdrop backdrop{40, 40, 40, 64};

enum Kind { Filled, Stroked, ByDesign };

struct Cell {
    int column, row;
    const char* name;
    Kind kind;
    const char* why; // for the cells left out
};

const Cell cells[] = {
    {0, 0, "arc", ByDesign, "arc never reaches the screen"},
    {1, 0, "circle + outline", Filled, nullptr},
    {2, 0, "rect, corner mode", Filled, nullptr},
    {3, 0, "rect, centre mode", Filled, nullptr},
    {0, 1, "line, 1 to 4", Stroked, nullptr},
    {1, 1, "line, 6 to 16", Stroked, nullptr},
    {2, 1, "triangle, filled", Filled, nullptr},
    {3, 1, "triangle, outline", ByDesign, "the PDF strokes two edges, the screen three"},
    {0, 2, "curve (Catmull-Rom)", Stroked, nullptr},
    {1, 2, "bezier", Stroked, nullptr},
    {2, 2, "curveVertex shape", Filled, nullptr},
    {3, 2, "bezierVertex shape", Filled, nullptr},
    {0, 3, "concave shape", Filled, nullptr},
    {1, 3, "clipping group", Filled, nullptr},
    {2, 3, "circle, noFill", ByDesign, "the screen always fills a circle"},
    {3, 3, "rect, noFill", ByDesign, "the PDF always fills a rect"},
};

Agreement compare(const Image& screen, const Image& pdf, const Cell& cell) {
    const int x0 = cell.column * cellWidth + margin, x1 = (cell.column + 1) * cellWidth - margin;
    const int y0 = cell.row * cellHeight + labelStrip, y1 = (cell.row + 1) * cellHeight - margin;
    return compareRegion(screen, pdf, backdrop, x0, y0, x1, y1);
}

TEST(GalleryAgreement, ScreenAndPdfCoverTheSamePixelsCellByCell) {
    GalleryProgram gallery(GALLERY_PATH, "gallery.pdf");
    ASSERT_TRUE(gallery.start()) << gallery.failure();
    gallery.press("space");
    ASSERT_TRUE(gallery.app.waitForLines(GalleryProgram::savedLine, 1, 10000)) << gallery.app.err();
    // Every frame draws the same picture, so the window now shows what the
    // recorded frame showed.
    const Image screen = gallery.capture();
    gallery.press("Escape");
    EXPECT_EQ(gallery.app.waitForExit(10000), 0) << gallery.app.err();

    ASSERT_EQ(screen.width, GalleryProgram::width) << "no screen capture";
    const Image pdf = renderPdfPage(gallery.pdfPath());
    ASSERT_EQ(pdf.width, GalleryProgram::width);
    ASSERT_EQ(pdf.height, GalleryProgram::height);
    if (const char* keep = std::getenv("GALLERY_KEEP_IMAGES")) {
        screen.save(std::string(keep) + "/agreement-screen.png");
        pdf.save(std::string(keep) + "/agreement-pdf.png");
    }

    std::printf("%-22s %-9s %8s %8s %9s %7s %s\n", "cell", "kind", "screen", "pdf", "overlap",
                "colour", "verdict");
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.name);
        const Agreement s = compare(screen, pdf, cell);
        const char* kind = cell.kind == Filled ? "filled" : cell.kind == Stroked ? "stroked" : "-";
        if (cell.kind == ByDesign) {
            std::printf("%-22s %-9s %8ld %8ld %9.3f %7s differs by design: %s\n", cell.name, kind,
                        s.screenPixels, s.pdfPixels, s.overlap(), "-", cell.why);
            continue;
        }
        const double bar = cell.kind == Filled ? 0.9 : 0.7;
        const bool pass = s.overlap() >= bar && s.colourAgreement() >= 0.9;
        std::printf("%-22s %-9s %8ld %8ld %9.3f %7.3f %s (needs %.1f)\n", cell.name, kind,
                    s.screenPixels, s.pdfPixels, s.overlap(), s.colourAgreement(),
                    pass ? "agrees" : "DISAGREES", bar);
        EXPECT_GT(s.screenPixels, 0) << "nothing on screen";
        EXPECT_GE(s.overlap(), bar);
        // Where both outputs cover a pixel they paint it the same colour.
        EXPECT_GE(s.colourAgreement(), 0.9);
    }
}

} // namespace
