#include "duoScreenText.h"

#include "duoUtf8.h"
#include "kitMath.h"
#include "ofMain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Outlines are flattened at the flattening tolerance (kitMath.h) in units
// 2^scaleStep times the kit's: the power of two at or above the kit's
// scale, so a curve is within that of the file's at any zoom, and a sketch
// whose scale moves a little keeps hitting the caches. FreeType also
// scales the glyph to that size, as it does to the file's device size.
// Past 64 times the precision stops growing, and the scale step never
// takes a glyph past the largest size FreeType scales to.
const int minScaleStep = -6;
const int maxScaleStep = 6;

// What the caches hold before they are emptied, in bytes of heap: glyphs'
// points and triangles, and laid-out strings, each counted with its key
// and its entry, so that entries holding no points (a space, a glyph at a
// size too small to have an outline) count too. A string whose layout is
// past the budget alone is laid out on every call and kept by nobody.
const size_t maxOutlineBytes = size_t(48) << 20;
const size_t maxLayoutBytes = size_t(16) << 20;
// What malloc takes for a block of n bytes, near enough: n and its header.
size_t blockBytes(size_t n) {
    return n == 0 ? 0 : n + 16;
}
template <typename T> size_t heldBytes(const std::vector<T>& v) {
    return blockBytes(v.capacity() * sizeof(T));
}
// A key longer than the string's own room is a block of its own.
size_t keyBytes(const std::string& key) {
    return key.capacity() > 15 ? blockBytes(key.capacity() + 1) : 0;
}
// An entry of the maps: its node (link, key, value, hash) and its bucket,
// and the block make_shared made for the value with its counts.
template <typename T> size_t entryBytes(const std::string& key) {
    return blockBytes(64) + 8 + keyBytes(key) + blockBytes(sizeof(T) + 16);
}

// The largest stretch the kit's modelview gives a unit in the plane.
double modelviewScale(const float* m) {
    return kit::largestStretch<double>(m[0], m[1], m[4], m[5]);
}

int scaleStepFor(double scale, float size) {
    int step = 0;
    if (std::isfinite(scale) && scale > 0)
        step =
            std::clamp(static_cast<int>(std::ceil(std::log2(scale))), minScaleStep, maxScaleStep);
    while (step > minScaleStep && std::ldexp(std::fabs(size), step) > duoMaxFontSize)
        --step;
    return step;
}

template <typename T> void appendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string cacheKey(const std::string& family, float size, int scaleStep) {
    std::string key = family;
    key.push_back('\0');
    appendBytes(key, size);
    appendBytes(key, scaleStep);
    return key;
}

// Whether the box may cover a pixel of the window, margin pixels around
// it included. A box whose corners cannot be placed is left out: no vertex
// of it could be drawn either.
bool mayShow(double x0, double y0, double x1, double y1, double margin) {
    const double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    double left = HUGE_VAL, right = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        double wx, wy;
        if (!ofGetWindowPosition(xs[i], ys[i], wx, wy))
            return false;
        left = std::min(left, wx);
        right = std::max(right, wx);
        bottom = std::min(bottom, wy);
        top = std::max(top, wy);
    }
    return right >= -margin && left <= ofGetWidth() + margin && top >= -margin &&
           bottom <= ofGetHeight() + margin;
}

} // namespace

duoOutlineText::duoOutlineText()
    : surface(nullptr), cr(nullptr), layoutBytes(0), outlineBytes(0), laidOut(0), outlined(0) {}

duoOutlineText::~duoOutlineText() {
    if (cr != nullptr)
        cairo_destroy(cr);
    if (surface != nullptr)
        cairo_surface_destroy(surface);
}

void duoOutlineText::setTypeFace(const std::string& typeFace) {
    // The file repairs a family name as it repairs text.
    family = duoIsValidUtf8(typeFace) ? typeFace : duoRepairUtf8(typeFace);
    if (cr != nullptr)
        cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
}

