/*
 * Loads, edits, draws and saves images whose pixels are held in memory. A load reads the whole
 * file, picks a decoder from its bytes and passes the result to adopt, while edits alter or
 * replace the pixels and then call changed. The id ties the parts together: it is 0 for an empty
 * image and renewed at each change, so a texture or RGBA copy made for an older id is known to be
 * stale. Code that writes to the pixels through a reference must call update before the change can
 * be drawn. Drawing ends in getDeviceImage, which describes the image for the devices.
 */
#include "ofImage.h"

#include "kitBatch.h"
#include "kitImage.h"
#include "kitImageCodec.h"
#include "kitState.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// A PNG or JPEG of the largest image allowed is far smaller than this; a
// larger file is refused before it is read.
const long maxFileBytes = 1l << 30;

// Counts up from 1, leaving 0 to mean an image without pixels. The counter is atomic, so images
// made on different threads still get different ids.
unsigned long long nextId() {
    static std::atomic<unsigned long long> last{0};
    return ++last;
}

// Lets a unique_ptr close the file on each early return. The pointer does not call it for null, so
// a failed open needs no care.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Finds the size by seeking to the end, then reads everything in one go. On failure reason is set,
// and bytes may already have been resized, so the caller must not use them.
bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& reason) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    const long size = std::ftell(file.get());
    // Tested while still signed: a -1 from ftell cast to size_t would ask for an enormous buffer.
    if (size < 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (size > maxFileBytes) {
        reason = "the file is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::rewind(file.get());
    bytes.resize(size_t(size));
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        // A short read has two causes: a real error, told by ferror, or a file that shrank after
        // it was measured.
        reason = std::ferror(file.get()) ? std::strerror(errno) : "the file ends early";
        return false;
    }
    if (size == 0) {
        reason = "the file is empty";
        return false;
    }
    return true;
}

// Written to a file of its own beside path and renamed over it once
// whole, so a save that fails leaves the file that was there as it was.
bool writeWhole(const std::string& path, std::string& reason,
                const std::function<bool(FILE*, std::string&)>& write) {
    // With the process id this gives each save a name of its own, such as a.png.saving-4321-1, so
    // two saves to one path at once do not share a partial file.
    static std::atomic<unsigned> saves{0};
    const std::string partial =
        path + ".saving-" + std::to_string(getpid()) + "-" + std::to_string(++saves);
    // O_EXCL makes the open fail if the name is already taken instead of writing into that file.
    // The partial sits in the target's own folder because rename cannot cross file systems.
    const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    File file(fdopen(fd, "wb"));
    if (!file) {
        // The reason is read before close and unlink, either of which may overwrite errno. The
        // descriptor is closed by hand because no FILE took it over.
        reason = std::strerror(errno);
        close(fd);
        unlink(partial.c_str());
        return false;
    }
    bool whole = write(file.get(), reason);
    // Writes are buffered, so a full disk may show only when the buffer is flushed, after write
    // has reported success.
    if (whole && (std::fflush(file.get()) != 0 || std::ferror(file.get()))) {
        reason = std::strerror(errno);
        whole = false;
    }
    // Released from the pointer so that it is closed exactly once and the result can be seen. The
    // close comes first in the test, so it runs even after a failure, and "whole" keeps the
    // earlier reason from being replaced.
    if (std::fclose(file.release()) != 0 && whole) {
        reason = std::strerror(errno);
        whole = false;
    }
    // Renamed only after the close, when nothing is left in the buffer. Until this succeeds the
    // old file stays under its name.
    if (whole && std::rename(partial.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        whole = false;
    }
    if (!whole)
        unlink(partial.c_str());
    return whole;
}

int jpegQuality(ofImageQualityType quality) {
    switch (quality) {
    case OF_IMAGE_QUALITY_BEST:
        return 100;
    case OF_IMAGE_QUALITY_HIGH:
        return 90;
    case OF_IMAGE_QUALITY_MEDIUM:
        return 75;
    case OF_IMAGE_QUALITY_LOW:
        return 50;
    // Takes OF_IMAGE_QUALITY_WORST and values outside the enum.
    default:
        return 25;
    }
}

bool isJpegName(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    // A slash after the last dot means the dot belongs to a folder: "shots.jpg/frame" has no
    // extension, and so is saved as a PNG.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "jpg" || ext == "jpeg";
}

// The pixel of (x, y) of from, of n channels, sampled bilinearly at
// (fx, fy) in its pixels' centres, into to.
void sampleBilinear(const ofPixels& from, double fx, double fy, unsigned char* to) {
    const int w = from.getWidth(), h = from.getHeight(), n = from.getNumChannels();
    // Positions beyond the outer pixel centres take the edge pixel. It also keeps them from going
    // negative, so the casts below round down.
    fx = std::clamp(fx, 0.0, double(w - 1));
    fy = std::clamp(fy, 0.0, double(h - 1));
    const int x0 = int(fx), y0 = int(fy);
    // On the last column or row the neighbour is the pixel itself, which keeps the index inside
    // the image.
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const double ax = fx - x0, ay = fy - y0;
    const unsigned char* p00 = &from[from.getPixelIndex(x0, y0)];
    const unsigned char* p10 = &from[from.getPixelIndex(x1, y0)];
    const unsigned char* p01 = &from[from.getPixelIndex(x0, y1)];
    const unsigned char* p11 = &from[from.getPixelIndex(x1, y1)];
    for (int c = 0; c < n; ++c) {
        const double top = p00[c] + (p10[c] - p00[c]) * ax;
        const double bottom = p01[c] + (p11[c] - p01[c]) * ax;
        // A mix of bytes with weights from 0 to 1 stays within 0 to 255, so rounding is enough: a
        // quarter of the way from 10 to 20 is 12.5, stored as 13.
        to[c] = (unsigned char)std::lround(top + (bottom - top) * ay);
    }
}

} // namespace

