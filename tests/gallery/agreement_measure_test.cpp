// The measures the gallery and the sketch are held to, on images small
// enough to count by hand: what the within-a-pixel measure forgives (a
// stroke's edge a pixel over) and what it does not (a stroke two pixels
// off, missing or extra, or in another colour).

#include "agreement.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

const Backdrop backdrop{40, 40, 40, 64};
const uint32_t background = 0xff282828;
const uint32_t white = 0xffffffff, red = 0xffff0000;
const int width = 40, height = 20;

Image blank() {
    Image img;
    img.width = width;
    img.height = height;
    img.pixels.assign(size_t(width) * height, background);
    return img;
}

// A row from x = 5 to 34 in the colour: 30 pixels.
void drawRow(Image& img, int y, uint32_t colour = white) {
    for (int x = 5; x < 35; ++x)
        img.pixels[size_t(y) * width + x] = colour;
}

TEST(AgreementMeasures, WithinAPixelForgivesAnEdgeAPixelOverAndNothingMore) {
    struct Case {
        const char* name;
        void (*screen)(Image&);
        void (*document)(Image&);
        double overlap, withinPixel, colourWithinPixel;
    };
    const Case cases[] = {
        {"the same row", [](Image& i) { drawRow(i, 10); }, [](Image& i) { drawRow(i, 10); }, 1, 1,
         1},
        {"a pixel lower", [](Image& i) { drawRow(i, 10); }, [](Image& i) { drawRow(i, 11); }, 0, 1,
         1},
        {"two pixels lower", [](Image& i) { drawRow(i, 10); }, [](Image& i) { drawRow(i, 12); }, 0,
         0, 0},
        {"missing from the document", [](Image& i) { drawRow(i, 10); }, [](Image&) {}, 0, 0, 0},
        {"an extra row in the document", [](Image& i) { drawRow(i, 10); },
         [](Image& i) {
             drawRow(i, 10);
             drawRow(i, 16);
         },
         0.5, 0.5, 1},
        {"in another colour", [](Image& i) { drawRow(i, 10); },
         [](Image& i) { drawRow(i, 10, red); }, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image screen = blank(), document = blank();
        c.screen(screen);
        c.document(document);
        const Agreement a = compareRegion(screen, document, backdrop, 0, 0, width, height);
        EXPECT_DOUBLE_EQ(a.overlap(), c.overlap);
        EXPECT_DOUBLE_EQ(a.withinPixel(), c.withinPixel);
        EXPECT_DOUBLE_EQ(a.colourWithinPixel(), c.colourWithinPixel);
    }
}

} // namespace
