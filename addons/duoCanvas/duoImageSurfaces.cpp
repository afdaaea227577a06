#include "duoImageSurfaces.h"

#include "duoBackend.h"
#include "duoUtf8.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A tint component as the window applies it, on the 0-255 scale.
int tintLevel(float unit) {
    if (!(unit > 0.0f))
        return 0;
    return unit < 1.0f ? static_cast<int>(std::lround(unit * 255.0f)) : 255;
}

int times(int value, int level) {
    return (value * level + 127) / 255;
}

bool anyTranslucent(const duoImage& img) {
    const size_t count = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
    for (size_t i = 0; i < count; ++i)
        if (img.pixels[4 * i + 3] != 255)
            return true;
    return false;
}

// cairo keeps mime data by reference: the surface holds a copy of its own,
// which may outlive the image it came from.
void attachCopy(cairo_surface_t* surface, const char* mimeType, const void* bytes, size_t size) {
    void* copy = std::malloc(size);
    if (copy == nullptr)
        return;
    std::memcpy(copy, bytes, size);
    if (cairo_surface_set_mime_data(surface, mimeType, static_cast<const unsigned char*>(copy),
                                    size, std::free, copy) != CAIRO_STATUS_SUCCESS)
        std::free(copy);
}

} // namespace

duoImageSurfaces::~duoImageSurfaces() {
    clear();
}

void duoImageSurfaces::clear() {
    for (auto& entry : surfaces)
        cairo_surface_destroy(entry.second.surface);
    surfaces.clear();
    hasAlpha.clear();
}

void duoImageSurfaces::pageShown() {
    for (auto at = surfaces.begin(); at != surfaces.end();) {
        if (at->second.onThisPage) {
            at->second.onThisPage = false;
            ++at;
        } else {
            cairo_surface_destroy(at->second.surface);
            at = surfaces.erase(at);
        }
    }
}

cairo_surface_t* duoImageSurfaces::surfaceOf(const duoImage& img, const duoImageTint& tint,
                                             cairo_surface_t* document, const duoBackend& backend,
                                             const std::string& path) {
    if (img.pixels == nullptr || !(img.width >= 1 && img.height >= 1) ||
        img.width > duoCairoImageSide || img.height > duoCairoImageSide)
        return nullptr;
    auto known = hasAlpha.find(img.id);
    if (known == hasAlpha.end()) {
        known = hasAlpha.emplace(img.id, anyTranslucent(img)).first;
        if (img.cmyk)
            std::fprintf(stderr,
                         "duoCanvas: %s holds a CMYK JPEG (%d x %d) as its RGB pixels, not its "
                         "own bytes\n",
                         duoPrintableName(path).c_str(), img.width, img.height);
    }
    const bool translucent = known->second;
    // Without blending the window writes the pixels' colours as they are
    // and shows them opaque.
    const bool shownOpaque = translucent && !tint.blending;
    const int r = tintLevel(tint.rgba[0]), g = tintLevel(tint.rgba[1]), b = tintLevel(tint.rgba[2]);
    const Key key{img.id, img.smooth, r, g, b, shownOpaque ? 255 : 256};
    const auto found = surfaces.find(key);
    if (found != surfaces.end()) {
        found->second.onThisPage = true;
        return found->second.surface;
    }

    const bool withAlpha = translucent && !shownOpaque;
    cairo_surface_t* surface = cairo_image_surface_create(
        withAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, img.width, img.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Each channel through a table: the tint's product, then, with alpha,
    // the premultiplication cairo's pixels take.
    unsigned char level[3][256];
    const int levels[3] = {r, g, b};
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            level[c][v] = static_cast<unsigned char>(times(v, levels[c]));
    for (int y = 0; y < img.height; ++y) {
        const unsigned char* in = img.pixels + 4 * static_cast<size_t>(img.width) * y;
        uint32_t* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(stride) * y);
        // cairo's pixels are native words, alpha high, colours multiplied
        // by alpha.
        if (!withAlpha) {
            for (int x = 0; x < img.width; ++x, in += 4)
                out[x] = 0xff000000u | uint32_t(level[0][in[0]]) << 16 |
                         uint32_t(level[1][in[1]]) << 8 | level[2][in[2]];
            continue;
        }
        for (int x = 0; x < img.width; ++x, in += 4) {
            const int a = in[3];
            const uint32_t pr = static_cast<uint32_t>(times(level[0][in[0]], a));
            const uint32_t pg = static_cast<uint32_t>(times(level[1][in[1]], a));
            const uint32_t pb = static_cast<uint32_t>(times(level[2][in[2]], a));
            out[x] = static_cast<uint32_t>(a) << 24 | pr << 16 | pg << 8 | pb;
        }
    }
    cairo_surface_mark_dirty(surface);

    // The file's own bytes stand for the pixels only while nothing was
    // done to them: untinted, and, for a CMYK JPEG, never, since cairo
    // writes its bytes as they are and readers then show its colours
    // inverted.
    const bool untouched = r == 255 && g == 255 && b == 255 && !shownOpaque;
    if (untouched && img.encoded != nullptr && img.encodedSize > 0 && img.mimeType != nullptr) {
        if (std::strcmp(img.mimeType, CAIRO_MIME_TYPE_JPEG) == 0 && !img.cmyk)
            attachCopy(surface, CAIRO_MIME_TYPE_JPEG, img.encoded, img.encodedSize);
        else if (std::strcmp(img.mimeType, CAIRO_MIME_TYPE_PNG) == 0)
            attachCopy(surface, CAIRO_MIME_TYPE_PNG, img.encoded, img.encodedSize);
    }
    char unique[96];
    std::snprintf(unique, sizeof unique, "duoCanvas-image-%llu-%d-%02x%02x%02x-%d", img.id,
                  img.smooth ? 1 : 0, r, g, b, shownOpaque ? 1 : 0);
    attachCopy(surface, CAIRO_MIME_TYPE_UNIQUE_ID, unique, std::strlen(unique));
    backend.imageMade(document, surface, img.smooth);
    surfaces.emplace(key, Held{surface, true});
    return surface;
}
