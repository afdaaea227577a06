#pragma once

#include "duoGlyphAtlas.h"
#include "duoTextRuns.h"
#include "ofGraphics.h"

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Text on screen from the font's own outlines, as the file draws it: the
// same face, size and glyph placement cairo gives the document, flattened
// finely enough for the kit's current scale and drawn as one kit shape.
class duoOutlineText {
  public:
    duoOutlineText();
    ~duoOutlineText();

    duoOutlineText(const duoOutlineText&) = delete;
    duoOutlineText& operator=(const duoOutlineText&) = delete;

    // As the file's setTypeFace: ill-formed UTF-8 repaired, empty for
    // cairo's default family.
    void setTypeFace(const std::string& family);

    // The glyphs of text at size, baseline starting at (x, y) in the kit's
    // current transform, in the kit's colour; filled by the non-zero rule
    // when fill, else each contour stroked, closed, at the kit's line
    // width. Leaves the kit's state as it found it.
    void draw(const std::string& text, float x, float y, float size, bool fill);

    // How often a string was laid out and a glyph outlined afresh rather
    // than taken from the caches.
    long stringsLaidOut() const { return laidOut; }
    long glyphsOutlined() const { return outlined; }
    // How many glyphs were drawn from their coverage in the atlas rather
    // than as triangles.
    long glyphsCovered() const { return covered; }
    // Whether small upright glyphs are drawn from the atlas (the default)
    // or, as larger ones, from their triangles: the same pixels either way.
    void useAtlas(bool used) { bAtlasUsed = used; }

    // One glyph's contours with its baseline origin at (0, 0), in the
    // kit's units, the box they cover and, once the glyph is first filled,
    // the triangles that fill them (ofTessellateContours).
    struct Triangles {
        std::vector<float> points;
        std::vector<unsigned> indices;
        bool made = false;
    };
    struct Outline {
        // Its own number, never reused: the atlas's key for it.
        unsigned long serial = 0;
        std::vector<float> xy;
        std::vector<int> ends; // where each contour's points end
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        mutable Triangles triangles;
    };

  private:
    struct Placed {
        std::shared_ptr<const Outline> outline;
        float x, y;
    };
    // Consecutive glyphs whose boxes meet (a kerned pair, a mark on its
    // letter), filled together so that a translucent colour covers what
    // they share once, as the file's one fill does; most are one glyph,
    // filled by its outline's own triangles. The box and, once the piece
    // is first filled, the triangles of a piece of several glyphs are the
    // string's, from its origin.
    struct Piece {
        size_t first, count;
        float x0, y0, x1, y1;
        mutable Triangles triangles;
    };
    struct Layout {
        std::vector<Placed> glyphs;
        std::vector<Piece> pieces;
        bool cached = false; // its pieces' triangles then count in layoutBytes
    };

    std::shared_ptr<const Layout> layout(const std::string& text, float size, int scaleStep);
    std::shared_ptr<const Outline> glyphOutline(unsigned long glyph, float size, int scaleStep);
    bool prepareContext(float size, int scaleStep);
    void emptyCaches();
    static void findPieces(Layout& placed);
    void fillPlaced(const Layout& placed, float x, float y);
    // The glyph's coverage from the atlas, where the window shows it
    // upright at a size the atlas keeps; false where its triangles draw.
    bool coverageOf(const Placed& glyph, double x, double y, ofPlacedCoverage& out);
    // t made from the contours of xy, once; the bytes it then holds.
    static size_t makeTriangles(Triangles& t, const float* xy, const int* ends, size_t contours);
    void strokePlaced(const Layout& placed, float x, float y, double margin);

    cairo_surface_t* surface;
    cairo_t* cr;
    std::string family;

    std::unordered_map<std::string, std::shared_ptr<const Layout>> layouts;
    size_t layoutBytes;
    std::unordered_map<std::string, std::shared_ptr<const Outline>> outlines;
    size_t outlineBytes;
    long laidOut, outlined;
    // What one fill hands the kit, kept for the next.
    std::vector<ofPlacedContours> contourParts;
    std::vector<ofPlacedTriangles> triangleParts;
    std::vector<ofPlacedCoverage> coverageParts;
    duoGlyphAtlas atlas;
    // The window's map of the kit's plane for the fill under way, where it
    // keeps text upright: window x = scale * x + dx, y = -scaleY * y + dy,
    // the two scales the same but for GL's rounding.
    bool bAtlasUsed = true;
    bool bUpright = false;
    // Whether the fill's colour covers what is under it whole.
    bool bOpaque = true;
    double uprightScale = 0, uprightScaleY = 0, uprightDx = 0, uprightDy = 0;
    unsigned long serials = 0;
    long covered = 0;
    std::vector<float> pieceContours;
    std::vector<int> pieceEnds;
};

// What the kit's bitmap font is given for text at (x, y) under GL's
// transform: tabs expanded to the next multiple of eight cells, and the
// lines off the window left out (those above it kept as line breaks), so
// that a string of many lines costs what shows.
std::string duoBitmapText(const std::string& text, float x, float y);
