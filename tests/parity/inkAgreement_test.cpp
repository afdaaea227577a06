// The parity measure on pictures made by hand: what it forgives (a pixel of
// offset, antialiased edges, faint fringes) and what it does not.

#include "agreement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

const uint32_t background = 0xff181820;
const uint32_t orange = 0xfffa9628;
const uint32_t blue = 0xff3cc8fa;

// colour over the background at coverage a.
uint32_t over(uint32_t colour, double a) {
    auto mix = [&](int shift) {
        const int c = (colour >> shift) & 0xff, b = (background >> shift) & 0xff;
        return uint32_t(b + a * (c - b) + 0.5) << shift;
    };
    return 0xff000000u | mix(16) | mix(8) | mix(0);
}

Image blank() {
    Image image;
    image.width = image.height = 40;
    image.pixels.assign(40 * 40, background);
    return image;
}

// A 10 x 10 square from (x, y), and round it a ring at the given coverage.
Image square(int x, int y, uint32_t colour, double ring = 0) {
    Image image = blank();
    for (int j = y - 1; j <= y + 10; ++j)
        for (int i = x - 1; i <= x + 10; ++i) {
            const bool inside = i >= x && i < x + 10 && j >= y && j < y + 10;
            if (inside || ring > 0)
                image.pixels[j * 40 + i] = inside ? colour : over(colour, ring);
        }
    return image;
}

// Mixed half and half.
uint32_t mix(uint32_t a, uint32_t b) {
    auto half = [&](int shift) {
        return uint32_t((((a >> shift) & 0xff) + ((b >> shift) & 0xff) + 1) / 2) << shift;
    };
    return 0xff000000u | half(16) | half(8) | half(0);
}

// The 10 x 10 square's right half in blue, and the column where the two
// halves meet in seam, as an edge between two colours shows.
Image twoColours(uint32_t seam) {
    Image image = square(15, 15, orange);
    for (int j = 15; j < 25; ++j)
        for (int i = 20; i < 25; ++i)
            image.pixels[j * 40 + i] = i == 20 ? seam : blue;
    return image;
}

// A translucent square, half covered, once over the background; where
// twice is given, its columns from x 18 to 22 blended twice, as a stroke
// crossing itself shows when each of its triangles blends.
Image translucentSquare(bool twice) {
    Image image = square(15, 15, over(orange, 0.5));
    if (twice)
        for (int j = 15; j < 25; ++j)
            for (int i = 18; i <= 22; ++i)
                image.pixels[j * 40 + i] = over(orange, 0.75);
    return image;
}

struct Case {
    const char* name;
    Image screen, file;
    double ink, colour; // what the measure gives
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Measure : public ::testing::TestWithParam<Case> {};

TEST_P(Measure, GivesTheSharesOfInkNearAndOfTheRightColour) {
    const Agreement a = compareRegion(GetParam().screen, GetParam().file, inkOn(background), 0, 0,
                                      40, 40, nullptr, Blends::counted);
    EXPECT_NEAR(a.withinPixel(), GetParam().ink, 1e-9);
    EXPECT_NEAR(a.blendedColour(), GetParam().colour, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    HandMade, Measure,
    ::testing::Values(
        Case{"the same square", square(15, 15, orange), square(15, 15, orange), 1, 1},
        Case{"a pixel to the side", square(15, 15, orange), square(16, 15, orange), 1, 1},
        // A column of each side's ink is two pixels from the
        // other's: 9 of 10.
        Case{"two pixels to the side", square(15, 15, orange), square(17, 15, orange), 0.9, 1},
        // Half-covered edge pixels are ink, of the colour laid
        // over the background.
        Case{"an antialiased edge", square(15, 15, orange), square(15, 15, orange, 0.5), 1, 1},
        // Under a third covered is no ink: not even a pixel
        // off the square though the ring is.
        Case{"a faint fringe two pixels out", square(15, 15, orange), square(14, 14, orange, 0.2),
             1, 1},
        Case{"another colour", square(15, 15, orange), square(15, 15, blue), 1, 0},
        Case{"another colour's antialiased edge", square(15, 15, orange), square(15, 15, blue, 0.5),
             1, 0},
        Case{"nothing drawn", square(15, 15, orange), blank(), 0, 0},
        // Where two colours meet, the file's pixel may mix the
        // two; not with one the screen does not show there.
        Case{"an edge between two colours", twoColours(blue), twoColours(mix(orange, blue)), 1, 1},
        Case{"an edge mixing in a third colour", twoColours(blue),
             twoColours(mix(orange, 0xff40f040)), 1, 0.9},
        // The band's lighter tone is a blend of the file's with the
        // background, as an antialiased edge is; inside an even tone, far
        // from any edge, it is no edge's. The band's inner 3 x 8 pixels on
        // each side find no pixel of their colour on the other: 24 of 100.
        Case{"a translucent band blended twice", translucentSquare(true), translucentSquare(false),
             1, 0.76},
        Case{"a translucent square blended once", translucentSquare(false),
             translucentSquare(false), 1, 1}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
