#pragma once

#include <cstddef>

// An image as the file side takes it: the kit's ofDeviceImage, field for
// field, so that the recording needs no kit header.
struct duoImage {
    // width x height straight-alpha RGBA pixels, 8 bits each, rows from the
    // top, width * 4 bytes a row.
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The loaded file's own bytes while the pixels are exactly what it
    // decodes to, else null; mimeType "image/jpeg", "image/png" or null.
    const unsigned char* encoded = nullptr;
    size_t encodedSize = 0;
    const char* mimeType = nullptr;
    // Unique in the process for these pixels.
    unsigned long long id = 0;
    // Linear filtering when scaled; off, each pixel a sharp square.
    bool smooth = true;
    // The pixels were converted from a CMYK JPEG.
    bool cmyk = false;
};

// What the window does to an image's pixels as it draws them: multiplies
// them by tint (0-1, the call's colour) and, when blending, by its alpha
// too; without blending the pixels are shown opaque.
struct duoImageTint {
    float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool blending = true;
};
