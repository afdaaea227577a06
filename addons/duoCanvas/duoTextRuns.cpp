/*
 * Cuts a string at newlines and tabs in one pass, a pen carrying the position from piece to piece.
 * Runs are byte ranges into the caller's string, not copies of it.
 */
#include "duoTextRuns.h"

#include <algorithm>
#include <cmath>

bool duoFontSizeFits(double size, double stretch) {
    // Negated so that a NaN, for which every ordering comparison is false, counts as fitting.
    return !(std::fabs(size) * stretch > duoMaxFontSize);
}

bool duoTextHasBreaks(const std::string& text) {
    return text.find_first_of("\n\t") != std::string::npos;
}

std::vector<duoTextRun> duoTextRuns(cairo_scaled_font_t* font, const std::string& utf8) {
    // Eight spaces: the tab stops of a terminal, in the font's own advance.
    const int spacesPerTab = 8;
    cairo_font_extents_t fontExtents;
    cairo_scaled_font_extents(font, &fontExtents);
    cairo_text_extents_t space;
    cairo_scaled_font_text_extents(font, " ", &space);
    const double stop = spacesPerTab * space.x_advance;

    std::vector<duoTextRun> runs;
    double penX = 0, penY = 0;
    std::string piece;
    for (size_t at = 0; at <= utf8.size();) {
        // With no separator left, npos is clipped to the size; at then steps one past it, ending
        // the loop.
        const size_t end = std::min(utf8.find_first_of("\n\t", at), utf8.size());
        const char separator = end < utf8.size() ? utf8[end] : '\0';
        if (end > at)
            runs.push_back({at, end - at, penX, penY});
        if (separator == '\n') {
            penX = 0;
            penY += fontExtents.height;
        } else if (separator == '\t') {
            // Only a run a tab follows needs its advance.
            if (end > at) {
                piece.assign(utf8, at, end - at);
                cairo_text_extents_t extents;
                cairo_scaled_font_text_extents(font, piece.c_str(), &extents);
                penX += extents.x_advance;
            }
            // A pen already on a stop still moves: with stops 40 apart, 35 goes to 40 and 40 to
            // 80. A zero stop would divide by zero.
            if (std::isfinite(stop) && stop > 0)
                penX = (std::floor(penX / stop) + 1) * stop;
        }
        at = end + 1;
    }
    return runs;
}
