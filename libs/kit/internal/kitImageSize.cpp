/*
 * Sniffs a file's format from its leading bytes and turns unusable dimensions into a message; both
 * keep no state.
 */
#include "kitImageCodec.h"
#include "ofImage.h"

#include <cstring>

namespace kit {

ImageFormat formatOf(const unsigned char* bytes, size_t size) {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first, so a shorter or empty buffer is never read past its end.
    if (size >= sizeof png && std::memcmp(bytes, png, sizeof png) == 0)
        return ImageFormat::png;
    if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return ImageFormat::jpeg;
    return ImageFormat::unknown;
}

std::string sizeRefusal(long long width, long long height) {
    if (width <= 0 || height <= 0)
        return "it has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    // The product is reached only with both sides within ofImageMaxSide, so it stays at most that
    // limit squared.
    if (width > ofImageMaxSide || height > ofImageMaxSide || width * height > ofImageMaxPixels)
        return "it is too large (" + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; at most " + std::to_string(ofImageMaxSide) + " a side and " +
               std::to_string(ofImageMaxPixels) + " in all)";
    // Empty lets decodeJpeg carry on.
    return "";
}

} // namespace kit
