/*
 * Keeps an image's bytes in one contiguous vector, beside the width, height and channel count
 * needed to read it. allocate either sets all of these together or empties them all, so the byte
 * count matches width * height * channels. The copying, converting and flipping methods work from
 * that agreement, and single pixels are reached through getPixelIndex.
 */
#include "ofPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int channelsOf(ofImageType type) {
    switch (type) {
    case OF_IMAGE_GRAYSCALE:
        return 1;
    case OF_IMAGE_COLOR:
        return 3;
    case OF_IMAGE_COLOR_ALPHA:
        return 4;
    // OF_IMAGE_UNDEFINED lands here; allocate refuses a count of 0, so such a type empties the
    // pixels.
    default:
        return 0;
    }
}

unsigned char component(float v) {
    // The negated test sends NaN to 0 along with the negative values, so the conversion below sees
    // only numbers from 0 to 255.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : (unsigned char)(int(v));
}

// Rec. 601 luma, rounded.
unsigned char greyOf(int r, int g, int b) {
    // The weights add up to 1000, so white stays 255; pure red gives (76245 + 500) / 1000 = 76.
    return (unsigned char)((299 * r + 587 * g + 114 * b + 500) / 1000);
}

} // namespace

void ofPixels::allocate(int w, int h, int n) {
    if (w <= 0 || h <= 0 || (n != 1 && n != 3 && n != 4)) {
        clear();
        return;
    }
    // Multiplied as size_t, since the product of a large image's sides could overflow an int.
    data.assign(size_t(w) * size_t(h) * size_t(n), 0);
    width = w, height = h, channels = n;
}

void ofPixels::allocate(int w, int h, ofImageType type) {
    allocate(w, h, channelsOf(type));
}

void ofPixels::setFromPixels(const unsigned char* from, int w, int h, int n) {
    allocate(w, h, n);
    // A null source leaves the pixels allocated and all 0.
    if (isAllocated() && from != nullptr)
        std::memcpy(data.data(), from, data.size());
}

void ofPixels::setFromPixels(const unsigned char* from, int w, int h, ofImageType type) {
    setFromPixels(from, w, h, channelsOf(type));
}

void ofPixels::clear() {
    data.clear();
    data.shrink_to_fit();
    width = height = channels = 0;
}

ofImageType ofPixels::getImageType() const {
    switch (channels) {
    case 1:
        return OF_IMAGE_GRAYSCALE;
    case 3:
        return OF_IMAGE_COLOR;
    case 4:
        return OF_IMAGE_COLOR_ALPHA;
    default:
        return OF_IMAGE_UNDEFINED;
    }
}

ofColor ofPixels::getColor(int x, int y) const {
    const unsigned char* p = &data[getPixelIndex(x, y)];
    if (channels == 1)
        return ofColor(p[0], p[0], p[0]);
    return ofColor(p[0], p[1], p[2], channels == 4 ? p[3] : 255);
}

void ofPixels::setColor(int x, int y, const ofColor& color) {
    unsigned char* p = &data[getPixelIndex(x, y)];
    const unsigned char r = component(color.r), g = component(color.g), b = component(color.b);
    if (channels == 1) {
        // Unweighted, unlike the grey of setNumChannels: pure red gives 85 here and 76 there.
        p[0] = (unsigned char)((r + g + b) / 3);
        return;
    }
    p[0] = r, p[1] = g, p[2] = b;
    if (channels == 4)
        p[3] = component(color.a);
}

void ofPixels::setNumChannels(int n) {
    if (!isAllocated() || n == channels || (n != 1 && n != 3 && n != 4))
        return;
    // A second buffer, because widening pixels in place would overwrite ones not yet read.
    std::vector<unsigned char> to(size_t(width) * size_t(height) * size_t(n));
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = &data[i * size_t(channels)];
        unsigned char* q = &to[i * size_t(n)];
        const int r = p[0], g = channels == 1 ? p[0] : p[1], b = channels == 1 ? p[0] : p[2];
        const int a = channels == 4 ? p[3] : 255;
        if (n == 1) {
            q[0] = greyOf(r, g, b);
            continue;
        }
        q[0] = (unsigned char)r, q[1] = (unsigned char)g, q[2] = (unsigned char)b;
        if (n == 4)
            q[3] = (unsigned char)a;
    }
    data = std::move(to);
    channels = n;
}

void ofPixels::mirror(bool vertically, bool horizontally) {
    if (!isAllocated())
        return;
    const size_t row = size_t(width) * size_t(channels);
    // Rows swap in pairs, so the middle row of an odd height stays where it is.
    if (vertically)
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(&data[size_t(y) * row], &data[size_t(y) * row] + row,
                             &data[size_t(height - 1 - y) * row]);
    // Whole pixels swap, so the order of components within each is kept.
    if (horizontally)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x)
                std::swap_ranges(&data[getPixelIndex(x, y)], &data[getPixelIndex(x, y)] + channels,
                                 &data[getPixelIndex(width - 1 - x, y)]);
}
