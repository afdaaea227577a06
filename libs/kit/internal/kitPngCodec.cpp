/*
 * Turns PNG bytes in memory into 8-bit pixels and writes pixels to an open file as PNG. decodePng
 * and encodePng own the libpng structs and the reason string, while readImage and writeImage hold
 * the setjmp and do the work that may fail. An error inside libpng reaches failed, which fills the
 * caller's reason and jumps back there, so the helper returns false and its caller still frees the
 * structs.
 */
#include "kitImageCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

// libpng reports errors by longjmp back to the setjmp of the call that
// started the work; everything that must outlive an error is made before
// that setjmp, so no destructor is skipped.

namespace {

// The input and how far it has been read; at never exceeds size, which readBytes relies on when it
// subtracts them.
struct PngReader {
    const unsigned char* bytes;
    size_t size, at;
    std::string message;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    PngReader& in = *static_cast<PngReader*>(png_get_io_ptr(png));
    // Compared with what is left, so no sum can overflow: with size 100 and at 96, a request for 8
    // exceeds the remaining 4 and png_error jumps away before the copy.
    if (count > in.size - in.at)
        png_error(png, "the file ends early");
    std::memcpy(out, in.bytes + in.at, count);
    in.at += count;
}

// The message is kept for the caller's one line; libpng's own printing
// is left out.
void failed(png_structp png, png_const_charp message) {
    auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
    *reason = message;
    // libpng requires that its error handler not return.
    png_longjmp(png, 1);
}

// Ancillary chunks libpng warns of (an sRGB profile it dislikes, a
// misplaced chunk) change no pixel.
void warned(png_structp, png_const_charp) {}

// Must run before setTransforms, whose update changes the colour type recorded in info. Grey with
// transparency counts as 4, there being no two-channel result.
int channelsOf(png_structp png, png_infop info) {
    const int type = png_get_color_type(png, info);
    const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (type == PNG_COLOR_TYPE_GRAY && !transparent)
        return 1;
    if (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_PALETTE)
        return transparent ? 4 : 3;
    return 4;
}

// Every kind to 8-bit grey, RGB or RGBA.
void setTransforms(png_structp png, png_infop info, int channels) {
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // Scales rather than dropping the low byte: the sample 255 of 65535 becomes 1, not 0.
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if (channels == 4 && (type & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    if (channels == 4 && (type & PNG_COLOR_MASK_ALPHA) == 0 &&
        !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // From here png_get_rowbytes reports the transformed layout, which readImage checks.
    png_read_update_info(png, info);
}

bool readImage(png_structp png, png_infop info, ofPixels& out, std::vector<png_bytep>& rows,
               std::string& reason) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Checked before allocating, so a refused header costs no pixel memory.
    reason = kit::sizeRefusal(width, height);
    if (!reason.empty())
        return false;
    const int channels = channelsOf(png, info);
    setTransforms(png, info, channels);
    // libpng writes this many bytes through each row pointer, so a mismatch would overrun the
    // rows: 10 RGB pixels must take exactly 30.
    if (png_get_rowbytes(png, info) != size_t(width) * size_t(channels)) {
        reason = "its pixels are of a kind not read";
        return false;
    }
    out.allocate(int(width), int(height), channels);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.getData() + out.getPixelIndex(0, int(y));
    png_read_image(png, rows.data());
    // Reads the chunks after the pixels too, so a file cut short there also fails.
    png_read_end(png, nullptr);
    return true;
}

// Rows are handed over as stored, so each must hold width times channels bytes.
bool writeImage(png_structp png, png_infop info, const ofPixels& pixels, FILE* file) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    const int channels = pixels.getNumChannels();
    const int type = channels == 1   ? PNG_COLOR_TYPE_GRAY
                     : channels == 3 ? PNG_COLOR_TYPE_RGB
                                     : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, png_uint_32(pixels.getWidth()), png_uint_32(pixels.getHeight()), 8,
                 type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pixels.getHeight(); ++y)
        png_write_row(png, pixels.getData() + pixels.getPixelIndex(0, y));
    png_write_end(png, info);
    return true;
}

} // namespace

namespace kit {

bool decodePng(const unsigned char* bytes, size_t size, ofPixels& out, std::string& reason) {
    PngReader in{bytes, size, 0, {}};
    // The address of reason comes back from png_get_error_ptr in failed, so it must stay a
    // std::string.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, failed, warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        reason = "out of memory";
        return false;
    }
    png_set_read_fn(png, &in, readBytes);
    ofPixels decoded;
    std::vector<png_bytep> rows;
    const bool read = readImage(png, info, decoded, rows, reason);
    png_destroy_read_struct(&png, &info, nullptr);
    // Only a complete image is moved out; after a failure out keeps what it held.
    if (read)
        out = std::move(decoded);
    return read;
}

// The file stays open for the caller, and on failure may hold part of an image.
bool encodePng(const ofPixels& pixels, FILE* file, std::string& reason) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, failed, warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        reason = "out of memory";
        return false;
    }
    const bool written = writeImage(png, info, pixels, file);
    png_destroy_write_struct(&png, &info);
    return written;
}

} // namespace kit
