#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small PNG and JPEG files made in the test by libpng, libjpeg and libexif,
// so each kind of file is known sample by sample.

// A PNG of width x height of colorType (PNG_COLOR_TYPE_*) at bitDepth:
// samples holds each pixel's samples in file order (palette indices for a
// palette image), one value each, within the depth. palette: RGB triples;
// trns: the palette's alphas, or the one transparent grey or RGB value.
struct PngFixture {
    int width = 0, height = 0;
    int colorType = 0, bitDepth = 8;
    bool interlaced = false;
    std::vector<uint16_t> samples;
    std::vector<uint8_t> palette;
    std::vector<uint16_t> trns;
};
std::vector<unsigned char> pngBytes(const PngFixture& png);

// A JPEG of width x height from samples of channels each (1 grey, 3 RGB, 4
// CMYK as Adobe's files hold it, inverted), at quality 100 with no chroma
// subsampling; stored as YCCK when ycck, progressive when asked, with an
// EXIF orientation when orientation is 1-8.
struct JpegFixture {
    int width = 0, height = 0, channels = 3;
    std::vector<uint8_t> samples;
    bool ycck = false;
    bool progressive = false;
    int orientation = 0;
};
std::vector<unsigned char> jpegBytes(const JpegFixture& jpeg);
