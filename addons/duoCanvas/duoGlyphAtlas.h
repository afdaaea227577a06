#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The window pixels whose centres a glyph's contours cover by the non-zero
// rule, as GL samples its triangles: 255 where covered, else 0, into w x h
// bytes (stride apart, the bottom row first). The contours are in glyph
// units with y down, their origin at (fx, fy) in window pixels (y up),
// scaled by scale; the bytes' first pixel is window pixel (x0, y0).
void duoGlyphCoverage(const float* xy, const int* ends, int contours, double scale, double fx,
                      double fy, int x0, int y0, int w, int h, unsigned char* out, size_t stride);

// Small glyphs' coverage, each made once for its size and its place within
// a pixel, kept in one alpha texture the kit draws a quad of per glyph, as
// it draws the bitmap font: far fewer vertices than the glyph's triangles,
// and the same pixels. The texture is the kit's window's: made at the
// first glyph, deleted with the atlas while the window lasts.
class duoGlyphAtlas {
  public:
    // The largest glyph kept, in window pixels either way; a larger one
    // has its triangles drawn.
    static const int largestGlyph = 64;
    // A glyph's place within a pixel is kept to this fraction of it, the
    // precision GL's rasteriser places a vertex to.
    static const int placeSteps = 256;

    duoGlyphAtlas();
    ~duoGlyphAtlas();

    duoGlyphAtlas(const duoGlyphAtlas&) = delete;
    duoGlyphAtlas& operator=(const duoGlyphAtlas&) = delete;

    // A glyph's coverage: its pixels from (x0, y0) up to (x1, y1), counted
    // from the whole window pixel its origin lies in, and their texture
    // coordinates.
    struct Coverage {
        int x0, y0, x1, y1;
        float s0, t0, s1, t1;
    };

    // The coverage of the glyph numbered serial (each outline has its own
    // number, never reused) at scale, its origin placeX and placeY
    // placeSteps-ths of a pixel past the whole one (y up), made from its
    // contours and box (glyph units, y down) if it is not kept yet. False
    // where it is larger than largestGlyph or the atlas has no room left
    // (it is emptied at the next startFill).
    bool find(unsigned long serial, float scale, int placeX, int placeY, const float* xy,
              const int* ends, int contours, float boxX0, float boxY0, float boxX1, float boxY1,
              Coverage& out);

    // Called before a fill looks its glyphs up: empties an atlas that ran
    // out of room, once the kit has drawn what it holds.
    void startFill();
    // The texture, holding every glyph found so far: what was made since
    // the last call is handed to GL first. With a screen only.
    unsigned int texture();

  private:
    struct Key {
        unsigned long serial;
        float scale;
        int placeX, placeY;
        bool operator==(const Key& o) const {
            return serial == o.serial && scale == o.scale && placeX == o.placeX &&
                   placeY == o.placeY;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    void empty();

    std::unordered_map<Key, Coverage, KeyHash> kept;
    // The coverage of glyphs made since the texture last had them, each
    // w x h bytes from at, the bottom row first, for the texels from
    // (x, y).
    struct Staged {
        int x, y, w, h;
        size_t at;
    };
    std::vector<unsigned char> staged;
    std::vector<Staged> stagedPlaces;
    // Shelves: glyphs are placed left to right along a shelf as tall as
    // the tallest on it, shelves bottom to top.
    int shelfX, shelfY, shelfHeight;
    bool bFull;
    unsigned int name;
    bool bTried;
};
