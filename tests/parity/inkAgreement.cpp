#include "inkAgreement.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Per channel, how far a colour may be from where it should be: the
// readers round and dither their blends by a few steps.
const int colourTolerance = 24;

bool isInk(uint32_t pixel, uint32_t background) {
    return std::abs(red(pixel) - red(background)) > inkDistance ||
           std::abs(green(pixel) - green(background)) > inkDistance ||
           std::abs(blue(pixel) - blue(background)) > inkDistance;
}

// Whether p is colour c laid over the background at some coverage: the
// point nearest p on the segment from the background to c is within the
// tolerance of it.
bool blendOf(uint32_t p, uint32_t c, uint32_t background) {
    const double b[3] = {double(red(background)), double(green(background)),
                         double(blue(background))};
    const double d[3] = {red(c) - b[0], green(c) - b[1], blue(c) - b[2]};
    const double q[3] = {red(p) - b[0], green(p) - b[1], blue(p) - b[2]};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (length2 == 0)
        return false;
    const double t = std::clamp((q[0] * d[0] + q[1] * d[1] + q[2] * d[2]) / length2, 0.0, 1.0);
    for (int i = 0; i < 3; ++i)
        if (std::abs(q[i] - t * d[i]) > colourTolerance)
            return false;
    return true;
}

// Either is the other over the background at part coverage: the screen's
// solid pixel beside the file's edge, or the other way round.
bool sameInk(uint32_t a, uint32_t b, uint32_t background) {
    return blendOf(a, b, background) || blendOf(b, a, background);
}

// Counts one side's ink against the other's within a pixel.
void measure(const Image& side, const Image& other, Region r, uint32_t background, long& ink,
             long& near, long& coloured) {
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint32_t p = side.at(x, y);
            if (!isInk(p, background))
                continue;
            ++ink;
            bool found = false, matched = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < r.x0 || nx >= r.x1 || ny < r.y0 || ny >= r.y1)
                        continue;
                    const uint32_t q = other.at(nx, ny);
                    if (!isInk(q, background))
                        continue;
                    found = true;
                    matched = matched || sameInk(p, q, background);
                }
            near += found;
            coloured += matched;
        }
}

double share(long part, long whole) {
    return whole == 0 ? 0.0 : double(part) / whole;
}

} // namespace

double InkAgreement::ink() const {
    return std::min(share(screenNear, screenInk), share(fileNear, fileInk));
}

double InkAgreement::colour() const {
    return std::min(share(screenColoured, screenNear), share(fileColoured, fileNear));
}

InkAgreement compareInk(const Image& screen, const Image& file, Region region,
                        uint32_t background) {
    InkAgreement a;
    measure(screen, file, region, background, a.screenInk, a.screenNear, a.screenColoured);
    measure(file, screen, region, background, a.fileInk, a.fileNear, a.fileColoured);
    return a;
}