// Only recorded, with no new id: the pixels are the same, and getDeviceImage reads the filter each
// time it is called.
void ofTexture::setTextureMinMagFilter(GLint minFilter_, GLint magFilter_) {
    minFilter = minFilter_;
    magFilter = magFilter_;
}

// A failed load is not thrown: the image is just left empty, which isAllocated tells.
ofImage::ofImage(const std::string& path) {
    load(path);
}

// The copy takes a new id, since two images with one id would share a texture and the first
// destroyed would release it for both. The RGBA copy is left behind and remade when needed.
ofImage::ofImage(const ofImage& other)
    : pixels(other.pixels), texture(other.texture), encoded(other.encoded),
      mimeType(other.mimeType), cmyk(other.cmyk), id(other.id ? nextId() : 0) {}

ofImage& ofImage::operator=(const ofImage& other) {
    if (this != &other) {
        // Must come before id is overwritten, as the old id is what names the texture to free.
        releaseTexture();
        pixels = other.pixels;
        texture = other.texture;
        encoded = other.encoded;
        mimeType = other.mimeType;
        cmyk = other.cmyk;
        id = other.id ? nextId() : 0;
    }
    return *this;
}

// The id moves along with the pixels, so a texture already made for it stays in use. The source's
// id is set to 0, or its destructor would release that texture.
ofImage::ofImage(ofImage&& other) noexcept
    : pixels(std::move(other.pixels)), texture(other.texture), encoded(std::move(other.encoded)),
      mimeType(other.mimeType), cmyk(other.cmyk), id(other.id), rgba(std::move(other.rgba)),
      rgbaId(other.rgbaId) {
    other.pixels.clear();
    other.encoded.clear();
    other.mimeType = nullptr;
    other.id = other.rgbaId = 0;
}

ofImage& ofImage::operator=(ofImage&& other) noexcept {
    // Moving an image onto itself would otherwise release its texture and then clear its own
    // pixels.
    if (this != &other) {
        releaseTexture();
        pixels = std::move(other.pixels);
        texture = other.texture;
        encoded = std::move(other.encoded);
        mimeType = other.mimeType;
        cmyk = other.cmyk;
        id = other.id;
        rgba = std::move(other.rgba);
        rgbaId = other.rgbaId;
        other.pixels.clear();
        other.encoded.clear();
        other.mimeType = nullptr;
        other.id = other.rgbaId = 0;
    }
    return *this;
}

