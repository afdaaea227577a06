#include "duoSvgImages.h"

#include <algorithm>
#include <cstring>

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
