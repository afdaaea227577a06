#pragma once

// Images for the file side's tests, made and decoded here with libjpeg and
// libpng: the file's bytes, and its pixels as a reader decodes them, in the
// shape the kit hands a device (duoImage, ofDeviceImage's fields).

#include "duoImage.h"

#include <string>
#include <vector>

struct TestImage {
    int width = 0, height = 0;
    // Straight RGBA, rows from the top: what the file decodes to.
    std::vector<unsigned char> rgba;
    // The file's own bytes.
    std::string encoded;
    std::string mimeType;
    bool cmyk = false;

    // The image as the kit hands it to a device, its own bytes with it
    // (withBytes) or not.
    duoImage view(unsigned long long id, bool smooth = true, bool withBytes = true) const;
};

// A gradient photo of w x h as a baseline JPEG of the given quality.
TestImage jpegImage(int w, int h, int quality = 90);
// The same scene as a CMYK JPEG (Adobe-inverted, as photo tools write it),
// decoded by libjpeg to RGB.
TestImage cmykJpegImage(int w, int h);
// A w x h PNG of pixels (straight RGBA, rows from the top).
TestImage pngImage(int w, int h, const std::vector<unsigned char>& rgba);
// Pixel art: a w x h checker of four colours, opaque, as a PNG.
TestImage pixelArt(int w, int h);
