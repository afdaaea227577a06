// ofImage with no screen: every kind of PNG and JPEG decoded to the pixels
// its samples say, EXIF orientations applied, bad files refused with one
// line and the image left as it was, saving read back, the edits, and what
// a device is handed.

#include "imageFixtures.h"
#include "scratch.h"

#include "ofMain.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Built from the iterator range, so zero bytes inside a PNG or JPEG stay in the string;
// construction from a C string would stop at the first one.
std::string asText(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<unsigned char> asBytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A copy, so it can be compared after the image has been edited or loaded again.
std::vector<unsigned char> pixelsOf(const ofImage& image) {
    const ofPixels& p = image.getPixels();
    return std::vector<unsigned char>(p.getData(), p.getData() + p.size());
}

// Loads bytes written to a file of the scratch folder, with the data path
// off so the name is used as it is; returns what load said and printed.
struct Loaded {
    bool ok;
    std::string printed;
};
// The capture is closed before returning, so each call reports its own load's stderr and the
// caller can open another capture. The data path is left on whatever it was before, which the
// missing-file check in the bad files test relies on. A failed write is recorded but does not stop
// the load.
Loaded loadBytes(ofImage& image, const ScratchDir& dir, const std::vector<unsigned char>& bytes,
                 const std::string& name = "image") {
    EXPECT_TRUE(writeFile(dir / name, asText(bytes)));
    ofDisableDataPath();
    testing::internal::CaptureStderr();
    const bool ok = image.load(dir / name);
    const std::string printed = testing::internal::GetCapturedStderr();
    ofEnableDataPath();
    return {ok, printed};
}

// 16 bits to 8 as libpng scales them, rounded.
uint8_t scaled16(uint16_t v) {
    // Equals v * 255 / 65535 to the nearest whole number: 65535 gives 255, 128 still gives 0 and
    // 129 gives 1. The largest product is about 16.7 million, well inside 32 bits.
    return uint8_t((v * 255u + 32895u) >> 16);
}

// An 8-bit sample from one of depth bits: the value spread over 0-255.
uint8_t expanded(uint16_t v, int depth) {
    // The divisors 1, 3, 15 and 255 for depths 1, 2, 4 and 8 all divide 255, so the result is
    // exact: a 2-bit 2 becomes 2 * 255 / 3 = 170.
    return depth == 16 ? scaled16(v) : uint8_t(v * 255 / ((1 << depth) - 1));
}

// One combination of PNG features. The colour type and depth say what is written; channels says
// what the loaded image must have, which differs for palettes and wherever transparency is
// present.
struct PngCase {
    const char* what;
    int colorType, bitDepth;
    bool withTrns, interlaced;
    int channels; // what ofImage holds
};

// The sample c of pixel (x, y), within depth bits, varied enough that a
// swapped channel, row or pixel shows.
uint16_t sampleAt(int x, int y, int c, int depth) {
    // Each of x, y and c has its own odd factor, and x * y keeps rows from being shifted copies of
    // each other. Pixel (1, 0), channel 0 gives 37: kept at depth 8, 37 % 4 = 1 at depth 2, and 37
    // * 2731 % 65536 = 35511 at depth 16, where the factor fills both bytes.
    const uint32_t v = uint32_t(x * 37 + y * 101 + c * 59 + x * y * 7);
    return uint16_t(depth == 16 ? (v * 2731u) % 65536u : v % (1u << depth));
}

// Sixteen colours of three bytes. Shallower palettes take the first 2 or 4 of them, and the 8-bit
// case also stops at 16, so no index may reach past that.
const uint8_t paletteColours[16 * 3] = {0,   0,   0,  255, 0,   0,   0,  255, 0,   0,   0,   255,
                                        255, 255, 0,  255, 0,   255, 0,  255, 255, 255, 255, 255,
                                        128, 0,   0,  0,   128, 0,   0,  0,   128, 128, 128, 0,
                                        10,  20,  30, 40,  50,  60,  70, 80,  90,  200, 100, 50};

// The expected pixels are worked out from the samples with the helpers above, never by decoding,
// so an error in the loader cannot hide in both sides of the comparison.
TEST(ImageDecoding, EveryKindOfPngGivesItsSamplesAsEightBitPixels) {
    const PngCase cases[] = {
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, false, 1},
        {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, false, false, 1},
        {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, false, false, 1},
        {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, false, false, 1},
        {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, false, false, 1},
        {"grey with a transparent value", PNG_COLOR_TYPE_GRAY, 8, true, false, 4},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, 4},
        {"grey and alpha, 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false, 4},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, false, false, 3},
        {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, false, false, 3},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, true, false, 4},
        {"RGBA", PNG_COLOR_TYPE_RGBA, 8, false, false, 4},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGBA, 16, false, false, 4},
        {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1, false, false, 3},
        {"palette 2-bit", PNG_COLOR_TYPE_PALETTE, 2, false, false, 3},
        {"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4, false, false, 3},
        {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8, false, false, 3},
        {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 4, true, false, 4},
        {"RGBA interlaced", PNG_COLOR_TYPE_RGBA, 8, false, true, 4},
        {"grey 2-bit interlaced", PNG_COLOR_TYPE_GRAY, 2, false, true, 1},
    };
    ScratchDir dir;
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.what);
        PngFixture f;
        // Odd sizes, 9 x 7 past every pass of Adam7 and every packing.
        f.width = 9, f.height = 7, f.colorType = c.colorType, f.bitDepth = c.bitDepth;
        f.interlaced = c.interlaced;
        const bool palette = c.colorType == PNG_COLOR_TYPE_PALETTE;
        // Samples stored per pixel, not channels shown: a palette image stores one index even
        // though it loads as three or four channels.
        const int n = palette                                    ? 1
                      : c.colorType == PNG_COLOR_TYPE_GRAY       ? 1
                      : c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                      : c.colorType == PNG_COLOR_TYPE_RGB        ? 3
                                                                 : 4;
        // Indices are reduced modulo this number below, so each one has a palette entry. At 8 bits
        // that is 16 entries, although the index could count to 255.
        const int entries = palette ? 1 << std::min(c.bitDepth, 4) : 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                for (int s = 0; s < n; ++s)
                    f.samples.push_back(palette ? uint16_t(sampleAt(x, y, s, 8) % entries)
                                                : sampleAt(x, y, s, c.bitDepth));
        if (palette)
            f.palette.assign(paletteColours, paletteColours + 3 * entries);
        // The transparent value is one the image holds: pixel (1, 0)'s.
        if (c.withTrns && palette)
            for (int i = 0; i < entries; ++i)
                f.trns.push_back(uint16_t(i * 255 / (entries - 1)));
        if (c.withTrns && !palette)
            f.trns.assign(f.samples.begin() + n, f.samples.begin() + 2 * n);

        std::vector<unsigned char> want;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                // The first of the pixel's n samples. In the RGB cases pixel (2, 1) starts at (1 *
                // 9 + 2) * 3 = 33.
                const uint16_t* s = &f.samples[(size_t(y) * f.width + x) * n];
                uint8_t rgba[4];
                if (palette) {
                    for (int k = 0; k < 3; ++k)
                        rgba[k] = f.palette[3 * s[0] + k];
                    // The alphas rise evenly over the palette: with 16 entries index 3 has 3 * 255
                    // / 15 = 51 and index 15 is opaque.
                    rgba[3] = c.withTrns ? uint8_t(f.trns[s[0]]) : 255;
                } else {
                    // One or two samples mean grey, whose single value is repeated in red, green
                    // and blue. That is what an image with alpha must hold, as there is no
                    // two-channel result here.
                    const bool grey = n <= 2;
                    for (int k = 0; k < 3; ++k)
                        rgba[k] = expanded(s[grey ? 0 : k], c.bitDepth);
                    const bool hasAlpha = n == 2 || n == 4;
                    rgba[3] = hasAlpha ? expanded(s[n - 1], c.bitDepth) : 255;
                    // Every sample of the pixel has to match, at the file's own depth and before
                    // scaling. A pixel that shares just its red with the transparent colour stays
                    // opaque.
                    if (c.withTrns && std::equal(s, s + n, f.trns.begin()))
                        rgba[3] = 0;
                }
                if (c.channels == 1)
                    want.push_back(rgba[0]);
                else
                    want.insert(want.end(), rgba, rgba + c.channels);
            }

        ofImage image;
        const Loaded loaded = loadBytes(image, dir, pngBytes(f), "kind.png");
        ASSERT_TRUE(loaded.ok) << loaded.printed;
        EXPECT_EQ(loaded.printed, "");
        EXPECT_EQ(image.getWidth(), 9);
        EXPECT_EQ(image.getHeight(), 7);
        EXPECT_EQ(image.getPixels().getNumChannels(), c.channels);
        EXPECT_EQ(pixelsOf(image), want);
    }
}

