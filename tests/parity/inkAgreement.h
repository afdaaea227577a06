#pragma once

// How a cell of the window and the same cell of a rendered file agree: where
// each puts ink, to within a pixel, and whether that ink is of the colour
// the other side shows there.

#include "pdfRender.h"

#include <string>

// Ink is a pixel more than inkDistance from the background in some
// channel. The drawing's colours are 200 or more from the background in
// their farthest channel, so a file's antialiased pixel is ink from about a
// third covered: a one-pixel line astride two rows of pixels (half covered
// each) is ink in both, one of which the screen's pixel-centre rule lights,
// and no thin stroke vanishes from the file's ink; fainter fringes stay out,
// and the pixel of tolerance absorbs the row the screen leaves dark.
const int inkDistance = 64;

struct InkAgreement {
    long screenInk = 0, fileInk = 0;
    // Of each side's ink, the pixels with ink of the other side within 1 px.
    long screenNear = 0, fileNear = 0;
    // Of those, the pixels where that nearby ink is of the same colour, the
    // file's edges taken as blends of the colour with the background.
    long screenColoured = 0, fileColoured = 0;

    // The smaller of the two shares of ink near the other side's; none
    // when either side drew nothing.
    double ink() const;
    // The smaller of the two shares of near ink in the right colour.
    double colour() const;
};

struct Region {
    int x0, y0, x1, y1; // [x0, x1) x [y0, y1)
};

InkAgreement compareInk(const Image& screen, const Image& file, Region region, uint32_t background);
