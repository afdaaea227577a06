// One gallery frame as the window shows it and as its PDF renders, compared
// cell by cell wherever both outputs mean the same drawing.

#include "agreement.h"
#include "galleryCells.h"
#include "galleryProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(GalleryAgreement, ScreenAndPdfCoverTheSamePixelsCellByCell) {
    GalleryProgram gallery(GALLERY_PATH, "gallery.pdf");
    ASSERT_TRUE(gallery.start()) << gallery.failure();
    gallery.press("space");
    ASSERT_TRUE(gallery.app.waitForLines(GalleryProgram::savedLine, 1, hangCeilingMs))
        << gallery.app.err();
    // Every frame draws the same picture, so the window now shows what the
    // recorded frame showed.
    const Image screen = gallery.capture();
    gallery.press("Escape");
    EXPECT_EQ(gallery.app.waitForExit(hangCeilingMs), 0) << gallery.app.err();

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
    for (const GalleryCell& cell : galleryCells) {
        SCOPED_TRACE(cell.name);
        const Agreement s = compareCell(screen, pdf, cell);
        if (cell.kind == CellKind::ByDesign) {
            std::printf("%-22s %-9s %8ld %8ld %9.3f %7s differs by design: %s\n", cell.name,
                        kindName(cell.kind), s.screenPixels, s.pdfPixels, s.overlap(), "-",
                        cell.why);
            continue;
        }
        const double bar = screenOverlapBar(cell.kind);
        const bool pass = s.overlap() >= bar && s.colourAgreement() >= screenColourBar;
        std::printf("%-22s %-9s %8ld %8ld %9.3f %7.3f %s (needs %.1f)\n", cell.name,
                    kindName(cell.kind), s.screenPixels, s.pdfPixels, s.overlap(),
                    s.colourAgreement(), pass ? "agrees" : "DISAGREES", bar);
        EXPECT_GT(s.screenPixels, 0) << "nothing on screen";
        EXPECT_GE(s.overlap(), bar);
        // Where both outputs cover a pixel they paint it the same colour.
        EXPECT_GE(s.colourAgreement(), screenColourBar);
    }
}

} // namespace