// Blocks of 8 x 8 of one colour each, which JPEG keeps close to exact at
// quality 100 without subsampling.
JpegFixture blocks(int columns, int rows, int channels,
                   const std::function<std::vector<uint8_t>(int, int)>& colour) {
    // The colour function is called for every pixel with the block's column and row, and must
    // return exactly as many values as there are channels, or the rows after it shift. Three
    // columns by two rows make 24 x 16 pixels. The 8-pixel squares line up with JPEG's own blocks,
    // so each is coded as one flat colour.
    JpegFixture f;
    f.width = 8 * columns, f.height = 8 * rows, f.channels = channels;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const std::vector<uint8_t> c = colour(x / 8, y / 8);
            f.samples.insert(f.samples.end(), c.begin(), c.end());
        }
    return f;
}

// Read as a grid three wide, index = row * 3 + column. Each channel is 0 or 255 and no two entries
// are alike, so a block in the wrong place or a swapped channel is far outside near's tolerance.
const std::vector<std::vector<uint8_t>> rgbBlocks = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                                     {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

// The tolerance is inclusive and applies to each channel by itself. Alpha is not looked at.
bool near(const ofColor& got, const std::vector<uint8_t>& want, int tolerance = 4) {
    return std::fabs(got.r - want[0]) <= tolerance && std::fabs(got.g - want[1]) <= tolerance &&
           std::fabs(got.b - want[2]) <= tolerance;
}

// Alpha is left out, so a test that cares about it has to compare it separately.
std::string describe(const ofColor& c) {
    return std::to_string(int(c.r)) + "," + std::to_string(int(c.g)) + "," +
           std::to_string(int(c.b));
}

TEST(ImageDecoding, JpegsOfEveryColourSpaceGiveTheirColours) {
    struct Case {
        const char* what;
        int channels;
        // When converted is set, three things are expected together: the printed line, the
        // device's cmyk flag, and no encoded bytes.
        bool ycck, progressive, converted;
    } cases[] = {
        {"RGB (stored YCbCr)", 3, false, false, false},
        {"RGB, progressive", 3, false, true, false},
        {"grey", 1, false, false, false},
        {"CMYK, Adobe's inverted", 4, false, false, true},
        {"YCCK", 4, true, false, true},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The blocks' RGB, given as grey, RGB or inverted CMYK (Adobe's
        // files store 255 for no ink).
        JpegFixture f = blocks(3, 2, c.channels, [&](int bx, int by) {
            // Block (2, 1) is index 5, magenta. For the grey file the same index gives 40 * 5 + 20
            // = 220, so the six greys are 40 apart, ten times the tolerance.
            std::vector<uint8_t> rgb = rgbBlocks[size_t(by * 3 + bx)];
            if (c.channels == 1)
                return std::vector<uint8_t>{uint8_t(40 * (by * 3 + bx) + 20)};
            if (c.channels == 3)
                return rgb;
            // With 255 meaning no ink, the cyan, magenta and yellow samples are simply red, green
            // and blue as long as black is 255 too. Red is stored as 255, 0, 0, 255 and has to
            // come back as 255, 0, 0.
            return std::vector<uint8_t>{rgb[0], rgb[1], rgb[2], 255};
        });
        f.ycck = c.ycck;
        f.progressive = c.progressive;
        ofImage image;
        const Loaded loaded = loadBytes(image, dir, jpegBytes(f), "colour.jpg");
        ASSERT_TRUE(loaded.ok) << loaded.printed;
        EXPECT_EQ(loaded.printed, c.converted ? "ofImage: " + (dir / "colour.jpg") +
                                                    " is a CMYK JPEG, converted to RGB\n"
                                              : "");
        EXPECT_EQ(image.getPixels().getNumChannels(), c.channels == 1 ? 1 : 3);
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 3; ++bx) {
                // The middle of the block, away from its edges: block (1, 0) is read at (12, 4).
                const ofColor got = image.getPixels().getColor(8 * bx + 4, 8 * by + 4);
                const std::vector<uint8_t> want =
                    c.channels == 1 ? std::vector<uint8_t>(3, uint8_t(40 * (by * 3 + bx) + 20))
                                    : rgbBlocks[size_t(by * 3 + bx)];
                EXPECT_TRUE(near(got, want))
                    << "block " << bx << "," << by << ": " << describe(got);
            }
        // Converted pixels are not the file's: a device must not embed it.
        const ofDeviceImage& device = image.getDeviceImage();
        EXPECT_EQ(device.cmyk, c.converted);
        EXPECT_EQ(device.encoded == nullptr, c.converted);
    }
}

