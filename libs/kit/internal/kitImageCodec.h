#pragma once

#include "ofPixels.h"

#include <cstddef>
#include <cstdio>
#include <string>

// PNG and JPEG to pixels and back, by libpng and libjpeg. Each decoder
// refuses an image past the kit's pixel budget (ofImage.h) from its header,
// before allocating, and says why in reason. Not part of the public
// interface.
namespace kit {

enum class ImageFormat { unknown, png, jpeg };

// Told by the file's first bytes.
ImageFormat formatOf(const unsigned char* bytes, size_t size);

// The reason an image of width x height cannot be had, or empty.
std::string sizeRefusal(long long width, long long height);

// Grey, RGB or RGBA as the file holds them: a grey PNG or JPEG stays grey,
// a PNG with alpha or a transparent colour is RGBA.
bool decodePng(const unsigned char* bytes, size_t size, ofPixels& out, std::string& reason);

// The JPEG's pixels turned as its EXIF orientation says. orientation: the
// EXIF value (1 when there is none, or it is not 1-8); cmyk: it was CMYK
// or YCCK, converted to RGB.
struct JpegFacts {
    int orientation = 1;
    bool cmyk = false;
};
bool decodeJpeg(const unsigned char* bytes, size_t size, ofPixels& out, JpegFacts& facts,
                std::string& reason);

// Written to file, which the caller opened and closes.
bool encodePng(const ofPixels& pixels, FILE* file, std::string& reason);
bool encodeJpeg(const ofPixels& pixels, FILE* file, int quality, std::string& reason);

} // namespace kit
