#include "duoSvgImages.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char imageStart[] = "<image ";
const size_t imageStartLength = sizeof imageStart - 1;

// FNV-1a over the bytes, with their count.
uint64_t hashOf(const unsigned char* bytes, size_t size) {
    uint64_t h = 14695981039346656037ull ^ size;
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

int sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The bytes of base64 text, up to its first character that is not one.
std::string fromBase64(const char* text, size_t length) {
    std::string bytes;
    bytes.reserve(length / 4 * 3);
    unsigned bits = 0;
    int count = 0;
    for (size_t i = 0; i < length; ++i) {
        const int v = sextet(text[i]);
        if (v < 0)
            break;
        bits = bits << 6 | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xff));
        }
    }
    return bytes;
}

// The value of attribute name in the element, or "".
std::string attribute(const std::string& element, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + key.size();
    const size_t to = element.find('"', from);
    return to == std::string::npos ? std::string() : element.substr(from, to - from);
}

// An unsmoothed PNG of at most this many pixels is written as its pixels'
// squares: readers that ignore image-rendering (librsvg before 2.55, some
// editors) would smooth it, and pixel art is small.
const png_uint_32 mostSquares = 4096;

// The squares of an unsmoothed PNG, a run of one colour along a row to a
// rect, under the id cairo's <use> elements refer to; "" when the bytes are
// no PNG or it has more pixels than that.
std::string asSquares(const std::string& bytes, const std::string& id) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::string();
    if (image.width * image.height > mostSquares || image.width == 0 || image.height == 0) {
        png_image_free(&image);
        return std::string();
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::string();
    }
    // Edges not smoothed, as the window draws a texture's: the squares
    // meet without seams.
    std::string out = "<g id=\"" + id + "\" shape-rendering=\"crispEdges\">\n";
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    char rect[160];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            int run = 1;
            while (x + run < w && std::memcmp(p, p + 4 * run, 4) == 0)
                ++run;
            if (p[3] == 255)
                std::snprintf(rect, sizeof rect,
                              "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" "
                              "fill=\"#%02x%02x%02x\"/>\n",
                              x, y, run, p[0], p[1], p[2]);
            else if (p[3] > 0)
                std::snprintf(rect, sizeof rect,
                              "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" "
                              "fill=\"#%02x%02x%02x\" fill-opacity=\"%.4g\"/>\n",
                              x, y, run, p[0], p[1], p[2], p[3] / 255.0);
            else
                rect[0] = '\0';
            out += rect;
            x += run;
        }
    out += "</g>\n";
    return out;
}

} // namespace

duoSvgImages::duoSvgImages(cairo_write_func_t next, void* closure)
    : next(next), closure(closure), inImage(false), scanned(0), status(CAIRO_STATUS_SUCCESS) {}

void duoSvgImages::add(const unsigned char* bytes, size_t size, bool smooth) {
    smoothness[hashOf(bytes, size)].push_back(smooth);
}

cairo_status_t duoSvgImages::passOn(const char* data, size_t length) {
    // cairo's write functions take at most an unsigned int at a time.
    while (length > 0 && status == CAIRO_STATUS_SUCCESS) {
        const unsigned int chunk =
            length > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(length);
        status = next(closure, reinterpret_cast<const unsigned char*>(data), chunk);
        data += chunk;
        length -= chunk;
    }
    return status;
}

cairo_status_t duoSvgImages::passImage() {
    // held is one whole element, "<image ... />".
    const char key[] = "base64,";
    const size_t at = held.find(key);
    if (at != std::string::npos) {
        const size_t from = at + sizeof key - 1;
        const size_t to = held.find('"', from);
        const std::string bytes =
            fromBase64(held.data() + from, (to == std::string::npos ? held.size() : to) - from);
        auto known = smoothness.find(
            hashOf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        if (known != smoothness.end() && !known->second.empty()) {
            const bool smooth = known->second.front();
            if (known->second.size() > 1)
                known->second.pop_front();
            const std::string squares =
                smooth ? std::string() : asSquares(bytes, attribute(held, "id"));
            if (!squares.empty())
                held = squares;
            else
                held.insert(imageStartLength, smooth ? "image-rendering=\"optimizeQuality\" "
                                                     : "image-rendering=\"optimizeSpeed\" ");
        }
    }
    passOn(held.data(), held.size());
    held.clear();
    inImage = false;
    return status;
}

cairo_status_t duoSvgImages::write(void* closure, const unsigned char* data, unsigned int length) {
    duoSvgImages* self = static_cast<duoSvgImages*>(closure);
    self->held.append(reinterpret_cast<const char*>(data), length);
    while (self->status == CAIRO_STATUS_SUCCESS) {
        if (self->inImage) {
            // No '>' is in base64, so the first ends the element.
            const size_t close = self->held.find('>', self->scanned);
            if (close == std::string::npos) {
                self->scanned = self->held.size();
                break;
            }
            const size_t end = close + 1;
            std::string rest = self->held.substr(end);
            self->held.resize(end);
            self->passImage();
            self->held = std::move(rest);
            continue;
        }
        const size_t start = self->held.find(imageStart);
        if (start == std::string::npos) {
            // Kept back: what could be the start of "<image " cut short.
            const size_t keep = std::min(self->held.size(), imageStartLength - 1);
            self->passOn(self->held.data(), self->held.size() - keep);
            self->held.erase(0, self->held.size() - keep);
            break;
        }
        self->passOn(self->held.data(), start);
        self->held.erase(0, start);
        self->inImage = true;
        self->scanned = 0;
    }
    return self->status;
}

cairo_status_t duoSvgImages::finish() {
    passOn(held.data(), held.size());
    held.clear();
    inImage = false;
    return status;
}