// Where the stored image's top-left and top-right blocks are shown for
// each EXIF orientation, by its definition of the stored rows and columns:
// 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right of what is shown.
TEST(ImageDecoding, EachExifOrientationShowsThePhotoAsItWasTaken) {
    // Two corners are enough to tell all eight orientations apart, since no two rows have the same
    // pair. Orientation 6 moves the stored top-left to the top right and the stored top-right to
    // the bottom right, a quarter turn clockwise.
    const struct {
        int orientation, topLeft, topRight;
    } cases[] = {{1, 0, 1}, {2, 1, 0}, {3, 3, 2}, {4, 2, 3},
                 {5, 0, 2}, {6, 1, 3}, {7, 3, 1}, {8, 2, 0}};
    ScratchDir dir;
    // Stored 3 blocks wide and 2 tall, each block its own colour.
    for (const auto& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        JpegFixture f =
            blocks(3, 2, 3, [](int bx, int by) { return rgbBlocks[size_t(by * 3 + bx)]; });
        f.orientation = c.orientation;
        const std::vector<unsigned char> bytes = jpegBytes(f);
        ofImage image;
        const Loaded loaded = loadBytes(image, dir, bytes, "turned.jpg");
        ASSERT_TRUE(loaded.ok) << loaded.printed;
        // Orientations 5 to 8 exchange rows and columns, so the 24 x 16 file is shown as 16 x 24.
        const bool turned = c.orientation >= 5;
        ASSERT_EQ(image.getWidth(), turned ? 16 : 24);
        ASSERT_EQ(image.getHeight(), turned ? 24 : 16);
        const int w = int(image.getWidth()), h = int(image.getHeight());
        // Points well inside the corner blocks, in the order 0 to 3 of the table. For a 16 x 24
        // result corner 3 is (12, 20).
        const int cornerX[4] = {3, w - 4, 3, w - 4}, cornerY[4] = {3, 3, h - 4, h - 4};
        const ofColor topLeft = image.getPixels().getColor(cornerX[c.topLeft], cornerY[c.topLeft]);
        const ofColor topRight =
            image.getPixels().getColor(cornerX[c.topRight], cornerY[c.topRight]);
        // The stored top row is red, green, blue, so its left end is entry 0 and its right end
        // entry 2.
        EXPECT_TRUE(near(topLeft, rgbBlocks[0])) << describe(topLeft);
        EXPECT_TRUE(near(topRight, rgbBlocks[2])) << describe(topRight);
        // Only pixels as stored may go to a file as the JPEG's own bytes.
        const ofDeviceImage& device = image.getDeviceImage();
        if (c.orientation == 1) {
            ASSERT_NE(device.encoded, nullptr);
            EXPECT_EQ(
                std::vector<unsigned char>(device.encoded, device.encoded + device.encodedSize),
                bytes);
            EXPECT_STREQ(device.mimeType, "image/jpeg");
        } else {
            EXPECT_EQ(device.encoded, nullptr);
            EXPECT_EQ(device.mimeType, nullptr);
        }
    }
}

