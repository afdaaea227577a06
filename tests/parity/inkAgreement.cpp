#include "inkAgreement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Per channel, how far a colour may be from where it should be: the
// readers round and dither their blends by a few steps.
const int colourTolerance = 24;

bool isInk(uint32_t pixel, uint32_t background) {
    return std::abs(red(pixel) - red(background)) > inkDistance ||
           std::abs(green(pixel) - green(background)) > inkDistance ||
           std::abs(blue(pixel) - blue(background)) > inkDistance;
}

struct Rgb3 {
    double c[3];
};

Rgb3 rgbOf(uint32_t pixel) {
    return {{double(red(pixel)), double(green(pixel)), double(blue(pixel))}};
}

bool within(const Rgb3& p, const Rgb3& q) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(p.c[i] - q.c[i]) > colourTolerance)
            return false;
    return true;
}

// Whether p is within the tolerance of the segment from a to b.
bool nearSegment(const Rgb3& p, const Rgb3& a, const Rgb3& b) {
    double d2 = 0, dot = 0;
    for (int i = 0; i < 3; ++i) {
        d2 += (b.c[i] - a.c[i]) * (b.c[i] - a.c[i]);
        dot += (p.c[i] - a.c[i]) * (b.c[i] - a.c[i]);
    }
    const double t = d2 == 0 ? 0 : std::clamp(dot / d2, 0.0, 1.0);
    Rgb3 nearest;
    for (int i = 0; i < 3; ++i)
        nearest.c[i] = a.c[i] + t * (b.c[i] - a.c[i]);
    return within(p, nearest);
}

// Whether p is a and b laid over the background, each at some coverage:
// within the tolerance of the triangle the three span.
bool mixOf(const Rgb3& p, const Rgb3& a, const Rgb3& b, const Rgb3& background) {
    if (nearSegment(p, background, a) || nearSegment(p, background, b) || nearSegment(p, a, b))
        return true;
    // Inside the triangle: p - background = s (a - background) + t (b -
    // background), by least squares.
    double u[3], v[3], w[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = a.c[i] - background.c[i];
        v[i] = b.c[i] - background.c[i];
        w[i] = p.c[i] - background.c[i];
    }
    auto dot = [](const double* x, const double* y) {
        return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    };
    const double uu = dot(u, u), uv = dot(u, v), vv = dot(v, v);
    const double det = uu * vv - uv * uv;
    if (det == 0)
        return false;
    const double s = (vv * dot(w, u) - uv * dot(w, v)) / det;
    const double t = (uu * dot(w, v) - uv * dot(w, u)) / det;
    if (s < 0 || t < 0 || s + t > 1)
        return false;
    Rgb3 nearest;
    for (int i = 0; i < 3; ++i)
        nearest.c[i] = background.c[i] + s * u[i] + t * v[i];
    return within(p, nearest);
}

// Whether pixel p, of one side, shows the colours the other side has round
// it: one of them over the background at part coverage (a file's edge
// beside the screen's solid pixel), or the other way round (the screen's
// pixel beside a file's edge), or two of them meeting over the background
// (a file's edge between an outline and its fill).
bool rightColour(uint32_t p, const std::vector<uint32_t>& round, uint32_t background) {
    const Rgb3 bg = rgbOf(background), pc = rgbOf(p);
    for (uint32_t q : round) {
        const Rgb3 qc = rgbOf(q);
        if (nearSegment(pc, bg, qc) || nearSegment(qc, bg, pc))
            return true;
    }
    for (size_t i = 0; i < round.size(); ++i)
        for (size_t j = i + 1; j < round.size(); ++j)
            if (round[i] != round[j] && mixOf(pc, rgbOf(round[i]), rgbOf(round[j]), bg))
                return true;
    return false;
}

// Counts one side's ink against the other's within a pixel.
void measure(const Image& side, const Image& other, Region r, uint32_t background, long& ink,
             long& near, long& coloured) {
    std::vector<uint32_t> round;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint32_t p = side.at(x, y);
            if (!isInk(p, background))
                continue;
            ++ink;
            round.clear();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < r.x0 || nx >= r.x1 || ny < r.y0 || ny >= r.y1)
                        continue;
                    const uint32_t q = other.at(nx, ny);
                    if (isInk(q, background))
                        round.push_back(q);
                }
            if (round.empty())
                continue;
            ++near;
            coloured += rightColour(p, round, background);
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
