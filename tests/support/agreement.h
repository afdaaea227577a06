#pragma once

// How far a window and its PDF, rendered at the window's size, agree over a
// region: which pixels each output covers, and in what colour.

#include "pdfRender.h"

#include <algorithm>
#include <cstdint>
#include <functional>

// A pixel is covered when some channel is more than coveredDistance away
// from the background's.
struct Backdrop {
    int r, g, b;
    int coveredDistance;

    bool covers(uint32_t argb) const;
};

// Within 24 in every channel.
bool sameColour(uint32_t a, uint32_t b);

struct Agreement {
    long screenPixels = 0, pdfPixels = 0, both = 0, either = 0, sameColour = 0;
    // Covered pixels of each side with a covered pixel of the other at most
    // one pixel away, across or diagonally.
    long screenNearPdf = 0, pdfNearScreen = 0;
    // Covered pixels of the screen with a pixel of the same colour in the
    // document at most one pixel away.
    long screenColourNearPdf = 0;
    // Intersection over union of the covered pixels.
    double overlap() const { return either == 0 ? 0.0 : double(both) / either; }
    // Of each side's covered pixels, the share the other side covers within
    // a pixel; withinPixel() is the lesser of the two. Lenient where
    // overlap() is harsh: along a thin antialiased stroke a half-covered
    // pixel may count on one side only, which costs overlap a whole pixel
    // and this measure nothing, while a stroke missing, extra or out of
    // place by more than a pixel costs both.
    double screenWithinPixel() const {
        return screenPixels == 0 ? 0.0 : double(screenNearPdf) / screenPixels;
    }
    double pdfWithinPixel() const {
        return pdfPixels == 0 ? 0.0 : double(pdfNearScreen) / pdfPixels;
    }
    double withinPixel() const { return std::min(screenWithinPixel(), pdfWithinPixel()); }
    // Of the pixels both cover, the share in the same colour.
    double colourAgreement() const { return both == 0 ? 0.0 : double(sameColour) / both; }
    // Of the screen's covered pixels, the share with a pixel of their
    // colour in the document within a pixel: for text and hairlines, whose
    // antialiased pixels are seldom their full colour where the screen's
    // are.
    double colourWithinPixel() const {
        return screenPixels == 0 ? 0.0 : double(screenColourNearPdf) / screenPixels;
    }
};

// Over [x0, x1) x [y0, y1), leaving out the pixels skip names.
Agreement compareRegion(const Image& screen, const Image& pdf, const Backdrop& backdrop, int x0,
                        int y0, int x1, int y1,
                        const std::function<bool(int x, int y)>& skip = nullptr);
