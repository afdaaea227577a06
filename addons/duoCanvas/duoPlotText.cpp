/*
 * Sets text as pen strokes from a Hershey font, which the constructor loads and the destructor
 * frees; a null pointer stands for no font. lines() decodes the UTF-8 into code points, then walks
 * them with a moving position, scaling each glyph's paths to the size asked and turning their y
 * over.
 */
#include "duoPlotText.h"

#include "duoUtf8.h"

// A C library whose header says nothing of C++.
extern "C" {
#include <hersheyfont.h>
}

#include <cmath>

namespace {

// Hershey glyphs stand on a baseline at 0 with capitals 21 units tall.
const double capitalUnits = 21;
const double capitalShare = 0.7;

// The code points of valid UTF-8, in order.
std::vector<unsigned> codePoints(const std::string& utf8) {
    const std::string text = duoIsValidUtf8(utf8) ? utf8 : duoRepairUtf8(utf8);
    std::vector<unsigned> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        // The lead byte gives its low bits and each later byte six more: for 0xc3 0xa9, 0xc3 &
        // 0x1f is 3, and 3 << 6 | 0x29 is 233.
        unsigned point = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        points.push_back(point);
        i += size_t(length);
    }
    return points;
}

} // namespace

// An empty name or one holding a slash is not passed to the library.
duoSingleStrokeFont::duoSingleStrokeFont(const std::string& name)
    : font(name.empty() || name.find('/') != std::string::npos ? nullptr
                                                               : hershey_font_load(name.c_str())) {}

duoSingleStrokeFont::~duoSingleStrokeFont() {
    if (font != nullptr)
        hershey_font_free(font);
}

std::vector<duoPlotLine> duoSingleStrokeFont::lines(const std::string& utf8, double size) const {
    std::vector<duoPlotLine> strokes;
    if (font == nullptr)
        return strokes;
    // At size 30 a font unit is 0.7 * 30 / 21 = 1, so capitals stand 21 tall.
    const double unit = capitalShare * size / capitalUnits;
    const auto glyphOf = [&](unsigned point) {
        hershey_glyph* glyph = point < 128 ? hershey_font_glyph(font, char(point)) : nullptr;
        // A glyph with neither width nor paths counts as lacking; a space passes by its width.
        if (glyph == nullptr || (glyph->width == 0 && glyph->npaths == 0))
            glyph = hershey_font_glyph(font, '?');
        return glyph;
    };
    const hershey_glyph* space = hershey_font_glyph(font, ' ');
    const double tab = 8 * (space != nullptr ? space->width : 16) * unit;
    double x = 0, y = 0;
    for (const unsigned point : codePoints(utf8)) {
        if (point == '\n') {
            x = 0;
            y += size * 7 / 6;
            continue;
        }
        if (point == '\t') {
            // The small addend keeps an x that rounding left just short of a stop from being sent
            // to that same stop. With stops 128 apart, 100 goes to 128 and 128 to 256.
            x = (std::floor(x / tab + 1e-9) + 1) * tab;
            continue;
        }
        const hershey_glyph* glyph = glyphOf(point);
        if (glyph == nullptr)
            continue;
        for (const hershey_path* path = glyph->paths; path != nullptr; path = path->next) {
            duoPlotLine line;
            for (unsigned short i = 0; i < path->nverts; ++i)
                line.push_back({x + path->verts[i].x * unit, y - path->verts[i].y * unit});
            if (line.size() >= 2)
                strokes.push_back(std::move(line));
        }
        x += glyph->width * unit;
    }
    return strokes;
}
