#include "duoGlyphAtlas.h"

#include "ofMain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// The texture's size: a megabyte, some thousands of glyphs of text sizes.
const int atlasSize = 1024;
// Texels left clear between glyphs.
const int gap = 1;
// The glyphs kept at most, so that the lookup's entries stay within a few
// megabytes however small the glyphs are (a tiny one takes a few texels).
const size_t mostGlyphs = 16384;

// A contour's edge crossing a row's centre line: where, and which way.
struct Crossing {
    double x;
    int winding;
    bool operator<(const Crossing& o) const { return x < o.x; }
};

} // namespace

void duoGlyphCoverage(const float* xy, const int* ends, int contours, double scale, double fx,
                      double fy, int x0, int y0, int w, int h, unsigned char* out, size_t stride) {
    // Reused: a glyph's rows cross some tens of edges.
    static std::vector<Crossing> crossings;
    for (int row = 0; row < h; ++row) {
        unsigned char* line = out + size_t(row) * stride;
        std::fill(line, line + w, static_cast<unsigned char>(0));
        // The row's centre, in the glyph's units (y down).
        const double y = (fy - (y0 + row + 0.5)) / scale;
        crossings.clear();
        int from = 0;
        for (int c = 0; c < contours; ++c) {
            const int to = ends[c];
            for (int i = from; i < to; ++i) {
                const int j = i + 1 < to ? i + 1 : from;
                const double ay = xy[2 * i + 1], by = xy[2 * j + 1];
                // A centre on an edge counts as GL counts it: on the
                // glyph's lower edge on screen (its larger y), not its upper.
                if ((ay < y) == (by < y))
                    continue;
                const double ax = xy[2 * i], bx = xy[2 * j];
                crossings.push_back({ax + (y - ay) / (by - ay) * (bx - ax), by > ay ? 1 : -1});
            }
            from = to;
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].winding;
            if (winding == 0)
                continue;
            // The columns whose centres lie from this crossing up to the
            // next: x0 + c + 0.5 = fx + scale * x.
            const double first = std::ceil(fx + scale * crossings[k].x - x0 - 0.5);
            const double end = std::ceil(fx + scale * crossings[k + 1].x - x0 - 0.5);
            const int a = int(std::clamp(first, 0.0, double(w)));
            const int b = int(std::clamp(end, 0.0, double(w)));
            if (a < b)
                std::fill(line + a, line + b, static_cast<unsigned char>(255));
        }
    }
}

size_t duoGlyphAtlas::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<unsigned long>()(k.serial);
    h = h * 31 + std::hash<float>()(k.scale);
    h = h * 31 + std::hash<int>()(k.placeX * duoGlyphAtlas::placeSteps + k.placeY);
    return h;
}

duoGlyphAtlas::duoGlyphAtlas()
    : shelfX(0), shelfY(0), shelfHeight(0), bFull(false), name(0), bTried(false) {}

duoGlyphAtlas::~duoGlyphAtlas() {
    // The kit may hold quads of it still; with the window gone, so is the
    // texture.
    if (name != 0 && ofHasScreen()) {
        ofFlush();
        glDeleteTextures(1, &name);
    }
}

void duoGlyphAtlas::empty() {
    kept.clear();
    shelfX = shelfY = shelfHeight = 0;
    staged.clear();
    stagedPlaces.clear();
    bFull = false;
}

void duoGlyphAtlas::startFill() {
    if (!bFull)
        return;
    // What the kit holds of the old glyphs is drawn before they go.
    ofFlush();
    empty();
}

bool duoGlyphAtlas::find(unsigned long serial, float scale, int placeX, int placeY, const float* xy,
                         const int* ends, int contours, float boxX0, float boxY0, float boxX1,
                         float boxY1, Coverage& out) {
    const Key key{serial, scale, placeX, placeY};
    const auto found = kept.find(key);
    if (found != kept.end()) {
        out = found->second;
        return true;
    }
    if (bFull || kept.size() >= mostGlyphs) {
        bFull = true;
        return false;
    }
    // The glyph's box in pixels from the whole one its origin lies in, a
    // pixel wider all round so that no covered centre falls outside.
    const double fx = double(placeX) / placeSteps, fy = double(placeY) / placeSteps;
    const double left = fx + double(scale) * boxX0, right = fx + double(scale) * boxX1;
    const double bottom = fy - double(scale) * boxY1, top = fy - double(scale) * boxY0;
    if (!(right - left <= largestGlyph && top - bottom <= largestGlyph))
        return false;
    Coverage c;
    c.x0 = int(std::floor(left)) - 1;
    c.x1 = int(std::ceil(right)) + 1;
    c.y0 = int(std::floor(bottom)) - 1;
    c.y1 = int(std::ceil(top)) + 1;
    const int w = c.x1 - c.x0, h = c.y1 - c.y0;
    if (shelfX + w > atlasSize) {
        shelfY += shelfHeight + gap;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h > atlasSize) {
        bFull = true;
        return false;
    }
    const size_t at = staged.size();
    staged.resize(at + size_t(w) * size_t(h));
    duoGlyphCoverage(xy, ends, contours, scale, fx, fy, c.x0, c.y0, w, h, &staged[at], size_t(w));
    stagedPlaces.push_back({shelfX, shelfY, w, h, at});
    c.s0 = float(shelfX) / atlasSize;
    c.s1 = float(shelfX + w) / atlasSize;
    c.t0 = float(shelfY) / atlasSize;
    c.t1 = float(shelfY + h) / atlasSize;
    shelfX += w + gap;
    shelfHeight = std::max(shelfHeight, h);
    kept.emplace(key, c);
    out = c;
    return true;
}

unsigned int duoGlyphAtlas::texture() {
    if (stagedPlaces.empty())
        return name;
    if (!ofHasScreen())
        return 0;
    // No ofFlush first: what the kit holds of the atlas reads texels this
    // leaves as they were, and the binding and the unpacking are put back,
    // so nothing the kit has pending draws otherwise. A flush here would
    // cost every string with a glyph new to the atlas a draw call a queue.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (!bTried) {
        bTried = true;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Its texels are made only where glyphs are placed, and only those
        // are ever drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, atlasSize, atlasSize, 0, GL_ALPHA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (name != 0) {
        glBindTexture(GL_TEXTURE_2D, name);
        for (const Staged& s : stagedPlaces)
            glTexSubImage2D(GL_TEXTURE_2D, 0, s.x, s.y, s.w, s.h, GL_ALPHA, GL_UNSIGNED_BYTE,
                            &staged[s.at]);
    }
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    staged.clear();
    stagedPlaces.clear();
    return name;
}
