#include "duoPng.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Sink {
    cairo_write_func_t write;
    void* closure;
    cairo_status_t status;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    // cairo's write functions take at most an unsigned int at a time.
    while (length > 0 && sink->status == CAIRO_STATUS_SUCCESS) {
        const unsigned int chunk =
            length > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(length);
        sink->status = sink->write(sink->closure, data, chunk);
        data += chunk;
        length -= chunk;
    }
    if (sink->status != CAIRO_STATUS_SUCCESS)
        png_error(png, "write failed");
}

void flushNothing(png_structp) {}

// libpng's own handlers print a line of their own on standard error; the
// canvas reports a failed save once, on one line naming the file, so an
// error only returns to encode() and a warning is dropped.
[[noreturn]] void returnOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// cairo stores each pixel as one native 32-bit word, alpha in the high
// byte, colours multiplied by alpha; PNG wants them straight, in order.
void toStraightRgba(const unsigned char* data, int width, int height, int stride,
                    std::vector<unsigned char>& rgba) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    unsigned char* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + 4 * static_cast<size_t>(x), sizeof pixel);
            const uint32_t a = pixel >> 24;
            uint32_t channel[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
            for (uint32_t& c : channel)
                c = a == 0 ? 0 : (c * 255 + a / 2) / a;
            *out++ = static_cast<unsigned char>(channel[0]);
            *out++ = static_cast<unsigned char>(channel[1]);
            *out++ = static_cast<unsigned char>(channel[2]);
            *out++ = static_cast<unsigned char>(a);
        }
    }
}

// No object with a destructor lives in this frame: libpng reports errors
// by longjmp back to it.
cairo_status_t encode(const unsigned char* rgba, int width, int height, Sink* sink) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, returnOnError, ignoreWarning);
    if (png == nullptr)
        return CAIRO_STATUS_NO_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return CAIRO_STATUS_NO_MEMORY;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return sink->status != CAIRO_STATUS_SUCCESS ? sink->status : CAIRO_STATUS_WRITE_ERROR;
    }
    png_set_write_fn(png, sink, writeBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba + static_cast<size_t>(y) * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

cairo_status_t duoWritePng(cairo_surface_t* image, cairo_write_func_t write, void* closure) {
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    // A PNG has at least one pixel each way.
    if (width <= 0 || height <= 0)
        return CAIRO_STATUS_INVALID_SIZE;
    std::vector<unsigned char> rgba;
    toStraightRgba(cairo_image_surface_get_data(image), width, height,
                   cairo_image_surface_get_stride(image), rgba);
    Sink sink = {write, closure, CAIRO_STATUS_SUCCESS};
    return encode(rgba.data(), width, height, &sink);
}
