#pragma once

#include "duoImage.h"
#include "ofDevice.h"

// The kit's image as the file side takes it: the same fields, so that the
// recording needs no kit header.
inline duoImage duoImageOf(const ofDeviceImage& img) {
    duoImage out;
    out.pixels = img.pixels;
    out.width = img.width;
    out.height = img.height;
    out.encoded = img.encoded;
    out.encodedSize = img.encodedSize;
    out.mimeType = img.mimeType;
    out.id = img.id;
    out.smooth = img.smooth;
    out.cmyk = img.cmyk;
    return out;
}
