// The today example under a virtual display: a sketch written in today's
// spellings (polylines, paths, HSB colours, noise, the mouse), recorded by
// a duoRecorder round its drawing, gives files that match its window, with
// the ring where xdotool put the mouse.

#include "agreement.h"
#include "canvasChecks.h"
#include "galleryProgram.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The example's background, ofColor::fromHsb(160, 60, 28), and a pixel's
// distance from it to count as drawn.
const Backdrop backdrop{21, 22, 28, 40};

// The animation held still: every frame draws the recorded one again.
const char stillTime[] = "TODAY_STILL_TIME=4";

void keepImage(const Image& image, const std::string& name) {
    if (const char* keep = std::getenv("TODAY_KEEP_IMAGES"))
        image.save(std::string(keep) + "/" + name);
}

TEST(Today, EachFormatsFileMatchesTheWindowWithTheRingAtTheMouse) {
    GalleryProgram today(TODAY_PATH, "today.pdf", {stillTime});
    ASSERT_TRUE(today.start()) << today.failure();
    const int mouseX = 600, mouseY = 300;
    today.moveMouse(mouseX, mouseY);
    struct Key {
        const char* key;
        const char* file;
        duoFormat format;
    };
    const Key keys[] = {{"space", "today.pdf", duoFormat::pdf},
                        {"s", "today.svg", duoFormat::svg},
                        {"n", "today.png", duoFormat::png}};
    int saved = 0;
    for (const Key& k : keys) {
        SCOPED_TRACE(k.file);
        today.press(k.key);
        const std::string line = std::string(duoFormatName(k.format)) + " Saved...";
        ASSERT_TRUE(today.app.waitForLines(line, 1, hangCeilingMs))
            << today.app.out() << today.app.err();
        ++saved;
        const Image screen = today.capture();
        const Image file = onlyPage(readDocument(today.dataFile(k.file), k.format));
        ASSERT_EQ(file.width, GalleryProgram::width);
        ASSERT_EQ(file.height, GalleryProgram::height);
        keepImage(screen, "screen.png");
        keepImage(file, std::string(k.file) + ".png");
        const Agreement a = compareRegion(screen, file, backdrop, 0, 0, GalleryProgram::width,
                                          GalleryProgram::height, nullptr, Blends::counted);
        EXPECT_GT(a.screenPixels, 60000) << "the whole drawing";
        EXPECT_GE(a.withinPixel(), 0.98) << a;
        EXPECT_GE(a.blendedColour(), 0.98) << a;
        // The ring's white ticks stand 66 ... 78 from the mouse, at 0 and
        // 90 degrees among others; nothing else in the drawing is white.
        const Rgb white{255, 255, 255};
        for (const Image* image : {&screen, &file}) {
            EXPECT_PIXEL(*image, mouseX + 72, mouseY, white);
            EXPECT_PIXEL(*image, mouseX, mouseY + 72, white);
        }
    }
    today.press("Escape");
    EXPECT_EQ(today.app.waitForExit(hangCeilingMs), 0) << today.app.err();
    EXPECT_EQ(today.app.err(), "");
    EXPECT_EQ(saved, 3);
}

} // namespace
