/*
 * Fills pixel buffers from small per-pixel formulas and hands them to an ofImage, and sends the
 * photo on through a temporary JPEG. Each accessor builds its picture on the first call and
 * returns a reference to that same static object afterwards.
 */
#include "parityImages.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The pixel function must write exactly as many bytes as the type has channels: a fourth byte in a
// three-channel image would spill into the next pixel, and past the buffer at the last one.
ofImage made(int w, int h, ofImageType type, void (*pixel)(int x, int y, unsigned char* out)) {
    const int channels = type == OF_IMAGE_COLOR_ALPHA ? 4 : 3;
    std::vector<unsigned char> data(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixel(x, y, &data[(static_cast<size_t>(y) * w + x) * channels]);
    ofImage image;
    image.setFromPixels(data.data(), w, h, type);
    return image;
}

// Soft gradients with a dark disc and a bright band: what a photo holds.
void photoPixel(int x, int y, unsigned char* out) {
    const double d = std::hypot(x - 40.0, y - 20.0);
    const double disc = d < 10 ? 0.35 : 1.0;
    // At 64 x 48 the largest red is 60 + 3 * 63 = 249 and the largest green 90 + 3 * 47 = 231, so
    // both fit a byte.
    out[0] = static_cast<unsigned char>((60 + 3 * x) * disc);
    out[1] = static_cast<unsigned char>((90 + 3 * y) * disc);
    out[2] = static_cast<unsigned char>((y > 30 && y < 36 ? 240 : 120) * disc);
}

void pixelArtPixel(int x, int y, unsigned char* out) {
    static const unsigned char palette[4][3] = {
        {230, 60, 60}, {60, 200, 90}, {70, 90, 240}, {250, 230, 60}};
    const unsigned char* c = palette[(x * 3 + y * 5 + (x * y) % 3) % 4];
    out[0] = c[0];
    out[1] = c[1];
    out[2] = c[2];
}

// Alpha falling from opaque at the left to clear at the right.
void translucentPixel(int x, int y, unsigned char* out) {
    out[0] = static_cast<unsigned char>(200 - 2 * y);
    out[1] = 80;
    out[2] = static_cast<unsigned char>(120 + 2 * x);
    // The 47 is the last column of a 48 pixel wide image: x = 0 gives 255, x = 24 gives 255 - 130
    // = 125, x = 47 gives 0.
    out[3] = static_cast<unsigned char>(255 - 255 * x / 47);
}

ofImage photo() {
    // Through a JPEG file: the pixels the window shows are the JPEG's
    // decoded, and the image carries the JPEG's bytes.
    const ofImage drawn = made(64, 48, OF_IMAGE_COLOR, photoPixel);
    // The process id keeps test processes running at the same time from overwriting each other's
    // JPEG.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("parity-photo-" + std::to_string(getpid()) + ".jpg"))
                                 .string();
    ofImage loaded;
    if (!drawn.save(path) || !loaded.load(path))
        std::fprintf(stderr, "parity: the photo could not go through %s\n", path.c_str());
    std::remove(path.c_str());
    return loaded;
}

} // namespace

const ofImage& parityPhoto() {
    static const ofImage image = photo();
    return image;
}

const ofImage& parityPixelArt() {
    static const ofImage image = [] {
        ofImage art = made(8, 8, OF_IMAGE_COLOR, pixelArtPixel);
        // Nearest filtering keeps the enlarged pixels hard-edged squares instead of blending
        // neighbours.
        art.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
        return art;
    }();
    return image;
}

const ofImage& parityTranslucentImage() {
    static const ofImage image = made(48, 36, OF_IMAGE_COLOR_ALPHA, translucentPixel);
    return image;
}