// PNG's chunk CRC (ISO 3309), bit by bit.
uint32_t chunkCrc(const unsigned char* bytes, size_t size) {
    // The register starts as all ones and is inverted at the end, as PNG requires. In the inner
    // loop 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, which applies
    // the polynomial without a branch.
    uint32_t crc = ~0u;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims width x height, with a row of data after it.
std::vector<unsigned char> pngClaiming(uint32_t width, uint32_t height) {
    PngFixture f;
    f.width = 1, f.height = 1, f.colorType = PNG_COLOR_TYPE_RGB, f.samples = {1, 2, 3};
    std::vector<unsigned char> bytes = pngBytes(f);
    // IHDR's width and height follow the signature and the chunk's length
    // and type; its CRC is made again over type and data.
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are big-endian: 40000 is written as 00 00 9c 40. The signature, length and
        // type take 8 + 4 + 4 bytes, so the width starts at 16 and the height at 20.
        bytes[16 + i] = (unsigned char)(width >> (24 - 8 * i));
        bytes[20 + i] = (unsigned char)(height >> (24 - 8 * i));
    }
    // Seventeen bytes are the type's 4 and IHDR's 13 of data; the length before them is not
    // covered. With the old CRC the file would be refused as corrupt before its size was ever
    // judged.
    const uint32_t crc = chunkCrc(&bytes[12], 17);
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = (unsigned char)(crc >> (24 - 8 * i));
    return bytes;
}

