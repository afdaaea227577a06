#include "duoPng.h"

#include <png.h>
#include <zlib.h>

#include <cmath>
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
// Where alpha is 255 the colours are straight already.
void toStraightRgba(const unsigned char* row, int width, unsigned char* out) {
    for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + 4 * static_cast<size_t>(x), sizeof pixel);
        const uint32_t a = pixel >> 24;
        uint32_t channel[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
        if (a != 255)
            for (uint32_t& c : channel)
                c = a == 0 ? 0 : (c * 255 + a / 2) / a;
        *out++ = static_cast<unsigned char>(channel[0]);
        *out++ = static_cast<unsigned char>(channel[1]);
        *out++ = static_cast<unsigned char>(channel[2]);
        *out++ = static_cast<unsigned char>(a);
    }
}

void toRgb(const unsigned char* row, int width, unsigned char* out) {
    for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + 4 * static_cast<size_t>(x), sizeof pixel);
        *out++ = static_cast<unsigned char>(pixel >> 16);
        *out++ = static_cast<unsigned char>(pixel >> 8);
        *out++ = static_cast<unsigned char>(pixel);
    }
}

bool opaque(const unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + 4 * static_cast<size_t>(x), sizeof pixel);
            if ((pixel >> 24) != 255)
                return false;
        }
    }
    return true;
}

struct Image {
    const unsigned char* data;
    int width, height, stride;
    bool opaque;
    unsigned char* row;         // room for one converted row
    png_uint_32 pixelsPerMetre; // 0: no resolution
};

// No object with a destructor lives in this frame: libpng reports errors
// by longjmp back to it.
cairo_status_t encode(const Image& image, Sink* sink) {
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
    // A page is mostly flat colour, which zlib's fastest level with the
    // Sub filter packs about as small as its default level with filters
    // chosen row by row, in a fraction of the time (docs/BENCHMARKS.md).
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8,
                 image.opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.pixelsPerMetre > 0)
        png_set_pHYs(png, info, image.pixelsPerMetre, image.pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row =
            image.data + static_cast<size_t>(y) * static_cast<size_t>(image.stride);
        if (image.opaque)
            toRgb(row, image.width, image.row);
        else
            toStraightRgba(row, image.width, image.row);
        png_write_row(png, image.row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

cairo_status_t duoWritePng(cairo_surface_t* image, cairo_write_func_t write, void* closure,
                           double pixelsPerInch) {
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    // A PNG has at least one pixel each way.
    if (width <= 0 || height <= 0)
        return CAIRO_STATUS_INVALID_SIZE;
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 4);
    // An inch is 0.0254 metres exactly.
    const double perMetre = pixelsPerInch / 0.0254;
    const png_uint_32 pixelsPerMetre = perMetre >= 1 && perMetre < 4294967295.0
                                           ? static_cast<png_uint_32>(std::lround(perMetre))
                                           : 0;
    const Image source = {
        data,       width,         height, stride, opaque(data, width, height, stride),
        row.data(), pixelsPerMetre};
    Sink sink = {write, closure, CAIRO_STATUS_SUCCESS};
    return encode(source, &sink);
}
