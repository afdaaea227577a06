// The built gallery program under a virtual display, driven by real key
// presses.

#include "galleryCells.h"
#include "galleryProgram.h"
#include "pdfContent.h"
#include "xdotool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Gallery, SpaceWritesGalleryPdfInTheDataFolderAndEscapeEndsWithStatusZero) {
    GalleryProgram gallery(GALLERY_PATH, "gallery.pdf", {}, galleryWindowHeight);
    ASSERT_TRUE(gallery.start()) << gallery.failure();
    EXPECT_EQ(xdotool("getwindowname " + gallery.windowId()).out, "gallery");
    EXPECT_FALSE(fileExists(gallery.pdfPath())) << "no file before any space press";

    gallery.press("space");
    ASSERT_TRUE(gallery.app.waitForLines(GalleryProgram::savedLine, 1, hangCeilingMs))
        << gallery.app.out() << gallery.app.err();
    // Complete the moment the line is printed, and alone in the data folder:
    // the name type.pdf stays vorlin's.
    PdfDocument doc = readPdf(gallery.pdfPath());
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_DOUBLE_EQ(doc.pageWidth, GalleryProgram::width);
    EXPECT_DOUBLE_EQ(doc.pageHeight, galleryWindowHeight);
    EXPECT_EQ(runCommand("ls -A " + gallery.dataDir()), "gallery.pdf\n");

    // The clipping group reaches the page as a painted form holding its fills,
    // and the stroked cells as strokes on the page itself.
    bool filledInForm = false, strokedOnPage = false;
    for (const PdfOp& op : doc.ops) {
        filledInForm = filledInForm || (op.formDepth > 0 && op.name == "f");
        strokedOnPage = strokedOnPage || (op.formDepth == 0 && op.name == "S");
    }
    EXPECT_TRUE(filledInForm);
    EXPECT_TRUE(strokedOnPage);

    // A second press writes the file anew, here over one spoiled on purpose.
    ASSERT_TRUE(writeFile(gallery.pdfPath(), "not a pdf"));
    gallery.press("space");
    ASSERT_TRUE(gallery.app.waitForLines(GalleryProgram::savedLine, 2, hangCeilingMs))
        << gallery.app.out();
    EXPECT_TRUE(readPdf(gallery.pdfPath()).ok);

    gallery.press("a");
    gallery.press("Escape");
    EXPECT_EQ(gallery.app.waitForExit(hangCeilingMs), 0) << gallery.app.err();
    const std::string saved = GalleryProgram::savedLine;
    EXPECT_EQ(gallery.app.out(), saved + "\n" + saved + "\n") << "other keys record nothing";
}

} // namespace