// A JPEG whose frame header claims width x height.
std::vector<unsigned char> jpegClaiming(uint16_t width, uint16_t height) {
    std::vector<unsigned char> bytes =
        jpegBytes(blocks(1, 1, 3, [](int, int) { return rgbBlocks[0]; }));
    // Looks for a baseline (c0) or progressive (c2) frame header, starting after the two-byte
    // start marker. The marker, the segment length and the precision byte take five bytes, then
    // come height and width, in that order and big-endian. The loop's bound keeps all of these
    // inside the vector, and the search ends at the first header.
    for (size_t i = 2; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xff && (bytes[i + 1] == 0xc0 || bytes[i + 1] == 0xc2)) {
            bytes[i + 5] = (unsigned char)(height >> 8), bytes[i + 6] = (unsigned char)height;
            bytes[i + 7] = (unsigned char)(width >> 8), bytes[i + 8] = (unsigned char)width;
            break;
        }
    return bytes;
}

TEST(ImageDecoding, BadFilesAreRefusedWithOneLineAndTheImageLeftAsItWas) {
    PngFixture small;
    small.width = 4, small.height = 4, small.colorType = PNG_COLOR_TYPE_RGB;
    // 4 x 4 pixels of three samples make the 48.
    small.samples.assign(48, 77);
    const std::vector<unsigned char> png = pngBytes(small);
    const std::vector<unsigned char> jpeg =
        jpegBytes(blocks(4, 4, 3, [](int bx, int by) { return rgbBlocks[size_t((bx + by) % 6)]; }));
    std::vector<unsigned char> pngCorrupt = png;
    // The file ends with the 12 bytes of IEND, and IDAT's 4-byte CRC stands before them. Counting
    // 20 back therefore lands on the checksum that closes the zlib stream, which is what the
    // expected message, incorrect data check, is about.
    pngCorrupt[png.size() - 20] ^= 0x5a; // inside IDAT: its CRC no longer matches
    // The scan cut short, the end marker after it.
    std::vector<unsigned char> jpegCut(jpeg.begin(), jpeg.end() - long(jpeg.size() / 3));
    // The added end marker makes this a different case from the file cut in half: the decoder
    // meets a proper end with part of the picture not yet supplied, not the end of the file.
    jpegCut.insert(jpegCut.end(), {0xff, 0xd9});
    std::vector<unsigned char> jpegCorrupt = jpeg;
    for (size_t i = 2; i + 1 < jpegCorrupt.size(); ++i)
        if (jpegCorrupt[i] == 0xff && jpegCorrupt[i + 1] == 0xc4) {
            // The byte after the marker and the segment length holds the table's class in its high
            // half and its number in the low half. The classes are 0 and 1, so 7 cannot be one.
            jpegCorrupt[i + 4] = 0x7f; // a Huffman table of a class that is none
            break;
        }
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        // Null where the wording is not fixed by the test; the start of the line and there being
        // just one line are still checked.
        const char* reason;
    } cases[] = {
        {"an empty file", {}, "the file is empty"},
        {"text", asBytes("not an image at all"), "it is neither a PNG nor a JPEG"},
        {"a PNG cut in half",
         {png.begin(), png.begin() + long(png.size() / 2)},
         "the file ends early"},
        {"a PNG cut after its signature", {png.begin(), png.begin() + 8}, "the file ends early"},
        {"a PNG with a corrupt chunk", pngCorrupt, "IDAT: incorrect data check"},
        {"a PNG claiming 100,000 x 100,000 pixels", pngClaiming(100000, 100000),
         "it is too large (100000 x 100000 pixels; at most 32767 a side and 67108864 in all)"},
        {"a PNG wider than cairo's largest side", pngClaiming(40000, 1),
         "it is too large (40000 x 1 pixels; at most 32767 a side and 67108864 in all)"},
        {"a JPEG claiming 65,000 x 65,000 pixels", jpegClaiming(65000, 65000),
         "it is too large (65000 x 65000 pixels; at most 32767 a side and 67108864 in all)"},
        {"a JPEG cut in half",
         {jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)},
         "the file ends early"},
        {"a JPEG of its first bytes alone", {jpeg.begin(), jpeg.begin() + 3}, nullptr},
        {"a JPEG whose data ends at its end marker", jpegCut, nullptr},
        {"a JPEG with a corrupt table", jpegCorrupt, nullptr},
    };
    ScratchDir dir;
    PngFixture kept;
    // A valid image is loaded before each bad file, so that leaving it as it was can be seen in
    // its two pixels.
    kept.width = 2, kept.height = 1, kept.colorType = PNG_COLOR_TYPE_GRAY, kept.samples = {10, 200};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ofImage image;
        ASSERT_TRUE(loadBytes(image, dir, pngBytes(kept), "kept.png").ok);
        // The id is what tells a device that pixels have changed, so a refused load must keep it
        // as well as the pixels.
        const unsigned long long id = image.getDeviceImage().id;
        const Loaded loaded = loadBytes(image, dir, c.bytes, "bad");
        EXPECT_FALSE(loaded.ok);
        const std::string start = "ofImage: could not load " + (dir / "bad") + ": ";
        EXPECT_EQ(loaded.printed.compare(0, start.size(), start), 0) << loaded.printed;
        EXPECT_EQ(std::count(loaded.printed.begin(), loaded.printed.end(), '\n'), 1)
            << loaded.printed;
        if (c.reason != nullptr) {
            EXPECT_EQ(loaded.printed, start + c.reason + "\n");
        }
        EXPECT_EQ(pixelsOf(image), (std::vector<unsigned char>{10, 200}));
        EXPECT_EQ(image.getDeviceImage().id, id);
    }

    ofImage image;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(image.load("no such folder/missing.png"));
    // This call goes through the data path, which is on here, so the message has to name the
    // resolved path and not the one passed in.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ofImage: could not load " + ofToDataPath("no such folder/missing.png") +
                  ": No such file or directory\n");
    EXPECT_FALSE(image.isAllocated());
}

