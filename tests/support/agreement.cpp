#include "agreement.h"

#include <cstdlib>

bool Backdrop::covers(uint32_t argb) const {
    return std::abs(red(argb) - r) > coveredDistance ||
           std::abs(green(argb) - g) > coveredDistance ||
           std::abs(blue(argb) - b) > coveredDistance;
}

bool sameColour(uint32_t a, uint32_t b) {
    return std::abs(red(a) - red(b)) <= 24 && std::abs(green(a) - green(b)) <= 24 &&
           std::abs(blue(a) - blue(b)) <= 24;
}

namespace {

template <typename Test> bool anyNear(const Image& img, int x, int y, const Test& test) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < img.width && ny < img.height && test(img.at(nx, ny)))
                return true;
        }
    return false;
}

} // namespace

Agreement compareRegion(const Image& screen, const Image& pdf, const Backdrop& backdrop, int x0,
                        int y0, int x1, int y1, const std::function<bool(int x, int y)>& skip) {
    Agreement a;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (skip && skip(x, y))
                continue;
            const bool onScreen = backdrop.covers(screen.at(x, y));
            const bool inPdf = backdrop.covers(pdf.at(x, y));
            a.screenPixels += onScreen;
            a.pdfPixels += inPdf;
            a.either += onScreen || inPdf;
            const auto covered = [&](uint32_t argb) { return backdrop.covers(argb); };
            if (onScreen) {
                a.screenNearPdf += anyNear(pdf, x, y, covered);
                const uint32_t colour = screen.at(x, y);
                a.screenColourNearPdf +=
                    anyNear(pdf, x, y, [&](uint32_t argb) { return sameColour(argb, colour); });
            }
            if (inPdf)
                a.pdfNearScreen += anyNear(screen, x, y, covered);
            if (onScreen && inPdf) {
                ++a.both;
                a.sameColour += sameColour(screen.at(x, y), pdf.at(x, y));
            }
        }
    return a;
}