bool duoOutlineText::prepareContext(float size, int scaleStep) {
    // A context that failed stays failed, so it is made anew.
    if (cr != nullptr && cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cr = nullptr;
    }
    if (cr == nullptr) {
        // A recording surface's font options are those of cairo's vector
        // surfaces: unhinted outlines and advances, glyph positions not
        // rounded, so glyphs are shaped and placed as in the file. Nothing
        // is ever painted on it; it only lends its options to the paths.
        if (surface == nullptr)
            surface = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
        cr = cairo_create(surface);
        cairo_font_options_t* unhinted = cairo_font_options_create();
        cairo_font_options_set_hint_style(unhinted, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(unhinted, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, unhinted);
        cairo_font_options_destroy(unhinted);
        cairo_set_tolerance(cr, kit::flatteningTolerance);
        cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_identity_matrix(cr);
    const double unit = std::ldexp(1.0, scaleStep);
    cairo_scale(cr, unit, unit);
    cairo_set_font_size(cr, size);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

void duoOutlineText::emptyCaches() {
    // Strings laid out hold their glyphs, so both caches go together.
    outlines.clear();
    layouts.clear();
    outlineBytes = 0;
    layoutBytes = 0;
}

std::shared_ptr<const duoOutlineText::Outline>
duoOutlineText::glyphOutline(unsigned long glyph, float size, int scaleStep) {
    std::string key = cacheKey(family, size, scaleStep);
    appendBytes(key, glyph);
    const auto found = outlines.find(key);
    if (found != outlines.end())
        return found->second;

    auto outline = std::make_shared<Outline>();
    outline->serial = ++serials;
    cairo_new_path(cr);
    const cairo_glyph_t placed = {glyph, 0.0, 0.0};
    cairo_glyph_path(cr, &placed, 1);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    cairo_new_path(cr);
    ++outlined;

    std::vector<float>& xy = outline->xy;
    std::vector<int>& ends = outline->ends;
    size_t contourStart = 0;
    // A contour of fewer than two points draws nothing either way.
    auto endContour = [&] {
        if (xy.size() - contourStart >= 4)
            ends.push_back(static_cast<int>(xy.size() / 2));
        else
            xy.resize(contourStart);
        contourStart = xy.size();
    };
    if (path->status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* data = &path->data[i];
            switch (data->header.type) {
            case CAIRO_PATH_MOVE_TO:
                endContour();
                [[fallthrough]];
            case CAIRO_PATH_LINE_TO:
                xy.push_back(static_cast<float>(data[1].point.x));
                xy.push_back(static_cast<float>(data[1].point.y));
                break;
            case CAIRO_PATH_CLOSE_PATH:
                endContour();
                break;
            case CAIRO_PATH_CURVE_TO: // a flat path has none
                break;
            }
        }
        endContour();
    }
    cairo_path_destroy(path);

    if (!xy.empty()) {
        outline->x0 = outline->x1 = xy[0];
        outline->y0 = outline->y1 = xy[1];
        for (size_t i = 0; i < xy.size(); i += 2) {
            outline->x0 = std::min(outline->x0, xy[i]);
            outline->x1 = std::max(outline->x1, xy[i]);
            outline->y0 = std::min(outline->y0, xy[i + 1]);
            outline->y1 = std::max(outline->y1, xy[i + 1]);
        }
    }
    xy.shrink_to_fit();
    ends.shrink_to_fit();
    const size_t bytes = entryBytes<Outline>(key) + heldBytes(xy) + heldBytes(ends);
    if (outlineBytes + bytes > maxOutlineBytes)
        emptyCaches();
    outlineBytes += bytes;
    outlines.emplace(std::move(key), outline);
    return outline;
}

namespace {

// A piece of several glyphs takes at most this many of their points, so
// that tessellating it stays cheap (GLU's sweep grows faster than its
// points) and a long run of glyphs whose boxes meet (WWW...) is many
// pieces, each tessellated once it shows.
const size_t maxPiecePoints = 2048;

bool boxesMeet(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1,
               float by1) {
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

} // namespace

void duoOutlineText::findPieces(Layout& placed) {
    std::vector<Piece>& pieces = placed.pieces;
    size_t points = 0;
    for (size_t i = 0; i < placed.glyphs.size(); ++i) {
        const Placed& glyph = placed.glyphs[i];
        const Outline& o = *glyph.outline;
        const float x0 = glyph.x + o.x0, y0 = glyph.y + o.y0, x1 = glyph.x + o.x1,
                    y1 = glyph.y + o.y1;
        const size_t glyphPoints = o.xy.size() / 2;
        if (!pieces.empty()) {
            Piece& last = pieces.back();
            if (points + glyphPoints <= maxPiecePoints &&
                boxesMeet(last.x0, last.y0, last.x1, last.y1, x0, y0, x1, y1)) {
                ++last.count;
                last.x0 = std::min(last.x0, x0);
                last.y0 = std::min(last.y0, y0);
                last.x1 = std::max(last.x1, x1);
                last.y1 = std::max(last.y1, y1);
                points += glyphPoints;
                continue;
            }
        }
        pieces.push_back({i, 1, x0, y0, x1, y1, {}});
        points = glyphPoints;
    }
}

std::shared_ptr<const duoOutlineText::Layout> duoOutlineText::layout(const std::string& text,
                                                                     float size, int scaleStep) {
    std::string key = cacheKey(family, size, scaleStep);
    key += text;
    const auto found = layouts.find(key);
    if (found != layouts.end())
        return found->second;

    if (!prepareContext(size, scaleStep))
        return nullptr;
    // cairo fails the whole context on ill-formed UTF-8; the file draws the
    // repaired text, and so does the screen.
    const std::string repaired = duoIsValidUtf8(text) ? std::string() : duoRepairUtf8(text);
    const std::string& utf8 = repaired.empty() ? text : repaired;
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    const std::vector<duoTextRun> runs = duoTextHasBreaks(utf8)
                                             ? duoTextRuns(font, utf8)
                                             : std::vector<duoTextRun>{{0, utf8.size(), 0, 0}};
    ++laidOut;
    auto laid = std::make_shared<Layout>();
    std::vector<Placed>* placed = &laid->glyphs;
    // A long string repeats few glyphs: each distinct one is looked up once.
    std::unordered_map<unsigned long, std::shared_ptr<const Outline>> seen;
    for (const duoTextRun& run : runs) {
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // Placed as cairo_text_path places them, from the run's start in
        // user space.
        const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
            font, run.x, run.y, utf8.data() + run.start, static_cast<int>(run.length), &glyphs,
            &count, nullptr, nullptr, nullptr);
        if (status != CAIRO_STATUS_SUCCESS)
            return nullptr;
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<const Outline>& outline = seen[glyphs[i].index];
            if (!outline)
                outline = glyphOutline(glyphs[i].index, size, scaleStep);
            if (!outline->ends.empty())
                placed->push_back(
                    {outline, static_cast<float>(glyphs[i].x), static_cast<float>(glyphs[i].y)});
        }
        cairo_glyph_free(glyphs);
    }

    findPieces(*laid);

    placed->shrink_to_fit();
    const size_t bytes = entryBytes<Layout>(key) + heldBytes(*placed) + heldBytes(laid->pieces);
    if (bytes <= maxLayoutBytes) {
        if (layoutBytes + bytes > maxLayoutBytes) {
            layouts.clear();
            layoutBytes = 0;
        }
        layoutBytes += bytes;
        laid->cached = true;
        layouts.emplace(std::move(key), laid);
    }
    return laid;
}

void duoOutlineText::draw(const std::string& text, float x, float y, float size, bool fill) {
    // At size 0, or one that is not a number, there is nothing to draw.
    if (text.empty() || !std::isfinite(size) || size == 0)
        return;
    // Past the largest size on the page the file draws nothing.
    const double stretch = modelviewScale(ofGetCurrentModelview());
    if (!duoFontSizeFits(size, stretch))
        return;
    const int scaleStep = scaleStepFor(stretch, size);

    // Triangles made while filling count once the fill is done.
    if (outlineBytes > maxOutlineBytes || layoutBytes > maxLayoutBytes)
        emptyCaches();
    const std::shared_ptr<const Layout> placed = layout(text, size, scaleStep);
    if (!placed)
        return;

    // Only glyphs that may reach the window are handed to the kit, so a
    // string far longer than the window is wide costs its layout alone.
    if (fill) {
        fillPlaced(*placed, x, y);
        return;
    }
    const ofStyle style = ofGetStyle();
    if (style.bFill)
        ofNoFill();
    strokePlaced(*placed, x, y, style.lineWidth / 2 + 1.0);
    if (style.bFill)
        ofFill();
}

size_t duoOutlineText::makeTriangles(Triangles& t, const float* xy, const int* ends,
                                     size_t contours) {
    ofTessellateContours(xy, ends, static_cast<int>(contours), t.points, t.indices);
    t.points.shrink_to_fit();
    t.indices.shrink_to_fit();
    t.made = true;
    return heldBytes(t.points) + heldBytes(t.indices);
}

namespace {

// The window's map of the kit's plane, from where three points land, where
// it is a scale alone, the same both ways, with y turned over (ofSetupScreen
// and any translation and uniform scale after it): the glyphs' coverage is
// then their outline's at that scale, upright.
bool uprightMap(double& scale, double& scaleY, double& dx, double& dy) {
    double ox, oy, rx, ry, ux, uy, fx, fy;
    if (!ofGetWindowPosition(0, 0, ox, oy) || !ofGetWindowPosition(1, 0, rx, ry) ||
        !ofGetWindowPosition(0, 1, ux, uy) || !ofGetWindowPosition(1, 1, fx, fy))
        return false;
    scale = rx - ox;
    scaleY = oy - uy;
    dx = ox;
    dy = oy;
    // GL's matrices are floats, whose rounding makes x and y scale apart by
    // a few parts in a hundred million; a millionth of the scale across a
    // glyph of the atlas's largest is a ten-thousandth of a pixel.
    const double near = 1e-6 * std::fabs(scale);
    auto same = [near](double a, double b) { return std::fabs(a - b) <= near; };
    // A projection that is not affine moves the fourth point off the plane
    // the first three span.
    return std::isfinite(scale) && scale > 0 && std::isfinite(dx) && std::isfinite(dy) &&
           same(ry, oy) && same(ux, ox) && same(uy - oy, -scale) && same(fx, rx) && same(fy, uy);
}

} // namespace

bool duoOutlineText::coverageOf(const Placed& glyph, double x, double y, ofPlacedCoverage& out) {
    const Outline& outline = *glyph.outline;
    // The glyph's origin in the window, in a whole pixel and placeSteps-ths
    // of it.
    const double ox = uprightDx + uprightScale * (x + glyph.x);
    const double oy = uprightDy - uprightScaleY * (y + glyph.y);
    const int steps = duoGlyphAtlas::placeSteps;
    double wholeX = std::floor(ox), wholeY = std::floor(oy);
    int placeX = int(std::lround((ox - wholeX) * steps));
    int placeY = int(std::lround((oy - wholeY) * steps));
    if (placeX == steps) {
        placeX = 0;
        wholeX += 1;
    }
    if (placeY == steps) {
        placeY = 0;
        wholeY += 1;
    }
    // Past what a float holds as whole pixels the triangles draw.
    if (!(std::fabs(wholeX) < 8388608.0 && std::fabs(wholeY) < 8388608.0))
        return false;
    duoGlyphAtlas::Coverage c;
    if (!atlas.find(outline.serial, float(uprightScale), placeX, placeY, outline.xy.data(),
                    outline.ends.data(), static_cast<int>(outline.ends.size()), outline.x0,
                    outline.y0, outline.x1, outline.y1, c))
        return false;
    out = {float(wholeX + c.x0),
           float(wholeY + c.y0),
           float(wholeX + c.x1),
           float(wholeY + c.y1),
           c.s0,
           c.t0,
           c.s1,
           c.t1};
    return true;
}

void duoOutlineText::fillPlaced(const Layout& placed, float x, float y) {
    contourParts.clear();
    triangleParts.clear();
    coverageParts.clear();
    bUpright = bAtlasUsed && ofHasScreen() &&
               uprightMap(uprightScale, uprightScaleY, uprightDx, uprightDy);
    const ofStyle style = ofGetStyle();
    bOpaque = !style.bBlending || !(style.color.a < 255.0f);
    if (bUpright)
        atlas.startFill();
    for (const Piece& piece : placed.pieces) {
        if (!mayShow(double(x) + piece.x0, double(y) + piece.y0, double(x) + piece.x1,
                     double(y) + piece.y1, 1.0))
            continue;
        for (size_t g = piece.first; g < piece.first + piece.count; ++g) {
            const Placed& glyph = placed.glyphs[g];
            const Outline& outline = *glyph.outline;
            contourParts.push_back({outline.xy.data(), outline.ends.data(),
                                    static_cast<int>(outline.ends.size()), double(x) + glyph.x,
                                    double(y) + glyph.y});
        }
        if (piece.count == 1) {
            const Placed& glyph = placed.glyphs[piece.first];
            const Outline& outline = *glyph.outline;
            ofPlacedCoverage coverage;
            if (bUpright && coverageOf(glyph, x, y, coverage)) {
                coverageParts.push_back(coverage);
                ++covered;
                continue;
            }
            Triangles& t = outline.triangles;
            if (!t.made)
                outlineBytes +=
                    makeTriangles(t, outline.xy.data(), outline.ends.data(), outline.ends.size());
            triangleParts.push_back({t.points.data(), static_cast<int>(t.points.size() / 2),
                                     t.indices.data(), static_cast<int>(t.indices.size()),
                                     double(x) + glyph.x, double(y) + glyph.y});
            continue;
        }
        // Glyphs whose boxes meet blend once together where they are
        // translucent; an opaque colour covers a pixel alike however often
        // it reaches it, so each is drawn from its own coverage.
        if (bUpright && bOpaque) {
            const size_t before = coverageParts.size();
            size_t g = piece.first;
            for (ofPlacedCoverage coverage; g < piece.first + piece.count; ++g) {
                if (!coverageOf(placed.glyphs[g], x, y, coverage))
                    break;
                coverageParts.push_back(coverage);
            }
            if (g == piece.first + piece.count) {
                covered += long(piece.count);
                continue;
            }
            coverageParts.resize(before);
        }
        Triangles& t = piece.triangles;
        if (!t.made) {
            // The glyphs' contours from the string's origin, tessellated
            // together.
            pieceContours.clear();
            pieceEnds.clear();
            for (size_t g = piece.first; g < piece.first + piece.count; ++g) {
                const Placed& glyph = placed.glyphs[g];
                const Outline& outline = *glyph.outline;
                const int from = static_cast<int>(pieceContours.size() / 2);
                for (size_t k = 0; k < outline.xy.size(); k += 2) {
                    pieceContours.push_back(glyph.x + outline.xy[k]);
                    pieceContours.push_back(glyph.y + outline.xy[k + 1]);
                }
                for (const int end : outline.ends)
                    pieceEnds.push_back(from + end);
            }
            const size_t bytes =
                makeTriangles(t, pieceContours.data(), pieceEnds.data(), pieceEnds.size());
            if (placed.cached)
                layoutBytes += bytes;
        }
        triangleParts.push_back({t.points.data(), static_cast<int>(t.points.size() / 2),
                                 t.indices.data(), static_cast<int>(t.indices.size()), double(x),
                                 double(y)});
    }
    const unsigned int texture = coverageParts.empty() ? 0 : atlas.texture();
    ofFillTessellated(contourParts.data(), static_cast<int>(contourParts.size()),
                      triangleParts.data(), static_cast<int>(triangleParts.size()),
                      coverageParts.data(), static_cast<int>(coverageParts.size()), texture);
}

void duoOutlineText::strokePlaced(const Layout& placed, float x, float y, double margin) {
    ofBeginShape();
    for (const Placed& glyph : placed.glyphs) {
        const Outline& outline = *glyph.outline;
        const double gx = double(x) + glyph.x, gy = double(y) + glyph.y;
        if (!mayShow(gx + outline.x0, gy + outline.y0, gx + outline.x1, gy + outline.y1, margin))
            continue;
        size_t point = 0;
        for (const int end : outline.ends) {
            for (; point < static_cast<size_t>(end); ++point)
                ofVertex(static_cast<float>(gx + outline.xy[2 * point]),
                         static_cast<float>(gy + outline.xy[2 * point + 1]));
            ofNextContour(true);
        }
    }
    ofEndShape(true);
}

namespace {

// The kit's bitmap font: a line every 13 window pixels below the last, at
// the kit's own line height, and a cell for each byte.
const int bitmapLineHeight = 13;
const int bitmapTabCells = 8;

} // namespace

std::string duoBitmapText(const std::string& text, float x, float y) {
    // A tab becomes the spaces to the next multiple of eight cells, the
    // stops the outlines keep in the font's own advance.
    std::string expanded;
    if (text.find('\t') != std::string::npos) {
        size_t column = 0;
        for (const char c : text) {
            if (c == '\t') {
                const size_t spaces = bitmapTabCells - column % bitmapTabCells;
                expanded.append(spaces, ' ');
                column += spaces;
                continue;
            }
            expanded.push_back(c);
            column = c == '\n' ? 0 : column + 1;
        }
    }
    const std::string& lines = expanded.empty() ? text : expanded;
    // Lines past the window's bottom are left out, and those above its top
    // kept only as line breaks, so a string of many lines costs what shows.
    const size_t breaks = static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n'));
    if (breaks < 64)
        return lines;
    // No pixel lies outside the window, so lines outside it are cut.
    double wx, wy;
    if (!ofGetWindowPosition(x, y, wx, wy))
        return lines;
    const double top = ofGetHeight();
    const double last = std::floor(wy / bitmapLineHeight) + 1;
    const double first = std::ceil((wy - top) / bitmapLineHeight) - 1;
    if (last < 0 || first > static_cast<double>(breaks))
        return std::string();
    const size_t from = first > 0 ? static_cast<size_t>(first) : 0;
    const size_t to = last < static_cast<double>(breaks) ? static_cast<size_t>(last) : breaks;
    if (from > to)
        return std::string();
    size_t at = 0;
    for (size_t k = 0; k < from; ++k)
        at = lines.find('\n', at) + 1;
    size_t end = at;
    for (size_t k = from; k < to && end != std::string::npos; ++k) {
        end = lines.find('\n', end);
        if (end != std::string::npos)
            ++end;
    }
    if (end != std::string::npos)
        end = lines.find('\n', end);
    std::string shown(from, '\n');
    shown.append(lines, at, end == std::string::npos ? std::string::npos : end - at);
    return shown;
}