TEST(ImageSaving, PngsReadBackExactlyAndJpegsClosely) {
    ScratchDir dir;
    // Off for the whole test, since it uses full scratch paths directly and not loadBytes; it is
    // put back on at the end for the tests that follow.
    ofDisableDataPath();
    for (const ofImageType type : {OF_IMAGE_GRAYSCALE, OF_IMAGE_COLOR, OF_IMAGE_COLOR_ALPHA}) {
        SCOPED_TRACE(int(type));
        ofPixels pixels;
        pixels.allocate(5, 3, type);
        // 37 is odd, so the first 256 values are all different, and the largest image here has 5 *
        // 3 * 4 = 60. Any moved or swapped byte shows.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (unsigned char)(i * 37 % 256);
        ofImage image;
        image.setFromPixels(pixels);
        ASSERT_TRUE(image.save(dir / "out.PNG"));
        ofImage back;
        ASSERT_TRUE(back.load(dir / "out.PNG"));
        EXPECT_EQ(back.getImageType(), type);
        EXPECT_EQ(pixelsOf(back), pixelsOf(image));
    }
    // JPEG by the name, whatever its case; alpha left out.
    const JpegFixture f =
        blocks(2, 2, 3, [](int bx, int by) { return rgbBlocks[size_t(bx + 2 * by)]; });
    ofImage image;
    image.setFromPixels(f.samples.data(), f.width, f.height, OF_IMAGE_COLOR);
    // Gives the pixels an alpha channel that a JPEG cannot hold. The save has to drop it, not
    // fail, and the file loads back as three channels.
    image.setImageType(OF_IMAGE_COLOR_ALPHA);
    ASSERT_TRUE(image.save(dir / "out.JPeG"));
    const std::string saved = readFile(dir / "out.JPeG");
    ASSERT_GT(saved.size(), 3u);
    EXPECT_EQ(saved.substr(0, 3), "\xff\xd8\xff");
    ofImage back;
    ASSERT_TRUE(back.load(dir / "out.JPeG"));
    EXPECT_EQ(back.getImageType(), OF_IMAGE_COLOR);
    // b runs over the two by two grid, so b = 3 is read at (12, 12). The tolerance is 8, not
    // near's usual 4, because these pixels have been through save's own encoding.
    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE(near(back.getPixels().getColor(8 * (b % 2) + 4, 8 * (b / 2) + 4),
                         rgbBlocks[size_t(b)], 8));

    // Pixels alone, the same way.
    ofPixels alone;
    // The image is still RGBA, so this also compares the alpha channel after the round trip.
    ASSERT_TRUE(ofSaveImage(image.getPixels(), dir / "alone.png"));
    ASSERT_TRUE(ofLoadImage(alone, dir / "alone.png"));
    EXPECT_EQ(std::vector<unsigned char>(alone.getData(), alone.getData() + alone.size()),
              pixelsOf(image));

    // A lower quality is a smaller file of the same picture.
    ASSERT_TRUE(image.save(dir / "low.jpg", OF_IMAGE_QUALITY_LOW));
    EXPECT_LT(readFile(dir / "low.jpg").size(), saved.size());

    // Refused saves leave what was there: nothing, a folder, an earlier file.
    makeDirs(dir / "folder.png");
    // The folder gets a file inside it so that a save which cleared or replaced the folder would
    // be noticed by its contents.
    writeFile(dir / "folder.png/inside", "kept");
    writeFile(dir / "empty.png", "earlier");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(image.save(dir / "no folder/out.png"));
    // A new ofImage has no pixels. The refusal has to come before the target is opened for
    // writing, or the earlier file would be cut to nothing.
    EXPECT_FALSE(ofImage().save(dir / "empty.png"));
    EXPECT_FALSE(image.save(dir / "folder.png"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ofImage: could not save " + (dir / "no folder/out.png") +
                  ": No such file or directory\n" + "ofImage: could not save " +
                  (dir / "empty.png") + ": the image is empty\n" + "ofImage: could not save " +
                  (dir / "folder.png") + ": Is a directory\n");
    EXPECT_EQ(readFile(dir / "empty.png"), "earlier");
    EXPECT_EQ(readFile(dir / "folder.png/inside"), "kept");
    // Nothing left beside them.
    std::vector<std::string> names;
    // Lists everything in the folder, so a temporary file left behind by a save, refused or not,
    // would appear as an extra name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename());
    // directory_iterator gives names in no particular order, so they are sorted before being
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alone.png", "empty.png", "folder.png", "low.jpg",
                                               "out.JPeG", "out.PNG"}));
    ofEnableDataPath();
}

