#include "pngFile.h"

#include "soundDocument.h"

#include <png.h>

#include <cstring>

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
    if (format & PNG_FORMAT_FLAG_COLORMAP)
        out.colourType = PNG_COLOR_TYPE_PALETTE;
    else if (format & PNG_FORMAT_FLAG_COLOR)
        out.colourType =
            (format & PNG_FORMAT_FLAG_ALPHA) ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    else
        out.colourType =
            (format & PNG_FORMAT_FLAG_ALPHA) ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
    out.error = decodePng(path, out.width, out.height, out.image.pixels);
    if (out.error.empty()) {
        out.image.width = out.width;
        out.image.height = out.height;
    } else {
        out.image = Image();
    }
    return out;
}
