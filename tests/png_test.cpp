// The PNG writer on its own: an image surface encoded by duoWritePng, read
// back with libpng, each pixel as it was painted (straight, not
// premultiplied), and a failing write reported. The file side alone: no
// display, no kit.

#include "duoPng.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// cairo's ARGB32 word: alpha high, colours premultiplied.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// An image surface holding pixels, each row padded to stride bytes (0: as
// cairo pads them).
class Painted {
  public:
    Painted(int width, int height, const std::vector<uint32_t>& pixels, int stride = 0) {
        if (stride == 0)
            stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
        // The padding holds what no pixel does, so a read of it shows.
        data.assign(static_cast<size_t>(stride) * height, 0x5a);
        for (int y = 0; y < height; ++y)
            std::memcpy(&data[static_cast<size_t>(y) * stride],
                        &pixels[static_cast<size_t>(y) * width], 4 * static_cast<size_t>(width));
        surface = cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_ARGB32, width,
                                                      height, stride);
    }
    ~Painted() { cairo_surface_destroy(surface); }
    Painted(const Painted&) = delete;
    Painted& operator=(const Painted&) = delete;

    cairo_surface_t* surface;

  private:
    std::vector<unsigned char> data;
};

cairo_status_t toString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct Decoded {
    png_uint_32 width = 0, height = 0;
    png_uint_32 format = 0;
    std::vector<uint8_t> rgba; // straight, 4 bytes a pixel
    std::string error;
};

// libpng's own reading of the bytes: the header as written, the pixels as
// straight RGBA whatever the colour type.
Decoded decode(const std::string& bytes) {
    Decoded d;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        d.error = image.message;
        return d;
    }
    d.width = image.width;
    d.height = image.height;
    d.format = image.format;
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr))
        d.error = image.message;
    png_image_free(&image);
    return d;
}

TEST(Png, ReadsBackWithItsSizeAndEveryPixelAsPainted) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<uint32_t> pixels;
        // As libpng reads them: R, G, B, A a pixel.
        std::vector<uint8_t> expected;
        bool alpha; // written with an alpha channel
    };
    const Case cases[] = {
        {"opaque, as a page is: RGB",
         3,
         2,
         {argb(255, 255, 0, 0), argb(255, 0, 255, 0), argb(255, 0, 0, 255), argb(255, 1, 2, 3),
          argb(255, 255, 255, 255), argb(255, 0, 0, 0)},
         {255, 0, 0, 255, 0,   255, 0,   255, 0, 0, 255, 255,
          1,   2, 3, 255, 255, 255, 255, 255, 0, 0, 0,   255},
         false},
        // Premultiplied by alpha 51 (0.2): 17 is 85 straight, 51 is 255.
        {"translucent: straight RGBA",
         2,
         2,
         {argb(51, 51, 17, 0), argb(0, 0, 0, 0), argb(255, 9, 8, 7), argb(51, 0, 0, 51)},
         {255, 85, 0, 51, 0, 0, 0, 0, 9, 8, 7, 255, 0, 0, 255, 51},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Painted image(c.width, c.height, c.pixels);
        std::string bytes;
        EXPECT_EQ(duoWritePng(image.surface, toString, &bytes), CAIRO_STATUS_SUCCESS);
        const Decoded d = decode(bytes);
        ASSERT_EQ(d.error, "");
        EXPECT_EQ(d.width, png_uint_32(c.width));
        EXPECT_EQ(d.height, png_uint_32(c.height));
        EXPECT_EQ((d.format & PNG_FORMAT_FLAG_ALPHA) != 0, c.alpha);
        EXPECT_EQ(d.rgba, c.expected);
    }
}

TEST(Png, RowsLongerThanTheirPixelsAreReadAsTheirPixels) {
    // An image whose rows are longer than their pixels, as a surface made
    // for an app's own memory may be; a pattern unlike its neighbours in
    // each pixel shows a row read from the wrong place or at the wrong
    // length.
    const int width = 13, height = 7;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> expected;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t r = static_cast<uint8_t>(x * 19), g = static_cast<uint8_t>(y * 37),
                          b = static_cast<uint8_t>(x * y);
            pixels.push_back(argb(255, r, g, b));
            expected.insert(expected.end(), {r, g, b, 255});
        }
    const Painted image(width, height, pixels, 4 * width + 12);
    std::string bytes;
    EXPECT_EQ(duoWritePng(image.surface, toString, &bytes), CAIRO_STATUS_SUCCESS);
    const Decoded d = decode(bytes);
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.rgba, expected);
}

struct FailingSink {
    size_t accepted = 0;
    size_t room; // bytes taken before every write fails
    int calls = 0, callsAfterFailing = 0;
};

cairo_status_t failAfterRoom(void* closure, const unsigned char*, unsigned int length) {
    FailingSink* sink = static_cast<FailingSink*>(closure);
    ++sink->calls;
    if (sink->accepted + length > sink->room) {
        ++sink->callsAfterFailing;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    sink->accepted += length;
    return CAIRO_STATUS_SUCCESS;
}

TEST(Png, AFailedWriteIsReportedAndNothingMoreIsWritten) {
    // A first write refused (the signature), and one refused mid-image.
    std::vector<uint32_t> noise;
    uint32_t seed = 1;
    for (int i = 0; i < 64 * 64; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise.push_back(argb(255, seed >> 24, (seed >> 16) & 0xff, (seed >> 8) & 0xff));
    }
    for (const size_t room : {size_t(0), size_t(2000)}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        const Painted image(64, 64, noise);
        FailingSink sink;
        sink.room = room;
        EXPECT_EQ(duoWritePng(image.surface, failAfterRoom, &sink), CAIRO_STATUS_WRITE_ERROR);
        EXPECT_EQ(sink.callsAfterFailing, 1) << "writes went on after the first failed";
        EXPECT_LE(sink.accepted, room);
    }
}

TEST(Png, AnImageOfNoPixelsIsRefused) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 5);
    std::string bytes;
    EXPECT_EQ(duoWritePng(image, toString, &bytes), CAIRO_STATUS_INVALID_SIZE);
    EXPECT_EQ(bytes, "");
    cairo_surface_destroy(image);
}

} // namespace
