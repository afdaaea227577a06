#pragma once

// How far a window and a file of the same drawing, rendered at the
// window's size, agree over a region: where each puts ink, to within a
// pixel, and whether that ink is of the colour the other side shows there.

#include "pdfRender.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>

// A pixel is covered (is ink) when some channel is more than
// coveredDistance away from the background's.
struct Backdrop {
    int r, g, b;
    int coveredDistance;

    bool covers(uint32_t argb) const;
};

// The distance of ink where the drawing's colours are 200 or more from the
// background in their farthest channel: a file's antialiased pixel is ink
// from about a third covered, so a one-pixel line astride two rows of
// pixels (half covered each) is ink in both, one of which the screen's
// pixel-centre rule lights, and no thin stroke vanishes from the file's
// ink; fainter fringes stay out, and the pixel of tolerance absorbs the row
// the screen leaves dark.
const int inkDistance = 64;

// The backdrop of ink on a background colour.
Backdrop inkOn(uint32_t backgroundArgb);

// Within 24 in every channel: the readers round and dither their blends by
// a few steps.
bool sameColour(uint32_t a, uint32_t b);

struct Agreement {
    long screenPixels = 0, filePixels = 0, both = 0, either = 0, sameColour = 0;
    // Covered pixels of each side with a covered pixel of the other at most
    // one pixel away, across or diagonally, within the region.
    long screenNearFile = 0, fileNearScreen = 0;
    // Covered pixels of the screen with a pixel of the same colour in the
    // document at most one pixel away.
    long screenColourNearFile = 0;
    // Of each side's near pixels, those whose nearby ink is of the same
    // colour, the file's edges taken as blends of the colours with the
    // background (counted with Blends::counted).
    long screenBlended = 0, fileBlended = 0;

    // Intersection over union of the covered pixels.
    double overlap() const { return either == 0 ? 0.0 : double(both) / either; }
    // Of each side's covered pixels, the share the other side covers within
    // a pixel; withinPixel() is the lesser of the two, none when either
    // side drew nothing. Lenient where overlap() is harsh: along a thin
    // antialiased stroke a half-covered pixel may count on one side only,
    // which costs overlap a whole pixel and this measure nothing, while a
    // stroke missing, extra or out of place by more than a pixel costs both.
    double screenWithinPixel() const {
        return screenPixels == 0 ? 0.0 : double(screenNearFile) / screenPixels;
    }
    double fileWithinPixel() const {
        return filePixels == 0 ? 0.0 : double(fileNearScreen) / filePixels;
    }
    double withinPixel() const { return std::min(screenWithinPixel(), fileWithinPixel()); }
    // Of the pixels both cover, the share in the same colour.
    double colourAgreement() const { return both == 0 ? 0.0 : double(sameColour) / both; }
    // Of the screen's covered pixels, the share with a pixel of their
    // colour in the document within a pixel: for text and hairlines, whose
    // antialiased pixels are seldom their full colour where the screen's
    // are.
    double colourWithinPixel() const {
        return screenPixels == 0 ? 0.0 : double(screenColourNearFile) / screenPixels;
    }
    // The lesser of the two sides' shares of near ink in the right colour,
    // blends forgiven.
    double blendedColour() const;

    // The counts of two regions together.
    Agreement& operator+=(const Agreement& other);
};

// Each side's covered pixels and their shares near the other side's, and
// the screen's in their colour, for a failure to show.
std::ostream& operator<<(std::ostream& out, const Agreement& a);

// Whether compareRegion counts the blended colours: for every covered pixel
// it looks at every pair of its neighbours, which large pages need not pay.
enum class Blends { uncounted, counted };

// Over [x0, x1) x [y0, y1), leaving out the pixels skip names.
Agreement compareRegion(const Image& screen, const Image& file, const Backdrop& backdrop, int x0,
                        int y0, int x1, int y1,
                        const std::function<bool(int x, int y)>& skip = nullptr,
                        Blends blends = Blends::uncounted);
