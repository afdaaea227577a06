#include "pngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

// libpng leaves a failed read through longjmp, so what it fills in is plain
// data owned by the caller.
struct ReadFailure {
    char message[256] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<ReadFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

// A warning names something libpng could read past; the checks that matter
// are on the header and the pixels.
void onWarning(png_structp, png_const_charp) {}

// No object with a destructor lives in this frame, which libpng may leave
// by longjmp from any of its calls.
bool decode(std::FILE* file, PngFile& out, std::vector<png_byte>& rgba,
            std::vector<png_bytep>& rows, ReadFailure& failure) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    png_get_IHDR(png, info, &width, &height, &out.bitDepth, &out.colourType, nullptr, nullptr,
                 nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);

    // Any depth and colour type comes out as 8-bit RGBA, so the header
    // alone tells what the file holds.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const size_t stride = static_cast<size_t>(width) * 4;
    rgba.resize(stride * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgba.data() + y * stride;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

PngFile readPngFile(const std::string& path) {
    PngFile out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        out.error = "cannot open " + path;
        return out;
    }
    std::vector<png_byte> rgba;
    std::vector<png_bytep> rows;
    ReadFailure failure;
    const bool read = decode(file, out, rgba, rows, failure);
    std::fclose(file);
    if (!read) {
        out.error = failure.message[0] != '\0' ? failure.message : "libpng could not start";
        return out;
    }
    out.image.width = out.width;
    out.image.height = out.height;
    out.image.pixels.resize(rgba.size() / 4);
    for (size_t i = 0; i < out.image.pixels.size(); ++i) {
        const png_byte* p = &rgba[i * 4];
        out.image.pixels[i] = static_cast<uint32_t>(p[3]) << 24 |
                              static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
                              p[2];
    }
    return out;
}
