#pragma once

// How far a window and its PDF, rendered at the window's size, agree over a
// region: which pixels each output covers, and in what colour.

#include "pdfRender.h"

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
    // Intersection over union of the covered pixels.
    double overlap() const { return either == 0 ? 0.0 : double(both) / either; }
    // Of the pixels both cover, the share in the same colour.
    double colourAgreement() const { return both == 0 ? 0.0 : double(sameColour) / both; }
};

// Over [x0, x1) x [y0, y1), leaving out the pixels skip names.
Agreement compareRegion(const Image& screen, const Image& pdf, const Backdrop& backdrop, int x0,
                        int y0, int x1, int y1,
                        const std::function<bool(int x, int y)>& skip = nullptr);
