/*
 * Decodes PNG files to pixel words through libpng's simplified API. Both public functions go
 * through decode and differ in the check they pass: pngFault refuses a wrong format or size before
 * any row is read, decodePng refuses nothing.
 */
#include "soundDocument.h"

#include <png.h>

#include <cstring>

namespace {

// Decodes every row, in the byte order of a little-endian 0xAARRGGBB word
// with straight alpha, whatever the file holds: a short or damaged file
// fails here. check sees the file's own header first and may refuse it.
template <typename Check>
std::string decode(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height,
                   Check check) {
    png_image image;
    // libpng wants the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return path + ": libpng: " + image.message;
    // The check has to run here: image.format still describes the file, and is replaced below by
    // the format wanted for the output.
    const std::string refused = check(image);
    if (!refused.empty()) {
        // A finished or failed read releases libpng's state itself; stopping between the two calls
        // does not.
        png_image_free(&image);
        return path + ": " + refused;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    image.format = PNG_FORMAT_BGRA;
    pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    // A row stride of 0 means rows packed without gaps, which is how pixels is sized.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return path + ": libpng: " + image.message;
    return "";
}

} // namespace

std::string pngFault(const std::string& path, int width, int height,
                     std::vector<uint32_t>* pixels) {
    std::vector<uint32_t> decoded;
    int w = 0, h = 0;
    const std::string fault = decode(path, decoded, w, h, [&](const png_image& image) {
        if (image.format != PNG_FORMAT_RGBA && image.format != PNG_FORMAT_RGB)
            return "not 8-bit RGB or RGBA (libpng format " + std::to_string(image.format) + ")";
        if (image.width != static_cast<png_uint_32>(width) ||
            image.height != static_cast<png_uint_32>(height))
            return std::to_string(image.width) + " x " + std::to_string(image.height) +
                   " pixels, not " + std::to_string(width) + " x " + std::to_string(height);
        return std::string();
    });
    // The caller's vector is replaced only when the file passed; after a fault it keeps what it
    // held.
    if (fault.empty() && pixels)
        pixels->swap(decoded);
    return fault;
}

std::string decodePng(const std::string& path, int& width, int& height,
                      std::vector<uint32_t>& pixels) {
    return decode(path, pixels, width, height, [](const png_image&) { return std::string(); });
}
