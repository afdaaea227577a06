// One gallery run recording a frame in every format, a key each. Each file
// rendered by its own format's reader covers the same pixels as the PDF of
// the same frame, cell by cell; the PNG agrees with the window as the PDF
// does.

#include "agreement.h"
#include "canvasChecks.h"
#include "galleryCells.h"
#include "galleryProgram.h"
#include "pngFile.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Image renderSvgFile(const std::string& path) {
    return onlyPage(readDocument(path, duoFormat::svg));
}

Image renderPsFile(const std::string& path) {
    return onlyPage(readDocument(path, duoFormat::ps));
}

Image renderEpsFile(const std::string& path) {
    return onlyPage(readDocument(path, duoFormat::eps));
}

Image readPng(const std::string& path) {
    PngFile png = readPngFile(path);
    EXPECT_TRUE(png.ok()) << png.error;
    return png.image;
}

struct Recording {
    const char* key;
    const char* fileName;
    const char* savedLine;
    Image (*render)(const std::string& path);
};

// The PDF first: the others are compared with it.
const Recording recordings[] = {
    {"space", "gallery.pdf", "PDF Saved...", nullptr},
    {"v", "gallery.svg", "SVG Saved...", renderSvgFile},
    {"p", "gallery.ps", "PS Saved...", renderPsFile},
    {"e", "gallery.eps", "EPS Saved...", renderEpsFile},
    {"i", "gallery.png", "PNG Saved...", readPng},
};
const int formatCount = sizeof recordings / sizeof recordings[0];

// Two documents drawn by cairo from the same calls differ only by their
// renderers' antialiasing, so every cell's shapes cover the same pixels,
// and every label's, whose thin stems are mostly antialiased edge, lie
// within a pixel of each other.
const double documentOverlapBar = 0.95;

TEST(GalleryFormats, EveryFormatCoversThePdfsPixelsAndThePngTheWindowsCellByCell) {
    GalleryProgram gallery(GALLERY_PATH, "gallery.pdf", {}, galleryWindowHeight);
    ASSERT_TRUE(gallery.start()) << gallery.failure();
    for (const Recording& r : recordings)
        gallery.press(r.key);
    for (const Recording& r : recordings)
        ASSERT_TRUE(gallery.app.waitForLines(r.savedLine, 1, hangCeilingMs))
            << r.fileName << ": " << gallery.app.out() << gallery.app.err();
    const Image screen = gallery.capture();
    gallery.press("Escape");
    EXPECT_EQ(gallery.app.waitForExit(hangCeilingMs), 0) << gallery.app.err();
    EXPECT_EQ(gallery.app.err(), "");
    std::string saved;
    for (const Recording& r : recordings)
        saved += std::string(r.savedLine) + "\n";
    EXPECT_EQ(gallery.app.out(), saved) << "one recording a key, in the order pressed";
    ASSERT_EQ(screen.width, GalleryProgram::width) << "no screen capture";

    Image pages[formatCount];
    pages[0] = onlyPage(readDocument(gallery.pdfPath(), duoFormat::pdf));
    for (int f = 1; f < formatCount; ++f)
        pages[f] = recordings[f].render(gallery.dataFile(recordings[f].fileName));
    for (int f = 0; f < formatCount; ++f) {
        ASSERT_EQ(pages[f].width, GalleryProgram::width) << recordings[f].fileName;
        ASSERT_EQ(pages[f].height, galleryWindowHeight) << recordings[f].fileName;
    }
    if (const char* keep = std::getenv("GALLERY_KEEP_IMAGES")) {
        screen.save(std::string(keep) + "/formats-screen.png");
        for (int f = 0; f < formatCount; ++f)
            pages[f].save(std::string(keep) + "/formats-" + recordings[f].fileName + ".png");
    }
    const Image& pdf = pages[0];
    const Image& png = pages[formatCount - 1];

    std::printf(
        "with the PDF (cell overlap, label within a pixel), and the PNG with the window\n%-22s",
        "cell");
    for (int f = 1; f < formatCount; ++f)
        std::printf(" %13s", std::strchr(recordings[f].fileName, '.') + 1);
    std::printf(" %13s\n", "window");
    for (const GalleryCell& cell : galleryCells) {
        SCOPED_TRACE(cell.name);
        std::printf("%-22s", cell.name);
        for (int f = 1; f < formatCount; ++f) {
            SCOPED_TRACE(recordings[f].fileName);
            const Agreement a = compareCell(pages[f], pdf, cell);
            const Agreement label = compareLabel(pages[f], pdf, cell);
            std::printf(" %6.3f %6.3f", a.overlap(), label.withinPixel());
            EXPECT_GT(a.filePixels, 0) << "nothing in the PDF";
            EXPECT_GE(a.overlap(), documentOverlapBar);
            // Two renderers' antialiasing parts only the colour of a
            // hairline's edges, which is most of it.
            if (cell.kind != CellKind::Hairline) {
                EXPECT_GE(a.colourAgreement(), screenColourBar);
            }
            EXPECT_GT(label.filePixels, 0) << "no label in the PDF";
            EXPECT_GE(label.withinPixel(), screenWithinPixelBar) << "label";
        }
        // The same criteria the window meets against the PDF.
        const Agreement s = compareCell(screen, png, cell);
        const Agreement label = compareLabel(screen, png, cell);
        std::printf(" %6.3f %6.3f\n", s.overlap(), label.withinPixel());
        SCOPED_TRACE("window against the PNG");
        expectWindowAgrees(s, label, cell.kind);
    }
}

} // namespace