ofImage::~ofImage() {
    releaseTexture();
}

void ofImage::releaseTexture() {
    if (id != 0)
        kit::releaseImageTexture(id);
}

// New pixels: a new id, so devices and the window's texture take them up,
// and the file's bytes no longer stand for them.
void ofImage::changed() {
    // Runs while id is still the old one; after the next line that texture could no longer be
    // named.
    releaseTexture();
    id = pixels.isAllocated() ? nextId() : 0;
    encoded.clear();
    // clear alone keeps the capacity, which may be as large as the loaded file.
    encoded.shrink_to_fit();
    mimeType = nullptr;
    cmyk = false;
}

void ofImage::adopt(ofPixels&& decoded, std::vector<unsigned char>&& bytes, const char* mime,
                    bool wasCmyk) {
    pixels = std::move(decoded);
    // Has to stand between the pixels and the rest: it needs the new pixels to choose the id, and
    // it wipes encoded, mimeType and cmyk, which are set after it.
    changed();
    encoded = std::move(bytes);
    mimeType = encoded.empty() ? nullptr : mime;
    cmyk = wasCmyk;
}

bool ofImage::load(const std::string& name) {
    const std::string path = ofToDataPath(name);
    std::vector<unsigned char> bytes;
    std::string reason;
    // Decoding goes into a local, so the image's own members are touched only by adopt, once
    // everything has worked.
    ofPixels decoded;
    bool read = readFile(path, bytes, reason);
    kit::JpegFacts facts;
    const char* mime = nullptr;
    if (read) {
        switch (kit::formatOf(bytes.data(), bytes.size())) {
        case kit::ImageFormat::png:
            read = kit::decodePng(bytes.data(), bytes.size(), decoded, reason);
            mime = "image/png";
            break;
        case kit::ImageFormat::jpeg:
            read = kit::decodeJpeg(bytes.data(), bytes.size(), decoded, facts, reason);
            mime = "image/jpeg";
            break;
        default:
            read = false;
            reason = "it is neither a PNG nor a JPEG";
        }
    }
    if (!read) {
        std::fprintf(stderr, "ofImage: could not load %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    if (facts.cmyk)
        std::fprintf(stderr, "ofImage: %s is a CMYK JPEG, converted to RGB\n", path.c_str());
    // Turned or converted pixels are no longer the file's own.
    if (facts.orientation != 1 || facts.cmyk)
        bytes.clear();
    adopt(std::move(decoded), std::move(bytes), mime, facts.cmyk);
    return true;
}

bool ofImage::save(const std::string& name, ofImageQualityType quality) const {
    const std::string path = ofToDataPath(name);
    std::string reason;
    bool saved = false;
    if (!pixels.isAllocated()) {
        reason = "the image is empty";
    } else {
        const bool jpeg = isJpegName(path);
        // writeWhole opens the file and calls this to fill it. The encoder's failure text comes
        // back through reason to the line printed below.
        saved = writeWhole(path, reason, [&](FILE* file, std::string& failure) {
            return jpeg ? kit::encodeJpeg(pixels, file, jpegQuality(quality), failure)
                        : kit::encodePng(pixels, file, failure);
        });
    }
    if (!saved)
        std::fprintf(stderr, "ofImage: could not save %s: %s\n", path.c_str(), reason.c_str());
    return saved;
}

void ofImage::draw(float x, float y) const {
    draw(x, y, getWidth(), getHeight());
}

void ofImage::draw(float x, float y, float w, float h) const {
    drawSubsection(x, y, w, h, 0.0f, 0.0f, getWidth(), getHeight());
}

void ofImage::drawSubsection(float x, float y, float w, float h, float sx, float sy, float sw,
                             float sh) const {
    // Both draw forms come through here, so this one test covers an empty image for all of them.
    if (!pixels.isAllocated())
        return;
    kit::drawImage(getDeviceImage(), x, y, w, h, sx, sy, sw, sh);
}

void ofImage::update() {
    changed();
}

void ofImage::allocate(int width, int height, ofImageType type) {
    // A refused size empties the image rather than keeping the old pixels, unlike resize, which
    // leaves them alone.
    if (!kit::sizeRefusal(width, height).empty()) {
        clear();
        return;
    }
    pixels.allocate(width, height, type);
    changed();
}

void ofImage::setFromPixels(const ofPixels& from) {
    pixels = from;
    changed();
}

void ofImage::setFromPixels(const unsigned char* data, int width, int height, ofImageType type) {
    pixels.setFromPixels(data, width, height, type);
    changed();
}

void ofImage::resize(int width, int height) {
    if (!pixels.isAllocated() || width < 1 || height < 1 ||
        !kit::sizeRefusal(width, height).empty())
        return;
    // Nothing would change, so the id, the texture and the file's own bytes are all kept.
    if (width == pixels.getWidth() && height == pixels.getHeight())
        return;
    ofPixels to;
    to.allocate(width, height, pixels.getNumChannels());
    const bool nearest = texture.getMagFilter() == GL_NEAREST;
    // Source pixels per new pixel. From 4 wide to 2, kx is 2: new pixel 0 has its centre at 1.0 in
    // the source, so nearest takes pixel 1, and bilinear samples at 0.5, halfway between pixels 0
    // and 1.
    const double kx = double(pixels.getWidth()) / width, ky = double(pixels.getHeight()) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* out = &to[to.getPixelIndex(x, y)];
            if (nearest) {
                // The minimum guards the last pixel, should rounding in the product reach the full
                // width.
                const int sx = std::min(int((x + 0.5) * kx), pixels.getWidth() - 1);
                const int sy = std::min(int((y + 0.5) * ky), pixels.getHeight() - 1);
                std::memcpy(out, &pixels[pixels.getPixelIndex(sx, sy)],
                            size_t(pixels.getNumChannels()));
            } else {
                sampleBilinear(pixels, (x + 0.5) * kx - 0.5, (y + 0.5) * ky - 0.5, out);
            }
        }
    pixels = std::move(to);
    changed();
}

void ofImage::crop(int x, int y, int w, int h) {
    if (!pixels.isAllocated())
        return;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Added as long long, since x + w can overflow an int when a caller passes a huge size to mean
    // "the rest".
    const int x1 = int(std::min<long long>((long long)x + w, pixels.getWidth()));
    const int y1 = int(std::min<long long>((long long)y + h, pixels.getHeight()));
    // Also reached by zero or negative sizes, and by a part wholly outside the image. A part that
    // sticks out is cut, not shifted: x = -10 and w = 50 keep columns 0 to 39.
    if (x1 <= x0 || y1 <= y0) {
        clear();
        return;
    }
    ofPixels to;
    to.allocate(x1 - x0, y1 - y0, pixels.getNumChannels());
    const size_t row = size_t(x1 - x0) * size_t(pixels.getNumChannels());
    // Copied row by row, because the kept part of one row does not adjoin the next in the source
    // unless the full width is kept.
    for (int r = y0; r < y1; ++r)
        std::memcpy(&to[to.getPixelIndex(0, r - y0)], &pixels[pixels.getPixelIndex(x0, r)], row);
    pixels = std::move(to);
    changed();
}

void ofImage::setImageType(ofImageType type) {
    const int channels = type == OF_IMAGE_GRAYSCALE     ? 1
                         : type == OF_IMAGE_COLOR       ? 3
                         : type == OF_IMAGE_COLOR_ALPHA ? 4
                                                        : 0;
    // An undefined type gives 0 channels and is ignored. The same count returns early too, so a
    // loaded file's bytes still stand for the pixels.
    if (!pixels.isAllocated() || channels == 0 || channels == pixels.getNumChannels())
        return;
    pixels.setNumChannels(channels);
    changed();
}

void ofImage::mirror(bool vertically, bool horizontally) {
    if (!pixels.isAllocated() || !(vertically || horizontally))
        return;
    pixels.mirror(vertically, horizontally);
    changed();
}

void ofImage::grabScreen(int x, int y, int w, int h) {
    if (!kit::hasScreen()) {
        clear();
        return;
    }
    const kit::WindowState& window = kit::state().window;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = int(std::min<long long>((long long)x + w, window.width));
    const int y1 = int(std::min<long long>((long long)y + h, window.height));
    if (x1 <= x0 || y1 <= y0) {
        clear();
        return;
    }
    // What is pending is part of what the window shows.
    ofFlush();
    ofPixels grabbed;
    grabbed.allocate(x1 - x0, y1 - y0, 3);
    // Saves the caller's pixel-store settings, which the four calls below replace and
    // glPopClientAttrib restores.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // RGB rows are packed without padding. At GL's default alignment of 4, a row 5 pixels wide
    // would take 16 bytes instead of 15, and the rows would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // GL counts y from the bottom, so the part's lower edge is where reading starts: rows 50 to
    // 150 of a window 600 high are read from 450.
    glReadPixels(x0, window.height - y1, x1 - x0, y1 - y0, GL_RGB, GL_UNSIGNED_BYTE,
                 grabbed.getData());
    glPopClientAttrib();
    // GL's rows run from the bottom.
    grabbed.mirror(true, false);
    pixels = std::move(grabbed);
    changed();
}

void ofImage::clear() {
    pixels.clear();
    // Called after the pixels are gone, so the id becomes 0. The texture's filters are kept.
    changed();
    rgba.clear();
    rgba.shrink_to_fit();
    rgbaId = 0;
}

// Refills the one device member and returns a reference to it, so the next call on this image
// overwrites what an earlier one gave.
const ofDeviceImage& ofImage::getDeviceImage() const {
    const int channels = pixels.getNumChannels();
    if (channels == 4 || !pixels.isAllocated()) {
        // Four channels are handed over in place, without a copy, so the pointer lasts only as
        // long as the pixels stay put.
        device.pixels = pixels.isAllocated() ? pixels.getData() : nullptr;
    } else {
        // The copy is remade only when the id has moved on. Pixels edited through getPixels keep
        // the old id, which is why they need update before they show.
        if (rgbaId != id) {
            const size_t count = size_t(pixels.getWidth()) * size_t(pixels.getHeight());
            rgba.resize(4 * count);
            const unsigned char* p = pixels.getData();
            for (size_t i = 0; i < count; ++i, p += channels) {
                unsigned char* q = &rgba[4 * i];
                q[0] = p[0];
                // Grey is repeated into all three colours, so a grey of 80 becomes 80, 80, 80,
                // 255.
                q[1] = channels == 1 ? p[0] : p[1];
                q[2] = channels == 1 ? p[0] : p[2];
                q[3] = 255;
            }
            rgbaId = id;
        }
        device.pixels = rgba.data();
    }
    device.width = pixels.getWidth();
    device.height = pixels.getHeight();
    device.encoded = encoded.empty() ? nullptr : encoded.data();
    device.encodedSize = encoded.size();
    device.mimeType = encoded.empty() ? nullptr : mimeType;
    device.id = id;
    device.smooth = texture.getMagFilter() != GL_NEAREST;
    device.cmyk = cmyk;
    return device;
}

bool ofLoadImage(ofPixels& pixels, const std::string& path) {
    ofImage image;
    if (!image.load(path))
        return false;
    // The local image is about to be destroyed, so its pixels are moved out instead of copied.
    pixels = std::move(image.getPixels());
    return true;
}

bool ofSaveImage(const ofPixels& pixels, const std::string& path, ofImageQualityType quality) {
    ofImage image;
    // The pixels are copied into a temporary image so that ofImage::save can do the work.
    image.setFromPixels(pixels);
    return image.save(path, quality);
}

bool ofSaveScreen(const std::string& path) {
    ofImage screen;
    // Tested here to give the true reason: grabScreen would leave the image empty, and save would
    // then report only that.
    if (!kit::hasScreen()) {
        std::fprintf(stderr, "ofSaveScreen: could not save %s: there is no screen\n",
                     ofToDataPath(path).c_str());
        return false;
    }
    screen.grabScreen(0, 0, ofGetWidth(), ofGetHeight());
    return screen.save(path);
}