// A 4 x 2 RGB image of distinct pixels.
ofImage fourByTwo() {
    // The bytes count up in tens, so the red of pixel (x, y) is 10 * (3 * (4 * y + x) + 1): pixel
    // (1, 1) starts at 160. The expected values in the editing test can be checked this way.
    const unsigned char rgb[24] = {10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120,
                                   130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240};
    ofImage image;
    image.setFromPixels(rgb, 4, 2, OF_IMAGE_COLOR);
    return image;
}

TEST(ImageEditing, ResizeCropTypeAndMirrorGiveThePixelsTheySay) {
    ofImage image = fourByTwo();
    // From (1, 1) three columns and one row remain, so the requested 10 x 10 comes out as 3 x 1.
    image.crop(1, 1, 10, 10); // cut to the image
    EXPECT_EQ(pixelsOf(image),
              (std::vector<unsigned char>{160, 170, 180, 190, 200, 210, 220, 230, 240}));

    image = fourByTwo();
    // resize takes its filter from the texture's setting, so this has to come first. Doubled with
    // nearest, each pixel becomes a 2 x 2 square: (5, 3) shows source pixel (2, 1).
    image.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    image.resize(8, 4);
    ASSERT_EQ(image.getWidth(), 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(describe(image.getPixels().getColor(x, y)),
                      describe(fourByTwo().getPixels().getColor(x / 2, y / 2)));
    // Linear: halfway between four pixels, their mean.
    image = fourByTwo();
    image.resize(2, 1);
    // The reds of the four pixels are 10, 40, 130 and 160, with a mean of 85. This also shows that
    // the nearest filter set earlier did not outlive the assignment.
    EXPECT_EQ(describe(image.getPixels().getColor(0, 0)), "85,95,105");

    image = fourByTwo();
    image.setImageType(OF_IMAGE_GRAYSCALE);
    ASSERT_EQ(image.getPixels().getNumChannels(), 1);
    // Weights in thousandths, with 500 added to round to the nearest: 2990 + 11740 + 3420 + 500 =
    // 18650, so 18.
    EXPECT_EQ(image.getPixels()[0], (299 * 10 + 587 * 20 + 114 * 30 + 500) / 1000);
    // Going back from grey repeats the 18 in each channel and makes the pixel opaque; the original
    // colour does not return.
    image.setImageType(OF_IMAGE_COLOR_ALPHA);
    EXPECT_EQ(describe(image.getPixels().getColor(0, 0)), "18,18,18");
    EXPECT_EQ(image.getPixels().getColor(0, 0).a, 255);

    image = fourByTwo();
    image.mirror(true, true);
    EXPECT_EQ(describe(image.getPixels().getColor(0, 0)), "220,230,240");
    EXPECT_EQ(describe(image.getPixels().getColor(3, 1)), "10,20,30");

    // Each channel is limited to 0-255 and loses its fraction: 300 becomes 255, -4 becomes 0 and
    // 12.7 becomes 12.
    image.setColor(1, 0, ofColor(300, -4, 12.7f));
    EXPECT_EQ(describe(image.getColor(1, 0)), "255,0,12");
    // New pixels are all zero, alpha included: 3 * 2 * 4 = 24 bytes.
    image.allocate(3, 2, OF_IMAGE_COLOR_ALPHA);
    EXPECT_EQ(pixelsOf(image), std::vector<unsigned char>(24, 0));
    // One past the largest side. The refused allocation leaves the image empty and does not keep
    // the 3 x 2 pixels it had.
    image.allocate(ofImageMaxSide + 1, 1, OF_IMAGE_COLOR);
    EXPECT_FALSE(image.isAllocated());
    image.clear();
    EXPECT_FALSE(image.isAllocated());
    EXPECT_EQ(image.getDeviceImage().pixels, nullptr);
}

TEST(ImageDevice, EachChangeOfThePixelsIsANewIdAndDropsTheFilesBytes) {
    ScratchDir dir;
    PngFixture f;
    f.width = 2, f.height = 2, f.colorType = PNG_COLOR_TYPE_GRAY, f.samples = {0, 85, 170, 255};
    const std::vector<unsigned char> bytes = pngBytes(f);
    ofImage image;
    ASSERT_TRUE(loadBytes(image, dir, bytes, "grey.png").ok);
    const ofDeviceImage& device = image.getDeviceImage();
    ASSERT_NE(device.encoded, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(device.encoded, device.encoded + device.encodedSize),
              bytes);
    EXPECT_STREQ(device.mimeType, "image/png");
    EXPECT_TRUE(device.smooth);
    // Grey handed over as RGBA.
    EXPECT_EQ(std::vector<unsigned char>(device.pixels, device.pixels + 16),
              (std::vector<unsigned char>{0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255,
                                          255, 255, 255}));
    // Copied out as a number, because device is a reference to the image's own record. The list
    // collects every id seen, so a later one can be checked against all of them.
    std::vector<unsigned long long> ids = {device.id};

    // A copy is other pixels as far as the devices know: its own id.
    const ofImage copy = image;
    EXPECT_NE(copy.getDeviceImage().id, image.getDeviceImage().id);
    image.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    EXPECT_FALSE(image.getDeviceImage().smooth);
    // Smoothing is passed beside the id and is not part of it: the pixels are the same, so the id
    // stays.
    EXPECT_EQ(image.getDeviceImage().id, ids[0]);

    // What is written through getPixels reaches the devices at update().
    image.getPixels()[0] = 1;
    // The write through getPixels goes straight into the image's memory, so this call is what
    // announces it: it refreshes the RGBA copy, drops the PNG's bytes and gives a new id.
    image.update();
    EXPECT_EQ(image.getDeviceImage().pixels[0], 1);
    EXPECT_EQ(image.getDeviceImage().encoded, nullptr);
    EXPECT_NE(image.getDeviceImage().id, ids[0]);
    ids.push_back(image.getDeviceImage().id);

    // Applied one after another to the same image: 3 x 3, cut back to 2 x 2, turned to RGB,
    // mirrored, then set from its own pixels. The last changes no value, takes the image's own
    // memory as its source, and must still give a new id.
    const std::function<void(ofImage&)> changes[] = {
        [](ofImage& i) { i.resize(3, 3); },
        [](ofImage& i) { i.crop(0, 0, 2, 2); },
        [](ofImage& i) { i.setImageType(OF_IMAGE_COLOR); },
        [](ofImage& i) { i.mirror(false, true); },
        [](ofImage& i) { i.setFromPixels(i.getPixels()); },
    };
    for (const auto& change : changes) {
        change(image);
        const ofDeviceImage& now = image.getDeviceImage();
        EXPECT_EQ(now.encoded, nullptr);
        EXPECT_EQ(now.mimeType, nullptr);
        // Searched among all earlier ids, not just the last, since an id used again could make a
        // device show pixels it had kept from before.
        EXPECT_EQ(std::find(ids.begin(), ids.end(), now.id), ids.end());
        ids.push_back(now.id);
    }
}

} // namespace
