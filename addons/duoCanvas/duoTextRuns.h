#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

// The largest font size FreeType scales glyphs to, in device pixels: the
// size times the stretch of the transform it is drawn under. Past it cairo
// fails the whole context, and loses the font it was making, so the file
// leaves such text out, and the screen does too.
const float duoMaxFontSize = 65535.0f;

// Whether text of size drawn under that stretch is within what FreeType
// scales to. A size that is not a number is left to its caller.
bool duoFontSizeFits(double size, double stretch);

// How a string's lines and tabs are laid out, alike in the file and on
// screen: a newline starts a new line at the font's height (cairo's font
// extents) below the last, and a tab advances to the next multiple of eight
// spaces' advance from the line's start. Each run is a piece of the string
// holding neither, with where its baseline starts, in the font's user
// space, from the string's origin.
struct duoTextRun {
    size_t start, length;
    double x, y;
};

// Whether text holds a newline or a tab, and so needs runs at all.
bool duoTextHasBreaks(const std::string& text);

// The runs of utf8 (well formed) in font; empty runs are left out.
std::vector<duoTextRun> duoTextRuns(cairo_scaled_font_t* font, const std::string& utf8);
