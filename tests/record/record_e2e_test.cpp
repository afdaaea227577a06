// The record example under a virtual display: a sketch written in the kit's
// own calls, recorded unchanged by a duoRecorder round its drawing, gives
// files that match its window, and a flip-book of a page a frame.

#include "agreement.h"
#include "canvasChecks.h"
#include "galleryProgram.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The example's background, and a pixel's distance from it to count as
// drawn.
const Backdrop backdrop{236, 232, 222, 40};

// The animation held still: every frame draws the recorded one again.
const char stillTime[] = "RECORD_STILL_TIME=2.5";

void keepImage(const Image& image, const std::string& name) {
    if (const char* keep = std::getenv("RECORD_KEEP_IMAGES"))
        image.save(std::string(keep) + "/" + name);
}

TEST(Record, EachFormatsFileMatchesTheWindow) {
    GalleryProgram record(RECORD_PATH, "record.pdf", {stillTime});
    ASSERT_TRUE(record.start()) << record.failure();
    struct Key {
        const char* key;
        const char* file;
        duoFormat format;
    };
    const Key keys[] = {{"space", "record.pdf", duoFormat::pdf},
                        {"s", "record.svg", duoFormat::svg},
                        {"n", "record.png", duoFormat::png}};
    int saved = 0;
    for (const Key& k : keys) {
        SCOPED_TRACE(k.file);
        record.press(k.key);
        const std::string line = std::string(duoFormatName(k.format)) + " Saved...";
        ASSERT_TRUE(record.app.waitForLines(line, 1, hangCeilingMs))
            << record.app.out() << record.app.err();
        ++saved;
        const Image screen = record.capture();
        const Image file = onlyPage(readDocument(record.dataFile(k.file), k.format));
        ASSERT_EQ(file.width, GalleryProgram::width);
        ASSERT_EQ(file.height, GalleryProgram::height);
        keepImage(screen, "screen.png");
        keepImage(file, std::string(k.file) + ".png");
        const Agreement a = compareRegion(screen, file, backdrop, 0, 0, GalleryProgram::width,
                                          GalleryProgram::height, nullptr, Blends::counted);
        EXPECT_GT(a.screenPixels, 100000) << "the whole scene drawn";
        EXPECT_GE(a.withinPixel(), 0.98) << a;
        EXPECT_GE(a.blendedColour(), 0.98) << a;
    }
    record.press("Escape");
    EXPECT_EQ(record.app.waitForExit(hangCeilingMs), 0) << record.app.err();
    EXPECT_EQ(record.app.err(), "");
    EXPECT_EQ(saved, 3);
}

TEST(Record, AFlipBookHoldsAPageAFrame) {
    // Time runs: each page a frame of its own, as the window showed it.
    GalleryProgram record(RECORD_PATH, "record.pdf");
    ASSERT_TRUE(record.start()) << record.failure();
    record.press("p");
    ASSERT_TRUE(record.app.waitForLines("PDF Saved...", 1, hangCeilingMs)) << record.app.err();
    record.press("b");
    ASSERT_TRUE(record.app.waitForLines("PS Saved...", 1, hangCeilingMs)) << record.app.err();
    record.press("Escape");
    EXPECT_EQ(record.app.waitForExit(hangCeilingMs), 0) << record.app.err();
    EXPECT_EQ(record.app.out(), "PDF Saved...\nPS Saved...\n");

    for (const duoFormat format : {duoFormat::pdf, duoFormat::ps}) {
        SCOPED_TRACE(duoFormatName(format));
        const std::string path =
            record.dataFile(std::string("record-flipbook.") + extensionOf(format));
        EXPECT_EQ(readerFault(path, {format, GalleryProgram::width, GalleryProgram::height, 10}),
                  "");
        const Document doc = readDocument(path, format);
        ASSERT_EQ(doc.pages.size(), 10u) << doc.fault;
        // The windmill turns from page to page: no two pages alike, and
        // each the whole scene.
        for (size_t i = 0; i < doc.pages.size(); ++i) {
            const Agreement self = compareRegion(doc.pages[i], doc.pages[i], backdrop, 0, 0,
                                                 GalleryProgram::width, GalleryProgram::height);
            EXPECT_GT(self.screenPixels, 100000) << "page " << i;
            if (i > 0) {
                EXPECT_FALSE(doc.pages[i].pixels == doc.pages[i - 1].pixels) << "page " << i;
            }
        }
    }
}

} // namespace
