/*
 * Reads a PNG in three passes over the same path: libpng's simplified API gives bit depth and
 * colour type, a low-level read gives the pHYs values, and decodePng gives size and pixels. The
 * first pass to fail puts its message in error and ends the read. An error still empty after the
 * last pass marks success.
 */
#include "pngFile.h"

#include "soundDocument.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// The pHYs chunk as libpng reads it from the file's header; false when the
// header cannot be read.
bool readResolution(const std::string& path, PngFile& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool read = false;
    // On an error libpng jumps back here with a non-zero value, so the block is skipped and read
    // stays false.
    if (info != nullptr && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_uint_32 x = 0, y = 0;
        int unit = PNG_RESOLUTION_UNKNOWN;
        // A file without pHYs still counts as read; the resolution keeps its zeros.
        if (png_get_pHYs(png, info, &x, &y, &unit) != 0) {
            out.pixelsPerMetreX = x;
            out.pixelsPerMetreY = y;
            out.resolutionInMetres = unit == PNG_RESOLUTION_METER;
        }
        read = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return read;
}

} // namespace

PngFile readPngFile(const std::string& path) {
    PngFile out;
    // The header as the file has it; the pixels then come from the decoder
    // the sound-file check uses, as 8-bit straight RGBA whatever the file.
    png_image header;
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.c_str())) {
        out.error = std::string("libpng: ") + header.message;
        return out;
    }
    const png_uint_32 format = header.format;
    png_image_free(&header);
    out.bitDepth = (format & PNG_FORMAT_FLAG_LINEAR) ? 16 : 8;
    // Tested before the colour flag, which a palette file carries too and would pass for RGB.
    if (format & PNG_FORMAT_FLAG_COLORMAP)
        out.colourType = PNG_COLOR_TYPE_PALETTE;
    else if (format & PNG_FORMAT_FLAG_COLOR)
        out.colourType =
            (format & PNG_FORMAT_FLAG_ALPHA) ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    else
        out.colourType =
            (format & PNG_FORMAT_FLAG_ALPHA) ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
    if (!readResolution(path, out)) {
        out.error = "libpng could not read the header of " + path;
        return out;
    }
    out.error = decodePng(path, out.width, out.height, out.image.pixels);
    if (out.error.empty()) {
        out.image.width = out.width;
        out.image.height = out.height;
    } else {
        // A failed decode leaves an empty image, though depth, colour type and resolution stay
        // filled in.
        out.image = Image();
    }
    return out;
}
