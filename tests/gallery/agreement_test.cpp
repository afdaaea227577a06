// One gallery frame as the window shows it and as its PDF renders, compared
// cell by cell, each cell's shapes and its label apart.

#include "canvasChecks.h"
#include "agreement.h"
#include "galleryCells.h"
#include "galleryProgram.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(GalleryAgreement, ScreenAndPdfCoverTheSamePixelsInEveryCellAndLabel) {
    GalleryProgram gallery(GALLERY_PATH, "gallery.pdf", {}, galleryWindowHeight);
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
    const Image pdf = onlyPage(readDocument(gallery.pdfPath(), duoFormat::pdf));
    ASSERT_EQ(pdf.width, GalleryProgram::width);
    ASSERT_EQ(pdf.height, galleryWindowHeight);
    if (const char* keep = std::getenv("GALLERY_KEEP_IMAGES")) {
        screen.save(std::string(keep) + "/agreement-screen.png");
        pdf.save(std::string(keep) + "/agreement-pdf.png");
    }

    // within: the lesser share of each side's covered pixels within a pixel
    // of the other's; colour: where both cover, and within a pixel.
    std::printf("%-22s %-8s %7s %7s %8s %7s %7s %7s %7s\n", "cell", "kind", "screen", "pdf",
                "overlap", "within", "colour", "c.near", "label");
    for (const GalleryCell& cell : galleryCells) {
        SCOPED_TRACE(cell.name);
        const Agreement s = compareCell(screen, pdf, cell);
        const Agreement label = compareLabel(screen, pdf, cell);
        std::printf("%-22s %-8s %7ld %7ld %8.3f %7.3f %7.3f %7.3f %7.3f\n", cell.name,
                    kindName(cell.kind), s.screenPixels, s.filePixels, s.overlap(), s.withinPixel(),
                    s.colourAgreement(), s.colourWithinPixel(), label.withinPixel());
        expectWindowAgrees(s, label, cell.kind);
    }
}

} // namespace
