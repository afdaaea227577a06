#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A rendered page or a screen capture: rows top to bottom, 0xAARRGGBB.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return pixels.empty(); }
    // Writes a PNG (through ImageMagick) for a person to look at.
    bool save(const std::string& pngPath) const;
};

inline int red(uint32_t argb) {
    return (argb >> 16) & 0xff;
}
inline int green(uint32_t argb) {
    return (argb >> 8) & 0xff;
}
inline int blue(uint32_t argb) {
    return argb & 0xff;
}
