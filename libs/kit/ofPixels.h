#pragma once

#include "ofTypes.h"

#include <cstddef>
#include <vector>

/// What an image's pixels are: one grey component, red, green and blue,
/// or those and alpha. Each 8 bits.
enum ofImageType {
    OF_IMAGE_GRAYSCALE = 0,
    OF_IMAGE_COLOR = 1,
    OF_IMAGE_COLOR_ALPHA = 2,
    OF_IMAGE_UNDEFINED = 3,
};

/// Pixels in memory: width x height of 1, 3 or 4 channels (grey, RGB,
/// RGBA; straight alpha), 8 bits each, rows from the top with no padding.
class ofPixels {
  public:
    /// Room for width x height pixels of channels (1, 3 or 4) each, all
    /// 0; anything else (or a size of 0) leaves it empty.
    void allocate(int width, int height, int channels);
    void allocate(int width, int height, ofImageType type);
    /// width x height pixels of channels each, copied from data.
    void setFromPixels(const unsigned char* data, int width, int height, int channels);
    void setFromPixels(const unsigned char* data, int width, int height, ofImageType type);
    void clear();
    bool isAllocated() const { return !data.empty(); }

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getNumChannels() const { return channels; }
    int getBytesPerPixel() const { return channels; }
    ofImageType getImageType() const;
    /// Bytes in all: width * height * channels.
    size_t size() const { return data.size(); }
    unsigned char* getData() { return data.data(); }
    const unsigned char* getData() const { return data.data(); }
    unsigned char& operator[](size_t i) { return data[i]; }
    const unsigned char& operator[](size_t i) const { return data[i]; }
    /// The index of the first byte of pixel (x, y).
    size_t getPixelIndex(int x, int y) const {
        return (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
    }

    /// The pixel at (x, y) (within the pixels), grey spread to red, green
    /// and blue; opaque where there is no alpha.
    ofColor getColor(int x, int y) const;
    /// Sets the pixel at (x, y), within the pixels; a grey pixel takes the
    /// colour's mean of red, green and blue. Components are truncated to
    /// whole numbers and kept to 0-255.
    void setColor(int x, int y, const ofColor& color);

    /// The same pixels in channels (1, 3 or 4) each: grey from RGB by the
    /// Rec. 601 weights, opaque alpha where there was none.
    void setNumChannels(int channels);
    /// The pixels flipped top for bottom, or left for right.
    void mirror(bool vertically, bool horizontally);

  private:
    std::vector<unsigned char> data;
    int width = 0, height = 0, channels = 0;
};
